/*
 * Finds the asset names written in C++ sources and turns printf-style names into the concrete
 * names they stand for. scanFolders collects source files in sorted order, has a small lexer pull
 * the string literals out of each, and keeps those that look like a file name with a wanted
 * extension, along with file and line. Names still holding conversions are kept as they are;
 * isFormat tells them apart and expandFormat fills them in from lists of values. Both rely on the
 * same conversion parser, so they agree on what counts as a format.
 */
#include "assets/asset_scan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace plumtuft::assets {
namespace {

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier or number that ends just before `end` ("u8", "LR", "1").
std::string tokenBefore(const std::string& text, std::size_t end)
{
    std::size_t start = end;
    while (start > 0 && isIdentifierChar(text[start - 1]))
        --start;
    return text.substr(start, end - start);
}

// Compares the whole token, so an identifier that merely ends in R does not turn the next string
// into a raw one.
bool isRawPrefix(const std::string& token)
{
    return token == "R" || token == "LR" || token == "uR" || token == "UR" || token == "u8R";
}

char decodeEscape(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    default: return c;
    }
}

// The C++ source as a reader walks it: skips comments and character literals,
// collects string literals. Adjacent literals ("a" "b") are joined as the compiler does.
class Lexer {
public:
    // Keeps a reference, so the text must outlive the lexer.
    explicit Lexer(const std::string& text) : _text(text) {}

    // Comments are tested before quotes, so a quote inside a comment opens nothing. Every branch
    // moves _at forward, which guarantees the end is reached. The result is moved out, so call
    // this once per lexer.
    std::vector<StringLiteral> run()
    {
        while (_at < _text.size()) {
            if (startsWith("//"))
                skipLineComment();
            else if (startsWith("/*"))
                skipBlockComment();
            else if (peek() == '\'' && !isDigitSeparator())
                skipCharLiteral();
            else if (peek() == '"')
                readString();
            else
                skipCodeChar();
        }
        return std::move(_found);
    }

private:
    // Gives '\0' past the end, so looking ahead needs no bounds check.
    char peek(std::size_t ahead = 0) const { return _at + ahead < _text.size() ? _text[_at + ahead] : '\0'; }
    bool startsWith(const char* s) const { return _text.compare(_at, std::char_traits<char>::length(s), s) == 0; }

    // Counts lines as it steps, so text that may hold a newline has to be passed through here and
    // not by changing _at. Needs _at inside the text.
    void advance()
    {
        if (_text[_at] == '\n')
            ++_line;
        ++_at;
    }

    void skipCodeChar()
    {
        // Whitespace and comments leave two literals joinable, any other code does not: "a" "b"
        // becomes "ab", while "a", "b" stays two.
        if (!std::isspace(static_cast<unsigned char>(peek())))
            _joinable = false;
        advance();
    }

    void skipLineComment()
    {
        while (_at < _text.size() && peek() != '\n')
            advance();
    }

    void skipBlockComment()
    {
        _at += 2;
        while (_at < _text.size() && !startsWith("*/"))
            advance();
        _at = std::min(_at + 2, _text.size());
    }

    // 1'000'000: a quote inside a number.
    bool isDigitSeparator() const
    {
        // In 1'000 the token before the quote is "1", so it is a separator; in u'x' it is "u", so
        // a character literal starts.
        std::string token = tokenBefore(_text, _at);
        return !token.empty() && std::isdigit(static_cast<unsigned char>(token[0]));
    }

    void skipCharLiteral()
    {
        _joinable = false;
        advance();
        // Skipping the literal keeps '"' from opening a string. Stopping at the newline limits a
        // stray apostrophe to its own line.
        while (_at < _text.size() && peek() != '\'' && peek() != '\n') {
            if (peek() == '\\')
                advance();
            if (_at < _text.size())
                advance();
        }
        if (_at < _text.size() && peek() == '\'')
            advance();
    }

    void readString()
    {
        // Taken before reading, as a raw string can span lines. A joined literal keeps the line of
        // its first piece.
        int line = _line;
        std::string text = isRawPrefix(tokenBefore(_text, _at)) ? readRaw() : readEscaped();
        if (_joinable && !_found.empty())
            _found.back().text += text;
        else
            _found.push_back({std::move(text), line});
        _joinable = true;
    }

    std::string readEscaped()
    {
        std::string text;
        advance();
        while (_at < _text.size() && peek() != '"' && peek() != '\n') {
            // The escaped character is consumed here, so \" does not end the string.
            if (peek() == '\\' && _at + 1 < _text.size()) {
                advance();
                text += decodeEscape(peek());
            } else {
                text += peek();
            }
            advance();
        }
        if (_at < _text.size() && peek() == '"')
            advance();
        return text;
    }

    // R"delim( ... )delim"
    std::string readRaw()
    {
        advance();
        std::size_t open = _text.find('(', _at);
        if (open == std::string::npos) {
            _at = _text.size();
            return {};
        }
        // The delimiter is part of the closing mark: R"x(a)b)x" closes at )x" and yields a)b.
        std::string close = ")" + _text.substr(_at, open - _at) + "\"";
        std::size_t end = _text.find(close, open + 1);
        if (end == std::string::npos)
            end = _text.size();
        std::string text = _text.substr(open + 1, end - open - 1);
        // Walks instead of jumping so that newlines inside the raw string are counted.
        while (_at < std::min(end + close.size(), _text.size()))
            advance();
        return text;
    }

    const std::string& _text;
    std::size_t _at = 0;
    int _line = 1;
    bool _joinable = false;
    std::vector<StringLiteral> _found;
};

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    // Must come first, since the iterator arithmetic below would otherwise start before the text.
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

bool isSourceFile(const std::filesystem::path& path)
{
    static const std::vector<std::string> kSourceExtensions = {".cpp", ".h", ".hpp", ".cc", ".inl"};
    return std::find(kSourceExtensions.begin(), kSourceExtensions.end(), path.extension().string()) !=
           kSourceExtensions.end();
}

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty text and so adds no names.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One printf conversion of a format: where it starts, how long it is, its letter.
struct Conversion {
    std::size_t at = 0;
    std::size_t length = 0;
    char kind = 0;
};

// The conversions of a format, "%%" excluded.
std::vector<Conversion> conversions(const std::string& format)
{
    std::vector<Conversion> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            i = j;
            continue;
        }
        // Skips flags, width, precision and length: "%02d" is found with length 4. In "100%.png"
        // the letter reached is 'p', which is no conversion, so the percent sign stays plain text.
        while (j < format.size() && std::strchr("-+ #0123456789.hlzjt", format[j]))
            ++j;
        if (j < format.size() && std::strchr("diuxXsc", format[j])) {
            found.push_back({i, j - i + 1, format[j]});
            i = j;
        }
    }
    return found;
}

// One conversion applied to one value, e.g. ("%02d", "7") -> "07".
std::string applyConversion(const std::string& spec, char kind, const std::string& value)
{
    char buffer[256];
    if (kind == 's') {
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value.c_str());
        return buffer;
    }
    // Drop any length modifier and print the value as a long long.
    std::string core = spec.substr(0, spec.size() - 1);
    while (!core.empty() && std::strchr("hlzjt", core.back()))
        core.pop_back();
    // stoll returns a long long, so the format must say so too: "%02d" becomes "%02lld". A value
    // that is not a number makes stoll throw.
    std::string wide = core + "ll" + kind;
    std::snprintf(buffer, sizeof buffer, wide.c_str(), std::stoll(value));
    return buffer;
}

// Characters that do not occur in file names but do in messages and markup.
bool looksLikeAFileName(const std::string& literal)
{
    // A space is allowed, because asset names such as "Puzzle_%d %d_r_%d_c_%d.png" contain one.
    return literal.find_first_of(":;,=()!?\"<>\n\t\\") == std::string::npos;
}

} // namespace

std::vector<StringLiteral> stringLiterals(const std::string& source) { return Lexer(source).run(); }

bool namesFileWithExtension(const std::string& literal, const std::vector<std::string>& extensions)
{
    if (!looksLikeAFileName(literal))
        return false;
    for (const auto& extension : extensions) {
        if (!endsWithNoCase(literal, extension))
            continue;
        std::string stem = literal.substr(0, literal.size() - extension.size());
        // Rejects a bare ".png" or "folder/.png", which are pieces for building names and not
        // names.
        return !stem.empty() && stem.back() != '/';
    }
    return false;
}

std::vector<AssetName> scanFolders(const std::filesystem::path& root, const std::vector<std::string>& folders,
                                   const std::vector<std::string>& extensions)
{
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        std::filesystem::path dir = root / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && isSourceFile(entry.path()))
                files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the names, and the first place
    // reported for each, the same on every run.
    std::sort(files.begin(), files.end());

    std::vector<AssetName> names;
    for (const auto& file : files) {
        std::string where = std::filesystem::relative(file, root).generic_string();
        for (const auto& literal : stringLiterals(readFile(file)))
            if (namesFileWithExtension(literal.text, extensions))
                names.push_back({literal.text, where + ":" + std::to_string(literal.line)});
    }
    return names;
}

bool isFormat(const std::string& name) { return !conversions(name).empty(); }

std::vector<std::string> expandFormat(const std::string& format, const std::vector<std::vector<std::string>>& values)
{
    std::vector<Conversion> parts = conversions(format);
    // Values are matched to conversions by position, so a differing count gives no names at all.
    if (parts.size() != values.size())
        return {};
    // Text between conversions, with "%%" written as "%".
    auto literalText = [&](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            text += format[i];
            if (format[i] == '%' && i + 1 < to && format[i + 1] == '%')
                ++i;
        }
        return text;
    };

    // Starts with the text before the first conversion; each round then extends every name by
    // every value. "a%d_%d.png" with {1,2} and {3,4} goes from "a" to "a1_", "a2_" and ends as
    // a1_3, a1_4, a2_3, a2_4, each with ".png". An empty list leaves no names.
    std::vector<std::string> names = {literalText(0, parts.empty() ? format.size() : parts[0].at)};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Conversion& part = parts[k];
        std::size_t next = k + 1 < parts.size() ? parts[k + 1].at : format.size();
        std::string spec = format.substr(part.at, part.length);
        std::string after = literalText(part.at + part.length, next);
        std::vector<std::string> longer;
        for (const auto& prefix : names)
            for (const auto& value : values[k])
                longer.push_back(prefix + applyConversion(spec, part.kind, value) + after);
        names = std::move(longer);
    }
    return names;
}

// Both ends are included; from greater than to gives an empty list.
std::vector<std::string> numbers(int from, int to)
{
    std::vector<std::string> values;
    for (int n = from; n <= to; ++n)
        values.push_back(std::to_string(n));
    return values;
}

} // namespace plumtuft::assets

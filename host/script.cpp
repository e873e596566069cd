/*
 * Turns script text into a list of commands or a single error message. loadScript reads a regular
 * file whole and hands the text to parseScript, which goes line by line: tokensOf drops the
 * comment and splits at white space, then parseLine checks the tokens against the row of kCommands
 * that bears the first token's name. That table also supplies the usage text in errors and the
 * names commandName returns. The first bad line ends the parse and empties the list, so a Script
 * with an error carries no commands.
 */
#include "host/script.h"
#include "host/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

namespace plumtuft::host {

namespace {

// parseLine takes the file name from the second token and returns before it looks at numbers, so a
// row with `file` set must have `numbers` at 0.
struct CommandSpec {
    const char* name;
    CommandKind kind;
    int numbers;         // how many numbers follow
    bool file;           // a file name follows instead
    const char* usage;
    bool touchId = false; // an optional touch id may follow the numbers
};

// Each CommandKind has one row. A new kind needs its own, or commandName answers "?" and no script
// can use it.
const CommandSpec kCommands[] = {
    {"wait", CommandKind::Wait, 1, false, "wait S"},
    {"tap", CommandKind::Tap, 2, false, "tap X Y"},
    {"down", CommandKind::Down, 2, false, "down X Y [ID]", true},
    {"move", CommandKind::Move, 2, false, "move X Y [ID]", true},
    {"up", CommandKind::Up, 2, false, "up X Y [ID]", true},
    {"cancel", CommandKind::Cancel, 2, false, "cancel X Y [ID]", true},
    {"drag", CommandKind::Drag, 5, false, "drag X1 Y1 X2 Y2 S"},
    {"back", CommandKind::Back, 0, false, "back"},
    {"background", CommandKind::Background, 0, false, "background"},
    {"foreground", CommandKind::Foreground, 0, false, "foreground"},
    {"screenshot", CommandKind::Screenshot, 0, true, "screenshot FILE"},
    {"reenter", CommandKind::Reenter, 0, false, "reenter"},
    {"quit", CommandKind::Quit, 0, false, "quit"},
};

// Decimal only: an optional sign, digits with an optional point, an optional
// exponent. No hex, inf or nan, and nothing after the number (a NUL byte included).
bool isDecimal(const std::string& token)
{
    std::size_t i = 0, digits = 0;
    auto skipDigits = [&] {
        std::size_t n = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            ++n;
        return n;
    };
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    digits += skipDigits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        digits += skipDigits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, while ".", "+" and "-."
    // stop here.
    if (digits == 0)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (skipDigits() == 0)
            return false;
    }
    return i == token.size();
}

bool parseNumber(const std::string& token, double& value)
{
    // This goes first because strtod alone would also take hex, inf, nan and trailing text. After
    // it the token is known to be one whole number, so no end pointer is needed.
    if (!isDecimal(token))
        return false;
    errno = 0;
    value = std::strtod(token.c_str(), nullptr);
    // ERANGE is reported at both ends of the range. 1e-400 comes back near zero and is made 0;
    // 1e999 comes back infinite, skips this branch and is refused by isfinite below.
    if (errno == ERANGE && std::fabs(value) < 1)
        value = 0; // too small to hold: as good as nothing
    return std::isfinite(value);
}

bool parseTouchId(const std::string& token, int& id)
{
    // Nine digits at most keep the value at 999999999 or less, which fits an int, so atoi cannot
    // overflow. Signs are refused too.
    if (token.empty() || token.size() > 9 || token.find_first_not_of("0123456789") != std::string::npos)
        return false;
    id = std::atoi(token.c_str());
    return true;
}

// The text with control bytes written as \xNN, so an error line stays one readable line.
std::string printable(const std::string& text)
{
    std::string out;
    // Read as unsigned, the bytes of UTF-8 letters lie above 0x7f and pass through unchanged; as
    // signed chars they would be negative and be escaped as control bytes.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::vector<std::string> tokensOf(const std::string& line)
{
    // The cut happens wherever the first # stands, even inside a word: "screenshot a#b.png" saves
    // to "a". Without a # the whole line is kept.
    std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Empty when the line is good, else what is wrong with it.
std::string parseLine(const std::vector<std::string>& tokens, ScriptCommand& command)
{
    // Needs at least one token; parseScript skips empty lines before it calls this.
    const CommandSpec* spec = nullptr;
    for (const auto& candidate : kCommands) {
        if (tokens[0] == candidate.name)
            spec = &candidate;
    }
    if (!spec)
        return "unknown command '" + printable(tokens[0]) + "'";
    command.kind = spec->kind;
    std::size_t expected = 1 + std::size_t(spec->numbers) + (spec->file ? 1 : 0);
    // For "down 10 20 3", expected is 3 and there are 4 tokens, so tokens[3] is the ID. With 3
    // tokens touchId keeps its default of 0.
    bool withId = spec->touchId && tokens.size() == expected + 1;
    if (tokens.size() != expected && !withId)
        return std::string("expected '") + spec->usage + "'";
    if (spec->file) {
        command.file = tokens[1];
        return "";
    }
    for (std::size_t i = 1; i < expected; ++i) {
        double value = 0;
        if (!parseNumber(tokens[i], value))
            return "'" + printable(tokens[i]) + "' is not a number in '" + spec->usage + "'";
        command.numbers.push_back(value);
    }
    if (withId && !parseTouchId(tokens[expected], command.touchId))
        return "'" + printable(tokens[expected]) + "' is not a touch id (0, 1, ...) in '" + spec->usage + "'";
    // In both kinds the duration is the last number, so back() reads S.
    bool hasDuration = spec->kind == CommandKind::Wait || spec->kind == CommandKind::Drag;
    if (hasDuration && command.numbers.back() < 0)
        return std::string("a duration cannot be negative in '") + spec->usage + "'";
    // A wait of 1e308 is a run without end.
    if (hasDuration && command.numbers.back() > kMostSeconds)
        return std::string("a duration is at most 86400 s in '") + spec->usage + "'";
    return "";
}

} // namespace

const char* commandName(CommandKind kind)
{
    for (const auto& spec : kCommands) {
        if (spec.kind == kind)
            return spec.name;
    }
    return "?";
}

Script parseScript(const std::string& text, const std::string& name)
{
    Script script;
    // A byte-order mark some editors write at the start of the file.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> tokens = tokensOf(line);
        // Blank and comment lines have been counted by now, which keeps the numbers in errors
        // equal to those an editor shows.
        if (tokens.empty())
            continue;
        ScriptCommand command;
        command.line = lineNumber;
        std::string problem = parseLine(tokens, command);
        if (!problem.empty()) {
            script.commands.clear();
            script.error = name + ":" + std::to_string(lineNumber) + ": " + problem;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Script loadScript(const std::string& path)
{
    std::error_code error;
    std::ifstream file;
    // On some systems a directory can be opened as a stream and fails only when read. The
    // error_code overload keeps a missing path from throwing.
    if (std::filesystem::is_regular_file(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        Script script;
        script.error = "cannot read script " + path;
        return script;
    }
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Script script;
        script.error = "cannot read script " + path;
        return script;
    }
    return parseScript(text, path);
}

} // namespace plumtuft::host

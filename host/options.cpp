/*
 * Turns the command line into HostOptions or a one-line error. parseOptions walks the arguments
 * once, finds each in kOptions, fetches its value and passes it to a small parser that gives
 * nullopt for what it refuses; the first error ends the walk. usageText prints the same table, so
 * help and accepted names stay in step. A new option needs both a table entry and a branch in
 * parseOptions: with the entry alone it would be accepted and have no effect.
 */
#include "host/options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

namespace plumtuft::host {

namespace {

// Century years count only when divisible by 400: 2000 and 2024 are leap years, 1900 is not.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must already be known to lie in 1 to 12.
int daysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<uint64_t> parseUnsigned(const std::string& text)
{
    // strtoull takes a sign and would wrap "-1" round to the largest 64-bit value, so a leading
    // sign is refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    // The library sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // end points at the first character not used: for "12x" that is the x, so the text is refused.
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return uint64_t(value);
}

std::optional<double> parseSeconds(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Both limits are allowed: 0 and 86400 pass, 86400.5 does not. The isfinite test is what stops
    // nan, which slips through both comparisons.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0 || value > kMostSeconds)
        return std::nullopt;
    return value;
}

// A decimal number and nothing else: no hex, no inf or nan, no blanks.
bool isDecimalNumber(const std::string& text)
{
    // Digits on both sides of the point go into one count, so "5." and ".5" pass while "." and "+"
    // fail.
    std::size_t i = 0, digits = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    for (; i < text.size() && std::isdigit((unsigned char)text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && std::isdigit((unsigned char)text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        for (; i < text.size() && std::isdigit((unsigned char)text[i]); ++i)
            ++exponentDigits;
        // An exponent mark must be followed by a digit, so "1e5" passes and "1e" or "1e+" does
        // not.
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over means other text: "1.5x" stops at index 3 of 4.
    return i == text.size();
}

struct OptionSpec {
    const char* name;
    const char* valueName; // null: a flag
    const char* help;
    bool repeatable = false;
};

// The order here is the order of the help text. The value name decides whether parseOptions
// fetches a value, and the repeatable mark whether a second use is an error.
const OptionSpec kOptions[] = {
    {"--assets", "DIR", "asset folder; repeat to search several, first match wins (default: the installed assets)",
     true},
    {"--data-dir", "DIR", "writable folder for settings and saved pictures"},
    {"--headless", nullptr, "no window and no audio device; frames advance exactly 1/60 s"},
    {"--seed", "N", "seed of the game's random source"},
    {"--today", "YYYY-MM-DD", "the calendar day the game sees"},
    {"--script", "FILE", "play the commands in FILE (see the README)"},
    {"--trace", "FILE", "write one line per event to FILE"},
    {"--seconds", "S", "stop after S seconds of game time (at most 86400)"},
    {"--screenshot", "FILE", "save the last frame as PNG when the run ends"},
    {"--set", "TYPE:KEY=VALUE", "store a setting after the launch (TYPE bool, int, float, double or string); repeatable",
     true},
    {"--scene", "NAME", "start in the named scene or popup ROOM/POPUP; 'list' prints the names"},
    {"--draw-every-frame", nullptr, "headless: draw every frame, not only those whose pixels are needed"},
    {"--monkey", "N", "after 1 s, N random events of a child's play (seeded by --seed)"},
    {"--monkey-record", "FILE", "write the monkey's events to FILE as a script --script replays"},
    {"--help", nullptr, "show this help"},
};

} // namespace

std::optional<SettingWrite> parseSettingWrite(const std::string& text, std::string* error)
{
    // The reason is written only if the caller passed a place for it; the result is nullopt either
    // way.
    auto fail = [&](const std::string& why) -> std::optional<SettingWrite> {
        if (error)
            *error = "option --set " + why + ", not '" + text + "'";
        return std::nullopt;
    };
    auto colon = text.find(':');
    // The search starts at the colon, so the key ends at the first '=' after it and the value may
    // hold more: "string:a=b=c" gives key a and value "b=c". Without a colon it starts at 0, and
    // the next test refuses the text.
    auto eq = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || eq == std::string::npos)
        return fail("needs TYPE:KEY=VALUE");
    static const std::pair<const char*, SettingWrite::Type> kTypes[] = {
        {"bool", SettingWrite::Type::Bool},     {"int", SettingWrite::Type::Int},
        {"float", SettingWrite::Type::Float},   {"double", SettingWrite::Type::Double},
        {"string", SettingWrite::Type::String},
    };
    SettingWrite write;
    std::string type = text.substr(0, colon);
    bool known = false;
    for (const auto& [name, kind] : kTypes) {
        if (type == name) {
            write.type = kind;
            known = true;
        }
    }
    if (!known)
        return fail("needs a TYPE of bool, int, float, double or string");
    // For "int:level=5" the colon is at 3 and the '=' at 9, so the key is the 5 characters from
    // index 4.
    write.key = text.substr(colon + 1, eq - colon - 1);
    write.text = text.substr(eq + 1);
    if (write.key.empty())
        return fail("needs a KEY");
    const std::string& v = write.text;
    switch (write.type) {
    case SettingWrite::Type::Bool:
        if (v != "true" && v != "false")
            return fail("needs true or false for a bool");
        write.boolValue = v == "true";
        break;
    case SettingWrite::Type::Int: {
        std::size_t first = !v.empty() && (v[0] == '-' || v[0] == '+') ? 1 : 0;
        // Requires at least one digit after the optional sign, so an empty value and a lone "-"
        // fail. strtoll alone would also take leading blanks and ignore trailing text.
        bool digitsOnly = v.size() > first && v.find_first_not_of("0123456789", first) == std::string::npos;
        errno = 0;
        long long n = digitsOnly ? std::strtoll(v.c_str(), nullptr, 10) : 0;
        // errno catches what overflows a long long; the int limits catch the rest, such as
        // 2147483648 where int has 32 bits.
        if (!digitsOnly || errno != 0 || n < INT_MIN || n > INT_MAX)
            return fail("needs a whole number that fits an int");
        write.intValue = n;
        break;
    }
    case SettingWrite::Type::Float:
    case SettingWrite::Type::Double: {
        // Checked before the conversion because strtod also reads hex, inf, nan and leading
        // blanks.
        if (!isDecimalNumber(v))
            return fail("needs a decimal number");
        double n = std::strtod(v.c_str(), nullptr);
        bool isFloat = write.type == SettingWrite::Type::Float;
        // "1e999" becomes infinite and fails for both types; "1e39" is a good double but too large
        // for a float.
        if (!std::isfinite(n) || (isFloat && std::fabs(n) > 3.4028234663852886e38))
            return fail(std::string("needs a number that fits a ") + (isFloat ? "float" : "double"));
        write.number = n;
        break;
    }
    // Any text is a valid string, the empty one included.
    case SettingWrite::Type::String:
        break;
    }
    return write;
}

std::optional<Date> parseDate(const std::string& text)
{
    // The length is tested first, so the fixed positions read below all exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    // With each position known to be a digit, atoi has nothing else to meet: "2024-02-29" gives
    // 2024, 2 and 29.
    Date date{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
              std::atoi(text.substr(8, 2).c_str())};
    // The month is tested before daysInMonth is called; the short circuit keeps a month of 0 or 13
    // from indexing outside its table.
    if (date.year < 1900 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

std::string usageText()
{
    std::string text = "usage: plumtuft [options]\n\n";
    for (const auto& option : kOptions) {
        std::string left = std::string("  ") + option.name;
        if (option.valueName)
            left += std::string(" ") + option.valueName;
        // Help starts at column 26, with at least two blanks before it: "  --seed N" has 10
        // characters and gets 16 blanks. A left part of more than 24 characters pushes its own
        // help further right.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + option.help + "\n";
    }
    return text;
}

OptionsResult parseOptions(int argc, const char* const* argv)
{
    OptionsResult result;
    HostOptions& o = result.options;
    // Returns a copy of the result that also holds the options read so far, so callers must look
    // at ok() before using them.
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInlineValue = false;
        // Splits at the first '=' only, so "--set=int:level=5" becomes "--set" with the value
        // "int:level=5". Text without the leading "--" is left whole.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const auto& option : kOptions) {
            if (arg == option.name)
                spec = &option;
        }
        if (!spec)
            return fail("unknown option '" + std::string(argv[i]) + "' (try --help)");
        // The last of two would win without a word; only the documented ones add up.
        if (!spec->repeatable && !seen.insert(spec->name).second)
            return fail("option " + arg + " is given twice; only --assets and --set repeat");
        if (!spec->valueName) {
            if (hasInlineValue)
                return fail("option " + arg + " takes no value");
        } else if (!hasInlineValue) {
            if (i + 1 >= argc)
                return fail("option " + arg + " needs a value " + spec->valueName);
            // Takes the next argument whatever it looks like, and the step of i keeps the loop
            // from reading it as an option.
            value = argv[++i];
        }

        if (arg == "--assets") {
            if (value.empty())
                return fail("option --assets needs a folder");
            o.assetDirs.push_back(value);
        } else if (arg == "--data-dir") {
            if (value.empty())
                return fail("option --data-dir needs a folder");
            o.dataDir = value;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--seed") {
            // The optional keeps a seed of 0 apart from no seed given.
            o.seed = parseUnsigned(value);
            if (!o.seed)
                return fail("option --seed needs a whole number, not '" + value + "'");
        } else if (arg == "--today") {
            o.today = parseDate(value);
            if (!o.today)
                return fail("option --today needs a date YYYY-MM-DD, not '" + value + "'");
        } else if (arg == "--script") {
            o.scriptFile = value;
        } else if (arg == "--trace") {
            o.traceFile = value;
        } else if (arg == "--seconds") {
            o.seconds = parseSeconds(value);
            if (!o.seconds)
                return fail("option --seconds needs a number of seconds up to 86400, not '" + value + "'");
        } else if (arg == "--screenshot") {
            o.screenshotFile = value;
        } else if (arg == "--set") {
            std::string why;
            std::optional<SettingWrite> write = parseSettingWrite(value, &why);
            if (!write)
                return fail(why);
            // Repeats are appended, so the writes keep the order of the command line.
            o.settings.push_back(std::move(*write));
        } else if (arg == "--scene") {
            if (value.empty())
                return fail("option --scene needs a NAME");
            o.sceneName = value;
        } else if (arg == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (arg == "--monkey") {
            std::optional<uint64_t> n = parseUnsigned(value);
            // The limit is applied to the 64-bit value, before the cast to long, which has only 32
            // bits on some platforms.
            if (!n || *n == 0 || *n > 100000000)
                return fail("option --monkey needs a number of events from 1 to 100000000, not '" + value + "'");
            o.monkeyEvents = long(*n);
        } else if (arg == "--monkey-record") {
            if (value.empty())
                return fail("option --monkey-record needs a file");
            o.monkeyRecordFile = value;
        } else if (arg == "--help") {
            // Does not end the walk: a mistake later on the line is still reported as an error.
            o.help = true;
        }
    }
    return result;
}

} // namespace plumtuft::host

#include "host/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace plumtuft::host {

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<uint64_t> parseUnsigned(const std::string& text)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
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
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

struct OptionSpec {
    const char* name;
    const char* valueName; // null: a flag
    const char* help;
};

const OptionSpec kOptions[] = {
    {"--assets", "DIR", "asset folder; repeat to search several, first match wins (default: the installed assets)"},
    {"--data-dir", "DIR", "writable folder for settings and saved pictures"},
    {"--headless", nullptr, "no window and no audio device; frames advance exactly 1/60 s"},
    {"--seed", "N", "seed of the game's random source"},
    {"--today", "YYYY-MM-DD", "the calendar day the game sees"},
    {"--script", "FILE", "play the commands in FILE (see the README)"},
    {"--trace", "FILE", "write one line per event to FILE"},
    {"--seconds", "S", "headless: stop after S seconds of game time"},
    {"--screenshot", "FILE", "save the last frame as PNG when the run ends"},
    {"--help", nullptr, "show this help"},
};

} // namespace

std::optional<Date> parseDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    Date date{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
              std::atoi(text.substr(8, 2).c_str())};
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
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + option.help + "\n";
    }
    return text;
}

OptionsResult parseOptions(int argc, const char* const* argv)
{
    OptionsResult result;
    HostOptions& o = result.options;
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInlineValue = false;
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
        if (!spec->valueName) {
            if (hasInlineValue)
                return fail("option " + arg + " takes no value");
        } else if (!hasInlineValue) {
            if (i + 1 >= argc)
                return fail("option " + arg + " needs a value " + spec->valueName);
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
                return fail("option --seconds needs a number of seconds, not '" + value + "'");
        } else if (arg == "--screenshot") {
            o.screenshotFile = value;
        } else if (arg == "--help") {
            o.help = true;
        }
    }
    return result;
}

} // namespace plumtuft::host

// The command line of `plumtuft`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plumtuft::host {

struct Date {
    int year = 0, month = 0, day = 0;
};

// One `--set TYPE:KEY=VALUE`: a settings write made after the launch handler.
struct SettingWrite {
    enum class Type { Bool, Int, Float, Double, String };
    Type type = Type::String;
    std::string key;
    std::string text;       // the value as given
    bool boolValue = false; // bool
    long long intValue = 0; // int
    double number = 0;      // float, double
};

struct HostOptions {
    std::vector<std::string> assetDirs; // search order; empty: the installed assets
    std::string dataDir;                // empty: the platform's default writable directory
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<Date> today;
    std::string scriptFile;
    std::string traceFile;
    std::optional<double> seconds;      // headless: stop after this much game time
    std::string screenshotFile;         // written when the run ends
    std::vector<SettingWrite> settings; // --set, in the order given
    std::string sceneName;              // --scene: the named scene to start in ("list": print the names)
    bool drawEveryFrame = false;        // headless: draw frames nobody looks at too
    long monkeyEvents = 0;              // --monkey N: random events after 1 s (0: none)
    std::string monkeyRecordFile;       // --monkey-record: the injected events as a script
    bool help = false;
};

// The longest stretch of game time a number may name: --seconds, a script's
// wait, a drag. A day, 5.2 million frames; beyond it a run has no useful end.
constexpr double kMostSeconds = 86400;

struct OptionsResult {
    HostOptions options;
    std::string error; // one line; empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Parses argv[1..argc-1]. Unknown options, missing or malformed values, and a
// second use of an option that does not repeat give an error (the host prints
// it and exits 2). Only --assets and --set repeat.
OptionsResult parseOptions(int argc, const char* const* argv);

// The text `--help` prints.
std::string usageText();

// "TYPE:KEY=VALUE" as a settings write; nullopt (with the reason) otherwise.
std::optional<SettingWrite> parseSettingWrite(const std::string& text, std::string* error);

// "YYYY-MM-DD" as a real calendar date; nullopt otherwise.
std::optional<Date> parseDate(const std::string& text);

} // namespace plumtuft::host

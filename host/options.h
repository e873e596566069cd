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
    bool help = false;
};

struct OptionsResult {
    HostOptions options;
    std::string error; // one line; empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Parses argv[1..argc-1]. Unknown options, missing or malformed values give
// an error (the host prints it and exits 2).
OptionsResult parseOptions(int argc, const char* const* argv);

// The text `--help` prints.
std::string usageText();

// "YYYY-MM-DD" as a real calendar date; nullopt otherwise.
std::optional<Date> parseDate(const std::string& text);

} // namespace plumtuft::host

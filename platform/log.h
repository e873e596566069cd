// printf-style logging to standard error, and optionally to a file or a sink
// (the host's trace, a test's capture).
#pragma once

#include <functional>
#include <string>

namespace lumen {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logMessage(const std::string& text);

// Receives every logged line (without the newline). One sink at a time;
// pass nullptr to remove it.
void setLogSink(std::function<void(const std::string&)> sink);
// Also append every line to this file (empty path: stop).
void setLogFile(const std::string& path);
// Whether lines still go to standard error (tests quieten it).
void setLogToStderr(bool on);

// Logs the text once per process for each distinct key (missing files and names).
void logOnce(const std::string& key, const std::string& text);
void resetLogOnce();

} // namespace lumen

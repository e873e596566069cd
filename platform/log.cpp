/*
 * Sends log lines to standard error, an append-mode file and a sink callback, each of them
 * optional. The formatting and once-per-key entry points both end in logMessage, which does the
 * writing. One non-recursive mutex guards all the shared state, so nothing here may call
 * logMessage while holding it.
 */
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace lumen {

namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
FILE* g_file = nullptr;
bool g_toStderr = true;
std::unordered_set<std::string> g_onceKeys;
}

void logMessage(const std::string& text)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        if (g_toStderr)
            std::fprintf(stderr, "%s\n", text.c_str());
        if (g_file) {
            std::fprintf(g_file, "%s\n", text.c_str());
            std::fflush(g_file);
        }
        // Copied under the lock but called after it is released, so a sink can call setLogSink or
        // log without deadlocking.
        sink = g_sink;
    }
    if (sink)
        sink(text);
}

void log(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    // n leaves out the terminator: 1023 characters fit the buffer, 1024 do not.
    if (static_cast<size_t>(n) < sizeof buffer) {
        logMessage(buffer);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    // The first pass used up the argument list, so it is started afresh.
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(static_cast<size_t>(n));
    logMessage(big);
}

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

void setLogFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_file)
        std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void setLogToStderr(bool on)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_toStderr = on;
}

void logOnce(const std::string& key, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        // insert reports false for a key already present.
        if (!g_onceKeys.insert(key).second)
            return;
    }
    logMessage(text);
}

void resetLogOnce()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_onceKeys.clear();
}

} // namespace lumen

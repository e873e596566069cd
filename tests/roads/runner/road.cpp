#include "roads/runner/road.h"

#include <algorithm>
#include <sstream>

namespace plumtuft::roads {

namespace {

std::string trimmed(const std::string& text)
{
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// KIND, one space, DETAILS: the separator may be a tab or blanks.
std::string normalised(const std::string& line)
{
    std::string text = trimmed(line);
    auto gap = text.find_first_of(" \t");
    if (gap == std::string::npos)
        return text;
    auto details = text.find_first_not_of(" \t", gap);
    return text.substr(0, gap) + " " + text.substr(details);
}

// The trace lines from `from` to `to` (0-based, clamped), numbered from 1.
std::string excerpt(const std::vector<std::string>& trace, long from, long to, long mark)
{
    std::string out;
    from = std::max(0L, from);
    to = std::min(long(trace.size()) - 1, to);
    for (long i = from; i <= to; ++i)
        out += (i == mark ? "  > " : "    ") + std::to_string(i + 1) + ": " + trace[std::size_t(i)] + "\n";
    return out;
}

} // namespace

RoadExpect parseExpect(const std::string& text)
{
    RoadExpect expect;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) {
        expect.error = "the first line must hold the host options";
        return expect;
    }
    std::istringstream words(line);
    for (std::string word; words >> word;)
        expect.options.push_back(word);
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        ExpectLine entry;
        entry.line = number;
        if (text[0] == '!') {
            entry.forbidden = true;
            text = trimmed(text.substr(1));
        }
        entry.pattern = normalised(text);
        expect.lines.push_back(entry);
    }
    return expect;
}

bool globMatch(const std::string& pattern, const std::string& text)
{
    // Iterative wildcard match: remember the last star and retry from there.
    std::size_t p = 0, t = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string untimed(const std::string& traceLine)
{
    auto tab = traceLine.find('\t');
    return normalised(tab == std::string::npos ? traceLine : traceLine.substr(tab + 1));
}

RoadResult checkTrace(const RoadExpect& expect, const std::vector<std::string>& trace)
{
    std::vector<std::string> lines;
    lines.reserve(trace.size());
    for (const auto& line : trace)
        lines.push_back(untimed(line));

    RoadResult result;
    for (const ExpectLine& entry : expect.lines) {
        if (!entry.forbidden)
            continue;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (globMatch(entry.pattern, lines[i])) {
                result.report = "line " + std::to_string(entry.line) + ": '" + entry.pattern +
                                "' must not appear, but trace line " + std::to_string(i + 1) + " is\n" +
                                excerpt(trace, long(i) - 5, long(i) + 5, long(i));
                return result;
            }
        }
    }
    long next = 0;     // the first trace line not yet used
    long lastHit = -1; // where the previous expected line matched
    for (const ExpectLine& entry : expect.lines) {
        if (entry.forbidden)
            continue;
        long found = -1;
        for (long i = next; i < long(lines.size()); ++i) {
            if (globMatch(entry.pattern, lines[std::size_t(i)])) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            result.report = "line " + std::to_string(entry.line) + ": expected '" + entry.pattern + "' after trace line " +
                            std::to_string(lastHit + 1) + " (of " + std::to_string(lines.size()) + "); the trace there:\n" +
                            excerpt(trace, lastHit - 5, lastHit + 25, lastHit);
            return result;
        }
        lastHit = found;
        next = found + 1;
    }
    result.ok = true;
    return result;
}

} // namespace plumtuft::roads

/*
 * Turns the text of an expectation into host options, trace patterns and file checks, then judges
 * a finished run against them. parseExpect stops at the first malformed line and leaves its
 * message in `error`; the two checks do not look at that field, so a caller has to. Patterns and
 * trace lines go through the same normalising step, which is why tabs and blanks compare equal.
 * Both checks stop at the first problem and set `ok` only once nothing is left to test.
 */
#include "roads/runner/road.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plumtuft::roads {

namespace {

// Strips `\r` as well, so a file with Windows line ends gives the same patterns.
std::string trimmed(const std::string& text)
{
    auto first = text.find_first_not_of(" \t\r");
    // A blank text has no first character to cut from, and substr with npos would throw.
    if (first == std::string::npos)
        return "";
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// KIND, one space, DETAILS: the separator may be a tab or blanks.
std::string normalised(const std::string& line)
{
    // Trimming first guarantees that a gap has text behind it, so `details` below is a valid
    // position. "touch\t  Play now " becomes "touch Play now": only the first gap is squeezed.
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
    // Signed positions let callers ask for `at - 5` near the start. With an empty trace `to`
    // becomes -1 and the loop does not run; a `mark` of -1 puts the arrow on no line.
    from = std::max(0L, from);
    to = std::min(long(trace.size()) - 1, to);
    for (long i = from; i <= to; ++i)
        out += (i == mark ? "  > " : "    ") + std::to_string(i + 1) + ": " + trace[std::size_t(i)] + "\n";
    return out;
}

// `file "NAME" [WxH] [alpha]`; false with `error` set when malformed.
bool parseFileLine(const std::string& text, FileExpect& file, std::string& error)
{
    auto open = text.find('"');
    auto close = open == std::string::npos ? open : text.find('"', open + 1);
    // Without an opening quote `close` is npos too, so one test covers a missing quote at either
    // end; the second half refuses an empty name.
    if (close == std::string::npos || close == open + 1) {
        error = "a file line needs a quoted name";
        return false;
    }
    file.name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    for (std::string word; rest >> word;) {
        char x = 0;
        // "1024x768" is read as 1024, 'x', 768. Zero sizes are refused because a width of 0
        // already means that any size will do.
        std::istringstream size(word);
        if (word == "alpha")
            file.alpha = true;
        else if (size >> file.width >> x >> file.height && x == 'x' && file.width > 0 && file.height > 0)
            continue;
        else {
            error = "a file line takes WIDTHxHEIGHT and alpha, not '" + word + "'";
            return false;
        }
    }
    return true;
}

uint32_t bigEndian(const unsigned char* bytes)
{
    // PNG stores its numbers with the highest byte first: 00 00 04 00 is 4 << 8 = 1024. Each byte
    // is widened before its shift, since a byte from 0x80 up shifted by 24 would overflow a plain
    // int.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// What is wrong with the file against the expectation; empty when nothing.
std::string fileProblem(const FileExpect& file, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "is not in the data folder";
    // With neither size nor alpha asked for, a file that opens is enough, whatever it holds.
    if (file.width == 0 && !file.alpha)
        return "";
    // The PNG signature, then the IHDR chunk: width, height, bit depth, colour type.
    unsigned char head[26] = {};
    // 26 bytes reach just past the colour type: 8 of signature, 4 of chunk length, 4 of chunk name
    // (from 12), width (from 16), height (from 20), bit depth (24) and colour type (25).
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < long(sizeof head) || !std::equal(kSignature, kSignature + 8, head) ||
        std::string(reinterpret_cast<char*>(head) + 12, 4) != "IHDR")
        return "is not a PNG";
    const uint32_t width = bigEndian(head + 16), height = bigEndian(head + 20);
    // Testing the width alone tells whether a size was asked for, as the parser accepts a size
    // only with both parts above zero.
    if (file.width && (width != uint32_t(file.width) || height != uint32_t(file.height)))
        return "is " + std::to_string(width) + "x" + std::to_string(height) + ", not " + std::to_string(file.width) +
               "x" + std::to_string(file.height);
    // Types 4 and 6 are grey and colour with an alpha channel. A palette image is type 3 and fails
    // here even if it has transparent entries.
    const unsigned colourType = head[25];
    if (file.alpha && colourType != 4 && colourType != 6)
        return "has no alpha channel (PNG colour type " + std::to_string(colourType) + ")";
    return "";
}

} // namespace

RoadExpect parseExpect(const std::string& text)
{
    RoadExpect expect;
    std::istringstream in(text);
    std::string line;
    // Fails only for a wholly empty text; a blank first line is accepted and means no options.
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
        // rfind from position 0 is a prefix test. The blank belongs to the prefix, so a pattern
        // such as "filesaved x" remains a trace line.
        if (text.rfind("file ", 0) == 0) {
            FileExpect file;
            file.line = number;
            if (!parseFileLine(text, file, expect.error)) {
                expect.error = "line " + std::to_string(number) + ": " + expect.error;
                return expect;
            }
            expect.files.push_back(file);
            continue;
        }
        ExpectLine entry;
        entry.line = number;
        // `count N LINE` and `!within S LINE`: the number, then the line.
        auto numberAfter = [&](const std::string& word, double& value) {
            // Takes the number off `text` itself and leaves the pattern there: "count 2 touch
            // Play" gives 2 and "touch Play".
            std::istringstream rest(text.substr(word.size()));
            std::string token;
            rest >> token;
            char* end = nullptr;
            value = token.empty() ? -1 : std::strtod(token.c_str(), &end);
            // `end` is still null for an empty token, so that test has to come first. `!(value >=
            // 0)` also refuses "nan", which `value < 0` would let pass.
            if (token.empty() || *end != '\0' || !(value >= 0)) {
                expect.error = "line " + std::to_string(number) + ": '" + trimmed(word) + "' needs a number";
                return false;
            }
            std::getline(rest, text);
            text = trimmed(text);
            return true;
        };
        double value = 0;
        // The order of these tests matters: `!within ` also starts with `!` and would otherwise be
        // taken as forbidden in the whole run.
        if (text.rfind("count ", 0) == 0) {
            if (!numberAfter("count ", value))
                return expect;
            entry.count = int(value);
        } else if (text.rfind("!within ", 0) == 0) {
            if (!numberAfter("!within ", value))
                return expect;
            // `forbidden` keeps the entry out of the ordered lines, while `within` keeps it out of
            // the scan of the whole run.
            entry.forbidden = true;
            entry.within = value;
        } else if (text[0] == '!') {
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
            // The star first stands for nothing, and `resume` remembers where its text began.
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // Let the last star swallow one more character and try again behind it. For "a*bc" on
            // "abbc" the first try fails at the second b, so the star takes one b and "bc" then
            // fits. Earlier stars need no retry, because the text between them was matched at its
            // earliest place.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The whole text has to match, so only stars, which may stand for nothing, can be left over.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace {
std::string secondsText(double seconds)
{
    std::ostringstream out;
    out << seconds;
    return out.str();
}
} // namespace

double timeOf(const std::string& traceLine)
{
    // strtod stops at the tab by itself; a line without a leading number counts as time 0.
    return std::strtod(traceLine.c_str(), nullptr);
}

std::string untimed(const std::string& traceLine)
{
    // Only the time is cut off: "1.5\ttouch\tPlay" leaves "touch\tPlay", which becomes "touch
    // Play".
    auto tab = traceLine.find('\t');
    return normalised(tab == std::string::npos ? traceLine : traceLine.substr(tab + 1));
}

RoadResult checkTrace(const RoadExpect& expect, const std::vector<std::string>& trace)
{
    // `lines` has the same indices as `trace`: patterns are tested on the former, while times and
    // excerpts come from the latter.
    std::vector<std::string> lines;
    lines.reserve(trace.size());
    for (const auto& line : trace)
        lines.push_back(untimed(line));

    RoadResult result;
    // Counts and plain `!` lines concern the whole run, so they are judged before the ordered walk
    // and reported ahead of a missing ordered line.
    for (const ExpectLine& entry : expect.lines) {
        if (entry.count < 0)
            continue;
        std::vector<long> hits;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (globMatch(entry.pattern, lines[i]))
                hits.push_back(long(i));
        if (long(hits.size()) != entry.count) {
            const long at = hits.empty() ? 0 : hits.back();
            result.report = "line " + std::to_string(entry.line) + ": '" + entry.pattern + "' must appear " +
                            std::to_string(entry.count) + " times, but appears " + std::to_string(hits.size()) +
                            " times" +
                            (hits.empty() ? std::string("\n")
                                          : "; the last at trace line " + std::to_string(at + 1) + ":\n" +
                                                excerpt(trace, at - 5, at + 5, at));
            return result;
        }
    }
    for (const ExpectLine& entry : expect.lines) {
        if (!entry.forbidden || entry.within >= 0)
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
        if (entry.within >= 0) {
            // The window opens at the last matched line, which is itself exempt, and includes its
            // end: after a match at 3 s, `!within 2` covers later lines up to 5 s. The loop stops
            // at the first later time, so it relies on times that do not go backwards.
            const double from = lastHit < 0 ? 0 : timeOf(trace[std::size_t(lastHit)]);
            for (long i = lastHit + 1; i < long(lines.size()) && timeOf(trace[std::size_t(i)]) <= from + entry.within;
                 ++i) {
                if (globMatch(entry.pattern, lines[std::size_t(i)])) {
                    result.report = "line " + std::to_string(entry.line) + ": '" + entry.pattern +
                                    "' must not appear within " + std::to_string(entry.within) + " s of trace line " +
                                    std::to_string(lastHit + 1) + ", but trace line " + std::to_string(i + 1) +
                                    " is\n" + excerpt(trace, i - 5, i + 5, i);
                    return result;
                }
            }
            // Neither position moves, so the next ordered line may match inside the window just
            // checked.
            continue;
        }
        if (!entry.ordered())
            continue;
        // The earliest match is taken, which leaves the most trace for the lines that follow.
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
        // Moving past the hit makes two equal expected lines need two separate trace lines.
        next = found + 1;
    }
    result.ok = true;
    return result;
}

RoadResult checkFiles(const RoadExpect& expect, const std::string& dataDir)
{
    RoadResult result;
    // Files are checked in the order listed, and `problem` is worded to complete the sentence
    // built below.
    for (const FileExpect& file : expect.files) {
        std::string problem = fileProblem(file, dataDir + "/" + file.name);
        if (!problem.empty()) {
            result.report = "line " + std::to_string(file.line) + ": the file \"" + file.name + "\" " + problem + "\n";
            return result;
        }
    }
    result.ok = true;
    return result;
}

} // namespace plumtuft::roads

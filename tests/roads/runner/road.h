// Roads: a host script NAME.txt and what its trace must show, NAME.expect.
//
// NAME.expect: the first line holds the host options of the run (for
// instance `--today 2026-03-03 --seed 7 --set bool:isFirst=true`); every
// further line is a trace line without its time, KIND and DETAILS apart by a
// tab or a space. Those lines must appear in the trace in that order, other
// lines may come between; `*` matches any text. A line starting `!` must not
// appear anywhere in the run. Where that is too wide:
//   `count N LINE`      LINE appears exactly N times in the run (N from 0);
//   `!within S LINE`    LINE does not appear in the S seconds after the line
//                       matched just before (the start of the run when none);
//                       the ordered lines go on from that same place.
// Blank lines and lines starting `#` are skipped.
// The runner's own `--relaunch` among the options launches the game once
// before the road, on the same data folder.
// A line `file "NAME"` is no trace line: the run must leave the file NAME in
// its data folder; `file "NAME" 1024x768 alpha` also asks for a PNG of that
// size with an alpha channel.
#pragma once

#include <string>
#include <vector>

namespace plumtuft::roads {

struct ExpectLine {
    std::string pattern; // normalised: KIND, one space, DETAILS
    bool forbidden = false;
    int line = 0;        // in the .expect file
    int count = -1;      // `count N`: how many times it appears; -1 for other lines
    double within = -1;  // `!within S`: the seconds it may not appear in; -1 for other lines
    // Whether it is one of the lines that must appear in order.
    bool ordered() const { return !forbidden && count < 0; }
};

struct FileExpect {
    std::string name;      // in the data folder
    int width = 0;         // 0: any size (nor need it be a PNG)
    int height = 0;
    bool alpha = false;    // a PNG with an alpha channel
    int line = 0;          // in the .expect file
};

struct RoadExpect {
    std::vector<std::string> options;
    std::vector<ExpectLine> lines;
    std::vector<FileExpect> files;
    std::string error; // empty when the file is good
};

RoadExpect parseExpect(const std::string& text);

// Whether `text` matches `pattern`, `*` standing for any run of characters.
bool globMatch(const std::string& pattern, const std::string& text);

// A trace line "T<TAB>KIND<TAB>DETAILS" as the .expect files write it: "KIND DETAILS".
std::string untimed(const std::string& traceLine);
// The time T of a trace line, in seconds.
double timeOf(const std::string& traceLine);

struct RoadResult {
    bool ok = false;
    std::string report; // what went wrong, with the trace around the place; empty when ok
};

// Checks the trace lines against the expectation.
RoadResult checkTrace(const RoadExpect& expect, const std::vector<std::string>& trace);

// Checks the files the expectation names in the run's data folder.
RoadResult checkFiles(const RoadExpect& expect, const std::string& dataDir);

} // namespace plumtuft::roads

// Writes placeholder skeletons (NAME.json and NAME.atlas) from the name list
// in assets/skeletons.txt, so the game finds every skeleton, bone, slot, skin
// and animation it names while the real art is absent.
//
// Usage: skeleton-placeholders LIST OUTPUT_DIR
// Exits non-zero, naming the line, on a malformed list, an unknown bone, a
// name given twice, or a zero or repeated duration within a skeleton.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Turns a line-based list into one JSON and one atlas file per skeleton. readList splits each line
// with tokens and adds its record to the most recent skeleton, so a skeleton line must come before
// its parts. main then runs check on a skeleton before building its output, because skeletonJson
// relies on there being at least one bone. The JSON and the atlas are built separately and agree
// only through shared slot names and skinRegion. Errors end the process through die or writeFile,
// so files of earlier skeletons may already be written.
struct BoneLine {
    std::string name, parent;
    float length, x, y;
};
struct SlotLine {
    std::string name, bone;
    float width, height, x, y;
};
struct AnimLine {
    std::string name;
    float duration;
};
struct PlaceholderSkeleton {
    std::string name;
    std::vector<BoneLine> bones;
    std::vector<SlotLine> slots;
    // The default range is empty, so loops from skinFrom to skinTo do nothing for a skeleton
    // without a skins line. Both ends are inclusive.
    int skinFrom = 0, skinTo = -1;
    std::string skinSlot;
    std::vector<AnimLine> anims;
};

// Splits on spaces and tabs. A token that starts with a quote runs to the next quote and may hold
// spaces or be empty, so `slot "left arm"` gives two tokens.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A hash starts a comment only where a token would begin; in `a#b` it stays part of the
        // name.
        if (line[i] == '#')
            break;
        std::string t;
        if (line[i] == '"') {
            // An unclosed quote takes the rest of the line, and i then lands past the end, which
            // stops the loop.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                end = line.size();
            t = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                t += line[i++];
        }
        out.push_back(t);
    }
    return out;
}

// Replaces only the first %d, so `arm_%d` with 3 gives `arm_3`. A pattern without one comes back
// unchanged, and a range longer than one then yields duplicate names, which check rejects.
std::string expand(const std::string& pattern, int k)
{
    std::size_t at = pattern.find("%d");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + std::to_string(k) + pattern.substr(at + 2);
}

// Being noreturn lets num end in a call to it without returning a value.
[[noreturn]] void die(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    std::exit(1);
}

float num(const std::string& s, const std::string& file, int line)
{
    try {
        std::size_t used = 0;
        float v = std::stof(s, &used);
        // stof stops at the first character it can't use, so `1.5x` would pass as 1.5 without this
        // test. The throw lands in the same handler as stof's own failures.
        if (used != s.size())
            throw std::invalid_argument(s);
        return v;
    } catch (...) {
        die(file, line, "not a number: '" + s + "'");
    }
}

std::vector<PlaceholderSkeleton> readList(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        die(file, 0, "cannot read the list");
    std::vector<PlaceholderSkeleton> skeletons;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        auto t = tokens(text);
        if (t.empty())
            continue;
        // Runs first in each branch, since the count includes the keyword and later t[i] and
        // back() calls depend on it. For example, need(6) demands a keyword and five fields.
        auto need = [&](std::size_t n) {
            if (t.size() != n)
                die(file, line, "'" + t[0] + "' takes " + std::to_string(n - 1) + " fields");
            if (t[0] != "skeleton" && skeletons.empty())
                die(file, line, "'" + t[0] + "' before any skeleton");
        };
        auto f = [&](std::size_t i) { return num(t[i], file, line); };
        if (t[0] == "skeleton") {
            need(2);
            skeletons.push_back({});
            skeletons.back().name = t[1];
        } else if (t[0] == "bone") {
            need(6);
            skeletons.back().bones.push_back({t[1], t[2], f(3), f(4), f(5)});
        } else if (t[0] == "bones") {
            // Expands only the name: every bone in the range gets the same parent, length and
            // offset. `bones "f%d" 1 3 root 10 0 5` adds f1, f2 and f3 under root.
            need(8);
            for (int k = int(f(2)); k <= int(f(3)); ++k)
                skeletons.back().bones.push_back({expand(t[1], k), t[4], f(5), f(6), f(7)});
        } else if (t[0] == "slot") {
            need(7);
            skeletons.back().slots.push_back({t[1], t[2], f(3), f(4), f(5), f(6)});
        } else if (t[0] == "slots") {
            need(9);
            for (int k = int(f(2)); k <= int(f(3)); ++k)
                skeletons.back().slots.push_back({expand(t[1], k), t[4], f(5), f(6), f(7), f(8)});
        } else if (t[0] == "skins") {
            need(4);
            skeletons.back().skinFrom = int(f(1));
            skeletons.back().skinTo = int(f(2));
            skeletons.back().skinSlot = t[3];
        } else if (t[0] == "anim") {
            need(3);
            skeletons.back().anims.push_back({t[1], f(2)});
        } else if (t[0] == "anims") {
            // The last two fields are a first duration and a step, which keeps durations in a
            // range distinct: from 1 to 3 with 0.5 and 0.1 gives 0.5, 0.6 and 0.7.
            need(6);
            int from = int(f(2));
            for (int k = from; k <= int(f(3)); ++k)
                skeletons.back().anims.push_back({expand(t[1], k), f(4) + float(k - from) * f(5)});
        } else {
            die(file, line, "unknown line kind '" + t[0] + "'");
        }
    }
    return skeletons;
}

void check(const PlaceholderSkeleton& s, const std::string& file)
{
    std::set<std::string> bones, slots, anims;
    std::set<long> durations;
    for (const BoneLine& b : s.bones) {
        if (!bones.insert(b.name).second)
            die(file, 0, s.name + ": bone '" + b.name + "' twice");
        // Only names read so far are in the set, so a child listed ahead of its parent is
        // rejected.
        if (b.parent != "-" && !bones.count(b.parent))
            die(file, 0, s.name + ": bone '" + b.name + "' has an unknown parent '" + b.parent + "'");
    }
    if (s.bones.empty())
        die(file, 0, s.name + ": no bones");
    for (const SlotLine& sl : s.slots) {
        if (!slots.insert(sl.name).second)
            die(file, 0, s.name + ": slot '" + sl.name + "' twice");
        if (!bones.count(sl.bone))
            die(file, 0, s.name + ": slot '" + sl.name + "' on unknown bone '" + sl.bone + "'");
    }
    if (!s.skinSlot.empty() && !slots.count(s.skinSlot))
        die(file, 0, s.name + ": skins replace unknown slot '" + s.skinSlot + "'");
    for (const AnimLine& a : s.anims) {
        if (!anims.insert(a.name).second)
            die(file, 0, s.name + ": animation '" + a.name + "' twice");
        // Written as a negation so that NaN, which compares false, is rejected too.
        if (!(a.duration > 0))
            die(file, 0, s.name + ": animation '" + a.name + "' needs a duration above 0");
        // Durations are compared in whole milliseconds: 0.5001 and 0.5004 both round to 500 and
        // count as a repeat.
        if (!durations.insert(std::lround(a.duration * 1000)).second)
            die(file, 0, s.name + ": animation '" + a.name + "' repeats another's duration");
    }
}

// Both writers take the name from here, so a skin's path in the JSON matches its atlas region:
// slot `head` with 2 gives `head_2`.
std::string skinRegion(const PlaceholderSkeleton& s, int k)
{
    return s.skinSlot + "_" + std::to_string(k);
}

// Expects a skeleton that has passed check. The ordered JSON type keeps insertion order, so bones
// come out in list order with parents first.
Json skeletonJson(const PlaceholderSkeleton& s)
{
    Json root;
    root["skeleton"] = {{"hash", "placeholder"}, {"spine", "3.8.99"}, {"width", 0}, {"height", 0}, {"images", "./"}};
    Json bones = Json::array();
    for (const BoneLine& b : s.bones) {
        Json j = {{"name", b.name}};
        if (b.parent != "-")
            j["parent"] = b.parent;
        j["length"] = b.length;
        j["x"] = b.x;
        j["y"] = b.y;
        bones.push_back(j);
    }
    root["bones"] = bones;
    Json slots = Json::array();
    for (const SlotLine& sl : s.slots)
        slots.push_back({{"name", sl.name}, {"bone", sl.bone}, {"attachment", sl.name}});
    root["slots"] = slots;

    Json skins = Json::array();
    Json defaults = Json::object();
    // The outer key is the slot and the inner one the attachment; they share a name, which is also
    // the atlas region's.
    for (const SlotLine& sl : s.slots)
        defaults[sl.name][sl.name] = {{"x", sl.x}, {"y", sl.y}, {"width", sl.width}, {"height", sl.height}};
    skins.push_back({{"name", "default"}, {"attachments", defaults}});
    for (int k = s.skinFrom; k <= s.skinTo; ++k) {
        const SlotLine* slot = nullptr;
        for (const SlotLine& sl : s.slots)
            if (sl.name == s.skinSlot)
                slot = &sl;
        Json att = Json::object();
        // Keeps the default skin's slot and attachment keys and changes only the path, so a
        // numbered skin swaps the image while placement and size stay the same.
        att[slot->name][slot->name] = {{"path", skinRegion(s, k)}, {"x", slot->x}, {"y", slot->y},
                                       {"width", slot->width}, {"height", slot->height}};
        skins.push_back({{"name", std::to_string(k)}, {"attachments", att}});
    }
    root["skins"] = skins;

    // Each animation sways the second bone a little and back, so it has a
    // pose change and a last key at exactly its duration.
    const std::string& swayBone = s.bones.size() > 1 ? s.bones[1].name : s.bones[0].name;
    Json animations = Json::object();
    for (const AnimLine& a : s.anims) {
        // A duration of 1 gives angle 0 at time 0, 4 at 0.5 and 0 again at 1.
        Json rotate = Json::array({{{"time", 0}, {"angle", 0}}, {{"time", a.duration / 2}, {"angle", 4}},
                                   {{"time", a.duration}, {"angle", 0}}});
        animations[a.name] = {{"bones", {{swayBone, {{"rotate", rotate}}}}}};
    }
    root["animations"] = animations;
    return root;
}

// Lays regions out row by row in a grid of equal cells. Slot sizes play no part here; they are set
// in the JSON attachments.
std::string atlasText(const PlaceholderSkeleton& s)
{
    std::vector<std::string> regions;
    for (const SlotLine& sl : s.slots)
        regions.push_back(sl.name);
    for (int k = s.skinFrom; k <= s.skinTo; ++k)
        regions.push_back(skinRegion(s, k));
    const int cell = 128, perRow = 16;
    // Rounds up: 17 regions need (17 + 15) / 16 = 2 rows, a page of 2048 by 256. With no regions
    // the height is still one cell, so the page never has size 0.
    int rows = int(regions.size() + perRow - 1) / perRow;
    std::ostringstream out;
    out << "\n" << s.name << ".png\n";
    out << "size: " << cell * perRow << "," << std::max(rows, 1) * cell << "\n";
    out << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // Index 17 falls in column 1 of row 1, at 128, 128.
        int x = int(i % perRow) * cell, y = int(i / perRow) * cell;
        out << regions[i] << "\n  rotate: false\n  xy: " << x << ", " << y << "\n  size: " << cell << ", " << cell
            << "\n  orig: " << cell << ", " << cell << "\n  offset: 0, 0\n  index: -1\n";
    }
    return out.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open also leaves the stream in a failed state, so this test covers it.
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: skeleton-placeholders LIST OUTPUT_DIR\n";
        return 2;
    }
    std::string list = argv[1], dir = argv[2];
    std::vector<PlaceholderSkeleton> skeletons = readList(list);
    for (const PlaceholderSkeleton& s : skeletons) {
        check(s, list);
        writeFile(dir + "/" + s.name + ".json", skeletonJson(s).dump(1));
        writeFile(dir + "/" + s.name + ".atlas", atlasText(s));
    }
    // Written last, so a run that stops on an error leaves the stamp untouched.
    writeFile(dir + "/skeletons.stamp", std::to_string(skeletons.size()) + " skeletons\n");
    return 0;
}

// A small skeleton written into a test's writable directory: slots named like
// the cat's outfit families, a bone "eye open shadow" that an animation moves,
// and animations of known durations. Paths are absolute, so the files are
// found without a search path.
#pragma once

#include <fstream>
#include <string>

#include "common/SkeletonCache.h"
#include "platform/skeleton/skeleton_animation.h"

namespace common_test {

struct SkeletonFiles {
    std::string json;
    std::string atlas;
};

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Slots in setup order; a last slot "Only_NAME" tells skeletons apart.
inline const char* const kSlotNames[] = {
    "Body", "Dressup/Cap/1", "Dressup/Cap/2", "Dressup/Eye/1", "Dressup/Eye/1_2", "Dirt", "Dressup/Cap/10",
};

// "Idle" (1 s) moves "eye open shadow" (set up turned 30 degrees, X scale 2)
// from its setup place (10, 20) by
// (+100, +50); "Walk" lasts 0.5 s; "idle" does not exist.
inline std::string skeletonJson(const std::string& name = "test")
{
    std::string slots;
    for (const char* slot : kSlotNames) {
        if (!slots.empty())
            slots += ",";
        slots += std::string(R"({"name":")") + slot + R"(","bone":"root"})";
    }
    slots += R"(,{"name":"Only_)" + name + R"(","bone":"root"})";
    return R"({"skeleton":{"spine":"3.8.99","width":100,"height":100,"hash":"x"},
"bones":[{"name":"root"},{"name":"eye open shadow","parent":"root","x":10,"y":20,"rotation":30,"scaleX":2}],
"slots":[)" + slots + R"(],
"skins":[{"name":"default","attachments":{}}],
"animations":{
 "Idle":{"bones":{"eye open shadow":{"translate":[{"time":0,"x":0,"y":0},{"time":1,"x":100,"y":50}]}}},
 "Walk":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":0}]}}}
}})";
}

inline std::string atlasText()
{
    return "\nskeleton.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
           "region\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";
}

// Writes NAME.json and NAME.atlas into dir (which ends with '/').
inline SkeletonFiles writeSkeleton(const std::string& dir, const std::string& name)
{
    SkeletonFiles files{dir + name + ".json", dir + name + ".atlas"};
    writeFile(files.json, skeletonJson(name));
    writeFile(files.atlas, atlasText());
    return files;
}

// Skeleton nodes parse their own files again and an installed cache goes,
// with what it holds: called before a test's engine snapshot and before its
// leak check, since an earlier test (a launch) may have installed one.
inline void forgetCachedSkeletons()
{
    lumen::SkeletonAnimation::setFileDataProvider(nullptr);
}

} // namespace common_test

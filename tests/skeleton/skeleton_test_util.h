// Helpers shared by the skeleton tests: reading the generated placeholder
// skeletons and small inline skeletons, and capturing log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_json.h"

namespace skeleton_test {

inline std::string generated(const std::string& file)
{
    return std::string(PLUMTUFT_GENERATED_ASSETS) + "/" + file;
}

// A placeholder skeleton read with its atlas, e.g. readPlaceholder("Cat").
inline lumen::RefPtr<lumen::SkeletonData> readPlaceholder(const std::string& name)
{
    lumen::RefPtr<lumen::Atlas> atlas(lumen::Atlas::createFromFile(generated(name + ".atlas")));
    if (!atlas)
        return {};
    lumen::SkeletonJson reader(atlas.get());
    return lumen::RefPtr<lumen::SkeletonData>(reader.readSkeletonDataFile(generated(name + ".json")));
}

// Inline JSON without an atlas.
inline lumen::RefPtr<lumen::SkeletonData> readJson(const std::string& json, float scale = 1,
                                                   std::string* error = nullptr)
{
    lumen::SkeletonJson reader(static_cast<lumen::Atlas*>(nullptr));
    reader.setScale(scale);
    lumen::RefPtr<lumen::SkeletonData> data(reader.readSkeletonData(json, "inline.json"));
    if (error)
        *error = reader.getError();
    return data;
}

// Drains the autorelease pool once all tests ran, so readers' results made
// outside a fixture are freed before the leak check.
class DrainPoolAtExit : public ::testing::Environment {
public:
    void TearDown() override { lumen::AutoreleasePool::getInstance().clear(); }
};
inline ::testing::Environment* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPoolAtExit);

// Collects log lines for the life of the object (quiet on stderr).
class LogCapture {
public:
    LogCapture()
    {
        lumen::resetLogOnce();
        lumen::setLogToStderr(false);
        lumen::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture()
    {
        lumen::setLogSink(nullptr);
        lumen::setLogToStderr(true);
    }
    int count(const std::string& fragment) const
    {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos)
                ++n;
        return n;
    }
    std::vector<std::string> lines;
};

} // namespace skeleton_test

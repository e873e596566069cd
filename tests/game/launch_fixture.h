// A fresh process state for the launch, splash and bridge tests: an empty
// settings store in a temporary directory, a fresh director, globals at their
// start values, a fixed calendar day, recorded settings writes, recorded
// audio and recorded host calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "common/Globals.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/files.h"
#include "platform/jni/jni_helper.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/settings.h"

struct SettingsWrite {
    std::string type;
    std::string key;
    std::string value;
    bool operator==(const SettingsWrite&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SettingsWrite& w)
{
    return out << w.type << " " << w.key << "=" << w.value;
}

class FreshProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/plumtuft-launch-XXXXXX";
        _dir = mkdtemp(pattern);
        _savedPaths = lumen::FileUtils::getInstance()->getSearchPaths();
        lumen::FileUtils::getInstance()->setSearchPaths({_dir + "/assets"});
        lumen::FileUtils::getInstance()->setWritablePath(_dir + "/data");
        lumen::setLogToStderr(false);
        lumen::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        lumen::Clock::setToday(2024, 5, 3);
        lumen::setHostBackend([this](const lumen::HostCall& call) {
            hostCalls.push_back(call.className + "." + call.method + call.signature);
            return true;
        });
        startProcess();
    }

    void TearDown() override
    {
        lumen::setHostBackend(nullptr);
        lumen::Director::reset();
        lumen::SimpleAudioEngine::end();
        lumen::UserDefault::destroyInstance();
        lumen::setLogSink(nullptr);
        lumen::setLogToStderr(true);
        lumen::Clock::reset();
        lumen::FileUtils::getInstance()->setSearchPaths(_savedPaths);
        lumen::FileUtils::getInstance()->purgeCachedEntries();
        _app.reset();
        ResetGlobalsForTest();
        std::filesystem::remove_all(_dir);
    }

    // A new process on the same device: the store is reopened from disk,
    // the director and the globals start afresh.
    void startProcess()
    {
        lumen::Director::reset();
        lumen::SimpleAudioEngine::end();
        lumen::UserDefault::destroyInstance();
        ResetGlobalsForTest();
        _app.reset();
        audio = std::make_unique<lumen::RecordingAudioBackend>();
        lumen::SimpleAudioEngine::getInstance()->setBackend(audio.get());
        lumen::UserDefault::getInstance()->setObserver(
            [this](const std::string& type, const std::string& key, const std::string& value) {
                writes.push_back({type, key, value});
            });
        writes.clear();
        hostCalls.clear();
    }

    // The platform glue's part: create the application object, run its launch handler.
    bool launch()
    {
        _app = std::make_unique<AppDelegate>();
        return _app->applicationDidFinishLaunching();
    }

    // Launches again as a new process on the given day.
    bool relaunchOn(int year, int month, int day)
    {
        startProcess();
        lumen::Clock::setToday(year, month, day);
        return launch();
    }

    AppDelegate& app() { return *_app; }

    lumen::UserDefault* store() { return lumen::UserDefault::getInstance(); }

    // Runs frames of dt seconds until `seconds` of frame time have passed.
    void advance(float seconds, float dt = 1.0f / 60)
    {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            lumen::Director::getInstance()->mainLoop(dt);
    }

    std::vector<SettingsWrite> writesOfKeyPrefix(const std::string& prefix) const
    {
        std::vector<SettingsWrite> out;
        for (const auto& w : writes)
            if (w.key.rfind(prefix, 0) == 0)
                out.push_back(w);
        return out;
    }

    lumen::Node* topLayer() const
    {
        lumen::Scene* scene = lumen::Director::getInstance()->getRunningScene();
        return scene ? scene->getTopLayer() : nullptr;
    }

    void writeAsset(const std::string& name, const std::string& content)
    {
        std::filesystem::create_directories(_dir + "/assets");
        lumen::FileUtils::getInstance()->writeStringToFile(content, _dir + "/assets/" + name);
        lumen::FileUtils::getInstance()->purgeCachedEntries();
    }

    std::vector<SettingsWrite> writes;
    std::vector<std::string> hostCalls;
    std::vector<std::string> logLines;
    std::unique_ptr<lumen::RecordingAudioBackend> audio;

private:
    std::string _dir;
    std::vector<std::string> _savedPaths;
    std::unique_ptr<AppDelegate> _app;
};

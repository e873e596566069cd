// Shared set-up of the title, level, tutorial, lookup and language popup
// tests: the harness's fresh engine, the layout flags and the dictionary as
// the launch leaves them, the placeholder skeletons on the search path,
// recorded host calls and opened web pages, and the scenes that became the
// running one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/Globals.h"
#include "app/LaunchSequence.h"
#include "common/GameCommon.h"
#include "common/VantuMultiLanguageString.h"
#include "harness/harness.h"
#include "platform/application.h"
#include "platform/jni/jni_helper.h"

namespace screens_test {

class ScreensTest : public plumtuft::test::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        ResetGlobalsForTest();
        VantuMultiLanguageString_ResetLogged();
        FileUtils::getInstance()->addSearchPath(PLUMTUFT_GENERATED_ASSETS);
        FileUtils::getInstance()->purgeCachedEntries();
        SetLayoutFlags();
        LoadLocalisation();
        lumen::setHostBackend([this](const lumen::HostCall& call) {
            hostCalls.push_back(call.method);
            return true;
        });
        lumen::setOpenURLHandler([this](const std::string& url) {
            openedUrls.push_back(url);
            return true;
        });
        director()->setSceneObserver([this](Scene* scene) { scenes.push_back(seen(scene)); });
    }

    void TearDown() override
    {
        lumen::setHostBackend(nullptr);
        lumen::setOpenURLHandler(nullptr);
        scenes.clear();
        HarnessTest::TearDown();
        ResetGlobalsForTest();
        VantuMultiLanguageString_ResetLogged();
    }

    int hostCallCount(const std::string& method) const
    {
        return static_cast<int>(std::count(hostCalls.begin(), hostCalls.end(), method));
    }

    // What a scene was when it became the running one (it may be gone since).
    struct SeenScene {
        const std::type_info* scene;
        const std::type_info* topLayer;  // null when it had none
        bool transition;
    };

    static SeenScene seen(Scene* scene)
    {
        Node* top = scene->getTopLayer();
        return {&typeid(*scene), top ? &typeid(*top) : nullptr, dynamic_cast<TransitionScene*>(scene) != nullptr};
    }

    // Scenes that became the running one whose top layer is exactly a T (transitions not counted).
    template <class T>
    int scenesOf() const
    {
        int count = 0;
        for (const SeenScene& s : scenes)
            count += !s.transition && s.topLayer && *s.topLayer == typeid(T) ? 1 : 0;
        return count;
    }

    // Transitions that became the running scene: every kind, or exactly a T.
    int transitions() const
    {
        int count = 0;
        for (const SeenScene& s : scenes)
            count += s.transition ? 1 : 0;
        return count;
    }
    template <class T>
    int transitionsOf() const
    {
        int count = 0;
        for (const SeenScene& s : scenes)
            count += *s.scene == typeid(T) ? 1 : 0;
        return count;
    }

    // A point given in the layer's own space, in window (design) coordinates.
    static Vec2 onScreen(Node* node)
    {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The centre of a node's bounding box, in window coordinates.
    static Vec2 centreOnScreen(Node* node)
    {
        const Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }

    std::vector<std::string> hostCalls;
    std::vector<std::string> openedUrls;
    std::vector<SeenScene> scenes;
};

} // namespace screens_test

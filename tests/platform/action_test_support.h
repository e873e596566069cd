// Shared set-up for the action tests: the harness running one empty scene,
// frames counted from 0 (1/60 s unless given), and a probe action that
// records every call the engine makes on it with the frame it came in.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/actions.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "harness/harness.h"

namespace lumen::action_testing {

constexpr float kFrame = 1.0f / 60;

// What happened, in order: "f<frame> <name>:<call>[ <t>]".
using EventLog = std::vector<std::string>;

class ActionTest : public plumtuft::test::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        scene = Scene::create();
        run(scene);
        frame = 0;
    }

    // A node in the running scene.
    Node* addNode(const Vec2& position = Vec2::ZERO)
    {
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }

    void frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Director::getInstance()->mainLoop(dt);
        }
    }

    // Runs frames until the node has no action left; returns the frame on
    // which its last action ended (or -1 when it is still running after `limit`).
    int framesUntilIdle(Node* node, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (node->getNumberOfRunningActions() == 0)
                return frame;
        }
        return -1;
    }

    // A call step that logs "f<frame> <name>".
    CallFunc* mark(const std::string& name)
    {
        return CallFunc::create([this, name] { log.push_back("f" + std::to_string(frame) + " " + name); });
    }

    ActionManager* manager() const { return Director::getInstance()->getActionManager(); }

    Scene* scene = nullptr;
    int frame = 0;
    EventLog log;
};

// Records startWithTarget, update(t) and stop with the frame number.
class Probe : public ActionInterval {
public:
    static Probe* create(float duration, const std::string& name, EventLog* log, const int* frame)
    {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->_name = name;
        probe->_log = log;
        probe->_frame = frame;
        probe->autorelease();
        return probe;
    }
    Probe* clone() const override { return create(_duration, _name, _log, _frame); }
    Probe* reverse() const override { return create(_duration, _name + "'", _log, _frame); }
    void startWithTarget(Node* target) override
    {
        record("start");
        ActionInterval::startWithTarget(target);
    }
    void update(float t) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "update %.4g", t);
        record(text);
        lastT = t;
    }
    void stop() override
    {
        record("stop");
        ActionInterval::stop();
    }
    float lastT = -1;

private:
    void record(const std::string& what) { _log->push_back("f" + std::to_string(*_frame) + " " + _name + ":" + what); }
    std::string _name;
    EventLog* _log = nullptr;
    const int* _frame = nullptr;
};

} // namespace lumen::action_testing

// When a 0.5 s one-shot fires and a 0.5 s move ends, by what started them.
// Frame 1 is the first frame after the set-up; every context below acts in
// frame 1 except the launch, which acts before it.
#include <functional>
#include <string>

#include "harness/harness.h"
#include "platform/actions.h"
#include "platform/event.h"
#include "platform/scheduler.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Runs `start` from one context and records the frames of the timer and move.
enum class Context { TouchHandler, ActionCallback, Timer, Update, Launch };

struct ContextCase {
    const char* name;
    Context context;
    int timerFrame; // the frame the 0.5 s one-shot fires on
    int moveFrame;  // the frame the 0.5 s move reaches its end
};

// A case as a test line names it.
void PrintTo(const ContextCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class UpdateOnce : public Node {
public:
    static UpdateOnce* create(std::function<void()> once)
    {
        auto* n = new UpdateOnce();
        n->init();
        n->_once = std::move(once);
        n->autorelease();
        return n;
    }
    void update(float) override
    {
        if (auto once = std::move(_once)) {
            _once = nullptr;
            once();
        }
    }

private:
    std::function<void()> _once;
};

} // namespace

class FrameTimingTest : public HarnessTest, public ::testing::WithParamInterface<ContextCase> {
protected:
    void start()
    {
        timerHost->scheduleOnce([this](float) { timerFired = frame; }, 0.5f, "one-shot");
        mover->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(100, 0)), CallFunc::create([this] { moveEnded = frame; })));
    }
    Node* timerHost = nullptr;
    Node* mover = nullptr;
    int frame = 0;
    int timerFired = 0;
    int moveEnded = 0;
};

TEST_P(FrameTimingTest, AHalfSecondTimerAndMoveLandOnTheirFrame)
{
    const ContextCase& c = GetParam();
    Scene* scene = run(Scene::create());
    timerHost = Node::create();
    mover = Node::create();
    scene->addChild(timerHost);
    scene->addChild(mover);
    switch (c.context) {
    case Context::TouchHandler: {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            start();
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        director()->getOpenGLView()->handleTouchBeginGL(0, Vec2(10, 10));
        break;
    }
    case Context::ActionCallback:
        scene->runAction(CallFunc::create([this] { start(); }));
        break;
    case Context::Timer:
        scene->scheduleOnce([this](float) { start(); }, 1.0f / 60, "starter");
        break;
    case Context::Update: {
        UpdateOnce* n = UpdateOnce::create([this] { start(); });
        scene->addChild(n);
        n->scheduleUpdate();
        break;
    }
    case Context::Launch:
        start();
        break;
    }
    for (frame = 1; frame <= 40; ++frame)
        advance(1);
    EXPECT_EQ(timerFired, c.timerFrame) << c.name;
    EXPECT_EQ(moveEnded, c.moveFrame) << c.name;
    EXPECT_EQ(mover->getPosition(), Vec2(100, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, FrameTimingTest,
    ::testing::Values(ContextCase{"touch_handler", Context::TouchHandler, 31, 31},
                      ContextCase{"action_callback", Context::ActionCallback, 31, 31},
                      ContextCase{"another_timer", Context::Timer, 31, 32},
                      ContextCase{"update", Context::Update, 31, 32},
                      ContextCase{"launch_before_the_first_frame", Context::Launch, 30, 31}),
    [](const ::testing::TestParamInfo<ContextCase>& info) { return std::string(info.param.name); });

// A Repeat of an instant action runs one round a step, so a count near 2^32
// cannot freeze a frame; a sequence waits on it and then goes on.
TEST_F(HarnessTest, ARepeatOfAnInstantRunsOneRoundAStep)
{
    Scene* scene = run(Scene::create());
    int calls = 0;
    bool after = false;
    scene->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4294967290u));
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(Repeat::create(CallFunc::create([&] { ++calls; }), 3),
                                      CallFunc::create([&] { after = true; })));
    advance(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(after);
    advance(2);
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(after);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
    scene->stopAllActions();
}

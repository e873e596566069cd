// Director: the frame order, pause and resume, deferred scene changes, the
// scene-change hook, transitions and reset.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/actions.h"
#include "platform/layer.h"
#include "platform/scheduler.h"
#include "platform/transition.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

using Journal = std::vector<std::string>;

// A scene with a layer that counts its timer, update, action and touches,
// and notes when it is freed.
class ProbeLayer : public Layer {
public:
    // The journal may be null, in which case touches are only counted. It is set before init(),
    // and autorelease() leaves ownership to whichever scene the layer is added to.
    static ProbeLayer* create(Journal* journal, const std::string& name)
    {
        auto* layer = new ProbeLayer();
        layer->_journal = journal;
        layer->_label = name;
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override
    {
        if (!Layer::init())
            return false;
        scheduleUpdate();
        // No interval is given, so the timer fires once a frame and `timers` can be compared with
        // a number of frames.
        schedule([this](float) { ++timers; }, "timer");
        // The delay makes each round last one frame's time, so the endless repeat counts at about
        // the pace of the frames.
        runAction(RepeatForever::create(Sequence::create(
            CallFunc::create([this] { ++actions; }), DelayTime::create(plumtuft::test::kFrameTime))));
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            // The test's callback runs before the journal entry, so anything it journals comes
            // ahead of this layer's ".touch" line.
            if (onTouch)
                onTouch();
            if (_journal)
                _journal->push_back(_label + ".touch");
            return true;
        };
        // The listener is tied to this layer, so it goes when the layer is cleaned up; a test
        // below checks that none is left.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    void update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    ~ProbeLayer() override
    {
        if (freed)
            *freed = true;
    }
    int timers = 0, updates = 0, actions = 0, touches = 0;
    // -1 means that no update has arrived yet, which keeps it apart from the real dt of 0 after a
    // resume.
    float lastDt = -1;
    // Points at a flag in the test, written by the destructor. The flag must outlive the layer, so
    // set this only where the layer is sure to go first.
    bool* freed = nullptr;
    std::function<void()> onTouch;

private:
    Journal* _journal = nullptr;
    std::string _label;
};

// The scene takes over the layer, but nothing holds the scene itself: the caller must run it, hand
// it to the director or keep a RefPtr before the autorelease pool is emptied.
Scene* sceneWith(Layer* layer)
{
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

} // namespace

class DirectorTest : public HarnessTest {
protected:
    // Hands back the layer, since the tests read its counters; the scene comes through `sceneOut`
    // or layer->getScene(). The same ownership rule as for sceneWith() applies.
    ProbeLayer* probeScene(const std::string& name, Scene** sceneOut = nullptr)
    {
        ProbeLayer* layer = ProbeLayer::create(&journal, name);
        Scene* scene = sceneWith(layer);
        if (sceneOut)
            *sceneOut = scene;
        return layer;
    }
    Journal journal;
};

// Each stage of a frame writes its own word, so the order of the journal is the order of the
// frame. The replace is asked for in the action stage, yet update and timer of the old scene still
// follow, and the change comes last.
TEST_F(DirectorTest, OneFrameRunsQueuedFunctionsInputActionsUpdatesTimersThenTheSceneChange)
{
    class OrderLayer : public Layer {
    public:
        Journal* journal = nullptr;
        void update(float) override { journal->push_back("update"); }
    };
    auto* layer = new OrderLayer();
    layer->init();
    layer->autorelease();
    layer->journal = &journal;
    Scene* first = sceneWith(layer);
    run(first);
    layer->scheduleUpdate();
    layer->schedule([this](float) { journal.push_back("timer"); }, "timer");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("input");
        // Returning false declines the touch, so no later event of it reaches this listener.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // Set after the first scene is running, so that its entry does not show up in the journal.
    Director::getInstance()->setSceneObserver([this](Scene*) { journal.push_back("scene change"); });
    layer->runAction(CallFunc::create([this] {
        journal.push_back("action");
        Director::getInstance()->replaceScene(Scene::create());
        journal.push_back("rest of the action");
    }));
    // The function and the touch below only wait in their queues until advance(1) runs the one
    // frame under test.
    director()->getScheduler()->performFunctionInCocosThread([this] { journal.push_back("queued"); });
    director()->getOpenGLView()->handleTouchBeginGL(0, Vec2(10, 10));
    advance(1);
    EXPECT_EQ(journal, (Journal{"queued", "input", "action", "rest of the action", "update", "timer",
                                "scene change"}));
}

TEST_F(DirectorTest, RunWithSceneEntersTheFirstSceneAtOnceAndRunsTheHook)
{
    int hooks = 0;
    // A made-up non-null value, compared but never followed: the later check for null can pass
    // only if the hook really ran and passed null.
    Scene* seenRunning = reinterpret_cast<Scene*>(1);
    Scene* seenNext = nullptr;
    director()->setSceneChangeHook([&](Scene* running, Scene* next) {
        ++hooks;
        seenRunning = running;
        seenNext = next;
    });
    EXPECT_EQ(runningScene(), nullptr);
    Scene* scene = Scene::create();
    run(scene);
    EXPECT_EQ(runningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(seenRunning, nullptr);
    EXPECT_EQ(seenNext, scene);
}

TEST_F(DirectorTest, PausedFramesAdvanceNoTimeButStillDispatchInput)
{
    ProbeLayer* layer = probeScene("a");
    run(layer->getScene());
    advance(2);
    // The counters are copied before the pause, so the checks do not depend on how many rounds the
    // first two frames gave.
    const int timers = layer->timers, updates = layer->updates, actions = layer->actions;
    const double time = director()->getTotalTime();
    director()->pause();
    advance(10);
    // The tap comes while the director is paused and must still reach the layer, as a pause menu
    // needs.
    tap(Vec2(50, 50));
    EXPECT_EQ(layer->timers, timers);
    EXPECT_EQ(layer->updates, updates);
    EXPECT_EQ(layer->actions, actions);
    EXPECT_EQ(layer->touches, 1);
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), time);
    director()->resume();
    advance(1);
    // The first frame after the resume counts as an update although its dt is 0; the time spent
    // paused is never handed to the scene.
    EXPECT_EQ(layer->updates, updates + 1);
    EXPECT_FLOAT_EQ(layer->lastDt, 0.0f) << "the first frame after resume has dt 0";
    advance(1);
    EXPECT_FLOAT_EQ(layer->lastDt, plumtuft::test::kFrameTime);
}

TEST_F(DirectorTest, AReplaceAskedForInATouchAppliesAtTheEndOfTheFrame)
{
    Scene* oldScene = nullptr;
    ProbeLayer* old = probeScene("old", &oldScene);
    bool oldFreed = false;
    old->freed = &oldFreed;
    run(oldScene);
    Scene* during = nullptr;
    ProbeLayer* next = probeScene("next");
    Scene* nextScene = next->getScene();
    // Until the touch handler calls replaceScene(), nothing else owns the next scene, so without
    // this reference it could be freed first.
    RefPtr<Scene> keepNext(nextScene);
    old->onTouch = [&] {
        director()->replaceScene(nextScene);
        // Read right after the request, inside the handler, to show that replaceScene() has only
        // noted the change so far.
        during = runningScene();
    };
    tap(Vec2(50, 50));
    EXPECT_EQ(during, oldScene) << "the rest of the handler runs on the old scene";
    EXPECT_EQ(runningScene(), nextScene);
    EXPECT_TRUE(oldFreed) << "the old scene is released at the change";
}

TEST_F(DirectorTest, TheOldScenesCallbacksNeverRunAgainEvenWhileItIsStillHeld)
{
    Scene* oldScene = nullptr;
    ProbeLayer* old = probeScene("old", &oldScene);
    // Keeps the layer alive past its scene, so the counters can still be read and the silence must
    // come from the clean-up, not from the layer's destruction.
    RefPtr<ProbeLayer> keepOld(old);
    run(oldScene);
    advance(3);
    director()->replaceScene(Scene::create());
    advance(1);
    // Copied after the frame that made the change, because the old scene's callbacks still run in
    // that frame.
    const int timers = old->timers, updates = old->updates, actions = old->actions;
    advance(30);
    tap(Vec2(50, 50));
    EXPECT_EQ(old->timers, timers);
    EXPECT_EQ(old->updates, updates);
    EXPECT_EQ(old->actions, actions);
    EXPECT_EQ(old->touches, 0);
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(old->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(old->isScheduled("timer"));
    EXPECT_TRUE(dispatcher()->getListenersForTarget(old).empty());
}

TEST_F(DirectorTest, TheHookRunsOnPushReplacePopAndPopToRootAfterTheNextSceneIsChosen)
{
    Journal hooks;
    // Held by the test because b and c are used again after the director has let go of them.
    RefPtr<Scene> a(Scene::create()), b(Scene::create()), c(Scene::create());
    a->setName("a");
    b->setName("b");
    c->setName("c");
    auto nameOf = [](Scene* s) { return s ? s->getName() : std::string("none"); };
    director()->setSceneChangeHook([&](Scene* running, Scene* next) {
        // The scene the director names as next is recorded beside the hook's own argument; "a->b
        // next=b" shows that it was already chosen when the hook ran.
        hooks.push_back(nameOf(running) + "->" + nameOf(next) + " next=" + nameOf(director()->getNextScene()));
    });
    run(a);
    director()->pushScene(b);
    advance(1);
    director()->replaceScene(c);
    director()->replaceScene(c); // already the next scene: no hook
    advance(1);
    director()->popScene();
    advance(1);
    EXPECT_EQ(runningScene(), a);
    director()->pushScene(b);
    advance(1);
    director()->pushScene(c);
    advance(1);
    // The stack goes [a], [a,b], [a,c], [a], [a,b], [a,b,c] and here back to [a]. The jump gives
    // one hook call, c->a, and b is passed over.
    director()->popToRootScene();
    advance(1);
    EXPECT_EQ(runningScene(), a);
    director()->popScene(); // the last scene: the director ends without the hook
    advance(1);
    EXPECT_EQ(runningScene(), nullptr);
    EXPECT_EQ(hooks, (Journal{"none->a next=a", "a->b next=b", "b->c next=c", "c->a next=a", "a->b next=b",
                              "b->c next=c", "c->a next=a"}));
}

TEST_F(DirectorTest, APushedOverSceneWaitsAndRunsAgainWhenPoppedBackTo)
{
    Scene* below = nullptr;
    ProbeLayer* layer = probeScene("below", &below);
    run(below);
    advance(2);
    director()->pushScene(Scene::create());
    advance(1);
    // Copied after the frame of the push, in which the lower scene still ran its timers.
    const int timers = layer->timers;
    advance(10);
    EXPECT_EQ(layer->timers, timers);
    EXPECT_FALSE(below->isRunning());
    director()->popScene();
    advance(1);
    EXPECT_EQ(runningScene(), below);
    advance(5);
    // Six frames have passed since the pop but only five count: the change back comes at the end
    // of the first one, after the timers.
    EXPECT_EQ(layer->timers, timers + 5);
}

// ---- transitions -------------------------------------------------------------------------

struct TransitionCase {
    // Used in failure messages and as the test's name suffix, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    float duration;
    // Builds the transition around the incoming scene, so one test body can serve all kinds.
    std::function<TransitionScene*(float, Scene*)> make;
};

// A case as a test line names it.
void PrintTo(const TransitionCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class TransitionTest : public DirectorTest, public ::testing::WithParamInterface<TransitionCase> {};

// Plays a whole transition twice, once with input on beforehand and once with it off. Taps sent on
// the way must reach neither scene, and input must be on at the end in both rounds.
TEST_P(TransitionTest, InputIsOffForTheWholeTransitionAndOnAfterWhateverItWas)
{
    const TransitionCase& c = GetParam();
    for (bool onBefore : {true, false}) {
        Scene* outScene = nullptr;
        ProbeLayer* out = probeScene("out", &outScene);
        bool outFreed = false;
        out->freed = &outFreed;
        // In the first round no scene is running yet; in the second this replaces the incoming
        // scene of the first.
        director()->replaceScene(outScene);
        advance(1);
        dispatcher()->setEnabled(onBefore);
        Scene* inScene = nullptr;
        ProbeLayer* in = probeScene("in", &inScene);
        EXPECT_TRUE(in->isScheduled("timer")) << "built before the transition starts";
        TransitionScene* transition = c.make(c.duration, inScene);
        director()->replaceScene(transition);
        advance(1);
        EXPECT_EQ(runningScene(), transition) << c.name;
        EXPECT_FALSE(dispatcher()->isEnabled()) << c.name;
        // Rounded, because the product of a float such as 0.1f may land just beside a whole number
        // and a plain cast could lose a frame. 0.1 s gives 6 frames, 0.6 s gives 36.
        const int frames = static_cast<int>(std::lround(c.duration * 60));
        // Stops two frames short of the end, 4 taps for 6 frames, so the checks do not hang on the
        // exact closing frame; advance(3) below then carries the transition past it.
        for (int f = 0; f + 2 < frames; ++f) {
            tap(Vec2(500, 400));
            EXPECT_FALSE(dispatcher()->isEnabled()) << c.name << " frame " << f;
            EXPECT_EQ(runningScene(), transition) << c.name << " frame " << f;
        }
        EXPECT_GT(in->timers, 0) << "the incoming scene's timers run during the transition";
        EXPECT_GT(in->actions, 0) << "and its actions";
        EXPECT_EQ(out->touches, 0);
        advance(3);
        EXPECT_EQ(runningScene(), inScene) << c.name;
        EXPECT_TRUE(dispatcher()->isEnabled()) << c.name;
        EXPECT_TRUE(outFreed) << "the outgoing scene is cleaned up and released";
        EXPECT_EQ(in->touches, 0) << "no touch reached a listener during the transition";
        tap(Vec2(500, 400));
        EXPECT_EQ(in->touches, 1) << "the new scene receives touches";
        // A transition may hide or move the incoming scene while it runs, so both must be back to
        // normal once it is over.
        EXPECT_TRUE(inScene->isVisible());
        EXPECT_EQ(inScene->getPosition(), Vec2::ZERO);
    }
}

// The last lambda turns the case name into the test name, so a case can be picked by a filter
// ending in, for example, "/fade_0_1".
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionTest,
    ::testing::Values(
        TransitionCase{"fade_0_1", 0.1f, [](float d, Scene* s) -> TransitionScene* { return TransitionFade::create(d, s); }},
        TransitionCase{"fade_0_6_white", 0.6f,
                       [](float d, Scene* s) -> TransitionScene* {
                           return TransitionFade::create(d, s, Color3B::WHITE);
                       }},
        TransitionCase{"move_in_right_0_5", 0.5f,
                       [](float d, Scene* s) -> TransitionScene* { return TransitionMoveInR::create(d, s); }},
        TransitionCase{"cross_fade_0_6", 0.6f,
                       [](float d, Scene* s) -> TransitionScene* { return TransitionCrossFade::create(d, s); }},
        TransitionCase{"plain_cut_0_3", 0.3f,
                       [](float d, Scene* s) -> TransitionScene* { return TransitionScene::create(d, s); }}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, FadeGoesThroughTheColourAndSwapsTheScenesAtHalfTime)
{
    Scene* a = Scene::create();
    run(a);
    Scene* b = Scene::create();
    auto* fade = TransitionFade::create(0.6f, b);
    director()->replaceScene(fade);
    advance(1);
    ASSERT_NE(fade->getFadeLayer(), nullptr);
    EXPECT_EQ(fade->getFadeLayer()->getColor(), Color3B::BLACK);
    std::vector<int> opacity;
    bool swappedBeforeHalf = false;
    // 0.6 s is 36 frames, so the scenes swap around frame 18. The visibility check stops at f = 15
    // to leave a little room before that point.
    for (int f = 0; f < 36; ++f) {
        advance(1);
        // The fade layer may be gone once the transition has finished, so fewer than 36 samples
        // are possible; the size is checked before front() and back() are used.
        if (fade->getFadeLayer())
            opacity.push_back(fade->getFadeLayer()->getOpacity());
        if (f < 16 && b->isVisible())
            swappedBeforeHalf = true;
    }
    EXPECT_FALSE(swappedBeforeHalf);
    ASSERT_GE(opacity.size(), 30u);
    // Out of 255, the opacity starts below 30, passes 240 near the middle and is below 30 again at
    // the end. The wide limits allow for a frame of shift.
    EXPECT_LT(opacity.front(), 30);
    EXPECT_GT(*std::max_element(opacity.begin(), opacity.end()), 240);
    EXPECT_LT(opacity.back(), 30);
    advance(2);
    EXPECT_EQ(runningScene(), b);
}

TEST_F(DirectorTest, MoveInFromTheRightStartsAtTheRightEdgeAndEndsInPlace)
{
    run(Scene::create());
    Scene* b = Scene::create();
    director()->replaceScene(TransitionMoveInR::create(0.5f, b));
    advance(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), 1024);
    // The move lasts 30 frames, so 15 put the scene somewhere on its way. Only the range is
    // checked, which leaves the easing free; 20 more frames go past the end.
    advance(15);
    EXPECT_GT(b->getPositionX(), 0);
    EXPECT_LT(b->getPositionX(), 1024);
    advance(20);
    EXPECT_EQ(runningScene(), b);
    EXPECT_EQ(b->getPosition(), Vec2::ZERO);
}

TEST_F(DirectorTest, CrossFadeFadesTheOutgoingSceneOut)
{
    run(Scene::create());
    Scene* b = Scene::create();
    auto* cross = TransitionCrossFade::create(0.6f, b);
    RefPtr<TransitionCrossFade> keep(cross);
    director()->replaceScene(cross);
    advance(2);
    const float early = cross->getOutSceneAlpha();
    // About 18 or 19 of the 36 frames have been played by now, which gives an alpha of 0.5 or
    // 0.47, both within the tolerance below.
    advance(18);
    const float middle = cross->getOutSceneAlpha();
    EXPECT_GT(early, middle);
    EXPECT_NEAR(middle, 0.5f, 0.05f);
    advance(20);
    EXPECT_EQ(runningScene(), b);
}

namespace {

// A game-style transition: a child grows and shrinks, the scenes swap in the
// middle, then it finishes itself.
class MaskTransition : public TransitionScene {
public:
    static MaskTransition* create(float duration, Scene* scene)
    {
        auto* t = new MaskTransition();
        // On failure the object has not been given to the autorelease pool yet, so it is deleted
        // directly and the caller gets null.
        if (!t->initWithDuration(duration, scene)) {
            delete t;
            return nullptr;
        }
        t->autorelease();
        return t;
    }
    void onEnter() override
    {
        TransitionScene::onEnter();
        // Hidden after the base class has entered, so that only the outgoing scene shows until
        // hideOutShowIn() swaps them.
        _inScene->setVisible(false);
        Node* mask = Node::create();
        addChild(mask, 2, 0x0ADE);
        mask->setScale(17);
        // The scale runs from 17 down to 1 in the first half, the scenes swap, and it runs back to
        // 17 before finish() ends the transition. With 0.6 s the swap comes at 0.3 s.
        mask->runAction(Sequence::create(ScaleTo::create(_duration / 2, 1), CallFunc::create([this] { hideOutShowIn(); }),
                                         ScaleTo::create(_duration / 2, 17), CallFunc::create([this] { finish(); })));
    }
    void onExit() override
    {
        TransitionScene::onExit();
        // Must use the tag given in onEnter(). The false removes the mask without cleaning up its
        // actions.
        removeChildByTag(0x0ADE, false);
    }
};

} // namespace

TEST_F(DirectorTest, AGameMayDeriveItsOwnTransition)
{
    Scene* a = Scene::create();
    run(a);
    Scene* b = Scene::create();
    director()->replaceScene(MaskTransition::create(0.6f, b));
    advance(1);
    EXPECT_FALSE(dispatcher()->isEnabled());
    // Stops just short of the swap at about frame 18 of 36; the next two frames cross it, and the
    // 20 after that run past the end.
    advance(17);
    EXPECT_FALSE(b->isVisible());
    advance(2);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    advance(20);
    EXPECT_EQ(runningScene(), b);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(DirectorTest, AReplaceDuringATransitionCutsItShortCleanly)
{
    run(Scene::create());
    Scene* inScene = nullptr;
    ProbeLayer* in = probeScene("in", &inScene);
    bool inFreed = false;
    in->freed = &inFreed;
    director()->replaceScene(TransitionFade::create(0.6f, inScene));
    // Five frames into a 36-frame fade, so the incoming scene has been entered by the transition
    // but has never become the running scene.
    advance(5);
    Scene* other = Scene::create();
    director()->replaceScene(other);
    advance(1);
    EXPECT_EQ(runningScene(), other);
    // The incoming scene was held only through the transition, so it must go together with it.
    EXPECT_TRUE(inFreed);
    EXPECT_TRUE(dispatcher()->isEnabled());
    // The new scene schedules nothing, so any entry left would belong to the abandoned transition
    // or its scenes.
    EXPECT_EQ(director()->getScheduler()->entryCount(), 0u);
}

TEST_F(DirectorTest, ResetTearsEverythingDownAndSwitchesInputBackOn)
{
    ProbeLayer* layer = probeScene("a");
    bool freed = false;
    layer->freed = &freed;
    run(layer->getScene());
    advance(2);
    // Input off and the accelerometer on are both the opposite of what is expected after the
    // reset, so the checks below cannot pass by chance.
    dispatcher()->setEnabled(false);
    Device::setAccelerometerEnabled(true);
    Director::reset();
    EXPECT_TRUE(freed);
    // The director is fetched again after the reset instead of using a pointer taken before it.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(Director::getInstance()->getScheduler()->entryCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->listenerCount(), 0u);
    EXPECT_FALSE(Device::isAccelerometerEnabled());
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    // The harness view went with the reset; put one back for the tear-down.
    GLView* view = GLView::create("again");
    Director::getInstance()->setOpenGLView(view);
}

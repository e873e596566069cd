// The scene scale step of every push, replace and pop, and the round-fade
// transition.
#include <gtest/gtest.h>

#include <cmath>

#include "common/SceneScaleStep.h"
#include "common/TransitionRoundFade.h"
#include "harness/harness.h"
#include "platform/actions.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/scene.h"
#include "platform/sprite.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Fixture for scene changes. The installed step acts inside the director call itself: the scene
// coming in gets the stored ratio as its y scale, and the one going out gets scale 1 and loses its
// own actions.
class SceneChangeTest : public HarnessTest {
protected:
    // The step is installed after the harness is up and before any scene runs, so the first scene
    // goes through it too. No ratio is stored here, which leaves one test free to run without the
    // key.
    void SetUp() override
    {
        HarnessTest::SetUp();
        InstallSceneScaleStep();
    }

    // Call this before the scene change it should affect, because the step applies the stored
    // value when the change is made.
    void storeRatio(float ratio)
    {
        settings()->setFloatForKey("Scale_Ratio", ratio);
        settings()->flush();
    }

    // A scene with one layer that counts the touches it is given.
    Scene* countingScene(int* touches)
    {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* listener = EventListenerTouchOneByOne::create();
        // The counter's address is copied into the listener, so the int must outlive the scene.
        // Returning true claims the touch.
        listener->onTouchBegan = [touches](Touch*, Event*) {
            ++*touches;
            return true;
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        return scene;
    }

    // Runs itself forever so a test can see whether the scene's own actions stopped.
    static void keepBusy(Node* node) { node->runAction(RepeatForever::create(RotateBy::create(1, 10))); }
};

// ---- scale step ----------------------------------------------------------------------

TEST_F(SceneChangeTest, FirstSceneTakesTheStoredRatio)
{
    storeRatio(0.8f);
    Scene* first = run(Scene::create());
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.0f);
}

// The checks come straight after each director call, before any frame, because the step must be
// done by the time the call returns.
TEST_F(SceneChangeTest, PushCalmsTheSceneBelowAndPopGivesItTheRatioBack)
{
    storeRatio(0.8f);
    Scene* below = run(Scene::create());
    Node* child = Node::create();
    below->addChild(child);
    keepBusy(below);
    keepBusy(child);
    // Lets both actions really start, so that the zero below means they were stopped.
    advance(2);

    Scene* above = Scene::create();
    director()->pushScene(above);
    EXPECT_EQ(below->getNumberOfRunningActions(), 0u);
    // Just the scene's own actions are stopped; those of its children carry on.
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(below->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(above->getScaleY(), 0.8f);
    advance(1);
    EXPECT_EQ(runningScene(), above);

    keepBusy(above);
    director()->popScene();
    EXPECT_EQ(above->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(above->getScaleY(), 1.0f);
    // Popping is a change like any other: the scene coming back gets 0.8 again after resting at 1.
    EXPECT_FLOAT_EQ(below->getScaleY(), 0.8f);
    advance(1);
    EXPECT_EQ(runningScene(), below);
}

TEST_F(SceneChangeTest, ReplaceGivesASqueezedSceneTheStoredRatio)
{
    // The stored ratio is 1 and both scenes are set to something else, so each expected 1 must
    // have been written by the step.
    storeRatio(1.0f);
    Scene* old = run(Scene::create());
    old->setScaleY(0.7f);
    keepBusy(old);
    Scene* next = Scene::create();
    next->setScaleY(0.9f);
    director()->replaceScene(next);
    EXPECT_FLOAT_EQ(next->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(old->getScaleY(), 1.0f);
    EXPECT_EQ(old->getNumberOfRunningActions(), 0u);
    advance(1);
    EXPECT_EQ(runningScene(), next);
}

// The 0.5 set between the two calls acts as a marker: a second step would have put it back to the
// stored 1.0.
TEST_F(SceneChangeTest, ReplacingWithTheSceneAlreadyChosenRunsNoSecondStep)
{
    storeRatio(1.0f);
    run(Scene::create());
    Scene* next = Scene::create();
    director()->replaceScene(next);
    next->setScaleY(0.5f);
    director()->replaceScene(next);
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.5f);
}

// A missing float key reads as 0, and the step uses it unchanged, so the scene has no height until
// a ratio is stored.
TEST_F(SceneChangeTest, StoreWithoutTheKeyGivesScaleZero)
{
    Scene* first = run(Scene::create());
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.0f);
}

// ---- round fade -----------------------------------------------------------------------

class RoundFadeTest : public SceneChangeTest {
protected:
    // The outgoing scene gets a frame to become the running one before the fade replaces it. One
    // more frame brings the fade in, so each test starts with the transition running and its mask
    // in place.
    void SetUp() override
    {
        SceneChangeTest::SetUp();
        storeRatio(1.0f);
        outgoing = run(countingScene(&outTouches));
        advance(1);
        incoming = countingScene(&inTouches);
        fade = TransitionRoundFade::create(0.6f, incoming);
        director()->replaceScene(fade);
        advance(1);
    }

    // Looks the mask up by tag each time and gives null once it has gone. It reads through the
    // fade, so it must not be called after the transition has been freed.
    Sprite* mask() { return dynamic_cast<Sprite*>(fade->getChildByTag(int(TransitionRoundFade::kMaskTag))); }

    int outTouches = 0;
    int inTouches = 0;
    Scene* outgoing = nullptr;
    Scene* incoming = nullptr;
    TransitionRoundFade* fade = nullptr;
};

TEST_F(RoundFadeTest, MaskStartsOpenAtTheWindowCentreAboveBothScenes)
{
    ASSERT_EQ(runningScene(), fade);
    ASSERT_NE(mask(), nullptr);
    EXPECT_EQ(mask()->getFileName(), TransitionRoundFade::kMaskFile);
    // Half of the 1024x768 window on each axis.
    EXPECT_EQ(mask()->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(mask()->getScale(), 17.0f);
    EXPECT_EQ(mask()->getLocalZOrder(), 2);
    // The incoming scene already runs but stays hidden until the mask has closed.
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());
}

// The mask goes from 17 to 1 in the first 0.3 s and back in the second. At 0.15 s it has covered
// half of the 16 units, 17 - 8 = 9. At 17/60 s one eighteenth is left, 1 + 16/18, and the same
// value comes back at 19/60 s with the scenes swapped.
TEST_F(RoundFadeTest, MaskShrinksToOneAtHalfTimeWhereTheScenesSwapThenGrowsBack)
{
    // The mask's action first steps on the frame after the transition enters,
    // so after n frames it has run (n - 1) / 60 s.
    struct { int frames; float scale; bool swapped; } samples[] = {
        {10, 9.0f, false},      // 0.15 s
        {18, 1.0f + 16.0f / 18, false}, // 0.283 s
        {20, 1.0f + 16.0f / 18, true},  // 0.317 s
        {28, 9.0f, true},       // 0.45 s
        {36, 17.0f - 16.0f / 18, true}, // 0.583 s
    };
    int now = 0;
    for (auto s : samples) {
        // The sample frames are totals, so each pass advances by just the difference from the
        // last.
        advance(s.frames - now);
        now = s.frames;
        ASSERT_NE(mask(), nullptr) << s.frames;
        EXPECT_NEAR(mask()->getScale(), s.scale, 0.01f) << "after " << s.frames << " frames";
        EXPECT_EQ(incoming->isVisible(), s.swapped) << s.frames;
        EXPECT_EQ(outgoing->isVisible(), !s.swapped) << s.frames;
        EXPECT_EQ(runningScene(), fade) << s.frames;
    }
    // Frame 38 stands for 37/60 = 0.617 s, just past the 0.6 s the fade lasts.
    advance(38 - now);
    EXPECT_EQ(runningScene(), incoming);
}

TEST_F(RoundFadeTest, NoTouchArrivesDuringTheFadeAndTheNewSceneGetsThemAfter)
{
    for (double at : {0.05, 0.25, 0.5}) {
        advanceSeconds(0.1);
        EXPECT_FALSE(dispatcher()->isEnabled()) << at;
        tap(Vec2(512, 384));
    }
    // Both counters are added up so that a touch reaching either scene fails the test.
    EXPECT_EQ(outTouches + inTouches, 0);
    // With the 0.3 s spent in the loop this makes 0.7 s, past the end of the fade, when touches
    // must be on again.
    advanceSeconds(0.4);
    ASSERT_EQ(runningScene(), incoming);
    EXPECT_TRUE(dispatcher()->isEnabled());
    tap(Vec2(512, 384));
    EXPECT_EQ(inTouches, 1);
    EXPECT_EQ(outTouches, 0);
}

TEST_F(RoundFadeTest, MaskIsRemovedWhenTheTransitionEnds)
{
    // Holds the mask beyond the life of the transition, so its parent can be read once the fade
    // has gone.
    RefPtr<Sprite> kept(mask());
    advanceSeconds(0.7);
    EXPECT_EQ(runningScene(), incoming);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 1.0f);
}

// The fade is created but not run, since this checks stored values alone. Alpha is 0 although the
// Color3B passed in has no alpha of its own, and leaving the colour out gives 0 for red.
TEST_F(SceneChangeTest, RoundFadeStoresItsColourWithAlphaZero)
{
    run(Scene::create());
    RefPtr<TransitionRoundFade> fade(TransitionRoundFade::create(0.6f, Scene::create(), Color3B(10, 20, 30)));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->getColor4B().r, 10);
    EXPECT_EQ(fade->getColor4B().b, 30);
    EXPECT_EQ(fade->getColor4B().a, 0);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.6f);
    RefPtr<TransitionRoundFade> plain(TransitionRoundFade::create(0.6f, Scene::create()));
    EXPECT_EQ(plain->getColor4B().r, 0);
}

} // namespace

// The game's own actions inside sequences: sound for a duration, image swap,
// tag and z-order steps, skeleton animation steps.
#include <gtest/gtest.h>

#include <string>

#include "common/ImageChange.h"
#include "common/NodeActions.h"
#include "common/SkeletonActions.h"
#include "common/SoundAction.h"
#include "harness/harness.h"
#include "platform/actions.h"
#include "platform/layer.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "tests/game/common_test_skeleton.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Gives each test a running scene with one plain node to carry actions. Actions advance only while
// their node is in the running scene, so nodes made by a test go under the layer.
class CustomActionTest : public HarnessTest {
protected:
    void SetUp() override
    {
        // Tests reuse the skeleton names A and B for files they write afresh, so data kept from an
        // earlier test is dropped first.
        common_test::forgetCachedSkeletons();
        HarnessTest::SetUp();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        run(scene);
        node = Node::create();
        layer->addChild(node);
    }

    // Time of the last backend call of that kind for the effect id; -1 when none.
    double lastCallTime(const std::string& kind, unsigned id)
    {
        // Later matches overwrite earlier ones, which leaves the last call. The -1 lies far from
        // any expected time, so a missing call fails a comparison instead of passing as time 0.
        double time = -1;
        for (const AudioCall& call : audioLog().calls())
            if (call.kind == kind && call.id == id)
                time = call.time;
        return time;
    }

    SkeletonAnimation* skeleton(const std::string& name)
    {
        // The files must exist before the skeleton is created from them. The result is already in
        // the layer, so it is updated each frame and can be taken out with removeFromParent().
        auto files = common_test::writeSkeleton(writableDir(), name);
        SkeletonAnimation* made = SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1);
        layer->addChild(made);
        return made;
    }

    std::string currentAnimation(SkeletonAnimation* s, int track = 0)
    {
        // An empty track and an entry without an animation both give an empty name, so comparing
        // with "" means that nothing plays there.
        TrackEntry* entry = s->getCurrent(track);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
    }

    Scene* scene = nullptr;
    Layer* layer = nullptr;
    Node* node = nullptr;
};

// ---- SoundAction ----------------------------------------------------------------------

struct SoundCase {
    const char* name;
    // Length reported for the faked effect, independent of how long the action runs.
    double soundSeconds;
    float actionSeconds;
    int loop;
    // Whether the effect still plays just before the action ends.
    bool playsAtTheEnd;
};

// gtest calls this when it describes a parameter; without it a failure would show the struct as
// raw bytes.
void PrintTo(const SoundCase& c, std::ostream* out)
{
    *out << c.name;
}

class SoundActionLength : public CustomActionTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundActionLength, SoundLastsExactlyTheActionsDuration)
{
    const SoundCase& c = GetParam();
    // The length has to be known before the effect starts, as it decides when a sound played once
    // counts as over.
    audioLog().setEffectDuration("Water.mp3", c.soundSeconds);
    SoundAction* action = SoundAction::create("Water.mp3", c.actionSeconds, c.loop);
    node->runAction(action);
    advance(2);
    ASSERT_EQ(audioLog().effectsPlayed("Water.mp3"), 1);
    // The id is 0 until the action has started its effect, so it is read only after the first
    // frames.
    unsigned id = action->getID();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(audioLog().calls().front().loop, c.loop != 0);
    EXPECT_EQ(audioLog().calls().front().value, 1.0f);

    // Stops just short of the end, and the next 0.2 s goes past it. The two frames already run
    // must fit into the 0.1 s margin: in the shortest case 0.2 s and two frames still have to stay
    // below 0.3 s.
    advanceSeconds(c.actionSeconds - 0.1);
    EXPECT_EQ(SimpleAudioEngine::getInstance()->isEffectPlaying(id), c.playsAtTheEnd);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.2);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isEffectPlaying(id));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A stop is expected even where the sound ended by itself: a 0.5 s sound played once in a 2 s
    // action still gets its stop call at 2 s.
    EXPECT_NEAR(lastCallTime("stopEffect", id), c.actionSeconds, 0.02);
    // Looping is left to the audio engine. A 0.5 s sound repeating through 2 s counts as one play,
    // not four, so one stop ends it.
    EXPECT_EQ(audioLog().effectsPlayed("Water.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundActionLength,
    ::testing::Values(SoundCase{"ShortSoundOncePlaysOnceAndIsStoppedAtTheEnd", 0.5, 2.0f, 0, false},
                      SoundCase{"ShortSoundLoopedRepeatsUntilTheEnd", 0.5, 2.0f, 1, true},
                      SoundCase{"LongSoundIsCutAtTheEnd", 1.0, 0.3f, 0, true}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

// Ways an action is dropped without its stop: each must still silence its loop.
struct DropCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below must not capture anything; what
    // they need comes in as arguments.
    void (*drop)(CustomActionTest& t, Node* node);
};

void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

class SoundActionDropped : public CustomActionTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SoundActionDropped, LoopingEffectStopsWithItsAction)
{
    SoundAction* action = SoundAction::create("Shower.mp3", 10.0f, 1);
    // The sound sits inside a sequence, so dropping the outer action has to silence an effect
    // started by an inner one. It starts at 0.1 s and is well under way at 0.5 s.
    node->runAction(Sequence::create(DelayTime::create(0.1f), action));
    advanceSeconds(0.5);
    unsigned id = action->getID();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(SimpleAudioEngine::getInstance()->isEffectPlaying(id));

    // From here on only the id is used, because the drop may destroy the action that the pointer
    // refers to.
    GetParam().drop(*this, node);
    // Replacing a scene is not finished within the call itself, so a few frames pass before the
    // effect must be silent.
    advance(2);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isEffectPlaying(id));
    EXPECT_TRUE(audioLog().playingEffects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SoundActionDropped,
    ::testing::Values(DropCase{"StopAllActions", [](CustomActionTest&, Node* n) { n->stopAllActions(); }},
                      DropCase{"RemovedWithCleanup", [](CustomActionTest&, Node* n) { n->removeFromParent(); }},
                      DropCase{"SceneReplaced",
                               [](CustomActionTest&, Node*) { Director::getInstance()->replaceScene(Scene::create()); }}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

TEST_F(CustomActionTest, SoundActionStoppedByTagStopsItsEffectOnce)
{
    SoundAction* action = SoundAction::create("Laser.mp3", 10.0f, 1);
    action->setTag(42);
    node->runAction(action);
    advance(3);
    unsigned id = action->getID();
    node->stopActionByTag(42);
    advance(2);
    int stops = 0;
    // Adds 1 for each matching call. Stopping the action and destroying it afterwards may both try
    // to silence the effect, and together they must send one stop.
    for (const AudioCall& call : audioLog().calls())
        stops += call.kind == "stopEffect" && call.id == id;
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isEffectPlaying(id));
}

TEST_F(CustomActionTest, SoundActionCopiesKeepFileDurationAndLoop)
{
    // This action is never run, so no node keeps it alive; the RefPtr does that until the test
    // ends.
    RefPtr<SoundAction> action(SoundAction::create("Bubbles.mp3", 1.5f, 1));
    EXPECT_EQ(action->getID(), 0u);
    // getIDD() gives back the loop value passed to create(), while getID() is the id of the
    // playing effect.
    EXPECT_EQ(action->getIDD(), 1);
    EXPECT_EQ(action->getFileName(), "Bubbles.mp3");
    // A reversed sound is the same sound again. Copies start with id 0, since sharing the id would
    // let one copy stop the effect of another.
    for (SoundAction* copy : {action->clone(), action->reverse()}) {
        EXPECT_EQ(copy->getFileName(), "Bubbles.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 1.5f);
        EXPECT_EQ(copy->getIDD(), 1);
        EXPECT_EQ(copy->getID(), 0u);
    }
    EXPECT_TRUE(audioLog().calls().empty());
}

// ---- tag, z-order, image -------------------------------------------------------------

TEST_F(CustomActionTest, TagChangesAtItsTurnAndTheSequenceEndsAfterBothDelays)
{
    node->setTag(3);
    // The tag step takes no time of its own, so the sequence lasts 2 s. The checks fall at 0.95
    // and 1.05 s around the tag change, then at 1.95 and 2.05 s around the end.
    node->runAction(Sequence::create(DelayTime::create(1), TagChange::create(10), DelayTime::create(1)));
    advanceSeconds(0.95);
    EXPECT_EQ(node->getTag(), 3);
    advanceSeconds(0.1);
    EXPECT_EQ(node->getTag(), 10);
    advanceSeconds(0.9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionTest, ZorderLocalReordersTheTargetAmongItsSiblings)
{
    Node* other = Node::create();
    // With z-order 5 this sibling sorts after the node at 0 and is last among the children until
    // the node moves to 9 at 0.5 s.
    layer->addChild(other, 5);
    node->runAction(Sequence::create(DelayTime::create(0.5f), ZorderLocal::create(9)));
    advanceSeconds(0.4);
    EXPECT_EQ(layer->getChildren().back(), other);
    advanceSeconds(0.2);
    EXPECT_EQ(node->getLocalZOrder(), 9);
    EXPECT_EQ(layer->getChildren().back(), node);
}

TEST_F(CustomActionTest, RunDirectlyTagChangeActsAsItStartsAndSetAnimationOnTheNextFrame)
{
    SkeletonAnimation* a = skeleton("A");
    node->runAction(TagChange::create(77));
    node->runAction(SetAnimation::create(a, "Walk", true));
    // Checked before any frame has run: the tag changes inside runAction(), whereas the animation
    // step waits for the first update.
    EXPECT_EQ(node->getTag(), 77);
    EXPECT_EQ(currentAnimation(a), "");
    advance(1);
    EXPECT_EQ(currentAnimation(a), "Walk");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionTest, ImageChangeSwapsWhenItsSequenceEndsAndTheImageStays)
{
    Sprite* sprite = Sprite::create("indcator.png");
    layer->addChild(sprite);
    // Half a second is the wait before the swap, not a time for which the new image is shown. It
    // is still the old image at 0.45 s and the new one at 0.55 s, and nothing puts the old one
    // back.
    sprite->runAction(Sequence::create(ImageChange::create("Common_ArrowIndication.png", 0.5f)));
    advanceSeconds(0.45);
    EXPECT_EQ(sprite->getFileName(), "indcator.png");
    advanceSeconds(0.1);
    EXPECT_EQ(sprite->getFileName(), "Common_ArrowIndication.png");
    advanceSeconds(2);
    EXPECT_EQ(sprite->getFileName(), "Common_ArrowIndication.png");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionTest, StoppingTheImageChangeKeepsTheSwapButStoppingAllCancelsIt)
{
    Sprite* kept = Sprite::create("indcator.png");
    Sprite* cancelled = Sprite::create("indcator.png");
    layer->addChild(kept);
    layer->addChild(cancelled);
    Action* change = kept->runAction(ImageChange::create("Common_ArrowIndication.png", 0.5f));
    cancelled->runAction(ImageChange::create("Common_ArrowIndication.png", 0.5f));
    advance(2);
    // Stopping this one action runs its stop step, and that is where the image is swapped.
    // stopAllActions() drops the action without that step, so the other sprite keeps its old image
    // even after the 0.5 s have passed.
    kept->stopAction(change);
    cancelled->stopAllActions();
    advanceSeconds(1);
    EXPECT_EQ(kept->getFileName(), "Common_ArrowIndication.png");
    EXPECT_EQ(cancelled->getFileName(), "indcator.png");
}

TEST_F(CustomActionTest, ImageChangeOfZeroDurationSwapsAtOnce)
{
    Sprite* sprite = Sprite::create("indcator.png");
    layer->addChild(sprite);
    // With no duration there is no wait, but the swap may still need a frame to happen, hence the
    // two frames before the check.
    sprite->runAction(ImageChange::create("Common_ArrowIndication.png", 0));
    advance(2);
    EXPECT_EQ(sprite->getFileName(), "Common_ArrowIndication.png");
}

// ---- skeleton steps ------------------------------------------------------------------

TEST_F(CustomActionTest, SetAnimationChangesItsOwnSkeletonWhateverNodeRunsIt)
{
    SkeletonAnimation* a = skeleton("A");
    SkeletonAnimation* b = skeleton("B");
    a->setAnimation(0, "Idle", true);
    // The skeleton to change is the one given to create(), not the node that runs the step.
    // Running it on the second skeleton makes a mix-up visible, as that one must stay without an
    // animation.
    b->runAction(Sequence::create(DelayTime::create(0.2f), SetAnimation::create(a, "Walk", false)));
    advanceSeconds(0.1);
    EXPECT_EQ(currentAnimation(a), "Idle");
    advanceSeconds(0.2);
    EXPECT_EQ(currentAnimation(a), "Walk");
    EXPECT_FALSE(a->getCurrent(0)->getLoop());
    EXPECT_EQ(currentAnimation(b), "");
}

TEST_F(CustomActionTest, AddAnimationQueuesBehindWhatPlaysOnTrackZero)
{
    SkeletonAnimation* a = skeleton("A");
    // Walk is not looped, so it comes to an end and lets the queued Idle take over, which has
    // happened by the check 0.6 s later.
    a->setAnimation(0, "Walk", false);
    node->runAction(AddAnimation::create(a, "Idle", true));
    advance(1);
    EXPECT_EQ(currentAnimation(a), "Walk");
    // Must be fatal: the lines below follow getNext(), which would be null with an empty queue.
    ASSERT_TRUE(a->hasQueued(0));
    EXPECT_EQ(a->getCurrent(0)->getNext()->getAnimation()->getName(), "Idle");
    EXPECT_TRUE(a->getCurrent(0)->getNext()->getLoop());
    advanceSeconds(0.6);
    EXPECT_EQ(currentAnimation(a), "Idle");
}

TEST_F(CustomActionTest, SkeletonStepOutlivesNothingWhenItsSkeletonGoesFirst)
{
    SkeletonAnimation* a = skeleton("A");
    node->runAction(Sequence::create(DelayTime::create(0.5f), SetAnimation::create(a, "Walk", true)));
    // The skeleton leaves the tree before the step's turn at 0.5 s. The step must get through that
    // and let the sequence finish. The pointer is not used again, as the skeleton may be gone.
    a->removeFromParent();
    advanceSeconds(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace

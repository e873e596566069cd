// Hint markers: where each hint sprite goes, when, and where it waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "harness/harness.h"
#include "pet/HintAnimation.h"

using plumtuft::test::HarnessTest;

namespace {

// Where init leaves the indicator and the ring. It differs from kIndicatorPark, so a test can tell
// a sprite that has not been used yet from one that HideHint has put away.
const Vec2 kStartPark(1000000, 1000000);
// HideHint's place for both the indicator and the ring. Here y is ten times x, unlike in
// kArrowPark, so the two parks are not interchangeable.
const Vec2 kIndicatorPark(10000, 100000);
// The arrow waits here from init on, and HideHint sends the arrow and the hand here. The
// indicator's one-way and two-way slides also end here, not at kIndicatorPark.
const Vec2 kArrowPark(10000, 10000);

// Puts one HintAnimation on a running scene for each test. The tests start a hint, step the frames
// by hand and read the state of the sprites, so times are counted in frames of 1/60 s.
class HintTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        scene = Scene::create();
        // The layer is built with new, so init has to be called by hand before its sprites can be
        // read. autorelease gives up the reference from new, and addChild holds the one that keeps
        // the layer alive.
        hints = new HintAnimation();
        hints->init();
        hints->autorelease();
        scene->addChild(hints, 100);
        // cocos2d-x keeps a node's actions paused until its scene is entered, so the scene has to
        // run before a test starts a hint.
        run(scene);
    }

    // n frames after a hint starts, its actions have run (n - 1) / 60 s.
    void advanceActionTime(double seconds) { advance(int(std::lround(seconds * 60)) + 1); }

    // Compares each axis on its own. Callers pass 0.6 for a sprite in mid-slide: at 200 units a
    // second one frame covers about 3.3 units, so being a single frame off still fails.
    void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

    // Neither pointer owns its object: the scene holds the layer as its child. Both are set anew
    // for each test, as gtest builds a fresh fixture every time.
    Scene* scene = nullptr;
    HintAnimation* hints = nullptr;
};

TEST_F(HintTest, InitBuildsFourParkedSprites)
{
    EXPECT_EQ(hints->Img_Indicator->getFileName(), "indcator.png");
    EXPECT_EQ(hints->Img_Indicator->getPosition(), kStartPark);
    EXPECT_EQ(hints->Img_Indicator->getOpacity(), 0);
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getScale(), 1);
    EXPECT_EQ(hints->Img_Round->getFileName(), "Common_Indication_Round.png");
    EXPECT_EQ(hints->Img_Round->getPosition(), kStartPark);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 0);
    // The hand has no picture of its own: the two sprites must point to the same texture object.
    EXPECT_EQ(hints->Img_Hand->getTexture(), hints->Img_Indicator->getTexture());
    // Anchored at its top left corner, so a position given to the hand is where that corner goes,
    // not its centre.
    EXPECT_EQ(hints->Img_Hand->getAnchorPoint(), Vec2(0, 1));
    // The hand waits hidden by its visible flag, while the indicator and the ring wait at opacity
    // 0.
    EXPECT_FALSE(hints->Img_Hand->isVisible());
    EXPECT_EQ(hints->Img_Arrow->getFileName(), "Common_ArrowIndication.png");
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
    EXPECT_EQ(hints->Img_Arrow->getLocalZOrder(), 20);
    for (Node* sprite : {hints->Img_Indicator, hints->Img_Round, hints->Img_Hand, hints->Img_Arrow})
        EXPECT_EQ(sprite->getParent(), hints);
}

// One direction code and the way the arrow moves first, relative to its spot.
struct ArrowCase {
    int direction;
    Vec2 offset;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ArrowCase.
// Without it a failure would show the raw bytes of the case.
void PrintTo(const ArrowCase& c, std::ostream* out)
{
    *out << "direction " << c.direction;
}

class ArrowHintTest : public HintTest, public ::testing::WithParamInterface<ArrowCase> {};

// With a delay of 0.5 s the arrow moves out until 1.0 s and is back at 1.5 s. For direction 0 that
// is (300, 200), then (300, 185), then (300, 200) again.
TEST_P(ArrowHintTest, ArrowWaitsThenBouncesTowardItsDirectionAndBack)
{
    const Vec2 pos(300, 200);
    const Vec2 offset = GetParam().offset;
    hints->ShowArrowHint(pos, 45, 0.5f, GetParam().direction);
    EXPECT_FLOAT_EQ(hints->Img_Arrow->getRotation(), 45);
    // 0.45 s is 27 frames, plus the one on which the actions start at zero. The rotation is set by
    // the call itself, but the arrow stays in its park until the delay is over.
    advanceActionTime(0.45);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
    advanceSeconds(0.55); // 1.0 s: the end of the first move out
    expectNear(hints->Img_Arrow->getPosition(), pos + offset, 0.01f);
    advanceSeconds(0.5); // 1.5 s: back at the spot
    expectNear(hints->Img_Arrow->getPosition(), pos, 0.01f);
    // Still one action after twenty more seconds: the bounce has no end and does not pile up
    // further actions.
    advanceSeconds(20);
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 1u);
}

// Codes 0 to 7 cover the four sides and the four diagonals. 9 and -1 lie above and below that
// range and must give no movement.
INSTANTIATE_TEST_SUITE_P(Directions, ArrowHintTest,
                         ::testing::Values(ArrowCase{0, {0, -15}}, ArrowCase{1, {0, 15}}, ArrowCase{2, {15, 0}},
                                           ArrowCase{3, {-15, 0}}, ArrowCase{4, {-15, -15}}, ArrowCase{5, {15, 15}},
                                           ArrowCase{6, {15, -15}}, ArrowCase{7, {-15, 15}}, ArrowCase{9, {0, 0}},
                                           ArrowCase{-1, {0, 0}}),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) {
                             // Named by index because a test name may not hold the minus sign of
                             // direction -1. The two differ at the end: Direction8 is code 9 and
                             // Direction9 is code -1. The text from PrintTo gives the real code.
                             return "Direction" + std::to_string(info.index);
                         });

// Looks at every frame, where the parametrised test samples a few moments, so a bounce between
// those moments would show here.
TEST_F(HintTest, ArrowOfAnUnknownDirectionStandsStillAtItsSpot)
{
    hints->ShowArrowHint(Vec2(100, 100), 0, 0.2f, 9);
    for (int frame = 0; frame < 120; ++frame) {
        advance(1);
        // After the pass with index `frame` the actions have run frame / 60 s. The first one
        // checked is 15, at 0.25 s, just past the delay of 0.2 s.
        if (frame > 14) {
            EXPECT_EQ(hints->Img_Arrow->getPosition(), Vec2(100, 100)) << frame;
        }
    }
}

// Three hints run at once, so that HideHint has to stop and park sprites that are all in use. What
// it resets is position, opacity and the arrow's anchor; rotation and scale stay as they were.
TEST_F(HintTest, HideHintStopsAndParksEverySpriteKeepingRotationsAndScales)
{
    hints->BlinkHint(Vec2(50, 60), 100000);
    hints->RoundHint(Vec2(70, 80), 0);
    hints->ShowArrowHint(Vec2(90, 100), 30, 0, 1);
    // Moved off centre by hand, so the check for (0.5, 0.5) below proves that HideHint sets the
    // anchor back.
    hints->Img_Arrow->setAnchorPoint(Vec2(0, 0));
    advanceSeconds(0.8);
    hints->Img_Indicator->setScale(0.5f);
    hints->Img_Indicator->setRotation(90);
    hints->HideHint();
    EXPECT_EQ(hints->Img_Indicator->getPosition(), kIndicatorPark);
    EXPECT_EQ(hints->Img_Indicator->getOpacity(), 0);
    EXPECT_EQ(hints->Img_Round->getPosition(), kIndicatorPark);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 0);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
    EXPECT_EQ(hints->Img_Arrow->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(hints->Img_Hand->getPosition(), kArrowPark);
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getRotation(), 90);
    EXPECT_FLOAT_EQ(hints->Img_Arrow->getRotation(), 30);
    for (Node* sprite : {hints->Img_Indicator, hints->Img_Round, hints->Img_Hand, hints->Img_Arrow})
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // Catches a leftover step that would bring the arrow out of its park after the hint was
    // hidden.
    advanceSeconds(2);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
}

// BlinkHint sets position, rotation and visibility itself but leaves the scale alone, so a scale
// set on the sprite from outside lasts through hide and blink.
TEST_F(HintTest, BlinkAfterHideShowsTheIndicatorAtTheNewSpotWithTheRoomsScale)
{
    hints->BlinkHint(Vec2(50, 60), 100000);
    advanceSeconds(0.2);
    hints->Img_Indicator->setScale(0.5f);
    hints->Img_Indicator->setRotation(180);
    hints->HideHint();
    // Hidden by hand, since BlinkHint has to show the sprite again and not rely on its earlier
    // state.
    hints->Img_Indicator->setVisible(false);

    hints->BlinkHint(Vec2(400, 300), 2);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), Vec2(400, 300));
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getRotation(), 0);
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getScale(), 0.5f);
    EXPECT_TRUE(hints->Img_Indicator->isVisible());
    // One blink takes 1.5 s: up to full in 0.5 s, held at 0.95 s, gone by 1.3 s. The sample at
    // 1.75 s is therefore 0.25 s into the second blink, half way up again at 127.
    struct { double at; int opacity; } samples[] = {{0.25, 127}, {0.5, 255}, {0.95, 255}, {1.3, 0}, {1.75, 127}};
    double now = 0;
    // The first frame runs the actions at time zero. Taking it here makes the sample times equal
    // the time the actions have run.
    advance(1);
    for (auto s : samples) {
        advanceSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(hints->Img_Indicator->getOpacity(), s.opacity, 3) << s.at;
    }
    // Two blinks end at 3.0 s; the extra 0.05 s steps past that. The indicator then stays faded at
    // its spot and does not go to a park.
    advanceSeconds(3.0 - now + 0.05);
    EXPECT_EQ(hints->Img_Indicator->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hints->Img_Indicator->getOpacity(), 0);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), Vec2(400, 300));
}

// The pulse starts with the call, but opacity stays 0 until the delay ends, so the ring appears in
// mid-pulse. The scale goes from 1 to 0.3 in the first half second and then swings between 0.3 and
// 0.8.
TEST_F(HintTest, RoundHintPulsesUnseenUntilItsDelayThenWithoutEnd)
{
    hints->RoundHint(Vec2(250, 150), 1.0f);
    EXPECT_EQ(hints->Img_Round->getPosition(), Vec2(250, 150));
    EXPECT_EQ(hints->Img_Round->getLocalZOrder(), 100000);
    EXPECT_TRUE(hints->Img_Round->isVisible());
    advanceActionTime(0.5);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 0);
    EXPECT_NEAR(hints->Img_Round->getScale(), 0.3f, 0.01f);
    // This reaches 1.1 s, past the delay of 1.0 s and past the first shrink from 1, so that
    // starting scale does not count in the extremes below.
    advanceSeconds(0.6);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 255);
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        advance(1);
        smallest = std::min(smallest, hints->Img_Round->getScale());
        largest = std::max(largest, hints->Img_Round->getScale());
    }
    EXPECT_NEAR(smallest, 0.3f, 0.02f);
    EXPECT_NEAR(largest, 0.8f, 0.02f);
    // Two actions run right after a call; the one that waits to show the ring has ended by now and
    // the pulse is left.
    EXPECT_EQ(hints->Img_Round->getNumberOfRunningActions(), 1u);
}

// Uses the same sprite as RoundHint, with each scale halved: 1, 0.3 and 0.8 become 0.5, 0.15 and
// 0.4.
TEST_F(HintTest, SmallRoundHintPulsesLikeTheRingAtHalfTheSize)
{
    hints->RoundHint_small(Vec2(320, 240), 1.0f);
    EXPECT_EQ(hints->Img_Round->getPosition(), Vec2(320, 240));
    EXPECT_EQ(hints->Img_Round->getLocalZOrder(), 100000);
    EXPECT_TRUE(hints->Img_Round->isVisible());
    EXPECT_FLOAT_EQ(hints->Img_Round->getRotation(), 0);
    EXPECT_FLOAT_EQ(hints->Img_Round->getScale(), 0.5f);
    advanceActionTime(0.5);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 0) << "unseen until the delay has passed";
    EXPECT_NEAR(hints->Img_Round->getScale(), 0.15f, 0.01f);
    advanceSeconds(0.6);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 255);
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        advance(1);
        smallest = std::min(smallest, hints->Img_Round->getScale());
        largest = std::max(largest, hints->Img_Round->getScale());
    }
    EXPECT_NEAR(smallest, 0.15f, 0.01f);
    EXPECT_NEAR(largest, 0.4f, 0.01f);
    EXPECT_EQ(hints->Img_Round->getNumberOfRunningActions(), 1u);
}

// Checks the static factory, not the fixture's layer. The wrapped scene is not run: the parks come
// from init, so they can be read without a frame.
TEST_F(HintTest, SceneWrapsOneHintLayerWithItsSpritesParked)
{
    Scene* wrapped = HintAnimation::scene();
    ASSERT_EQ(wrapped->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<HintAnimation*>(wrapped->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Img_Indicator->getPosition(), kStartPark);
    EXPECT_EQ(layer->Img_Arrow->getPosition(), kArrowPark);
}

// At 0.4 s the ring is part way through its shrink, so a scale of exactly 1 shows that the second
// call starts the pulse over. Two running actions, not four, show that the first call's were
// stopped.
TEST_F(HintTest, RoundHintCalledAgainMovesTheRingAndRestartsItsPulse)
{
    hints->RoundHint(Vec2(250, 150), 0);
    advanceSeconds(0.4);
    hints->RoundHint(Vec2(600, 500), 0);
    EXPECT_EQ(hints->Img_Round->getPosition(), Vec2(600, 500));
    EXPECT_FLOAT_EQ(hints->Img_Round->getScale(), 1.0f);
    EXPECT_EQ(hints->Img_Round->getNumberOfRunningActions(), 2u);
    advanceActionTime(0.5);
    EXPECT_NEAR(hints->Img_Round->getScale(), 0.3f, 0.01f);
}

// 0.5 s of delay and three rounds of a 1 s slide and a 0.2 s pause make 0.5 + 3 * 1.2 = 4.1 s. The
// arrow is looked at just before that, at 4.0 s, and just after, at 4.15 s.
TEST_F(HintTest, OneWayArrowSlidesItsRepeatsThenParksAfterFourPointOneSeconds)
{
    hints->OneWayArrowHint(0.5f, 60, 100, 100, 300, 100, 3, 1);
    EXPECT_FLOAT_EQ(hints->Img_Arrow->getRotation(), 60);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), Vec2(100, 100));
    advanceActionTime(1.0); // half of the first slide
    expectNear(hints->Img_Arrow->getPosition(), Vec2(200, 100), 0.6f);
    advanceSeconds(0.55); // hidden back at the start during the pause
    EXPECT_EQ(hints->Img_Arrow->getPosition(), Vec2(100, 100));
    EXPECT_FALSE(hints->Img_Arrow->isVisible());
    advanceSeconds(4.0 - 1.55);
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 1u);
    EXPECT_NE(hints->Img_Arrow->getPosition(), kArrowPark);
    advanceSeconds(0.15);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
    // The pause hides the arrow, so it has to be made visible again when it parks.
    EXPECT_TRUE(hints->Img_Arrow->isVisible());
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 0u);
}

// The x values 100 and 300 become 150 and 350, so half way is (250, 300). After two rounds the
// indicator goes to the arrow's park.
TEST_F(HintTest, OneWayIndicatorSlideShiftsBothEndsFiftyToTheRight)
{
    hints->OneWayHintAnimation(0, 100, 200, 300, 400, 2, 1);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), Vec2(150, 200));
    advanceActionTime(0.5);
    EXPECT_EQ(hints->Img_Indicator->getOpacity(), 255);
    expectNear(hints->Img_Indicator->getPosition(), Vec2(250, 300), 0.6f);
    advanceSeconds(0.5);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), Vec2(150, 200));
    advanceSeconds(1.5);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), kArrowPark);
}

// A repeat count of -1 means no end: after 60 s the slide still runs and the arrow has not parked.
TEST_F(HintTest, OneWayArrowWithMinusOneRepeatsLastsAsLongAsTheRoom)
{
    hints->OneWayArrowHint(0, 0, 0, 0, 100, 0, -1, 1);
    advanceSeconds(60);
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 1u);
    EXPECT_NE(hints->Img_Arrow->getPosition(), kArrowPark);
}

// The node is a plain one that the hint layer does not own. It grows to 1.1 in 0.3 s and is back
// at 1 after 0.6 s.
TEST_F(HintTest, ScalingEffectPulsesAnyNodeUntilStopped)
{
    Node* button = Node::create();
    scene->addChild(button);
    hints->setScalingEffect(button);
    advanceActionTime(0.3);
    EXPECT_NEAR(button->getScale(), 1.1f, 0.01f);
    advanceSeconds(0.3);
    EXPECT_NEAR(button->getScale(), 1.0f, 0.01f);
    hints->StopScalingEffect(button);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

// What a looping hint varies: where its sprite is, or how it looks (scale, opacity).
Vec2 placeOf(Sprite* sprite)
{
    return sprite->getPosition();
}

Vec2 lookOf(Sprite* sprite)
{
    // Packs scale into x and opacity into y, so that both probes return a Vec2 and the tolerance
    // can differ for each value.
    return Vec2(sprite->getScale(), sprite->getOpacity());
}

// One row of the table below. The delay, midway and loop times are lengths laid end to end, while
// checkAt counts from the call that starts the hint.
struct LoopingHintCase {
    // Also used as the gtest name, so it must be unique and hold nothing but letters, digits and
    // underscores.
    std::string name;
    std::function<void(HintAnimation*)> start;
    // A pointer to member, as the table is built before any HintAnimation exists; the test joins
    // it to its own layer.
    Sprite* HintAnimation::*sprite;
    Vec2 (*probe)(Sprite*);
    Vec2 tolerance;
    float delay;
    // Where the sprite is and whether it shows 0.1 s before the delay ends.
    Vec2 placeBeforeDelay;
    bool visibleBeforeDelay;
    // Probed 0.1 s before the delay ends, when it ends, `midway` s and one loop into the loop.
    Vec2 beforeDelay, atDelay;
    double midway;
    Vec2 atMidway;
    // After this long the probe must read the same as at the end of the delay.
    double loopSeconds;
    // After `checkAt` s from the start: the actions still running and where the sprite is.
    double checkAt;
    // 0 for a hint that ends by itself, 1 for one that loops on.
    std::size_t runningAtCheck;
    Vec2 placeAtCheck;
};

void PrintTo(const LoopingHintCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoopingHintTest : public HintTest, public ::testing::WithParamInterface<LoopingHintCase> {
protected:
    // Frame-exact: the hint's actions have run `seconds` s after advanceTo(seconds).
    void advanceTo(double seconds)
    {
        // Counts from the start of the hint and not from the last call, so rounding does not add
        // up. advanceTo(0.4) stands at frame 25 and advanceTo(0.5) at frame 31, which advances 6.
        int frame = int(std::lround(seconds * 60)) + 1;
        advance(frame - framesDone);
        framesDone = frame;
    }

    // Frames since the hint began. This holds because the test starts the hint before its first
    // advanceTo, and the times it then asks for must not go backwards.
    int framesDone = 0;
};

// The check times follow from the rows: two rounds of 2 s after 0.5 s end at 4.5 s, checked at
// 4.55 s. The endless ones are checked after whole loops, such as 0.5 + 30 * 2 = 60.5 s, when they
// are back at their start. kArrowPark must stay defined above this table, because objects in a
// file are initialised in order.
const LoopingHintCase kLoopingHints[] = {
    {"TwoWayIndicatorSlidesThereAndBackThenParks",
     [](HintAnimation* h) { h->TwoWayHintAnimation(0.5f, 100, 200, 300, 400, 2, 1); },
     &HintAnimation::Img_Indicator, placeOf, {0.6f, 0.6f}, 0.5f, {150, 200}, true,
     {150, 200}, {150, 200}, 1.0, {350, 400}, 2.0, 4.55, 0, kArrowPark},
    {"TwoWayArrowSlidesThereAndBackThenParks",
     [](HintAnimation* h) { h->TwoWayArrowHint(0.5f, 30, 100, 100, 300, 100, 3, 1); },
     &HintAnimation::Img_Arrow, placeOf, {0.6f, 0.6f}, 0.5f, {100, 100}, true,
     {100, 100}, {100, 100}, 1.0, {300, 100}, 2.0, 6.55, 0, kArrowPark},
    {"RoundWayArrowRunsItsThreeLegsAndBackWithoutEnd",
     [](HintAnimation* h) { h->RoundWayArrowHint(Vec2(400, 300), 30, 0.5f); },
     &HintAnimation::Img_Arrow, placeOf, {0.6f, 0.6f}, 0.5f, kArrowPark, true,
     kArrowPark, {400, 300}, 1.0, {400, 350}, 2.0, 60.5, 1, {400, 300}},
    {"TapHandPulsesAtItsSpotWithoutEnd",
     [](HintAnimation* h) { h->ShowTapHintHand(Vec2(200, 250), 1.0f); },
     &HintAnimation::Img_Hand, lookOf, {0.01f, 1}, 1.0f, {0, 0}, false,
     {1, 255}, {1, 255}, 0.5, {0.8f, 255}, 1.0, 61.0, 1, {200, 250}},
    {"TapArrowPulsesAtItsSpotWithoutEnd",
     [](HintAnimation* h) { h->ShowTapHintArrow(Vec2(500, 150), 1.0f); },
     &HintAnimation::Img_Arrow, lookOf, {0.01f, 1}, 1.0f, kArrowPark, true,
     {1, 255}, {1, 255}, 0.5, {0.8f, 255}, 1.0, 61.0, 1, {500, 150}},
    {"DelayedBlinkFadesFasterThenRestsFadedAtItsSpot",
     [](HintAnimation* h) { h->BlinkHint(Vec2(300, 350), 2, 1.0f); },
     &HintAnimation::Img_Indicator, lookOf, {0.01f, 3}, 1.0f, {300, 350}, true,
     {1, 0}, {1, 0}, 0.3, {1, 255}, 1.2, 3.45, 0, {300, 350}},
};

// Walks one row in time order: just before the delay ends, at its end, midway, one loop on, then
// the final check. A new row needs a checkAt later than delay + loopSeconds.
TEST_P(LoopingHintTest, StartsAfterItsDelayLoopsOnTimeAndEndsWhereItShould)
{
    const LoopingHintCase& c = GetParam();
    Sprite* sprite = hints->*c.sprite;
    auto expectProbe = [&](double at, const Vec2& expected) {
        advanceTo(at);
        Vec2 actual = c.probe(sprite);
        EXPECT_NEAR(actual.x, expected.x, c.tolerance.x) << "at " << at << " s";
        EXPECT_NEAR(actual.y, expected.y, c.tolerance.y) << "at " << at << " s";
    };
    c.start(hints);
    expectProbe(c.delay - 0.1, c.beforeDelay);
    // Checked apart from the probe, since the tap hints probe scale and opacity and would not
    // notice a sprite waiting in the wrong place.
    expectNear(sprite->getPosition(), c.placeBeforeDelay, 0.01f);
    EXPECT_EQ(sprite->isVisible(), c.visibleBeforeDelay);
    expectProbe(c.delay, c.atDelay);
    EXPECT_TRUE(sprite->isVisible());
    expectProbe(c.delay + c.midway, c.atMidway);
    expectProbe(c.delay + c.loopSeconds, c.atDelay);
    advanceTo(c.checkAt);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), c.runningAtCheck);
    expectNear(sprite->getPosition(), c.placeAtCheck, 0.6f);
    EXPECT_TRUE(sprite->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Hints, LoopingHintTest, ::testing::ValuesIn(kLoopingHints),
                         [](const ::testing::TestParamInfo<LoopingHintCase>& info) { return info.param.name; });

// Four moves of 0.5 s make the 2 s loop of the table, which samples just the top and the start;
// this also checks the two side points, 85 to each side and 30 up.
TEST_F(HintTest, RoundWayArrowPassesEachLegEndHalfASecondApart)
{
    const Vec2 pos(400, 300);
    const Vec2 legEnds[] = {{315, 330}, {400, 350}, {485, 330}, {400, 300}};
    hints->RoundWayArrowHint(pos, 0, 0);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark) << "jumps to its spot only on the first step";
    // Even with no delay the call leaves the arrow parked. This frame runs the first step at time
    // zero, which puts the arrow at its spot, so each 0.5 s after it ends on a leg's end.
    advance(1);
    for (const Vec2& end : legEnds) {
        advanceSeconds(0.5);
        expectNear(hints->Img_Arrow->getPosition(), end, 0.6f);
    }
}

} // namespace

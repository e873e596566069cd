// Hint markers: where each hint sprite goes, when, and where it waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harness/harness.h"
#include "pet/HintAnimation.h"

using plumtuft::test::HarnessTest;

namespace {

const Vec2 kStartPark(1000000, 1000000);
const Vec2 kIndicatorPark(10000, 100000);
const Vec2 kArrowPark(10000, 10000);

class HintTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        scene = Scene::create();
        hints = new HintAnimation();
        hints->init();
        hints->autorelease();
        scene->addChild(hints, 100);
        run(scene);
    }

    // n frames after a hint starts, its actions have run (n - 1) / 60 s.
    void advanceActionTime(double seconds) { advance(int(std::lround(seconds * 60)) + 1); }

    void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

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
    EXPECT_EQ(hints->Img_Hand->getTexture(), hints->Img_Indicator->getTexture());
    EXPECT_EQ(hints->Img_Hand->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FALSE(hints->Img_Hand->isVisible());
    EXPECT_EQ(hints->Img_Arrow->getFileName(), "Common_ArrowIndication.png");
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
    EXPECT_EQ(hints->Img_Arrow->getLocalZOrder(), 20);
    for (Node* sprite : {hints->Img_Indicator, hints->Img_Round, hints->Img_Hand, hints->Img_Arrow})
        EXPECT_EQ(sprite->getParent(), hints);
}

struct ArrowCase {
    int direction;
    Vec2 offset;
};

void PrintTo(const ArrowCase& c, std::ostream* out)
{
    *out << "direction " << c.direction;
}

class ArrowHintTest : public HintTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowHintTest, ArrowWaitsThenBouncesTowardItsDirectionAndBack)
{
    const Vec2 pos(300, 200);
    const Vec2 offset = GetParam().offset;
    hints->ShowArrowHint(pos, 45, 0.5f, GetParam().direction);
    EXPECT_FLOAT_EQ(hints->Img_Arrow->getRotation(), 45);
    advanceActionTime(0.45);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
    advanceSeconds(0.55); // 1.0 s: the end of the first move out
    expectNear(hints->Img_Arrow->getPosition(), pos + offset, 0.01f);
    advanceSeconds(0.5); // 1.5 s: back at the spot
    expectNear(hints->Img_Arrow->getPosition(), pos, 0.01f);
    advanceSeconds(20);
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Directions, ArrowHintTest,
                         ::testing::Values(ArrowCase{0, {0, -15}}, ArrowCase{1, {0, 15}}, ArrowCase{2, {15, 0}},
                                           ArrowCase{3, {-15, 0}}, ArrowCase{4, {-15, -15}}, ArrowCase{5, {15, 15}},
                                           ArrowCase{6, {15, -15}}, ArrowCase{7, {-15, 15}}, ArrowCase{9, {0, 0}},
                                           ArrowCase{-1, {0, 0}}),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) {
                             return "Direction" + std::to_string(info.index);
                         });

TEST_F(HintTest, ArrowOfAnUnknownDirectionStandsStillAtItsSpot)
{
    hints->ShowArrowHint(Vec2(100, 100), 0, 0.2f, 9);
    for (int frame = 0; frame < 120; ++frame) {
        advance(1);
        if (frame > 14) {
            EXPECT_EQ(hints->Img_Arrow->getPosition(), Vec2(100, 100)) << frame;
        }
    }
}

TEST_F(HintTest, HideHintStopsAndParksEverySpriteKeepingRotationsAndScales)
{
    hints->BlinkHint(Vec2(50, 60), 100000);
    hints->RoundHint(Vec2(70, 80), 0);
    hints->ShowArrowHint(Vec2(90, 100), 30, 0, 1);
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
    advanceSeconds(2);
    EXPECT_EQ(hints->Img_Arrow->getPosition(), kArrowPark);
}

TEST_F(HintTest, BlinkAfterHideShowsTheIndicatorAtTheNewSpotWithTheRoomsScale)
{
    hints->BlinkHint(Vec2(50, 60), 100000);
    advanceSeconds(0.2);
    hints->Img_Indicator->setScale(0.5f);
    hints->Img_Indicator->setRotation(180);
    hints->HideHint();
    hints->Img_Indicator->setVisible(false);

    hints->BlinkHint(Vec2(400, 300), 2);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), Vec2(400, 300));
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getRotation(), 0);
    EXPECT_FLOAT_EQ(hints->Img_Indicator->getScale(), 0.5f);
    EXPECT_TRUE(hints->Img_Indicator->isVisible());
    struct { double at; int opacity; } samples[] = {{0.25, 127}, {0.5, 255}, {0.95, 255}, {1.3, 0}, {1.75, 127}};
    double now = 0;
    advance(1);
    for (auto s : samples) {
        advanceSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(hints->Img_Indicator->getOpacity(), s.opacity, 3) << s.at;
    }
    advanceSeconds(3.0 - now + 0.05);
    EXPECT_EQ(hints->Img_Indicator->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hints->Img_Indicator->getOpacity(), 0);
    EXPECT_EQ(hints->Img_Indicator->getPosition(), Vec2(400, 300));
}

TEST_F(HintTest, RoundHintPulsesUnseenUntilItsDelayThenWithoutEnd)
{
    hints->RoundHint(Vec2(250, 150), 1.0f);
    EXPECT_EQ(hints->Img_Round->getPosition(), Vec2(250, 150));
    EXPECT_EQ(hints->Img_Round->getLocalZOrder(), 100000);
    EXPECT_TRUE(hints->Img_Round->isVisible());
    advanceActionTime(0.5);
    EXPECT_EQ(hints->Img_Round->getOpacity(), 0);
    EXPECT_NEAR(hints->Img_Round->getScale(), 0.3f, 0.01f);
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
    EXPECT_EQ(hints->Img_Round->getNumberOfRunningActions(), 1u);
}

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

TEST_F(HintTest, SceneWrapsOneHintLayerWithItsSpritesParked)
{
    Scene* wrapped = HintAnimation::scene();
    ASSERT_EQ(wrapped->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<HintAnimation*>(wrapped->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Img_Indicator->getPosition(), kStartPark);
    EXPECT_EQ(layer->Img_Arrow->getPosition(), kArrowPark);
}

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
    EXPECT_TRUE(hints->Img_Arrow->isVisible());
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 0u);
}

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

TEST_F(HintTest, OneWayArrowWithMinusOneRepeatsLastsAsLongAsTheRoom)
{
    hints->OneWayArrowHint(0, 0, 0, 0, 100, 0, -1, 1);
    advanceSeconds(60);
    EXPECT_EQ(hints->Img_Arrow->getNumberOfRunningActions(), 1u);
    EXPECT_NE(hints->Img_Arrow->getPosition(), kArrowPark);
}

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

} // namespace

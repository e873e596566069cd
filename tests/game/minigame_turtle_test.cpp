// Turtle-slide: the grab, the clamped stretch, the launch by the stretch, the
// landing on or off the carpet, the arrow's pan, the resets and the win.
#include <cmath>

#include "minigames/MiniGame18.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Starts each test with the turtle at rest on the slide. Launches go through real touches, and the
// expected landing and time are computed here, so the tests can stop just before or after an
// event.
class TurtleGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame18>(15);
        ASSERT_NE(game, nullptr);
    }

    // The turtle's middle on the screen (the world rests at (0, 0)).
    Vec2 onTurtle() const
    {
        Rect box = game->Turtle_Skeleton->getBoundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }
    // Seconds from the release to the landing for a launch from the rest place with power h.
    static double flightTime(float h) { return 0.0011 * Vec2(843, 382).distance(Vec2(467, 134)) + 2 * h; }
    // A grab and release without a move (h 2), the carpet put `offset` right of the landing x.
    void launchUnstretched(float offset)
    {
        // An untouched slide has both scales at 1, so the power is 1 + 1 = 2 and the flight is 600
        // * 2 = 1200 from the slide's foot at 507. The landing x is therefore -693.
        game->Img_Carpet->setPositionX(507 - 1200 + offset);
        Vec2 p = onTurtle();
        // Pressing and releasing at the same point leaves the stretch as it was, so every such
        // launch lands at the same x.
        touchDown(p);
        touchUp(p);
    }

    MiniGame18* game = nullptr;
};

TEST_F(TurtleGameTest, AGrabAndReleaseWithoutMovingFlies1200)
{
    launchUnstretched(0);
    EXPECT_EQ(game->Game_State, MiniGame18::Busy);
    // The power is logged with six decimals, the form std::to_string gives a float.
    EXPECT_EQ(logCount("mainDist2.000000"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Turtle Slide.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Turtle Tap.mp3"), 1);
    EXPECT_EQ(game->Turtle_Skeleton->getCurrent(1)->getAnimation()->name, "slipping_1");
    EXPECT_EQ(game->Img_Speech->getOpacity(), 255) << "WHEEE!";
    // The slide covers about 450 units, 450 * 0.0011 = 0.495 s, so at 0.49 s the turtle has almost
    // reached the foot.
    advanceSeconds(0.49);
    EXPECT_NEAR(game->Turtle_Skeleton->getPositionX(), 507, 10) << "at the slide's foot after 0.0011 s a unit";
    advanceSeconds(0.01);
    EXPECT_LT(game->Img_Speech->getOpacity(), 150);
    EXPECT_EQ(game->Lbl_Speech->getOpacity(), game->Img_Speech->getOpacity());
    // Subtracting the 0.5 s already run leaves the clock 0.05 s before the landing, at about 4.45
    // s; the next step ends 0.05 s after it.
    advanceSeconds(flightTime(2) - 0.5 - 0.05);
    EXPECT_EQ(audioLog().effectsPlayed("Turtle Ritch.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("Turtle Ritch.mp3"), 1);
    EXPECT_NEAR(game->Turtle_Skeleton->getPositionX(), 507 - 1200, 0.5);
    EXPECT_NEAR(game->Turtle_Skeleton->getPositionY(), 167, 0.5);
    EXPECT_FLOAT_EQ(game->Turtle_Skeleton->getRotation(), 0);
    // The world moves right by as much as the turtle flies left, which keeps the turtle in view.
    EXPECT_NEAR(game->World_Layer->getPositionX(), 1200, 0.5) << "the view followed";
    EXPECT_EQ(game->Turtle_Skeleton->getCurrent(1)->getAnimation()->name, "slipping_3");
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "MiniGame15_star.png");
}

TEST_F(TurtleGameTest, TheDragStretchesTheSlideAndIsClamped)
{
    // No release follows yet, so the game stays in the dragging state for the moves below.
    touchDown(onTurtle());
    ASSERT_EQ(game->Game_State, MiniGame18::Dragging);
    EXPECT_FALSE(game->Img_Hint_Arrow->isVisible());
    // A point inside the drag limits, so the stretch follows the finger exactly; the turtle hangs
    // 50 below it.
    Vec2 w(900, 500);
    touchMove(w);
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_EQ(game->Turtle_Skeleton->getPosition(), Vec2(900, 450));
    // The leg reaches from its foot to the finger: about 415 / 180 = 2.31 times its normal length.
    // The back leg takes three quarters of that scale and stands 40 further left.
    float leg = Vec2(840, 89).distance(w) / (150 + 30);
    EXPECT_FLOAT_EQ(game->Img_Slide_Leg[1]->getScaleY(), leg);
    EXPECT_FLOAT_EQ(game->Img_Slide_Leg[0]->getScaleY(), 0.75f * leg);
    EXPECT_FLOAT_EQ(game->Img_Slide_Leg[1]->getPositionX(), 900);
    EXPECT_FLOAT_EQ(game->Img_Slide_Leg[0]->getPositionX(), 860);
    // The slide is stretched from its foot to the finger: about 567 / 415 = 1.37.
    EXPECT_FLOAT_EQ(game->Img_Slide->getScaleX(), Vec2(467, 134).distance(w) / (430 - 15));
    // The factor turns radians into degrees. The sign is flipped because cocos2d-x counts rotation
    // clockwise: a finger up and to the right at about 40.2 degrees gives -40.2, and the turtle
    // leans 20 more, to -20.2.
    float angle = -57.29578f * std::atan2(500.0f - 134, 900.0f - 467);
    EXPECT_FLOAT_EQ(game->Img_Slide->getRotation(), angle);
    EXPECT_FLOAT_EQ(game->Turtle_Skeleton->getRotation(), angle + 20);

    touchMove(Vec2(100, 50));
    EXPECT_EQ(game->Turtle_Skeleton->getPosition(), Vec2(595, 185)) << "clamped to x 595, y 235 - 50";
    touchUp(Vec2(100, 50));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    // The power is read back from the stretched sprites instead of being worked out again, so the
    // landing check covers the rule that joins stretch to distance.
    float h = game->Img_Slide->getScaleX() + game->Img_Slide_Leg[1]->getScaleY();
    EXPECT_EQ(game->Game_State, MiniGame18::Busy);
    // The first part is the way down from the clamped place, much shorter than from the rest
    // place; the second is 2 s of flight for each unit of power.
    advanceSeconds(0.0011 * Vec2(595, 185).distance(Vec2(467, 134)) + 2 * h + 0.05);
    EXPECT_NEAR(game->Turtle_Skeleton->getPositionX(), 507 - 600 * h, 0.5);
}

TEST_F(TurtleGameTest, TheArrowPansToTheCarpetAndBackAndBlocksGrabsMeanwhile)
{
    tap(Vec2(93, 442));
    EXPECT_FALSE(game->Img_Hint_Arrow->isVisible());
    EXPECT_EQ(game->Game_State, MiniGame18::Busy);
    advanceSeconds(0.1);
    // The box is in the world's coordinates and the pan has begun, so the layer's shift is added
    // to touch the turtle where it is now seen.
    Vec2 p = onTurtle() + game->World_Layer->getPosition();
    touchDown(p);
    touchMove(Vec2(900, 500));
    touchUp(Vec2(900, 500));
    EXPECT_EQ(game->Game_State, MiniGame18::Busy) << "no grab while the view pans";
    EXPECT_EQ(audioLog().effectsPlayed("Turtle Slide.mp3"), 0);
    advanceSeconds(2.85);
    // The carpet lies at negative x, so the world has to move right to bring it into view.
    EXPECT_NEAR(game->World_Layer->getPositionX(), 2100, 1);
    advanceSeconds(3.4);
    EXPECT_EQ(game->Game_State, MiniGame18::Busy);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Game_State, MiniGame18::Ready) << "6.5 s after the tap";
    EXPECT_EQ(game->World_Layer->getPosition(), Vec2::ZERO);
    // The arrow stays hidden after its pan and comes back only with the reset after a flight, so
    // the same spot no longer starts anything.
    tap(Vec2(93, 442));
    EXPECT_EQ(game->Game_State, MiniGame18::Ready) << "the hidden arrow is ignored";
}

TEST_F(TurtleGameTest, ATouchOutsideTheTurtleAndTheArrowDoesNothing)
{
    touchDown(Vec2(300, 600));
    // The same move that stretches the slide in the drag test; without a grab first it must leave
    // the turtle in place.
    touchMove(Vec2(900, 500));
    EXPECT_EQ(game->Game_State, MiniGame18::Ready);
    EXPECT_EQ(game->Turtle_Skeleton->getPosition(), Vec2(843, 382));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_EQ(logCount("Vec2(POSX*0,POSY*0)"), 1) << "a move not dragging logs the world's place";
    touchUp(Vec2(900, 500));
    EXPECT_EQ(game->Game_State, MiniGame18::Ready);
    EXPECT_TRUE(game->Img_Hint_Arrow->isVisible());
}

// The offsets lie 1 unit either side of the carpet's edge, 300 * 0.8 / 2 = 120 from its centre:
// 119 earns a star and 121 does not.
struct CarpetCase {
    float offset;  // the carpet's centre right of the landing x
    bool star;
};

void PrintTo(const CarpetCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "offset " << c.offset << (c.star ? " star" : " none");
}

class TurtleCarpetTest : public TurtleGameTest, public ::testing::WithParamInterface<CarpetCase> {};

TEST_P(TurtleCarpetTest, AStarOnlyInsideTheCarpetsBox)
{
    launchUnstretched(GetParam().offset);
    // The extra 0.05 s puts the clock past the landing, where the star is decided.
    advanceSeconds(flightTime(2) + 0.05);
    EXPECT_EQ(game->Star_Count, GetParam().star ? 1 : 0);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), GetParam().star ? 1 : 0);
}

// The carpet is 300 wide at scale 0.8: 120 either side of its centre.
INSTANTIATE_TEST_SUITE_P(Turtle, TurtleCarpetTest,
                         ::testing::Values(CarpetCase{0, true}, CarpetCase{119, true}, CarpetCase{-119, true},
                                           CarpetCase{121, false}, CarpetCase{-121, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TurtleGameTest, EveryFlightIsResetTwoSecondsAfterItsLanding)
{
    // First a clear miss, then a landing on the carpet's centre, to show that the reset does not
    // depend on the result.
    for (float offset : {500.0f, 0.0f}) {
        launchUnstretched(offset);
        // The clock stops 0.05 s before the reset; the next step ends 0.05 s after it.
        advanceSeconds(flightTime(2) + 1.95);
        EXPECT_EQ(game->Game_State, MiniGame18::Busy);
        advanceSeconds(0.1);
        // Fatal on failure, because the next launch needs a game that accepts a grab.
        ASSERT_EQ(game->Game_State, MiniGame18::Ready);
        EXPECT_TRUE(game->Img_Hint_Arrow->isVisible());
        EXPECT_EQ(game->World_Layer->getPosition(), Vec2::ZERO);
        EXPECT_EQ(game->Turtle_Skeleton->getPosition(), Vec2(843, 382));
        EXPECT_EQ(game->Img_Slide->getPosition(), Vec2(467, 134));
        EXPECT_FLOAT_EQ(game->Img_Slide->getRotation(), -38);
        EXPECT_FLOAT_EQ(game->Img_Slide->getScaleX(), 1);
        EXPECT_EQ(game->Img_Slide_Leg[0]->getPosition(), Vec2(780, 173));
        EXPECT_EQ(game->Img_Slide_Leg[1]->getPosition(), Vec2(840, 89));
        float x = game->Img_Carpet->getPositionX();
        EXPECT_GE(x, -1300);
        // The launches left the carpet at -193 and -693, both outside this range, so a reset that
        // did not move it would fail.
        EXPECT_LT(x, -700);
    }
    EXPECT_EQ(game->Star_Count, 1) << "stars are never taken back";
}

TEST_F(TurtleGameTest, TheThirdStarWinsAndCrossFadesOneSecondLater)
{
    for (int star = 1; star <= 3; ++star) {
        launchUnstretched(0);
        advanceSeconds(flightTime(2) + 0.05);
        ASSERT_EQ(game->Star_Count, star);
        // The 2 s carry the game past the reset, so the next grab is accepted. After the third
        // star the wait is left out, as the win's own 1 s is timed next.
        if (star < 3)
            advanceSeconds(2.0);
    }
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    // With the 0.05 s already run since the landing, this is 0.95 s after the win; the next step
    // reaches 1.05 s and finds the cross-fade begun.
    advanceSeconds(0.9);
    EXPECT_TRUE(sceneIs<MiniGame18>());
    advanceSeconds(0.1);
    EXPECT_TRUE(inTransition());
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 1);
}

} // namespace

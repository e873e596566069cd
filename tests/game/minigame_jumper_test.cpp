// Platform-jumper: the first touch, the landings on the target platform only,
// the scroll and the recycling, the steering, the fruits and stars, the fall's
// fresh game, the win that stays won, and the accelerometer.
#include "minigames/MiniGame15.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;
using plumtuft::test::findByType;

class JumperGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame15>(13);
        ASSERT_NE(game, nullptr);
    }

    // Looked up afresh on each call, because a landing moves Target_Platform on. Keep the pointer
    // when the platform is needed after the landing.
    Sprite* target() const { return game->Img_Platform[game->Target_Platform]; }
    // Every platform but the target out of the character's way.
    void clearTheWayBut(Sprite* keep)
    {
        // At x -400 a platform is out of the character's reach. With a null argument no platform
        // matches, so all of them go.
        for (Sprite* platform : game->Img_Platform)
            if (platform != keep)
                platform->setPositionX(-400);
        // Hidden fruits cannot be eaten by accident, which would change the star count or even win
        // the game.
        for (Sprite* fruit : game->Img_Fruit)
            fruit->setVisible(false);
    }
    // Frames until the step count grows (a landing) or `seconds` pass; whether it landed.
    bool waitForLanding(double seconds)
    {
        // Remembers the count and steps a frame at a time, 120 frames for 2 s, so that the caller
        // gets control on the very frame of the landing. The first touch raises the count as well,
        // so start waiting after it.
        int steps = game->Step_Count;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            advance();
            if (game->Step_Count != steps)
                return true;
        }
        return false;
    }
    // The first touch with the target platform under the character; its first landing.
    void firstLanding()
    {
        target()->setPositionX(512);
        clearTheWayBut(target());
        tap(Vec2(512, 300));
        // A fatal failure in a helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(waitForLanding(2.0));
    }
    // The next platform under the character and its landing.
    void nextLanding()
    {
        // The platform is brought to the character rather than the other way round, so the bounce
        // in progress is not disturbed. The wait is 1.6 s because a character that has not landed
        // by then falls.
        target()->setPositionX(game->Jumper_Skeleton->getPositionX());
        clearTheWayBut(target());
        ASSERT_TRUE(waitForLanding(1.6));
    }

    MiniGame15* game = nullptr;
};

TEST_F(JumperGameTest, NothingHappensBeforeTheFirstTouch)
{
    advanceSeconds(3.0);
    EXPECT_EQ(game->Step_Count, 0);
    EXPECT_EQ(game->Jumper_Skeleton->getPosition(), Vec2(512, 50));
    EXPECT_EQ(game->Jumper_Skeleton->getNumberOfRunningActions(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Pig Jump Tap.mp3"), 0);
    // Platforms stand 300 apart from 300 upwards. Next_Platform_Y continues that row: 300 + 300 *
    // 20 = 6300.
    for (int k = 0; k < MiniGame15::kPlatforms; ++k)
        EXPECT_FLOAT_EQ(game->Img_Platform[k]->getPositionY(), 300 + 300 * k) << k;
    EXPECT_FLOAT_EQ(game->Next_Platform_Y, 6300);
}

TEST_F(JumperGameTest, TheFirstTouchBouncesInPlaceWithoutATimeLimit)
{
    clearTheWayBut(nullptr);
    for (Sprite* platform : game->Img_Platform)
        platform->setPositionX(-400);
    tap(Vec2(700, 300));
    // The first touch already counts as a step, so the first landing brings the count to 2.
    EXPECT_EQ(game->Step_Count, 1);
    EXPECT_EQ(audioLog().effectsPlayed("Pig Jump Tap.mp3"), 1);
    advanceSeconds(0.7);
    // The opacity doubles as the phase of the jump: 255 while rising, 254 while falling. The
    // difference cannot be seen on screen, but landing depends on it.
    EXPECT_EQ(game->Jumper_Skeleton->getOpacity(), 255) << "rising";
    EXPECT_GT(game->Jumper_Skeleton->getPositionY(), 300);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Jumper_Skeleton->getOpacity(), 254) << "falling";
    // Far longer than the 1.6 s limit, which starts only with a landing. Until then the character
    // keeps bouncing where it is.
    advanceSeconds(6.0);
    EXPECT_TRUE(sceneIs<MiniGame15>());
    EXPECT_FLOAT_EQ(game->Jumper_Skeleton->getPositionX(), 512) << "it stays put until dragged";
    EXPECT_EQ(game->Step_Count, 1);
    EXPECT_GE(audioLog().effectsPlayed("Pig Jump Tap.mp3"), 5);
}

TEST_F(JumperGameTest, ALandingNeedsTheTargetPlatformTheFallAndAPlaceBelowItsMiddle)
{
    // Platform 1 under the character instead of the target, platform 0: passed through.
    Sprite* other = game->Img_Platform[1];
    clearTheWayBut(other);
    // Platform 1 normally stands at 600; here it takes the height of platform 0, so only its not
    // being the target can prevent a landing.
    other->setPosition(Vec2(512, 300));
    tap(Vec2(512, 300));
    EXPECT_FALSE(waitForLanding(3.0));
    // The target there: not while rising through it, only on the way down.
    other->setPositionX(-400);
    // Still platform 0, since nothing has been landed on. The pointer is kept because target()
    // names platform 1 after the landing.
    Sprite* first = target();
    first->setPosition(Vec2(512, 300));
    bool landedRising = false;
    int steps = game->Step_Count;
    for (int frame = 0; frame < 3 * 60 && game->Step_Count == steps; ++frame) {
        // The phase is read before the frame runs, so a landing is judged by the phase in which
        // the frame began and not by what the landing set.
        uint8_t phase = game->Jumper_Skeleton->getOpacity();
        advance();
        landedRising |= game->Step_Count != steps && phase == 255;
    }
    ASSERT_NE(game->Step_Count, steps);
    EXPECT_FALSE(landedRising);
    EXPECT_LT(game->Jumper_Skeleton->getPositionY(), 300);
    // Together with the line above, this fixes the landing band: for a platform at 300 the
    // character is caught from 280 up to just under 300.
    EXPECT_GE(game->Jumper_Skeleton->getPositionY(), 280);
    EXPECT_EQ(game->Target_Platform, 1);
    EXPECT_EQ(game->Jumper_Skeleton->getCurrent(1)->getAnimation()->name, "Tail");
    advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(first->getScale(), 0) << "the platform landed on vanishes";
}

TEST_F(JumperGameTest, TheWorldScrollsAStepALandingAndTheGroundOnlyOnce)
{
    firstLanding();
    EXPECT_EQ(game->Step_Count, 2);
    EXPECT_EQ(game->Img_Ground->getOpacity(), 254);
    float background = game->Img_Background[0]->getPositionY();
    advanceSeconds(0.55);
    // One landing scrolls the world down by 300. Next_Platform_Y drops by the same amount, from
    // 6300 to 6000, so a recycled platform keeps its distance to the others.
    EXPECT_FLOAT_EQ(game->Img_Ground->getPositionY(), 88 - 300);
    EXPECT_FLOAT_EQ(game->Img_Background[0]->getPositionY(), background - 300);
    EXPECT_FLOAT_EQ(game->Img_Platform[1]->getPositionY(), 600 - 300);
    EXPECT_FLOAT_EQ(game->Next_Platform_Y, 6000);
    nextLanding();
    advanceSeconds(0.55);
    // The second landing moves platform 2 from 900 by 600 in total, but the ground stays where the
    // first left it; its opacity of 254 was set by that first scroll.
    EXPECT_FLOAT_EQ(game->Img_Ground->getPositionY(), 88 - 300) << "the ground never comes back nor scrolls again";
    EXPECT_FLOAT_EQ(game->Img_Platform[2]->getPositionY(), 900 - 600);
}

TEST_F(JumperGameTest, APlatformBelowMinus500IsRecycledOneAStepAndABackgroundBelowMinus2100Leapfrogs)
{
    game->Img_Platform[3]->setPositionY(-501);
    game->Img_Platform[5]->setPositionY(-600);
    game->Img_Background[1]->setPositionY(-2101);
    game->Img_Background[2]->setPositionY(-2200);
    // Saved before the call, which raises it: platform 3 takes the old value of 6300 and the next
    // free height becomes 6600.
    float top = game->Next_Platform_Y;
    float zeroY = game->Img_Background[0]->getPositionY();
    // Called directly to run a single check without any time passing. Two platforms and two
    // backgrounds are too low, and one of each is moved per call.
    game->CheckplateForm(0);
    EXPECT_FLOAT_EQ(game->Img_Platform[3]->getPositionY(), top);
    EXPECT_FLOAT_EQ(game->Img_Platform[5]->getPositionY(), -600) << "one a step";
    EXPECT_FLOAT_EQ(game->Next_Platform_Y, top + 300);
    EXPECT_FLOAT_EQ(game->Img_Background[1]->getPositionY(), zeroY + 2045) << "above background 0";
    EXPECT_FLOAT_EQ(game->Img_Background[2]->getPositionY(), -2200);
    game->CheckplateForm(0);
    EXPECT_FLOAT_EQ(game->Img_Platform[5]->getPositionY(), top + 300);
    // Background 2 goes on top of background 1, which the first call had already put 2045 above
    // background 0, hence twice the height.
    EXPECT_FLOAT_EQ(game->Img_Background[2]->getPositionY(), zeroY + 2 * 2045) << "above background 1";
}

TEST_F(JumperGameTest, SteeringFollowsTheFingerDuringTheBounce)
{
    clearTheWayBut(nullptr);
    for (Sprite* platform : game->Img_Platform)
        platform->setPositionX(-400);
    touchDown(Vec2(512, 300));
    advanceSeconds(0.3);
    float y = game->Jumper_Skeleton->getPositionY();
    touchMove(Vec2(800, 100));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    // Tag 10 marks an aim in progress and 1 a free character. A touch move is dropped while the
    // tag is 10, which is why the aim at 200 has no effect and the one at 300 does.
    EXPECT_EQ(game->Jumper_Skeleton->getTag(), 10);
    touchMove(Vec2(200, 100));  // ignored: the last aim is still pending
    advanceSeconds(0.05);
    EXPECT_NEAR(game->Jumper_Skeleton->getPositionX(), 800, 0.5);
    EXPECT_GT(game->Jumper_Skeleton->getPositionY(), y) << "the bounce goes on beneath the steering";
    advanceSeconds(0.05);
    EXPECT_EQ(game->Jumper_Skeleton->getTag(), 1);
    touchMove(Vec2(300, 100));
    advanceSeconds(0.1);
    EXPECT_NEAR(game->Jumper_Skeleton->getPositionX(), 300, 0.5);
    touchUp(Vec2(300, 100));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
}

TEST_F(JumperGameTest, NoLandingWithin1_6SecondsFallsAndRestartsInAFreshScene)
{
    firstLanding();
    MiniGame15* fallen = game;
    // Stars in the old game make the zero in the new one meaningful: it shows that nothing was
    // carried over.
    fallen->Star_Count = 2;
    clearTheWayBut(nullptr);
    for (Sprite* platform : game->Img_Platform)
        platform->setPositionX(-400);
    // The waits close in on the limit from both sides: no fall sound after 1.55 s, one after 1.65
    // s. In the same way the scene change is seen between 1.95 s and 2.05 s later.
    advanceSeconds(1.55);
    EXPECT_EQ(audioLog().effectsPlayed("Pig Fall.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("Pig Fall.mp3"), 1);
    EXPECT_FALSE(levelcompleted);
    advanceSeconds(1.95);
    EXPECT_TRUE(sceneIs<MiniGame15>());
    EXPECT_EQ(topLayer<MiniGame15>(), fallen);
    advanceSeconds(0.1);
    EXPECT_TRUE(inTransition());
    advanceSeconds(0.7);
    MiniGame15* fresh = topLayer<MiniGame15>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(sceneIs<MiniGame15>());
    EXPECT_EQ(fresh->Star_Count, 0);
    EXPECT_EQ(fresh->Step_Count, 0);
    // Leaving the game turns the accelerometer off, so the old scene's exit must not undo what the
    // fresh game has switched on.
    EXPECT_TRUE(Device::isAccelerometerEnabled()) << "the fresh game keeps the accelerometer on";
}

TEST_F(JumperGameTest, EachFruitLightsAStarWithABurst)
{
    firstLanding();
    Sprite* fruit = game->Img_Fruit[3];
    fruit->setVisible(true);
    // Running actions would move the fruit away from the place given to it next.
    fruit->stopAllActions();
    fruit->setPosition(game->Jumper_Skeleton->getPosition() + Vec2(0, 40));
    advance();
    EXPECT_FALSE(fruit->isVisible());
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "MiniGame15_star.png");
    EXPECT_EQ(audioLog().effectsPlayed("Pig Eat.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    EXPECT_EQ(game->Jumper_Skeleton->getCurrent(1)->getAnimation()->name, "Eat");
}

TEST_F(JumperGameTest, TheStarRowShowsAllFiveSlots)
{
    for (int k = 0; k < MiniGame15::kStars; ++k) {
        EXPECT_EQ(game->Img_Star[k]->getPosition(), Vec2(67 + 100 * k, 708)) << k;
        EXPECT_FLOAT_EQ(game->Img_Star[k]->getScaleY(), 1.2f);
        EXPECT_EQ(game->Img_Star[k]->getLocalZOrder(), 10);
    }
}

class JumperWinTest : public JumperGameTest {
protected:
    // Four stars, a landing, and the fifth fruit met `late` s after it.
    void winLate(double late)
    {
        firstLanding();
        // Set by hand so that the one fruit placed below is the fifth star and wins.
        game->Star_Count = 4;
        advanceSeconds(late);
        Sprite* fruit = game->Img_Fruit[0];
        fruit->setVisible(true);
        fruit->stopAllActions();
        fruit->setPosition(game->Jumper_Skeleton->getPosition() + Vec2(0, 40));
        clearTheWayBut(nullptr);
        // Shown again because clearing the way has just hidden every fruit, this one included.
        fruit->setVisible(true);
        for (Sprite* platform : game->Img_Platform)
            platform->setPositionX(-400);
        advance();
        ASSERT_EQ(game->Star_Count, 5);
    }
};

TEST_F(JumperWinTest, AWinJustBeforeAPendingFallStaysWonAndShowsTheResult)
{
    winLate(1.3);  // the fall would come at 1.6 s
    EXPECT_TRUE(levelcompleted);
    // 1.3 + 0.45 = 1.75 s after the landing, past the 1.6 s at which the fall was due, yet still
    // before the scene change 0.5 s after the win.
    advanceSeconds(0.45);
    EXPECT_EQ(audioLog().effectsPlayed("Pig Fall.mp3"), 0) << "the win stopped the pending fall";
    EXPECT_TRUE(levelcompleted);
    advanceSeconds(0.1);
    EXPECT_TRUE(inTransition()) << "0.5 s after the win";
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_FALSE(Device::isAccelerometerEnabled()) << "left for another scene";
}

TEST_F(JumperWinTest, AFruitAfterTheFifthStarLightsAndWritesNothing)
{
    winLate(0.3);
    // A baseline taken after the win, so that the later comparison sees only what the extra fruit
    // does.
    int eaten = audioLog().effectsPlayed("Pig Eat.mp3");
    Sprite* late = game->Img_Fruit[1];
    late->setVisible(true);
    late->stopAllActions();
    late->setPosition(game->Jumper_Skeleton->getPosition() + Vec2(0, 40));
    // Runs one check by hand with the fruit in reach, without letting time pass towards the scene
    // change.
    game->StepChecker(0);
    EXPECT_TRUE(late->isVisible());
    EXPECT_EQ(game->Star_Count, 5);
    EXPECT_EQ(audioLog().effectsPlayed("Pig Eat.mp3"), eaten);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    advanceSeconds(1.5);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

TEST_F(JumperGameTest, TheAccelerometerIsOnInTheGameChangesNothingAndIsOffOnceLeft)
{
    EXPECT_TRUE(Device::isAccelerometerEnabled());
    Vec2 at = game->Jumper_Skeleton->getPosition();
    tilt(0.5, -0.2, 0);
    // The log line joins the word and the tilt's x value without a space.
    EXPECT_EQ(logCount("accelerometer0.5"), 1);
    EXPECT_EQ(game->Jumper_Skeleton->getPosition(), at);
    EXPECT_EQ(game->Step_Count, 0);
    leaveThroughTheExitPopup(game->Ui_Layer);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_FALSE(Device::isAccelerometerEnabled());
}

// The seeded game played by a steering finger: over the next platform, as
// near its fruit as the landing allows, so the fruit is met on the way down.
TEST_F(JumperGameTest, SteeredFromPlatformToPlatformItEatsFiveFruitsAndWins)
{
    touchDown(Vec2(512, 300));
    int steps = game->Step_Count;
    // Frames since the last landing. The check below lets the values 0 to 3 pass without steering,
    // four frames or about 0.067 s, which covers the 0.05 s the finger has to rest.
    int sinceLanding = 0;
    // At 60 frames a second this allows 300 s of play, so a game that never collects its fruits
    // fails instead of hanging.
    for (int frame = 0; frame < 60 * 300 && game->Star_Count < MiniGame15::kStars; ++frame) {
        if (game->Step_Count != steps) {
            steps = game->Step_Count;
            sinceLanding = 0;
        }
        Vec2 platform = target()->getPosition();
        float x = platform.x;
        // A fruit 30 above the target belongs to that platform. The aim goes towards it but at
        // most 75 from the platform's middle: a fruit 120 to the right gives an aim of 75 to the
        // right, where the landing still succeeds.
        for (Sprite* fruit : game->Img_Fruit)
            if (fruit->isVisible() && std::abs(fruit->getPositionY() - (platform.y + 30)) < 1)
                x = platform.x + std::clamp(fruit->getPositionX() - platform.x, -75.0f, 75.0f);
        // The finger rests for the 0.05 s after a landing: the steer pending when the landing
        // stopped the character still frees it then, and an aim started meanwhile would run
        // beside the next one and overshoot.
        if (sinceLanding++ >= 4)
            touchMove(Vec2(x, 300));
        else
            advance();
        // Stops at the first fall, because the restart replaces the scene and game would then
        // point to a layer that is gone.
        ASSERT_EQ(audioLog().effectsPlayed("Pig Fall.mp3"), 0) << "fell after " << game->Step_Count << " steps";
    }
    ASSERT_EQ(game->Star_Count, MiniGame15::kStars);
    EXPECT_TRUE(levelcompleted);
    touchUp(Vec2(512, 300));
    advanceSeconds(1.3);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

} // namespace

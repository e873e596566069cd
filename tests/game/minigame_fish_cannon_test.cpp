// Fish cannon: picking and loading a fish, aiming and firing, the crocodile's
// eat test with its rest, the stars and the win.
#include <cmath>

#include "minigames/Minigame1.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Drives the fish cannon through touches and measured time, from picking a heap fish to the result
// screen. Loading happens while the finger moves, aiming on a touch while a fish is loaded, and
// firing on the lift, so the helpers have to run in that order. To hit the crocodile, the tests
// compute the angle from the game's own jump formula and wait for a moment when it stands still,
// does not rest and will not dive soon. The eat test skips the cannon and puts the flying fish in
// the mouth by hand.
constexpr float kPi = 3.14159265f;
// With the finger at (398, 458) the dragged fish is at (398, 508).
const Vec2 kIntoTheHole(398, 458); // the dragged fish rides 50 above the finger, over the hole

class FishCannonTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Minigame1>(1);
        ASSERT_NE(game, nullptr);
    }

    // Index 3 is the fish the tests load with; index 0, at the bottom, cannot be picked.
    Vec2 heapFish(int i) const { return game->Img_Heap_Fish[i]->getPosition(); }

    // Picks the top heap fish and drags it into the hole; the finger lifts there.
    void loadFish()
    {
        // The move loads the fish and the lift after it does not fire, so this returns with a
        // loaded fish and no finger down, as shootAt() needs.
        touchDown(heapFish(3));
        touchMove(kIntoTheHole);
        touchUp(kIntoTheHole);
    }
    // A point the barrel turns to at the angle (degrees, clockwise from up).
    Vec2 aimPoint(float angle) const
    {
        // The angle counts clockwise from straight up, so sine gives x and cosine gives y. At 30
        // degrees the point is 150 right of and about 260 above the cannon.
        float a = angle * kPi / 180;
        return game->Img_Cannon->getPosition() + Vec2(300 * std::sin(a), 300 * std::cos(a));
    }
    void shootAt(float angle)
    {
        // The touch turns the barrel and the lift fires; using one point for both keeps the aim
        // unchanged.
        touchDown(aimPoint(angle));
        touchUp(aimPoint(angle));
    }
    // Where a shot at the angle would leave the barrel, in the game layer.
    float launchX(float angle)
    {
        // The loaded fish is placed relative to the cannon, so its position in the game layer
        // depends on the rotation. The barrel is turned only for the calculation and put back,
        // leaving the game's aim as it was.
        float before = game->Img_Cannon->getRotation();
        game->Img_Cannon->setRotation(angle);
        float x = game->convertToNodeSpace(
                          game->Img_Cannon->convertToWorldSpace(game->Img_Loaded_Fish->getPosition()))
                      .x;
        game->Img_Cannon->setRotation(before);
        return x;
    }
    // The angle (0.1 degree steps) whose shot lands at the middle of the mouth.
    float angleForMouth()
    {
        float target = game->MouthRect().getMidX();
        float best = 0;
        // Tries the barrel's range of 0 to 50 degrees and keeps the angle whose launch point plus
        // jump length comes nearest to the target. The launch point has to be worked out anew for
        // each angle because the muzzle moves as the barrel turns. On a tie the smaller angle
        // stays.
        for (float a = 0; a <= 50; a += 0.1f)
            if (std::fabs(launchX(a) + Minigame1::JumpLength(a) - target) <
                std::fabs(launchX(best) + Minigame1::JumpLength(best) - target))
                best = a;
        return best;
    }
    // Rising and diving run as actions on the crocodile, so none running means it stands.
    bool crocStill() const { return game->Skl_Crocodile->getNumberOfRunningActions() == 0; }
    // Waits until input is on, the crocodile stands and does not rest, then loads and shoots at it.
    void shootAtCrocodile()
    {
        // A fish is down about 0.7 s after the shot, so more than 1.5 s before the next dive
        // leaves time to load and land. The wait ends after 12 s even if the conditions are not
        // met; the shot is then fired anyway, and the caller's star check decides.
        for (int f = 0; f < 60 * 12 && !(dispatcher()->isEnabled() && crocStill() && !game->Is_Croc_Resting &&
                                           game->Skl_Crocodile->getPositionX() > 0 && secondsToNextMove() > 1.5);
             ++f)
            advance();
        loadFish();
        shootAt(angleForMouth());
    }
    // Seconds until the crocodile's next dive (every 8 s from the start).
    double secondsToNextMove() const
    {
        // At 10 s this gives 6; exactly on a multiple of 8 it gives 8, not 0. It counts from the
        // director's total time, so it fits only while the game began at about time zero.
        double t = director()->getTotalTime();
        return 8 - std::fmod(t, 8.0);
    }

    Minigame1* game = nullptr;
};

TEST_F(FishCannonTest, AHeapFishLoadsAtTheHoleAndTheLoadingLiftDoesNotFire)
{
    touchDown(heapFish(3));
    EXPECT_EQ(audioLog().effectsPlayed("Fish Pick Tap.mp3"), 1);
    // Tag 1 marks the fish as held by the finger; it is 0 again once the fish is let go.
    EXPECT_EQ(game->Img_Drag_Fish->getTag(), 1);
    touchMove(Vec2(300, 300));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_EQ(game->Img_Drag_Fish->getPosition(), Vec2(300, 350));
    EXPECT_FALSE(game->Is_Fish_Loaded);
    touchMove(kIntoTheHole);
    // Loaded during the move, with the finger still down.
    EXPECT_TRUE(game->Is_Fish_Loaded);
    EXPECT_TRUE(game->Img_Loaded_Fish->isVisible());
    EXPECT_FALSE(game->Img_Drag_Fish->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("Fish Put In Top Hole.mp3"), 1);
    touchUp(kIntoTheHole);
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_TRUE(game->Img_Loaded_Fish->isVisible()) << "the lift that loaded it does not fire";
    EXPECT_EQ(audioLog().effectsPlayed("Top Sound.mp3"), 0);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(FishCannonTest, AHeapTouchWhileLoadedAimsInsteadOfPicking)
{
    loadFish();
    touchDown(heapFish(3));
    EXPECT_EQ(audioLog().effectsPlayed("Fish Pick Tap.mp3"), 1) << "only the first pick";
    EXPECT_EQ(game->Img_Drag_Fish->getTag(), 0);
    EXPECT_EQ(game->Img_Cannon->getTag(), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    touchUp(heapFish(3));
    EXPECT_EQ(audioLog().effectsPlayed("Top Sound.mp3"), 1) << "the lift fires";
    // A point left of the barrel asks for a negative angle, which is clamped to 0.
    EXPECT_FLOAT_EQ(game->Img_Cannon->getRotation(), 0) << "the heap lies left of the barrel";
}

TEST_F(FishCannonTest, AFishLetGoOffTheHoleGlidesAwayAndTheHeapStays)
{
    touchDown(heapFish(2));
    touchMove(Vec2(600, 300));
    touchUp(Vec2(600, 300));
    EXPECT_EQ(game->Img_Drag_Fish->getTag(), 0);
    EXPECT_FALSE(game->Is_Fish_Loaded);
    // The sound falls between 0.15 and 0.25 s after the lift, and by 0.35 s the fish is hidden at
    // its resting place.
    advanceSeconds(0.15);
    EXPECT_EQ(audioLog().effectsPlayed("fish left.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("fish left.mp3"), 1);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Img_Drag_Fish->getPosition(), Vec2(196, 243));
    EXPECT_FALSE(game->Img_Drag_Fish->isVisible());
    EXPECT_EQ(game->Img_Drag_Fish->getLocalZOrder(), 2);
    // The dragged fish is a separate sprite, so picking from the heap uses none of it up.
    for (Sprite* fish : game->Img_Heap_Fish)
        EXPECT_TRUE(fish->isVisible());
    // The bottom fish only decorates the heap.
    touchDown(heapFish(0) + Vec2(-20, -10));
    EXPECT_EQ(game->Img_Drag_Fish->getTag(), 0);
}

// One aim: the finger may point outside the barrel's range, so -30 is expected to give 0 and 80 to
// give 50.
struct AimCase {
    float angle;    // where the finger points
    float rotation; // the barrel's rotation after the clamp
    float height;   // the jump height at that rotation
};

void PrintTo(const AimCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "angle " << c.angle << " rotation " << c.rotation << " height " << c.height;
}

class FishCannonAimTest : public FishCannonTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(FishCannonAimTest, TheBarrelClampsAndTheJumpFollowsTheAngle)
{
    const AimCase& c = GetParam();
    loadFish();
    touchDown(aimPoint(c.angle));
    EXPECT_NEAR(game->Img_Cannon->getRotation(), c.rotation, 0.1) << "the barrel bobs a little";
    // Taken between the touch and the lift, when the barrel has turned but the loaded fish has not
    // been fired.
    Vec2 from = game->convertToNodeSpace(game->Img_Cannon->convertToWorldSpace(game->Img_Loaded_Fish->getPosition()));
    touchUp(aimPoint(c.angle));
    EXPECT_EQ(game->Img_Cannon->getTag(), 0);
    EXPECT_NEAR(game->Shot_Angle, c.rotation, 0.1);
    // The height comes in steps and the cases keep clear of the steps at 20 and 40, so a small bob
    // of the barrel cannot change it.
    EXPECT_FLOAT_EQ(Minigame1::JumpHeight(game->Shot_Angle), c.height);
    EXPECT_FALSE(dispatcher()->isEnabled()) << "input off after a shot";
    EXPECT_FALSE(game->Img_Loaded_Fish->isVisible());
    EXPECT_NEAR(game->Img_Flying_Fish->getPositionX(), from.x, 0.5);
    advanceSeconds(0.7);
    // The jump covers 18 units a degree plus 20: 560 at 30 degrees, and 20 with the barrel
    // upright.
    EXPECT_NEAR(game->Img_Flying_Fish->getPositionX(), from.x + 18 * c.rotation + 20, 0.5);
    EXPECT_NEAR(game->Img_Flying_Fish->getPositionY(), 320, 0.5);
    advanceSeconds(2.25);
    EXPECT_FALSE(dispatcher()->isEnabled());
    advanceSeconds(0.1);
    EXPECT_TRUE(dispatcher()->isEnabled()) << "3 s after the shot";
    advanceSeconds(0.7);
    EXPECT_EQ(game->Img_Flying_Fish->getPosition(), Vec2(100000, 100000)) << "parked 3.65 s after the shot";
}

// The 100 added to the angle keeps a minus sign, which GoogleTest does not accept, out of the
// name: -30 becomes finger_70.
INSTANTIATE_TEST_SUITE_P(FishCannon, FishCannonAimTest,
                         ::testing::Values(AimCase{-30, 0, 250}, AimCase{10, 10, 250}, AimCase{30, 30, 220},
                                           AimCase{45, 45, 170}, AimCase{80, 50, 170}),
                         [](const auto& info) { return "finger_" + std::to_string(int(info.param.angle) + 100); });

TEST_F(FishCannonTest, TheJumpHeightsAtTheirBounds)
{
    // The upper end belongs to the step: 20 still gives 250 and 40 still gives 220.
    EXPECT_FLOAT_EQ(Minigame1::JumpHeight(20), 250);
    EXPECT_FLOAT_EQ(Minigame1::JumpHeight(20.01f), 220);
    EXPECT_FLOAT_EQ(Minigame1::JumpHeight(40), 220);
    EXPECT_FLOAT_EQ(Minigame1::JumpHeight(40.01f), 170);
    EXPECT_FLOAT_EQ(Minigame1::JumpHeight(50), 170);
    EXPECT_FLOAT_EQ(Minigame1::JumpLength(50), 920);
}

TEST_F(FishCannonTest, TheCrocodileRisesAtItsPlaceAndMovesEveryEightSeconds)
{
    float x = game->Skl_Crocodile->getPositionX();
    EXPECT_GE(x, 594);
    EXPECT_LE(x, 900);
    EXPECT_FLOAT_EQ(game->Img_Croc_Ripple->getPositionX(), x);
    advanceSeconds(1.05);
    EXPECT_FLOAT_EQ(game->Skl_Crocodile->getPositionY(), 270);
    EXPECT_TRUE(crocStill());
    // 8.05 s after the start the dive has begun; one second later the crocodile is down at 150,
    // and by 11.1 s it stands at 270 again.
    advanceSeconds(7);
    EXPECT_FALSE(crocStill());
    advanceSeconds(1);
    EXPECT_FLOAT_EQ(game->Skl_Crocodile->getPositionY(), 150);
    advanceSeconds(2.05);
    EXPECT_TRUE(crocStill());
    EXPECT_FLOAT_EQ(game->Skl_Crocodile->getPositionY(), 270);
    EXPECT_FLOAT_EQ(game->Img_Croc_Ripple->getPositionX(), game->Skl_Crocodile->getPositionX());
}

TEST_F(FishCannonTest, NoEatWhileTheCrocodileMovesOrRests)
{
    // While it rises at the start the crocodile eats nothing, even at its mouth.
    Vec2 mouth = game->MouthRect().origin + Vec2(25, 120 + 40);
    // The mouth moves with the rising crocodile, so the fish is put back into it before every
    // frame. 58 frames are about 0.97 s, just short of the end of the rise.
    for (int f = 0; f < 58; ++f) {
        game->Img_Flying_Fish->setPosition(game->MouthRect().origin + Vec2(25, 40));
        advance();
    }
    EXPECT_EQ(game->Star_Count, 0);
    // This point was computed before the rise; its extra 120 is the climb from 150 to 270, which
    // puts it 40 above the origin of the raised mouth.
    game->Img_Flying_Fish->setPosition(mouth);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Star_Count, 1) << "once it stands still";
    EXPECT_EQ(audioLog().effectsPlayed("Crocodile Eat.mp3"), 1);
    EXPECT_EQ(game->Img_Flying_Fish->getPosition(), Vec2(100000, 100000));
    EXPECT_TRUE(game->Is_Croc_Resting);

    // The eat parked the fish far away, so it has to be put back. It then waits in the mouth until
    // the rest ends, and the whole test is over at about 6 s, before the dive at 8 s would move
    // the mouth.
    game->Img_Flying_Fish->setPosition(game->MouthRect().origin + Vec2(25, 40));
    advanceSeconds(3.9);
    EXPECT_EQ(game->Star_Count, 1) << "within 4 s of an eat";
    advanceSeconds(0.15);
    EXPECT_EQ(game->Star_Count, 2);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[1]->getScale(), 0) << "the star grows in after 0.5 s";
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[1]->getScale(), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 2);
}

TEST_F(FishCannonTest, ThreeEatenFishWinAndTheResultFollowsThreeSecondsLater)
{
    for (int star = 1; star <= Minigame1::kStars; ++star) {
        shootAtCrocodile();
        // Gives the shot up to a second to land, so a miss fails the assertion below instead of
        // looping on.
        for (int f = 0; f < 60 && game->Star_Count < star; ++f)
            advance();
        ASSERT_EQ(game->Star_Count, star);
    }
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 0);
    // The win stops input at once, but the burst comes a frame later; the waits after it are
    // counted from there.
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1) << "the phase-complete burst";
    advanceSeconds(1.95);
    EXPECT_FALSE(levelcompleted);
    advanceSeconds(0.1);
    EXPECT_TRUE(levelcompleted);
    advanceSeconds(0.85);
    EXPECT_TRUE(sceneIs<Minigame1>());
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
}

TEST_F(FishCannonTest, TheCatWearsTheOutfitAndTheBirdFlightsKeepTheirScale)
{
    EXPECT_EQ(game->Skl_Cat->getCurrent(0)->getAnimation()->getName(), "MN_1_Idle_EB");
    EXPECT_FLOAT_EQ(game->Skl_Cat->getScaleX(), 0.25f);
    advanceSeconds(0.55);
    // The minus sign mirrors the bird and its size stays 0.8, so a turn must change only the sign.
    EXPECT_FLOAT_EQ(game->Img_Bird->getScaleX(), -0.8f) << "the first flight goes left";
    EXPECT_GE(game->Img_Bird->getPositionY(), 650);
    EXPECT_LE(game->Img_Bird->getPositionY(), 750);
}

} // namespace

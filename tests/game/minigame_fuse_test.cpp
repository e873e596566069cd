// Fuses: lighting by the runner, putting out and the burn time left, the
// relight by a spark, the blast and its restart, and the two wins.
#include <set>

#include "minigames/Minigame8.h"
#include "minigames_fixture.h"

namespace {

using minigames_test::MiniGamesTest;

constexpr float kFootX[Minigame8::kFuses] = {139, 493, 884};
// The nearest feet are 161 and 193 units off, too far for the runner to light either fuse.
constexpr float kAway = 300;  // between the feet of fuses 0 and 1
// Indexed by the game's Target_Index: index 3, for one, must send the runner to x 957.
constexpr int kTargetX[5] = {0, 670, 73, 957, 400};

// The runner is held away from the feet from the start, so a fuse is lit when a test asks for it
// and not by a chance run.
class FuseGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Minigame8>(7);
        ASSERT_NE(game, nullptr);
        holdRunnerAt(kAway);
    }
    // The runner stands still at x (no new run starts while it counts as running).
    void holdRunnerAt(float x)
    {
        game->Is_Running = true;
        game->Skl_Runner->stopAllActions();
        game->Skl_Runner->setPositionX(x);
    }
    // The runner passes fuse i's foot for a frame and goes back out of reach.
    void passFoot(int i)
    {
        // One frame at the foot is enough for the game to notice the runner. Moving him away at
        // once keeps a later put-out from being followed by an unwanted relight.
        holdRunnerAt(kFootX[i]);
        advance();
        holdRunnerAt(kAway);
    }
    void tapFlame(int i) { tap(game->Img_Flame[i]->getPosition()); }
    // Percent of the fuse already burnt; Fuse_Unburnt shows the rest, so the two add up to about
    // 100.
    float burnt(int i) const { return game->Fuse_Burnt[i]->getPercentage(); }

    Minigame8* game = nullptr;
};

TEST_F(FuseGameTest, AFuseStaysUnlitUntilTheRunnerPassesItsFoot)
{
    advanceSeconds(2);
    for (int i = 0; i < Minigame8::kFuses; ++i) {
        EXPECT_FALSE(game->Img_Flame[i]->isVisible()) << i;
        EXPECT_FLOAT_EQ(burnt(i), 0) << i;
    }
    passFoot(1);
    EXPECT_TRUE(game->Img_Flame[1]->isVisible());
    EXPECT_TRUE(game->First_Lit[1]);
    EXPECT_EQ(audioLog().effectsPlayed("Rope Burn Start.mp3"), 1);
    EXPECT_FALSE(game->Img_Flame[0]->isVisible());
    advanceSeconds(3);
    // Three of the fuse's 15 s are 20 %, which leaves 80 on the other bar.
    EXPECT_NEAR(burnt(1), 100.0f * 3 / 15, 1);
    EXPECT_NEAR(game->Fuse_Unburnt[1]->getPercentage(), 100 - 100.0f * 3 / 15, 1);
    passFoot(1);
    EXPECT_EQ(audioLog().effectsPlayed("Rope Burn Start.mp3"), 1) << "a burning fuse is not lit again";
}

TEST_F(FuseGameTest, TheRunnerNeverHeadsBackToTheXItHasJustReached)
{
    // Clearing the flag undoes the hold from SetUp, so the next frame picks a target and starts a
    // run.
    game->Is_Running = false;
    // 362 is none of the five targets, so the first run has some way to go whichever is picked.
    game->Skl_Runner->setPositionX(362);
    std::set<int> seen;
    advance();
    for (int run = 0; run < 5; ++run) {
        ASSERT_TRUE(game->Is_Running);
        int target = game->Target_Index;
        seen.insert(target);
        EXPECT_NE(target, game->Prev_Target_Index);
        EXPECT_EQ(game->Target_X, kTargetX[target]);
        // A positive scale faces left, toward a target at or below the runner's x. Just the sign
        // is compared, because the runner shrinks during the game.
        EXPECT_FLOAT_EQ(game->Skl_Runner->getScaleX() > 0 ? 1.0f : -1.0f,
                        game->Skl_Runner->getPositionX() >= game->Target_X ? 1.0f : -1.0f);
        // The run's end and the next run's start fall in one frame.
        int frames = 0;
        // Is_Running cannot show the end of a run, as the next run sets it again in the same
        // frame. The previous target taking this run's index can.
        while (frames < 200 && game->Prev_Target_Index != target) {
            advance();
            ++frames;
        }
        EXPECT_NEAR(frames, 150, 1) << "every run takes 2.5 s";
        // The next run has started but not yet moved him, so he stands exactly on the target just
        // reached.
        EXPECT_FLOAT_EQ(game->Skl_Runner->getPositionX(), float(kTargetX[target]));
    }
    EXPECT_GE(seen.size(), 2u);
}

// How far the fuse had burnt when put out, in percent, and the whole seconds the rest must then
// take.
struct PutOutCase {
    float percent;
    int burnTime;
};

void PrintTo(const PutOutCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << c.percent << " % burn " << c.burnTime;
}

class FusePutOutTest : public FuseGameTest, public ::testing::WithParamInterface<PutOutCase> {};

TEST_P(FusePutOutTest, ThePutOutFlameBurnsTheRestIn6Or7Seconds)
{
    const PutOutCase& c = GetParam();
    passFoot(0);
    // The burn must be stopped first, or it would overwrite the percentage set on the next line.
    game->Fuse_Burnt[0]->stopAllActions();
    game->Fuse_Burnt[0]->setPercentage(c.percent);
    tapFlame(0);
    EXPECT_EQ(game->Put_Out_Count, 1);
    EXPECT_EQ(game->Burn_Time[0], c.burnTime);
    EXPECT_TRUE(game->Is_Put_Out[0]);
    EXPECT_FALSE(game->Img_Flame[0]->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("Fire Off with Finger.mp3"), 1);
    advanceSeconds(1);
    EXPECT_FLOAT_EQ(burnt(0), c.percent) << "the bars stay where they stopped";
    tapFlame(0);
    EXPECT_EQ(game->Put_Out_Count, 1) << "a hidden flame takes no tap";

    passFoot(0);  // the spark runs up and spins 0.6 s, then the flame burns on from where it stopped
    // The spark is still spinning at this point: the fuse no longer counts as put out, yet its
    // flame is hidden. The next 0.1 s passes the 0.6 s mark.
    advanceSeconds(0.55);
    EXPECT_FALSE(game->Is_Put_Out[0]);
    EXPECT_FALSE(game->Img_Flame[0]->isVisible());
    advanceSeconds(0.1);
    EXPECT_TRUE(game->Img_Flame[0]->isVisible());
    EXPECT_FLOAT_EQ(game->Img_Flame[0]->getPositionX(), game->Flame_Pos[0].x);
    EXPECT_NEAR(game->Img_Flame[0]->getPositionY(), game->Flame_Pos[0].y, 10);
    // The fraction is dropped, so a fuse put out at 33.9 burns on from 33.
    float from = float(int(c.percent));
    // Half the burn time covers half of what is left: from 34 with 7 s, 3.5 s later the bar is
    // near 34 + 33 = 67.
    advanceSeconds(c.burnTime / 2.0);
    EXPECT_NEAR(burnt(0), from + (100 - from) / 2, 1.5);
}

// The limit lies at 34, and 33.9 still gives 6 because its fraction does not count. The names use
// the percent times 10, since 33 and 33.9 would otherwise both be p_33, and gtest refuses equal
// names.
INSTANTIATE_TEST_SUITE_P(Fuse, FusePutOutTest,
                         ::testing::Values(PutOutCase{0, 6}, PutOutCase{33, 6}, PutOutCase{33.9f, 6},
                                           PutOutCase{34, 7}, PutOutCase{90, 7}),
                         [](const auto& info) { return "p_" + std::to_string(int(info.param.percent * 10)); });

TEST_F(FuseGameTest, OnlyTheFirstFuseUnderTheTouchIsPutOut)
{
    passFoot(0);
    passFoot(1);
    // The flame's own movement is stopped so that it stays where it is put, right over flame 0.
    game->Img_Flame[1]->stopAllActions();
    game->Img_Flame[1]->setPosition(game->Img_Flame[0]->getPosition());
    tapFlame(0);
    EXPECT_TRUE(game->Is_Put_Out[0]);
    EXPECT_FALSE(game->Is_Put_Out[1]);
}

TEST_F(FuseGameTest, TwoSparksWithinHalfASecondEachRelightTheirOwnFuse)
{
    passFoot(0);
    passFoot(1);
    tapFlame(0);
    tapFlame(1);
    passFoot(0);
    passFoot(1);  // the second spark starts before the first has arrived
    EXPECT_EQ(game->Relight_Index, 2);
    // Both sparks take about 0.6 s and start close together, so both have arrived by now.
    advanceSeconds(0.75);
    EXPECT_FALSE(game->Is_Put_Out[0]);
    EXPECT_FALSE(game->Is_Put_Out[1]);
    EXPECT_TRUE(game->Img_Flame[0]->isVisible()) << "fuse 0 burns on without the runner passing again";
    EXPECT_TRUE(game->Img_Flame[1]->isVisible());
}

TEST_F(FuseGameTest, OnceASparkHasArrivedUnlitFusesLightWithoutTheirSound)
{
    passFoot(0);
    tapFlame(0);
    passFoot(0);
    advanceSeconds(0.7);
    EXPECT_TRUE(game->Img_Flame[2]->isVisible()) << "lit by the relighting, the runner never there";
    EXPECT_FALSE(game->First_Lit[2]);
    // Fuse 0 was passed twice, and a count of 2 leaves no sound for fuse 2.
    EXPECT_EQ(audioLog().effectsPlayed("Rope Burn Start.mp3"), 2);
}

TEST_F(FuseGameTest, AFuseBurntThroughBlastsAndAFreshGameStarts)
{
    passFoot(2);
    game->Put_Out_Count = 3;  // marks this game apart from the fresh one
    // The blast comes once more than 99 % is burnt, and 99 % of 15 s is 14.85 s, so nothing may
    // happen yet.
    advanceSeconds(14.7);
    EXPECT_FALSE(game->Is_Game_Over);
    int frames = 0;
    for (; frames < 60 && !game->Is_Game_Over; ++frames)
        advance();
    ASSERT_TRUE(game->Is_Game_Over) << "about 14.9 s after the lighting";
    EXPECT_GT(burnt(2), 99);
    EXPECT_EQ(audioLog().effectsPlayed("Blast.mp3"), 1);
    EXPECT_FALSE(levelcompleted);
    // The restart comes about 1.5 s after the blast: at 1.4 s the old game is still on top, at
    // 1.55 s a new one has replaced it.
    advanceSeconds(1.4);
    EXPECT_EQ(topLayer<Minigame8>(), game);
    advanceSeconds(0.15);
    auto* fresh = topLayer<Minigame8>();
    ASSERT_NE(fresh, nullptr);
    // The count set to 3 above tells the games apart. Comparing pointers would not do, since a new
    // object may take the freed one's address.
    EXPECT_EQ(fresh->Put_Out_Count, 0) << "a fresh game";
    EXPECT_FALSE(fresh->Img_Flame[2]->isVisible());
    EXPECT_FALSE(fresh->Is_Game_Over);
    EXPECT_FALSE(sceneIs<CommonScreen>());
}

TEST_F(FuseGameTest, ABlastDueWithAWinInOneFrameComesFirstAndBlocksIt)
{
    passFoot(0);
    // With the fuse held at 99.5 and the count at the winning number, both endings fall due in the
    // next frame.
    game->Fuse_Burnt[0]->stopAllActions();
    game->Fuse_Burnt[0]->setPercentage(99.5f);
    game->Put_Out_Count = Minigame8::kWinningPutOuts;
    advance();
    EXPECT_TRUE(game->Is_Game_Over);
    EXPECT_EQ(audioLog().effectsPlayed("Blast.mp3"), 1);
    EXPECT_FALSE(levelcompleted);
    // Long enough for the 1 s win delay and the 1.5 s restart, so whichever ending was chosen has
    // played out.
    advanceSeconds(2);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    EXPECT_FALSE(sceneIs<CommonScreen>());
    EXPECT_TRUE(sceneIs<Minigame8>());
}

TEST_F(FuseGameTest, TheSeventeenthPutOutWinsAndNoBlastFollows)
{
    // The first spark also lights the other fuses, and they burn on untouched. Sixteen waits of
    // 0.7 s make 11.2 s, which ends the loop before their 14.85 s are up. Longer waits could bring
    // a blast first.
    for (int k = 1; k <= Minigame8::kWinningPutOuts; ++k) {
        passFoot(0);
        // The first pass lights the fuse at once. From the second on the fuse has been put out, so
        // the pass sends a spark and the flame needs time to return.
        if (!game->Img_Flame[0]->isVisible())
            advanceSeconds(0.7);  // the spark's run up and spin
        ASSERT_TRUE(game->Img_Flame[0]->isVisible()) << k;
        tapFlame(0);
        ASSERT_EQ(game->Put_Out_Count, k);
    }
    // The win is noticed in the frame after the last put-out, not in the tap itself.
    advance();
    EXPECT_TRUE(game->Is_Game_Over);
    EXPECT_TRUE(levelcompleted);
    game->Fuse_Burnt[1]->setPercentage(100);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Blast.mp3"), 0) << "after a win no blast";
    advanceSeconds(1.05);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    advance();
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

TEST_F(FuseGameTest, OutlastingTheShrinkingRunnerWinsWithFewerPutOuts)
{
    // No fuse is lit, as the runner stays away from the feet. He shrinks even though SetUp stopped
    // his actions, and the win falls between frames 2660 and 2670, some 44.4 s in.
    advance(2660);
    EXPECT_FALSE(game->Is_Game_Over);
    advance(10);
    EXPECT_TRUE(game->Is_Game_Over);
    EXPECT_LE(game->Skl_Runner->getScaleY(), 0.2f);
    EXPECT_TRUE(levelcompleted);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    // A fuse burnt through after the win must be ignored, just as after a win by put-outs.
    game->Fuse_Burnt[0]->setPercentage(100);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Blast.mp3"), 0);
    advanceSeconds(1.05);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

} // namespace

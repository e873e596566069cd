// Rocket swap: the shapes' draws, picking and swapping rockets, a match and
// its star, the shapes reaching the rockets, and five matches in a row.
#include <set>

#include "minigames/MiniGame12.h"
#include "minigames_fixture.h"

namespace {

using minigames_test::MiniGamesTest;

constexpr int kRockets = MiniGame12::kRockets;

// Plays real turns: rockets are tapped into place under the falling shapes, time is moved forward,
// and stars, sounds and positions are checked. Rocket kind k belongs under Img_Shape[k - 1], and a
// turn is matched when every rocket shares its shape's x. Where a certain draw is needed, the
// random generator is seeded first; otherwise the helpers read the columns from the shapes and
// work with whatever was drawn.
class RocketGameTest : public MiniGamesTest {
protected:
    // The base set-up has to come first. A failed ASSERT here makes GoogleTest skip the test body,
    // so no test runs with a null game.
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame12>(11);
        ASSERT_NE(game, nullptr);
    }

    // Kinds count from 1, as in Pick_First, where 0 stands for no pick; the array counts from 0.
    SkeletonAnimation* rocket(int kind) const { return game->Skl_Rocket[kind - 1]; }
    void tapRocket(int kind) { tap(centreOnScreen(rocket(kind))); }

    // The arrangement row the shapes stand in, -1 for none.
    int shapeRow() const
    {
        // Exact float comparison works because the shapes take their x straight from this table
        // and sink in y only.
        for (int r = 0; r < MiniGame12::kArrangements; ++r) {
            bool same = true;
            for (int i = 0; i < kRockets; ++i)
                same &= game->Img_Shape[i]->getPositionX() == MiniGame12::kArrangementX[r][i];
            if (same)
                return r;
        }
        return -1;
    }

    // The rocket standing in column x, 0 for none.
    int rocketInColumn(float x) const
    {
        // A rocket in the middle of a swap equals no column, so call this only once the rockets
        // stand still.
        for (int k = 1; k <= kRockets; ++k)
            if (rocket(k)->getPositionX() == x)
                return k;
        return 0;
    }

    // Swaps rockets by taps until each stands under its shape; the last swap
    // ends, the match test has not run yet.
    void bringRocketsUnderShapes()
    {
        // Each pass puts rocket k in place for good, because no later rocket wants that column.
        // Say rockets 1, 2, 3 stand in columns A, B, C and belong in B, C, A: swapping 1 with 2
        // gives 2, 1, 3, swapping 2 with 3 gives 3, 1, 2, and rocket 3 is already home.
        for (int k = 1; k <= kRockets; ++k) {
            float column = game->Img_Shape[k - 1]->getPositionX();
            if (rocket(k)->getPositionX() == column)
                continue;
            int other = rocketInColumn(column);
            // A failed ASSERT leaves only this helper, and the calling test carries on.
            ASSERT_NE(other, 0);
            tapRocket(k);
            tapRocket(other);
            // Lets the swap finish, since taps made during it are ignored.
            advanceSeconds(0.2);
            ASSERT_EQ(rocket(k)->getPositionX(), column);
        }
    }

    // A whole matched turn from a fresh draw; returns with the next turn drawn.
    void matchTurn()
    {
        int stars = game->Star_Count;
        bringRocketsUnderShapes();
        // One frame is enough for the match test to see the rockets in place.
        advance();
        ASSERT_EQ(game->Star_Count, stars + 1);
        // Covers both the new draw 0.5 s after the match and the 2 s pause of the match test. On
        // return the new turn is therefore about 1.5 s old.
        advanceSeconds(2.0);  // the match test runs again
    }

    MiniGame12* game = nullptr;
};

TEST_F(RocketGameTest, EachDrawPutsTheShapesInItsRowAndAFreshGameNeverStartsMatched)
{
    std::set<int> rows;
    for (uint64_t s = 1; rows.size() < MiniGame12::kArrangements && s < 200; ++s) {
        // The first seeding reveals the number the draw will use, and the second rewinds the
        // generator so that randomPosition() gets the same one. Masking with 3 gives a row from 0
        // to 3.
        seed(s);
        int expected = int(randomU32() & 3);
        seed(s);
        game->randomPosition();
        // A draw equal to the rockets' order would be replaced and miss its expected row, so this
        // also shows that the starting order is none of the four rows.
        ASSERT_EQ(shapeRow(), expected) << "seed " << s;
        rows.insert(expected);
        for (int i = 0; i < kRockets; ++i) {
            EXPECT_FLOAT_EQ(game->Shape_Pos[i].y, 1020);
            EXPECT_TRUE(game->Img_Shape[i]->isVisible());
        }
    }
    EXPECT_EQ(rows.size(), 4u) << "every row drawn";
    EXPECT_FALSE(game->Turn_Decided);
}

TEST_F(RocketGameTest, ADrawEqualToTheRocketsOrderIsDrawnAgain)
{
    for (int r = 0; r < MiniGame12::kArrangements; ++r) {
        // Puts the rockets in the order of row r, so that drawing r would start the turn already
        // matched.
        for (int k = 1; k <= kRockets; ++k)
            rocket(k)->setPositionX(MiniGame12::kArrangementX[r][k - 1]);
        uint64_t s = 1;
        // Looks for a seed whose first draw is r, which forces the rejected draw to happen.
        for (;; ++s) {
            seed(s);
            if (int(randomU32() & 3) == r)
                break;
        }
        seed(s);
        game->randomPosition();
        EXPECT_NE(shapeRow(), r);
        // The first check alone would also pass if the shapes stood in no row at all.
        EXPECT_NE(shapeRow(), -1);
    }
}

TEST_F(RocketGameTest, TheShapesSinkNineHundredInFifteenSeconds)
{
    // 900 in 15 s is 60 a second, so after 7.5 s the shapes have sunk 450, from 1020 to 570.
    advanceSeconds(7.5);
    for (Sprite* shape : game->Img_Shape)
        EXPECT_NEAR(shape->getPositionY(), 570, 2);
    EXPECT_FLOAT_EQ(game->getScaleX(), 0.8f) << "the layer is squeezed; the taps below hit through it";
}

TEST_F(RocketGameTest, TapsOnATheAAgainThenBMakeOneSwap)
{
    Vec2 a = rocket(1)->getPosition();
    Vec2 b = rocket(2)->getPosition();
    tapRocket(1);
    tapRocket(1);
    EXPECT_EQ(game->Pick_Count, 1) << "the second tap on A is not counted";
    EXPECT_EQ(audioLog().effectsPlayed("Shape Tap.mp3"), 1);
    tapRocket(2);
    EXPECT_EQ(audioLog().effectsPlayed("Shape Move.mp3"), 1);
    // The pick is cleared as soon as the swap starts, before either rocket has arrived.
    EXPECT_EQ(game->Pick_Count, 0);
    EXPECT_EQ(game->Pick_First, 0);
    advanceSeconds(0.2);
    EXPECT_EQ(rocket(1)->getPosition(), b);
    EXPECT_EQ(rocket(2)->getPosition(), a);
}

TEST_F(RocketGameTest, ATapDuringTheSwapIsIgnored)
{
    tapRocket(1);
    tapRocket(2);
    // No time has passed since the second tap, so the swap is still running. The two tap sounds
    // counted next belong to rockets 1 and 2.
    tapRocket(3);
    EXPECT_EQ(audioLog().effectsPlayed("Shape Tap.mp3"), 2);
    EXPECT_EQ(game->Pick_Count, 0);
    advanceSeconds(0.2);
    tapRocket(3);
    EXPECT_EQ(audioLog().effectsPlayed("Shape Tap.mp3"), 3);
    EXPECT_EQ(game->Pick_First, 3);
}

TEST_F(RocketGameTest, AMatchLightsAStarAndTheNextTurnStartsHalfASecondLater)
{
    bringRocketsUnderShapes();
    advance();
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_TRUE(game->Turn_Decided);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "Fullstar.png");
    EXPECT_EQ(game->Img_Star[1]->getFileName(), "Blankstar.png");
    EXPECT_EQ(audioLog().effectsPlayed("Fire Crackers For Match Shape.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    EXPECT_EQ(logCount("start count 1"), 1);
    for (int i = 0; i < kRockets; ++i) {
        EXPECT_FALSE(game->Img_Shape[i]->isVisible());
        EXPECT_EQ(game->Img_Light[i]->getOpacity(), 255);
        // Where the shape was at the match; hidden, it sank one more frame since.
        EXPECT_EQ(game->Prtcl_Fire[i]->getPositionX(), game->Img_Shape[i]->getPositionX());
        // At 60 a second a shape sinks 1 per frame at 60 frames a second, and the 0.01 allows for
        // rounding.
        EXPECT_NEAR(game->Prtcl_Fire[i]->getPositionY(), game->Img_Shape[i]->getPositionY(), 1.01);
    }
    advanceSeconds(0.45);
    EXPECT_TRUE(game->Turn_Decided);
    advanceSeconds(0.1);
    EXPECT_FALSE(game->Turn_Decided) << "the next turn has started";
    EXPECT_TRUE(game->Img_Shape[0]->isVisible());
    EXPECT_NE(shapeRow(), -1);
    // This is 0.85 s after the match, just past the end of the fade.
    advanceSeconds(0.3);
    EXPECT_EQ(game->Img_Light[0]->getOpacity(), 0) << "the lights fade out in 0.8 s";
}

TEST_F(RocketGameTest, TheMatchTestWaitsTwoSecondsAfterAMatch)
{
    bringRocketsUnderShapes();
    advance();
    ASSERT_EQ(game->Star_Count, 1);
    // The next turn is drawn by now. Four swaps of 0.2 s end at about 1.35 s, so the rockets are
    // in place while the match test is still paused.
    advanceSeconds(0.55);
    bringRocketsUnderShapes();
    advance();
    ASSERT_LT(game->Star_Count, 2) << "a second match needs at most four swaps, under 2 s";
    // Carries the time past the 2 s mark, and the waiting match is then counted without another
    // tap.
    advanceSeconds(2.0);
    EXPECT_EQ(game->Star_Count, 2);
}

TEST_F(RocketGameTest, ShapesReachingTheRocketsLoseEveryStarAndTheRocketsRunHome)
{
    matchTurn();
    matchTurn();
    ASSERT_EQ(game->Star_Count, 2);
    // The third turn began 0.5 s after the second match, 2 s ago.
    advanceSeconds(15 - 1.5 - 0.15);
    EXPECT_EQ(audioLog().effectsPlayed("Fire Crackers.mp3"), 0) << "not before the end of the fall";
    advanceSeconds(0.2);
    ASSERT_EQ(audioLog().effectsPlayed("Fire Crackers.mp3"), 1);
    EXPECT_TRUE(game->Turn_Decided);
    EXPECT_EQ(game->Star_Count, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Star Remove.mp3"), 1);
    for (int i = 0; i < MiniGame12::kStars; ++i)
        EXPECT_EQ(game->Img_Star[i]->getFileName(), "Blankstar.png");
    for (Sprite* shape : game->Img_Shape)
        EXPECT_FALSE(shape->isVisible());
    EXPECT_FALSE(game->Touch_Listener->isEnabled());
    // Touches return by 1.6 s after the loss, while the rockets need until about 2.1 s to be home.
    advanceSeconds(1.6);
    EXPECT_TRUE(game->Touch_Listener->isEnabled());
    advanceSeconds(0.5);
    for (int k = 1; k <= kRockets; ++k)
        EXPECT_EQ(rocket(k)->getPosition(), game->Rocket_Pos[k - 1]) << "home in the starting order";
    EXPECT_FALSE(game->Turn_Decided) << "the next turn began 1 s after the loss";
}

TEST_F(RocketGameTest, ARocketRunningHomeCannotBePicked)
{
    advanceSeconds(15);
    ASSERT_EQ(audioLog().effectsPlayed("Fire Crackers.mp3"), 1);
    advanceSeconds(1.6);  // touches are back, the rockets still run home
    ASSERT_TRUE(game->Touch_Listener->isEnabled());
    // A swap begun now would take its positions from rockets on the move and could leave them
    // between columns.
    tapRocket(1);
    tapRocket(2);
    EXPECT_EQ(audioLog().effectsPlayed("Shape Tap.mp3"), 0);
    advanceSeconds(0.5);
    for (int k = 1; k <= kRockets; ++k)
        EXPECT_EQ(rocket(k)->getPosition(), game->Rocket_Pos[k - 1]) << "no rocket stopped between columns";
    tapRocket(1);
    EXPECT_EQ(audioLog().effectsPlayed("Shape Tap.mp3"), 1) << "home again, it can be picked";
}

TEST_F(RocketGameTest, FiveMatchesInARowWinAfterALostTurnAndTheResultFollows)
{
    for (int i = 0; i < 4; ++i)
        matchTurn();
    ASSERT_EQ(game->Star_Count, 4);
    // The fifth turn is 1.5 s old, so it is lost after 13.5 s of this wait.
    advanceSeconds(15);
    ASSERT_EQ(game->Star_Count, 0) << "a lost turn with four stars leaves none";
    // Gives the rockets time to get home, because they cannot be picked before that.
    advanceSeconds(2.5);
    for (int i = 0; i < 4; ++i)
        matchTurn();
    // The last match is played step by step, since the 2 s wait in matchTurn() would run past the
    // change to the result screen.
    bringRocketsUnderShapes();
    advance();
    EXPECT_EQ(game->Star_Count, 5);
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    // The burst is looked for among the layer's children, as a particle system at z-order 10000.
    bool burst = false;
    for (Node* child : game->getChildren())
        burst |= dynamic_cast<ParticleSystem*>(child) && child->getLocalZOrder() == 10000;
    EXPECT_TRUE(burst);
    // A normal match would have started a new turn at 0.5 s, so at 0.6 s Turn_Decided would be
    // false again.
    advanceSeconds(0.6);
    EXPECT_TRUE(game->Turn_Decided) << "no new turn after the win";
    EXPECT_TRUE(sceneIs<MiniGame12>());
    advanceSeconds(0.25);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
}

TEST_F(RocketGameTest, EveryFiveSecondsOneRocketPlaysItsVariation)
{
    // Counts the rockets whose track 0 plays the named animation. getCurrent() returns null for an
    // empty track, and such a rocket counts as 0.
    auto playing = [this](const char* name) {
        int count = 0;
        for (int k = 1; k <= kRockets; ++k) {
            TrackEntry* entry = rocket(k)->getCurrent(0);
            count += entry && entry->getAnimation() && entry->getAnimation()->getName() == name ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(playing("Idle_EB"), kRockets);
    // Slightly more than 5 s, so that the frame in which the timer fires is included.
    advanceSeconds(5.02);
    EXPECT_EQ(playing("Random"), 1);
}

} // namespace

// Line sum: the draws, choosing one bar or two, the answer row, right and
// wrong answers, the taps that count, and the win.
#include <functional>

#include "minigames/MiniGame23.h"
#include "minigames_fixture.h"

namespace {

using minigames_test::MiniGamesTest;

constexpr int kSegments = MiniGame23::kSegments;

// The lengths expected of one turn, worked out by the test on its own and compared with what the
// game shows.
struct Draw {
    int target, a, b, c;
};

class LineSumTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame23>(20);
        ASSERT_NE(game, nullptr);
    }

    // Bars are numbered 0, 1 and 2 for A, B and C. The result points to the first segment of the
    // game's own array.
    Sprite** segments(int bar) const
    {
        return bar == 0 ? game->Img_Line_A : bar == 1 ? game->Img_Line_B : game->Img_Line_C;
    }
    // Place 0 is the default because each bar has at least one segment, so its first one is
    // visible at the start of a turn.
    void tapBar(int bar, int place = 0) { tap(centreOnScreen(segments(bar)[place])); }

    // What a turn drawn from seed s shows, from the same random integers.
    static Draw drawOf(uint64_t s)
    {
        // The numbers must be taken in the game's order: target, then A, then C. B uses none, as
        // it follows from the other two; an extra draw would shift all that come after it.
        seedRandom(s);
        Draw d;
        d.target = int(randomU32() % 7) + 1;
        d.a = int(randomU32() % unsigned(d.target)) + 1;
        // B completes A to the target: target 5 and A 2 give B 3. When A equals the target the
        // rest would be 0, so B gets 1 and no bar is empty.
        d.b = d.a == d.target ? 1 : d.target - d.a;
        d.c = int(randomU32() % unsigned(d.target)) + 1;
        return d;
    }
    // A new turn from the first seed whose draw passes `wanted`.
    Draw newTurn(const std::function<bool(const Draw&)>& wanted)
    {
        for (uint64_t s = 1; s < 1000; ++s) {
            Draw d = drawOf(s);
            if (!wanted(d))
                continue;
            // Trying the seed has used up its numbers, so it is set again before the game draws
            // the same turn for itself.
            seed(s);
            game->randomLines();
            return d;
        }
        // Marks the test as failed but lets it run on with a draw of all zeros.
        ADD_FAILURE() << "no such draw";
        return {};
    }

    int visibleAnswers() const
    {
        int n = 0;
        for (Sprite* s : game->Img_Answer_Line)
            n += s->isVisible() ? 1 : 0;
        return n;
    }

    MiniGame23* game = nullptr;
};

TEST_F(LineSumTest, EachDrawShowsTheTargetAndThreeBarsThatCanAddUp)
{
    for (uint64_t s = 1; s <= 12; ++s) {
        Draw d = drawOf(s);
        seed(s);
        game->randomLines();
        ASSERT_EQ(game->Target_Length, d.target);
        EXPECT_EQ(game->Length_A, d.a);
        EXPECT_EQ(game->Length_B, d.b);
        EXPECT_EQ(game->Length_C, d.c);
        EXPECT_TRUE(d.a == d.target || d.a + d.b == d.target) << "A alone or A and B always answer";
        for (int k = 0; k < kSegments; ++k) {
            EXPECT_EQ(game->Img_Target_Line[k]->isVisible(), k < d.target);
            EXPECT_FLOAT_EQ(game->Img_Target_Line[k]->getPositionY(), 617);
            const int lengths[3] = {d.a, d.b, d.c};
            const float rows[3] = {347, 274, 198};
            for (int b = 0; b < 3; ++b) {
                EXPECT_EQ(segments(b)[k]->isVisible(), k < lengths[b]);
                // A visible segment lies 20 below its row's height and a hidden one stays on it:
                // row A shows at 327 and hides at 347.
                EXPECT_FLOAT_EQ(segments(b)[k]->getPositionY(), rows[b] - (k < lengths[b] ? 20 : 0));
                EXPECT_FLOAT_EQ(segments(b)[k]->getPositionX(), 466 + 30 * k);
            }
        }
        EXPECT_EQ(visibleAnswers(), 0);
        EXPECT_GE(logCount("value 3 " + std::to_string(d.c)), 1);
    }
    // Fourteen places are enough for the longest pair, two bars of 7.
    EXPECT_FLOAT_EQ(game->Img_Answer_Line[13]->getPositionX(), 827);
}

TEST_F(LineSumTest, ABarEqualToTheTargetScoresInOneTap)
{
    Draw d = newTurn([](const Draw& d) { return d.a == d.target && d.target > 1; });
    tapBar(0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "Fullstar.png");
    EXPECT_EQ(visibleAnswers(), d.target);
    EXPECT_EQ(game->Img_Answer_Line[0]->getFileName(), "singleLine1.png");
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Happy_1.mp3"), 1);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Cheer.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    // A target of 0 marks the pause between a result and the next turn, in which taps are ignored.
    EXPECT_EQ(game->Target_Length, 0);
    advanceSeconds(0.5);
    EXPECT_EQ(visibleAnswers(), 0) << "cleared 0.5 s after the result";
    EXPECT_FLOAT_EQ(game->Img_Line_A[0]->getScale(), 1);
    advanceSeconds(0.3);
    EXPECT_NE(game->Target_Length, 0) << "the next turn 0.8 s after the result";
}

TEST_F(LineSumTest, TwoBarsThatAddUpScoreAndTheAnswerRowJoinsThem)
{
    Draw d = newTurn([](const Draw& d) { return d.a < d.target; });
    tapBar(0);
    EXPECT_EQ(game->Star_Count, 0);
    advanceSeconds(0.5);
    tapBar(1);
    EXPECT_EQ(game->Star_Count, 1);
    // The row is filled from the left in the order of the taps: with target 5 and A 2, places 0
    // and 1 have bar A's picture and places 2 to 4 bar B's.
    for (int k = 0; k < d.target; ++k)
        EXPECT_EQ(game->Img_Answer_Line[k]->getFileName(), k < d.a ? "singleLine1.png" : "singleLine2.png") << k;
    EXPECT_EQ(visibleAnswers(), d.target);
}

TEST_F(LineSumTest, AWrongPairSaysNoAndKeepsTheStars)
{
    // A star is won first, so that the wrong pair has something it could take away.
    newTurn([](const Draw& d) { return d.a < d.target; });
    tapBar(0);
    advanceSeconds(0.5);
    tapBar(1);
    ASSERT_EQ(game->Star_Count, 1);
    advanceSeconds(0.8);
    // Neither bar may equal the target alone, or a single tap would score before the pair is
    // complete. Target 5 with B 3 and C 1 fits, as 4 is wrong.
    newTurn([](const Draw& d) { return d.b + d.c != d.target && d.b != d.target && d.c != d.target; });
    tapBar(1);
    advanceSeconds(0.5);
    tapBar(2);
    EXPECT_EQ(audioLog().effectsPlayed("Wrong Place.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_No.mp3"), 1);
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "Fullstar.png");
    EXPECT_EQ(game->Target_Length, 0);
    advanceSeconds(0.8);
    EXPECT_NE(game->Target_Length, 0);
}

TEST_F(LineSumTest, OnlyTheFirstFivePlacesOfABarTakeTaps)
{
    // A target of 7 with A below 5 makes sure that the fifth place of bar A is hidden, while the
    // test can still tap there.
    newTurn([](const Draw& d) { return d.target == 7 && d.a < 5; });
    tapBar(0, 5);
    EXPECT_EQ(game->Tap_Count, 0) << "the sixth place is never tested";
    // A hidden place of the short bar A, at its unshifted height.
    ASSERT_FALSE(game->Img_Line_A[4]->isVisible());
    tapBar(0, 4);
    EXPECT_EQ(game->Tap_Count, 1);
    EXPECT_FLOAT_EQ(game->Img_Line_A[0]->getScale(), 0);
}

TEST_F(LineSumTest, AChosenBarAndTapsWithinTheCoolDownDoNothing)
{
    // Both bars are shorter than the target, so neither tap could end the turn and hide what is
    // being tested.
    newTurn([](const Draw& d) { return d.a < d.target && d.c < d.target; });
    // The point is kept because the chosen bar shrinks to nothing, and the same spot has to be
    // tapped again later.
    Vec2 a = centreOnScreen(game->Img_Line_A[0]);
    tap(a);
    ASSERT_EQ(game->Tap_Count, 1);
    tapBar(2);
    EXPECT_EQ(game->Tap_Count, 1) << "within 0.5 s";
    advanceSeconds(0.5);
    tap(a);
    EXPECT_EQ(game->Tap_Count, 1) << "bar A is gone for this turn";
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
}

TEST_F(LineSumTest, TapsBetweenAResultAndTheNextTurnAreIgnored)
{
    newTurn([](const Draw& d) { return d.a == d.target; });
    tapBar(0);
    ASSERT_EQ(game->Star_Count, 1);
    advanceSeconds(0.6);  // the lines are cleared; the next turn comes at 0.8 s
    ASSERT_EQ(game->Target_Length, 0);
    tapBar(1);
    EXPECT_EQ(game->Tap_Count, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    advanceSeconds(0.3);
    ASSERT_NE(game->Target_Length, 0);
    // The tap during the pause must leave no trace: a count or sum carried into the new turn would
    // make its first bar look like the second.
    EXPECT_EQ(game->Tap_Count, 0);
    EXPECT_EQ(game->Line_Sum, 0);
    EXPECT_EQ(visibleAnswers(), 0) << "no old answer segment stays on screen";
    EXPECT_EQ(game->Star_Count, 1) << "no free star";
}

TEST_F(LineSumTest, TheIntroAndTheInstructionFollowInit)
{
    // The intro is expected at about 1 s, so it is looked for at 0.95 s and at 1.05 s. The
    // instruction must have been spoken by 4.9 s.
    advanceSeconds(0.95);
    EXPECT_EQ(audioLog().effectsPlayed("Do you wana learn how to add lanes then lets play this game.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("Do you wana learn how to add lanes then lets play this game.mp3"), 1);
    advanceSeconds(3.85);
    EXPECT_EQ(audioLog().effectsPlayed(
                  "Tap on the smaller color bar below that eaquals the bigger colour bar above.mp3"),
              1);
}

TEST_F(LineSumTest, TheFifthStarWinsAndLeavesHalfASecondLater)
{
    for (int star = 1; star <= MiniGame23::kStars; ++star) {
        // The turns are not seeded here, because every draw can be solved: A alone when it equals
        // the target, otherwise A and then B after the cool-down.
        if (game->Length_A == game->Target_Length) {
            tapBar(0);
        } else {
            tapBar(0);
            advanceSeconds(0.5);
            tapBar(1);
        }
        ASSERT_EQ(game->Star_Count, star);
        // No wait after the last star, since the time until the scene changes is measured from
        // there.
        if (star < MiniGame23::kStars)
            advanceSeconds(0.8);
    }
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    advanceSeconds(0.45);
    EXPECT_TRUE(sceneIs<MiniGame23>());
    advanceSeconds(0.1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
}

} // namespace

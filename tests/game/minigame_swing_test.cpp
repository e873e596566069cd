// Swing-jump: the growing swing, the leap by the swing's angle, the board,
// the ignored taps, the retry and the cross-faded win after the third star.
#include "minigames/MiniGame10.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// One fixed point serves every tap here, because the leap is decided by the swing's angle and not
// by where the finger lands.
const Vec2 kAnywhere(512, 300);

// Gives each test a fresh game and direct control of a leap. The helpers freeze the swing, place
// the board and measure the seat, so no test has to wait for a chosen angle to come round.
class SwingGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame10>(9);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null game.
        ASSERT_NE(game, nullptr);
    }

    // The swing held at angle r, the board at x, then a tap anywhere.
    void leapAt(float r, float boardX)
    {
        // Stopped before the angle is set, since a rotation still running would turn the swing off
        // r on the next frame.
        game->Img_Swing->stopAllActions();
        game->Img_Swing->setRotation(r);
        game->Img_Board->setPositionX(boardX);
        tap(kAnywhere);
    }
    // Where the seated cat sits in the world with the swing at angle r.
    Vec2 seatAt(float r)
    {
        // The angle is put back afterwards so that measuring leaves the swing as it was. Measure
        // before the leap: the conversion runs through every parent node, so a scrolled parent
        // would shift the result.
        float kept = game->Img_Swing->getRotation();
        game->Img_Swing->setRotation(r);
        Vec2 seat = game->Img_Swing->convertToWorldSpace(game->Cat_Seated->getPosition());
        game->Img_Swing->setRotation(kept);
        return seat;
    }
    // A leap at r 80 (always beyond the board) and its check.
    void scoreAStar()
    {
        // At r 80 the cat flies 20 * 80 = 1600 to the left in 0.05 * 80 = 4 s and is checked at
        // 4.1 s. Waiting 4.2 s ends just after the check, well before the retry at 6.1 s.
        leapAt(80, -1);
        advanceSeconds(4.2);
    }

    MiniGame10* game = nullptr;
};

TEST_F(SwingGameTest, TheSwingGrowsByFourDegreesASwingUpTo80)
{
    // The 22 swings last 22 * 1.2 = 26.4 s, so a 60 s sound cannot end by itself. Finding one
    // sound playing at the end then proves that each swing stopped the one before.
    audioLog().setEffectDuration("Swing up.mp3", 60);
    std::vector<int> expected;
    // Gives the twenty values 1, 5, 9 up to 77. The next step would be 81, which the cap turns
    // into the first of the two 80s.
    for (int a = 1; a <= 77; a += 4)
        expected.push_back(a);
    expected.insert(expected.end(), {80, 80});
    float widest = 0;
    for (size_t k = 0; k < expected.size(); ++k) {
        // Mid-swing k (1.2 s a swing).
        for (int frame = 0; frame < 72; ++frame) {
            advance();
            widest = std::max(widest, std::abs(game->Img_Swing->getRotation()));
            // The amplitude is read halfway through the 72 frames, far from the moment it changes,
            // so a frame of drift cannot pick up the neighbouring swing's value.
            if (frame == 36) {
                EXPECT_EQ(game->Swing_Amplitude, expected[k]) << "swing " << k;
            }
        }
    }
    EXPECT_LE(widest, 80.0f);
    // The angle is sampled once a frame and may miss the exact peak, hence a lower bound of 79
    // instead of equality with 80.
    EXPECT_GE(widest, 79.0f);
    EXPECT_GE(audioLog().effectsPlayed("Swing up.mp3"), int(expected.size())) << "one per swing";
    EXPECT_EQ(audioLog().playingEffects().size(), 1u) << "each swing's sound stops the one before";
    tap(kAnywhere);
    EXPECT_TRUE(audioLog().playingEffects().size() == 1u) << "the jump's sound alone";
}

TEST_F(SwingGameTest, ALeapAtForty)
{
    Vec2 seat = seatAt(40);
    leapAt(40, -300);
    EXPECT_FALSE(game->Cat_Seated->isVisible());
    // Opacity doubles as a state mark in these tests: 254 from the leap until the retry, 255 when
    // the cat sits ready for a tap.
    EXPECT_EQ(game->Cat_Seated->getOpacity(), 254);
    ASSERT_TRUE(game->Cat_Leaping->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("Character_Jump.mp3"), 1);
    EXPECT_EQ(game->Cat_Leaping->getCurrent(1)->getAnimation()->name, "MN_10_In_Air_1");
    // d = 0.05 r = 2 s; the cat jumps by (-800, 200 - y), 280 high; the world by (800, 0).
    advanceSeconds(1.0);
    EXPECT_NEAR(game->Cat_Leaping->getPositionX(), seat.x - 400, 8);
    // Halfway through, a jump from height y has covered half the way to 200 and gained the full
    // 280: y / 2 + 100 + 280. That is above 400 for a seat higher than 40.
    EXPECT_GT(game->Cat_Leaping->getPositionY(), 200 + 200);
    EXPECT_NEAR(game->World_Layer->getPositionX(), 400, 8);
    EXPECT_NEAR(game->Img_Shadow->getPositionX(), game->Cat_Leaping->getPositionX(), 8);
    // The clock stands at 1.95 s, just short of the 2 s landing. The next step reaches 2.05 s,
    // between the landing and the check at 2.1 s.
    advanceSeconds(0.95);
    EXPECT_EQ(audioLog().effectsPlayed("Character_Fall.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("Character_Fall.mp3"), 1);
    EXPECT_FLOAT_EQ(game->Cat_Leaping->getPositionX(), seat.x - 800);
    EXPECT_FLOAT_EQ(game->Cat_Leaping->getPositionY(), 200);
    EXPECT_FLOAT_EQ(game->World_Layer->getPositionX(), 800);
    EXPECT_EQ(game->Cat_Leaping->getCurrent(1)->getAnimation()->name, "MN_10_In_Air_Fall_3");
    EXPECT_EQ(game->Star_Count, 0) << "the check comes 0.1 s after the landing";
    advanceSeconds(0.1);
    EXPECT_EQ(game->Star_Count, 1) << "landed at " << seat.x - 800 << ", beyond the board at -300";
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "MiniGame15_star.png");
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
}

struct BoardCase {
    // Degrees; a positive angle throws the cat left towards the board, a negative one makes it hop
    // back to the right.
    float r;
    float past;  // the board's x less the landing x
    bool star;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoardCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const BoardCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "r " << c.r << " past " << c.past << (c.star ? " star" : " none");
}

class SwingBoardTest : public SwingGameTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SwingBoardTest, AStarNeedsTheCatBeyondTheBoard)
{
    const BoardCase& c = GetParam();
    // Forward flights cover 20 units a degree to the left, backward hops 5 a degree to the right.
    // So r 40 lands 800 left of the seat, and r -40 would land 200 right of it.
    float landing = seatAt(c.r).x + (c.r > 0 ? -20 * c.r : 5 * -c.r);
    leapAt(c.r, landing + c.past);
    // One of the two products is negative or zero, so the larger is the flight time: 2 s for r 40.
    // The extra 0.2 s covers the 0.1 s between landing and check.
    advanceSeconds(std::max(0.05f * c.r, 0.03f * -c.r) + 0.2);
    EXPECT_EQ(game->Star_Count, c.star ? 1 : 0);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), c.star ? 1 : 0);
}

// The three cases at r 40 pin the comparison as strict: a board 1 to the right of the landing
// gives a star, a board at the same x gives none.
INSTANTIATE_TEST_SUITE_P(Swing, SwingBoardTest,
                         ::testing::Values(BoardCase{40, 1, true}, BoardCase{40, 0, false}, BoardCase{40, -1, false},
                                           BoardCase{80, 1, true}, BoardCase{10, -1, false}),
                         [](const auto& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. The index separates the two misses that share r 40.
                             return "r" + std::to_string(int(info.param.r)) + (info.param.star ? "_star" : "_miss") +
                                    std::to_string(info.index);
                         });

TEST_F(SwingGameTest, UprightTheCatDropsAtOnceAndBackwardsItNeverScores)
{
    leapAt(0, -1);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Character_Fall.mp3"), 1) << "r 0: the landing at once";
    EXPECT_FLOAT_EQ(game->Cat_Leaping->getPositionY(), 200);
    EXPECT_FLOAT_EQ(game->World_Layer->getPositionX(), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Star_Count, 0);

    advanceSeconds(2.0);  // the retry
    ASSERT_EQ(game->Cat_Seated->getOpacity(), 255);
    // Measured after the retry, when the world is back at rest. The hop is then 5 * 40 = 200 to
    // the right over 0.03 * 40 = 1.2 s.
    Vec2 seat = seatAt(-40);
    leapAt(-40, -1);
    // A hop of 1.2 s by (200, 200 - y); the landing after 0.8 s, the check at 0.9 s.
    advanceSeconds(0.85);
    EXPECT_EQ(audioLog().effectsPlayed("Character_Fall.mp3"), 2);
    EXPECT_FLOAT_EQ(game->World_Layer->getPositionX(), 0) << "the world does not move";
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(game->Cat_Leaping->getPositionX(), seat.x + 200);
    EXPECT_EQ(game->Star_Count, 0);
}

TEST_F(SwingGameTest, TapsInTheAirAndDuringTheWaitChangeNothing)
{
    leapAt(30, 0);
    for (int i = 0; i < 5; ++i) {
        advanceSeconds(0.4);
        tap(kAnywhere);  // in the air (1.5 s), then waiting (2 s)
    }
    // This brings the clock to 3.4 s. The flight took 1.5 s and the check came at 1.6 s, so the
    // retry is due at 3.6 s and this tap is still ignored.
    advanceSeconds(1.4);
    ASSERT_EQ(game->Cat_Seated->getOpacity(), 254);
    tap(kAnywhere);
    EXPECT_EQ(audioLog().effectsPlayed("Character_Jump.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_EQ(game->Cat_Seated->getOpacity(), 255) << "the retry 2 s after the check";
    tap(kAnywhere);
    EXPECT_EQ(audioLog().effectsPlayed("Character_Jump.mp3"), 2);
}

TEST_F(SwingGameTest, EachRetryPutsTheBoardSomewhereNewAndStartsTheSwingAgain)
{
    float first = game->Img_Board->getPositionX();
    EXPECT_GE(first, -900);
    EXPECT_LT(first, 0);
    std::set<float> places{first};
    for (int attempt = 0; attempt < 6; ++attempt) {
        leapAt(20, 0);  // a miss: the board lies at the far end
        advanceSeconds(1.0 + 0.1 + 1.95);
        // At 3.05 s the retry, due at 1.0 + 0.1 + 2 = 3.1 s, has not come; the next step passes
        // it.
        EXPECT_EQ(game->Cat_Seated->getOpacity(), 254);
        advanceSeconds(0.1);
        ASSERT_EQ(game->Cat_Seated->getOpacity(), 255) << attempt;
        EXPECT_TRUE(game->Cat_Seated->isVisible());
        EXPECT_FALSE(game->Cat_Leaping->isVisible());
        EXPECT_EQ(game->World_Layer->getPosition(), Vec2::ZERO);
        EXPECT_EQ(game->Swing_Amplitude, 1);
        EXPECT_LE(std::abs(game->Img_Swing->getRotation()), 1.0f);
        float x = game->Img_Board->getPositionX();
        EXPECT_GE(x, -900);
        // leapAt left the board at 0, which lies outside this range, so a retry that forgot to
        // move the board would fail here.
        EXPECT_LT(x, 0);
        EXPECT_FLOAT_EQ(game->Img_Board->getPositionY(), 376);
        places.insert(x);
    }
    // The first place and six retries make seven; a single repeat would shrink the set.
    EXPECT_EQ(places.size(), 7u);
    EXPECT_EQ(game->Star_Count, 0);
}

TEST_F(SwingGameTest, TheDyingSwingLosesSevenDegreesASwing)
{
    advanceSeconds(4 * 1.2 + 0.1);  // into the fifth swing, amplitude 17
    leapAt(10, 0);
    EXPECT_EQ(game->Swing_Amplitude, 17);
    advanceSeconds(1.3);
    EXPECT_EQ(game->Swing_Amplitude, 10);
    // The clock reaches 2.5 s after the leap, just before the retry at 0.5 + 0.1 + 2 = 2.6 s would
    // set the amplitude back to 1.
    advanceSeconds(1.2);
    EXPECT_EQ(game->Swing_Amplitude, 3);
}

TEST_F(SwingGameTest, TheThirdStarWinsAndCrossFadesOneSecondLater)
{
    leapAt(10, 0);  // a miss between the stars costs nothing
    advanceSeconds(2.7);
    for (int star = 1; star <= 3; ++star) {
        scoreAStar();
        ASSERT_EQ(game->Star_Count, star);
        if (star < 3)
            advanceSeconds(2.0);
    }
    for (Sprite* slot : game->Img_Star)
        EXPECT_EQ(slot->getFileName(), "MiniGame15_star.png");
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    bool burst = false;
    for (Node* child : game->getChildren())
        burst |= dynamic_cast<ParticleSystem*>(child) && child->getLocalZOrder() == 10000;
    EXPECT_TRUE(burst);
    tap(kAnywhere);
    // The four jumps are the opening miss and the three scoring leaps.
    EXPECT_EQ(audioLog().effectsPlayed("Character_Jump.mp3"), 4) << "no leap after the win";

    // scoreAStar already ran 0.1 s past the winning check, so this stands at 0.95 s after the win
    // and the next step at 1.1 s.
    advanceSeconds(0.85);
    EXPECT_TRUE(sceneIs<MiniGame10>());
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    advanceSeconds(0.15);
    EXPECT_TRUE(inTransition()) << "the cross-fade";
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 2) << "after the replace, and the 1.3 s voice";
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 1);
}

TEST_F(SwingGameTest, NoRetryFollowsTheWin)
{
    for (int star = 1; star <= 3; ++star) {
        scoreAStar();
        if (star < 3)
            advanceSeconds(2.0);
    }
    // Stop the way to the result screen to see what the game does by itself.
    game->unschedule("ViewComplete");
    // Longer than the 2 s retry delay, so a retry still pending would show the seated cat again at
    // opacity 255.
    advanceSeconds(3.0);
    EXPECT_EQ(game->Cat_Seated->getOpacity(), 254);
    EXPECT_FALSE(game->Cat_Seated->isVisible());
}

} // namespace

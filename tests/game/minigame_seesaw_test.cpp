// Seesaw: the grab, the pull and its tilt, the standing cat, the throws by
// pull, the splash and its one score per throw, the tub's moves and the win.
#include "minigames/Minigame3.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// A pull is measured from where the cat was grabbed, one unit for ten points upwards. Its release
// starts a timed run of throw, landing and reset, which the tests check around its moments.
class SeesawGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Minigame3>(3);
        ASSERT_NE(game, nullptr);
        advance();
    }

    // The middle of the seated cat on the screen.
    Vec2 seatedCat() const
    {
        // The box is in the seesaw's space, so the seesaw converts it. The point turns with the
        // tilt; take it before pulling.
        Rect box = game->Cat_Seated->getBoundingBox();
        return game->Img_Seesaw->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    // Grabs the seated cat and pulls the finger up by ten times `pull`.
    Vec2 grabAndPull(float pull)
    {
        Vec2 from = seatedCat();
        touchDown(from);
        Vec2 to = from + Vec2(0, 10 * pull);
        touchMove(to);
        advance();
        return to;
    }
    // A pull and its release: the throw starts 0.5 s later.
    void throwWith(float pull) { touchUp(grabAndPull(pull)); }
    // Seconds of the monkey's "Down_1".
    float down() const { return GetAnimationDuration(game->Monkey_Flying, "Down_1"); }

    Minigame3* game = nullptr;
};

TEST_F(SeesawGameTest, OnlyATouchOnTheSeatedCatStartsAPull)
{
    Vec2 away(700, 500);
    touchDown(away);
    EXPECT_EQ(game->Cat_Seated->getTag(), 0);
    // This drag of 250 would be a pull of 25 and a tilt of 5 had the cat been grabbed; here the
    // seesaw stays at its resting -20.
    touchMove(away + Vec2(0, 250));
    advance();
    EXPECT_FLOAT_EQ(game->Img_Seesaw->getRotation(), -20);
    touchUp(away + Vec2(0, 250));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    advanceSeconds(1);
    EXPECT_EQ(audioLog().effectsPlayed("Small Chracter Jump Dive.mp3"), 0);
    EXPECT_TRUE(game->Touch_Listener->isEnabled());

    grabAndPull(10);
    EXPECT_EQ(game->Cat_Seated->getTag(), 1);
    EXPECT_FALSE(game->Ui_Layer->isVisible()) << "the top bar hides while the cat is pulled";
    EXPECT_FLOAT_EQ(game->Pull, 10);
    EXPECT_FLOAT_EQ(game->Img_Seesaw->getRotation(), -10);
}

TEST_F(SeesawGameTest, ThePullTiltsTheSeesawUpTo30AndStandsTheCatFrom20)
{
    Vec2 from = seatedCat();
    touchDown(from);
    const struct {
        float pull;
        float rotation;
        bool standing;
    } steps[] = {
        {-5, -20, false}, {0, -20, false}, {15, -5, false}, {20, 0, false}, {25, 5, true},
        {30, 10, true},   {45, 10, true},  {20, 0, false},  {10, -10, false},
    };
    // One touch runs through all steps, each measured from the grab point. The rotation is the
    // resting -20 plus the pull, held between 0 and 30: 25 gives 5, 45 gives 10 and -5 stays at
    // -20. At exactly 20 the cat still sits, and going back down seats it again.
    for (const auto& step : steps) {
        touchMove(from + Vec2(0, 10 * step.pull));
        advance();
        EXPECT_FLOAT_EQ(game->Img_Seesaw->getRotation(), step.rotation) << step.pull;
        EXPECT_EQ(game->Cat_Standing->isVisible(), step.standing) << step.pull;
        EXPECT_EQ(game->Cat_Seated->isVisible(), !step.standing) << step.pull;
        if (step.pull == 45) {
            EXPECT_FLOAT_EQ(game->Cat_Standing->getPositionY(), from.y + 450 - 230)
                << "beyond 30 the standing cat still follows the finger";
        }
    }
    EXPECT_EQ(game->Cat_Standing->getOpacity(), 255) << "sat down again";
}

struct ThrowCase {
    float pull;
    Vec2 target;
};

void PrintTo(const ThrowCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "pull " << c.pull << " to (" << c.target.x << ", " << c.target.y << ")";
}

class SeesawThrowTest : public SeesawGameTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(SeesawThrowTest, TheMonkeyLandsWhereThePullBandSays)
{
    const ThrowCase& c = GetParam();
    throwWith(c.pull);
    EXPECT_FALSE(game->Touch_Listener->isEnabled());
    advanceSeconds(0.45);
    EXPECT_TRUE(game->Monkey_Seated->isVisible());
    advanceSeconds(0.1);
    EXPECT_FALSE(game->Monkey_Seated->isVisible());
    EXPECT_TRUE(game->Monkey_Flying->isVisible());
    EXPECT_FLOAT_EQ(game->Monkey_Flying->getTimeScale(), 2);
    EXPECT_EQ(audioLog().effectsPlayed("Small Chracter Jump Dive.mp3"), 1);
    EXPECT_FLOAT_EQ(game->Img_Seesaw->getRotation(), -20) << "snapped down";
    advanceSeconds(down() / 2);
    EXPECT_NEAR(game->Monkey_Flying->getPositionX(), c.target.x, 0.01);
    EXPECT_NEAR(game->Monkey_Flying->getPositionY(), c.target.y, 0.01);
}

// The pulls sit near the edges of the bands. Below 5 the monkey hops to a fixed x of 420; from 5
// it lands at 50 per unit (11.5 gives 575), from 12 to 20 at 30 (20 gives 600), above that at 25
// (36 gives 900). So a stronger pull can land nearer. Names use the index because signs and points
// are not allowed in them.
INSTANTIATE_TEST_SUITE_P(Seesaw, SeesawThrowTest,
                         ::testing::Values(ThrowCase{-8, {420, 200}}, ThrowCase{4.9f, {420, 200}},
                                           ThrowCase{5, {250, 250}}, ThrowCase{11.5f, {575, 250}},
                                           ThrowCase{12, {360, 250}}, ThrowCase{20, {600, 250}},
                                           ThrowCase{20.5f, {512.5f, 250}}, ThrowCase{36, {900, 250}}),
                         [](const auto& info) { return "pull_" + std::to_string(info.index); });

TEST_F(SeesawGameTest, ALandingInTheTubScoresOnceAndTheTubMovesAfterEveryThrow)
{
    // The inverse of the strongest band, where 25 per unit lands on the tub's x. It holds while
    // the result is above 20, so for a tub beyond x 500, as the range of 520 to 1000 checked below
    // gives.
    float pull = game->Img_Tub->getPositionX() / 25;
    throwWith(pull);
    advanceSeconds(0.5 + down() / 2 + 0.5);
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_TRUE(game->Is_Scored);
    EXPECT_EQ(game->Monkey_Flying->getLocalZOrder(), 12) << "between the tub and its rim";
    EXPECT_EQ(audioLog().effectsPlayed("Small Chracter Fall In Water Tray.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[0]->getScale(), 1);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[1]->getScale(), 0);
    EXPECT_FLOAT_EQ(game->Prtcl_Water->getPositionX(), game->Img_Tub->getPositionX() - 20);

    // Touch back on at 4 s, the tub moves at Down_1 + 2.5 s, whether hit or miss.
    float tubX = game->Img_Tub->getPositionX();
    // Takes off the time already run, to stand at 3.95 s after the release; the next step passes 4
    // s.
    advanceSeconds(4.0 - (0.5 + down() / 2 + 0.5) - 0.05);
    EXPECT_FALSE(game->Touch_Listener->isEnabled());
    advanceSeconds(0.1);
    EXPECT_TRUE(game->Touch_Listener->isEnabled());
    EXPECT_TRUE(game->Monkey_Seated->isVisible());
    // From 4.05 s this reaches Down_1 + 2.55 s, just past the tub's move.
    advanceSeconds(down() + 2.5 - 4.05 + 0.05);
    EXPECT_FALSE(game->Is_Scored);
    EXPECT_NE(game->Img_Tub->getPositionX(), tubX);
    EXPECT_EQ(game->Img_Tub->getPositionX(), float(game->Tub_X));
    EXPECT_EQ(game->Img_Tub_Target->getPosition(), Vec2(float(game->Tub_X), 245));
    EXPECT_GE(game->Tub_X, 520);
    EXPECT_LE(game->Tub_X, 1000);

    tubX = game->Img_Tub->getPositionX();
    // A pull below 5 lands at 420, short of the tub's lowest x of 520, so this throw is a sure
    // miss.
    throwWith(-3);
    advanceSeconds(down() + 2.6);
    EXPECT_EQ(game->Star_Count, 1) << "the short hop misses";
    EXPECT_NE(game->Img_Tub->getPositionX(), tubX) << "the tub moves after a miss too";
}

TEST_F(SeesawGameTest, ThreeSplashesWinOnceAndTheResultFollowsThreeSecondsLater)
{
    for (int splash = 1; splash <= Minigame3::kStars; ++splash) {
        throwWith(game->Img_Tub->getPositionX() / 25);
        int frames = 0;
        // Counts the frames up to the splash, at most 2 s, so that the rest of the cycle can be
        // timed from the release and not from the splash.
        for (; frames < 120 && game->Star_Count < splash; ++frames)
            advance();
        ASSERT_EQ(game->Star_Count, splash);
        if (splash < Minigame3::kStars)
            advanceSeconds(down() + 2.6 - frames / 60.0);
    }
    EXPECT_FALSE(dispatcher()->isEnabled()) << "no input after the third splash";
    advanceSeconds(1.95);
    EXPECT_FALSE(levelcompleted);
    // The level counts as completed 2 s after the splash; the screen changes at 3 s, checked at
    // 2.95 s and 3.05 s.
    advanceSeconds(0.1);
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    advanceSeconds(0.9);
    EXPECT_FALSE(sceneIs<CommonScreen>());
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1) << "the win runs once";
}

} // namespace

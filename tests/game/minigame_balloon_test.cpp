// Balloon flight: the balloons and the newest one's catch, the carrier's
// flight after the finger, matches and mismatches on the star row, the win
// and the helicopter loop.
#include "minigames/Minigame5.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Each test starts the balloon game anew and mostly brings about catches by hand: a helper waits
// for a balloon, sets the cap's colour and puts the balloon into the catch box for one frame. The
// game notices the catch in that frame, and the tests then read the star row, the sounds and the
// scene. The flight tests instead steer the carrier with touches and compare where it ends up.
class BalloonGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Minigame5>(5);
        ASSERT_NE(game, nullptr);
    }

    // Waits for the next balloon to be released.
    Sprite* nextBalloon()
    {
        // A release shows as a change of this pointer. Before the first one it points to a
        // placeholder, so the wait also works at the start.
        Sprite* last = game->Img_Balloon;
        // Balloons come every 3 s, so 4 s of frames are enough. If none comes, the old pointer is
        // returned.
        for (int frame = 0; frame < 60 * 4 && game->Img_Balloon == last; ++frame)
            advance();
        return game->Img_Balloon;
    }
    // Puts the balloon into the catch box (its fall stopped) and lets a frame run.
    void intoCatchBox(Sprite* balloon)
    {
        // The fall must stop first, or the next frame would move the balloon on from the place it
        // is given here.
        balloon->stopAllActions();
        balloon->setPosition(game->Img_Catch_Box->getPosition());
        advance();
    }
    // The next balloon caught, of the cap's colour or not.
    void catchNext(bool match)
    {
        Sprite* balloon = nextBalloon();
        ASSERT_NE(balloon, nullptr);
        int cap = balloon->getTag();
        // The cap is changed, not the balloon. For a mismatch it gets the next colour, with the
        // last wrapping round to 1: with four colours, 2 becomes 3 and 4 becomes 1. It stays a
        // valid colour number and differs from the balloon's.
        game->Img_Cap->setTag(match ? cap : cap % Minigame5::kColours + 1);
        intoCatchBox(balloon);
    }
    float carrierX() const { return game->Img_Carrier->getPositionX(); }
    bool heliPlaying()
    {
        // Looks for the id of this very helicopter sound, so another effect that is playing cannot
        // be mistaken for it.
        for (unsigned id : audioLog().playingEffects())
            if (id == game->Heli_Sound_Id)
                return true;
        return false;
    }

    Minigame5* game = nullptr;
};

TEST_F(BalloonGameTest, TheHelicopterLoopsFromTheStartAndABalloonFallsEveryThreeSeconds)
{
    EXPECT_EQ(audioLog().effectsPlayed("Character Helicopter.mp3"), 1);
    EXPECT_TRUE(heliPlaying());
    // The member is not null before the first release, so the test has to compare with this
    // starting sprite.
    Sprite* placeholder = game->Img_Balloon;
    advanceSeconds(2.95);
    EXPECT_EQ(game->Img_Balloon, placeholder);
    advanceSeconds(0.1);
    Sprite* first = game->Img_Balloon;
    ASSERT_NE(first, placeholder);
    first->retain();  // kept to look at after it has left
    EXPECT_EQ(first->getTag(), game->Balloon_Colour);
    EXPECT_EQ(first->getFileName(), getFormatedString("Balloon_%d.png", game->Balloon_Colour));
    // About 5 s after its release the balloon rests at y -300, still a child of the game; it is
    // removed only at 6 s.
    advanceSeconds(5.0);
    EXPECT_FLOAT_EQ(first->getPositionY(), -300);
    advanceSeconds(1.05);
    EXPECT_EQ(first->getParent(), nullptr) << "gone 6 s after its release";
    // Gives back the reference taken above.
    first->release();
}

TEST_F(BalloonGameTest, OnlyTheNewestBalloonCanBeCaught)
{
    Sprite* older = nextBalloon();
    // The cap is given the older balloon's colour, so its being passed over is not a matter of a
    // wrong colour.
    game->Img_Cap->setTag(older->getTag());
    Sprite* newest = nextBalloon();
    ASSERT_NE(newest, older);
    intoCatchBox(older);
    EXPECT_TRUE(older->isVisible()) << "an older balloon passes through";
    EXPECT_EQ(audioLog().effectsPlayed("Balloon splate.mp3"), 0);
    game->Img_Cap->setTag(newest->getTag());
    intoCatchBox(newest);
    EXPECT_FALSE(newest->isVisible());
    EXPECT_FLOAT_EQ(newest->getScale(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Balloon splate.mp3"), 1);
    EXPECT_EQ(game->Star_Count, 1);
    // The burst is moved to the caught balloon, 50 units below its centre.
    EXPECT_FLOAT_EQ(game->Prtcl_Balloon_Blast->getPositionY(), newest->getPositionY() - 50);
    // Lies in the box once more, still the newest and of the right colour, but already caught, so
    // it must not bring a second star.
    intoCatchBox(newest);
    EXPECT_EQ(game->Star_Count, 1) << "a caught balloon is caught once";
}

struct FlightCase {
    const char* name;
    std::vector<Vec2> moves;  // after the touch down on the carrier at (461, 350)
    int frames;               // frames after the last move
    Vec2 carrier;             // where the carrier is then
};

void PrintTo(const FlightCase& c, std::ostream* out)
{
    // GoogleTest finds this function by the type of the parameter and then shows a failing case by
    // its name, not by its raw bytes.
    std::ostream& os = *out;
    os << c.name;
}

class BalloonFlightTest : public BalloonGameTest, public ::testing::WithParamInterface<FlightCase> {};

// The carrier flies on only while the finger's last move points to the side where the finger is.
// In the case that stays, the move to 300 brings one step left, to 454; the move to 310 goes right
// while the finger is still left of the carrier, so the three further frames change nothing.
TEST_P(BalloonFlightTest, TheCarrierFollowsTheFingersLastDirection)
{
    const FlightCase& c = GetParam();
    touchDown(Vec2(461, 350));
    // The tag is 1 while the carrier is held. If the touch had missed it, the moves below would
    // prove nothing.
    ASSERT_EQ(game->Img_Carrier->getTag(), 1);
    for (const Vec2& p : c.moves)
        touchMove(p);
    // Steps add up over the move frames and these. A finger at 600 gives one step with the move
    // and two here, 461 + 21 = 482; at 490, close by, the steps are 2 units and the end is 467.
    advance(c.frames);
    EXPECT_FLOAT_EQ(carrierX(), c.carrier.x);
    EXPECT_FLOAT_EQ(game->Img_Carrier->getPositionY(), c.carrier.y);
    // The catch box hangs 130 units below the carrier and must follow every step, since catches
    // are decided there.
    EXPECT_EQ(game->Img_Catch_Box->getPosition(), c.carrier - Vec2(0, 130));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
}

// One frame runs with each move; the flight steps once per frame.
const FlightCase kFlights[] = {
    {"far_right_7_a_frame", {{600, 400}}, 2, {461 + 3 * 7, 400}},
    {"near_right_2_a_frame", {{490, 400}}, 2, {461 + 3 * 2, 400}},
    {"far_left", {{300, 400}}, 1, {461 - 2 * 7, 400}},
    {"right_then_finger_left_stays", {{300, 400}, {310, 400}}, 3, {461 - 7, 400}},
    {"beyond_880_snaps", {{900, 400}}, 0, {880, 400}},
    {"below_180_snaps", {{170, 400}}, 0, {180, 400}},
    {"floor_at_250", {{461, 250}}, 0, {461, 351}},
};

// Each row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Balloon, BalloonFlightTest, ::testing::ValuesIn(kFlights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonGameTest, ATouchBesideTheCarrierMovesNothingAndTheLiftStandsItUpright)
{
    touchDown(Vec2(800, 600));
    touchMove(Vec2(700, 600));
    // Were the carrier held, five frames would have moved it toward the finger at 700.
    advance(5);
    EXPECT_FLOAT_EQ(carrierX(), 461);
    EXPECT_FALSE(game->Ui_Layer->isVisible()) << "its moves still hide the top bar";
    touchUp(Vec2(700, 600));
    EXPECT_TRUE(game->Ui_Layer->isVisible());

    touchDown(Vec2(461, 350));
    touchMove(Vec2(700, 350));
    advance(10);
    EXPECT_NE(game->Img_Carrier->getRotation(), 0) << "tilted toward the finger";
    touchUp(Vec2(700, 350));
    EXPECT_EQ(game->Img_Carrier->getTag(), 0);
    // The lift turns the carrier back within about half a second, not at once.
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(game->Img_Carrier->getRotation(), 0);
}

TEST_F(BalloonGameTest, AMatchRecoloursTheCapAndAMismatchWithTwoStarsEmptiesTheRow)
{
    catchNext(true);
    catchNext(true);
    EXPECT_EQ(game->Star_Count, 2);
    EXPECT_EQ(audioLog().effectsPlayed("Character Balloon Collect happy.mp3"), 2);
    // The picture must fit the cap's tag after the match, as the tag is what the next balloon is
    // compared with.
    EXPECT_EQ(game->Img_Cap->getFileName(), getFormatedString("Mini_5_Cap_%d.png", game->Img_Cap->getTag()));
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[1]->getScale(), 1);

    catchNext(false);
    EXPECT_EQ(game->Star_Count, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Character Balloon Collect Sad.mp3"), 1);
    ASSERT_NE(game->Skl_Cat->getCurrent(1), nullptr);
    // The sad sound and the count of 0 come at once, while the stars shrink over about half a
    // second.
    advanceSeconds(0.6);
    for (Sprite* full : game->Img_Star_Full)
        EXPECT_FLOAT_EQ(full->getScale(), 0);

    catchNext(true);
    EXPECT_EQ(game->Star_Count, 1) << "the next match starts again from the first slot";
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[0]->getScale(), 1);
    // The second slot must stay empty: a row that was only hidden, with its place in the row not
    // reset, would fill the wrong star.
    EXPECT_FLOAT_EQ(game->Img_Star_Full[1]->getScale(), 0);
}

TEST_F(BalloonGameTest, TheThirdStarStopsInputAndTwoSecondsLaterTheHelicopterAndTheGame)
{
    for (int star = 1; star <= Minigame5::kStars; ++star)
        catchNext(true);
    EXPECT_EQ(game->Star_Count, 3);
    // The third star switches off the whole event dispatcher, so touches reach nothing until
    // something turns it on again.
    EXPECT_FALSE(dispatcher()->isEnabled());
    advanceSeconds(0.55);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_TRUE(heliPlaying());
    // At 1.95 s the loop must still run, and 0.1 s later it must have stopped, just before the
    // scene changes.
    advanceSeconds(1.4);
    EXPECT_TRUE(heliPlaying());
    advanceSeconds(0.1);
    EXPECT_FALSE(heliPlaying());
    // One more frame lets the replaced scene take over.
    advance();
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
}

TEST_F(BalloonGameTest, CatchesAfterTheThirdStarChangeNothing)
{
    for (int star = 1; star <= Minigame5::kStars; ++star)
        catchNext(true);
    // Balloons keep coming in the 2 s before the result screen.
    game->CreateBallon(0);
    game->Img_Cap->setTag(game->Img_Balloon->getTag());
    intoCatchBox(game->Img_Balloon);
    EXPECT_EQ(game->Star_Count, 3) << "no fourth star past the row";
    EXPECT_TRUE(game->Img_Balloon->isVisible());
    // The same balloon serves again: it was not caught, so it is still the newest one and lies in
    // the box.
    Sprite* wrong = game->Img_Balloon;
    game->Img_Cap->setTag(wrong->getTag() % Minigame5::kColours + 1);
    intoCatchBox(wrong);
    EXPECT_EQ(game->Star_Count, 3) << "a wrong colour does not empty the won row";
    EXPECT_EQ(audioLog().effectsPlayed("Character Balloon Collect Sad.mp3"), 0);
}

TEST_F(BalloonGameTest, LeavingThroughTheExitPopupStopsTheHelicopter)
{
    advanceSeconds(1.1);
    // The game must report exactly this one sound as looping, the one that has to end when the
    // game is left.
    EXPECT_EQ(game->loopingEffects(), std::vector<unsigned>{game->Heli_Sound_Id});
    // Read before leaving, because the game object belongs to the scene that is about to be
    // replaced.
    unsigned heli = game->Heli_Sound_Id;
    leaveThroughTheExitPopup(game->Ui_Layer);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    std::vector<unsigned> playing = audioLog().playingEffects();
    // The id itself must be missing from the playing effects, whatever other sounds the level
    // screen has started.
    EXPECT_EQ(std::find(playing.begin(), playing.end(), heli), playing.end());
}

TEST_F(BalloonGameTest, EveryTenSecondsOneOfTheSixIdles)
{
    advanceSeconds(10.05);
    TrackEntry* idle = game->Skl_Cat->getCurrent(1);
    ASSERT_NE(idle, nullptr);
    const std::string name = idle->getAnimation()->getName();
    // Any of the idles may be drawn, so only the common start of their names is compared.
    EXPECT_TRUE(name.rfind("MN_5_Idle_", 0) == 0) << name;
    // Something must be queued behind the idle, so that the cat goes on moving after it.
    EXPECT_TRUE(game->Skl_Cat->hasQueued(1));
}

} // namespace

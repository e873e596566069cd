// Treasure dive: the sinking view, the strokes, the pick-up at the floor, the
// delivery at the surface, the shark, the stars, the win and the bubble loop.
#include <cmath>

#include "minigames/Minigame11_TeasureDive.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;
using Dive = Minigame11_TeasureDive;

// Runs each test on a fresh dive. The helpers read depth, cargo and stars from the game's nodes
// and can take the shark out of play, so a test meets it only when it wants to.
class TreasureDiveTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Dive>(10);
        ASSERT_NE(game, nullptr);
        bubbles = game->Bubble_Sound_Id;
    }

    // Serves as the depth: -1550 at the start and 0 at the floor, so a larger value means deeper.
    float seaY() const { return game->World_Layer->getPositionY(); }
    float diverY() const { return game->Skl_Diver->getPositionY(); }
    // Keeps the shark parked far off, out of the way of the dive.
    void sendSharkAway()
    {
        // The actions go first, or a swim still running would carry the shark back from its
        // parking place.
        game->Skl_Shark->stopAllActions();
        game->Skl_Shark->setTag(10);
        game->Skl_Shark->setPosition(Vec2(5000, 5000));
    }
    // Taps at x every 0.3 s, up from the floor, until the bag is delivered or lost.
    void strokeUp(float x = 512)
    {
        // The limit of 80 strokes, about 24 s, keeps a bag that is never delivered from hanging
        // the test. Both loops watch Is_Carrying, so control returns on the very frame the bag
        // leaves the diver.
        for (int i = 0; i < 80 && game->Is_Carrying; ++i) {
            tap(Vec2(x, 400));
            for (int f = 1; f < 18 && game->Is_Carrying; ++f)
                advance();
        }
    }
    // Coins out of play wait at this far point, so any other position means they have been sent
    // flying.
    bool parked(Sprite* s) const { return s->getPosition() == Vec2(100000, 100000); }
    bool loopPlaying()
    {
        // Looks for the loop by its id, because other effects may be playing at the same time. It
        // never touches game, so it still works once the scene has gone.
        for (unsigned id : audioLog().playingEffects())
            if (id == bubbles)
                return true;
        return false;
    }
    int starsEarned() const
    {
        int n = 0;
        // Tag 10 marks an earned star. The scale is no substitute: after a hit the tags are
        // cleared at once, while the stars shrink one by one.
        for (Sprite* star : game->Img_Star_Full)
            n += star->getTag() == 10;
        return n;
    }

    Dive* game = nullptr;
    unsigned bubbles = 0; // the loop's id, kept past the game
};

TEST_F(TreasureDiveTest, UntouchedTheViewReachesTheFloorIn310FramesAndTheBagIsPickedUp)
{
    // A hit would take the bag and spoil the frame count.
    sendSharkAway();
    EXPECT_FLOAT_EQ(seaY(), -1550);
    // The view sinks 5 units a frame: -1550 + 309 * 5 = -5, one frame short of the floor, so the
    // bag must still be lying there.
    advance(309);
    EXPECT_FLOAT_EQ(seaY(), -5);
    EXPECT_FALSE(game->Is_Carrying);
    advance();
    EXPECT_FLOAT_EQ(seaY(), 0);
    EXPECT_FLOAT_EQ(game->Front_Layer->getPositionY(), 0);
    EXPECT_FLOAT_EQ(diverY(), 60);
    EXPECT_TRUE(game->Is_Carrying);
    EXPECT_EQ(audioLog().effectsPlayed("Coins Collect.mp3"), 1);
    EXPECT_EQ(game->Skl_Diver->getTag(), 10);
    EXPECT_EQ(game->Skl_Diver->getCurrent(1)->getAnimation()->getName(), "Tap_3");
    // Without the stop at the floor, these 30 frames would carry the view on to 150.
    advance(30);
    EXPECT_FLOAT_EQ(seaY(), 0) << "held at the floor";
}

// A stroke delivers only if both conditions hold, so the failing cases each break just one of
// them.
struct DeliveryCase {
    float seaY;   // the view when the stroke starts
    float diverY; // the diver then (the stroke lifts it by 8)
    bool delivered;
};

void PrintTo(const DeliveryCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "sea " << c.seaY << " diver " << c.diverY << (c.delivered ? " delivered" : " kept");
}

class TreasureDiveDeliveryTest : public TreasureDiveTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(TreasureDiveDeliveryTest, TheDeliveryNeedsTheSurfaceAndY280)
{
    const DeliveryCase& c = GetParam();
    sendSharkAway();
    // The 310 frames of an untouched dive, which end with the bag picked up.
    advance(310);
    ASSERT_TRUE(game->Is_Carrying);
    // The pick-up leaves the diver busy, and a busy diver does not answer a tap; the second lets
    // it finish.
    advanceSeconds(1);
    // Both layers are set alike, since they scroll together and meet at 0 on the floor.
    game->World_Layer->setPositionY(c.seaY);
    game->Front_Layer->setPositionY(c.seaY);
    // Any move still running would overwrite the height set on the next line.
    game->Skl_Diver->stopAllActions();
    game->Skl_Diver->setPositionY(c.diverY);
    tap(Vec2(512, 400));
    advanceSeconds(0.3);
    EXPECT_EQ(game->Is_Carrying, !c.delivered);
    EXPECT_EQ(audioLog().effectsPlayed("particle 1.mp3"), c.delivered ? 1 : 0);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), c.delivered ? 1 : 0);
    EXPECT_EQ(game->Img_Star_Full[0]->getTag() == 10, c.delivered);
    EXPECT_EQ(!parked(game->Img_Coin[0]), c.delivered) << "the coins fly out";
    // The remaining checks follow the new star and the flying coins, which exist only after a
    // delivery.
    if (!c.delivered)
        return;
    EXPECT_FLOAT_EQ(game->Img_Star_Full[0]->getScale(), 1);
    advanceSeconds(1);
    EXPECT_FALSE(game->Img_Coin[0]->isVisible()) << "the coins reach the chest and vanish";
}

// At 250 the lift of 8 gives 258, still under 280; at 290 it gives 298 and delivers. In the last
// case the diver is high enough, but the view at -1400 is too far below the surface.
INSTANTIATE_TEST_SUITE_P(TreasureDive, TreasureDiveDeliveryTest,
                         ::testing::Values(DeliveryCase{-1540, 250, false},
                                           DeliveryCase{-1540, 290, true}, DeliveryCase{-1400, 300, false}),
                         [](const auto& info) {
                             // The sea value is negated because a minus sign is not allowed in a
                             // test name.
                             return "sea_" + std::to_string(int(-info.param.seaY)) + "_diver_" +
                                    std::to_string(int(info.param.diverY));
                         });

TEST_F(TreasureDiveTest, AStrokeAtTheSurfaceLiftsOnlyTheDiverAndABusyDiverStrokesSilently)
{
    sendSharkAway();
    float before = diverY();
    tap(Vec2(700, 400));
    EXPECT_EQ(audioLog().effectsPlayed("Character Tap In Water.mp3"), 1);
    EXPECT_EQ(game->Skl_Diver->getTag(), 10);
    EXPECT_FLOAT_EQ(game->Target_X, game->convertToNodeSpace(Vec2(700, 400)).x) << "the squeezed layer's x";
    tap(Vec2(700, 400));
    EXPECT_EQ(audioLog().effectsPlayed("Character Tap In Water.mp3"), 1) << "the diver is busy";
    // The 18 frames span the stroke's 0.3 s, so the limit is checked on the way and not just at
    // the end.
    for (int f = 0; f < 18; ++f) {
        advance();
        EXPECT_GE(seaY(), Dive::kSurfaceY) << "the view never rises past the surface";
        // Allows one frame of sinking, 5 units, between two checks.
        EXPECT_LE(seaY(), Dive::kSurfaceY + 5);
    }
    EXPECT_LE(diverY(), 300);
    EXPECT_GT(diverY(), before - 300) << "lifted, then held at 300";
    EXPECT_GT(game->Skl_Diver->getPositionX(), 512) << "steering toward the finger";
}

TEST_F(TreasureDiveTest, TheSharkComesFromTheLeftFirstThenAlternates)
{
    EXPECT_EQ(game->Shark_Passes, 1);
    EXPECT_FLOAT_EQ(game->Skl_Shark->getPositionX(), -800);
    EXPECT_GT(game->Skl_Shark->getScaleX(), 0);
    game->Is_Shark_Safe = true; // no hit while it crosses
    // Puts the shark near the end of its crossing, so two frames are enough for the turn instead
    // of the whole swim.
    game->Skl_Shark->setPositionX(1599);
    advance();
    advance();
    EXPECT_EQ(game->Shark_Passes, 2);
    EXPECT_FLOAT_EQ(game->Skl_Shark->getPositionX(), 1800);
    // A negative scale mirrors the shark, which now swims in from the right.
    EXPECT_LT(game->Skl_Shark->getScaleX(), 0);
    EXPECT_EQ(game->Skl_Shark->getTag(), 10);
    advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(game->Skl_Shark->getPositionX(), 1800) << "still for 0.2 s after a placing";
    advanceSeconds(0.1);
    EXPECT_LT(game->Skl_Shark->getPositionX(), 1800);
    game->Skl_Shark->setPositionX(-599);
    advance();
    advance();
    EXPECT_FLOAT_EQ(game->Skl_Shark->getPositionX(), -800);
    EXPECT_EQ(game->Shark_Passes, 3);
}

// The bag and the stars are varied separately, because a hit takes both but only the bag throws
// out coins.
struct SharkCase {
    int stars;     // earned before the hit
    bool carrying; // the diver holds the bag
};

void PrintTo(const SharkCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << c.stars << " stars" << (c.carrying ? " carrying" : " empty-handed");
}

class TreasureDiveSharkTest : public TreasureDiveTest, public ::testing::WithParamInterface<SharkCase> {};

TEST_P(TreasureDiveSharkTest, AHitTakesTheBagAndEveryStarThenFourSecondsAreSafe)
{
    const SharkCase& c = GetParam();
    for (int i = 0; i < c.stars; ++i) {
        // An earned star needs the tag and the scale together: the count reads the tag, and the
        // shrinking later starts from the scale.
        game->Img_Star_Full[i]->setTag(10);
        game->Img_Star_Full[i]->setScale(1);
    }
    game->Is_Carrying = c.carrying;
    // This offset from the diver is close enough to count as a hit on the next frame.
    game->Skl_Shark->setPosition(game->Skl_Diver->getPosition() + Vec2(-50, 50));
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Shark Attack.mp3"), 1);
    EXPECT_FALSE(game->Is_Carrying);
    EXPECT_TRUE(game->Is_Shark_Safe);
    EXPECT_EQ(starsEarned(), 0);
    EXPECT_EQ(!parked(game->Img_Coin[0]), c.carrying) << "the coins burst out only with the bag";
    EXPECT_EQ(game->Skl_Diver->getCurrent(1)->getAnimation()->getName(), "Tap_2");
    // The stars are already lost in the count, but their sounds have not begun. They follow one by
    // one: two stars need 0.5 + 0.2 * 2 = 0.9 s more.
    advanceSeconds(0.25);
    EXPECT_EQ(audioLog().effectsPlayed("star lost.mp3"), 0);
    advanceSeconds(0.5 + 0.2 * c.stars);
    EXPECT_EQ(audioLog().effectsPlayed("star lost.mp3"), c.stars);
    for (Sprite* star : game->Img_Star_Full)
        EXPECT_FLOAT_EQ(star->getScale(), 0);

    // The shark kept on the diver: the next hit comes 4 s after the first.
    int frames = int(std::lround((0.25 + 0.5 + 0.2 * c.stars) * 60)) + 1;
    // frames starts with those already run since the hit: for two stars 1.15 s * 60 + 1 = 70. The
    // shark is put back each frame because both animals move. The limit of 300 ends the loop if no
    // second hit comes, and the check below then fails.
    while (audioLog().effectsPlayed("Shark Attack.mp3") == 1 && frames < 300) {
        game->Skl_Shark->setPosition(game->Skl_Diver->getPosition() + Vec2(-50, 50));
        advance();
        ++frames;
    }
    // 4 s at 60 frames a second, with 2 frames allowed for rounding.
    EXPECT_NEAR(frames, 240, 2);
}

INSTANTIATE_TEST_SUITE_P(TreasureDive, TreasureDiveSharkTest,
                         ::testing::Values(SharkCase{0, false}, SharkCase{0, true}, SharkCase{2, false},
                                           SharkCase{3, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.stars) + "_stars" +
                                    (info.param.carrying ? "_with_bag" : "_no_bag");
                         });

TEST_F(TreasureDiveTest, ThreeDeliveriesWinAndStopEverything)
{
    // Dives until three stars stand, whatever the shark takes back on the way.
    for (int trip = 0; trip < 12 && !game->Is_Won; ++trip) {
        // The 480 frames leave room beyond the 310 of an untouched dive. The shark is left in
        // play, so a trip may end without a star; twelve trips allow for that.
        for (int f = 0; f < 60 * 8 && !game->Is_Carrying; ++f)
            advance();
        // The strokes aim at x 400, 500 and 600 in turn, so the trips do not all take the same
        // path.
        strokeUp(400 + 100 * (trip % 3));
    }
    ASSERT_TRUE(game->Is_Won);
    EXPECT_EQ(starsEarned(), 3);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    advanceSeconds(0.3); // the last stroke's move ends
    // Both heights are read only after the last stroke has ended, or its remaining movement would
    // look like scrolling after the win.
    float sea = seaY();
    float diver = diverY();
    EXPECT_NEAR(sea, Dive::kSurfaceY, 50);
    tap(Vec2(512, 400));
    advance(10);
    EXPECT_FLOAT_EQ(seaY(), sea) << "no scrolling, no stroke";
    EXPECT_FLOAT_EQ(diverY(), diver);
    EXPECT_TRUE(loopPlaying());
    // The 0.3 s and the 10 frames have used about 0.47 s, so this reaches about 0.92 s after the
    // win and the next step passes 1 s.
    advanceSeconds(0.45);
    EXPECT_TRUE(sceneIs<Dive>());
    advanceSeconds(0.1);
    EXPECT_TRUE(sceneIs<CommonScreen>()) << "1 s after the win";
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_FALSE(loopPlaying()) << "the bubbles stop with the game";
}

TEST_F(TreasureDiveTest, TheBubbleLoopStopsWhenTheGameIsLeftThroughHomeAndYes)
{
    EXPECT_EQ(audioLog().effectsPlayed("Water bubble.mp3"), 1);
    ASSERT_TRUE(loopPlaying());
    game->Ui_Layer->redirect_To_Level();
    advance();
    EXPECT_TRUE(loopPlaying()) << "paused under the popup, not stopped";
    // The director swaps scenes at the start of a later frame, not inside this call, so the loop
    // is checked after two more frames.
    Director::getInstance()->replaceScene(MinigameLevel_Screen::createScene());
    advance(2);
    EXPECT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_FALSE(loopPlaying());
}

} // namespace

// The hand wash: opening over the basin, the faucet filling the basin, the
// drain, the floating duck, the paws and their fur, the soap, the close, the
// banner around it, and a hand wash that leaves with its room.
#include "bathroom_fixture.h"
#include "pet/HintAnimation.h"
#include "rooms/LivingRoom.h"

namespace {

using bathroom_test::BathroomTest;

// Touch points in room coordinates: the first opens the hand wash, the second lies on the drain,
// and the third is where the duck is let go over the water.
const Vec2 kBasinAboveTheCat(504, 430);
const Vec2 kDrainMiddle(515, 341);
const Vec2 kWaterMiddle(510, 300);

// The tests drive the popup with touches at sprite positions, then read its public sprites for
// state. Everything here that reads `wash` needs openWash() first, or a test that sets `wash`
// itself, because the pointer starts null and nothing checks it.
class HandWashTest : public BathroomTest {
protected:
    // Gives null when the tap opened no hand wash. Only the first test asserts on that, so a
    // broken opening is best looked for there.
    BathView_HandWash* openWash(int fur = 0)
    {
        // Stored before the room opens, so that the fur is already in the settings when the popup
        // is built.
        settings()->setIntegerForKey("Character_Dressup_Item4", fur);
        open(2);
        advanceSeconds(1.0);
        tapRoom(kBasinAboveTheCat);
        wash = handWash();
        return wash;
    }

    void tapWash(const Vec2& p, int id = 0) { tapRoom(p, id); }
    void tapFaucet() { tapWash(wash->Img_Faucet->getPosition()); }
    // The water's scale is the fill level: 0 is empty, 1 is the brim.
    float level() const { return wash->Img_Water->getScale(); }

    int bubblesInWash() const
    {
        int count = 0;
        // Only direct children count. A sprite adds one when its file name starts with "Bobble",
        // since rfind from position 0 can match nowhere later in the name.
        for (Node* child : wash->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                count += sprite->getFileName().rfind("Bobble", 0) == 0;
        return count;
    }

    // The bathroom's six daily dirt spots, dirty or clean.
    std::vector<bool> dirtSpots() const
    {
        // The first 1 in the key is literal, so spot 3 reads "IsDayChangedLevel13". The order is
        // fixed, which lets two snapshots be compared whole.
        std::vector<bool> spots;
        for (int spot = 1; spot <= 6; ++spot)
            spots.push_back(settings()->getBoolForKey(getFormatedString("IsDayChangedLevel1%d", spot)));
        return spots;
    }

    // Not owned, and not reset when the popup closes; after a close, ask handWash() instead of
    // reading this.
    BathView_HandWash* wash = nullptr;
};

TEST_F(HandWashTest, BasinOpensTheHandWashAboveTheRoomAndHidesTheBanner)
{
    ASSERT_NE(openWash(), nullptr);
    EXPECT_EQ(wash->getLocalZOrder(), 500);
    EXPECT_TRUE(room->Is_HandWash_Open);
    // The hint is put away by moving it far off screen, so its position is what shows it.
    EXPECT_EQ(room->Hint_Basin->getPosition(), Vec2(100000, 100000));
    EXPECT_TRUE(isBannerAdHide);
    EXPECT_EQ(hostCallCount("adhide"), 1);
    EXPECT_EQ(level(), 0);
    // Opacity one step below full marks a state here without a visible change. The water is at 254
    // from the opening, at 255 once the faucet has been turned off, and at 254 again after the
    // drain is used. The faucet and the duck use 254 for running and for floating.
    EXPECT_EQ(wash->Img_Water->getOpacity(), 254);
    EXPECT_FALSE(wash->Img_Stream->isVisible());
    EXPECT_FLOAT_EQ(wash->Img_Wash_Bg->getScaleX(), 1.3f);
    // The popup takes every touch: the light switch behind it stays on.
    tapRoom(room->Img_Switch->getPosition());
    EXPECT_EQ(room->Img_Switch->getOpacity(), 255);
}

TEST_F(HandWashTest, FaucetFillsTheBasinStepByStepToNineTenthsThenToTheBrim)
{
    openWash();
    tapFaucet();
    EXPECT_EQ(wash->Img_Faucet->getOpacity(), 254);
    EXPECT_TRUE(wash->Img_Stream->isVisible());
    EXPECT_TRUE(wash->Prtcl_Splash->isActive());
    EXPECT_EQ(loopsOf("Water pour in sink.mp3").size(), 1u);
    // A new 0.5 s tween of +0.1 starts every 0.1 s from the level of that moment, and the
    // newest one sets the level: it rises by a little under 0.02 each 0.1 s, never jumping.
    float last = level();
    int frames = 0;
    // The cap of ten seconds at 60 frames a second ends the loop if the basin never fills; the
    // checks below then fail instead of the test hanging.
    while (level() < 0.9f && frames < 10 * 60) {
        advance(6);
        frames += 6;
        EXPECT_GE(level(), last);
        // The last jump to the brim is larger than one step, so the step limit leaves it out.
        if (level() < 1) {
            EXPECT_LE(level() - last, 0.02f + 1e-4f) << "at " << frames << " frames";
        }
        last = level();
    }
    // At no more than 0.02 per 0.1 s, reaching 0.9 takes at least 45 steps of 6 frames, or 270
    // frames, so a fill under 240 would mean the level had jumped.
    EXPECT_GT(frames, 4 * 60);
    EXPECT_LT(frames, 8 * 60) << "the basin fills in a few seconds";
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(level(), 1) << "from nine tenths at once to the brim";
    EXPECT_GE(last, 0.9f);
    EXPECT_EQ(wash->Img_Water->getNumberOfRunningActions(), 0u);
}

TEST_F(HandWashTest, TurningTheFaucetOffFreezesTheLevelAndStopsTheWater)
{
    openWash();
    tapFaucet();
    advanceSeconds(2.0);
    tapFaucet();
    // Two seconds at a little under 0.02 per 0.1 s give a little under 0.4, well over the 0.2
    // asked for. A tween left running would carry the level past this value in the next second.
    const float frozen = level();
    EXPECT_GT(frozen, 0.2f);
    advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(level(), frozen);
    EXPECT_EQ(wash->Img_Faucet->getOpacity(), 255);
    EXPECT_EQ(wash->Img_Water->getOpacity(), 255);
    EXPECT_FALSE(wash->Img_Stream->isVisible());
    EXPECT_FALSE(wash->Prtcl_Splash->isActive());
    EXPECT_TRUE(loopsOf("Water pour in sink.mp3").empty());
}

TEST_F(HandWashTest, DrainEmptiesTheBasinOncePerTurningTheFaucetOff)
{
    openWash();
    tapFaucet();
    // Longer than the eight seconds the filling test allows, so the basin is full.
    advanceSeconds(9.0);
    ASSERT_FLOAT_EQ(level(), 1);
    tapWash(kDrainMiddle);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(level(), 1) << "never drained while the faucet runs";

    tapFaucet();
    tapWash(kDrainMiddle);
    EXPECT_EQ(wash->Img_Water->getOpacity(), 254);
    advanceSeconds(2.0);
    // The two bounds together show a gradual drain: the level must have moved clearly, yet not
    // dropped to empty at once.
    EXPECT_LT(level(), 0.85f);
    EXPECT_GT(level(), 0.5f);
    advanceSeconds(8.0);
    EXPECT_FLOAT_EQ(level(), 0) << "from a tenth at once to empty";

    // Filled again without turning the faucet on and off, the drain stays shut.
    wash->Img_Water->setScale(0.5f);
    // Cleared so that the count below covers this tap alone and not the earlier taps on the drain.
    audioLog().clear();
    tapWash(kDrainMiddle);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(level(), 0.5f);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);

    tapFaucet();
    tapFaucet();
    // Read after both taps, because the water may have risen above 0.5 while the faucet was on.
    const float before = level();
    tapWash(kDrainMiddle);
    advanceSeconds(0.5);
    EXPECT_LT(level(), before) << "open again after the faucet was turned on and off";
}

TEST_F(HandWashTest, DrainBeforeTheFaucetWasEverTurnedOffDoesNothing)
{
    openWash();
    // The level is set directly, so the basin is full though the faucet was never touched. Only
    // the missing turn-off can keep the drain shut.
    wash->Img_Water->setScale(1);
    tapWash(kDrainMiddle);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(level(), 1);
}

TEST_F(HandWashTest, DuckFloatsOnlyWhenLetGoOverABrimmingBasin)
{
    openWash();
    const Vec2 home = wash->Img_Duck->getPosition();
    // Over water below the brim: home again.
    wash->Img_Water->setScale(0.95f);
    // Picking the duck up hides its shadow and raises it to order 2; afloat it drops to 0, and
    // back home the shadow returns.
    downRoom(home);
    EXPECT_FALSE(wash->Img_Duck_Shadow->isVisible());
    EXPECT_EQ(wash->Img_Duck->getLocalZOrder(), 2);
    moveRoom(kWaterMiddle);
    upRoom(kWaterMiddle);
    EXPECT_EQ(wash->Img_Duck->getOpacity(), 255);
    advanceSeconds(0.35);
    EXPECT_EQ(wash->Img_Duck->getPosition(), home);
    EXPECT_TRUE(wash->Img_Duck_Shadow->isVisible());

    // Brimming, but let go beside the water: home again.
    wash->Img_Water->setScale(1);
    downRoom(home);
    moveRoom(Vec2(900, 600));
    upRoom(Vec2(900, 600));
    advanceSeconds(0.35);
    EXPECT_EQ(wash->Img_Duck->getPosition(), home);

    // Brimming and over the water: it floats and drifts once.
    downRoom(home);
    moveRoom(kWaterMiddle);
    upRoom(kWaterMiddle);
    EXPECT_EQ(wash->Img_Duck->getOpacity(), 254);
    EXPECT_EQ(wash->Img_Duck->getLocalZOrder(), 0);
    EXPECT_NE(wash->Img_Duck->getActionByTag(BathView_HandWash::kDriftTag), nullptr);
    // Long enough to outlast the single drift, so a drift that repeated would still be running
    // here.
    advanceSeconds(40.0);
    EXPECT_EQ(wash->Img_Duck->getNumberOfRunningActions(), 0u) << "one drift, then it rests";
    EXPECT_EQ(wash->Img_Duck->getOpacity(), 254);
}

TEST_F(HandWashTest, DrainSendsAFloatingDuckHome)
{
    openWash();
    tapFaucet();
    advanceSeconds(9.0);
    // The faucet has to be turned off first, or the tap on the drain below would do nothing.
    tapFaucet();
    downRoom(wash->Img_Duck->getPosition());
    moveRoom(kWaterMiddle);
    upRoom(kWaterMiddle);
    advanceSeconds(0.5);
    ASSERT_EQ(wash->Img_Duck->getOpacity(), 254);
    // Wherever its drift took it, not on the drain (a touch there would take the duck).
    wash->Img_Duck->setPosition(Vec2(300, 450));
    tapWash(kDrainMiddle);
    EXPECT_EQ(wash->Img_Duck->getOpacity(), 255);
    EXPECT_FLOAT_EQ(wash->Img_Duck->getRotation(), 0);
    advanceSeconds(0.35);
    EXPECT_EQ(wash->Img_Duck->getPosition(), Vec2(123, 558));
    EXPECT_TRUE(wash->Img_Duck_Shadow->isVisible());
}

// The left paw is held to x 250 to 480 and y 80 to 212. A drag to (628, 412) ends at (480, 212),
// and one to (-72, -88) ends at (250, 80). Its starting x of 228 lies outside that range, so the
// limits act only once it is moved.
TEST_F(HandWashTest, PawsStayInsideTheirHalvesOfTheBasin)
{
    openWash();
    const Vec2 left = wash->Img_Paw_Left->getPosition();
    EXPECT_EQ(left, Vec2(228, 212));
    downRoom(left);
    moveRoom(left + Vec2(400, 200));
    EXPECT_EQ(wash->Img_Paw_Left->getPosition(), Vec2(480, 212));
    moveRoom(left + Vec2(-300, -300));
    EXPECT_EQ(wash->Img_Paw_Left->getPosition(), Vec2(250, 80));
    upRoom(left + Vec2(-300, -300));
    EXPECT_EQ(wash->Img_Paw_Left->getPosition(), Vec2(250, 80)) << "a paw stays where it is let go";

    const Vec2 right = wash->Img_Paw_Right->getPosition();
    EXPECT_EQ(right, Vec2(759, 215));
    downRoom(right);
    moveRoom(right + Vec2(1, 0));
    EXPECT_EQ(wash->Img_Paw_Right->getPosition(), Vec2(760, 212)) << "pulled to 212 at the first move";
    // The finger is at x 359, and the right paw stops at its inner limit of 500, leaving a gap of
    // 20 to the left paw's 480.
    moveRoom(right + Vec2(-400, 0));
    EXPECT_EQ(wash->Img_Paw_Right->getPositionX(), 500);
    upRoom(right + Vec2(-400, 0));
}

// A fur number as stored in the settings and the one the paw pictures must use. The cases cover
// both ends, 1 and 9, and values outside them, which fall back to 1.
struct FurCase {
    int stored;
    int shown;
};

// A case as a test line names it.
void PrintTo(const FurCase& c, std::ostream* os)
{
    *os << "stored " << c.stored << ", shown " << c.shown;
}

// Adds the parameter to the fixture, so the cases keep openWash() and the other helpers.
class HandWashFur : public HandWashTest, public ::testing::WithParamInterface<FurCase> {};

TEST_P(HandWashFur, PawsWearTheChosenFurOrFurOne)
{
    const FurCase& c = GetParam();
    openWash(c.stored);
    EXPECT_EQ(wash->Img_Paw_Left->getFileName(), getFormatedString("BathView_HandWashhand1_Char%d.png", c.shown));
    EXPECT_EQ(wash->Img_Paw_Right->getFileName(), getFormatedString("BathView_HandWashhand2_Char%d.png", c.shown));
}

INSTANTIATE_TEST_SUITE_P(HandWash, HandWashFur,
                         ::testing::Values(FurCase{0, 1}, FurCase{1, 1}, FurCase{4, 4}, FurCase{9, 9}, FurCase{10, 1},
                                           FurCase{-3, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign is not possible: -3 becomes 100 + 3, "stored_103". Names
                             // must also be unique, so a stored value of 103 could not be listed
                             // beside it.
                             return "stored_" + std::to_string(info.param.stored < 0 ? 100 - info.param.stored
                                                                                    : info.param.stored);
                         });

TEST_F(HandWashTest, SoapLathersOnlyOverAPawAtMostTenBubblesASecond)
{
    openWash();
    // The soap stays in hand through both loops, so the place it is rubbed is all that differs
    // between them.
    downRoom(wash->Img_Wash_Soap->getPosition());
    EXPECT_FALSE(wash->Img_Soap_Shadow->isVisible());
    for (int frame = 0; frame < 30; ++frame)
        moveRoom(Vec2(700, 600 - frame));
    EXPECT_EQ(bubblesInWash(), 0) << "away from the paws";
    const Vec2 paw = wash->Img_Paw_Left->getPosition();
    // The remainder keeps the soap within 9 units of the paw while it goes on moving.
    for (int frame = 0; frame < 60; ++frame)
        moveRoom(paw + Vec2(float(frame % 10), 0));
    // Sixty frames are one second, so about ten bubbles are due; one either way is allowed for
    // where the interval starts.
    EXPECT_GE(bubblesInWash(), 9);
    EXPECT_LE(bubblesInWash(), 11);
    EXPECT_GE(audioLog().effectsPlayed("Soap rub.mp3"), 1);
    EXPECT_LE(audioLog().effectsPlayed("Soap rub.mp3"), 2);
    upRoom(paw);
    advanceSeconds(0.35);
    EXPECT_EQ(wash->Img_Wash_Soap->getPosition(), Vec2(886, 686));
    EXPECT_TRUE(wash->Img_Soap_Shadow->isVisible());
    advanceSeconds(4.0);
    EXPECT_EQ(bubblesInWash(), 0) << "spent bubbles leave";
}

TEST_F(HandWashTest, StandSpinsAndCannotBeSpunAgainWhileTurning)
{
    openWash();
    tapWash(wash->Img_Stand->getPosition());
    advanceSeconds(0.2);
    const float turned = wash->Img_Stand->getRotation();
    EXPECT_NE(turned, 0);
    // Drops the sound of the first tap, so that any count below can come only from the refused
    // second one.
    audioLog().clear();
    tapWash(wash->Img_Stand->getPosition());
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
    advanceSeconds(1.0);
    // The absolute value accepts a spin in either direction.
    EXPECT_GE(std::abs(wash->Img_Stand->getRotation()), 300);
    EXPECT_LE(std::abs(wash->Img_Stand->getRotation()), 500);
}

TEST_F(HandWashTest, CloseWhileHoldingAndFillingStopsTheWaterShowsTheBannerAndLocksTheRoomForASecond)
{
    openWash();
    tapFaucet();
    advanceSeconds(1.0);
    // Finger 0 keeps holding the duck while finger 1 closes the popup, and is lifted only near the
    // end of the test.
    downRoom(wash->Img_Duck->getPosition(), 0);
    const std::vector<bool> dirtBefore = dirtSpots();
    // The close button lies over the top bar's living-room button.
    tapRoom(wash->Btn_Close->getPosition(), 1);
    EXPECT_EQ(handWash(), nullptr);
    EXPECT_TRUE(loopsOf("Water pour in sink.mp3").empty());
    EXPECT_FALSE(isBannerAdHide);
    EXPECT_EQ(hostCallCount("adshow"), 1);
    // The counts above ensure that "adshow" is in the list; a missing "adhide" would give end()
    // and fail the comparison.
    auto hide = std::find(hostCalls.begin(), hostCalls.end(), "adhide");
    auto show = std::find(hostCalls.begin(), hostCalls.end(), "adshow");
    EXPECT_LT(hide, show) << "hidden at the opening, shown at the close";
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(room->Is_HandWash_Open);
    // Thirty frames are half a second. The room's flag clears first, and input returns after
    // thirty more.
    advance(30);
    EXPECT_FALSE(room->Is_HandWash_Open) << "cleared 0.5 s after the close";
    EXPECT_FALSE(inputOn());
    advance(30);
    EXPECT_TRUE(inputOn()) << "1 s after the close";
    // Leaves time for a change of room to finish, had the closing touch started one.
    advanceSeconds(1.5);
    ASSERT_TRUE(sceneIs<Phase1_BathView>()) << "the close's touch went on to the top bar";
    EXPECT_EQ(dirtSpots(), dirtBefore) << "the close's touch went on to the room's dirt";
    // Leaving the room afterwards does not show the banner a second time.
    touchUp(at(Vec2(123, 558)), 0);
    director()->replaceScene(LivingRoom::createScene());
    advance(2);
    EXPECT_EQ(hostCallCount("adshow"), 1);
}

TEST_F(HandWashTest, HandWashThatLeavesWithItsRoomShowsTheBannerAndStopsTheWater)
{
    // Opened by hand, since openWash() would tap the basin alone, and this test needs that touch
    // in the same frame as the need button's.
    open(2);
    advanceSeconds(1.0);
    // The basin and a need button in one frame: the hand wash opens as the room is left.
    // (The popup takes every touch from the next one on, so the need button's comes first.)
    sameFrame({{Phase::Down, room->Ui_Layer->Btn_Need[2]->getPosition(), 1}, {Phase::Down, kBasinAboveTheCat, 0}});
    wash = handWash();
    ASSERT_NE(wash, nullptr);
    ASSERT_TRUE(isBannerAdHide);
    // The water runs when the room goes.
    tapWash(wash->Img_Faucet->getPosition(), 2);
    // Without this the final check could pass simply because no water had ever run.
    ASSERT_EQ(loopsOf("Water pour in sink.mp3").size(), 1u);
    advanceSeconds(1.2);
    ASSERT_TRUE(sceneIs<LivingRoom>());
    EXPECT_FALSE(isBannerAdHide);
    EXPECT_EQ(hostCallCount("adshow"), 1);
    EXPECT_TRUE(loopsOf("Water pour in sink.mp3").empty());
}

} // namespace

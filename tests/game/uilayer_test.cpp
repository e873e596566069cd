// The top bar: meters, main bar, saved keys, the need cycle and the buttons.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/GameCommon.h"
#include "harness/harness.h"
#include "hospital/Hospital_MainView.h"
#include "kitchen/KitchenView.h"
#include "kitchen_test_support.h"
#include "minigames/MinigameLevel_Screen.h"
#include "pet/ExitPopUp.h"
#include "pet/UILayer.h"
#include "platform/jni/jni_helper.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

using plumtuft::test::HarnessTest;
using plumtuft::test::findByType;

namespace {

// A stand-in activity that carries a top bar, as the rooms and mini-games do.
class BarHost : public Layer {
public:
    // create() returns an autoreleased layer that lives on through the scene it is added to. The
    // bar pointer below is borrowed in the same way, since the node tree holds the bar.
    CREATE_FUNC(BarHost)
    UILayer* Ui_Layer = nullptr;
};

// Gives each test a fresh set of globals, a record of the calls made to the host, and short ways
// to the saved keys. Keys and globals are usually set before build(), because the bar reads many
// of them while it is being created.
class UILayerTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        ResetGlobalsForTest();
        // The callback holds this fixture, so it must be removed before the fixture goes away;
        // TearDown does that first.
        lumen::setHostBackend([this](const lumen::HostCall& call) {
            // A recorded call reads as class, dot, method and signature, for example
            // "org/lumen/cpp/AppActivity.hideMore()V".
            hostCalls.push_back(call.className + "." + call.method + call.signature);
            return true;
        });
    }

    void TearDown() override
    {
        lumen::setHostBackend(nullptr);
        HarnessTest::TearDown();
        // The globals are reset once more at the end, so values set by one test do not reach a
        // test outside this fixture.
        ResetGlobalsForTest();
    }

    // Puts a new host with its bar on screen. It may be called repeatedly in one test, which is
    // how a test checks what the next room's bar makes of the saved keys.
    UILayer* build()
    {
        Scene* scene = Scene::create();
        host = BarHost::create();
        scene->addChild(host);
        host->Ui_Layer = UILayer::create();
        host->addChild(host->Ui_Layer, 100);
        if (runningScene()) {
            // replaceScene only notes the new scene; the switch happens with the next frame, so
            // one frame is advanced here.
            director()->replaceScene(scene);
            advance(1);
        } else {
            run(scene);
        }
        return host->Ui_Layer;
    }

    UserDefault* store() { return settings(); }
    // Meters are numbered from 1 in the keys and in AddLevelProgress, while the bar's arrays start
    // at 0; shown() makes up for the difference. The saved and the shown value can differ, so
    // tests read both.
    float saved(int meter) { return store()->getFloatForKey("SubProgress" + std::to_string(meter)); }
    void save(int meter, float value) { store()->setFloatForKey("SubProgress" + std::to_string(meter), value); }
    // The need is a plain counter in the store, read afresh at each call.
    int need() { return store()->getIntegerForKey("PopupFlag"); }
    float shown(UILayer* bar, int meter) { return bar->Level_Progress[meter - 1]->getPercentage(); }

    BarHost* host = nullptr;
    std::vector<std::string> hostCalls;
};

// ---- meters ------------------------------------------------------------------------------

TEST_F(UILayerTest, MetersStartFromTheSavedKeysClamped)
{
    // The three values cover one in range, one above and one below: 40 stays, 120 is shown as 100
    // and -15 as 0.
    save(1, 40);
    save(2, 120);
    save(3, -15);
    store()->setFloatForKey("MainProgress", 55);
    UILayer* bar = build();
    EXPECT_FLOAT_EQ(shown(bar, 1), 40);
    EXPECT_FLOAT_EQ(shown(bar, 2), 100);
    EXPECT_FLOAT_EQ(shown(bar, 3), 0);
    EXPECT_FLOAT_EQ(shown(bar, 4), 0) << "a missing key reads 0";
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 55);
}

TEST_F(UILayerTest, EmptySignShowsOnlyBelowTwentyFiveAtInit)
{
    // The limit itself counts as enough: 24.9 shows the sign, 25 does not.
    save(1, 24.9f);
    save(2, 25);
    save(3, 26);
    UILayer* bar = build();
    EXPECT_TRUE(bar->Img_Empty[0]->isVisible());
    EXPECT_FALSE(bar->Img_Empty[1]->isVisible());
    EXPECT_FALSE(bar->Img_Empty[2]->isVisible());
    EXPECT_TRUE(bar->Img_Empty[3]->isVisible()) << "meter 4 reads 0";
}

TEST_F(UILayerTest, AdditionAnimatesOverHalfASecondAndSavesAtOnce)
{
    save(2, 10);
    UILayer* bar = build();
    bar->AddLevelProgress(30, 2);
    // The key takes the final sum, 10 + 30, before a single frame of the animation has run, so
    // leaving the room midway loses nothing.
    EXPECT_FLOAT_EQ(saved(2), 40);
    advanceSeconds(0.25);
    // Halfway from 10 to 40 is 25; the wide tolerance allows for a frame more or less.
    EXPECT_NEAR(shown(bar, 2), 24.5, 1.0);
    advanceSeconds(0.3);
    EXPECT_NEAR(shown(bar, 2), 40, 0.05);
    // A meter with no running action is free to take the next addition, so the animation must not
    // leave one behind.
    EXPECT_EQ(bar->Level_Progress[1]->getNumberOfRunningActions(), 0u);
}

TEST_F(UILayerTest, AdditionWhileTheMeterAnimatesIsIgnoredForHalfASecond)
{
    save(2, 10);
    UILayer* bar = build();
    bar->AddLevelProgress(10, 2);
    // The first animation has 0.05 s left, so the meter still counts as busy.
    advanceSeconds(0.45);
    bar->AddLevelProgress(30, 2);
    EXPECT_FLOAT_EQ(saved(2), 20) << "the second amount is dropped, nothing saved";
    // By 0.55 s the first animation is over and the meter has arrived at 20, untouched by the
    // dropped 30.
    advanceSeconds(0.1);
    EXPECT_NEAR(shown(bar, 2), 20, 0.05);
    bar->AddLevelProgress(30, 2);
    // The sum starts from the shown value, which may have sunk slightly below 20, hence the
    // tolerance.
    EXPECT_NEAR(saved(2), 50, 0.05) << "accepted once the meter is free";
}

TEST_F(UILayerTest, AnAnimatingMeterDoesNotBlockTheOthers)
{
    UILayer* bar = build();
    // No time passes between the two calls, so meter 1 is certainly busy when meter 2 gets its
    // amount. Both are saved, so being busy is judged for each meter by itself.
    bar->AddLevelProgress(10, 1);
    bar->AddLevelProgress(10, 2);
    EXPECT_FLOAT_EQ(saved(1), 10);
    EXPECT_FLOAT_EQ(saved(2), 10);
}

TEST_F(UILayerTest, ShownMetersSinkEveryFrameWithoutSaving)
{
    save(1, 50);
    save(5, 50);
    UILayer* bar = build();
    advance(600);
    // Each frame takes 0.0008 off, so 600 frames take 0.48 and leave 49.52.
    EXPECT_NEAR(shown(bar, 1), 50 - 600 * 0.0008f, 0.001);
    EXPECT_NEAR(shown(bar, 5), 50 - 600 * 0.0008f, 0.001);
    EXPECT_FLOAT_EQ(saved(1), 50) << "the sink is never saved";
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 0);
}

TEST_F(UILayerTest, TheSinkBecomesPermanentWithTheNextAddition)
{
    save(1, 50);
    UILayer* bar = build();
    advance(6000);  // 100 s: 4.8 below the key
    // The addition starts from the shown 45.2, not from the saved 50, so 55.2 is stored and the
    // loss so far is kept.
    bar->AddLevelProgress(10, 1);
    EXPECT_NEAR(saved(1), 50 - 4.8f + 10, 0.01);
}

TEST_F(UILayerTest, SinkingBelowTwentyFiveShowsTheEmptySign)
{
    // Just above the limit: one frame leaves 25.0012, still enough, and four frames leave 24.9988,
    // which is below 25.
    save(1, 25.002f);
    UILayer* bar = build();
    EXPECT_FALSE(bar->Img_Empty[0]->isVisible());
    advance(1);
    EXPECT_FALSE(bar->Img_Empty[0]->isVisible());
    advance(3);
    EXPECT_TRUE(bar->Img_Empty[0]->isVisible());
}

TEST_F(UILayerTest, ProgressCheckerHidesTheEmptySignAboveTwentyFive)
{
    UILayer* bar = build();
    // The value and the sign are set directly, past AddLevelProgress, so that the bar's repeated
    // check is the one thing left to hide the sign.
    bar->Level_Progress[0]->setPercentage(60);
    bar->Img_Empty[0]->setVisible(true);
    advanceSeconds(0.25);
    EXPECT_FALSE(bar->Img_Empty[0]->isVisible());
}

TEST_F(UILayerTest, AnAdditionAboveTwentyFiveHidesTheSignButANegativeOneDoesNotShowIt)
{
    save(1, 10);
    save(2, 30);
    UILayer* bar = build();
    // Here 10 + 20 passes 25 and the sign goes at once, without waiting for the animation.
    bar->AddLevelProgress(20, 1);
    EXPECT_FALSE(bar->Img_Empty[0]->isVisible());
    // The sum drops to 10, below the limit, yet the sign stays hidden at this moment; showing it
    // is left to the per-frame sinking.
    bar->AddLevelProgress(-20, 2);
    EXPECT_FLOAT_EQ(saved(2), 10);
    EXPECT_FALSE(bar->Img_Empty[1]->isVisible()) << "the addition itself never shows the sign";
}

TEST_F(UILayerTest, KeysStoreTheUnclampedSumAndTheNextBarShowsItClamped)
{
    // Both additions leave the range: 100 + 20 stores 120 and 10 - 30 stores -20. Clamping applies
    // to what is shown, not to the key.
    save(1, 100);
    save(2, 10);
    UILayer* bar = build();
    bar->AddLevelProgress(20, 1);
    bar->AddLevelProgress(-30, 2);
    EXPECT_FLOAT_EQ(saved(1), 120);
    EXPECT_FLOAT_EQ(saved(2), -20);
    advanceSeconds(0.6);
    EXPECT_NEAR(shown(bar, 1), 100, 0.05) << "shown clamped";
    // A second bar reads those same keys and clamps them on loading, to 100 and 0.
    UILayer* next = build();
    EXPECT_FLOAT_EQ(shown(next, 1), 100);
    EXPECT_FLOAT_EQ(shown(next, 2), 0);
}

// One addition to one meter: the saved value before it, the amount, and how many steps the need
// takes, 0 or 1.
struct NeedCase {
    int meter;
    float start;
    float amount;
    int moves;
};

// A case as a test line names it.
void PrintTo(const NeedCase& c, std::ostream* os)
{
    *os << "meter " << c.meter << ", start " << c.start << ", amount " << c.amount << ", moves " << c.moves;
}

// Joins the bar fixture with the case values, so each NeedCase runs as a test of its own with a
// fresh bar.
class UILayerNeedTest : public UILayerTest, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(UILayerNeedTest, NeedMovesOnWhenMeterTwoThreeOrFourIsLeftAboveNinetyNine)
{
    const NeedCase& c = GetParam();
    // The start goes through the saved key and is therefore clamped when the bar loads. A start of
    // 120 with -20 counts as 100 - 20 = 80, so the need stays.
    save(c.meter, c.start);
    store()->setIntegerForKey("PopupFlag", 2);
    UILayer* bar = build();
    bar->AddLevelProgress(c.amount, c.meter);
    // The limit is strict: 94 + 5 = 99 does not move the need, while 95 + 5 and 99 + 0.5 do.
    EXPECT_EQ(need(), 2 + c.moves);
}

// Meters 1 and 5 reach 120 in the last two cases and still leave the need alone, which shows that
// the rule depends on the meter as well as on the value.
INSTANTIATE_TEST_SUITE_P(Meters, UILayerNeedTest,
                         ::testing::Values(NeedCase{2, 95, 5, 1}, NeedCase{2, 94, 5, 0}, NeedCase{3, 99, 0.5f, 1},
                                           NeedCase{4, 100, 20, 1}, NeedCase{4, 120, -20, 0},
                                           NeedCase{1, 100, 20, 0}, NeedCase{5, 100, 20, 0}));

TEST_F(UILayerTest, AFullMeterMovesTheNeedOnWithEveryAcceptedAdditionPastFive)
{
    // The meter is full from the start, so each accepted addition ends above 99 again and moves
    // the need one step.
    save(2, 100);
    store()->setIntegerForKey("PopupFlag", 4);
    UILayer* bar = build();
    bar->AddLevelProgress(5, 2);
    bar->AddLevelProgress(5, 2);  // dropped: the meter animates
    EXPECT_EQ(need(), 5);
    // Waits for the animation to end, because the next addition would otherwise be dropped like
    // the one before.
    advanceSeconds(0.6);
    bar->AddLevelProgress(5, 2);
    EXPECT_EQ(need(), 6) << "no wrap";
}

TEST_F(UILayerTest, ANeedAtTheIntMaximumStaysThere)
{
    save(2, 100);
    // One more step from INT_MAX would overflow a signed int, which is undefined in C++, so the
    // counter has to stop there.
    store()->setIntegerForKey("PopupFlag", INT_MAX);
    UILayer* bar = build();
    bar->AddLevelProgress(5, 2);
    EXPECT_EQ(need(), INT_MAX);
    store()->setIntegerForKey("PopupFlag", INT_MAX - 1);
    // The meter must be free again, or an unchanged need would merely mean that the addition was
    // dropped.
    advanceSeconds(0.6);
    bar->AddLevelProgress(5, 2);
    EXPECT_EQ(need(), INT_MAX) << "one step below it still steps";
}

// A stored "nan" read as the real it spells would make every later sum nan.
TEST_F(UILayerTest, AMainProgressThatIsNoNumberReadsAsEmpty)
{
    // Stored as text, the way a damaged settings entry might hold it.
    store()->setStringForKey("MainProgress", "nan");
    UILayer* bar = build();
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 0);
    bar->AddMainProgress(10);
    // The sum is 0 + 10, a proper number, so one addition also repairs the stored key.
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MainProgress"), 10);
}

TEST_F(UILayerTest, BedroomTrickleIsTakenAboutTwiceASecond)
{
    UILayer* bar = build();
    int accepted = 0;
    // Offers a small amount in each of 120 frames, 2 s at 60 frames a second. An accepted amount
    // keeps the meter busy for about half a second, so roughly four get through.
    for (int frame = 0; frame < 120; ++frame) {
        float before = saved(3);
        bar->AddLevelProgress(0.008f, 3);
        // A changed key marks an accepted amount; the comparison adds 1 or 0 to the count.
        accepted += saved(3) != before;
        advance(1);
    }
    EXPECT_GE(accepted, 3);
    EXPECT_LE(accepted, 4);
}

TEST_F(UILayerTest, MiniGameWinFlagAddsTwentyToMeterThreeOnce)
{
    save(3, 30);
    IsMiniGamePlayed = true;
    UILayer* first = build();
    // The flag is cleared while the bar is being created, which is what keeps the next bar from
    // adding the reward again.
    EXPECT_FALSE(IsMiniGamePlayed);
    // 30 + 20 is saved at once, while the shown meter takes its half second to get there.
    EXPECT_FLOAT_EQ(saved(3), 50);
    advanceSeconds(0.6);
    EXPECT_NEAR(shown(first, 3), 50, 0.05);
    build();
    EXPECT_NEAR(saved(3), 50, 0.01) << "the next bar adds nothing";
}

TEST_F(UILayerTest, MiniGameWinFlagIsCountedByAMiniGamesBarToo)
{
    // A number set here makes the bar a mini-game's. The reward must still be counted, giving 10 +
    // 20 = 30.
    Which_Minigame_Selected = 6;
    save(3, 10);
    IsMiniGamePlayed = true;
    UILayer* bar = build();
    bar->hideButton();
    EXPECT_FALSE(IsMiniGamePlayed);
    EXPECT_FLOAT_EQ(saved(3), 30);
}

TEST_F(UILayerTest, ProgressCheckerLeavesTheSignAloneAtExactlyTwentyFive)
{
    UILayer* bar = build();
    bar->unscheduleAllCallbacks();  // no sinking: the meter stays at exactly 25
    bar->Level_Progress[0]->setPercentage(25);
    // The check is run from both states. At exactly 25 it must neither hide a visible sign nor
    // show a hidden one.
    for (bool visible : {true, false}) {
        bar->Img_Empty[0]->setVisible(visible);
        // Called by hand because the scheduled calls were removed above.
        bar->ProgressChecker(0.2f);
        EXPECT_EQ(bar->Img_Empty[0]->isVisible(), visible);
    }
}

TEST_F(UILayerTest, MainBarAdditionAnimatesAndBurstsWhenFree)
{
    UILayer* bar = build();
    EXPECT_FALSE(bar->Prtcl_Progress->isActive());
    bar->AddMainProgress(30);
    // The burst starts with the call itself, not when the bar arrives at its new value.
    EXPECT_TRUE(bar->Prtcl_Progress->isActive());
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MainProgress"), 30);
    advanceSeconds(0.6);
    // An exact comparison is possible here, unlike for the need meters, which lose a little each
    // frame.
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 30) << "the main bar does not sink";
}

TEST_F(UILayerTest, MainBarAdditionWhileAnimatingSavesTheShownValuePlusTheAmount)
{
    UILayer* bar = build();
    bar->AddMainProgress(40);
    advanceSeconds(0.25);
    // Read before the second call, because the saved sum is built from this shown value. Near the
    // halfway point it is about 20, so about 30 is stored, not 50.
    float now = bar->Main_Progress->getPercentage();
    // Ends the first call's burst, so that an active one afterwards could come only from the
    // second call.
    bar->Prtcl_Progress->stopSystem();
    bar->AddMainProgress(10);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MainProgress"), now + 10);
    EXPECT_FALSE(bar->Prtcl_Progress->isActive()) << "no burst while the bar animates";
    advanceSeconds(0.4);
    // After 0.65 s the bar rests at the first call's 40, while the key holds the smaller sum; the
    // two agree again with the next bar.
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 40) << "the running animation keeps its end value";
}

TEST_F(UILayerTest, MainBarReachingNinetyNineSavesZeroAtOnceAndEmptiesLater)
{
    store()->setFloatForKey("MainProgress", 90);
    UILayer* bar = build();
    bar->AddMainProgress(10);
    // 90 + 10 fills the bar, so the key starts over at 0 right away, even though the screen still
    // has the filling to show.
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MainProgress"), 0);
    // The checks fall at 0.55, 0.65 and 0.75 s after the call: the bar is full once the
    // half-second animation ends and is emptied at 0.7 s.
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 100);
    advanceSeconds(0.1);
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 100) << "still full at 0.65 s";
    advanceSeconds(0.1);
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 0) << "empty from 0.7 s";
}

TEST_F(UILayerTest, MainBarAtNinetyEightPlusOneAlsoEmpties)
{
    store()->setFloatForKey("MainProgress", 98);
    UILayer* bar = build();
    // 98 + 1 is exactly 99 and already counts as full here, while a need meter has to be above 99.
    bar->AddMainProgress(1);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MainProgress"), 0);
    advanceSeconds(0.8);
    EXPECT_FLOAT_EQ(bar->Main_Progress->getPercentage(), 0);
}

// ---- layout --------------------------------------------------------------------------------

TEST_F(UILayerTest, LayoutFollowsTheInsetAndMarksTheCurrentRoom)
{
    // The inset moves the left group out by 132 and the right group out by the same amount the
    // other way: the progress bar goes to 63 and the home button to 1082. It has to be set before
    // build(), which fixes the positions.
    I5_Width = 132;
    Which_Level = 3;
    UILayer* bar = build();
    EXPECT_EQ(bar->Img_Progress_Bar->getPosition(), Vec2(195 - 132, 745));
    EXPECT_EQ(bar->Img_Progress_Bar->getFileName(), "General_Progbar.png");
    EXPECT_EQ(bar->Main_Progress->getParent(), bar->Img_Progress_Bar);
    const float columns[] = {60, 130, 200, 270};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar->Btn_Need[i]->getPosition(), Vec2(columns[i] - 132, 690));
        EXPECT_FLOAT_EQ(bar->Btn_Need[i]->getScaleX(), 0.8f);
        // Index 2 is button 3, the room set in Which_Level, so it alone gets the selected picture.
        EXPECT_EQ(bar->Btn_Need[i]->getFileName(),
                  i == 2 ? "General_Selected-effect.png" : "General_Back-Button.png");
        EXPECT_EQ(bar->Img_Need_Icon[i]->getFileName(), "General_Btn_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(bar->Level_Progress[i]->getParent(), bar->Btn_Need[i]);
        EXPECT_EQ(bar->Level_Progress[i]->getType(), ProgressTimer::Type::BAR);
        // A change rate of 0 across and 1 upwards makes the fill grow in height and keep its
        // width.
        EXPECT_EQ(bar->Level_Progress[i]->getBarChangeRate(), Vec2(0, 1));
    }
    // Far outside the screen no tap can reach it, yet the button and its meter exist, so loops
    // over five buttons need no special case.
    EXPECT_EQ(bar->Btn_Need[4]->getPosition(), Vec2(100000, 100000)) << "button 5 is parked";
    EXPECT_EQ(bar->Btn_Home->getPosition(), Vec2(950 + 132, 710));
    EXPECT_EQ(bar->Btn_Hospital->getPosition(), Vec2(850 + 132, 710));
    EXPECT_EQ(bar->Btn_Mini->getPosition(), Vec2(750 + 132, 710));
    EXPECT_EQ(bar->Btn_Home->getLocalZOrder(), 100);
    EXPECT_EQ(bar->Prtcl_Progress->getPosition(), bar->Img_Progress_Bar->getPosition());
}

TEST_F(UILayerTest, InitTellsTheHostToHideThePromotionAndItsMoreButton)
{
    build();
    // The two calls are compared as one list, so their order counts and an additional call would
    // fail the test.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"org/lumen/cpp/AppActivity.mainScreenFalse()V",
                                                   "org/lumen/cpp/AppActivity.hideMore()V"}));
}

TEST_F(UILayerTest, HideButtonInARoomHidesTheHomeButtonToo)
{
    UILayer* bar = build();
    // No mini-game is selected in this test, so the bar treats itself as a room's and hides the
    // home button with the rest.
    bar->hideButton();
    EXPECT_FALSE(bar->Btn_Home->isVisible());
    EXPECT_FALSE(bar->Btn_Mini->isVisible());
    EXPECT_FALSE(bar->Btn_Hospital->isVisible());
    EXPECT_FALSE(bar->Img_Progress_Bar->isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(bar->Btn_Need[i]->isVisible());
    // The hiding is done button by button, so it is separate from the visibility of the whole
    // layer, which other code can switch by itself.
    EXPECT_TRUE(bar->isVisible()) << "the layer itself is left alone";
    bar->showButton();
    EXPECT_TRUE(bar->Btn_Home->isVisible());
    EXPECT_TRUE(bar->Btn_Hospital->isVisible());
    EXPECT_TRUE(bar->Btn_Need[4]->isVisible());
}

TEST_F(UILayerTest, HideButtonInAMiniGameKeepsOnlyTheHomeButton)
{
    // With a mini-game selected, hideButton spares the home button, as the player still needs a
    // way out.
    Which_Minigame_Selected = 7;
    UILayer* bar = build();
    bar->hideButton();
    EXPECT_TRUE(bar->Btn_Home->isVisible());
    EXPECT_FALSE(bar->Btn_Mini->isVisible());
    EXPECT_FALSE(bar->Btn_Hospital->isVisible());
    EXPECT_FALSE(bar->Prtcl_Progress->isVisible());
}

// ---- buttons -------------------------------------------------------------------------------

struct RoomCase {
    // The room the player is in, as stored in Which_Level. It must differ from the button, because
    // the current room's button does nothing.
    int from;
    // Counted from 1, so the test subtracts 1 to reach the button in the bar's array.
    int button;
    const char* room;
};

// GoogleTest finds this function by the type of the case and prints its text in place of the raw
// bytes.
void PrintTo(const RoomCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "from " << c.from << " button " << c.button << " -> " << c.room;
}

class UILayerRoomButtonTest : public UILayerTest, public ::testing::WithParamInterface<RoomCase> {
protected:
    // Turns the name from the table into a type check. A name that matches none of the first three
    // is taken as the bedroom, so a further room needs a branch of its own.
    bool onRoom(const std::string& room)
    {
        if (room == "Phase1_BathView")
            return sceneIs<Phase1_BathView>();
        if (room == "KitchenView")
            return sceneIs<KitchenView>();
        if (room == "LivingRoom")
            return sceneIs<LivingRoom>();
        return sceneIs<SleepingView>();
    }
};

TEST_P(UILayerRoomButtonTest, RoomButtonLeadsToItsRoomHalfASecondAfterTheTap)
{
    const RoomCase& c = GetParam();
    Which_Level = c.from;
    UILayer* bar = build();
    // The bar sits at the origin without scaling, so a button's own position can be used as the
    // point on screen.
    tap(bar->Btn_Need[c.button - 1]->getPosition());
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    // The target is stored at the tap, while the scene change waits for its delay.
    EXPECT_EQ(bar->Navigation_Target, c.button);
    // At 60 frames a second the half second is 30 frames: 29 must not be enough and the next one
    // must be.
    advance(29);
    EXPECT_FALSE(inTransition()) << "not before 0.5 s";
    advance(1);
    // During a change the transition itself is the running scene, so the cast shows both that it
    // has begun and which kind it is.
    EXPECT_NE(dynamic_cast<TransitionMoveInR*>(runningScene()), nullptr) << "moves in from the right at 0.5 s";
    advanceSeconds(0.6);
    EXPECT_TRUE(onRoom(c.room));
}

// Button 1 is tested from room 2, since from room 1 it would be the button of the current room.
INSTANTIATE_TEST_SUITE_P(Rooms, UILayerRoomButtonTest,
                         ::testing::Values(RoomCase{2, 1, "Phase1_BathView"}, RoomCase{1, 2, "KitchenView"},
                                           RoomCase{1, 3, "LivingRoom"}, RoomCase{1, 4, "SleepingView"}));

TEST_F(UILayerTest, CurrentRoomButtonDoesNothingAtAll)
{
    Which_Level = 2;
    UILayer* bar = build();
    tap(bar->Btn_Need[1]->getPosition());
    // Longer than the delay and the transition together, so a change that had been started would
    // have shown by now.
    advanceSeconds(1.2);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
    EXPECT_EQ(bar->Navigation_Target, 0);
    EXPECT_EQ(runningScene()->getTopLayer(), host);
}

TEST_F(UILayerTest, TwoRoomButtonsWithinHalfASecondKeepTheFirstTimingAndTheLastTarget)
{
    Which_Level = 1;
    UILayer* bar = build();
    tap(bar->Btn_Need[1]->getPosition());
    advanceSeconds(0.25);
    // The second tap replaces the stored target but does not restart the delay begun by the first.
    tap(bar->Btn_Need[3]->getPosition());
    advanceSeconds(0.25);
    EXPECT_TRUE(inTransition()) << "0.5 s after the first tap";
    advanceSeconds(0.6);
    EXPECT_TRUE(sceneIs<SleepingView>());
}

TEST_F(UILayerTest, HospitalButtonStopsTheRoomAndOpensTheHallAfterItsPulse)
{
    // A need of 2 means the cat is not sick; the next test covers need 0, where the hospital flag
    // is kept.
    store()->setIntegerForKey("PopupFlag", 2);
    IsHospitalView = true;
    // Set beforehand so that the clearing can be seen.
    Is_Hospital_View_Done[2] = true;
    UILayer* bar = build();
    int ticks = 0;
    // A repeating callback and a long action stand for whatever the room has running, so the test
    // can see both being stopped.
    host->schedule([&ticks](float) { ++ticks; }, "tick");
    host->runAction(DelayTime::create(5));
    // Lets the callback run before the tap, so that its silence later means something.
    advance(2);
    tap(bar->Btn_Hospital->getPosition());
    EXPECT_FALSE(IsHospitalView);
    EXPECT_FALSE(Is_Hospital_View_Done[2]);
    EXPECT_EQ(host->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 1);
    // Taken after the tap, so ticks that ran before the button took effect are not counted against
    // it.
    int before = ticks;
    int stops = 0;
    for (const auto& call : audioLog().calls())
        stops += call.kind == "stopAllEffects";
    // The room's effects are silenced once.
    EXPECT_EQ(stops, 1);
    tap(bar->Btn_Hospital->getPosition());
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 1) << "a second tap during the pulse is ignored";
    advanceSeconds(0.2);
    EXPECT_EQ(ticks, before) << "the room's callbacks were dropped";
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
}

TEST_F(UILayerTest, HospitalButtonWhileTheCatIsSickKeepsTheHospitalFlag)
{
    // Need 0 is the sick cat, for which the hospital flag has to survive the tap.
    store()->setIntegerForKey("PopupFlag", 0);
    IsHospitalView = true;
    for (int treatment = 1; treatment <= 4; ++treatment)
        Is_Hospital_View_Done[treatment] = true;
    // The flags are set before the bar is built, and all four treatments must be cleared by the
    // tap whether the cat is sick or not.
    UILayer* bar = build();
    tap(bar->Btn_Hospital->getPosition());
    EXPECT_TRUE(IsHospitalView);
    for (int treatment = 1; treatment <= 4; ++treatment)
        EXPECT_FALSE(Is_Hospital_View_Done[treatment]) << "treatment " << treatment;
}

TEST_F(UILayerTest, MiniGameButtonOpensTheMenuAfterItsPulse)
{
    UILayer* bar = build();
    tap(bar->Btn_Mini->getPosition());
    // The pulse is an action on the button itself, and the menu opens when it ends, between 0.1
    // and 0.25 s after the tap.
    EXPECT_GT(bar->Btn_Mini->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.1);
    EXPECT_FALSE(sceneIs<MinigameLevel_Screen>());
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<MinigameLevel_Screen>()) << "no transition";
}

TEST_F(UILayerTest, HiddenButtonsIgnoreTapsInAMiniGame)
{
    Which_Minigame_Selected = 4;
    // In room 1 the second button leads elsewhere, so its silence below comes from being hidden
    // and not from being the current room's button.
    Which_Level = 1;
    UILayer* bar = build();
    bar->hideButton();
    // A hidden button keeps its position, so these taps land exactly where it would be.
    tap(bar->Btn_Mini->getPosition());
    tap(bar->Btn_Hospital->getPosition());
    tap(bar->Btn_Need[1]->getPosition());
    advanceSeconds(1);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
    EXPECT_EQ(runningScene()->getTopLayer(), host);
}

TEST_F(UILayerTest, HomeButtonOpensThePopupOnTheBarAfterItsPulse)
{
    UILayer* bar = build();
    tap(bar->Btn_Home->getPosition());
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 1);
    // Nothing opens with the tap itself; the popup has to wait for the pulse to end.
    EXPECT_EQ(findByType<ExitPopUp>(bar), nullptr);
    advanceSeconds(0.25);
    ExitPopUp* popup = findByType<ExitPopUp>(bar);
    ASSERT_NE(popup, nullptr);
    // As a child of the bar the popup takes on the bar's position and scale, which is why
    // mini-games with a shifted bar need their own placement.
    EXPECT_EQ(popup->getParent(), bar);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_EQ(popup->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
    // False in a room; the placement test below sees it true when a mini-game is selected.
    EXPECT_FALSE(isMiniGameLevelScreen);
}

TEST_F(UILayerTest, HomeButtonAnswersOnAMiniGamesShiftedAndSqueezedBar)
{
    Which_Minigame_Selected = 9;
    UILayer* bar = build();
    bar->hideButton();
    // Some mini-games move and narrow the bar, so the button's position in the bar is no longer
    // its place on the screen.
    bar->setPositionX(-44);
    bar->setScaleX(0.8f);
    // The tap is given in screen coordinates, so the bar has to convert it into its own space
    // before comparing it with the button.
    tap(bar->convertToWorldSpace(bar->Btn_Home->getPosition()));
    advanceSeconds(0.25);
    EXPECT_NE(findByType<ExitPopUp>(bar), nullptr);
}

TEST_F(UILayerTest, HomeButtonWithTagTenIgnoresTaps)
{
    UILayer* bar = build();
    // Tag 10 acts as an off switch for the button: it stays visible and in place but no longer
    // answers.
    bar->Btn_Home->setTag(10);
    tap(bar->Btn_Home->getPosition());
    advanceSeconds(0.3);
    EXPECT_EQ(findByType<ExitPopUp>(bar), nullptr);
}

// A bar made invisible as a whole (the food shelf, a finger dragging in a
// room or mini-game) takes no tap on any button, though each button is shown.
TEST_F(UILayerTest, AHiddenBarTakesNoTapOnAnyButton)
{
    Which_Level = 1;
    UILayer* bar = build();
    bar->setVisible(false);
    for (Sprite* button : {bar->Btn_Home, bar->Btn_Hospital, bar->Btn_Mini, bar->Btn_Need[1]}) {
        // isVisible() reports a node's own flag and not that of its parents, so a check on the
        // button alone would still let the tap through.
        ASSERT_TRUE(button->isVisible());
        tap(button->getPosition());
    }
    advanceSeconds(1);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
    EXPECT_EQ(findByType<ExitPopUp>(bar), nullptr);
    EXPECT_EQ(runningScene()->getTopLayer(), host);
    // The same tap works once the bar is back, which shows that the taps above were aimed
    // correctly.
    bar->setVisible(true);
    tap(bar->Btn_Home->getPosition());
    advanceSeconds(0.25);
    EXPECT_NE(findByType<ExitPopUp>(bar), nullptr) << "shown again, it answers";
}

// The popup's x and width scale expected for a mini-game number; its y is 0 in each case.
struct PlacementCase {
    int miniGame;
    float x;
    float scaleX;
};

// A case as a test line names it.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << "miniGame " << c.miniGame << ", x " << c.x << ", scaleX " << c.scaleX;
}

class UILayerPopupPlacementTest : public UILayerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(UILayerPopupPlacementTest, PopupIsPlacedByTheMiniGameNumber)
{
    const PlacementCase& c = GetParam();
    Which_Minigame_Selected = c.miniGame;
    UILayer* bar = build();
    // Brings the bar into the state it has in a mini-game, where the home button is the one left
    // to tap.
    bar->hideButton();
    tap(bar->Btn_Home->getPosition());
    advanceSeconds(0.25);
    ExitPopUp* popup = findByType<ExitPopUp>(bar);
    ASSERT_NE(popup, nullptr);
    // The popup is told by this flag that it was opened from a mini-game.
    EXPECT_TRUE(isMiniGameLevelScreen);
    EXPECT_FLOAT_EQ(popup->getPositionX(), c.x);
    EXPECT_FLOAT_EQ(popup->getPositionY(), 0);
    EXPECT_FLOAT_EQ(popup->getScaleX(), c.scaleX);
}

// The offsets follow no formula in the number, so each mini-game is listed. 13 and 15 also narrow
// the popup to 0.9, and 21 gets no offset, like 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    MiniGames, UILayerPopupPlacementTest,
    ::testing::Values(PlacementCase{1, 110, 1}, PlacementCase{5, 110, 1}, PlacementCase{10, 110, 1},
                      PlacementCase{11, 110, 1}, PlacementCase{12, 110, 1}, PlacementCase{14, 110, 1},
                      PlacementCase{16, 110, 1}, PlacementCase{17, 110, 1}, PlacementCase{2, 44, 1},
                      PlacementCase{18, 44, 1}, PlacementCase{19, 44, 1}, PlacementCase{20, 44, 1},
                      PlacementCase{3, 0, 1}, PlacementCase{4, 0, 1}, PlacementCase{6, 35, 1},
                      PlacementCase{7, 35, 1}, PlacementCase{8, 35, 1}, PlacementCase{9, 35, 1},
                      PlacementCase{13, 160, 0.9f}, PlacementCase{15, 25, 0.9f}, PlacementCase{21, 0, 1}));

TEST_F(UILayerTest, TouchesReachTheRoomBelowToo)
{
    UILayer* bar = build();
    int roomTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&roomTouches](Touch*, Event*) {
        ++roomTouches;
        return true;
    };
    // The host lies below the bar in the scene graph, so the bar's listener gets the touch first.
    // The count would stay 0 if the bar swallowed it.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, host);
    tap(bar->Btn_Mini->getPosition());
    EXPECT_EQ(roomTouches, 1);
    // The bar remembers where the touch was, in the same coordinates as its buttons.
    EXPECT_EQ(bar->Touch_Pos, bar->Btn_Mini->getPosition());
    // The tap writes its position to the log once, in the form used for layout coordinates.
    EXPECT_EQ(logCount("Vec2(POSX*750,POSY*710)"), 1);
}

// The kitchen's food shelf hides the room's top bar, home button included; a
// tap where that button stands opens no exit popup over the shelf, and once
// the shelf has closed the button answers again.
class TopBarUnderTheShelfTest : public kitchen_test::KitchenTest {};

TEST_F(TopBarUnderTheShelfTest, TheHiddenHomeButtonTakesNoTap)
{
    KitchenView* kitchen = openKitchen();
    UILayer* bar = kitchen->Ui_Layer;
    tap(onNode(kitchen->Img_Fridge));
    // Gives the opened fridge time to offer its food button before that is tapped.
    advanceSeconds(0.3);
    tap(onNode(kitchen->Btn_Fridge_Food));
    auto* shelf = findByType<FoodSelectionPopup>(kitchen);
    ASSERT_NE(shelf, nullptr);
    advanceSeconds(1.6);
    // Both flags are asserted, so the test fails here, and not by a misleading pass further down,
    // if the shelf stops hiding the bar or the button.
    ASSERT_FALSE(bar->isVisible());
    ASSERT_FALSE(bar->Btn_Home->isVisible());
    // Opening the shelf may have played this sound already, so the test compares with the count so
    // far instead of with 0.
    const int tapsBefore = audioLog().effectsPlayed("Other button.mp3");
    // The place is worked out once and used for both taps, so the same spot is proved dead under
    // the shelf and live after it.
    const Vec2 home = centreOnScreen(bar->Btn_Home);
    tap(home);
    advanceSeconds(0.5);
    EXPECT_EQ(findByType<ExitPopUp>(bar), nullptr);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), tapsBefore);

    tap(centreOnScreen(shelf->Btn_Close));
    // Lets the shelf finish closing and the bar come back before the second tap.
    advanceSeconds(0.5);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(bar->Btn_Home->isVisible());
    tap(home);
    advanceSeconds(0.25);
    EXPECT_NE(findByType<ExitPopUp>(bar), nullptr);
}

} // namespace

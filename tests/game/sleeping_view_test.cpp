// The bedroom: its layout and first visit, the darkness, the bed and the cat,
// the fall-asleep rule and the sleep's fill of meter 3, waking, the thought
// bubble, the props and the wardrobe button, and input at start.
#include "bedroom_test_support.h"
#include "pet/Common_DirtView.h"

namespace {

using bedroom_test::BedroomTest;

// The tests work the room through simulated touches and read the outcome back from node tags,
// opacities, file names, saved settings and the record of played sounds. Most of them start with
// openRoom, whose arguments are the kitchen meter and the stored window view. Only after that do
// the room, cat and bedCat pointers belong to the scene on screen.
class SleepingTest : public BedroomTest {
protected:
    // The bed's front sprite carries the state in its tag: 10 while the cat lies in it, 1 once it
    // has been taken out again.
    bool inBed() const { return room->Img_Bed_Part1->getTag() == 10; }
    void tapLamp()
    {
        // Half a second of frames follows the tap, so a caller's own waits count from 0.5 s after
        // the switch.
        tapOn(room->Img_Lamp);
        advanceSeconds(0.5);
    }
    // Lifts the cat from where it stands and lets go with the finger at `to` (room space).
    void dragCatTo(const Vec2& to, bool cancel = false)
    {
        // The finger takes hold 150 above the cat's position, not at the position itself.
        Vec2 from = cat->getPosition() + Vec2(0, 150);
        touchDown(screen(from));
        // The path is cut into twenty equal moves, so the drag passes over the room instead of
        // jumping. Step 10 is halfway, and step 20 gives a factor of 1, which puts the last move
        // on the release point.
        for (int step = 1; step <= 20; ++step)
            touchMove(screen(from + (to - from) * (step / 20.0f)));
        if (cancel)
            touchCancel(screen(to));
        else
            touchUp(screen(to));
    }
};

TEST_F(SleepingTest, BuildsTheRoomForLevelFourWithTheStoredWindow)
{
    openRoom(80, 9);
    EXPECT_EQ(Which_Level, 4);
    EXPECT_EQ(room->Img_Window->getFileName(), "Lv_Room_Window9.png");
    EXPECT_EQ(room->Img_Window->getTag(), 9);
    EXPECT_EQ(room->Img_Dark->getFileName(), "PopUp_Bg.png");
    EXPECT_EQ(room->Img_Dark->getOpacity(), 200);
    EXPECT_EQ(room->Img_Dark->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.8f);
    EXPECT_FALSE(bedCat->isVisible());
    EXPECT_FLOAT_EQ(bedCat->getScaleX(), 0.25f);
    EXPECT_EQ(bedCat->getPosition(), Vec2(410, 240));
    EXPECT_FLOAT_EQ(room->Btn_Wardrobe->getScale(), 0);
    // The button is placed relative to the cupboard, so moving the cupboard must move the button
    // with it.
    EXPECT_EQ(room->Btn_Wardrobe->getPosition(), room->Img_Clothes_Cupboard->getPosition() + Vec2(50, 70));
    // Props right of the middle add I5_Width and those on the left subtract it, which spreads both
    // groups towards the edges by the same amount.
    EXPECT_EQ(room->Img_Lamp->getPosition(), Vec2(865 + I5_Width, 390));
    EXPECT_EQ(room->Img_Frame1->getPosition(), Vec2(280 - I5_Width, 600));
    EXPECT_FLOAT_EQ(room->Img_Thought->getScale(), 0);
    EXPECT_FALSE(room->Prtcl_Sleeping->isActive());
    EXPECT_FALSE(room->Is_Asleep);

    tapOn(room->Img_Window);
    EXPECT_EQ(room->Img_Window->getTag(), 8) << "from the last view the first step goes back";
    EXPECT_EQ(room->Img_Window->getOpacity(), 250);
}

TEST_F(SleepingTest, AStoredWindowOutsideOneToNineReadsAsOne)
{
    // 0 and 10 lie just outside the range on either side, and -4 stands for negative values. All
    // three must fall back to view 1 and its picture, not to the nearest valid view.
    for (int stored : {0, 10, -4}) {
        openRoom(80, stored);
        EXPECT_EQ(room->Img_Window->getTag(), 1) << stored;
        EXPECT_EQ(room->Img_Window->getFileName(), "Lv_Room_Window1.png") << stored;
    }
}

TEST_F(SleepingTest, FirstVisitRingsTheCupboardAndBlinksOverTheBedAtHalfSize)
{
    openRoom();
    EXPECT_EQ(isVisitedSleeping, 1);
    advanceSeconds(0.6);
    HintAnimation* ring = room->Hint_Layer;
    EXPECT_EQ(ring->Img_Round->getPosition(), Vec2(240 - I5_Width, 370));
    HintAnimation* blink = room->Hint_Layer2;
    EXPECT_FLOAT_EQ(blink->getScale(), 0.5f);
    // The indicator's position is local to a layer at half scale, and the room has a scale of its
    // own. Going through world space and back into the room makes the point comparable with the
    // room's coordinates.
    Vec2 shown = room->convertToNodeSpace(blink->convertToWorldSpace(blink->Img_Indicator->getPosition()));
    EXPECT_NEAR(shown.x, 431, 0.5);
    EXPECT_NEAR(shown.y, 517, 0.5);

    // A second scene is built within the same test, so the visit flag set by the first is still
    // there. The room pointer has to be fetched again, because the old one belongs to the scene
    // that was replaced.
    run(SleepingView::createScene());
    advance();
    room = topLayer<SleepingView>();
    EXPECT_FLOAT_EQ(room->Hint_Layer2->getScale(), 1) << "later visits show neither hint";
    // A hint that is not wanted is parked at x 10000 or beyond instead of being removed, so the
    // tests look at its position and not at whether it exists.
    EXPECT_GE(room->Hint_Layer2->Img_Indicator->getPositionX(), 10000);
}

TEST_F(SleepingTest, BedCatHidesItsSlotFamiliesShowsDefaultEyesFurAndTheDayDirt)
{
    // The settings are written before the room opens, because the checks expect the bed cat to be
    // dressed already when openRoom returns. Fur key 6 must come out as the skin named 6.
    settings()->setBoolForKey("IsBath", true);
    settings()->setIntegerForKey("Character_Dressup_Item4", 6);
    settings()->setIntegerForKey("Character_Dressup_Item1", 2);
    openRoom();
    EXPECT_EQ(skinOf(bedCat), "6");
    for (const char* hidden : {"Dressup/Dress/2", "Dressup/Cap/1", "apron", "Fever", "left-eye", "injury-of-character",
                               "image 364", "Char1_Tail", "Char1_Tail2", "Face_Injury", "T_Injury"})
        EXPECT_FLOAT_EQ(slotAlpha(bedCat, hidden), 0) << hidden;
    EXPECT_FLOAT_EQ(slotAlpha(bedCat, "Dressup/Eye/1"), 1);
    EXPECT_FLOAT_EQ(slotAlpha(bedCat, "Dressup/Eye/1_2"), 1);
    EXPECT_FLOAT_EQ(slotAlpha(bedCat, "Dirt"), 1) << "shown after its family was hidden";
    EXPECT_FLOAT_EQ(slotAlpha(bedCat, "Body"), 1);
}

TEST_F(SleepingTest, AFurKeyOutsideTheSkinsLeavesTheBedCatsSkin)
{
    // Both ends are covered: 0 and -1 below the skins and 12 above them. In each case the bed cat
    // stays on skin 1.
    for (int fur : {0, 12, -1}) {
        settings()->setIntegerForKey("Character_Dressup_Item4", fur);
        openRoom();
        EXPECT_EQ(skinOf(bedCat), "1") << fur;
    }
}

// One combination of window view and lamp, with the darkness picture and opacity expected from it.
struct DarknessCase {
    int window;
    bool lampOn;
    const char* image;
    int opacity;
};

// A case as a test line names it.
void PrintTo(const DarknessCase& c, std::ostream* os)
{
    *os << "window " << c.window << ", lampOn " << c.lampOn << ", image " << (c.image ? c.image : "null") << ", opacity " << c.opacity;
}

class DarknessTest : public SleepingTest, public ::testing::WithParamInterface<DarknessCase> {};

TEST_P(DarknessTest, DarknessFollowsTheLampAndTheWindow)
{
    const DarknessCase& c = GetParam();
    openRoom(20, c.window);
    // The lamp is off in a freshly opened room, so a single tap lights it.
    if (c.lampOn)
        tapLamp();
    // Opacity doubles as the lamp's switch: 250 means on and 255 off. The same pair marks the
    // drawer and the cupboard as open or closed, so fading these sprites would disturb their
    // state.
    EXPECT_EQ(room->Img_Lamp->getOpacity(), c.lampOn ? 250 : 255);
    EXPECT_EQ(room->Img_Lamp->getFileName(), c.lampOn ? "SleepView_Lamp_On.png" : "SleepView_Lamp_Off.png");
    EXPECT_EQ(room->Img_Dark->getFileName(), c.image);
    EXPECT_EQ(room->Img_Dark->getOpacity(), c.opacity);
}

// Views 8 and 9 darken the room to 200 and view 5 to 100. The lit lamp swaps the picture and takes
// 100 off: view 9 goes from 200 to 100, view 5 from 100 to 0.
INSTANTIATE_TEST_SUITE_P(LampAndWindow, DarknessTest,
                         ::testing::Values(DarknessCase{5, false, "PopUp_Bg.png", 100},
                                           DarknessCase{8, false, "PopUp_Bg.png", 200},
                                           DarknessCase{9, false, "PopUp_Bg.png", 200},
                                           DarknessCase{5, true, "SleepView_Lamp_On_Ligt.png", 0},
                                           DarknessCase{8, true, "SleepView_Lamp_On_Ligt.png", 100},
                                           DarknessCase{9, true, "SleepView_Lamp_On_Ligt.png", 100}));

TEST_F(SleepingTest, WindowStepsUpFromTheStoredViewThenDownAndStoresIt)
{
    // From view 7 the steps climb to 9, turn there and come down again: 8, 9, 8, 7, 6. The 0.25 s
    // after each tap outlasts the 0.2 s cool-down, so all five taps count.
    openRoom(20, 7);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        tapOn(room->Img_Window);
        advanceSeconds(0.25);
        // The view is read from the settings after each tap, which shows that each step is saved
        // at once and not only when the room is left.
        seen.push_back(settings()->getIntegerForKey("Sv_Room_Window"));
    }
    EXPECT_EQ(seen, (std::vector<int>{8, 9, 8, 7, 6}));
    EXPECT_EQ(room->Img_Window->getFileName(), "Lv_Room_Window6.png");
    // The first tap goes from view 6 to 5. The second comes three frames later, about 0.05 s, and
    // would give 4 if it were accepted.
    tapOn(room->Img_Window);
    advance(3);
    tapOn(room->Img_Window);
    advance();
    EXPECT_EQ(room->Img_Window->getTag(), 5) << "a tap inside the 0.2 s cool-down is ignored";
}

TEST_F(SleepingTest, TapOnTheBedPutsTheCatToBed)
{
    // A kitchen meter of 20 is too low for sleep, so the cat stays awake in bed and the checks see
    // the move to bed alone.
    openRoom(20);
    putToBed();
    EXPECT_TRUE(inBed());
    EXPECT_TRUE(bedCat->isVisible());
    EXPECT_FALSE(cat->isVisible());
    // The hidden floor cat is moved onto the bed cat, so the two figures share one place while
    // only the bed one is drawn.
    EXPECT_EQ(cat->getPosition(), bedCat->getPosition());
    EXPECT_EQ(CurrentState, "off");
    EXPECT_GE(room->Hint_Layer2->getPositionX(), 10000) << "the bed hint is parked";
    EXPECT_EQ(logCount("====333"), 1);
    EXPECT_EQ(played("Tap Button.mp3"), 1);
}

TEST_F(SleepingTest, TapOnTheBedCatPlaysATapReactionAndClosesTheBubble)
{
    openRoom(80, 9);
    fallAsleep();
    // The particles start half a second after Sleep_Time_1 ends. One full second leaves room to
    // spare before the tap.
    advanceSeconds(duration("Sleep_Time_1") + 1);
    ASSERT_TRUE(room->Prtcl_Sleeping->isActive());
    tapOn(bedCat);
    std::string tap = animation(bedCat);
    // The reaction is one of two, so its name is read back from the skeleton and the voice file
    // and waiting time are derived from it.
    ASSERT_TRUE(tap == "Tap_1" || tap == "Tap_6") << tap;
    EXPECT_EQ(played("Cat_" + tap + ".mp3"), 1);
    EXPECT_EQ(room->Bed_Cat_Sound_Id, lastPlayed("Cat_" + tap + ".mp3"));
    // Tag 10 on the bed cat means a tap reaction is running, and it returns to 1 when that ends.
    // This is a different flag from the 10 on the bed sprite.
    EXPECT_EQ(bedCat->getTag(), 10);
    EXPECT_FALSE(room->Is_Asleep);
    EXPECT_FALSE(room->Prtcl_Sleeping->isActive());
    EXPECT_EQ(logCount("====222,visible===1"), 1);
    EXPECT_GT(room->Img_Thought->getNumberOfRunningActions(), 0u) << "the bubble is closed for 2 s";

    tapOn(bedCat);
    EXPECT_EQ(played("Cat_" + tap + ".mp3"), 1) << "a second tap inside the reaction is ignored";
    advanceSeconds(duration(tap));
    EXPECT_EQ(bedCat->getTag(), 1);
    advance();
    EXPECT_TRUE(room->Is_Asleep) << "once the reaction ends the cat falls asleep again";
    EXPECT_EQ(animation(bedCat), "Sleep_Time_1");
}

TEST_F(SleepingTest, TapBelowTheFloorLineTakesTheCatOutAtTheTapsX)
{
    openRoom(80, 9);
    fallAsleep();
    // The tap's height only selects the action. The cat takes over the x of 640, while its y comes
    // from Floor_Y and not from the tapped 120.
    tapRoom(Vec2(640, 120));
    EXPECT_FALSE(inBed());
    EXPECT_EQ(room->Img_Bed_Part1->getTag(), 1);
    EXPECT_FALSE(bedCat->isVisible());
    EXPECT_TRUE(cat->isVisible());
    EXPECT_EQ(cat->getPosition(), Vec2(640, hud->Floor_Y));
    EXPECT_EQ(CurrentState, "idel");
    EXPECT_FALSE(room->Is_Asleep);

    int tag = room->Img_Bed_Part1->getTag();
    tapRoom(Vec2(300, 120));
    advance();
    EXPECT_EQ(room->Img_Bed_Part1->getTag(), tag) << "out of bed, a low tap does nothing in the room";
    EXPECT_FALSE(bedCat->isVisible());
}

TEST_F(SleepingTest, HoldingTheCatInBedDragsItOut)
{
    openRoom(80, 9);
    fallAsleep();
    Vec2 from = bedCat->getPosition() + Vec2(0, 100);
    touchDown(screen(from));
    // Ten moves of 8 lift the finger by 80 in all. It stays down afterwards, because Is_Dragged
    // has to be seen set before the release clears it.
    for (int step = 1; step <= 10; ++step)
        touchMove(screen(from + Vec2(0, 8.0f * step)));
    EXPECT_FALSE(bedCat->isVisible());
    EXPECT_TRUE(cat->isVisible());
    EXPECT_EQ(room->Img_Bed_Part1->getTag(), 1);
    EXPECT_FALSE(room->Is_Asleep);
    EXPECT_FALSE(room->Prtcl_Sleeping->isActive());
    EXPECT_TRUE(room->Is_Dragged);
    // The finger lets go at y 300, below the height of 400 that a drop into the bed must exceed.
    touchUp(screen(Vec2(700, 300)));
    EXPECT_FALSE(room->Is_Dragged);
}

// One way of letting go near the bed. With lift set, the cat is dragged to x 420 at height
// fingerY; without it, fingerY plays no part and the touch is a plain tap elsewhere.
struct DropCase {
    const char* name;
    float fingerY;
    bool lift;
    bool goesToBed;
};

void PrintTo(const DropCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << c.name;
}

class DropTest : public SleepingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, ALiftedCatLetGoOverTheBedAboveFourHundredGoesToBed)
{
    const DropCase& c = GetParam();
    openRoom(20);
    Vec2 finger(420, c.fingerY);
    if (c.lift) {
        dragCatTo(finger);
    } else {
        // The cat stands where its box meets the bed; a touch that lifts nothing lets go high up.
        ASSERT_TRUE(cat->getBoundingBox().intersectsRect(bedCat->getBoundingBox()));
        // The tap is high enough to pass the height test and the boxes already overlap, so only
        // the missing lift can keep the cat out of bed.
        tapRoom(Vec2(700, 700));
    }
    advance();
    EXPECT_EQ(inBed(), c.goesToBed);
    EXPECT_EQ(bedCat->isVisible(), c.goesToBed);
    EXPECT_EQ(cat->isVisible(), !c.goesToBed);
    EXPECT_FALSE(room->Is_Dragged);
    if (c.goesToBed) {
        EXPECT_EQ(cat->getPosition(), Vec2(412, 139));
        EXPECT_EQ(CurrentState, "off");
        EXPECT_GE(room->Hint_Layer2->getPositionX(), 10000);
        EXPECT_EQ(logCount("Scale=0.250000,0.250000"), 1);
    }
}

// The height limit is strict: 420 puts the cat to bed, while exactly 400 and 380 leave it out.
INSTANTIATE_TEST_SUITE_P(Drops, DropTest,
                         ::testing::Values(DropCase{"above", 420, true, true}, DropCase{"at", 400, true, false},
                                           DropCase{"below", 380, true, false},
                                           DropCase{"without_lift", 420, false, false}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// A cancelled touch ends like a released one: a later release does not find Is_Dragged left set.
TEST_F(SleepingTest, ACancelledTouchRunsTheEndOfTheTouch)
{
    openRoom(20);
    // The finger follows the same path as the "above" drop, which does lead to bed, but the touch
    // ends as cancelled.
    dragCatTo(Vec2(420, 420), true);
    advance();
    EXPECT_FALSE(room->Is_Dragged);
    EXPECT_TRUE(inBed()) << "the drop test ran for the cancelled touch";
}

TEST_F(SleepingTest, InputIsOnWhenTheRoomStarts)
{
    // Touch input is switched off first, so the room itself has to turn it on. Putting the cat to
    // bed then proves that touches really arrive.
    dispatcher()->setEnabled(false);
    openRoom();
    EXPECT_TRUE(dispatcher()->isEnabled());
    putToBed();
    EXPECT_TRUE(inBed());
}

struct SleepCase {
    const char* name;
    float kitchenMeter;
    int window;
    bool lampOn;
    bool falls;
};

// A case as a test line names it.
void PrintTo(const SleepCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class SleepRuleTest : public SleepingTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepRuleTest, CatInBedFallsAsleepOnlyWhenMeterTwoWindowAndLampAllow)
{
    const SleepCase& c = GetParam();
    openRoom(c.kitchenMeter, c.window);
    // The lamp is set before the cat goes to bed, so all conditions are in place when the sleep
    // rule is first applied.
    if (c.lampOn)
        tapLamp();
    putToBed();
    advance();
    EXPECT_EQ(room->Is_Asleep, c.falls);
    // Both sides are compared as truth values, so a row that must not fall asleep also checks that
    // some other animation is running.
    EXPECT_EQ(animation(bedCat) == "Sleep_Time_1", c.falls) << animation(bedCat);
}

// Sleep needs the kitchen meter above 50, window view 9 and the lamp off. Each failing row breaks
// just one of these, and the pair 50 and 50.2 shows that the meter's limit itself is not enough.
INSTANTIATE_TEST_SUITE_P(Conditions, SleepRuleTest,
                         ::testing::Values(SleepCase{"meter_at_50", 50, 9, false, false},
                                           SleepCase{"meter_just_above_50", 50.2f, 9, false, true},
                                           SleepCase{"window_8", 80, 8, false, false},
                                           SleepCase{"window_9", 80, 9, false, true},
                                           SleepCase{"lamp_on", 80, 9, true, false}),
                         [](const ::testing::TestParamInfo<SleepCase>& info) { return info.param.name; });

TEST_F(SleepingTest, CatFallsAsleepOnlyOnceItsCurrentIdleHasEnded)
{
    openRoom(80, 8);
    putToBed();
    advance();
    ASSERT_FALSE(room->Is_Asleep);
    std::string idle = animation(bedCat);
    // An awake idle keeps the cat busy for its own length plus two blinks. The checks sit 0.1 s
    // before and 0.1 s after that end.
    float left = duration(idle) + 2 * duration("Sleep_Time_Sad1_EB");
    // The view is changed in the settings and not by a tap, which leaves the running idle
    // undisturbed. It works only because the room looks up the stored view again when it decides
    // about sleep.
    settings()->setIntegerForKey("Sv_Room_Window", 9);
    advanceSeconds(left - 0.1);
    EXPECT_FALSE(room->Is_Asleep) << "busy with " << idle;
    advanceSeconds(0.2);
    EXPECT_TRUE(room->Is_Asleep);
}

TEST_F(SleepingTest, SleepStartsTheParticlesAndFeedsMeterThreeHalfASecondAfterFallingAsleep)
{
    openRoom(80, 9);
    float before = savedMeter(3);
    fallAsleep();
    // Feeding is due at the end of Sleep_Time_1 plus 0.5 s. The first look is two frames early;
    // three more frames bring the second look one frame past the due time.
    float start = duration("Sleep_Time_1") + 0.5f;
    advanceSeconds(start - 2.0 / 60);
    EXPECT_FALSE(room->Prtcl_Sleeping->isActive());
    EXPECT_FLOAT_EQ(savedMeter(3), before);
    advance(3);
    EXPECT_TRUE(room->Prtcl_Sleeping->isActive());
    EXPECT_NEAR(savedMeter(3), before + 0.008f, 1e-4) << "the first offer is taken";
    float afterFirst = savedMeter(3);
    advanceSeconds(2.0);
    // With additions of 0.008 each, two would bring 0.016 and three 0.024. Passing 0.02 therefore
    // takes at least three within the two seconds.
    EXPECT_GT(savedMeter(3), afterFirst + 0.02f) << "offers go on while the top bar takes them";
}

TEST_F(SleepingTest, AFullMeterThreeMovesTheNeedOnWhileTheCatSleeps)
{
    // Meter 3 is full before the room opens, so the sleep's first addition already meets a full
    // meter.
    settings()->setFloatForKey("SubProgress3", 100);
    openRoom(80, 9);
    fallAsleep();
    advanceSeconds(duration("Sleep_Time_1") + 0.6);
    int need = settings()->getIntegerForKey("PopupFlag");
    EXPECT_GT(need, 3);
    advanceSeconds(1.1);
    EXPECT_GT(settings()->getIntegerForKey("PopupFlag"), need) << "each accepted addition moves it on again";
}

struct WakeCase {
    const char* name;
    // A function picks the node because the case table is built before any room exists; it is
    // called with the room once that is open.
    Node* (*tapped)(SleepingView*);
    const char* animation;  // "Tap": a tap reaction
};

// A case as a test line names it.
void PrintTo(const WakeCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class WakeTest : public SleepingTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, EveryWakingStopsTheSleepAndTheMeterFeeding)
{
    const WakeCase& c = GetParam();
    openRoom(80, 9);
    fallAsleep();
    advanceSeconds(duration("Sleep_Time_1") + 1);
    ASSERT_TRUE(room->Prtcl_Sleeping->isActive());
    tapOn(c.tapped(room));
    advance();
    EXPECT_FALSE(room->Is_Asleep);
    EXPECT_FALSE(room->Prtcl_Sleeping->isActive());
    // The bed cat's reaction is drawn from several, so only the start of its name can be fixed
    // here.
    if (std::string(c.animation) == "Tap")
        EXPECT_EQ(animation(bedCat).rfind("Tap_", 0), 0u) << animation(bedCat);
    else
        EXPECT_EQ(animation(bedCat), c.animation);
    float meter = savedMeter(3);
    advanceSeconds(1.0);
    // The meter may sink while the cat is awake, so the check only rules out a rise.
    EXPECT_LE(savedMeter(3), meter);
}

INSTANTIATE_TEST_SUITE_P(
    Wakings, WakeTest,
    ::testing::Values(WakeCase{"lamp", [](SleepingView* r) -> Node* { return r->Img_Lamp; }, "Sleep_Time_Wake_Up"},
                      WakeCase{"window", [](SleepingView* r) -> Node* { return r->Img_Window; }, "Sleep_Time_Wake_Up"},
                      WakeCase{"clock", [](SleepingView* r) -> Node* { return r->Img_Alarm_Clock; },
                               "Sleep_Time_Wake_Up"},
                      WakeCase{"bed_cat", [](SleepingView* r) -> Node* { return r->Bed_Cat_Skeleton; }, "Tap"}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return info.param.name; });

TEST_F(SleepingTest, WokenByTheClockTheCatFallsAsleepAgainOnceAwake)
{
    openRoom(80, 9);
    fallAsleep();
    advanceSeconds(1);
    tapOn(room->Img_Alarm_Clock);
    advance();
    ASSERT_FALSE(room->Is_Asleep);
    // The wake-up animation holds off sleep for its whole length. Window, lamp and meter still
    // allow sleep, so the cat drops off by itself within 0.1 s after it ends.
    advanceSeconds(duration("Sleep_Time_Wake_Up") - 0.1);
    EXPECT_FALSE(room->Is_Asleep);
    advanceSeconds(0.2);
    EXPECT_TRUE(room->Is_Asleep);
    EXPECT_EQ(animation(bedCat), "Sleep_Time_1");
}

TEST_F(SleepingTest, TheAlarmRingsInAnyStateAndWakesOnlyASleepingCat)
{
    openRoom(80, 9);
    tapOn(room->Img_Alarm_Clock);
    EXPECT_EQ(played("Clock Sound.mp3"), 1);
    // The looks at 0.95 s and 1.05 s enclose the end of the one-second ring. Position and rotation
    // must then be exactly those of rest, or repeated rings would make the clock drift.
    advanceSeconds(0.95);
    EXPECT_GT(room->Img_Alarm_Clock->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(room->Img_Alarm_Clock->getNumberOfRunningActions(), 0u) << "it rings for 1 s";
    EXPECT_EQ(room->Img_Alarm_Clock->getPosition(), Vec2(640, 370));
    EXPECT_FLOAT_EQ(room->Img_Alarm_Clock->getRotation(), 0);
    EXPECT_FALSE(bedCat->isVisible());
}

struct AwakeIdleCase {
    uint32_t draw;  // the draw modulo 3
    const char* animation;
    const char* voice;  // null: none
};

// A case as a test line names it.
void PrintTo(const AwakeIdleCase& c, std::ostream* os)
{
    *os << "draw " << c.draw << ", animation " << (c.animation ? c.animation : "null") << ", voice " << (c.voice ? c.voice : "null");
}

class AwakeIdleTest : public SleepingTest, public ::testing::WithParamInterface<AwakeIdleCase> {
protected:
    // The smallest seed whose first draw r gives r % modulus == value.
    static uint64_t seedFor(uint32_t modulus, uint32_t value)
    {
        // The search has no upper bound, so value must be smaller than modulus or it never ends.
        // It also reseeds the generator on each try, which is why the caller sets the seed it gets
        // back.
        for (uint64_t s = 1;; ++s) {
            seedRandom(s);
            if (randomU32() % modulus == value)
                return s;
        }
    }
};

TEST_P(AwakeIdleTest, AwakeInBedTheCatPicksAnIdleAndBlinksTwice)
{
    const AwakeIdleCase& c = GetParam();
    openRoom(20);
    // The seed is set only after the room has opened, so nothing drawn during opening can use up
    // the draw that picks the idle.
    seed(seedFor(3, c.draw));  // the cat layer draws nothing for the mood "off"
    putToBed();
    EXPECT_EQ(animation(bedCat), c.animation);
    std::vector<std::string> queued;
    // The walk begins behind the entry now playing on track 1, so the list holds just what is
    // queued after the idle: two blinks.
    for (TrackEntry* entry = bedCat->getCurrent(1)->getNext(); entry; entry = entry->getNext())
        queued.push_back(entry->getAnimation()->getName());
    EXPECT_EQ(queued, (std::vector<std::string>{"Sleep_Time_Sad1_EB", "Sleep_Time_Sad1_EB"}));
    // Adding the counts of both voices catches a wrong or doubled voice as well as a missing one.
    // The exact file is checked next.
    EXPECT_EQ(played("Cat_Sleep_Time_Sad1.mp3") + played("Cat_Sleep_Time_Sad2.mp3"), c.voice ? 1 : 0);
    if (c.voice) {
        EXPECT_EQ(played(c.voice), 1);
        EXPECT_EQ(room->Bed_Cat_Sound_Id, lastPlayed(c.voice));
    }
    float busy = duration(c.animation) + 2 * duration("Sleep_Time_Sad1_EB");
    advanceSeconds(busy - 0.1);
    EXPECT_GT(bedCat->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.1);
    EXPECT_NE(animation(bedCat), "Sleep_Time_Sad1_EB") << "a new idle is picked once the wait ends";
}

INSTANTIATE_TEST_SUITE_P(Draws, AwakeIdleTest,
                         ::testing::Values(AwakeIdleCase{0, "Sleep_Time_Sad1_Left", nullptr},
                                           AwakeIdleCase{1, "Sleep_Time_Sad1", "Cat_Sleep_Time_Sad1.mp3"},
                                           AwakeIdleCase{2, "Sleep_Time_Sad2", "Cat_Sleep_Time_Sad2.mp3"}));

TEST_F(SleepingTest, AsleepTheBedCatPicksSleepingIdlesWithTheirVoices)
{
    openRoom(80, 9);
    fallAsleep();
    // One frame past the end of Sleep_Time_1 is enough for the first sleeping idle to be picked.
    advanceSeconds(duration("Sleep_Time_1") + 1.0 / 60);
    std::string idle = animation(bedCat);
    // Searching backwards from index 0 finds the text only at the very start, so this accepts each
    // idle whose name begins with Sleep_Time_2.
    EXPECT_EQ(idle.rfind("Sleep_Time_2", 0), 0u) << idle;
    EXPECT_EQ(played("Cat_" + idle + ".mp3"), 1);
    EXPECT_EQ(room->Bed_Cat_Sound_Id, lastPlayed("Cat_" + idle + ".mp3"));
}

struct BubbleCase {
    const char* name;
    float kitchenMeter;
    int window;
    bool lampOn;
    const char* icon;  // null: no bubble
    float iconScale;
};

// A case as a test line names it.
void PrintTo(const BubbleCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class BubbleTest : public SleepingTest, public ::testing::WithParamInterface<BubbleCase> {};

TEST_P(BubbleTest, TheThoughtBubbleShowsWhatIsStillMissing)
{
    const BubbleCase& c = GetParam();
    openRoom(c.kitchenMeter, c.window);
    if (c.lampOn)
        tapLamp();
    // Switching the lamp keeps the bubble closed for 2 s. Without this wait the lamp rows would
    // find no bubble for that reason alone.
    advanceSeconds(2.5);  // past the lamp's closing of the bubble
    putToBed();
    advanceSeconds(0.4);
    if (!c.icon) {
        EXPECT_FLOAT_EQ(room->Img_Thought->getScale(), 0);
        return;
    }
    EXPECT_FLOAT_EQ(room->Img_Thought->getScale(), 2.5f);
    EXPECT_EQ(room->Img_Thought_Icon->getFileName(), c.icon);
    EXPECT_FLOAT_EQ(room->Img_Thought_Icon->getScale(), c.iconScale);
    // Together with the 0.4 s before, this makes 1.2 s in bed, past the one second for which the
    // first icon stands still.
    advanceSeconds(0.8);
    EXPECT_NE(room->Img_Thought_Icon->getFileName(), c.icon) << "after 1 s the icon runs its frames";
}

// The window's hint and the lamp's hint each have their own icon and scale. At meter 40 no bubble
// appears although view 7 is wrong too, so the meter is decided before the other two.
INSTANTIATE_TEST_SUITE_P(
    Missing, BubbleTest,
    ::testing::Values(BubbleCase{"window_missing", 80, 7, false, "Lv_Room_Window1.png", 0.2f},
                      BubbleCase{"lamp_missing", 80, 9, true, "SleepView_Lamp_On.png", 0.3f},
                      BubbleCase{"nothing_missing", 80, 9, false, nullptr, 0},
                      BubbleCase{"not_hungry_enough", 40, 7, false, nullptr, 0}),
    [](const ::testing::TestParamInfo<BubbleCase>& info) { return info.param.name; });

TEST_F(SleepingTest, SwitchingTheLampOffClosesTheBubbleAndLetsTheCatSleep)
{
    openRoom(80, 9);
    tapLamp();
    advanceSeconds(2.5);
    putToBed();
    advanceSeconds(0.4);
    ASSERT_FLOAT_EQ(room->Img_Thought->getScale(), 2.5f);
    tapOn(room->Img_Lamp);
    advanceSeconds(0.35);
    EXPECT_FLOAT_EQ(room->Img_Thought->getScale(), 0);
    EXPECT_EQ(played("light off.mp3"), 1);
    // The lamp is off now, but the idle begun on going to bed must finish first. About 0.75 s of
    // it has already passed, and this wait covers a whole Sleep_Time_Sad2 with both blinks.
    advanceSeconds(duration("Sleep_Time_Sad2") + 2 * duration("Sleep_Time_Sad1_EB"));
    EXPECT_TRUE(room->Is_Asleep);
}

TEST_F(SleepingTest, DrawerOpensAndClosesWithItsPictureAndHalfASecondCoolDown)
{
    openRoom();
    Sprite* drawer = room->Img_Side_Drawer;
    tapOn(drawer);
    EXPECT_EQ(drawer->getFileName(), "Lv_Room_Table1_Open_Box.png");
    EXPECT_EQ(drawer->getOpacity(), 250);
    // The second tap comes 0.3 s after the first and is dropped. The third comes 0.6 s after it
    // and counts, so the ignored tap does not start the cool-down again.
    advanceSeconds(0.3);
    tapOn(drawer);
    EXPECT_EQ(drawer->getOpacity(), 250) << "inside the cool-down";
    advanceSeconds(0.3);
    tapOn(drawer);
    EXPECT_EQ(drawer->getFileName(), "Lv_Room_Table1_Close_Box.png");
    EXPECT_EQ(drawer->getOpacity(), 255);
    // Opening and closing play the same sound, so two accepted taps give two plays and the ignored
    // one adds none.
    EXPECT_EQ(played("Drawer Close.mp3"), 2);
    EXPECT_EQ(logCount("====111"), 2);
}

TEST_F(SleepingTest, SmallPropsJumpInPlaceForHalfASecond)
{
    openRoom();
    for (Sprite* prop : {room->Img_Side_Pot, room->Img_Toy, room->Img_Book, room->Img_Alarm_Scale}) {
        Vec2 home = prop->getPosition();
        // The props share one sound, so the count is taken before each tap and only the increase
        // is checked.
        int sounds = played("Tap Button.mp3");
        tapOn(prop);
        EXPECT_EQ(played("Tap Button.mp3"), sounds + 1);
        // At 0.25 s the prop is in mid-jump; at 0.55 s the jump is over and the prop must be back
        // exactly where it started, so that repeated taps do not shift it.
        advanceSeconds(0.25);
        EXPECT_GT(prop->getPositionY(), home.y + 10) << prop->getFileName();
        advanceSeconds(0.3);
        EXPECT_EQ(prop->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(prop->getPosition(), home);
    }
}

TEST_F(SleepingTest, FramesPulseAndTheSecondTurnsRound)
{
    openRoom();
    tapOn(room->Img_Frame1);
    advanceSeconds(0.1);
    EXPECT_NEAR(room->Img_Frame1->getScale(), 1.1f, 0.01);
    tapOn(room->Img_Frame2);
    advanceSeconds(0.35);
    EXPECT_GT(room->Img_Frame2->getRotation(), 10);
    advanceSeconds(0.2);
    // The turn ends at 360 and is not set back to 0, which looks the same on screen but matters to
    // code that reads the rotation.
    EXPECT_FLOAT_EQ(room->Img_Frame2->getRotation(), 360);
    EXPECT_FLOAT_EQ(room->Img_Frame1->getScale(), 1);
    EXPECT_EQ(room->Img_Frame2->getNumberOfRunningActions(), 0u);
}

TEST_F(SleepingTest, CupboardOpensToShowTheWardrobeButtonAndClosesToHideIt)
{
    openRoom();
    // The door's resting place is noted before the first tap, since opening slides it 100 to the
    // left and closing has to bring it back to this very point.
    Vec2 door = room->Img_Clothes_Cupboard_Door->getPosition();
    tapOn(room->Img_Clothes_Cupboard);
    EXPECT_EQ(played("cupboard open.mp3"), 1);
    EXPECT_EQ(room->Img_Clothes_Cupboard->getOpacity(), 250);
    EXPECT_GE(room->Hint_Layer->getPositionX(), 10000) << "the ring is parked";
    advanceSeconds(0.5);
    EXPECT_EQ(room->Img_Clothes_Cupboard_Door->getPosition(), door + Vec2(-100, 0));
    EXPECT_FLOAT_EQ(room->Btn_Wardrobe->getScale(), 1);
    tapOn(room->Img_Clothes_Cupboard);
    advanceSeconds(0.5);
    EXPECT_EQ(played("cupboard close.mp3"), 1);
    EXPECT_EQ(room->Img_Clothes_Cupboard_Door->getPosition(), door);
    EXPECT_FLOAT_EQ(room->Btn_Wardrobe->getScale(), 0);
}

TEST_F(SleepingTest, TheWardrobeButtonOpensTheWardrobeOnlyWhileTheCupboardIsOpen)
{
    openRoom();
    // The tap goes to the button's position and not to the centre of its box. That point lies over
    // the cupboard, which takes the tap while the button has scale 0.
    tap(onScreen(room->Btn_Wardrobe));
    advanceSeconds(0.6);
    EXPECT_EQ(wardrobe(), nullptr) << "at scale 0 the button holds no point";
    EXPECT_EQ(room->Img_Clothes_Cupboard->getOpacity(), 250) << "the tap reached the cupboard";
    tap(onScreen(room->Btn_Wardrobe));
    advance();
    DressupView* popup = wardrobe();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    // The sound belongs to the button alone: the earlier tap that opened the cupboard did not play
    // it.
    EXPECT_EQ(played("Tap Button.mp3"), 1);
}

TEST_F(SleepingTest, NothingInTheRoomAnswersWhileATopBarButtonRuns)
{
    openRoom();
    // A delay counts as a running action without moving anything, so it stands in for the button's
    // own tap animation. The room must ignore touches for as long as it lasts.
    room->Ui_Layer->Btn_Hospital->runAction(DelayTime::create(1));
    tapOn(room->Img_Side_Drawer);
    EXPECT_EQ(room->Img_Side_Drawer->getOpacity(), 255);
    // The first button is released again, so that the second half depends on Btn_Mini alone.
    room->Ui_Layer->Btn_Hospital->stopAllActions();
    room->Ui_Layer->Btn_Mini->runAction(DelayTime::create(1));
    putToBed();
    EXPECT_FALSE(inBed());
}

TEST_F(SleepingTest, DirtTapCleansTheSpotBeforeAnyProp)
{
    settings()->setBoolForKey("IsDayChangedLevel41", true);
    openRoom();
    Sprite* smudge = room->Dirt_Layer->Img_Dirt[0];
    ASSERT_TRUE(smudge->isVisible());
    tapOn(smudge);
    EXPECT_FALSE(smudge->isVisible());
    // The default passed here is true, so the check succeeds only if false was really stored; a
    // missing key would fail it.
    EXPECT_FALSE(settings()->getBoolForKey("IsDayChangedLevel41", true));
}

} // namespace

// The hospital hall: arrival and return modes, the panel, the dust, the door,
// the frames and the back button.
#include <functional>

#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_FeverView.h"
#include "hospital/Hospital_TailView.h"
#include "hospital/Hospital_TeethView.h"
#include "hospital/Hospital_XrayMachineView.h"
#include "hospital_test_support.h"
#include "kitchen/KitchenView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

namespace {

using hospital_test::HospitalTest;

// The hall is opened by each test and not in SetUp, because the done flags, Which_Hospital_Popup
// and Which_Level have to be set before the scene is built.
class HallTest : public HospitalTest {
protected:
    // Call this after the globals are set. It fills hall and cat, which go stale as soon as
    // another scene replaces this one.
    Hospital_MainView* open()
    {
        run(Hospital_MainView::createScene());
        hall = topLayer<Hospital_MainView>();
        cat = hall->Hud_Layer->Cat_Skeleton;
        return hall;
    }

    Vec2 at(Node* node) const { return centreOnScreen(node); }
    // Items are numbered from 1 as in Selected_Item, while the array starts at 0.
    Vec2 item(int k) const { return at(hall->Img_Panel_Item[k - 1]); }
    // The arrow is put away by parking it far to the right, so its position tells and not its
    // visibility.
    bool arrowShown() const { return hall->Hint_Layer->Img_Arrow->getPositionX() < 10000; }

    // Drags dust blob k (1..5) so that its centre ends at `to` (hall space).
    void dragDust(int k, const Vec2& to)
    {
        Sprite* dust = hall->Img_Dust[k - 1];
        touchDown(at(dust));
        // A held blob rides 80 above the finger. To bring it to (700, 500) the finger goes to
        // (700, 420).
        touchMove(screenPoint(hall, to - Vec2(0, 80)));
        touchUp(screenPoint(hall, to - Vec2(0, 80)));
    }

    Hospital_MainView* hall = nullptr;
    SkeletonAnimation* cat = nullptr;
};

// ---- modes -------------------------------------------------------------------------

struct ModeCase {
    const char* name;
    int doneEntry;  // 0: none set
};

// A case as a test line names it.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
const ModeCase kModes[] = {{"arrival", 0}, {"after_teeth", 1}, {"after_xray", 2}, {"after_tail", 3},
                           {"after_fever", 4}};

class HallModeTest : public HallTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HallModeTest, DoneFlagChoosesArrivalOrReturn)
{
    const ModeCase& c = GetParam();
    const bool returning = c.doneEntry != 0;
    // A return starts from 3 so that the 1 expected below shows a real change. An arrival starts
    // at 1 and keeps it.
    Which_Hospital_Popup = returning ? 3 : 1;
    if (returning)
        Is_Hospital_View_Done[c.doneEntry] = true;
    open();

    EXPECT_TRUE(IsHospitalView);
    EXPECT_EQ(hall->Hud_Layer->Img_Popup->getOpacity(), 254);
    EXPECT_EQ(need(), returning ? 1 : 0);
    EXPECT_EQ(Which_Hospital_Popup, returning ? 1 : 1);
    for (Sprite* dust : hall->Img_Dust)
        EXPECT_EQ(dust->isVisible(), returning);
    // An arriving cat enters from the left, and a returning one from the right with its x scale
    // negative to face the other way. Both stop at 450.
    EXPECT_FLOAT_EQ(cat->getPositionX(), returning ? 1500 : -500);
    EXPECT_FLOAT_EQ(cat->getScaleX(), returning ? -0.4f : 0.4f);
    EXPECT_EQ(cat->getTag(), returning ? 100 : 10);
    // Only a return from entry 2 shows the X-ray slots. After the other treatments, and on
    // arrival, they stay clear.
    const float xraySlots = c.doneEntry == 2 ? 1 : 0;
    for (const char* slot : {"Dressup/Xray/tail", "Dressup/Xray/face", "Dressup/Xray/body"})
        EXPECT_FLOAT_EQ(slotAlpha(cat, slot), xraySlots) << slot;
    EXPECT_FLOAT_EQ(slotAlpha(cat, "Face_Injury"), 0);

    // Long enough for the 5 s walk and the panel slide after it. On a return the panel must still
    // be up at 1570 and the popup unscaled at 0.
    advanceSeconds(6.5);
    const float panelTop = hall->Img_Panel->getPositionY();
    EXPECT_FLOAT_EQ(panelTop, returning ? 1570 : 771);
    EXPECT_FLOAT_EQ(hall->Img_Char_Popup->getScale(), returning ? 0 : 1);
    EXPECT_EQ(arrowShown(), !returning);
    EXPECT_FLOAT_EQ(cat->getPositionX(), 450);
    // The need was moved on while the hall opened. Reading it again after the walk shows that it
    // did not move a second time.
    EXPECT_EQ(need(), returning ? 1 : 0);  // once per visit
}

INSTANTIATE_TEST_SUITE_P(Hall, HallModeTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag set is entry 1 but the stored need is 3. The result 4 shows that the step counts from
// the current need, not from the treatment that was done.
TEST_F(HallTest, ReturnFromTheTopBarMovesOnWhateverNeedIsCurrent)
{
    settings()->setIntegerForKey("PopupFlag", 3);
    Is_Hospital_View_Done[1] = true;
    open();
    EXPECT_EQ(need(), 4);
}

// The two checks, at about 4.9 s and 5.1 s, bracket the end of the walk.
TEST_F(HallTest, ReturnWalkEndsInIdleAtFiveSeconds)
{
    Is_Hospital_View_Done[1] = true;
    open();
    EXPECT_EQ(trackOne(cat), "Walk_Sad");
    advanceSeconds(4.9);
    EXPECT_EQ(trackOne(cat), "Walk_Sad");
    advanceSeconds(0.2);
    EXPECT_EQ(trackOne(cat), "Idle");
    EXPECT_FLOAT_EQ(cat->getPositionX(), 450);
}

// The hall's timers are actions, counted from the first frame they run.
TEST_F(HallTest, ArrivalTimeline)
{
    open();
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(cat->getOpacity(), 254);
    // At 60 frames a second 1.1 s is 66 frames, so 65 stops just short and the two frames that
    // follow step over it. Input and the banner ad must come together there.
    advance(65);  // 1.1 s less a frame
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(hostCallCount("adshow"), 0);
    advance(2);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(hostCallCount("adshow"), 1);
    EXPECT_FALSE(isBannerAdHide);

    advanceSeconds(3.75);  // 4.9 s
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_FALSE(arrowShown());
    advanceSeconds(0.2);  // 5.1 s
    EXPECT_FLOAT_EQ(cat->getPositionX(), 450);
    EXPECT_EQ(cat->getOpacity(), 255);
    EXPECT_FLOAT_EQ(hall->Img_Panel->getPositionY(), 1570);
    advanceSeconds(0.5);  // 5.6 s: sliding
    EXPECT_LT(hall->Img_Panel->getPositionY(), 1570);
    EXPECT_GT(hall->Img_Panel->getPositionY(), 771);
    EXPECT_FALSE(arrowShown());
    advanceSeconds(0.45);  // 6.05 s
    EXPECT_FLOAT_EQ(hall->Img_Panel->getPositionY(), 771);
    EXPECT_TRUE(arrowShown());
}

// Once the cat stands with opacity 255 and nothing queued, the cat layer's
// idle picker takes over from the walk with the "teeth" idles.
TEST_F(HallTest, StandingCatPlaysTheTeethIdlesInPlaceOfTheWalk)
{
    open();
    advanceSeconds(4.9);
    EXPECT_EQ(trackOne(cat), "Walk_Sad");
    advanceSeconds(0.2);
    // The picker may choose among several idles, so only the shared part of their names is
    // checked.
    const std::string now = trackOne(cat);
    EXPECT_NE(now, "Walk_Sad");
    EXPECT_NE(now.find("Teeth_View_Sad"), std::string::npos) << now;
    EXPECT_EQ(CurrentState, "teeth");
}

// Both taps and the back key fall before input opens at 1.1 s. A dropped touch must not be kept
// and answered later, so the door stays at 255, its closed state.
TEST_F(HallTest, TapsInTheFirstSecondAreDropped)
{
    open();
    advanceSeconds(0.5);
    tap(at(hall->Img_Door));
    back();
    advanceSeconds(0.5);  // 1.0 s
    tap(at(hall->Btn_Back));
    EXPECT_EQ(hall->Img_Door->getOpacity(), 255);
    EXPECT_NE(hall->Btn_Back->getTag(), 10);
    EXPECT_EQ(audioLog().effectsPlayed("Door open.mp3"), 0);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
}

// ---- the panel and the ailments -----------------------------------------------------

TEST_F(HallTest, MatchingItemClearsTheFlagsAndOpensTheTreatment)
{
    open();
    advanceSeconds(6.1);
    // Set after open(), so the hall is still in arrival mode. The flag then shows when the
    // clearing happens: not at the tap, but 0.2 s later when the treatment is opened.
    Is_Hospital_View_Done[3] = true;
    tap(item(1));
    EXPECT_EQ(hall->Selected_Item, 1);
    EXPECT_FALSE(arrowShown());
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    EXPECT_TRUE(Is_Hospital_View_Done[3]);
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    advanceSeconds(0.05);
    EXPECT_FALSE(Is_Hospital_View_Done[3]);
    // The director swaps scenes at the start of the next frame, so the new room is on top only
    // after this step.
    advance();
    EXPECT_TRUE(sceneIs<Hospital_TeethView>());
    EXPECT_EQ(scenesOf<Hospital_TeethView>(), 1);
    EXPECT_EQ(transitions(), 0);
    EXPECT_TRUE(inputOn());  // the treatment takes touches at once
}

// The chosen treatment opens 0.2 s after the tap; a back press in between
// used to switch input off for a hall that was about to go, and the
// treatment room (which takes touches at once) never got input back.
TEST_F(HallTest, ABackPressWhileTheChosenTreatmentOpensIsIgnored)
{
    open();
    advanceSeconds(6.1);
    tap(item(1));
    // Halfway through the 0.2 s opening delay, when the hall is still the running scene and could
    // still answer a press.
    advanceSeconds(0.1);
    tap(at(hall->Btn_Back));
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    advanceSeconds(0.2);
    ASSERT_TRUE(sceneIs<Hospital_TeethView>());
    EXPECT_TRUE(inputOn());
    // A leave started by the ignored press would have had time to replace the treatment by now.
    advanceSeconds(1);
    EXPECT_TRUE(sceneIs<Hospital_TeethView>());
    EXPECT_EQ(scenesOf<Hospital_TeethView>(), 1);
}

struct AilmentCase {
    const char* name;
    // Goes into Which_Hospital_Popup and also picks the number in the popup picture's file name.
    int ailment;
    // The slot on the cat's skeleton that has alpha 1 when this ailment is shown.
    const char* slot;
    const char* mood;
};

// A case as a test line names it.
void PrintTo(const AilmentCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// Ailment 1 is left out because item 1 matches it, which brings the arrow and opens the treatment.
const AilmentCase kAilments[] = {
    {"xray", 2, "injury-of-character", "teeth"},
    {"tail", 3, "T_Injury", "teeth"},
    {"fever", 4, "Fever/red-part", "fever"},
};

class HallAilmentTest : public HallTest, public ::testing::WithParamInterface<AilmentCase> {};

TEST_P(HallAilmentTest, OtherAilmentsShowTheirPictureNoArrowAndRefuseItemOne)
{
    const AilmentCase& c = GetParam();
    Which_Hospital_Popup = c.ailment;
    open();
    EXPECT_FLOAT_EQ(slotAlpha(cat, c.slot), 1);
    EXPECT_EQ(CurrentState, c.mood);
    // Ailment 3, for example, must show Hospital_MV_Char_Popup_Item3.png.
    EXPECT_EQ(hall->Img_Char_Popup_Item->getFileName(),
              std::string("Hospital_MV_Char_Popup_Item") + std::to_string(c.ailment) + ".png");
    advanceSeconds(6.5);
    EXPECT_FALSE(arrowShown());

    // The cat stands free (opacity 255), so the idle picker replaces the
    // refusal in the same frame; what is left of it is the busy delay.
    tap(item(1));
    EXPECT_EQ(cat->getNumberOfRunningActions(), 1u);
    advanceSeconds(GetAnimationDuration(cat, "Fever_Sad_NO"));
    EXPECT_EQ(cat->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    // Passes the 0.2 s after which a matching item would have opened its treatment.
    advanceSeconds(0.5);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(hall->Selected_Item, 0);
}

INSTANTIATE_TEST_SUITE_P(Hall, HallAilmentTest, ::testing::ValuesIn(kAilments),
                         [](const auto& info) { return std::string(info.param.name); });

// Only item 1 is ever in reach, but each item's treatment exists.
TEST_F(HallTest, EachItemsTreatmentOpensWithoutATransition)
{
    struct Case {
        int item;
        // A std::function, since the lambdas capture the fixture to reach sceneIs and a plain
        // function pointer could not hold them.
        std::function<bool()> opened;
    };
    const Case cases[] = {
        {1, [this] { return sceneIs<Hospital_TeethView>(); }},
        {2, [this] { return sceneIs<Hospital_XrayMachineView>(); }},
        {3, [this] { return sceneIs<Hospital_TailView>(); }},
        {4, [this] { return sceneIs<Hospital_FeverView>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        if (c.item == 1) {
            open();
        } else {
            // From the second case on, the previous treatment is still running, so a new hall
            // replaces it and the hall pointer is fetched again. The cat pointer is not renewed
            // and is not used here.
            Director::getInstance()->replaceScene(Hospital_MainView::createScene());
            advance();
            hall = topLayer<Hospital_MainView>();
            ASSERT_NE(hall, nullptr);
        }
        // Set only after the hall exists, or the hall would open in return mode. replaceLevel()
        // has to clear it again.
        Is_Hospital_View_Done[c.item] = true;
        hall->Selected_Item = c.item;
        // Called directly, which skips the tap and its delay, because items 2 to 4 are parked out
        // of reach.
        hall->replaceLevel();
        advance();
        EXPECT_TRUE(c.opened());
        EXPECT_FALSE(Is_Hospital_View_Done[c.item]);
    }
    EXPECT_EQ(transitions(), 0);
}

TEST_F(HallTest, ParkedItemsAreNeverHit)
{
    open();
    advanceSeconds(6.5);
    for (int k = 2; k <= Hospital_MainView::kPanelItems; ++k)
        EXPECT_GT(hall->Img_Panel_Item[k - 1]->getPositionX(), 10000);
    tap(Vec2(805 - 100, 700));  // on the panel, off item 1
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
}

// ---- the dust -------------------------------------------------------------------------

class HallDustTest : public HallTest {
protected:
    // The dust shows only on a return, so a done flag is set before opening. The 1.2 s wait passes
    // the input lock of 1.1 s.
    void SetUp() override
    {
        HallTest::SetUp();
        Is_Hospital_View_Done[1] = true;
        open();
        advanceSeconds(1.2);
    }
};

// The blob's centre lies beyond the bin's right edge, so a test of the centre alone would refuse
// it. Overlap of the two pictures is what counts.
TEST_F(HallDustTest, BlobPartlyOverTheBinGoesIn)
{
    Sprite* bin = hall->Img_Dustbin;
    // Centre 50 right of the bin's edge: only the blob's left part covers the bin.
    const Vec2 to(bin->getBoundingBox().getMaxX() + 30, bin->getPositionY() + 60);
    dragDust(1, to);
    // The bin changes to its second picture at the lift and returns to the first once the blob has
    // shrunk.
    EXPECT_EQ(bin->getFileName(), "Hospital_MV_Dustbin2.png");
    EXPECT_EQ(hall->Dragged_Dust, 0);
    advanceSeconds(0.4);
    // A binned blob is told by its scale of 0. It stays visible and opaque and rests 77 above the
    // bin's position.
    EXPECT_FLOAT_EQ(hall->Img_Dust[0]->getScale(), 0);
    EXPECT_EQ(bin->getFileName(), "Hospital_MV_Dustbin1.png");
    EXPECT_TRUE(hall->Img_Dust[0]->isVisible());
    EXPECT_EQ(hall->Img_Dust[0]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(hall->Img_Dust[0]->getPositionX(), bin->getPositionX());
    EXPECT_FLOAT_EQ(hall->Img_Dust[0]->getPositionY(), bin->getPositionY() + 77);

    // A blob in the bin cannot be picked again.
    advanceSeconds(0.2);
    touchDown(screenPoint(hall, hall->Img_Dust[0]->getPosition()));
    EXPECT_EQ(hall->Dragged_Dust, 0);
}

TEST_F(HallDustTest, BlobDroppedElsewhereGoesHomeThenInputRestsHalfASecond)
{
    dragDust(3, Vec2(700, 500));
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.2);
    // Dust_Home counts blobs from 1 and Img_Dust from 0, so blob 3 is index 2 in one and 3 in the
    // other.
    EXPECT_EQ(hall->Img_Dust[2]->getPosition(), hall->Dust_Home[3]);
    EXPECT_EQ(hall->Img_Dust[2]->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(hall->Img_Dust[2]->getGlobalZOrder(), 0);
    // Now 0.45 s after the lift: the blob is home but input is still off, so the tap on the door
    // is lost. The last 0.05 s reaches the half second.
    advanceSeconds(0.25);
    EXPECT_FALSE(inputOn());
    tap(at(hall->Img_Door));
    EXPECT_EQ(hall->Img_Door->getOpacity(), 255);
    advanceSeconds(0.05);
    EXPECT_TRUE(inputOn());
}

TEST_F(HallDustTest, DraggedBlobRidesAboveTheFingerOnTopOfEverything)
{
    Sprite* dust = hall->Img_Dust[1];
    touchDown(at(dust));
    EXPECT_EQ(hall->Dragged_Dust, 2);
    // A global z order above 0 draws the blob over nodes left at 0, wherever they sit in the tree.
    // It has to drop back to 0 when the blob is home.
    EXPECT_FLOAT_EQ(dust->getGlobalZOrder(), 5);
    touchMove(screenPoint(hall, Vec2(600, 400)));
    EXPECT_EQ(dust->getPosition(), Vec2(600, 480));
}

// A cancel must clear Dragged_Dust and send the blob home, or the blob would hang where the touch
// was lost.
TEST_F(HallDustTest, CancelledDragEndsLikeALift)
{
    Sprite* dust = hall->Img_Dust[3];
    touchDown(at(dust));
    touchMove(screenPoint(hall, Vec2(800, 500)));
    touchCancel(screenPoint(hall, Vec2(800, 500)));
    EXPECT_EQ(hall->Dragged_Dust, 0);
    advanceSeconds(0.2);
    EXPECT_EQ(dust->getPosition(), hall->Dust_Home[4]);
}

// ---- door, frames, back ---------------------------------------------------------------

TEST_F(HallTest, DoorTogglesWithACoolDown)
{
    // The door's state is read from its opacity, 250 when open and 255 when closed. The second
    // tap, 0.1 s after the first, falls in the cool-down, and the third, at 0.25 s, is answered.
    open();
    advanceSeconds(1.2);
    Sprite* door = hall->Img_Door;
    tap(at(door));
    EXPECT_EQ(door->getFileName(), "Hospital_MV_Door2.png");
    EXPECT_EQ(door->getOpacity(), 250);
    EXPECT_EQ(audioLog().effectsPlayed("Door open.mp3"), 1);
    advanceSeconds(0.1);
    tap(at(door));
    EXPECT_EQ(door->getOpacity(), 250);
    advanceSeconds(0.15);
    tap(at(door));
    EXPECT_EQ(door->getFileName(), "Hospital_MV_Door1.png");
    EXPECT_EQ(door->getOpacity(), 255);
    EXPECT_EQ(audioLog().effectsPlayed("Door close.mp3"), 1);
}

TEST_F(HallTest, DoorAnswersOnlyInsideItsReach)
{
    open();
    advanceSeconds(1.2);
    Sprite* door = hall->Img_Door;
    const Rect box = door->getBoundingBox();
    const Vec2 pos = door->getPosition();
    // In the door's box, but left of its 200-wide reach and below its 400-high reach.
    for (Vec2 p : {Vec2(box.getMinX() + 5, pos.y), Vec2(pos.x, pos.y - 160)}) {
        // Makes sure the point is inside the picture's box, so that a refusal can only come from
        // the smaller reach.
        ASSERT_TRUE(boxHoldsPoint(box, p));
        tap(screenPoint(hall, p));
        EXPECT_EQ(door->getOpacity(), 255);
    }
    // Just inside both limits: 95 left where the reach ends at 100, and 145 down where 160 was
    // already too far.
    tap(screenPoint(hall, Vec2(pos.x - 95, pos.y - 145)));
    EXPECT_EQ(door->getOpacity(), 250);
}

TEST_F(HallTest, FrameBouncesOnceAtATime)
{
    open();
    advanceSeconds(1.2);
    Sprite* frame = hall->Img_Frame[1];
    tap(at(frame));
    // The peak of the bounce. A tap here must neither play the sound again nor restart the action,
    // so the scale is back to 1.0 at 0.4 s from the first tap.
    advanceSeconds(0.2);
    EXPECT_NEAR(frame->getScaleX(), 1.1f, 1e-3);
    tap(at(frame));
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    advanceSeconds(0.2);
    EXPECT_NEAR(frame->getScaleX(), 1.0f, 1e-3);
}

// A frame hung over the door: one touch answers both.
TEST_F(HallTest, TouchOnAFrameAndTheDoorDoesBoth)
{
    open();
    advanceSeconds(1.2);
    Sprite* frame = hall->Img_Frame[0];
    frame->setPosition(hall->Img_Door->getPosition());
    // The frame does not use up the touch, so the door beneath it answers as well.
    tap(at(hall->Img_Door));
    EXPECT_EQ(hall->Img_Door->getOpacity(), 250);
    EXPECT_GT(frame->getNumberOfRunningActions(), 0u);
}

struct LeaveCase {
    const char* name;
    int level;
    // A plain function pointer is enough, as is<Room> needs nothing from the fixture.
    bool (*arrived)(Node*);
};

// A case as a test line names it.
void PrintTo(const LeaveCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// Gives false for a null layer too, since a dynamic_cast of null is null.
template <class Room>
bool is(Node* top)
{
    return dynamic_cast<Room*>(top) != nullptr;
}

const LeaveCase kLeaves[] = {
    {"bathroom", 1, is<Phase1_BathView>},
    {"kitchen", 2, is<KitchenView>},
    {"living_room", 3, is<LivingRoom>},
    {"bedroom", 4, is<SleepingView>},
};

class HallLeaveTest : public HallTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(HallLeaveTest, DoubleBackPressLeavesOnceForTheRoomOfWhichLevel)
{
    // Level 2, for example, must lead to the kitchen.
    Which_Level = GetParam().level;
    Is_Hospital_View_Done[1] = true;
    open();
    advanceSeconds(1.2);
    // The back button over a dust blob and the door: the press answers alone.
    hall->Img_Dust[0]->setPosition(hall->Btn_Back->getPosition());
    // With the dust and the door both under the button, one tap could start a drag and open the
    // door. The checks below show that neither happens.
    hall->Img_Door->setPosition(hall->Btn_Back->getPosition());
    tap(at(hall->Btn_Back));
    EXPECT_FALSE(inputOn());
    // The first press has switched input off, so this one is dropped: one sound and one transition
    // in all.
    tap(at(hall->Btn_Back));
    EXPECT_EQ(hall->Dragged_Dust, 0);
    EXPECT_EQ(hall->Img_Door->getOpacity(), 255);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    advanceSeconds(1.0);
    EXPECT_TRUE(GetParam().arrived(topLayer<Layer>()));
    EXPECT_EQ(transitions(), 1);
    EXPECT_FALSE(IsHospitalView);
}

INSTANTIATE_TEST_SUITE_P(Hall, HallLeaveTest, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

// No room belongs to level 0, so no scene change follows, yet IsHospitalView is cleared by the
// press all the same.
TEST_F(HallTest, BackWithNoRoomStaysInTheHall)
{
    Which_Level = 0;
    open();
    advanceSeconds(1.2);
    tap(at(hall->Btn_Back));
    advanceSeconds(1.0);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_FALSE(IsHospitalView);
}

TEST_F(HallTest, BackKeyDoesNothing)
{
    open();
    // Well past the 1.1 s input lock, so the lack of an answer comes from the key itself and not
    // from the lock.
    advanceSeconds(2.1);
    back();
    advanceSeconds(0.5);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_TRUE(IsHospitalView);
}

} // namespace

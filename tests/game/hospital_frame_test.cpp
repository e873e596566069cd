// The treatment-room frame with values other than the teeth room's: a tool
// dragged by its icon, a release that hides and locks input, a refusal that
// holds the cat, and a completion with a voice, input off and a cross-fade.
#include "hospital/Hospital_FeverView.h"
#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_TailView.h"
#include "hospital/Hospital_TeethView.h"
#include "hospital/TreatmentRoom.h"
#include "hospital_test_support.h"
#include "pet/HUDLayer.h"

namespace {

using hospital_test::HospitalTest;

// Tools count from 1 in the room's arrays, so the second entry here is Img_Panel_Tool[2]. The
// first pair of numbers is the icon's home before I5_Width is added to x. The second pair is how
// far the held image sits from the finger. A null second image means that the icon itself is
// dragged.
const TreatmentTool kTools[] = {
    {"TeethView_Panel_Tool1.png", "TeethView_UseTool2.png", {900, 600}, {-50, 0}, {0, 100}, {40, 40}},
    {"TeethView_Panel_Tool2.png", nullptr, {900, 400}, {0, 20}, {0, 0}, {60, 60}},
};

// The zero slide values put the panel in place from the first frame, so SetUp needs no wait. Entry
// 4 is the done flag that completion sets. The timings below are the ones the tests step through,
// so a changed value needs its test changed too.
const TreatmentRoomValues kRoom = {
    .className = "FrameTestRoom",
    .doneEntry = 4,
    .background = "Hospital_TeethView_BG.png",
    .backgroundSqueezeX = 1.26f,
    .keyBackDelay = 1.0f,
    .cat = {.catLayer = true, .z = 0, .tag = 101, .mood = "fever", .scale = 1.2f, .position = {450, -275}},
    .panel = {.image = "TeethView_Panel.png", .position = {957, 373}, .slideX = 0, .slideDelay = 0, .slideSeconds = 0},
    .tools = kTools,
    .release = {.seconds = 0.3f, .park = false, .sound = nullptr, .inputLock = 0.5f},
    .refusal = {.animation = "Fever_Sad_NO", .voice = "Cat_Fever_Sad_NO.mp3", .holdsCat = true},
    .completion = {.animation = "Fever_Happy_Idle", .animationSeconds = 10, .voice = "Cat_Happy_1.mp3",
                   .burstDelay = -1, .inputOff = true, .hallDelay = 1.0f, .transition = HallTransition::CrossFade},
};

// The smallest room: the frame's own touch chain and nothing else.
class FrameTestRoom : public TreatmentRoom {
public:
    // create() runs init() and returns null when it fails. The object comes back autoreleased, so
    // a parent has to take it before the frame ends.
    CREATE_FUNC(FrameTestRoom)
    bool init() override
    {
        if (!InitFrame())
            return false;
        AddCat();
        AddBackground();
        AddToolPanel();
        FinishFrame();
        return true;
    }
    using TreatmentRoom::CompleteTreatment;
    using TreatmentRoom::Refuse;

protected:
    FrameTestRoom() : TreatmentRoom(kRoom) {}
};

class FrameTest : public HospitalTest {
protected:
    // Adding the room to the scene keeps it alive past the first frame. That one frame also lets
    // start-up actions begin, so each test starts with a running room.
    void SetUp() override
    {
        HospitalTest::SetUp();
        Scene* scene = Scene::create();
        room = FrameTestRoom::create();
        scene->addChild(room);
        run(scene);
        advance();
    }
    // Owned by the scene, not by the fixture. Once the room has been replaced by the hall this
    // pointer must not be used.
    FrameTestRoom* room = nullptr;
};

TEST_F(FrameTest, RoomValuesPlaceTheCatThePanelAndTheSqueeze)
{
    SkeletonAnimation* cat = room->Hud_Layer->Cat_Skeleton;
    EXPECT_EQ(cat->getTag(), 101);
    EXPECT_EQ(cat->getPosition(), Vec2(450, -275));
    EXPECT_EQ(CurrentState, "fever");
    EXPECT_EQ(room->Hud_Layer->Img_Popup->getOpacity(), 254);
    // The panel and its tools shift right by I5_Width while the back button shifts left by it.
    EXPECT_EQ(room->Img_Panel->getPosition(), Vec2(957 + I5_Width, 373));
    EXPECT_EQ(room->Img_Panel_Tool[2]->getPosition(), Vec2(900 + I5_Width, 400));
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(room->Img_Bg->getScaleX(), 1.26f);
    EXPECT_EQ(room->Btn_Back->getPosition(), Vec2(70 - I5_Width, 710));
    // keyBackDelay is 1.0, so the back key stays deaf until that second has passed.
    EXPECT_FALSE(room->Key_Listener->isEnabled());
    advanceSeconds(1.0);
    EXPECT_TRUE(room->Key_Listener->isEnabled());
}

// Counted from the lift: at 0.3 s the use image is home and hidden and the icon is back, and at
// 0.5 s input returns. The lock outlasts the flight by 0.2 s, hence the two separate waits.
TEST_F(FrameTest, ReleaseHidesTheUseImageAndLocksInputHalfASecond)
{
    touchDown(centreOnScreen(room->Img_Panel_Tool[1]));
    EXPECT_EQ(room->Current_Tool, 1);
    touchMove(Vec2(600, 500));
    EXPECT_FALSE(room->Img_Panel_Tool[1]->isVisible());
    EXPECT_FALSE(room->Btn_Back->isVisible());
    touchUp(Vec2(600, 500));
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(room->Btn_Back->isVisible());
    advanceSeconds(0.3);
    EXPECT_FALSE(room->Img_Use_Tool[1]->isVisible());
    EXPECT_EQ(room->Img_Use_Tool[1]->getPosition(), room->Tool_Home[1]);
    EXPECT_TRUE(room->Img_Panel_Tool[1]->isVisible());
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.2);
    EXPECT_TRUE(inputOn());
    // The release names no sound, so the usual one must stay silent.
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 0);
}

TEST_F(FrameTest, ToolDraggedByItsIconFliesBackToItsHome)
{
    Sprite* icon = room->Img_Panel_Tool[2];
    touchDown(centreOnScreen(icon));
    // The room is scaled to 0.8 across, so a point in room space has to be converted before it can
    // serve as a touch. The finger at (500, 300) plus the tool's offset (0, 20) gives (500, 320).
    touchMove(room->convertToWorldSpace(Vec2(500, 300)));
    EXPECT_EQ(icon->getPosition(), Vec2(500, 320));
    EXPECT_TRUE(icon->isVisible());
    touchUp(room->convertToWorldSpace(Vec2(500, 300)));
    advanceSeconds(0.3);
    EXPECT_EQ(icon->getPosition(), room->Tool_Home[2]);
}

TEST_F(FrameTest, RefusalPlaysOnceAndHoldsTheCatForItsLength)
{
    SkeletonAnimation* cat = room->Hud_Layer->Cat_Skeleton;
    room->Refuse();
    EXPECT_EQ(trackOne(cat), "Fever_Sad_NO");
    // Opacity 254 marks the cat as held. At 255 the idle picker would be free to replace the
    // refusal.
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Fever_Sad_NO.mp3"), 1);
    // The one running action is the hold. It is checked 0.1 s before the animation's end and again
    // 0.1 s after it.
    advanceSeconds(GetAnimationDuration(cat, "Fever_Sad_NO") - 0.1);
    EXPECT_EQ(cat->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.2);
    EXPECT_EQ(cat->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameTest, CompletionSetsItsFlagCheersAndCrossFadesToTheHall)
{
    room->CompleteTreatment();
    EXPECT_TRUE(Is_Hospital_View_Done[4]);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Happy_1.mp3"), 1);
    advance(2);
    EXPECT_EQ(trackOne(room->Hud_Layer->Cat_Skeleton), "Fever_Happy_Idle");
    // This passes the hall delay of 1.0 s, so the fade has started but not ended. The next 0.7 s
    // lets it finish, and from then on only globals and the top scene are read.
    advanceSeconds(1.05);
    EXPECT_EQ(transitionsOf<TransitionCrossFade>(), 1);
    advanceSeconds(0.7);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(need(), 1);  // the hall's return mode moved the need on
}

// ---- a held tool follows its one finger, in the rooms with a tool panel ----------------

struct PanelRoomCase {
    const char* name;
    Scene* (*createScene)();
};

// Without this, GoogleTest would print the case as raw bytes, function pointer included.
void PrintTo(const PanelRoomCase& c, std::ostream* out) { *out << c.name; }

class HeldToolTest : public HospitalTest, public ::testing::WithParamInterface<PanelRoomCase> {
protected:
    // A bounding box is in the parent's space, so this holds for icons that are direct children of
    // the room.
    Vec2 onIcon(int k) const
    {
        const Rect box = room->Img_Panel_Tool[k]->getBoundingBox();
        return room->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    // A slot can be null when a room has fewer tools than kMaxTools, and an icon can also be
    // hidden by scale alone.
    bool showing(int k) const
    {
        Sprite* icon = room->Img_Panel_Tool[k];
        return icon && icon->isVisible() && icon->getScale() > 0;
    }
    TreatmentRoom* room = nullptr;
};

TEST_P(HeldToolTest, ASecondFingerOnAnotherIconLeavesTheFirstToolInHand)
{
    run(GetParam().createScene());
    room = topLayer<TreatmentRoom>();
    ASSERT_NE(room, nullptr);
    advanceSeconds(1.0);  // the panel is in
    int first = 0;
    // Some icon may not be takeable at the moment, so the first one that becomes Current_Tool is
    // used. A refused touch is lifted again before the next try, leaving no finger down.
    for (int k = 1; k <= TreatmentRoom::kMaxTools && first == 0; ++k) {
        if (!showing(k))
            continue;
        touchDown(onIcon(k));
        if (room->Current_Tool == k)
            first = k;
        else
            touchUp(onIcon(k));
    }
    ASSERT_NE(first, 0) << "no tool could be taken";
    // Moves the tool off its home, so that the later check of Tool_Home proves a real flight back.
    touchMove(onIcon(first) + Vec2(-120, 0));
    int others = 0;
    for (int k = 1; k <= TreatmentRoom::kMaxTools; ++k) {
        if (k == first || !showing(k))
            continue;
        ++others;
        // The last argument is the finger's id. The first finger stays down throughout this loop.
        touchDown(onIcon(k), 1);
        EXPECT_EQ(room->Current_Tool, first) << "a second finger on tool " << k;
        touchUp(onIcon(k), 1);
        EXPECT_EQ(room->Current_Tool, first) << "its lift ends nothing";
    }
    // With no other icon showing, the loop above would have checked nothing.
    ASSERT_GT(others, 0);
    touchUp(onIcon(first) + Vec2(-120, 0));
    EXPECT_EQ(room->Current_Tool, 0);
    advanceSeconds(1.0);
    EXPECT_EQ(room->Img_Panel_Tool[first]->getPosition(), room->Tool_Home[first]) << "the first tool went home";
    // Not every tool has a use image. After a release it may be hidden or parked at 10000 or
    // beyond, and either counts as put away.
    if (Sprite* use = room->Img_Use_Tool[first]) {
        const bool parked = use->getPositionX() >= 10000 || use->getPositionY() >= 10000;
        EXPECT_TRUE(!use->isVisible() || parked) << "nothing left in mid-air";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, HeldToolTest,
                         ::testing::Values(PanelRoomCase{"Teeth", &Hospital_TeethView::createScene},
                                           PanelRoomCase{"Fever", &Hospital_FeverView::createScene},
                                           PanelRoomCase{"Tail", &Hospital_TailView::createScene}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The cat layer's construction, start-up, outfit and dirt, and its scripted animations.
#include "hud_test_support.h"
#include "pet/HintAnimation.h"

using hud_test::HudTest;

namespace {

// Checks what the cat layer holds once a room has opened, and how stored settings shape it. Mood,
// bubble icon, outfit and dirt are read from saved values during the opening, so the tests write
// and flush the keys first and open the room afterwards. The visible result is read back through
// the alpha of skeleton slots, where 1 is shown and 0 hidden. The closing tests follow
// RunAnimation frame by frame, using the cat's opacity as the sign of who holds it: 254 while
// held, 255 when free.
TEST_F(HudTest, ConstructionBuildsTheCatWithShadowHiddenBubbleAndHintLayer)
{
    openRoom();
    EXPECT_EQ(cat->getParent(), hud);
    EXPECT_EQ(cat->getLocalZOrder(), 0);
    EXPECT_EQ(cat->getPosition(), Vec2(456, 100));
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(cat->getScaleY(), 0.4f);
    EXPECT_EQ(cat->getTag(), 100);
    EXPECT_EQ(skin(), "1");
    EXPECT_EQ(current(), "Idle");
    // The opening animation does not loop and has nothing queued behind it, so the picker may
    // replace it.
    EXPECT_FALSE(cat->getCurrent(1)->getLoop());
    EXPECT_FLOAT_EQ(hud->Floor_Y, 100);

    // As a child of the cat the shadow moves and scales with it: scale 3 under the cat's 0.4 gives
    // 1.2 in the layer. The negative order draws it behind the cat.
    EXPECT_EQ(hud->Img_Shadow->getParent(), cat);
    EXPECT_EQ(hud->Img_Shadow->getFileName(), "General_shadow.png");
    EXPECT_EQ(hud->Img_Shadow->getPosition(), Vec2(5, 5));
    EXPECT_EQ(hud->Img_Shadow->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(hud->Img_Shadow->getScale(), 3);

    EXPECT_EQ(hud->Img_Popup->getParent(), cat);
    EXPECT_EQ(hud->Img_Popup->getFileName(), "General_popup.png");
    EXPECT_EQ(hud->Img_Popup->getPosition(), Vec2(100, 870));
    EXPECT_EQ(hud->Img_Popup->getAnchorPoint(), Vec2(0, 0));
    // The bubble is hidden by its scale, not by its opacity, which stays at 255.
    EXPECT_FLOAT_EQ(hud->Img_Popup->getScale(), 0);
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 255);
    EXPECT_EQ(hud->Img_Popup_Icon->getParent(), hud->Img_Popup);
    EXPECT_EQ(hud->Img_Popup_Icon->getPosition(), Vec2(82, 66));

    // An assertion that ends the test, since the pointer is used on the next lines.
    ASSERT_NE(hud->Hint_Layer, nullptr);
    EXPECT_EQ(hud->Hint_Layer->getParent(), hud);
    EXPECT_EQ(hud->Hint_Layer->getLocalZOrder(), 100);
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_EQ(hud->Sofa_Jump_Count, 0);
    ASSERT_NE(hud->Tap_Cooldown, nullptr);
    ASSERT_NE(hud->Tap_Timer, nullptr);
    EXPECT_EQ(hud->Tap_Cooldown->getParent(), hud);
    EXPECT_EQ(hud->Tap_Timer->getParent(), hud);
}

TEST_F(HudTest, ConstructorAloneLeavesTheMoodContent)
{
    setNeed(2);
    // Created without init, which is the step that would turn need 2 into "hungry". A plain new
    // starts with a reference count of one, so release destroys the layer.
    auto* layer = new HUDLayer();
    EXPECT_EQ(CurrentState, "idel");
    layer->release();
}

struct StartMoodCase {
    int need;
    const char* mood;
};

// A case as a test line names it.
void PrintTo(const StartMoodCase& c, std::ostream* os)
{
    *os << "need " << c.need << ", mood " << (c.mood ? c.mood : "null");
}

class HudStartMood : public HudTest, public ::testing::WithParamInterface<StartMoodCase> {};

// Opening the room runs init, which replaces the mood according to the saved need.
TEST_P(HudStartMood, InitTakesTheMoodFromTheStoredNeed)
{
    setNeed(GetParam().need);
    openRoom();
    EXPECT_EQ(CurrentState, GetParam().mood);
}

// Needs 0 to 2 have moods of their own; 3 and the larger values tried here share "sad".
INSTANTIATE_TEST_SUITE_P(Needs, HudStartMood,
                         ::testing::Values(StartMoodCase{0, "fever"}, StartMoodCase{1, "toilet"},
                                           StartMoodCase{2, "hungry"}, StartMoodCase{3, "sad"},
                                           StartMoodCase{4, "sad"}, StartMoodCase{5, "sad"},
                                           StartMoodCase{6, "sad"}, StartMoodCase{25, "sad"}));

struct IconCase {
    int need;
    const char* icon;
};

// A case as a test line names it.
void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << "need " << c.need << ", icon " << (c.icon ? c.icon : "null");
}

class HudStartIcon : public HudTest, public ::testing::WithParamInterface<IconCase> {};

// Needs the top bar pushed past 5 (or anything else outside the table) show the sick icon.
TEST_P(HudStartIcon, ConstructionShowsTheStoredNeedsIconFoldingOutsideValuesToSick)
{
    setNeed(GetParam().need);
    openRoom();
    EXPECT_EQ(icon(), GetParam().icon);
}

// Unlike the moods, needs 3, 4 and 5 keep separate icons. Values on either side of 0..5, such as
// 25 and -3, show the icon of need 0.
INSTANTIATE_TEST_SUITE_P(Needs, HudStartIcon,
                         ::testing::Values(IconCase{0, "General_Btn_7.png"}, IconCase{1, "General_Btn_6.png"},
                                           IconCase{2, "General_Btn_2.png"}, IconCase{3, "General_Btn_4.png"},
                                           IconCase{4, "General_Btn_3.png"}, IconCase{5, "General_Btn_5.png"},
                                           IconCase{6, "General_Btn_7.png"}, IconCase{25, "General_Btn_7.png"},
                                           IconCase{-3, "General_Btn_7.png"}));

TEST_F(HudTest, InitStartsThePickerTheFirstBubbleTheBackKeyAndANonSwallowingListener)
{
    openRoom();
    EXPECT_TRUE(hud->isScheduled(schedule_selector(HUDLayer::PlayAnimation)));
    std::vector<EventListener*> listeners = dispatcher()->getListenersForTarget(hud);
    // Stops the test unless there is exactly one listener, because the first element is read next.
    ASSERT_EQ(listeners.size(), 1u);
    auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listeners[0]);
    ASSERT_NE(touch, nullptr);
    // A listener that does not swallow lets touches go on to the nodes beneath.
    EXPECT_FALSE(touch->isSwallowTouches());
    advanceSeconds(1.1);
    // The second listener is not there at the start; it joins during the first 1.1 s.
    EXPECT_EQ(dispatcher()->getListenersForTarget(hud).size(), 2u);
}

struct OutfitCase {
    const char* name;
    // Saved in this order under Character_Dressup_Item1 to Item5, with 0 for nothing chosen.
    int dress, cap, bow, fur, eyes;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // The skin follows the fur: 4 gives "4", and 0 falls back to "1".
    const char* skin;
};

// A case as a test line names it.
void PrintTo(const OutfitCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class HudOutfit : public HudTest, public ::testing::WithParamInterface<OutfitCase> {};

// There is no direct call to setDressup: opening the room has to dress the cat from the keys,
// which is why they are written before it.
TEST_P(HudOutfit, SetDressupShowsTheSavedOutfit)
{
    const OutfitCase& c = GetParam();
    UserDefault* keys = settings();
    keys->setIntegerForKey("Character_Dressup_Item1", c.dress);
    keys->setIntegerForKey("Character_Dressup_Item2", c.cap);
    keys->setIntegerForKey("Character_Dressup_Item3", c.bow);
    keys->setIntegerForKey("Character_Dressup_Item4", c.fur);
    keys->setIntegerForKey("Character_Dressup_Item5", c.eyes);
    keys->flush();
    openRoom();
    for (const std::string& slot : c.shown)
        EXPECT_FLOAT_EQ(slotAlpha(slot), 1) << slot;
    for (const std::string& slot : c.hidden)
        EXPECT_FLOAT_EQ(slotAlpha(slot), 0) << slot;
    EXPECT_EQ(skin(), c.skin);
}

// Eyes 0 and 1 both show the default pair, while another choice hides it. A dress brings its left
// and right sleeves along, as dress 3 does in the full outfit. The hidden lists hold neighbouring
// numbers too, to catch a slot shown by mistake.
INSTANTIATE_TEST_SUITE_P(
    Outfits, HudOutfit,
    ::testing::Values(
        OutfitCase{"plain", 0, 0, 0, 0, 0, {"Dressup/Eye/1", "Dressup/Eye/1_2"},
                   {"Dressup/Dress/1", "Dressup/Sleves/Left/1", "Dressup/Cap/1", "Dressup/Bow/1", "Dressup/Eye/2",
                    "apron", "Fever", "left-eye", "right-eye", "injury-of-character", "Face_Injury", "T_Injury"},
                   "1"},
        OutfitCase{"default eyes chosen", 0, 0, 0, 0, 1, {"Dressup/Eye/1", "Dressup/Eye/1_2"}, {"Dressup/Eye/2"}, "1"},
        OutfitCase{"full outfit", 3, 2, 5, 4, 6,
                   {"Dressup/Dress/3", "Dressup/Sleves/Left/3", "Dressup/Sleves/Right/3", "Dressup/Cap/2",
                    "Dressup/Bow/5", "Dressup/Eye/6", "Dressup/Eye/6_2"},
                   {"Dressup/Eye/1", "Dressup/Eye/1_2", "Dressup/Dress/2", "Dressup/Cap/3", "Dressup/Bow/4"},
                   "4"},
        OutfitCase{"dress only", 8, 0, 0, 0, 0,
                   {"Dressup/Dress/8", "Dressup/Sleves/Left/8", "Dressup/Sleves/Right/8", "Dressup/Eye/1"},
                   {"Dressup/Cap/8", "Dressup/Bow/8"},
                   "1"}),
    [](const ::testing::TestParamInfo<OutfitCase>& info) {
        std::string name = info.param.name;
        // The row names contain spaces, which GoogleTest does not accept in a test name.
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(HudTest, SetDressupAgainTakesOffWhatTheKeysNoLongerName)
{
    settings()->setIntegerForKey("Character_Dressup_Item2", 3);
    settings()->flush();
    openRoom();
    EXPECT_FLOAT_EQ(slotAlpha("Dressup/Cap/3"), 1);
    settings()->setIntegerForKey("Character_Dressup_Item2", 0);
    settings()->flush();
    // Reads the keys again and must also hide the cap it showed before; merely showing the new
    // choice would leave cap 3 on the cat.
    hud->setDressup();
    EXPECT_FLOAT_EQ(slotAlpha("Dressup/Cap/3"), 0);
}

struct DirtCase {
    bool dirty;
    // The wardrobe is level 100, the one value here that suppresses the dirt.
    int runningLevel;
    // The slot alpha expected both after opening and after HideDressup.
    float dirt;
};

// A case as a test line names it.
void PrintTo(const DirtCase& c, std::ostream* os)
{
    *os << "dirty " << c.dirty << ", runningLevel " << c.runningLevel << ", dirt " << c.dirt;
}

class HudDirt : public HudTest, public ::testing::WithParamInterface<DirtCase> {};

TEST_P(HudDirt, DirtShowsWhileTheCatIsDirtyExceptJustAfterTheWardrobe)
{
    // The key reads the opposite way to its name: true means the cat is dirty.
    settings()->setBoolForKey("IsBath", GetParam().dirty);
    settings()->flush();
    RunningLevel = GetParam().runningLevel;
    openRoom();
    EXPECT_FLOAT_EQ(slotAlpha("Dirt"), GetParam().dirt);
    // Forces the dirt visible first, so that a 0 afterwards must come from HideDressup. For a
    // dirty cat the same call has to leave it at 1.
    ShowSlot(cat, "Dirt");
    hud->HideDressup();
    EXPECT_FLOAT_EQ(slotAlpha("Dirt"), GetParam().dirt);
}

INSTANTIATE_TEST_SUITE_P(States, HudDirt,
                         ::testing::Values(DirtCase{true, 0, 1}, DirtCase{true, -1, 1}, DirtCase{true, 100, 0},
                                           DirtCase{false, 0, 0}, DirtCase{false, 100, 0}));

// The slots are switched on beforehand, since most are hidden after opening and would pass without
// any work being done. The default eye is hidden as well.
TEST_F(HudTest, HideDressupHidesIllnessAndOutfitSlots)
{
    openRoom();
    for (const char* slot : {"Dressup/Eye/1", "Fever/red-part", "apron", "left-eye", "injury-of-character",
                             "Face_Injury", "T_Injury", "Dressup/Cap/4"})
        ShowSlot(cat, slot);
    hud->HideDressup();
    for (const char* slot : {"Dressup/Eye/1", "Fever/red-part", "apron", "left-eye", "injury-of-character",
                             "Face_Injury", "T_Injury", "Dressup/Cap/4"})
        EXPECT_FLOAT_EQ(slotAlpha(slot), 0) << slot;
}

TEST_F(HudTest, GetAnimationDurationMatchesNamesExactly)
{
    openRoom();
    EXPECT_FLOAT_EQ(hud->getAnimationDuration("Idle"), 1.0f);
    EXPECT_FLOAT_EQ(hud->getAnimationDuration("Fever_Sad_NO"), 2.2f);
    // The lookup is case sensitive, and a name that is not found gives a duration of 0 instead of
    // failing.
    EXPECT_FLOAT_EQ(hud->getAnimationDuration("idle"), 0);
}

// Storing the mood starts nothing by itself; the animation follows when the picker next runs.
TEST_F(HudTest, SetCurrentStateOnlyStoresTheMood)
{
    openRoom();
    hud->setCurrentState("dance");
    EXPECT_EQ(CurrentState, "dance");
    EXPECT_EQ(current(), "Idle");
}

TEST_F(HudTest, RunAnimationStartsOnTheNextFrameAndFreesTheCatAfterItsDuration)
{
    openRoom();
    IstreeViewOpened = true;  // keeps the picker from refilling the track
    hud->RunAnimation(0, 1.0f, "Sad");
    // Nothing has changed yet right after the call: neither the busy mark nor the track is set
    // before a frame has run.
    EXPECT_EQ(cat->getOpacity(), 255);
    EXPECT_EQ(current(), "Idle");
    advance();
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_EQ(current(), "Sad");
    // Looping fills the requested time even when the animation itself is shorter.
    EXPECT_TRUE(cat->getCurrent(1)->getLoop());
    // Samples just before and just after the 1 s mark to pin down when the cat is released.
    advanceSeconds(0.95);
    EXPECT_EQ(cat->getOpacity(), 254);
    advanceSeconds(0.1);
    EXPECT_EQ(cat->getOpacity(), 255);
    // The closing step also empties the track. With the picker shut out nothing takes its place.
    EXPECT_EQ(current(), "");
    EXPECT_EQ(cat->getPosition(), Vec2(456, 100));
}

TEST_F(HudTest, RunAnimationWaitsItsDelay)
{
    openRoom();
    IstreeViewOpened = true;
    hud->RunAnimation(0.5f, 1.0f, "Hi");
    advanceSeconds(0.45);
    EXPECT_EQ(current(), "Idle");
    advanceSeconds(0.1);
    EXPECT_EQ(current(), "Hi");
}

// A second call neither cancels nor extends the first. The first began at 0 and closes near 2 s,
// and its closing step frees the cat and clears the track although "Hi" was asked to run until
// about 4 s.
TEST_F(HudTest, OverlappingRunAnimationsKeepTheirOwnTimelines)
{
    openRoom();
    IstreeViewOpened = true;
    hud->RunAnimation(0, 2.0f, "Sad");
    advanceSeconds(1.0);
    hud->RunAnimation(0, 3.0f, "Hi");
    advance();
    EXPECT_EQ(current(), "Hi");
    advanceSeconds(1.1);  // the first one's closing step
    EXPECT_EQ(cat->getOpacity(), 255);
    EXPECT_EQ(current(), "");
}

// The timeline does not live among the cat's own actions. If it did, stopping them would drop the
// closing step and leave the cat at 254, with the picker locked out.
TEST_F(HudTest, StoppingTheCatsActionsDoesNotCutRunAnimation)
{
    openRoom();
    IstreeViewOpened = true;
    hud->RunAnimation(0, 1.0f, "Sad");
    advance();
    cat->stopAllActions();
    advanceSeconds(1.1);
    EXPECT_EQ(cat->getOpacity(), 255);
}

} // namespace

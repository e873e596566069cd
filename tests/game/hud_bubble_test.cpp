// The need bubble: its rhythm, icon, first-ever hint, ChangePopup and the tap
// that leaves for the room of the need.
#include "hospital/Hospital_MainView.h"
#include "hud_test_support.h"
#include "kitchen/KitchenView.h"
#include "minigames/MinigameLevel_Screen.h"
#include "pet/HintAnimation.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

using hud_test::HudTest;

namespace {

// Indexed by the stored need: 0 leads to the hospital, 1 to the bathroom, 2 to the kitchen, 3 to
// the bedroom, 4 to the living room and 5 to the mini-games.
const char* const kIcons[] = {"General_Btn_7.png", "General_Btn_6.png", "General_Btn_2.png",
                              "General_Btn_4.png", "General_Btn_3.png", "General_Btn_5.png"};

// The tests read the bubble from outside: scale 0 is hidden and 2 fully shown, and each pop is
// counted by its sound. An opacity of 254 instead of 255 looks the same but marks the bubble as
// silenced, so the exact value matters.
class HudBubble : public HudTest {
protected:
    float bubbleScale() const { return hud->Img_Popup->getScale(); }
    int pops() { return played("tool entry.mp3"); }
};

TEST_F(HudBubble, FirstPopsAfterFiveSecondsStaysThreeAndHidesThree)
{
    openRoom();
    // Checks stand close before and after each change: pop at 5 s, hide at 8 s, pop again at 11 s.
    // A cycle is thus 6 s, which puts the third pop at 17 s.
    advanceSeconds(4.9);
    EXPECT_EQ(pops(), 0);
    EXPECT_FLOAT_EQ(bubbleScale(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(pops(), 1);
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(bubbleScale(), 2);
    advanceSeconds(2.1);  // 7.9 s
    EXPECT_FLOAT_EQ(bubbleScale(), 2);
    advanceSeconds(0.2);  // 8.1 s
    EXPECT_FLOAT_EQ(bubbleScale(), 0);
    advanceSeconds(2.8);  // 10.9 s
    EXPECT_EQ(pops(), 1);
    advanceSeconds(0.2);  // 11.1 s
    EXPECT_EQ(pops(), 2);
    advanceSeconds(6.0);  // 17.1 s
    EXPECT_EQ(pops(), 3);
}

TEST_F(HudBubble, PopOvershootsOnTheWayToFullSize)
{
    openRoom();
    advanceSeconds(5.0);
    float largest = 0;
    // The overshoot is gone once the pop settles, so each frame is sampled; 40 frames, two thirds
    // of a second, also reach the settled size.
    for (int frame = 0; frame < 40; ++frame) {
        advance();
        largest = std::max(largest, bubbleScale());
    }
    EXPECT_GT(largest, 2.0f);
    EXPECT_FLOAT_EQ(bubbleScale(), 2);
}

// The shown value is both the icon expected and the need left in the settings: a stored 6 or 25
// has no icon and becomes 0.
struct PopIconCase {
    int stored;
    int shown;
};

// A case as a test line names it.
void PrintTo(const PopIconCase& c, std::ostream* os)
{
    *os << "stored " << c.stored << ", shown " << c.shown;
}

class HudBubbleIcon : public HudBubble, public ::testing::WithParamInterface<PopIconCase> {};

TEST_P(HudBubbleIcon, PopShowsTheNeedsIconAndStoresNeedsPastFiveAsSick)
{
    openRoom();
    // Set after the room is open, so the pop must read the need when it happens and not rely on a
    // value from opening.
    setNeed(GetParam().stored);
    advanceSeconds(5.1);
    EXPECT_EQ(icon(), kIcons[GetParam().shown]);
    EXPECT_EQ(need(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Needs, HudBubbleIcon,
                         ::testing::Values(PopIconCase{0, 0}, PopIconCase{1, 1}, PopIconCase{2, 2},
                                           PopIconCase{3, 3}, PopIconCase{4, 4}, PopIconCase{5, 5},
                                           PopIconCase{6, 0}, PopIconCase{25, 0}));

struct IllnessCase {
    int ailment;
    const char* slot;
};

// A case as a test line names it.
void PrintTo(const IllnessCase& c, std::ostream* os)
{
    *os << "ailment " << c.ailment << ", slot " << (c.slot ? c.slot : "null");
}

class HudIllness : public HudBubble, public ::testing::WithParamInterface<IllnessCase> {};

TEST_P(HudIllness, SickCatShowsTheAilmentWhenTheBubblePops)
{
    Which_Hospital_Popup = GetParam().ailment;
    openRoom();
    EXPECT_FLOAT_EQ(slotAlpha(GetParam().slot), 0);
    advanceSeconds(5.1);
    EXPECT_FLOAT_EQ(slotAlpha(GetParam().slot), 1);
}

INSTANTIATE_TEST_SUITE_P(Ailments, HudIllness,
                         ::testing::Values(IllnessCase{1, "Face_Injury"}, IllnessCase{2, "injury-of-character"},
                                           IllnessCase{3, "T_Injury"}, IllnessCase{4, "Fever/pimple"}));

TEST_F(HudBubble, OtherNeedsHideTheIllnessWhenTheBubblePops)
{
    setNeed(3);
    openRoom();
    // Both slots are shown by hand first; otherwise they could be hidden from the start and the
    // checks would prove nothing about the pop.
    ShowSlotSubStr(cat, "Fever");
    ShowSlot(cat, "injury-of-character");
    advanceSeconds(5.1);
    EXPECT_FLOAT_EQ(slotAlpha("Fever"), 0);
    EXPECT_FLOAT_EQ(slotAlpha("injury-of-character"), 0);
}

TEST_F(HudBubble, SilencedBubbleNeitherPopsNorKeepsTheRhythm)
{
    openRoom();
    hud->Img_Popup->setOpacity(254);
    advanceSeconds(20);
    EXPECT_EQ(pops(), 0);
    EXPECT_FLOAT_EQ(bubbleScale(), 0);
}

TEST_F(HudBubble, TreeDecorationKeepsTheBubbleQuietUntilTheNextTouch)
{
    openRoom();
    IstreeViewOpened = true;
    advanceSeconds(6);
    EXPECT_EQ(pops(), 0);
    // The pop due at 5 s was dropped, not put off, so clearing the flag brings nothing back; the
    // next touch starts a new 3 s wait, which is 180 frames at 60 a second.
    IstreeViewOpened = false;
    advanceSeconds(10);
    EXPECT_EQ(pops(), 0);
    tap(Vec2(700, 600));  // a touch on nothing in particular
    advance(179);
    EXPECT_EQ(pops(), 0);
    advance(1);
    EXPECT_EQ(pops(), 1) << "3 s after the touch";
}

TEST_F(HudBubble, FirstEverBubbleShowsTheArrowHintOnce)
{
    openRoom();
    advanceSeconds(5.1);
    EXPECT_TRUE(settings()->getBoolForKey("IsFirstHint"));
    advanceSeconds(0.5);
    // The offsets add up to 50 units straight above the point the bubble is tapped at. While
    // unused the arrow is parked at 10000, so an x under 2000 tells that it is in use.
    Vec2 expected = onBubble() - Vec2(65, 50) + Vec2(65, 100);
    Vec2 arrow = hud->Hint_Layer->Img_Arrow->getPosition();
    EXPECT_NEAR(arrow.x, expected.x, 16);
    EXPECT_NEAR(arrow.y, expected.y, 16);
    EXPECT_LT(arrow.x, 2000);
    // The arrow goes with the bubble and does not come back with the next one.
    advanceSeconds(2.6);
    EXPECT_EQ(hud->Hint_Layer->Img_Arrow->getPosition(), Vec2(10000, 10000));
    advanceSeconds(3.5);
    EXPECT_EQ(pops(), 2);
    EXPECT_EQ(hud->Hint_Layer->Img_Arrow->getPosition(), Vec2(10000, 10000));
}

TEST_F(HudBubble, SilencedFirstBubbleStillShowsTheArrowHint)
{
    openRoom();
    hud->Img_Popup->setOpacity(254);
    advanceSeconds(5.7);
    EXPECT_EQ(pops(), 0);
    EXPECT_TRUE(settings()->getBoolForKey("IsFirstHint"));
    EXPECT_LT(hud->Hint_Layer->Img_Arrow->getPositionX(), 2000);
}

TEST_F(HudBubble, LaterLayersShowNoArrowHint)
{
    settings()->setBoolForKey("IsFirstHint", true);
    settings()->flush();
    openRoom();
    advanceSeconds(5.7);
    EXPECT_EQ(pops(), 1);
    EXPECT_EQ(hud->Hint_Layer->Img_Arrow->getPosition(), Vec2(10000, 10000));
}

TEST_F(HudBubble, EveryHidePuffIsRemovedOnceItHasPlayedOut)
{
    openRoom();
    hud->HidePopup();
    EXPECT_EQ(particlesOnCat(), 1);
    advanceSeconds(2.0);
    EXPECT_EQ(particlesOnCat(), 0);
    // A puff is gone within 2 s and hides come 6 s apart, so two at once would mean that old ones
    // pile up. At least nine pops in the minute make sure that enough hides took place.
    int most = 0;
    for (int second = 0; second < 60; ++second) {
        advanceSeconds(1.0);
        most = std::max(most, particlesOnCat());
    }
    EXPECT_GE(pops(), 9);
    EXPECT_LE(most, 1);
}

TEST_F(HudBubble, HidePuffSitsNearTheBubble)
{
    openRoom();
    hud->HidePopup();
    // Without this the loop below could find no particle system and pass unchecked. The position
    // is in the cat's own space, as the puff is its child.
    ASSERT_EQ(particlesOnCat(), 1);
    for (Node* child : cat->getChildren()) {
        if (dynamic_cast<ParticleSystem*>(child)) {
            EXPECT_EQ(child->getPosition(), Vec2(250, 1000));
        }
    }
}

// Needs 3, 4 and 5 share one mood, so the stored need and the icon tell them apart. 5 wraps to 0,
// and a value out of range such as 9 does too.
struct ChangeCase {
    int before;
    int after;
    const char* mood;
};

// A case as a test line names it.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << "before " << c.before << ", after " << c.after << ", mood " << (c.mood ? c.mood : "null");
}

class HudChange : public HudBubble, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(HudChange, ChangePopupMovesTheNeedOnAndWrapsFromFive)
{
    setNeed(GetParam().before);
    openRoom();
    hud->ChangePopup();
    // No frame is advanced between the call and the checks: need, mood, icon, silence and scale
    // must all be set by ChangePopup itself.
    EXPECT_EQ(need(), GetParam().after);
    EXPECT_EQ(CurrentState, GetParam().mood);
    EXPECT_EQ(icon(), kIcons[GetParam().after]);
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 254);
    EXPECT_FLOAT_EQ(bubbleScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(Needs, HudChange,
                         ::testing::Values(ChangeCase{0, 1, "toilet"}, ChangeCase{1, 2, "hungry"},
                                           ChangeCase{2, 3, "sad"}, ChangeCase{3, 4, "sad"}, ChangeCase{4, 5, "sad"},
                                           ChangeCase{5, 0, "fever"}, ChangeCase{9, 0, "fever"}));

TEST_F(HudBubble, ChangePopupSilencesForSevenSecondsAndPopsAfterTenPointOne)
{
    openRoom();
    hud->ChangePopup();
    // Silence ends at 7 s, checked at 6.9 and 7.1 s, but the pop waits until 10.1 s, checked at
    // 10.0 and 10.2 s.
    advanceSeconds(6.9);
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 254);
    advanceSeconds(0.2);
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 255);
    advanceSeconds(2.9);  // 10.0 s: the first pop at 5 s was cancelled
    EXPECT_EQ(pops(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(pops(), 1);
    EXPECT_EQ(icon(), kIcons[1]);
}

TEST_F(HudBubble, TwoChangesLeaveOnePendingPopAfterTheSecond)
{
    openRoom();
    hud->ChangePopup();
    advanceSeconds(4.0);
    hud->ChangePopup();
    EXPECT_EQ(need(), 2);
    // The first change's pop, due at 10.1 s, must be gone; the second's is due at 4.0 + 10.1 =
    // 14.1 s. The last wait, to 16.2 s, would catch a stray one.
    advanceSeconds(10.0);  // 14.0 s
    EXPECT_EQ(pops(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(pops(), 1);
    advanceSeconds(2.0);
    EXPECT_EQ(pops(), 1);
}

// ---- the tap on the bubble ------------------------------------------------------------

std::string roomName(Scene* scene)
{
    // A missing scene or layer gives a null top, which each dynamic_cast turns into null, so the
    // answer is "other".
    Node* top = scene ? scene->getTopLayer() : nullptr;
    if (dynamic_cast<Hospital_MainView*>(top))
        return "hospital";
    if (dynamic_cast<Phase1_BathView*>(top))
        return "bathroom";
    if (dynamic_cast<KitchenView*>(top))
        return "kitchen";
    if (dynamic_cast<SleepingView*>(top))
        return "bedroom";
    if (dynamic_cast<LivingRoom*>(top))
        return "living room";
    if (dynamic_cast<MinigameLevel_Screen*>(top))
        return "mini-games";
    return "other";
}

struct TapCase {
    int need;
    const char* room;
    int storedAfter;
};

// A case as a test line names it.
void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << "need " << c.need << ", room " << (c.room ? c.room : "null") << ", storedAfter " << c.storedAfter;
}

class HudBubbleTap : public HudBubble, public ::testing::WithParamInterface<TapCase> {};

TEST_P(HudBubbleTap, TapOnTheShownBubbleOpensTheRoomOfTheNeed)
{
    openRoom();
    Which_Level = 2;
    advanceSeconds(5.7);
    ASSERT_FLOAT_EQ(bubbleScale(), 2);
    setNeed(GetParam().need);  // the top bar may move the need on while the bubble is up
    // The flags are set beforehand so that the tap has something to clear. A flag left set can
    // make the hall treat the visit as a return from a treatment and move the need on.
    for (int treatment = 1; treatment <= 4; ++treatment)
        Is_Hospital_View_Done[treatment] = true;
    IsHospitalView = GetParam().storedAfter != 0;  // the opposite of what the tap leaves
    tap(onBubble());
    advance();
    EXPECT_EQ(roomName(runningScene()), GetParam().room);
    EXPECT_EQ(need(), GetParam().storedAfter);
    if (GetParam().storedAfter == 0) {
        for (int treatment = 1; treatment <= 4; ++treatment) {
            EXPECT_FALSE(Is_Hospital_View_Done[treatment]) << treatment;
        }
        EXPECT_TRUE(IsHospitalView);
    } else {
        EXPECT_FALSE(IsHospitalView);
    }
}

INSTANTIATE_TEST_SUITE_P(Needs, HudBubbleTap,
                         ::testing::Values(TapCase{0, "hospital", 0}, TapCase{1, "bathroom", 1},
                                           TapCase{2, "kitchen", 2}, TapCase{3, "bedroom", 3},
                                           TapCase{4, "living room", 4}, TapCase{5, "mini-games", 5},
                                           TapCase{6, "hospital", 0}, TapCase{25, "hospital", 0}));

TEST_F(HudBubble, MiniGameNeedKeepsTheRoomToReturnTo)
{
    setNeed(5);
    openRoom();
    // A room number unlike 5 or 0, so that the kept value cannot be mistaken for the need or the
    // selected game.
    Which_Level = 4;
    advanceSeconds(5.7);
    tap(onBubble());
    advance();
    EXPECT_EQ(roomName(runningScene()), "mini-games");
    EXPECT_EQ(Which_Level, 4);
    EXPECT_EQ(Which_Level_From_Minigame, 4);
    EXPECT_EQ(Which_Minigame_Selected, 0);
}

TEST_F(HudBubble, BubbleTapWorksWhateverTheCatsTag)
{
    setNeed(1);
    openRoom();
    advanceSeconds(5.7);
    cat->setTag(101);
    tap(onBubble());
    advance();
    EXPECT_EQ(roomName(runningScene()), "bathroom");
    EXPECT_EQ(Which_Level, 1);
}

TEST_F(HudBubble, TapOnTheHiddenBubbleDoesNothing)
{
    setNeed(2);
    openRoom();
    // No time has been advanced, so the bubble still has scale 0. With need 2 stored, an answered
    // tap would open the kitchen and change the scene.
    tap(onBubble());
    advance();
    EXPECT_EQ(runningScene(), scene);
}

TEST_F(HudBubble, TapBesideTheBubbleDoesNothing)
{
    setNeed(2);
    openRoom();
    advanceSeconds(5.7);
    tap(onBubble() + Vec2(70, 0));
    advance();
    EXPECT_EQ(runningScene(), scene);
}

TEST_F(HudBubble, BubbleHitBoxFlipsWithACatFacingLeft)
{
    setNeed(2);
    openRoom();
    advanceSeconds(5.7);
    cat->setScaleX(-0.4f);
    // Carries the bubble's position through the mirrored cat into the layer's space. The hit box
    // now reaches left from that point, so the tap goes 65 units to the left.
    Vec2 corner = hud->convertToNodeSpace(cat->convertToWorldSpace(hud->Img_Popup->getPosition()));
    tap(corner + Vec2(-65, 50));
    advance();
    EXPECT_EQ(roomName(runningScene()), "kitchen");
}

TEST_F(HudBubble, NavigationStopsTheRoomsCallbacksActionsAndSounds)
{
    setNeed(3);
    openRoom();
    room->schedule([](float) {}, 1.0f, "room timer");
    room->runAction(DelayTime::create(10));
    SimpleAudioEngine::getInstance()->playEffect("water.mp3", true);
    hud->Navigation();
    // Checked before the next frame swaps the scene, while the room is still the one running. The
    // layer's own PlayAnimation timer must survive the clearing.
    EXPECT_FALSE(room->isScheduled("room timer"));
    EXPECT_EQ(room->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(audioLog().playingEffects().empty());
    EXPECT_TRUE(hud->isScheduled(schedule_selector(HUDLayer::PlayAnimation)));
    advance();
    EXPECT_EQ(roomName(runningScene()), "bedroom");
}

// ---- the hospital hall the sick need opens ------------------------------------------------------

TEST_F(HudBubble, HallAfterAFinishedTreatmentMovesTheNeedOnAndPopsItLater)
{
    setNeed(0);
    Which_Hospital_Popup = 3;
    // This flag makes the hall take the visit as a return; the arrival test below leaves it out
    // and keeps the need.
    Is_Hospital_View_Done[1] = true;
    run(Hospital_MainView::createScene());
    auto* hall = topLayer<Hospital_MainView>();
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(hall->Hud_Layer, nullptr);
    EXPECT_EQ(hall->Hud_Layer->getParent(), hall);
    EXPECT_EQ(hall->Hud_Layer->getLocalZOrder(), 100);
    EXPECT_TRUE(IsHospitalView);
    EXPECT_EQ(Which_Hospital_Popup, 1);
    EXPECT_EQ(need(), 1);
    EXPECT_EQ(CurrentState, "Idle");  // the healed cat's walk-in mood, set after the need moved on
    EXPECT_EQ(hall->Hud_Layer->Img_Popup->getOpacity(), 254);
    // Same delay as after ChangePopup: the pop comes at 10.1 s.
    advanceSeconds(10.0);
    EXPECT_EQ(pops(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(pops(), 1);
    EXPECT_EQ(hall->Hud_Layer->Img_Popup_Icon->getFileName(), kIcons[1]);
}

TEST_F(HudBubble, HallOnArrivalKeepsTheNeedAndItsBubbleQuiet)
{
    setNeed(0);
    Which_Hospital_Popup = 3;
    run(Hospital_MainView::createScene());
    auto* hall = topLayer<Hospital_MainView>();
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(IsHospitalView);
    EXPECT_EQ(Which_Hospital_Popup, 3);
    EXPECT_EQ(need(), 0);
    EXPECT_EQ(hall->Hud_Layer->Img_Popup->getOpacity(), 254);
    // Covers the usual pops at 5, 11 and 17 s and the late one at 10.1 s, so neither way of
    // popping may be active.
    advanceSeconds(20.0);
    EXPECT_EQ(pops(), 0);
}

} // namespace

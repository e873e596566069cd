// The need bubble: its rhythm, the first-ever arrow hint, moving the need on,
// and leaving for the room that meets the need.
#include "common/SceneMakers.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"

namespace {

constexpr float kShownSeconds = 3.0f;
constexpr float kHiddenSeconds = 3.0f;
constexpr float kAfterChangeSeconds = 10.1f;
constexpr float kSilenceSeconds = 7.0f;
const Size kBubbleHitBox(130, 100);

UserDefault* store()
{
    return UserDefault::getInstance();
}

void storeNeed(int need)
{
    store()->setIntegerForKey("PopupFlag", need);
    store()->flush();
}

// The mood a need gives the cat when it moves on.
const char* moodOfNeed(int need)
{
    switch (need) {
    case 0: return "fever";
    case 1: return "toilet";
    case 2: return "hungry";
    default: return "sad";
    }
}

// The room number that meets each need (0 the hall, 5 the mini-game menu):
// the sleepy need (3) is the bedroom, room 4, and the playful need (4) the
// living room, room 3.
constexpr int kRoomOfNeed[] = {0, 1, 2, 4, 3, 5};

Scene* roomOfNeed(int need)
{
    return MakeRoomScene(need >= 1 && need <= 5 ? kRoomOfNeed[need] : 5);
}

} // namespace

void HUDLayer::ShowPopup()
{
    if (Img_Popup->getOpacity() == 255 && !IstreeViewOpened) {
        int need = store()->getIntegerForKey("PopupFlag");
        ShowIllness(need);
        if (need != FoldNeed(need)) {
            need = FoldNeed(need);
            storeNeed(need);
        }
        Img_Popup_Icon->setTexture(Popup_Icon_Name[need]);
        SimpleAudioEngine::getInstance()->playEffect("tool entry.mp3");
        Img_Popup->stopAllActions();
        Img_Popup->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 2.0f)));
        unschedule(schedule_selector(HUDLayer::HidePopupTimer));
        scheduleOnce(schedule_selector(HUDLayer::HidePopupTimer), kShownSeconds);
    }
    if (!store()->getBoolForKey("IsFirstHint")) {
        Vec2 bubble = convertToNodeSpace(Cat_Skeleton->convertToWorldSpace(Img_Popup->getPosition()));
        Hint_Layer->ShowArrowHint(bubble + Vec2(65, 100), 0, 0.5f, 1);
        store()->setBoolForKey("IsFirstHint", true);
        store()->flush();
    }
}

void HUDLayer::HidePopup()
{
    Img_Popup->stopAllActions();
    Img_Popup->setScale(0);
    Hint_Layer->HideHint();
    // Each puff leaves the cat once it has played out, so a long visit does not pile them up.
    AddParticle(Cat_Skeleton, "Popup_Dirt_View.plist", Vec2(250, 1000), false, true, 0);
    if (Img_Popup->getOpacity() == 255)
        SchedulePopup(kHiddenSeconds);
}

void HUDLayer::ChangePopup()
{
    HidePopup();
    Img_Popup->setOpacity(254);
    Img_Popup->runAction(FadeIn::create(kSilenceSeconds));
    CancelPopup();
    SchedulePopup(kAfterChangeSeconds);

    int need = store()->getIntegerForKey("PopupFlag");
    need = need < 5 ? need + 1 : 0;
    storeNeed(need);
    Img_Popup_Icon->setTexture(Popup_Icon_Name[FoldNeed(need)]);
    CurrentState = moodOfNeed(need);
}

void HUDLayer::Navigation()
{
    if (Node* room = getParent()) {
        room->unscheduleAllCallbacks();
        room->stopAllActions();
    }
    SimpleAudioEngine::getInstance()->stopAllEffects();

    // A need the top bar pushed past the table is the sick need, as the next pop would show it.
    int need = store()->getIntegerForKey("PopupFlag");
    if (need != FoldNeed(need)) {
        need = FoldNeed(need);
        storeNeed(need);
    }
    Scene* next = nullptr;
    if (need == 0) {
        for (int treatment = 1; treatment <= 4; ++treatment)
            Is_Hospital_View_Done[treatment] = false;
        next = Scene_Makers.hospitalHall();
    } else {
        IsHospitalView = false;
        next = roomOfNeed(need);
    }
    Director::getInstance()->replaceScene(next);
}

void HUDLayer::ShowPopupTimer(float)
{
    ShowPopup();
}

void HUDLayer::HidePopupTimer(float)
{
    HidePopup();
}

void HUDLayer::SchedulePopup(float delay)
{
    scheduleOnce(schedule_selector(HUDLayer::ShowPopupTimer), delay);
}

void HUDLayer::CancelPopup()
{
    unschedule(schedule_selector(HUDLayer::ShowPopupTimer));
}

void HUDLayer::ShowIllness(int need)
{
    if (need != 0) {
        for (const char* family : {"Fever", "Face_Injury", "T_Injury"})
            HideSlotSubStr(Cat_Skeleton, family);
        HideSlot(Cat_Skeleton, "injury-of-character");
        return;
    }
    switch (Which_Hospital_Popup) {
    case 2: ShowSlot(Cat_Skeleton, "injury-of-character"); break;
    case 4: ShowSlotSubStr(Cat_Skeleton, "Fever"); break;
    case 3: ShowSlotSubStr(Cat_Skeleton, "T_Injury"); break;
    default: ShowSlotSubStr(Cat_Skeleton, "Face_Injury"); break;
    }
}

bool HUDLayer::TapBubble(const Vec2& p)
{
    Vec2 corner = convertToNodeSpace(Cat_Skeleton->convertToWorldSpace(Img_Popup->getPosition()));
    // The bubble is the cat's child, so it flips with a cat that faces left.
    if (Cat_Skeleton->getScaleX() < 0)
        corner.x -= kBubbleHitBox.width;
    Rect box(corner.x, corner.y, kBubbleHitBox.width, kBubbleHitBox.height);
    if (!boxHoldsPoint(box, p) || Img_Popup->getScale() <= 0.5f)
        return false;
    CancelPopup();
    HidePopup();
    Navigation();
    return true;
}

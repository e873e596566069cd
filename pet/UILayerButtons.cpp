// The top bar's buttons: the home button opens the exit popup, the hospital and
// mini-game buttons leave at once, the need buttons lead to the other rooms.
#include "pet/UILayer.h"

#include "common/SceneMakers.h"
#include "pet/ExitPopUp.h"

namespace {

constexpr int kBusyTag = 10;
constexpr int kPopupZ = 1000;
// Need buttons rest smaller than the other buttons, which return to the full design scale; their
// pulse has to end on this value or the button would stay enlarged.
constexpr float kNeedButtonRest = 0.8f;
// Longer than the need button's press pulse of 0.2 + 0.2 = 0.4 s, so the pulse ends 0.1 s before
// the room changes.
constexpr float kNavigationDelay = 0.5f;
constexpr float kRoomTransition = 0.5f;

// The exit popup's place over a mini-game, by the game's number in the menu.
struct PopupPlacement {
    // As with scaleX, 0 leaves the popup's own value, so a position of exactly 0 cannot be asked
    // for.
    float x;
    float scaleX;  // 0: unchanged
};

PopupPlacement popupPlacementFor(int miniGame)
{
    switch (miniGame) {
    case 1: case 5: case 10: case 11: case 12: case 14: case 16: case 17:
        return {110, 0};
    case 2: case 18: case 19: case 20:
        return {44, 0};
    case 6: case 7: case 8: case 9:
        return {35, 0};
    case 13:
        return {160, 0.9f};
    case 15:
        return {25, 0.9f};
    default:  // 3, 4 and anything above 20 keep the popup where it is
        return {0, 0};
    }
}

// Runs the callback only after both halves, 0.2 s after the tap's first step. Both scales are
// absolute: with a design scale of 1.5, a peak of 0.9 goes to 1.35 and back to 1.5.
Sequence* pressPulse(float peak, CallFunc* then)
{
    float u = DesignScale();
    return Sequence::create(ScaleTo::create(0.1f, peak * u), ScaleTo::create(0.1f, u), then);
}

} // namespace

// View coordinates run down from the top; convertToGL flips them and convertToNodeSpace brings
// them into this layer's space, where the bounding boxes of its children lie.
Vec2 UILayer::touchInLayer(Touch* touch) const
{
    return convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
}

bool UILayer::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = touchInLayer(touch);
    // A hidden bar (under the food shelf, during a drag) shows nothing to tap.
    if (!isVisible())
        return true;
    // At most one of these three reacts, home first: each returns true only when it took the tap.
    if (!tapHomeButton() && !tapHospitalButton())
        tapMiniGameButton();
    tapNeedButtons();
    return true;
}

void UILayer::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = touchInLayer(touch);
}

void UILayer::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = touchInLayer(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

bool UILayer::tapHomeButton()
{
    if (!boxHoldsPoint(Btn_Home->getBoundingBox(), Touch_Pos) || Btn_Home->getTag() == kBusyTag ||
        isAnimating(Btn_Home) || !Btn_Home->isVisible())
        return false;
    TapSound();
    Btn_Home->runAction(pressPulse(0.9f, CallFunc::create([this] { redirect_To_Level(); })));
    return true;
}

bool UILayer::tapHospitalButton()
{
    if (!boxHoldsPoint(Btn_Hospital->getBoundingBox(), Touch_Pos) || isAnimating(Btn_Hospital) ||
        !Btn_Hospital->isVisible())
        return false;
    if (UserDefault::getInstance()->getIntegerForKey("PopupFlag") != 0)
        IsHospitalView = false;
    for (int treatment = 1; treatment <= 4; ++treatment)
        Is_Hospital_View_Done[treatment] = false;
    // Has to come before the tap sound, because it stops all effects and would cut the sound off.
    freezeActivityForSceneChange();
    TapSound();
    Btn_Hospital->runAction(pressPulse(1.1f, CallFunc::create([] {
        Director::getInstance()->replaceScene(Scene_Makers.hospitalHall());
    })));
    return true;
}

bool UILayer::tapMiniGameButton()
{
    if (!boxHoldsPoint(Btn_Mini->getBoundingBox(), Touch_Pos) || isAnimating(Btn_Mini) || !Btn_Mini->isVisible())
        return false;
    freezeActivityForSceneChange();
    TapSound();
    Btn_Mini->runAction(pressPulse(1.1f, CallFunc::create([] {
        Director::getInstance()->replaceScene(Scene_Makers.miniGameMenu());
    })));
    return true;
}

// Acts on the parent node itself, not on its children, so the button's pulse still runs and
// reaches the callback that replaces the scene. Without a parent only the effects stop.
void UILayer::freezeActivityForSceneChange()
{
    if (Node* activity = getParent()) {
        activity->unscheduleAllCallbacks();
        activity->stopAllActions();
    }
    SimpleAudioEngine::getInstance()->stopAllEffects();
}

void UILayer::tapNeedButtons()
{
    float u = DesignScale();
    for (int i = 0; i < kNeedButtons; ++i) {
        int number = i + 1;
        Sprite* button = Btn_Need[i];
        if (!boxHoldsPoint(button->getBoundingBox(), Touch_Pos) || !button->isVisible() || number == Which_Level)
            continue;
        SimpleAudioEngine::getInstance()->playEffect("Tap Button.mp3", false, 1.0f, 0.0f, 1.0f);
        button->runAction(
            Sequence::create(ScaleTo::create(0.2f, 0.9f * u), ScaleTo::create(0.2f, kNeedButtonRest * u)));
        // NaviGation reads Navigation_Target when the timer fires, so it may be set after this
        // call, and a tap on another need button before then changes the destination.
        scheduleOnce(schedule_selector(UILayer::NaviGation), kNavigationDelay);
        Navigation_Target = number;
    }
}

void UILayer::NaviGation(float)
{
    // When no scene is made for the target, the current one stays.
    if (Scene* room = MakeRoomScene(Navigation_Target))
        Director::getInstance()->replaceScene(TransitionMoveInR::create(kRoomTransition, room));
}

void UILayer::redirect_To_Level()
{
    bool inMiniGame = Which_Minigame_Selected >= 1;
    isMiniGameLevelScreen = inMiniGame;
    ExitPopUp* popup = ExitPopUp::create();
    addChild(popup, kPopupZ);
    popup->PauseMethod();
    if (!inMiniGame)
        return;
    // Game 13, for example, sets x to 160 and the horizontal scale to 0.9; game 3 gets two zeros
    // and changes nothing.
    PopupPlacement place = popupPlacementFor(Which_Minigame_Selected);
    if (place.scaleX > 0)
        popup->setScaleX(place.scaleX);
    if (place.x != 0)
        popup->setPositionX(place.x);
}

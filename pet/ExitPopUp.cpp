/*
 * Runs a yes/no dialog on top of a frozen activity. The popup must be attached to its parent
 * before PauseMethod, which finds what to freeze by walking up from there, then wakes the popup
 * node again. A tap on a button turns touches off and queues the chosen handler after a short
 * delay. Both handlers turn touches back on and unfreeze the activity; one then changes the scene
 * and the other removes the popup.
 */
#include "pet/ExitPopUp.h"
#include "common/TouchBinding.h"

#include "bridge/demoClass.h"
#include "common/SceneMakers.h"
#include "pet/MoreAppBTNCommon.h"

namespace {

// Global Z lifts the popup above nodes at the default 0. Children do not inherit it, so each
// sprite and label has to be given it separately.
constexpr float kPopupGlobalZ = 500;
constexpr int kMoreAppsZ = 100;
constexpr float kButtonDelay = 0.4f;
constexpr float kLeaveDelay = 0.1f;
constexpr float kFadeTime = 0.1f;
constexpr const char* kFont = "arialbd_0.ttf";
// Where "No" waits while the more-apps button is still hidden: beside its place.
constexpr float kNoShiftWhileNoMoreApps = 140;

} // namespace

// The comparison leaves the global alone when it already points to another popup's button.
ExitPopUp::~ExitPopUp()
{
    // The global must never outlive the popup that owns the button.
    if (MoreBTNExit == _moreApps)
        MoreBTNExit = nullptr;
}

void ExitPopUp::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool ExitPopUp::init()
{
    if (!Layer::init())
        return false;
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();
    demoClass::Show_Small_Ad();
    demoClass::Hide_Banner();

    float sx = DesignScaleX(), sy = DesignScaleY();
    Size win = Director::getInstance()->getWinSize();
    Img_Exit_Bg = createSprite(this, "PopUp_Bg.png", Vec2(win.width / 2, win.height / 2));
    Img_Exit_Bg->setGlobalZOrder(kPopupGlobalZ);
    Img_Exit_Bg->setOpacity(125);
    Img_Exit_Bg->setScale(1.5f);

    Popup_Panel = Layer::create();
    // Because of this offset, panel and popup coordinates differ, and hits() has to convert
    // between them.
    Popup_Panel->setPosition(Vec2(0, -20 * sy));
    addChild(Popup_Panel);

    Img_Exit_Popup = createSprite(Popup_Panel, "Exit_Popup.png", Vec2(884 * sx, 576 * sy));
    Img_Exit_Popup->setGlobalZOrder(kPopupGlobalZ);
    Btn_Yes = makeButton("Yes", Vec2(745 * sx, 520 * sy));
    Btn_No = makeButton("No", Vec2(887 * sx, 520 * sy));

    Label* title = createLabel(Popup_Panel, "Are You Sure You Want To Exit?", kFont, 881 * sx, 600 * sy, 30,
                               Color3B::WHITE, 1);
    title->setDimensions(400, 200);
    title->setHorizontalAlignment(TextHAlignment::CENTER);
    title->setGlobalZOrder(kPopupGlobalZ);

    registerListeners();
    return true;
}

Sprite* ExitPopUp::makeButton(const char* text, const Vec2& pos)
{
    Sprite* button = createSprite(Popup_Panel, "Exit_PopupBtn.png", pos);
    button->setGlobalZOrder(kPopupGlobalZ);
    const Size& size = button->getContentSize();
    // The label is a child of the button, so its position is in the button's own space and it
    // follows the button when update() moves it.
    Label* label = createLabel(button, text, kFont, size.width / 2, size.height / 2 + 10, 40, Color3B::WHITE, 1);
    label->enableOutline(Color4B::BLACK, 2);
    label->setGlobalZOrder(kPopupGlobalZ);
    return button;
}

void ExitPopUp::registerListeners()
{
    EventDispatcher* dispatcher = getEventDispatcher();
    Key_Listener = BindBackKey(this);
    scheduleOnce(schedule_selector(ExitPopUp::EnabledKeyBack), 1.0f);

    Touch_Listener = BindTouches(this, true);
    // The popup must answer even when a room had locked input.
    dispatcher->setEnabled(true);
}

void ExitPopUp::EnabledKeyBack(float)
{
    Key_Listener->setEnabled(true);
}

// The walk uses a copy of the child list, so changes to the list on the way cannot upset the loop.
void ExitPopUp::pauseRecursive(Node* node, bool pause)
{
    if (pause)
        node->pause();
    else
        node->resume();
    std::vector<Node*> children = node->getChildren();
    for (Node* child : children)
        pauseRecursive(child, pause);
}

void ExitPopUp::PauseMethod()
{
    Node* bar = getParent();
    if (bar && bar->getParent())
        pauseRecursive(bar->getParent(), true);
    // Covers a bar that has no parent; otherwise the walk above has already paused it.
    if (bar) {
        pauseRecursive(bar, true);
        bar->pause();
    }
    // The popup is a child of the bar, so the walk froze it too. This wakes the popup node only,
    // not its children. Actions started on those children later still run, because pausing holds
    // only the actions a node already has.
    resume();

    // Made after the walk, so this layer is not paused with the rest.
    MoreBTNExit = MoreAppBTNCommon::create();
    _moreApps = MoreBTNExit;
    Popup_Panel->addChild(MoreBTNExit, kMoreAppsZ);
    MoreBTNExit->Img_More_Btn->setPosition(Vec2(1020, 520));
    MoreBTNExit->Img_More_Btn->setGlobalZOrder(kPopupGlobalZ);
    scheduleUpdate();
}

void ExitPopUp::ResumeMethod()
{
    Node* bar = getParent();
    if (!bar)
        return;
    // Starts from the same node as the freeze, so it reaches the same tree.
    pauseRecursive(bar->getParent() ? bar->getParent() : bar, false);
    bar->resume();
}

void ExitPopUp::update(float)
{
    if (!MoreBTNExit || !MoreBTNExit->Img_More_Btn)
        return;
    float sx = DesignScaleX(), sy = DesignScaleY();
    // Runs each frame until the more-apps button is visible. With sx = 1, "No" waits at x = 887 +
    // 140 = 1027, then moves to 887 for good and the updates end.
    Btn_Yes->setPosition(Vec2(745 * sx, 520 * sy));
    if (!MoreBTNExit->Img_More_Btn->isVisible()) {
        Btn_No->setPosition(Vec2(887 * sx + kNoShiftWhileNoMoreApps, 520 * sy));
        return;
    }
    Btn_No->setPosition(Vec2(887 * sx, 520 * sy));
    unscheduleUpdate();
}

bool ExitPopUp::hits(Sprite* button, const Vec2& point) const
{
    // getBoundingBox is in the parent's space, so the point goes through world space into the
    // panel's. With sy = 1 the panel sits 20 lower, and a tap at popup y 500 is tested as y 520.
    Vec2 inPanel = button->getParent()->convertToNodeSpace(convertToWorldSpace(point));
    return boxHoldsPoint(button->getBoundingBox(), inPanel);
}

bool ExitPopUp::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
    // A button with an action still running is not pressed again.
    if (hits(Btn_Yes, Touch_Pos) && Btn_Yes->getNumberOfRunningActions() == 0)
        press(Btn_Yes, &ExitPopUp::onYes);
    else if (hits(Btn_No, Touch_Pos) && Btn_No->getNumberOfRunningActions() == 0)
        press(Btn_No, &ExitPopUp::onNo);
    return true;
}

void ExitPopUp::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
}

void ExitPopUp::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

void ExitPopUp::press(Sprite* button, void (ExitPopUp::*action)())
{
    TapEffect(button);
    TapButtonSound();
    // Without this, another tap during the 0.4 s wait could queue a second handler.
    Touch_Listener->setEnabled(false);
    Img_Exit_Bg->runAction(
        Sequence::create(DelayTime::create(kButtonDelay), CallFunc::create([this, action] { (this->*action)(); })));
}

void ExitPopUp::reopenTouches()
{
    // Touches now pass on to the activity, which the callers are about to resume.
    Touch_Listener->setSwallowTouches(false);
    Touch_Listener->setEnabled(true);
}

void ExitPopUp::onYes()
{
    reopenTouches();
    ResumeMethod();
    demoClass::Hide_Small_Ad();
    demoClass::Show_Banner();
    // The popup stays attached during this wait, because the action runs on it.
    runAction(Sequence::create(DelayTime::create(kLeaveDelay), CallFunc::create([] {
        demoClass::ShowFullScreenAd();
        // The flag is read when the wait ends and cleared only after the choice is made.
        Scene* next = isMiniGameLevelScreen ? Scene_Makers.miniGameMenu() : Scene_Makers.levelScreen();
        Director::getInstance()->replaceScene(TransitionFade::create(kFadeTime, next));
        isMiniGameLevelScreen = false;
    })));
}

void ExitPopUp::onNo()
{
    demoClass::Hide_Small_Ad();
    // The banner returns only if it is not meant to stay hidden in the activity that goes on;
    // leaving through "Yes" shows it regardless.
    if (!isBannerAdHide)
        demoClass::Show_Banner();
    reopenTouches();
    // Has to come before the removal: a detached popup has no parent, so ResumeMethod would do
    // nothing and the activity would stay frozen.
    ResumeMethod();
    // Keep this last, since removal may destroy the popup and its members with it.
    removeFromParent();
}

/*
 * Shows the play and home buttons and leads each press through the same path: onTouchesBegan finds
 * the button under the touch, its press method marks the screen busy and runs a short scale
 * animation, and a callback at the end of that animation replaces the scene. The next scene is
 * therefore built only when the press has been seen. Two helpers make the scale animations from
 * the scale a node has at that moment, so any resizing must be done before they are called.
 */
#include "app/LevelScreen.h"
#include "common/TouchBinding.h"

#include "app/LanguageSelection.h"
#include "app/MainScreen.h"
#include "app/Tutorial.h"
#include "bridge/demoClass.h"
#include "pet/MoreAppBTNCommon.h"
#include "rooms/Phase1_BathView.h"

namespace {

// Far outside the 1024 x 768 design area, so a node placed there is neither seen nor hit by an
// ordinary tap.
constexpr float kFarAway = 100000;

// A press of `press` s down by 0.2 on both axes, 0.1 s back to the scales the
// node has now, then `then`.
Action* pressAndThen(Node* node, float press, FiniteTimeAction* then)
{
    // Both scales are read when the action is made, not when it runs. With x = 0.85 and y = 1 the
    // node goes to 0.65 by 0.8 and back.
    const float x = node->getScaleX();
    const float y = node->getScaleY();
    return Sequence::create(ScaleTo::create(press, x - 0.2f, y - 0.2f), ScaleTo::create(0.1f, x, y), then, nullptr);
}

// Every `pause` s a dip of 0.2 over `half` s and back, for ever.
Action* pulseForever(Node* node, float pause, float half)
{
    // One cycle lasts pause + 2 * half: 2.2 s for the play button, 5.4 s for the home button.
    const float x = node->getScaleX();
    const float y = node->getScaleY();
    return RepeatForever::create(Sequence::create(DelayTime::create(pause), ScaleTo::create(half, x - 0.2f, y - 0.2f),
                                                  ScaleTo::create(half, x, y), nullptr));
}

void replaceWith(Scene* scene)
{
    Director::getInstance()->replaceScene(scene);
}

} // namespace

Scene* LevelScreen::createScene()
{
    return MakeScene<LevelScreen>();
}

LevelScreen::~LevelScreen() = default;

bool LevelScreen::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft : LevelScreen");
    resetVisitFlags();

    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    const float u = DesignScale();
    Img_Bg = Sprite::create("LevelScreen_Bg.png");
    Img_Bg->setPosition(Vec2(512 * sx, 384 * sy));
    Img_Bg->setScale(sx, sy);
    addChild(Img_Bg);
    // Changes nothing on the screen; it only makes Img_Bg count as busy while onTouchesBegan
    // checks for running actions.
    Img_Bg->runAction(DelayTime::create(2));

    Btn_Play = Sprite::create("LS_Play.png");
    Btn_Play->setPosition(Vec2(512 * sx, 384 * sy));
    Btn_Play->setScale(u);
    addChild(Btn_Play);

    Btn_Home = Sprite::create("Setting_Home.png");
    // The button starts below the screen and is brought up by the sequence further down.
    Btn_Home->setPosition(Vec2(60 * sx, -710 * sy));
    Btn_Home->setScale(u);
    addChild(Btn_Home);

    if (isIphone5) {
        Btn_Home->setScaleX(Btn_Home->getScaleX() - 0.15f);
        Btn_Play->setScaleX(Btn_Play->getScaleX() - 0.15f);
    }
    // Must follow the narrowing above: pulseForever returns to the width it finds here and would
    // otherwise bring back the wider one.
    Btn_Play->runAction(pulseForever(Btn_Play, 2, 0.1f));
    const Vec2 corner(60 * sx, 710 * sy);
    // After 1 s the button climbs for 1 s, then makes three hops in 1 s; the height of -20 turns
    // them into dips below its final place.
    Btn_Home->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(1, corner),
                                         JumpTo::create(1, corner, -20, 3), nullptr));

    Btn_Language = Sprite::create("Setting_Multi.png");
    Btn_Language->setPosition(Vec2(kFarAway, kFarAway));
    Btn_Language->setScale(u);
    addChild(Btn_Language);

    scheduleOnce(schedule_selector(LevelScreen::Start_Vocal), 1);

    AddBackKey();
    EnableBackKeyAfter(2);

    BindTouches(this, false);

    MoreAppBTNCommon* moreApps = MoreAppBTNCommon::create();
    addChild(moreApps, 100);
    moreApps->Img_More_Btn->setPosition(Vec2(100, 80));
    moreApps->setScaleX(0.8f);
    return true;
}

void LevelScreen::resetVisitFlags()
{
    isVisitedSleeping = 0;
    isVisitedKitchen = 0;
    isVisitedBathroom = 0;
    isVisitedLiving = 0;
    Which_Hospital_Popup = 1;
    log("Which_Hospital_Popup=%d", Which_Hospital_Popup);
}

void LevelScreen::Start_Vocal(float)
{
    demoClass::VANTUPromotion_ShowMoreButton();
    // The dispatcher belongs to the director and not to this scene, so input that an earlier
    // screen switched off comes back here.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    Btn_Home->runAction(pulseForever(Btn_Home, 5, 0.2f));
}


void LevelScreen::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*)
{
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK)
        replaceWith(MainScreen::createScene());
}

bool LevelScreen::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    // Either sign of being busy is enough to drop the tap. The buttons are then tested in turn,
    // and the first box that holds the point wins.
    if (Img_Bg->getTag() == kBusyTag || Img_Bg->getNumberOfRunningActions() > 0)
        return true;
    if (boxHoldsPoint(Btn_Play->getBoundingBox(), Touch_Pos))
        pressPlay();
    else if (boxHoldsPoint(Btn_Home->getBoundingBox(), Touch_Pos))
        pressHome();
    else if (boxHoldsPoint(Btn_Language->getBoundingBox(), Touch_Pos))
        pressLanguage();
    return true;
}

void LevelScreen::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
}

void LevelScreen::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

// The busy tag is not cleared again, because each path ends by replacing the scene. The press
// takes 0.2 s before the bathroom and 0.6 s before the tutorial.
void LevelScreen::pressPlay()
{
    demoClass::VANTUPromotion_HideMoreButton();
    SimpleAudioEngine::getInstance()->playEffect("particle 1.mp3", false, 1.0f, 0.0f, 1.0f);
    Img_Bg->setTag(kBusyTag);
    AddParticle(this, "ToolCompleteParticle.plist", Btn_Play->getPosition(), false, true, 0);

    UserDefault* store = UserDefault::getInstance();
    // Despite its name, the key is true once play has been pressed before.
    if (store->getBoolForKey("isFirst")) {
        Btn_Play->runAction(
            pressAndThen(Btn_Play, 0.1f, CallFunc::create([] { replaceWith(Phase1_BathView::createScene()); })));
        return;
    }
    Btn_Play->runAction(pressAndThen(Btn_Play, 0.5f, CallFunc::create([] { replaceWith(Tutorial::createScene()); })));
    // Stored at the press and not at the end of the tutorial, so a player who leaves the tutorial
    // early is not sent there by the next press.
    store->setBoolForKey("isFirst", true);
    store->flush();
}

void LevelScreen::pressHome()
{
    demoClass::VANTUPromotion_HideMoreButton();
    TapSound();
    Img_Bg->setTag(kBusyTag);
    Btn_Home->runAction(pressAndThen(Btn_Home, 0.1f, CallFunc::create([] {
                                         demoClass::VANTUPromotion_HideMoreButton();
                                         replaceWith(MainScreen::createScene());
                                     })));
}

void LevelScreen::pressLanguage()
{
    demoClass::VANTUPromotion_HideMoreButton();
    TapSound();
    Img_Bg->setTag(kBusyTag);
    const float u = DesignScale();
    Btn_Language->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f * u), ScaleTo::create(0.1f, u),
                                             CallFunc::create([this] {
                                                 // Lifts the busy mark just before the popup opens,
                                                 // so this screen's buttons work again once it is
                                                 // closed.
                                                 Img_Bg->setTag(1);
                                                 if (LanguageSelection* popup = LanguageSelection::create())
                                                     addChild(popup, 100000, kPopupTag);
                                             }),
                                             nullptr));
}

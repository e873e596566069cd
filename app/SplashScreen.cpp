/*
 * Shows a picture, then starts the host's banner and promotion and replaces itself with the title
 * screen. The timer set in init drives the change; no touch or key is handled.
 */
#include "app/SplashScreen.h"

#include "app/MainScreen.h"
#include "bridge/demoClass.h"
#include "common/DesignSpace.h"

Scene* SplashScreen::createScene()
{
    return MakeScene<SplashScreen>();
}

SplashScreen::~SplashScreen() = default;

bool SplashScreen::init()
{
    if (!Layer::init())
        return false;
    log("SplashScreen");
    demoClass::VANTUPromotion_HideMoreButton();

    Size win = Director::getInstance()->getWinSize();
    Img_Splash = Sprite::create("Splash.png");
    Img_Splash->setPosition(Vec2(win.width / 2, win.height / 2));
    Img_Splash->setScale(DesignScaleX(), DesignScaleY());
    addChild(Img_Splash);

    scheduleOnce(schedule_selector(SplashScreen::RunMyScene), 1.0f);
    return true;
}

void SplashScreen::RunMyScene(float)
{
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadVANTUPromotion();
    Director::getInstance()->replaceScene(MainScreen::createScene());
}

// Leaving the flag set makes the call a no-op, so it suits a repeating timer. Once set, the flag
// is cleared and saved, and the check unscheduled, so the exit is queued once.
void SplashScreen::CheckObbLoaded(float)
{
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey("isObbLoaded"))
        return;
    store->setBoolForKey("isObbLoaded", false);
    store->flush();
    unschedule(schedule_selector(SplashScreen::CheckObbLoaded));
    scheduleOnce(schedule_selector(SplashScreen::RunMyScene), 0.5f);
}

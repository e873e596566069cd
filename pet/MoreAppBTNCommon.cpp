/*
 * Waits for a picture supplied by the host and turns it into a tappable button. init creates an
 * empty sprite and starts the per-frame update, which does nothing until both the flag and the
 * file are there, then fills the sprite and unschedules itself. Touches take a separate path: they
 * are tested against the sprite's box and a hit is passed to the host.
 */
#include "pet/MoreAppBTNCommon.h"
#include "common/TouchBinding.h"

#include "bridge/demoClass.h"

namespace {

constexpr float kParked = 100000.0f;
constexpr int kButtonZ = 20;

} // namespace

Scene* MoreAppBTNCommon::createScene()
{
    return MakeScene<MoreAppBTNCommon>();
}

MoreAppBTNCommon::~MoreAppBTNCommon() = default;

bool MoreAppBTNCommon::init()
{
    if (!Layer::init())
        return false;
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    Img_More_Btn = Sprite::create();
    // The hit test looks at the box and not at visibility, so the hidden button is also kept far
    // from where taps land.
    Img_More_Btn->setPosition(Vec2(kParked, kParked));
    addChild(Img_More_Btn, kButtonZ);
    Img_More_Btn->setVisible(false);

    Touch_Listener = BindTouches(this, false);

    log("More download c++ called");
    scheduleUpdate();
    return true;
}

void MoreAppBTNCommon::update(float)
{
    if (!isMoreAppShowFromService)
        return;
    // Copy first: the path is the host's and only that file is ever loaded.
    const std::string path = MoreAppPath;
    if (path.empty() || !FileUtils::getInstance()->isFileExist(path))
        return;
    // Loading by path also gives the empty sprite the picture's size, and with it a box that can
    // be hit.
    Img_More_Btn->setTexture(path);
    Img_More_Btn->setVisible(true);
    unscheduleUpdate();
}


bool MoreAppBTNCommon::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    if (boxHoldsPoint(Img_More_Btn->getBoundingBox(), Touch_Pos)) {
        log("imgMoreAppBTN Touch");
        demoClass::MoreAppBTNOnClickListener(true);
    }
    return true;
}

void MoreAppBTNCommon::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
}

void MoreAppBTNCommon::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    log("%f,%f", Touch_Pos.x, Touch_Pos.y);
}

void MoreAppBTNCommon::DisableTouch()
{
    Touch_Listener->setEnabled(false);
}

void MoreAppBTNCommon::EnableTouch()
{
    Touch_Listener->setEnabled(true);
}

void MoreAppBTNCommon::TouchCoolDown(float seconds)
{
    DisableTouch();
    // The timer belongs to this node and is dropped with it, so the captured this is not used
    // after the layer is gone.
    scheduleOnce([this](float) { EnableTouch(); }, seconds, "MoreAppBTNCommon.TouchCoolDown");
}

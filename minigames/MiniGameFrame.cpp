#include "minigames/MiniGameFrame.h"
#include "common/TouchBinding.h"

#include <algorithm>

#include "bridge/demoClass.h"
#include "pet/UILayer.h"
#include "rooms/RoomLayers.h"

namespace {

constexpr int kTopBarZ = 1000;

} // namespace

MiniGameFrame::~MiniGameFrame() = default;

void MiniGameFrame::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void MiniGameFrame::onExit()
{
    // A game left through the exit popup (or any replacement) must not leave
    // its loops playing in the next scene.
    auto* audio = SimpleAudioEngine::getInstance();
    for (unsigned id : _loops)
        audio->stopEffect(id);
    _loops.clear();
    Layer::onExit();
}

bool MiniGameFrame::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    return true;
}

void MiniGameFrame::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
}

void MiniGameFrame::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

void MiniGameFrame::EnableKeyBack()
{
    if (!Key_Listener)
        MakeKeyListener(true);
    Key_Listener->setEnabled(true);
}

unsigned MiniGameFrame::StartLoopingEffect(const std::string& file)
{
    unsigned id = SimpleAudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    _loops.push_back(id);
    return id;
}

void MiniGameFrame::StopLoopingEffect(unsigned id)
{
    auto found = std::find(_loops.begin(), _loops.end(), id);
    if (found == _loops.end())
        return;
    _loops.erase(found);
    SimpleAudioEngine::getInstance()->stopEffect(id);
}

void MiniGameFrame::ReportScreen(const char* name)
{
    GoogleAnalytics::sendScreen(name);
}

void MiniGameFrame::HidePromotions()
{
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();
}

void MiniGameFrame::AddTopBar(const TopBarPlacement& place)
{
    Ui_Layer = UILayer::create();
    addChild(Ui_Layer, kTopBarZ);
    Ui_Layer->hideButton();
    if (!isIphone5)
        return;
    Ui_Layer->setPositionX(Ui_Layer->getPositionX() - place.shiftLeft);
    if (place.scaleXFactor > 0)
        Ui_Layer->setScaleX(DesignScaleX() * place.scaleXFactor);
}

void MiniGameFrame::SqueezeGame(Sprite* bg, float bgScaleX)
{
    SqueezeRoom(this, bg, bgScaleX);
}

void MiniGameFrame::MakeKeyListener(bool enabled)
{
    Key_Listener = EventListenerKeyboard::create();
    Key_Listener->onKeyReleased = CC_CALLBACK_2(MiniGameFrame::onKeyReleased, this);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(Key_Listener, this);
    Key_Listener->setEnabled(enabled);
}

void MiniGameFrame::MakeTouchListener(bool swallow)
{
    Touch_Listener = BindTouches(this, swallow);
}

void MiniGameFrame::SwitchInputOn()
{
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

Vec2 MiniGameFrame::TouchInLayer(Touch* touch) const
{
    return convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
}

/*
 * Runs a mini-game from init to exit: a fixed list of steps reads the game's values row, calls its
 * hooks and leaves listeners that pass touches on to the game's virtual handlers. Two pieces of
 * state outlive a call: the ids of looping sounds, emptied on exit or destruction, and the flag
 * that a drag hid the top bar, cleared when a touch ends. Touches are locked either on this
 * layer's listener alone or on the engine's whole event dispatcher.
 */
#include "minigames/MiniGameFrame.h"

#include <algorithm>

#include "bridge/demoClass.h"
#include "pet/UILayer.h"
#include "common/RoomLayers.h"

namespace {

constexpr int kTopBarZ = 1000;
constexpr float kSqueeze = 0.8f;
constexpr const char* kEnableTouchKey = "EnableTouch";
// Longer than the glide below, so touches return 0.1 s after the sprite has arrived and hidden.
constexpr float kMovingSpriteLock = 0.4f;
constexpr float kMovingSpriteGlide = 0.3f;

} // namespace

MiniGameFrame::~MiniGameFrame()
{
    // A game dropped before it ran never gets onExit: its loops end here.
    stopLoops();
}

const MiniGameValues& MiniGameFrame::values() const
{
    static const MiniGameValues defaults;
    return defaults;
}

bool MiniGameFrame::init()
{
    if (!Layer::init())
        return false;
    // The order matters: the top bar exists before buildGame runs, squeezedSprites is asked after
    // the objects are built, and the dispatcher is switched on last.
    for (InitStep step : {InitStep::ScreenName, InitStep::Promotions, InitStep::TopBar, InitStep::Objects,
                          InitStep::Squeeze, InitStep::Schedules, InitStep::KeyListener, InitStep::TouchListener,
                          InitStep::InputOn}) {
        beforeStep(step);
        runStep(step);
        afterStep(step);
    }
    return true;
}

void MiniGameFrame::runStep(InitStep step)
{
    const MiniGameValues& v = values();
    switch (step) {
    case InitStep::ScreenName:
        ReportScreen(v.screenName);
        break;
    case InitStep::Promotions:
        if (v.hidePromotions)
            HidePromotions();
        break;
    case InitStep::TopBar:
        AddTopBar(v.topBar);
        break;
    case InitStep::Objects:
        buildGame();
        break;
    case InitStep::Squeeze:
        // Scale X is set, not multiplied. A direct child of the layer with squeezeWiden 1.25 ends
        // at 0.8 x 1.25 = 1, its full width again.
        if (v.squeezeWiden > 0 && isIphone5) {
            setScaleX(kSqueeze);
            for (Sprite* sprite : squeezedSprites())
                if (sprite)
                    sprite->setScaleX(v.squeezeWiden);
        }
        break;
    case InitStep::Schedules:
        // Timers wait until the layer is running, so the delay counts from entering the scene, not
        // from init.
        if (v.vocalDelay >= 0)
            scheduleOnce([this](float dt) { Start_Vocal(dt); }, v.vocalDelay, "Start_Vocal");
        scheduleGame();
        // MadeWhenDue has no listener yet: EnableKeyBack makes it when this fires. MadeDisabled
        // gets its listener in the next step, before the timer can run.
        if (v.keyBack != KeyBackMode::None)
            scheduleOnce([this](float) { EnableKeyBack(); }, v.keyBackDelay, "EnableKeyBack");
        break;
    case InitStep::KeyListener:
        if (v.keyBack == KeyBackMode::MadeDisabled)
            MakeKeyListener(false);
        break;
    case InitStep::TouchListener:
        MakeTouchListener(v.swallow);
        break;
    case InitStep::InputOn:
        if (v.inputOnAtEnd)
            SwitchInputOn();
        break;
    }
}

void MiniGameFrame::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void MiniGameFrame::stopLoops()
{
    auto* audio = SimpleAudioEngine::getInstance();
    for (unsigned id : _loops)
        audio->stopEffect(id);
    // Emptying the list makes a second call harmless, as when the destructor follows onExit.
    _loops.clear();
}

void MiniGameFrame::onExit()
{
    // A game left through the exit popup (or any replacement) must not leave
    // its loops playing in the next scene.
    stopLoops();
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

void MiniGameFrame::touchEnded(Touch* touch, Event* event)
{
    // The bar returns before the game's handler runs, so an override that never calls the base
    // still gets it back. The flag leaves alone a bar that was hidden by other means.
    if (_barHiddenForDrag && Ui_Layer) {
        Ui_Layer->setVisible(true);
        _barHiddenForDrag = false;
    }
    onTouchesEnded(touch, event);
}

void MiniGameFrame::HideTopBarForDrag()
{
    if (!Ui_Layer)
        return;
    Ui_Layer->setVisible(false);
    _barHiddenForDrag = true;
}

void MiniGameFrame::Start_Vocal(float)
{
    if (const char* vocal = values().vocal)
        PlayEffect(vocal);
}

void MiniGameFrame::EnableKeyBack()
{
    if (!Key_Listener)
        MakeKeyListener(true);
    Key_Listener->setEnabled(true);
}

void MiniGameFrame::DisableKeyBack()
{
    if (Key_Listener)
        Key_Listener->setEnabled(false);
}

void MiniGameFrame::EnableTouch()
{
    if (Touch_Listener)
        Touch_Listener->setEnabled(true);
}

void MiniGameFrame::DisableTouch()
{
    if (Touch_Listener)
        Touch_Listener->setEnabled(false);
}

void MiniGameFrame::Touch_Enable()
{
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

// Acts on the director's dispatcher, which all scenes share: keys stop as well as touches, and the
// off state outlasts a scene change until something switches it on, as init's last step can.
void MiniGameFrame::Touch_Disable()
{
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void MiniGameFrame::Touch_Method(float t)
{
    DisableTouch();
    // Dropping the pending timer first gives the new lock its full length: a 0.4 s lock renewed
    // after 0.3 s ends at 0.7 s, not at 0.4 s.
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, t, kEnableTouchKey);
}

void MiniGameFrame::Touch_End_MovingSprite(Sprite* s, Vec2 target)
{
    Touch_Method(kMovingSpriteLock);
    // The glide runs on the sprite but the unlock on the layer, so touches return even if the
    // sprite is removed on its way.
    s->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(kMovingSpriteGlide, target)), Hide::create(),
                                  nullptr));
}

void MiniGameFrame::Tap_Sound()
{
    // Goes straight into a std::string, so tapSound must not be null, unlike vocal.
    PlayEffect(values().tapSound);
}

void MiniGameFrame::Button_Sound()
{
    PlayEffect("otherbutton.mp3");
}

void MiniGameFrame::Entry_Sound()
{
    PlayEffect("");
}

unsigned MiniGameFrame::PlayEffect(const std::string& file)
{
    return SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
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
    // An id not in the list, such as a one-shot's or one already stopped, is ignored.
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
    // With the default placement the bar moves 44 units left and its scale X becomes
    // DesignScaleX() x 0.8.
    Ui_Layer->setPositionX(Ui_Layer->getPositionX() - place.shiftLeft);
    if (place.scaleXFactor > 0)
        Ui_Layer->setScaleX(place.factorAlone ? place.scaleXFactor : DesignScaleX() * place.scaleXFactor);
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
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchesBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchesMoved(touch, event); };
    // A touch the system cancels ends like a lifted finger, so nothing stays held.
    listener->onTouchEnded = [this](Touch* touch, Event* event) { touchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { touchEnded(touch, event); };
    // Tied to this node in the scene graph, the listener is removed with it, so the captured
    // pointer does not outlive the layer.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    Touch_Listener = listener;
}

void MiniGameFrame::SwitchInputOn()
{
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

Vec2 MiniGameFrame::TouchInLayer(Touch* touch) const
{
    // Undoes the layer's own scale: at scale X 0.8, a touch 80 units from the point the layer
    // scales about comes back as 100.
    return convertTouchToNodeSpace(touch);
}

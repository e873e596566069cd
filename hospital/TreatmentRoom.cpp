/*
 * Builds the shared frame of a treatment room from the table given to the constructor and runs its
 * touch cycle. A room calls the building steps from its own init; `FinishFrame` comes last because
 * it scales the background and starts the listeners. A touch then picks a tool, drags it and sends
 * it home, with `Current_Tool` carrying the choice from one handler to the next. Both the back
 * press and a finished treatment leave through `OpenHall`.
 */
#include "hospital/TreatmentRoom.h"

#include "hospital/Hospital_MainView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"
#include "common/BackToRoom.h"
#include "common/TouchBinding.h"

namespace {

// Far outside the window, so a use image placed here is out of sight while still visible as a
// node.
const Vec2 kParked(100000, 100000);
const Vec2 kWindowCentre(512, 384);
constexpr float kSqueeze = 0.8f;
constexpr float kCrossFade = 0.6f;

// One dispatcher serves the whole application, so switching it off stops input for every node, not
// just for the room.
EventDispatcher* dispatcher()
{
    return Director::getInstance()->getEventDispatcher();
}

// The hall is built new on each call, so whatever it should find changed has to be set before this
// runs.
void OpenHall(HallTransition transition)
{
    Scene* hall = Hospital_MainView::createScene();
    if (transition == HallTransition::CrossFade)
        Director::getInstance()->replaceScene(TransitionCrossFade::create(kCrossFade, hall));
    else
        Director::getInstance()->replaceScene(hall);
}

} // namespace

TreatmentRoom::TreatmentRoom(const TreatmentRoomValues& values) : _values(values) {}

TreatmentRoom::~TreatmentRoom() = default;

bool TreatmentRoom::InitFrame()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen(std::string("Plumtuft : ") + _values.className);
    return true;
}

void TreatmentRoom::AddBurstLayer(int z)
{
    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, z);
}

void TreatmentRoom::AddHintLayer(int z)
{
    // The parent's hold from `addChild` keeps the layer alive once the autorelease takes effect;
    // the raw pointer kept here owns nothing.
    Hint_Layer = new HintAnimation();
    Hint_Layer->init();
    Hint_Layer->autorelease();
    addChild(Hint_Layer, z);
}

void TreatmentRoom::AddBackground()
{
    Img_Bg = createSprite(this, _values.background, kWindowCentre, 0);
}

void TreatmentRoom::AddCat()
{
    // Without a cat layer `Hud_Layer` stays null, which `Refuse` and `CompleteTreatment` test
    // before touching the cat.
    const TreatmentCat& values = _values.cat;
    if (!values.catLayer)
        return;
    Hud_Layer = new HUDLayer();
    Hud_Layer->init();
    Hud_Layer->autorelease();
    addChild(Hud_Layer, values.z);
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->setTag(values.tag);
    // Silenced for the whole visit: its tap would lead out of the hospital.
    Hud_Layer->Img_Popup->setOpacity(254);
    Hud_Layer->setCurrentState(values.mood);
    cat->setScale(values.scale);
    cat->setPosition(values.position);
    Hud_Layer->setDressup();
}

void TreatmentRoom::AddToolPanel()
{
    const TreatmentPanel& panel = _values.panel;
    const Vec2 slide(panel.slideX, 0);
    // Makes a new action on each call, since one action object cannot run on several nodes at
    // once.
    auto slideIn = [&panel] {
        return Sequence::create(DelayTime::create(panel.slideDelay),
                                MoveBy::create(panel.slideSeconds, Vec2(-panel.slideX, 0)), nullptr);
    };
    if (panel.image) {
        // Built off its resting place by `slide` and moved back by the same amount: with a slideX
        // of 200 it starts 200 to the right and the move of -200 lands it exactly on its position.
        Img_Panel = createSprite(this, panel.image, panel.position + Vec2(I5_Width, 0) + slide, 0);
        if (panel.slideX != 0 && panel.slideSound)
            Img_Panel->runAction(Sequence::create(
                DelayTime::create(panel.slideDelay),
                Spawn::create(MoveBy::create(panel.slideSeconds, Vec2(-panel.slideX, 0)),
                              SoundAction::create(panel.slideSound, panel.slideSoundSeconds, 0), nullptr),
                nullptr));
        else if (panel.slideX != 0)
            Img_Panel->runAction(slideIn());
    }
    for (int k = 1; k <= ToolCount() && k <= kMaxTools; ++k) {
        const TreatmentTool& tool = Tool(k);
        // The home is stored without the slide, so a released tool flies to where the icon rests
        // and not to where it was built.
        Tool_Home[k] = tool.home + Vec2(I5_Width, 0);
        Img_Panel_Tool[k] = createSprite(this, tool.icon, Tool_Home[k] + slide, 10);
        if (tool.useImage)
            Img_Use_Tool[k] = createSprite(this, tool.useImage, kParked, 11);
        if (panel.slideX != 0)
            Img_Panel_Tool[k]->runAction(slideIn());
    }
}

void TreatmentRoom::FinishFrame()
{
    Btn_Back = CreateBackButton(this);
    scheduleOnce(schedule_selector(TreatmentRoom::Start_Vocal), 1.0f);

    // The listener has to exist before the timer below fires, because `EnabledKeyBack` uses it
    // unchecked.
    Key_Listener = BindBackKey(this);
    scheduleOnce(schedule_selector(TreatmentRoom::EnabledKeyBack), _values.keyBackDelay);

    BindTouches();
    // The layer's scale narrows every child, so the background gets its own X factor to make up
    // for it: a backgroundSqueezeX of 1.25 would cancel the squeeze, 0.8 * 1.25 = 1.
    if (isIphone5) {
        setScaleX(kSqueeze);
        Img_Bg->setScaleX(_values.backgroundSqueezeX * DesignScaleX());
    }
}

void TreatmentRoom::BindTouches()
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The lambdas call the virtual handlers, so a room that overrides one is reached without
    // binding anything again.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchesBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchesMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchesEnded(touch, event); };
    // A cancelled touch ends like a lifted one: the tool goes home.
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchesEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void TreatmentRoom::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool TreatmentRoom::onTouchesBegan(Touch* touch, Event*)
{
    // Converting into the layer's space also undoes the squeeze, so the point can be compared with
    // the children's boxes directly.
    Touch_Point = convertTouchToNodeSpace(touch);
    if (PressBack(Touch_Point))
        return true;
    PickTool(Touch_Point);
    // True even when no tool was hit; otherwise the moved and ended calls for this touch would not
    // come.
    return true;
}

void TreatmentRoom::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (Current_Tool == 0)
        return;
    Btn_Back->setVisible(false);
    FollowFinger(Current_Tool, Touch_Point);
}

void TreatmentRoom::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    ReturnTool();
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}

bool TreatmentRoom::PressBack(const Vec2& p)
{
    return PressBackButton(Btn_Back, p, [] { OpenHall(HallTransition::None); });
}

bool TreatmentRoom::CanPickTool(int k) const
{
    return Img_Panel_Tool[k]->getOpacity() == 255;
}

int TreatmentRoom::PickTool(const Vec2& p)
{
    for (int k = 1; k <= ToolCount(); ++k) {
        // An icon that holds the point but cannot be picked is passed over, so a later one
        // overlapping it may still be taken.
        if (!boxHoldsPoint(Img_Panel_Tool[k]->getBoundingBox(), p) || !CanPickTool(k))
            continue;
        Current_Tool = k;
        TapButtonSound();
        if (Hint_Layer)
            Hint_Layer->HideHint();
        return k;
    }
    return 0;
}

// With p (600, 300), a use offset of (-40, 20) and a tip offset of (-30, 50), the image stands at
// (560, 320) and the returned tip is (530, 370).
Vec2 TreatmentRoom::FollowFinger(int k, const Vec2& p)
{
    const TreatmentTool& tool = Tool(k);
    if (Sprite* use = Img_Use_Tool[k]) {
        Img_Panel_Tool[k]->setVisible(false);
        use->setPosition(p + tool.useOffset);
    } else {
        Img_Panel_Tool[k]->setPosition(p + tool.useOffset);
    }
    return ToolTip(k);
}

Vec2 TreatmentRoom::ToolTip(int k) const
{
    Sprite* dragged = Img_Use_Tool[k] ? Img_Use_Tool[k] : Img_Panel_Tool[k];
    return dragged->getPosition() + Tool(k).tipOffset;
}

Rect TreatmentRoom::TipBox(int k, const Vec2& tip) const
{
    // `Rect` takes the lower left corner, hence the half sizes: a 40 by 20 box round (530, 370)
    // starts at (510, 360).
    const Size box = Tool(k).tipBox;
    return Rect(tip.x - box.width / 2, tip.y - box.height / 2, box.width, box.height);
}

void TreatmentRoom::ReturnTool()
{
    if (Current_Tool == 0)
        return;
    const TreatmentRelease& release = _values.release;
    const int k = Current_Tool;
    Sprite* icon = Img_Panel_Tool[k];
    if (Sprite* use = Img_Use_Tool[k]) {
        FiniteTimeAction* after =
            release.park ? static_cast<FiniteTimeAction*>(MoveTo::create(0, kParked)) : Hide::create();
        use->runAction(Sequence::create(MoveTo::create(release.seconds, Tool_Home[k]), after, nullptr));
        // The icon never left home while its use image was dragged, so it only has to reappear
        // when the flight ends.
        icon->runAction(Sequence::create(DelayTime::create(release.seconds), Show::create(), nullptr));
    } else {
        icon->runAction(MoveTo::create(release.seconds, Tool_Home[k]));
    }
    if (release.sound)
        SimpleAudioEngine::getInstance()->playEffect(release.sound);
    Btn_Back->setVisible(true);
    if (release.inputLock > 0)
        LockInput(release.inputLock);
    Current_Tool = 0;
}

void TreatmentRoom::Refuse()
{
    if (!Hud_Layer)
        return;
    const TreatmentRefusal& refusal = _values.refusal;
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->setOpacity(254);
    // Clearing first keeps animations on other tracks from mixing with the refusal.
    cat->clearTracks();
    cat->setAnimation(1, refusal.animation, false);
    if (refusal.voice)
        SimpleAudioEngine::getInstance()->playEffect(refusal.voice);
    // The delay changes nothing on screen; it gives the cat a running action, which marks it as
    // busy.
    if (refusal.holdsCat)
        cat->runAction(DelayTime::create(GetAnimationDuration(cat, refusal.animation)));
    if (refusal.fadesBack)
        cat->runAction(FadeIn::create(GetAnimationDuration(cat, refusal.animation)));
}

void TreatmentRoom::CompleteTreatment()
{
    const TreatmentCompletion& completion = _values.completion;
    if (Hud_Layer && completion.animation) {
        // A scripted animation still pending on the cat layer would cut the cheer short.
        Hud_Layer->stopAllActions();
        Hud_Layer->RunAnimation(0, completion.animationSeconds, completion.animation);
    }
    if (completion.voice)
        SimpleAudioEngine::getInstance()->playEffect(completion.voice);
    // A delay of 0 still fires the burst; only a negative one leaves it out.
    if (Particle_Layer && completion.burstDelay >= 0)
        Particle_Layer->ResetParticle(true, kWindowCentre, completion.burstDelay);
    // Set before the hall is opened below; entry 0 stands for no flag, so it is never written.
    if (_values.doneEntry > 0)
        Is_Hospital_View_Done[_values.doneEntry] = true;
    if (completion.inputOff)
        Touch_Disable();
    const HallTransition transition = completion.transition;
    // The wait is an action on the background, so stopping that sprite's actions would cancel the
    // return to the hall. The transition is captured by value because the callback runs after this
    // function has returned.
    Img_Bg->runAction(Sequence::create(DelayTime::create(completion.hallDelay),
                                       CallFunc::create([transition] { OpenHall(transition); }), nullptr));
}

void TreatmentRoom::LockInput(float seconds)
{
    // Drops an unlock still pending from an earlier lock, so that it cannot end this one early: a
    // 1 s lock taken 0.5 s into another lasts its full second.
    unschedule(schedule_selector(TreatmentRoom::Touch_Enable));
    Touch_Disable();
    scheduleOnce(schedule_selector(TreatmentRoom::Touch_Enable), seconds);
}

void TreatmentRoom::Start_Vocal(float)
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

void TreatmentRoom::EnabledKeyBack(float)
{
    Key_Listener->setEnabled(true);
}

void TreatmentRoom::DisableKeyBack()
{
    Key_Listener->setEnabled(false);
}

void TreatmentRoom::Touch_Enable(float)
{
    dispatcher()->setEnabled(true);
}

void TreatmentRoom::Touch_Disable()
{
    dispatcher()->setEnabled(false);
}

void TreatmentRoom::Tap_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("otherbutton.mp3");
}

void TreatmentRoom::Entry_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

/*
 * Plays the wash basin as a set of toys worked by one finger: a touch picks up or works one thing,
 * moves drag what is held, and the release puts it down. The water's level is its sprite's scale,
 * 0 empty to 1 full, changed by a repeating action on that sprite. Opacities act as switches
 * between the parts, so the basin drains only after the faucet was opened and shut again. A duck
 * let go on full water floats until it is picked up or the basin is drained. Both ways out share
 * one routine that stops the water sound and restores the banner.
 */
#include "rooms/BathView_HandWash.h"
#include "rooms/SoapBubbles.h"

#include <algorithm>

#include "bridge/demoClass.h"
#include "common/TouchBinding.h"
#include "rooms/Phase1_BathView.h"

namespace {

// The two opacities look alike on screen but are compared exactly, so each sprite carries a
// one-bit flag. A fade on the faucet, the water or the duck would break the tests in turnFaucet
// and drainBasin.
constexpr uint8_t kIdle = 255;
constexpr uint8_t kBusy = 254;
const Vec2 kDuckHome(123, 558);
const Vec2 kSoapHome(886, 686);
// The drain: a fixed rectangle of the basin.
const Rect kDrain(445, 271, 140, 140);
constexpr float kPawMinY = 80;
constexpr float kPawMaxY = 212;
constexpr float kLevelStep = 0.1f;
constexpr float kLevelTween = 0.5f;
constexpr float kStepEvery = 0.1f;
constexpr float kFullLevel = 0.9f;
constexpr float kHomeSeconds = 0.3f;
constexpr int kFurs = 9;

unsigned playEffect(const char* file, bool loop = false)
{
    return SimpleAudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void tapButton()
{
    playEffect("Tap Button.mp3");
}

// The fur the paws are drawn in: the chosen one, or fur 1 when none (or an unknown one) is stored.
int pawFur()
{
    // The wardrobe writes this key for its category 4. A missing key reads as 0 and gives fur 1,
    // and so does a stored 12.
    int fur = UserDefault::getInstance()->getIntegerForKey("Character_Dressup_Item4");
    return fur >= 1 && fur <= kFurs ? fur : 1;
}

} // namespace

BathView_HandWash::~BathView_HandWash() = default;

void BathView_HandWash::update(float) {}

void BathView_HandWash::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool BathView_HandWash::init()
{
    if (!Layer::init())
        return false;
    isBannerAdHide = true;
    demoClass::Hide_Banner();
    GoogleAnalytics::sendScreen("Plumtuft : BathView_HandWash");
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();
    buildSprites();
    EnableBackKeyAfter(1.0f);

    // The close button works whatever is held; the rest follows the one finger.
    BindTouches(this, true,
                {[this] { return Held_Item != kNothing; },
                 [this](Touch* touch) { return boxHoldsPoint(Btn_Close->getBoundingBox(), TouchPoint(touch)); }});
    // Has to follow buildSprites, which creates the background and sets both of its scales.
    if (isIphone5)
        Img_Wash_Bg->setScaleX(1.3f);
    return true;
}

void BathView_HandWash::buildSprites()
{
    const float sx = DesignScaleX(), sy = DesignScaleY();
    Img_Wash_Bg = Sprite::create("BathView_HandWashi-pad.png");
    Img_Wash_Bg->setPosition(Vec2(512 * sx, 384 * sy));
    Img_Wash_Bg->setScale(sx, sy);
    addChild(Img_Wash_Bg);

    const int fur = pawFur();
    const PropRow rows[] = {
        {&Img_Water, "BathView_HandWashwater.png", {510, 280}},
        {&Img_Paw_Left, getFormatedString("BathView_HandWashhand1_Char%d.png", fur), {228, 212}, PropEdge::None, 1},
        {&Img_Paw_Right, getFormatedString("BathView_HandWashhand2_Char%d.png", fur), {759, 215}, PropEdge::None, 1},
        {&Img_Duck, "BathView_HandWashduck.png", kDuckHome},
        {&Img_Stand, "BathView_HandWashstand.png", {238, 707}},
        {&Img_Faucet, "BathView_HandWashmop.png", {524, 688}, PropEdge::None, 2},
        {&Img_Wash_Soap, "BathView_HandWashsoap.png", kSoapHome, PropEdge::None, 2},
    };
    // A row is recognised by the address of the member it fills. The extra sprites are added right
    // after their own row, because their parent does not exist before it.
    for (const PropRow& row : rows) {
        MakeProp(this, row);
        // The shadows and the stand's brush ride on their sprite.
        if (row.out == &Img_Duck) {
            Size size = Img_Duck->getContentSize();
            Img_Duck_Shadow = createSprite(Img_Duck, "BathView_HandDuck-Shadow.png",
                                           Vec2(size.width / 2, size.height / 2), -1);
        } else if (row.out == &Img_Stand) {
            Img_Stand_Brush = createSprite(Img_Stand, "BathView_HandWashbrush2.png", Vec2(40, 39), 0);
        } else if (row.out == &Img_Wash_Soap) {
            Size size = Img_Wash_Soap->getContentSize();
            Img_Soap_Shadow = createSprite(Img_Wash_Soap, "BathView_Handsoap-shadow.png",
                                           Vec2(size.width / 2, size.height / 2), -1);
        }
    }
    Img_Water->setAnchorPoint(Vec2(0.5f, 0.3f));
    // Scale 0 is an empty basin. The kBusy below makes the drain ignore taps until the faucet has
    // been turned off once. The faucet needs no such line, as a new sprite's opacity of 255
    // already means off.
    Img_Water->setScale(0);
    Img_Water->setOpacity(kBusy);
    Img_Paw_Left->setScale(1.3f);
    Img_Paw_Right->setScale(1.3f);

    Prtcl_Splash = ParticleSystemQuad::create("WaterSplash.plist");
    Prtcl_Splash->setPosition(Vec2(518, 348));
    Prtcl_Splash->stopSystem();
    addChild(Prtcl_Splash, 1);

    Img_Stream = createSprite(this, "HandWash_water1.png", Vec2(524, 442), 1);
    Img_Stream->setVisible(false);
    FrameAnimation* stream = FrameAnimation::create();
    for (int frame : {1, 3, 5, 7, 9})
        stream->addSpriteFrameWithFile(getFormatedString("HandWash_water%d.png", frame));
    stream->setDelayPerUnit(0.1f);
    // The five frames loop from the start, 0.5 s a round, even while the stream is hidden;
    // turnFaucet only switches its visibility.
    Img_Stream->runAction(RepeatForever::create(Animate::create(stream)));

    Btn_Close = createSprite(this, "PopUp_Close.png", Vec2(67, 710), 0);
}



// Tests the stored point, so Touch_Pos must be set first. A bounding box is in the parent's space,
// so this suits the layer's direct children, not the shadows or the brush.
bool BathView_HandWash::holds(Node* node) const
{
    return boxHoldsPoint(node->getBoundingBox(), Touch_Pos);
}

// ---- touch begin ---------------------------------------------------------------------------

bool BathView_HandWash::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    // The popup stays until the frame after its close. Touches in that gap are still claimed but
    // must not start anything or close it twice.
    if (Is_Closed)
        return true;
    if (holds(Btn_Close)) {
        close();
        return true;
    }
    if (Held_Item != kNothing)
        return true;
    // The chain stops at the first part that returns true, so where boxes overlap the earlier one
    // wins.
    takeDuck() || takePaw(Img_Paw_Left, kLeftPaw) || takePaw(Img_Paw_Right, kRightPaw) || takeSoap() ||
        spinStand() || turnFaucet() || drainBasin();
    return true;
}

void BathView_HandWash::close()
{
    endVisit();
    // Must stay ahead of the runAction below, or it would cancel the removal.
    stopAllActions();
    tapButton();
    if (auto* bathroom = dynamic_cast<Phase1_BathView*>(getParent()))
        bathroom->HandWahsClose();
    // Removed after this touch, not inside it: a listener gone in its own touch-began
    // cannot swallow the touch, and the top bar and the room below would take it.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void BathView_HandWash::endVisit()
{
    if (Is_Closed)
        return;
    Is_Closed = true;
    isBannerAdHide = false;
    demoClass::Show_Banner();
    SimpleAudioEngine::getInstance()->stopEffect(Water_Sound_Id);
    Water_Sound_Id = 0;
}

void BathView_HandWash::onExit()
{
    // Leaving without the close (a need button in the same frame as the basin) would keep the
    // banner hidden and the water running for the rest of the run.
    endVisit();
    SceneBase::onExit();
}

bool BathView_HandWash::takeDuck()
{
    if (!holds(Img_Duck))
        return false;
    playEffect("Toy.mp3");
    Img_Duck_Shadow->setVisible(false);
    Held_Item = kDuck;
    // A drift or a trip home still running would pull the duck away from the finger.
    Img_Duck->stopAllActions();
    Img_Duck->setLocalZOrder(2);
    return true;
}

bool BathView_HandWash::takePaw(Sprite* paw, Item item)
{
    if (!holds(paw))
        return false;
    tapButton();
    Held_Item = item;
    // Keeps the gap between finger and paw, so the paw does not jump to the finger on the first
    // move.
    Drag_Offset = paw->getPosition() - Touch_Pos;
    return true;
}

bool BathView_HandWash::takeSoap()
{
    if (!holds(Img_Wash_Soap))
        return false;
    tapButton();
    Img_Soap_Shadow->setVisible(false);
    Held_Item = kSoap;
    Img_Wash_Soap->setPosition(Touch_Pos);
    Img_Wash_Soap->setLocalZOrder(2);
    return true;
}

bool BathView_HandWash::spinStand()
{
    // A spinning stand lets the touch go on to the faucet and the drain.
    if (!holds(Img_Stand) || Img_Stand->getNumberOfRunningActions() > 0)
        return false;
    tapButton();
    float seconds = 0.5f + 0.5f * random01();
    // The draw's lowest bit picks the direction. With both random01 draws at 0.5, an even number
    // gives 400 degrees in 0.75 s and an odd one -400.
    bool even = (randomU32() & 1) == 0;
    float angle = even ? 500 - 200 * random01() : -500 + 200 * random01();
    Img_Stand->runAction(EaseSineOut::create(RotateBy::create(seconds, angle)));
    return true;
}

bool BathView_HandWash::turnFaucet()
{
    if (!holds(Img_Faucet))
        return false;
    tapButton();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // The old loop is stopped before a new id overwrites it, and the next line ends any filling or
    // draining, so the two never run together.
    audio->stopEffect(Water_Sound_Id);
    Img_Water->stopAllActions();
    if (Img_Faucet->getOpacity() == kIdle) {
        Water_Sound_Id = playEffect("Water pour in sink.mp3", true);
        Prtcl_Splash->resetSystem();
        Img_Stream->setVisible(true);
        Img_Faucet->setOpacity(kBusy);
        Img_Water->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(kStepEvery), CallFunc::create([this] { fillStep(); }))));
    } else {
        Prtcl_Splash->stopSystem();
        Img_Stream->setVisible(false);
        Img_Water->setOpacity(kIdle);
        Img_Faucet->setOpacity(kIdle);
    }
    return true;
}

void BathView_HandWash::fillStep()
{
    float level = Img_Water->getScale();
    if (level < kFullLevel) {
        Img_Water->runAction(ScaleTo::create(kLevelTween, level + kLevelStep));
        return;
    }
    // The exact 1 matters, because the duck floats only at scale 1 or more. The next line ends the
    // leftover tweens and also the repeating action that made this call.
    Img_Water->setScale(1);
    Img_Water->stopAllActions();
}

bool BathView_HandWash::drainBasin()
{
    if (!boxHoldsPoint(kDrain, Touch_Pos))
        return false;
    if (Img_Faucet->getOpacity() != kIdle || Img_Water->getOpacity() != kIdle)
        return true;
    tapButton();
    // Stops a second tap from restarting the draining; the faucet must be turned on and off before
    // the next one.
    Img_Water->setOpacity(kBusy);
    Img_Water->stopAllActions();
    Img_Water->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kStepEvery), CallFunc::create([this] { drainStep(); }))));
    if (Img_Duck->getOpacity() == kBusy) {
        Img_Duck->stopAllActions();
        Img_Duck->setRotation(0);
        sendDuckHome();
    }
    return true;
}

// Mirrors fillStep downwards. At 0.12 the tween aims at 0.02; at 0.1 or less the level is cut to
// 0, so no tween aims below 0, where a negative scale would flip the sprite.
void BathView_HandWash::drainStep()
{
    float level = Img_Water->getScale();
    if (level > kLevelStep) {
        Img_Water->runAction(ScaleTo::create(kLevelTween, level - kLevelStep));
        return;
    }
    Img_Water->setScale(0);
    Img_Water->stopAllActions();
}

void BathView_HandWash::sendDuckHome()
{
    // Tells drainBasin that no duck is afloat. The shadow waits as long as the move takes and
    // shows only on landing.
    Img_Duck->setOpacity(kIdle);
    Img_Duck->runAction(MoveTo::create(kHomeSeconds, kDuckHome));
    Img_Duck_Shadow->runAction(Sequence::create(DelayTime::create(kHomeSeconds), Show::create()));
}

// ---- move and end --------------------------------------------------------------------------

void BathView_HandWash::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    switch (Held_Item) {
    case kLeftPaw: movePaw(Img_Paw_Left, 250, 480); break;
    case kRightPaw: movePaw(Img_Paw_Right, 500, 800); break;
    case kSoap: latherPaws(); break;
    case kDuck: Img_Duck->setPosition(Touch_Pos); break;
    default: break;
    }
}

// Clamps the paw, not the finger. With an offset of (10, 5) and the finger at (600, 300), the left
// paw would be at (610, 305) and stops at (480, 212).
void BathView_HandWash::movePaw(Sprite* paw, float minX, float maxX)
{
    Vec2 at = Touch_Pos + Drag_Offset;
    paw->setPosition(Vec2(clampf(at.x, minX, maxX), clampf(at.y, kPawMinY, kPawMaxY)));
}

void BathView_HandWash::latherPaws()
{
    Img_Wash_Soap->setPosition(Touch_Pos);
    Vec2 soap = Img_Wash_Soap->getPosition();
    bool overPaw = boxHoldsPoint(Img_Paw_Left->getBoundingBox(), soap) ||
                   boxHoldsPoint(Img_Paw_Right->getBoundingBox(), soap);
    // Running delays serve as timers: the soap's allows a bubble at most every 0.1 s, the
    // background's a rub sound every 0.56 s. Both start only on moves, so soap held still makes
    // neither.
    if (!overPaw || Img_Wash_Soap->getNumberOfRunningActions() > 0)
        return;
    // The background times the rub sound, the soap the bubbles.
    if (Img_Wash_Bg->getNumberOfRunningActions() == 0) {
        Img_Wash_Bg->runAction(DelayTime::create(0.56f));
        playEffect("Soap rub.mp3");
    }
    Img_Wash_Soap->runAction(DelayTime::create(0.1f));

    AddDriftingSoapBubble(this, getFormatedString("Bobble%d.png", 1 + int(randomU32() % 3)), soap, 1);
}


void BathView_HandWash::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    switch (Held_Item) {
    case kSoap:
        Img_Wash_Soap->runAction(MoveTo::create(kHomeSeconds, kSoapHome));
        Img_Soap_Shadow->runAction(Sequence::create(DelayTime::create(kHomeSeconds), Show::create()));
        break;
    case kDuck:
        // The water's box grows with its scale, so the duck needs both a full basin and a release
        // inside it.
        if (Img_Water->getScale() >= 1 && holds(Img_Water)) {
            Img_Duck->setOpacity(kBusy);
            Img_Duck->setLocalZOrder(0);
            ApplyPath(Img_Duck);
        } else {
            sendDuckHome();
        }
        break;
    default:
        break;
    }
    Held_Item = kNothing;
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

// Makes a single drift, after which the duck rests where it arrived. With both position draws at
// 0.5 the target is (520, 365), and 250 units of way take 10 s. Stopping the tagged action first
// keeps two drifts from running on one sprite.
void BathView_HandWash::ApplyPath(Sprite* s)
{
    s->stopActionByTag(kDriftTag);
    float x = 220 + 600 * random01();
    float y = 150 + 430 * random01();
    Vec2 target(x, y);
    float seconds = 0.04f * s->getPosition().distance(target);
    float turn = 360 * random01();
    Action* drift = Spawn::create(MoveTo::create(seconds, target), RotateBy::create(seconds, turn));
    drift->setTag(kDriftTag);
    s->runAction(drift);
}

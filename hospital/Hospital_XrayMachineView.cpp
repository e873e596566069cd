/*
 * Runs a short x-ray show from two touch targets, the film and the switch. init builds the room
 * and starts the film wiggling; a film tap moves it between its rest and the machine, and the
 * switch answers only while the film lies inside. A switch tap starts separate action chains on
 * the layer and the sprites, and their delays alone keep them in step. The spark's chain ends last
 * of those that end, and its final step, EndShow, leads to the next scene.
 */
#include "hospital/Hospital_XrayMachineView.h"

#include "bridge/demoClass.h"
#include "hospital/Hospital_XrayView.h"
#include "pet/HUDLayer.h"

namespace {

// The room has no tools and does not call CompleteTreatment, so the tool, release, refusal and
// completion parts stay empty. It leaves through callXray instead.
const TreatmentRoomValues kMachineRoom = {
    .className = "Hospital_XrayMachineView",
    .doneEntry = 0,
    .background = "Hospital_XrayView_BG.png",
    .backgroundSqueezeX = 1.26f,
    .keyBackDelay = 1.0f,
    // the cat layer's own scale
    .cat = {.catLayer = true, .z = 0, .tag = 101, .mood = "sad", .scale = 0.4f, .position = {352, 134}},
    .panel = {.image = nullptr, .position = {}, .slideX = 0, .slideDelay = 0, .slideSeconds = 0},
    .tools = {},
    .release = {.seconds = 0, .park = false, .sound = nullptr, .inputLock = 0},
    .refusal = {.animation = nullptr, .voice = nullptr, .holdsCat = false},
    .completion = {.animation = nullptr, .animationSeconds = 0, .voice = nullptr, .burstDelay = -1, .inputOff = false,
                   .hallDelay = 0, .transition = HallTransition::None},
};

// Three opacities so near to full that they look alike on screen, which lets the sprite itself
// carry the state. The taps compare for exact values, so a fade run on the film would break them.
constexpr int kFilmOut = 255;
constexpr int kFilmIn = 254;
constexpr int kFilmRunning = 253;
const Vec2 kFilmRest(921, 338);
const Vec2 kFilmInside(597, 337);
constexpr float kFilmRestScaleX = 0.9f;
constexpr float kFilmLock = 1.0f;
constexpr float kRoundFade = 0.6f;

// The four flashes of the spark, one after another.
const float kFlashes[] = {0.1f, 0.2f, 0.2f, 0.1f};
constexpr float kSparkDelay = 3.0f;

// A pause, a squeeze to `squeezed` and an eased spring back to `rest`, twice; forever.
RepeatForever* Wiggle(const Vec2& squeezed, const Vec2& rest)
{
    // Each call builds a new action, because one action object cannot stand in two places of a
    // sequence. The pause is drawn once, when the loop is built: with random01 at 0.5, every round
    // is 2.5 s of rest and 4 x 0.3 s of motion, 3.7 s in all.
    auto squeeze = [&] { return ScaleTo::create(0.3f, squeezed.x, squeezed.y); };
    auto spring = [&] { return EaseBackOut::create(ScaleTo::create(0.3f, rest.x, rest.y)); };
    return RepeatForever::create(
        Sequence::create(DelayTime::create(2 + random01()), squeeze(), spring(), squeeze(), spring(), nullptr));
}

RepeatForever* Shake()
{
    // The four moves add up to (0, 0), so a part is back where it began after 0.4 s and does not
    // drift.
    return RepeatForever::create(Sequence::create(MoveBy::create(0.1f, Vec2(0, 5)), MoveBy::create(0.1f, Vec2(5, 0)),
                                                  MoveBy::create(0.1f, Vec2(0, -5)), MoveBy::create(0.1f, Vec2(-5, 0)),
                                                  nullptr));
}

} // namespace

Scene* Hospital_XrayMachineView::createScene()
{
    return MakeScene<Hospital_XrayMachineView>();
}

Hospital_XrayMachineView::Hospital_XrayMachineView() : TreatmentRoom(kMachineRoom) {}

Hospital_XrayMachineView::~Hospital_XrayMachineView() = default;

bool Hospital_XrayMachineView::init()
{
    if (!InitFrame())
        return false;
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    AddBackground();
    const PropRow frames[] = {
        {&Img_Frame[0], "Hospital Xray_Frame1.png", {115, 641}},
        {&Img_Frame[1], "Hospital Xray_Frame2.png", {378, 613}},
        {&Img_Frame[2], "Hospital Xray_Frame3.png", {707, 666}},
        {&Img_Frame[3], "Hospital Xray_Frame4.png", {942, 657}},
    };
    BuildProps(this, frames);
    AddCat();
    // The outfit pass shows the day's dirt again where the cat still needs a bath.
    HideSlotSubStr(Hud_Layer->Cat_Skeleton, "Dirt");
    Hud_Layer->setDressup();

    const PropRow machine[] = {
        {&Img_Film, "XrayView_Machine_Part.png", kFilmRest, PropEdge::None, 0, 1, {1, 0.5f}},
        {&Img_Front_Machine, "XrayView_Front_Machine.png", {865, 363}},
        {&Img_Switch, "XrayView_Machine_Switch_Off.png", {643, 288}},
        {&Img_Light[0], "XrayView_Machine_Light1.png", {715, 204}},
        {&Img_Light[1], "XrayView_Machine_Light2.png", {751, 204}},
        {&Img_Light[2], "XrayView_Machine_Light3.png", {787, 204}},
        {&Img_Circle[0], "XrayView_Machine_Circle1.png", {866, 487}},
        {&Img_Circle[1], "XrayView_Machine_Circle2.png", {866, 402}},
        {&Img_Spark, "XrayView_Machine_Particle.png", {866, 402}},
    };
    BuildProps(this, machine);
    // The film starts at the width WiggleFilm springs back to, and with the opacity that tells
    // TapFilm it is out.
    Img_Film->setScaleX(kFilmRestScaleX);
    Img_Film->setOpacity(kFilmOut);
    Img_Spark->setOpacity(0);
    Img_White = createSprite(this, "Phase8_white.png", Vec2(512, 384), 0);
    Img_White->setScale(1.3f);
    Img_White->setOpacity(0);
    WiggleFilm();

    FinishFrame();
    return true;
}

void Hospital_XrayMachineView::WiggleFilm()
{
    Img_Film->runAction(Wiggle(Vec2(0.7f, 1), Vec2(kFilmRestScaleX, 1)));
}

// Draws the player to the switch once the film is in. Both TapFilm and TapSwitch end it by
// stopping the switch's actions.
void Hospital_XrayMachineView::WiggleSwitch()
{
    Img_Switch->runAction(Wiggle(Vec2(0.9f, 0.9f), Vec2(1, 1)));
}

// ---- touches ---------------------------------------------------------------------------

bool Hospital_XrayMachineView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    // The first target that acts ends the chain, so a point in both boxes goes to the film. The
    // touch is claimed even when it hits nothing.
    if (PressBack(Touch_Point))
        return true;
    if (TapFilm(Touch_Point))
        return true;
    TapSwitch(Touch_Point);
    return true;
}

void Hospital_XrayMachineView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
}

void Hospital_XrayMachineView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}

bool Hospital_XrayMachineView::TapFilm(const Vec2& p)
{
    if (!boxHoldsPoint(Img_Film->getBoundingBox(), p))
        return false;
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playEffect("X-Ray Film Pull.mp3");
    audio->playEffect("Tap Button.mp3");
    if (Img_Film->getOpacity() == kFilmOut) {
        Img_Film->setOpacity(kFilmIn);
        // The endless wiggle has to stop first, or its scale steps would go on changing the width
        // during the slide. The slide takes 0.5 s, less than the input lock of 1 s, so no second
        // tap catches the film halfway.
        Img_Film->stopAllActions();
        Img_Film->runAction(ScaleTo::create(0.3f, 1));
        Img_Film->runAction(MoveTo::create(0.5f, kFilmInside));
        WiggleSwitch();
    } else {
        // In the machine, or even while it runs: the film comes out; the show goes on.
        Img_Film->setOpacity(kFilmOut);
        Img_Film->stopAllActions();
        Img_Film->runAction(ScaleTo::create(0.3f, kFilmRestScaleX, 1));
        Img_Film->runAction(MoveTo::create(0.5f, kFilmRest));
        WiggleFilm();
        // The wiggle may be cut off in mid-squeeze, at 0.9 for instance, so the size is put back
        // by hand.
        Img_Switch->stopAllActions();
        Img_Switch->setScale(1);
    }
    LockInput(kFilmLock);
    return true;
}

bool Hospital_XrayMachineView::TapSwitch(const Vec2& p)
{
    if (!boxHoldsPoint(Img_Switch->getBoundingBox(), p) || Img_Film->getOpacity() != kFilmIn)
        return false;
    SimpleAudioEngine::getInstance()->playEffect("X-Ray Machine switch on-off.mp3");
    Img_Switch->stopAllActions();
    // From here the opacity no longer equals kFilmIn, so another tap on the switch is refused.
    Img_Film->setOpacity(kFilmRunning);
    Img_Switch->setTexture("XrayView_Machine_Switch_On.png");
    StartXray();
    return true;
}

// ---- the show --------------------------------------------------------------------------

void Hospital_XrayMachineView::StartXray()
{
    // Counted from the switch tap: sound, dials and shaking start at 0 s, the cat's animation at 2
    // s, the sparks at 3 s, and EndShow comes at 3.6 s.
    SimpleAudioEngine::getInstance()->playEffect("X-Ray Machine.mp3");
    SpinDial(0);
    SpinDial(1);
    for (Node* part : {static_cast<Node*>(Img_Front_Machine), static_cast<Node*>(Img_Film),
                       static_cast<Node*>(Img_Light[0]), static_cast<Node*>(Img_Light[1]),
                       static_cast<Node*>(Img_Light[2]), static_cast<Node*>(Img_Switch),
                       static_cast<Node*>(Img_Circle[0]), static_cast<Node*>(Img_Circle[1])})
        part->runAction(Shake());
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this] {
                                   SimpleAudioEngine::getInstance()->playEffect("Cat_Sleep_Time_Sad2.mp3");
                                   Hud_Layer->RunAnimation(0, 3, "Sleep_Time_Sad1_Left");
                               }),
                               nullptr));
    FlashSpark();
}

// Queues its successor from a callback because a RepeatForever would replay the first random
// angle. With random01 at 0.5, a step waits 0.1 s and then turns to 180 degrees in 0.15 s. The
// next call comes from the action system after the turn, so the calls do not pile up on the stack.
void Hospital_XrayMachineView::SpinDial(int dial)
{
    Sprite* circle = Img_Circle[dial];
    auto step = CallFunc::create([this, dial, circle] {
        // The lamps follow the second dial alone, or they would change at the pace of both. A
        // remainder of 0 to 2 plus 1 picks the image; each lamp draws for itself, so two may
        // match.
        if (dial == 1)
            for (int k = 0; k < kLights; ++k)
                Img_Light[k]->setTexture(getFormatedString("XrayView_Machine_Light%d.png", 1 + int(randomU32() % 3)));
        const float seconds = 0.1f + 0.1f * random01();
        const float angle = 360 * random01();
        circle->runAction(Sequence::create(RotateTo::create(seconds, angle),
                                           CallFunc::create([this, dial] { SpinDial(dial); }), nullptr));
    });
    circle->runAction(Sequence::create(DelayTime::create(0.1f), step, nullptr));
}

void Hospital_XrayMachineView::FlashSpark()
{
    // The delay and the four flashes add up to 3.0 + 0.1 + 0.2 + 0.2 + 0.1 = 3.6 s. Changing
    // either moves the scene change, because EndShow is the last step of this same sequence.
    std::vector<FiniteTimeAction*> steps{DelayTime::create(kSparkDelay)};
    for (float seconds : kFlashes) {
        // The spark moves while it is transparent, to x 150 to 500 and y 250 to 550. The fade-in
        // of zero length then shows it at once, and the fade-out is the whole visible flash.
        steps.push_back(CallFunc::create([this] {
            const float x = float(150 + randomU32() % 351);
            const float y = float(250 + randomU32() % 301);
            Img_Spark->setPosition(Vec2(x, y));
        }));
        steps.push_back(FadeIn::create(0));
        steps.push_back(FadeOut::create(seconds));
    }
    steps.push_back(CallFunc::create([this] { EndShow(); }));
    Img_Spark->runAction(Sequence::create(steps));
}

void Hospital_XrayMachineView::EndShow()
{
    // A back press under way leads to the hall: the picture does not follow it.
    if (Btn_Back->getTag() == 10)
        return;
    Img_White->setOpacity(255);
    // The white needs 1 s to fade but the scene transition only 0.6 s, so the change starts under
    // full white and is over before the white has gone.
    Img_White->runAction(FadeOut::create(1.0f));
    callXray();
}

void Hospital_XrayMachineView::callXray()
{
    // Stops the layer's own actions only. The dials and the shaking run on child sprites and go on
    // while the transition still shows this room.
    stopAllActions();
    Director::getInstance()->replaceScene(TransitionRoundFade::create(kRoundFade, Hospital_XrayView::createScene()));
}

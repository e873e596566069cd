/*
 * Turns touches into the steps of dough making: a touch picks a tool, moves carry it, and its
 * place over the bowl decides whether it pours or mixes. A pour takes the tool out of the finger,
 * plays as timed sequences and ends by lowering the tool's opacity, which the next step tests.
 * Mixing is a per-frame schedule that finger moves start and stop, while the step count survives
 * the pauses. When the bar is full the kitchen gets its raw burger and the popup removes itself,
 * unless the close button comes first.
 */
#include "kitchen/Kitchen_BurgurView.h"
#include "common/TouchBinding.h"

#include <algorithm>

#include "kitchen/KitchenView.h"
#include "pet/ParticleSetup.h"

namespace {

// These two opacities look alike on screen, so opacity can hold a tool's state. A fade run on a
// tool would upset the order of the steps.
constexpr uint8_t kReady = 255;
constexpr uint8_t kUsed = 250;
constexpr int kBusyTag = 10;
constexpr int kFreeTag = 1;
constexpr int kFlour = 1;
constexpr int kJug = 2;
constexpr int kBlender = 3;
// A coordinate far off the screen: a node is hidden by moving it here, so showing it again needs a
// new position, not just setVisible.
constexpr float kParked = 100000;
// A full bar takes 125 steps (125 * 0.8 = 100). A step is a frame, so that is about 2 s at 60
// frames a second and longer at a lower rate.
constexpr float kStepPercent = 0.8f;
// At 5 a step a layer crosses 0..255 in 51 steps. The halves of the mixing have 62 and 63 steps,
// so each cross-fade completes within its half.
constexpr int kLayerStep = 5;
const Vec2 kPouringAt(690, 420);
const char* const kBlenderStill = "KV_Popup_Mixture_Tool_On_Bg.png";

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file);
}

// Opacity moved by delta, kept within 0..255.
void shiftOpacity(Node* node, int delta)
{
    // The sum is an int, so 3 - 5 is clamped from -2 to 0; wrapped into a uint8_t it would be 254
    // and the layer would flash up.
    node->setOpacity(static_cast<uint8_t>(std::clamp(node->getOpacity() + delta, 0, 255)));
}

} // namespace

Scene* Kitchen_BurgurView::createScene()
{
    return MakeScene<Kitchen_BurgurView>();
}

Kitchen_BurgurView::~Kitchen_BurgurView() = default;

bool Kitchen_BurgurView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: Kitchen_BurgurView");
    Burst_Layer = ParticleSetup::create();
    addChild(Burst_Layer, 1000);

    Img_Bg = createSprite(this, "KitchenView_Burger_Popup_Bg.png", Vec2(512, 384));
    Img_Bg->setScale(1.3f * DesignScaleX(), DesignScaleY());
    // The bowl, the dough in its four stages and the tools at their homes.
    const PropRow props[] = {
        {&Img_Bowl_Back, "KV_Bowl_Back_Part.png", {535, 190}},
        {&Img_Bowl_Front, "KV_Bowl_Front_Part.png", {535, 190}, PropEdge::None, 6},
        {&Img_Dough_Flour, "KV_Burger_After_Floor.png", {535, 250}},
        {&Img_Dough_Water, "KV_Burger_After_Water.png", {530, 265}},
        {&Img_Dough_Mixing, "KV_Bowl_Mixture_Running.png", {540, 240}},
        {&Img_Dough_Mixed, "KV_Burger_After_Mixing.png", {535, 260}},
        {&Img_Tool[kFlour - 1], "KV_Popup_Floor_Tool_On_Bg.png", {220, 505}},
        {&Img_Tool[kJug - 1], "KV_Popup_Jug_Tool_On_Bg.png", {510, 560}},
        {&Img_Tool[kBlender - 1], kBlenderStill, {865, 530}},
    };
    BuildProps(this, props);
    // The four stages lie over each other at the bowl from the start; the steps only fade them in
    // and out.
    for (Sprite* dough : {Img_Dough_Flour, Img_Dough_Water, Img_Dough_Mixing, Img_Dough_Mixed})
        dough->setOpacity(0);

    // Read back after BuildProps has placed the tools and before anything moves them; every return
    // trip ends at these points.
    for (int t = 0; t < kTools; ++t)
        Tool_Home_Pos[t] = Img_Tool[t]->getPosition();
    for (int t = 0; t < kTools; ++t) {
        // The shadow is a child of its tool and travels with it, so it has to be hidden while the
        // tool is lifted.
        Img_Tool_Shadow[t] =
            createSprite(Img_Tool[t], "KV_Bowl_Shadow.png", Vec2(Img_Tool[t]->getContentSize().width / 2, 10), -1);
        Img_Tool_Shadow[t]->setScale(0.8f);
    }

    Img_Progress_Frame = createSprite(this, "KitchenView_Burger_Popup_Progress1.png", Vec2(510, 710));
    Img_Progress_Frame->setVisible(false);
    Mix_Progress = ProgressTimer::create(Sprite::create("KitchenView_Burger_Popup_Progress2.png"));
    Mix_Progress->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate of (1, 0) makes the bar grow in width only, from its left
    // edge.
    Mix_Progress->setMidpoint(Vec2(0, 1));
    Mix_Progress->setBarChangeRate(Vec2(1, 0));
    Mix_Progress->setAnchorPoint(Vec2(0, 0.5f));
    Mix_Progress->setPosition(Vec2(337, 710));
    Mix_Progress->setScale(DesignScaleX(), DesignScaleY());
    Mix_Progress->setVisible(false);
    Mix_Progress->setPercentage(0);
    addChild(Mix_Progress);

    Prtcl_Flour = AddParticle(this, "Prtcl_Burgur_Floor.plist", Vec2(kParked, kParked), false, false, 0);
    Prtcl_Flour->setScale(DesignScale());
    Prtcl_Mixture = AddParticle(this, "Prtcl_Mixture.plist", Vec2(kParked, kParked), true, false, 10);
    Prtcl_Mixture->setScale(DesignScale());

    Img_Water_Pour = createSprite(this, "Kv_Popup_Use_Water1.png", Vec2(553, 310));
    Img_Water_Pour->setVisible(false);
    // The two frames loop from now on even while the sprite is hidden, so pourWater only has to
    // show it.
    Img_Water_Pour->runAction(RepeatForever::create(
        Animate::create(FrameAnimation::createWithFiles({"Kv_Popup_Use_Water1.png", "Kv_Popup_Use_Water2.png"}, 0.1f))));

    Btn_Close = createSprite(this, "Setting_prev.png", Vec2(60 - I5_Width, 710), 1000);
    Btn_Close->setScale(DesignScale());

    scheduleOnce(schedule_selector(Kitchen_BurgurView::Start_Vocal), 1.0f);
    AddBackKey();
    EnableBackKeyAfter(2.0f);

    BindTouches(this, true, {[this] { return Selected_Tool != 0; }});
    return true;
}

void Kitchen_BurgurView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

KitchenView* Kitchen_BurgurView::Kitchen() const
{
    // The cast of a null parent is null as well, so the callers' check also covers a popup that
    // has no parent.
    return dynamic_cast<KitchenView*>(getParent());
}

bool Kitchen_BurgurView::isUsed(int tool) const
{
    return Img_Tool[tool - 1]->getOpacity() <= kUsed;
}

// A tool stays ready during its own pour, until its _Used step runs. What prevents a second pour
// meanwhile is the busy tag together with the cleared Selected_Tool.
bool Kitchen_BurgurView::isReady(int tool) const
{
    return Img_Tool[tool - 1]->getOpacity() == kReady;
}

// ---- touch began ------------------------------------------------------------------

bool Kitchen_BurgurView::tapClose()
{
    // The busy tag lasts from the first tap to the removal, so a second tap during the bounce
    // cannot hand over to the kitchen twice.
    if (!boxHoldsPoint(Btn_Close->getBoundingBox(), Touch_Pos) || Btn_Close->getTag() == kBusyTag)
        return false;
    // Cancels a pending automatic removal.
    stopAllActions();
    TapButtonSound();
    if (KitchenView* kitchen = Kitchen()) {
        // Only a full bar earns the burger; leaving earlier puts an open cupboard back in order,
        // without its sound.
        if (Mix_Progress->getPercentage() >= 100) {
            kitchen->Img_Burger_Plate->setVisible(true);
            kitchen->Img_Burger_Raw->setVisible(true);
            kitchen->oven_Door_Open(0.5f);
        } else if (kitchen->Img_CupBoard->getOpacity() <= kUsed) {
            kitchen->ResetCupBoard(false);
        }
        for (Sprite* bowl : kitchen->Img_Table_Item)
            bowl->setPosition(Vec2(kParked, kParked));
    }
    Btn_Close->setTag(kBusyTag);
    // The bounce runs on the button, not on the popup, and removal follows after 0.2 s.
    Btn_Close->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                          CallFunc::create([this] { close_Burger_Popup(); })));
    return true;
}

// Tries flour, jug, blender in that order, and the first box under the finger wins where boxes
// overlap. A used tool can still be lifted; it just no longer pours.
bool Kitchen_BurgurView::pickTool()
{
    for (int tool = 1; tool <= kTools; ++tool) {
        Sprite* sprite = Img_Tool[tool - 1];
        if (!boxHoldsPoint(sprite->getBoundingBox(), Touch_Pos))
            continue;
        TapButtonSound();
        Selected_Tool = tool;
        sprite->setLocalZOrder(10);
        Img_Tool_Shadow[tool - 1]->setVisible(false);
        if (tool == kBlender) {
            // Before both ingredients are in, the blender can be carried about but cannot mix, so
            // the bar stays hidden.
            if (isUsed(kFlour) && isUsed(kJug)) {
                Img_Progress_Frame->setVisible(true);
                Mix_Progress->setVisible(true);
            }
            sprite->runAction(RotateTo::create(0.2f, -135));
        }
        return true;
    }
    return false;
}

bool Kitchen_BurgurView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    if (tapClose())
        return true;
    // Checked after tapClose: during a pour the popup can still be closed, but no tool can be
    // picked up.
    bool pouring = Img_Tool[kFlour - 1]->getTag() == kBusyTag || Img_Tool[kJug - 1]->getTag() == kBusyTag;
    if (pouring || Btn_Close->getTag() == kBusyTag)
        return true;
    pickTool();
    return true;
}

// ---- tools at the bowl ------------------------------------------------------------------

bool Kitchen_BurgurView::inPourArea() const
{
    Vec2 bowl = Img_Bowl_Back->getPosition();
    // With the bowl at (535, 190) the finger must be within x 385..685 and y 190..340. The finger
    // counts here, not the tool drawn 40 above it.
    return boxHoldsPoint(Rect(bowl.x - 150, bowl.y, 300, 150), Touch_Pos);
}

// Two sequences run side by side: the tool regains its resting picture at 2.2 s and glides home
// from 2.4 to 2.6 s, while the dough fades in for 2 s and marks the flour used at 2.4 s. Changing
// one delay means checking the other sequence.
void Kitchen_BurgurView::pourFlour()
{
    Sprite* flour = Img_Tool[kFlour - 1];
    play("Flour pour.mp3");
    flour->setTexture("Kv_Popup_Use_Tool_Floor.png");
    flour->setPosition(kPouringAt);
    // Below the bowl's front at 6, so the pouring tool is drawn behind it.
    flour->setLocalZOrder(5);
    flour->setTag(kBusyTag);
    flour->runAction(Sequence::create(DelayTime::create(2.0f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                      CallFunc::create([this] { flour_Tool_Reset(); }), DelayTime::create(0.2f),
                                      MoveTo::create(0.2f, Tool_Home_Pos[kFlour - 1])));
    Img_Dough_Flour->runAction(Sequence::create(FadeTo::create(2.0f, 255), DelayTime::create(0.4f),
                                                CallFunc::create([this] { flour_Tool_Used(); })));
    Prtcl_Flour->setLocalZOrder(5);
    Prtcl_Flour->setPosition(Vec2(580, 440));
    // The finger lets go at once; otherwise further moves would drag the pouring tool away, and
    // lifting the finger would send it home early.
    Selected_Tool = 0;
}

// Timed like the flour: the stream stops at 2 s, the jug's picture is reset at 2.7 s, the jug is
// marked used at 2.9 s and is home at 3.1 s. The flour layer fades out under the incoming water
// layer.
void Kitchen_BurgurView::pourWater()
{
    Sprite* jug = Img_Tool[kJug - 1];
    play("Water pour in bowl.mp3");
    jug->setTexture("Kv_Popup_Use_Tool_Jug.png");
    jug->setPosition(kPouringAt);
    jug->setLocalZOrder(5);
    jug->setTag(kBusyTag);
    Img_Water_Pour->setVisible(true);
    Img_Water_Pour->runAction(Sequence::create(DelayTime::create(2.0f), Hide::create()));
    jug->runAction(Sequence::create(DelayTime::create(2.5f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                    CallFunc::create([this] { jug_Tool_Reset(); }), DelayTime::create(0.2f),
                                    MoveTo::create(0.2f, Tool_Home_Pos[kJug - 1])));
    Img_Dough_Flour->runAction(FadeTo::create(1.5f, 0));
    Img_Dough_Water->runAction(Sequence::create(FadeTo::create(2.5f, 255), DelayTime::create(0.4f),
                                                CallFunc::create([this] { jug_Tool_Used(); })));
    Selected_Tool = 0;
}

// Called on every move with the blade in the bowl, so each part starts only if it is not already
// running. Progress then goes on by schedule even if the finger rests.
void Kitchen_BurgurView::mix()
{
    Sprite* blender = Img_Tool[kBlender - 1];
    // The background's running actions serve as the sound timer, so any other action put on Img_Bg
    // would hold back the sound and the particles.
    if (!Img_Bg->getNumberOfRunningActions()) {
        Blender_Sound_Id = SimpleAudioEngine::getInstance()->playEffect("Hand Blender Sound.mp3");
        // The sound's timer: it starts again at the first move after 5 s.
        Img_Bg->runAction(DelayTime::create(5.0f));
        Prtcl_Mixture->resetSystem();
    }
    blender->setTag(kBusyTag);
    // The turn started by pickTool counts as a running action too, so the blade animation waits
    // until it is over.
    if (!blender->getNumberOfRunningActions())
        blender->runAction(Animate::create(FrameAnimation::createWithFiles(
            {kBlenderStill, "KV_Popup_Mixture_Tool_On_Bg2.png", "KV_Popup_Mixture_Tool_On_Bg3.png"}, 0.1f)));
    if (!isScheduled(schedule_selector(Kitchen_BurgurView::increase_Progress)))
        schedule(schedule_selector(Kitchen_BurgurView::increase_Progress));
}

// Also runs on moves that never reached the bowl, so it must work when nothing is mixing.
// Mix_Steps is left alone, and the next spell continues from the same percentage.
void Kitchen_BurgurView::stopMixing()
{
    Prtcl_Mixture->stopSystem();
    Img_Bg->stopAllActions();
    SimpleAudioEngine::getInstance()->stopEffect(Blender_Sound_Id);
    unschedule(schedule_selector(Kitchen_BurgurView::increase_Progress));
    Img_Tool[kBlender - 1]->setTexture(kBlenderStill);
}

void Kitchen_BurgurView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    if (Selected_Tool == 0)
        return;
    Sprite* tool = Img_Tool[Selected_Tool - 1];
    tool->setPosition(Touch_Pos + Vec2(0, 40));
    if (Selected_Tool == kFlour) {
        if (inPourArea() && isReady(kFlour))
            pourFlour();
        return;
    }
    if (Selected_Tool == kJug) {
        if (inPourArea() && isUsed(kFlour) && isReady(kJug))
            pourWater();
        return;
    }
    Vec2 at = tool->getPosition();
    Prtcl_Mixture->setPosition(at + Vec2(-40, -130));
    Vec2 bowl = Img_Bowl_Back->getPosition();
    Rect bowlArea(bowl.x - 95, bowl.y, 190, 50);
    // The blade is a 40 by 40 box hanging 160 to 200 below the tool's position. With the bowl at
    // (535, 190) and the finger at (535, 360), the tool is at y 400 and the blade spans y
    // 200..240, inside the bowl's 190..240.
    Rect blade(at.x - 20, at.y - 200, 40, 40);
    if (bowlArea.intersectsRect(blade) && isUsed(kFlour) && isUsed(kJug) && isReady(kBlender))
        mix();
    else
        stopMixing();
}

void Kitchen_BurgurView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    // Zero here also means a pour or finished dough has already taken the tool, and its own
    // sequence brings it home.
    if (Selected_Tool != 0) {
        int t = Selected_Tool - 1;
        play("Tool back.mp3");
        Img_Tool[t]->runAction(Sequence::create(MoveTo::create(0.2f, Tool_Home_Pos[t]), ZorderLocal::create(5)));
        Img_Tool_Shadow[t]->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
        if (Selected_Tool == kBlender) {
            stopMixing();
            Img_Tool[t]->setTag(kFreeTag);
            Img_Tool[t]->runAction(RotateTo::create(0.2f, 0));
        }
        Selected_Tool = 0;
    }
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

// ---- mixing --------------------------------------------------------------------------

void Kitchen_BurgurView::increase_Progress(float)
{
    if (Mix_Progress->getPercentage() <= 100) {
        ++Mix_Steps;
        Mix_Progress->setPercentage(std::min(100.0f, Mix_Steps * kStepPercent));
        // Step 62 gives 49.6 and still fades water into mixing; step 63 gives 50.4 and begins the
        // fade into the mixed dough.
        if (Mix_Steps * kStepPercent <= 50) {
            shiftOpacity(Img_Dough_Water, -kLayerStep);
            shiftOpacity(Img_Dough_Mixing, kLayerStep);
        } else {
            shiftOpacity(Img_Dough_Mixing, -kLayerStep);
            shiftOpacity(Img_Dough_Mixed, kLayerStep);
        }
    }
    if (Mix_Progress->getPercentage() >= 100 && Img_Tool[kBlender - 1]->getTag() == kBusyTag)
        doughReady();
}

// Reached from increase_Progress while the finger may still be down, so it does the blender's
// return itself and clears Selected_Tool; the later touch end then finds nothing to do.
void Kitchen_BurgurView::doughReady()
{
    Sprite* blender = Img_Tool[kBlender - 1];
    Prtcl_Mixture->stopSystem();
    blender->setTag(kFreeTag);
    Img_Bg->stopAllActions();
    SimpleAudioEngine::getInstance()->stopEffect(Blender_Sound_Id);
    blender->runAction(Sequence::create(
        Spawn::create(RotateTo::create(0.2f, 0), MoveTo::create(0.2f, Tool_Home_Pos[kBlender - 1])),
        ZorderLocal::create(5)));
    Img_Tool_Shadow[kBlender - 1]->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    Selected_Tool = 0;
    unschedule(schedule_selector(Kitchen_BurgurView::increase_Progress));
    Burst_Layer->ResetParticle(false, Img_Bowl_Back->getPosition(), 0.5f);
    if (KitchenView* kitchen = Kitchen()) {
        // A second dough of the visit leaves its burger where the first one started.
        Sprite* raw = kitchen->Img_Burger_Raw;
        // The burger may have been dragged or baked before, so place, tag and layer are all set
        // again; tag 10 would mean it is still in the finger.
        raw->setPosition(Vec2(540 - I5_Width, 180));
        raw->setTag(kFreeTag);
        raw->setLocalZOrder(15);
        raw->setVisible(true);
        for (Sprite* bowl : kitchen->Img_Table_Item)
            bowl->setPosition(Vec2(kParked, kParked));
        kitchen->oven_Door_Open(2.0f);
    }
    // Runs on the popup itself, which is what lets tapClose cancel it with stopAllActions.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { remove_Burger_Popup(); })));
}

// ---- steps and housekeeping ----------------------------------------------------------

void Kitchen_BurgurView::flour_Tool_Reset()
{
    Img_Tool[kFlour - 1]->setTexture("KV_Popup_Floor_Tool_On_Bg.png");
    Prtcl_Flour->setPosition(Vec2(kParked, kParked));
}

// Runs 0.2 s after flour_Tool_Reset. The lowered opacity is what unlocks the jug in
// onTouchesMoved.
void Kitchen_BurgurView::flour_Tool_Used()
{
    Img_Tool[kFlour - 1]->setTag(kFreeTag);
    Img_Tool_Shadow[kFlour - 1]->setVisible(true);
    Img_Tool[kFlour - 1]->setOpacity(kUsed);
}

void Kitchen_BurgurView::jug_Tool_Reset()
{
    Img_Tool[kJug - 1]->setTexture("KV_Popup_Jug_Tool_On_Bg.png");
}

void Kitchen_BurgurView::jug_Tool_Used()
{
    Img_Tool[kJug - 1]->setTag(kFreeTag);
    Img_Tool_Shadow[kJug - 1]->setVisible(true);
    Img_Tool[kJug - 1]->setOpacity(kUsed);
}

// Removal also ends the popup's actions and schedules and may destroy it, so nothing may use its
// members afterwards.
void Kitchen_BurgurView::remove_Burger_Popup()
{
    removeFromParent();
}

void Kitchen_BurgurView::close_Burger_Popup()
{
    removeFromParent();
}

void Kitchen_BurgurView::Start_Vocal(float)
{
    play("");
}





void Kitchen_BurgurView::Tap_Sound()
{
    play("otherbutton.mp3");
}

void Kitchen_BurgurView::Entry_Sound()
{
    play("");
}

/*
 * Runs a bubble-popping game on two rhythms: BobblesMove opens a wave on a fixed beat, while
 * Intersect and Viewcompleted run in every frame, the first popping what touches the small pickle
 * and the second comparing the pops with the wave's size. The small pickle's opacity doubles as
 * the wave's state: 255 while the reward is still open, 254 once it was given, a difference too
 * small to see. Touches only move the pickle or make it jump; the popping is left to the frame
 * check.
 */
#include "minigames/MiniGame22.h"

#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

// Has to stay longer than kWaveTime, so that a wave's removestar has fired or been unscheduled
// before BobblesMove schedules the next one.
constexpr float kWaveEvery = 6;
constexpr float kWaveTime = 5;   // a wave not popped by then clears the stars
constexpr float kDoubleTap = 0.3f;
constexpr float kJumpCoolDown = 0.2f;
constexpr float kRunCoolDown = 0.6f;
constexpr float kFloorY = 98;
constexpr int kBubbleZ = 100;
constexpr uint8_t kUnrewarded = 255;
constexpr uint8_t kRewarded = 254;
const Vec2 kBlowFrom(798, 440);

// The two small trees sway, each after its own wait.
const float kSwayWait[2] = {1, 3};

// One cloud's loop: it glides from one side to the other, then jumps to `back` while out of play.
// `back` may differ from `from`: the second cloud starts its first pass at x 1100 and every later
// one at 1200.
struct CloudPass {
    const char* file;
    Vec2 from;
    Vec2 to;
    Vec2 back;
    float time;
};

const CloudPass kClouds[2] = {
    {"minigame22_cloud.png", {-95, 664}, {1200, 664}, {-95, 664}, 15},
    {"minigame22_Cloud2.png", {1100, 575}, {-94, 575}, {1200, 575}, 20},
};

void designScaled(Node* node)
{
    node->setScaleX(DesignScaleX());
    node->setScaleY(DesignScaleY());
}

bool meets(const Rect& a, const Rect& b)
{
    // A bubble still at scale 0 has an empty box: it is never hit.
    return a.size.width > 0 && a.size.height > 0 && a.intersectsRect(b);
}

} // namespace

const MiniGameValues MiniGame22::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame22";
    v.vocal = "20) Pickle Pop.mp3";
    return v;
}();

Scene* MiniGame22::createScene()
{
    return MakeScene<MiniGame22>();
}

MiniGame22::~MiniGame22() = default;

void MiniGame22::update(float) {}

void MiniGame22::buildGame()
{
    // Besides being the picture, Img_Bg is the cool-down clock: a jump or a run puts a DelayTime
    // on it, and both wait until it has no running action. Any other action run on this sprite
    // would block them for as long as it lasts.
    Img_Bg = createSprite(this, "minigame22background.png", Vec2(512, 384));
    Create_PlayArea();
}

void MiniGame22::scheduleGame()
{
    // Popping first, then the reward check, in every frame.
    schedule(schedule_selector(MiniGame22::Intersect));
    schedule(schedule_selector(MiniGame22::Viewcompleted));
}

void MiniGame22::Create_PlayArea()
{
    buildScenery();
    buildPickles();
    Prtcl_Bubble = AddParticle(this, "bubbleExplode.plist", Vec2::ZERO, true, false, 10);
    buildStars();
    // Called directly because the schedule below first fires after a full interval. It animates
    // both pickles, so it has to come after buildPickles.
    BobblesMove(0);
    schedule(schedule_selector(MiniGame22::BobblesMove), kWaveEvery);
}

void MiniGame22::buildScenery()
{
    for (const CloudPass& pass : kClouds) {
        Sprite* cloud = createSprite(this, pass.file, pass.from);
        // The MoveTo of zero seconds is the jump back, made after the cloud has rested 5 s at its
        // far end.
        cloud->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(pass.time, pass.to), DelayTime::create(5), MoveTo::create(0, pass.back), nullptr)));
    }
    Sprite* smallTree[2];
    Sprite* bigTree[2];
    const Vec2 foot(0.5f, 0);
    const PropRow rows[] = {
        {nullptr, "minigame22_carpet.png", {367, 217}},
        {&smallTree[0], "minigame_tree3.png", {181, 336}, PropEdge::None, 0, 1, foot},
        {&smallTree[1], "minigame_tree3.png", {826, 285}, PropEdge::None, 0, 1, foot},
        {&bigTree[0], "minigame_tree_big.png", {81, 396}},
        {&bigTree[1], "minigame_tree_big.png", {946, 368}},
        {nullptr, "minigame22_tree1.png", {77, 709}},
        {nullptr, "minigame22_tree2.png", {920, 709}},
    };
    // BuildProps fills smallTree and bigTree through the slot pointers in the rows, so the loops
    // that use them must come after it. The small trees' anchor at the foot makes them turn about
    // their base.
    BuildProps(this, rows);
    // The big trees take the uniform design scale.
    for (Sprite* tree : bigTree)
        tree->setScale(DesignScale());
    // The wait is part of the repeated sequence, so it returns in every cycle: the first tree
    // takes 1 + 2 + 2 = 5 s, the second 3 + 2 + 2 = 7 s, and the two drift in and out of step.
    for (int k = 0; k < 2; ++k)
        smallTree[k]->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(kSwayWait[k]), RotateTo::create(2, -5), RotateTo::create(2, 5), nullptr)));
}

void MiniGame22::buildPickles()
{
    Skl_Pickle_Big = createSkeletonAnimation(this, "22PicklePop.json", "22PicklePop.atlas", 1, Vec2(841, 108), 0);
    designScaled(Skl_Pickle_Big);
    Skl_Pickle_Big->setAnimation(0, "Idle_EB", true);
    createSprite(Skl_Pickle_Big, "General_shadow.png", Vec2(0, 0), -1)->setScaleX(1.5f);

    Skl_Pickle_Small =
        createSkeletonAnimation(this, "22PicklePopsmall.json", "22PicklePopsmall.atlas", 1, Vec2(624, 108), 0);
    designScaled(Skl_Pickle_Small);
    Skl_Pickle_Small->setAnimation(0, "Idle_EB", true);
    // The hand is a sprite of its own, so it can jump.
    HideSlot(Skl_Pickle_Small, "L_hand");
    // A child of the pickle, so it follows the drag and the mirroring without code of its own; z
    // -1 draws it behind the body.
    Img_Pickle_Hand = createSprite(Skl_Pickle_Small, "L_hand.png", Vec2(-40, 150), -1);
    Img_Pickle_Hand->setAnchorPoint(Vec2(0.5f, 0));
    createSprite(Skl_Pickle_Small, "General_shadow.png", Vec2(0, 0), -1);
}

StarRow MiniGame22::starRow()
{
    return StarRow{Img_Star, kStars, kBlankStars};
}

void MiniGame22::buildStars()
{
    std::vector<Vec2> places;
    for (int k = 0; k < kStars; ++k)
        places.push_back(Vec2(66 + 100.0f * k, 714));
    BuildStarRow(this, starRow(), places, 0, isIphone5 ? 0.85f : 1.0f, 1.0f);
}

void MiniGame22::BobblesMove(float)
{
    Skl_Pickle_Big->setAnimation(0, "Baloon", false);
    Skl_Pickle_Big->addAnimation(0, "Idle_EB", false, 0);
    runAction(Sequence::create(DelayTime::create(0.2f), SoundAction::create("Bubble Blow.mp3", 1.09f, 0), nullptr));
    // A remainder of 0, 1 or 2 gives 3, 4 or 5 bubbles.
    Wave_Size = int(randomU32() % 3) + 3;
    for (int i = 0; i < Wave_Size; ++i) {
        Sprite* bubble = createSprite(this, "bubble.png", kBlowFrom, kBubbleZ);
        bubble->setScale(0);
        // The tag is set before the bubble is handed to _bubbles, and the counter only rises, so
        // two bubbles of this game don't share a tag.
        bubble->setTag(Next_Bubble_Tag++);
        _bubbles.add(bubble);
        Vec2 drift(float(randomU32() % 728), float(150 + randomU32() % 151));
        Vec2 settle(float(randomU32() % 728), 150);
        // Bubble i lives (i + 1) * 0.1 + 8 + 5 seconds, 13.1 s for the first one. That is longer
        // than two wave intervals, so bubbles of earlier waves are still about and a pop of one
        // counts towards the current wave.
        bubble->runAction(Sequence::create(DelayTime::create((i + 1) * 0.1f),
                                           Spawn::create(ScaleTo::create(5, 1), MoveTo::create(8, drift), nullptr),
                                           MoveTo::create(5, settle), RemoveSelf::create(), nullptr));
    }
    // Opens the reward for the new wave. It goes together with the zeroed count: Viewcompleted
    // needs both to judge this wave afresh.
    Skl_Pickle_Small->setOpacity(kUnrewarded);
    Popped_Count = 0;
    scheduleOnce(schedule_selector(MiniGame22::removestar), kWaveTime);
}

void MiniGame22::Intersect(float)
{
    Vec2 at = Skl_Pickle_Small->getPosition();
    // The body is narrower than the whole skeleton and lies off centre: with the pickle at x 624
    // it spans 544 to 684, and it reaches 300 up from the pickle's position.
    Rect body(at.x - 80, at.y, 140, 300);
    // The opacity test skips bubbles already popped, which stay in the layer at opacity 0. As one
    // bubble at most pops per frame, the count rises by single steps and cannot leap over
    // Wave_Size before Viewcompleted looks.
    Node* bubble = _bubbles.firstHit(
        this, [&body](Node* b) { return b->getOpacity() == 255 && meets(b->getBoundingBox(), body); });
    if (bubble)
        pop(static_cast<Sprite*>(bubble));
}

void MiniGame22::pop(Sprite* bubble)
{
    PlayEffect("bubble pop.mp3");
    ++Popped_Count;
    // It drifts on unseen until its own removal.
    bubble->setOpacity(0);
    // One particle system serves every bubble: resetSystem restarts it at the new place, which
    // cuts short a burst still showing. Without a system the pop still counts.
    if (Prtcl_Bubble) {
        Prtcl_Bubble->setPosition(bubble->getPosition());
        Prtcl_Bubble->resetSystem();
    }
    runAction(SoundAction::create("Bubble Pop.mp3", 0.1f, 0));
}

void MiniGame22::Viewcompleted(float)
{
    // The counts stay equal after the last pop, so without the opacity test a star would be lit in
    // every following frame.
    if (Popped_Count != Wave_Size || Skl_Pickle_Small->getOpacity() != kUnrewarded)
        return;
    unschedule(schedule_selector(MiniGame22::removestar));
    PlayEffect("Pickle Happy.mp3");
    // Star_Count does not include this wave's star yet: at 4, the star lit below is the fifth.
    if (Star_Count + 1 == kStars)
        win();
    Skl_Pickle_Small->setOpacity(kRewarded);
    EarnStar(this, starRow(), Star_Count, StarEarn{});
}

// Called from inside Viewcompleted. Unscheduling stops only later calls, so the one under way
// still goes on to light the last star.
void MiniGame22::win()
{
    // Nothing may start, clear or light a star in the last second.
    unschedule(schedule_selector(MiniGame22::BobblesMove));
    unschedule(schedule_selector(MiniGame22::Viewcompleted));
    unschedule(schedule_selector(MiniGame22::removestar));
    WinBurst(this);
    levelcompleted = true;
    YouWonAfter(this, 1.0f);
    ResultScreenAfter(this, 1.0f, false);
}

void MiniGame22::removestar(float)
{
    ClearStars(starRow(), Star_Count, nullptr);
}

bool MiniGame22::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // The first tap arms Tap_State for 0.3 s. A second tap within that time jumps, provided the
    // clock on Img_Bg is idle; a run started less than 0.6 s ago therefore holds the jump back
    // too.
    if (Tap_State == 0) {
        Tap_State = 1;
        runAction(Sequence::create(DelayTime::create(kDoubleTap), CallFunc::create([this] { Tap_State = 0; }),
                                   nullptr));
    } else if (Img_Bg->getNumberOfRunningActions() == 0) {
        Img_Bg->runAction(DelayTime::create(kJumpCoolDown));
        JumpFnc();
    }
    if (boxHoldsPoint(Skl_Pickle_Small->getBoundingBox(), Touch_Pos))
        Is_Dragging = true;
    return true;
}

void MiniGame22::JumpFnc()
{
    Skl_Pickle_Small->clearTracks();
    Skl_Pickle_Small->setAnimation(0, "Jump", false);
    // With a zero offset the hand rises 50 and lands where it started; the short delay lets the
    // body's animation begin first.
    Img_Pickle_Hand->runAction(
        Sequence::create(DelayTime::create(0.15f), JumpBy::create(0.6f, Vec2::ZERO, 50, 1), nullptr));
    Tap_State = 0;
}

void MiniGame22::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (!Is_Dragging)
        return;
    HideTopBarForDrag();
    // Compared with the place of the previous drag move; an unchanged x leaves the facing as it
    // was.
    if (Touch_Pos.x < Pickle_Last_Pos.x)
        Skl_Pickle_Small->setScaleX(1);
    else if (Touch_Pos.x > Pickle_Last_Pos.x)
        Skl_Pickle_Small->setScaleX(-1);
    Skl_Pickle_Small->setPosition(Vec2(Touch_Pos.x, kFloorY));
    Pickle_Last_Pos = Skl_Pickle_Small->getPosition();
    if (Img_Bg->getNumberOfRunningActions() == 0) {
        // The run restarts at most every 0.6 s while the finger moves.
        Img_Bg->runAction(DelayTime::create(kRunCoolDown));
        Skl_Pickle_Small->setAnimation(0, "Run", false);
    }
}

void MiniGame22::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
    Is_Dragging = false;
}

/*
 * Builds the runner scene, makes scenery and obstacles on a repeating 0.2 s action, and in update
 * moves the cat and judges the one obstacle present. Touches switch Cat_State between running,
 * ducking and jumping; the animation queue, the slope and the judging read that state. Opacity
 * doubles as a state flag, for the cat (free or busy) and for obstacles (judged or not), so fading
 * these nodes would break the rules. Obstacles are found by tag, not by a stored pointer, so
 * removing one frees its place for the next. Judging ends in StarAction, which lights a star, puts
 * the lit ones out, or starts the win.
 */
#include "minigames/Minigame6.h"

#include "minigames/CatDressing.h"
#include "minigames/CommonScreen.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

// The cat's opacity works as a lock: a touch starts a duck or jump only at 255, and both set 254
// at once. One step of opacity is too small to notice on screen.
constexpr uint8_t kFree = 255;
constexpr uint8_t kBusy = 254;
// Obstacle opacities: not yet judged, judged, a judged stone left 250 behind.
constexpr uint8_t kUnjudged = 255;
constexpr uint8_t kJudged = 254;
constexpr uint8_t kLeftBehind = 253;
constexpr float kDuckBelowY = 340;  // a touch at or below ducks
constexpr float kWalkStep = 5;
constexpr float kMinX = -200;
constexpr float kMaxX = 916;
// Just inside kMaxX. A cat walking right from 914 reaches 919, is over 916 and is put back to 914,
// so it holds there.
constexpr float kMaxXSetBack = 914;
constexpr float kReturnMinX = 200;
constexpr float kWalkBackTime = 2;
constexpr float kDuckFreeAgain = 0.57f;
constexpr float kWoodEvery = 0.2f;
constexpr int kFirstWoodTag = 50;
constexpr float kJumpHeight = 150;
// Over 5 s this takes a node from x 1300 to -200, 300 units a second, while it sinks by 125. Wood
// and stones share it, so they keep pace with each other.
const Vec2 kSlopeRun(-1500, -125);

const Vec2 kCloudStart[Minigame6::kClouds] = {{1300, 710}, {1300, 650}, {1300, 600}};
const Vec2 kTreePlace[Minigame6::kTrees] = {{112, 230}, {697, 319}, {777, 324}};

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Uniform in [0, 1], both ends included.
float closedUnit()
{
    // The largest 32-bit value divides to exactly 1. The division is done in double because a
    // float cannot hold all 32 bits of the number.
    return float(double(randomU32()) / 4294967295.0);
}

} // namespace

const MiniGameValues Minigame6::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : Minigame6";
    v.vocal = "";
    v.keyBackDelay = 1.0f;
    return v;
}();

Scene* Minigame6::createScene()
{
    return MakeScene<Minigame6>();
}

Minigame6::~Minigame6() = default;

void Minigame6::beforeStep(InitStep step)
{
    // The burst layer comes before the top bar in this game.
    if (step != InitStep::TopBar)
        return;
    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, 1000);
}

void Minigame6::buildGame()
{
    buildScenery();
    buildStars();
    buildCat();
    Sprite* startingBee = createSprite(this, "bee01.png", Vec2(-100, 435), 0);
    startingBee->setTag(kBeeTag);
    startingBee->runAction(Sequence::create(DelayTime::create(7), RemoveSelf::create(), nullptr));
    Img_Arrow = createSprite(this, "Common_ArrowIndication.png", Vec2(1, 1), 100);
    Img_Arrow->setVisible(false);
}

void Minigame6::buildScenery()
{
    Img_Bg = createSprite(this, "Minigame6_bg.png", Vec2(512, 384));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(512, 768), false, false, 0)) {
        sky->setScaleX(DesignScaleX());
        sky->setScaleY(DesignScaleY());
    }
    Img_Fence = createSprite(this, "Minigame6_Fencepart.png", Vec2(512, 372));
    for (int i = 0; i < kClouds; ++i) {
        Cloud_Start[i] = kCloudStart[i];
        Img_Cloud[i] = createSprite(this, getFormatedString("Minigame6_cloud%d.png", i + 1), Cloud_Start[i], 0);
        DriftCloud(Img_Cloud[i], Cloud_Start[i], i);
    }
    for (int i = 0; i < kTrees; ++i) {
        Img_Tree[i] = createSprite(this, "Minigame6_tree.png", kTreePlace[i], 0);
        // Rotation turns about the anchor, so with the anchor at the foot the tree sways from its
        // base, one degree out and back every 2 s.
        Img_Tree[i]->setAnchorPoint(Vec2(0.5f, 0));
        Img_Tree[i]->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(1, 1), RotateBy::create(1, -1), nullptr)));
        Sprite* shadow = createSprite(Img_Tree[i], "General_shadow.png", Vec2(0, 10), -1);
        shadow->setScale(0.7f);
    }
}

void Minigame6::buildStars()
{
    for (int k = 0; k < kStars; ++k) {
        Img_Star[k] = createSprite(this, "Img_Star_1.png", Vec2(60 + 100.0f * k, 716), 0);
        if (isIphone5)
            Img_Star[k]->setScaleX(0.8f);
    }
}

void Minigame6::buildCat()
{
    Skl_Cat = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 1, Vec2(-300, 140), 6);
    Skl_Cat->setScale(0.32f);
    Skl_Cat->setTimeScale(1.2f);
    Skl_Cat->setAnimation(1, "MN_6_Run", false);
    // The run into view lasts 4 s, and only its end sets Is_Game_Started; until then a touch
    // cannot make the cat duck or jump. The rise in this move does not show, because slopeStep
    // sets y from x every frame.
    Skl_Cat->runAction(Sequence::create(MoveBy::create(4, Vec2(412, 150)),
                                        CallFunc::create([this] { Is_Game_Started = true; }), nullptr));
    HideDressup();
    Sprite* shadow = createSprite(Skl_Cat, "General_shadow.png", Vec2(0, 20), -1);
    shadow->setScale(3);
    // An invisible child of the cat, so it moves and scales with it. Both hit tests use this box
    // rather than the skeleton's own bounds.
    Img_Hit_Box = createSprite(Skl_Cat, "Minigam6_dummy.png", Vec2(30, 500), 0);
    Img_Hit_Box->setScale(3);
    Img_Hit_Box->setOpacity(0);
    Skl_Cat->setSkin("1");
    setDressup();
}

void Minigame6::scheduleGame()
{
    // Wood tags count up from 50, which keeps them clear of the bee's 10 and the stone's 20 that
    // getChildByTag looks for.
    Wood_Tag = kFirstWoodTag;
    runAction(RepeatForever::create(Sequence::create(DelayTime::create(kWoodEvery),
                                                     CallFunc::create([this] { Generate_Wood(); }), nullptr)));
}

void Minigame6::afterStep(InitStep step)
{
    // The per-frame work starts only at this step, when the nodes that update uses have been
    // built.
    if (step == InitStep::InputOn)
        scheduleUpdate();
}

void Minigame6::HideDressup()
{
    HideOutfitSlots(Skl_Cat);
}

void Minigame6::setDressup()
{
    DressInOutfit(Skl_Cat);
}

// ---- the world ------------------------------------------------------------------

void Minigame6::Generate_Wood()
{
    // Each piece lives 5 s and a new one comes every 0.2 s, so about 25 are on the layer at once.
    Sprite* wood = createSprite(this, "Minigame6_Wood.png", Vec2(1300, 240), 0);
    wood->setTag(Wood_Tag);
    Sprite* part = createSprite(wood, "Minigame6_Woodpart.png", Vec2(29, 33), 0);
    part->runAction(RepeatForever::create(RotateBy::create(0.4f + 0.2f * closedUnit(), -360)));
    Sprite* shadow = createSprite(wood, "General_shadow.png", Vec2(34, 25), -1);
    shadow->setScale(0.6f);
    // This move and the bob below run together: both are relative, and cocos2d-x adds such moves
    // up. RemoveSelf at the end also ends the endless bob, as a removed node loses its actions.
    wood->runAction(Sequence::create(MoveBy::create(5, kSlopeRun), RemoveSelf::create(), nullptr));
    // Even pieces bob upwards, odd ones downwards.
    float h = float(randomU32() % 6);
    if (Wood_Tag % 2 != 0)
        h = -h;
    wood->runAction(RepeatForever::create(JumpBy::create(0.3f, Vec2(0, 0), h, 1)));
    ++Wood_Tag;
    // Tried with every piece of wood, so once an obstacle is gone the next follows within about
    // 0.2 s.
    Generate_Enemy();
}

void Minigame6::Generate_Enemy()
{
    // The two tags act as one slot. A cleared obstacle still fills it until its own action removes
    // it, which spaces the obstacles out.
    if (getChildByTag(kBeeTag) || getChildByTag(kStoneTag))
        return;
    if (randomU32() % 2 != 0)
        makeStone();
    else
        makeBee();
}

void Minigame6::makeStone()
{
    Sprite* stone = createSprite(this, "Minigame6_stone.png", Vec2(1300, 280), 5);
    stone->setScale(0.8f);
    stone->setTag(kStoneTag);
    // With this anchor the stone's position is its left edge, the side that leads as it comes from
    // the right. judgeStone compares that x with the cat's.
    stone->setAnchorPoint(Vec2(0, 0.5f));
    // The 3 s pause after the run keeps the tag in use, so a stone that is not hit holds the slot
    // for 8 s.
    stone->runAction(
        Sequence::create(MoveBy::create(5, kSlopeRun), DelayTime::create(3), RemoveSelf::create(), nullptr));
    Sprite* shadow =
        createSprite(stone, "General_shadow.png", Vec2(stone->getContentSize().width / 2, 20), -1);
    shadow->setScale(0.7f);
}

void Minigame6::makeBee()
{
    Sprite* bee = createSprite(this, "bee01.png", Vec2(-200, 420), 5);
    bee->setScale(0.8f);
    bee->setTag(kBeeTag);
    // The anchor is on the right edge, the bee's front as it flies right, so its position is the
    // point that reaches the cat first.
    bee->setAnchorPoint(Vec2(1, 0.5f));
    Size size = bee->getContentSize();
    Sprite* shadow = createSprite(bee, "General_shadow.png", Vec2(size.width / 2, size.height / 2 - 300), 0);
    shadow->setScale(0.5f);
    bee->runAction(RepeatForever::create(
        Animate::create(FrameAnimation::createWithFiles({"bee01.png", "bee02.png"}, 0.1f))));
    // The looping sound has to be stopped by hand, since removing the bee would not end it. A bee
    // that is hit never gets to this step, so judgeBee stops the sound itself.
    bee->runAction(Sequence::create(MoveBy::create(4, Vec2(1500, 50)), DelayTime::create(3),
                                    CallFunc::create([this] { StopLoopingEffect(Bee_Sound_Id); }),
                                    RemoveSelf::create(), nullptr));
    // One id is enough because the slot allows a single bee at a time. The callback above reads
    // the member when it runs, by which time it is set.
    Bee_Sound_Id = StartLoopingEffect("Insect Bee Fly.mp3");
}

// ---- every frame ------------------------------------------------------------

void Minigame6::PlayAnim()
{
    // Adds to track 1 only when nothing waits behind the current animation, so the queue cannot
    // grow each frame. In a jump nothing is added: the jump plays out, and the runs are queued
    // once the state is running again.
    TrackEntry* current = Skl_Cat->getCurrent(1);
    if (current && Skl_Cat->hasQueued(1))
        return;
    if (Cat_State == kRunning) {
        for (const char* name : {"MN_6_Run", "MN_6_Run_EB", "MN_6_Run"})
            Skl_Cat->addAnimation(1, name, false, 0);
    } else if (Cat_State == kDucking) {
        Skl_Cat->addAnimation(1, "MN_6_Sit_Idle", false, 0);
    }
}

void Minigame6::update(float)
{
    // Order matters here: slope and walk first, then the limits, then the judging, so obstacles
    // are tested against the cat's final x for this frame.
    PlayAnim();
    slopeStep();
    walkStep();
    float x = Skl_Cat->getPositionX();
    if (x < kMinX)
        Skl_Cat->setPositionX(kMinX);
    else if (x > kMaxX)
        Skl_Cat->setPositionX(kMaxXSetBack);
    if (auto* bee = static_cast<Sprite*>(getChildByTag(kBeeTag)))
        judgeBee(bee);
    else if (auto* stone = static_cast<Sprite*>(getChildByTag(kStoneTag)))
        judgeStone(stone);
}

void Minigame6::slopeStep()
{
    // After the frame's actions: the drawn height always follows the slope.
    float x = Skl_Cat->getPositionX();
    if (Cat_State == kDucking) {
        // A ducking cat is carried left by 5 each frame, which is why duck stores the x to return
        // to. It also sits 10 lower than a running one: at x 368 the slope adds 33, giving y 153
        // instead of 163.
        x -= kWalkStep;
        Skl_Cat->setPosition(Vec2(x, x * 66 / 736 + 120));
    } else {
        Skl_Cat->setPositionY(x * 66 / 736 + 130);
    }
}

void Minigame6::walkStep()
{
    if (Cat_State == kDucking || !Is_Finger_Moving)
        return;
    float cx = Skl_Cat->getPositionX();
    float tx = Touch_Pos.x;
    float px = Prev_Touch_Pos.x;
    // The cat steps towards the finger only if the finger's last move headed away from the cat.
    // With the cat at 300, a move from 490 to 500 walks it right, while one from 510 to 500 does
    // nothing. The stored points stay in force when the finger rests, so the cat walks on until it
    // passes the finger or the touch ends.
    if (cx <= tx && px < tx)
        Skl_Cat->setPositionX(cx + kWalkStep);
    else if (cx > tx && px > tx)
        Skl_Cat->setPositionX(cx - kWalkStep);
}

bool Minigame6::inHitArea(Node* obstacle)
{
    // Tests the obstacle's position rather than its whole picture: the bee's right edge or the
    // stone's left edge, as their anchors are set.
    return isObjectIntersect(obstacle->getPosition(), Img_Hit_Box, this);
}

bool Minigame6::jumpTouches(Node* stone) const
{
    // The hit box as its parent reports it (the cat's own coordinates) against
    // a rectangle about the stone in the layer's.
    Vec2 s = stone->getPosition();
    return Img_Hit_Box->getBoundingBox().intersectsRect(Rect(s.x - 30, s.y - 25, 60, 50));
}

void Minigame6::judgeBee(Sprite* bee)
{
    // An obstacle counts once: any opacity other than 255 means it has been judged. With all five
    // stars lit nothing more is judged, so the win stands alone.
    if (bee->getOpacity() != kUnjudged || Star_Count > kStars - 1)
        return;
    // Ducking earns the star as soon as the bee's front is past the cat's x. The bee flies on,
    // marked as judged, so later frames pass over it.
    if (bee->getPositionX() > Skl_Cat->getPositionX() && Cat_State == kDucking) {
        bee->setOpacity(kJudged);
        StarAction(1);
    } else if (Cat_State != kDucking && inHitArea(bee)) {
        bee->setOpacity(kJudged);
        bee->removeFromParent();
        // Removing the bee cancelled the sequence that would have stopped its sound.
        StopLoopingEffect(Bee_Sound_Id);
        StarAction(0);
        play("Character Touch Mosquito.mp3");
    }
}

void Minigame6::judgeStone(Sprite* stone)
{
    float catX = Skl_Cat->getPositionX();
    // A judged stone is ignored until it is more than 250 behind, which keeps the jump just made
    // from being tested again. With the cat at 500, that is a stone left of 250.
    if (stone->getOpacity() == kJudged && stone->getPositionX() < catX - 250)
        stone->setOpacity(kLeftBehind);
    if (stone->getOpacity() == kUnjudged && Star_Count < kStars) {
        // Ahead of a jumping cat the stone is left undecided; any other state gets the plain hit
        // test. With the cat jumping at 400, a stone at 400 still waits and one at 395 goes to the
        // branch below, which settles it for good.
        if (stone->getPositionX() >= catX || Cat_State != kJumping) {
            if (Cat_State != kJumping && inHitArea(stone)) {
                stone->setOpacity(kJudged);
                stone->removeFromParent();
                StarAction(0);
            }
        } else {
            stone->setOpacity(kJudged);
            if (jumpTouches(stone)) {
                stone->removeFromParent();
                StarAction(0);
            } else {
                StarAction(1);
            }
        }
        return;
    }
    // A box from 100 left to 100 right of the cat and 500 high. For a cat at x 400 and y 166 it
    // spans x 300 to 500 and y 66 to 566.
    Rect around(catX - 100, Skl_Cat->getPositionY() - 100, 200, 500);
    if (stone->getOpacity() == kLeftBehind && around.intersectsRect(stone->getBoundingBox())) {
        // Run into after it was passed.
        stone->setOpacity(kJudged);
        stone->removeFromParent();
        StarAction(0);
    }
}

// ---- touches ------------------------------------------------------------------

bool Minigame6::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (!Is_Game_Started)
        return true;
    // While a move is under way a new touch starts nothing, but the arrow still appears at the
    // finger.
    if (Skl_Cat->getOpacity() == kFree) {
        if (Touch_Pos.y <= kDuckBelowY)
            duck();
        else
            jump();
    }
    Img_Arrow->setVisible(true);
    Img_Arrow->setFlippedY(Cat_State == kJumping);
    Img_Arrow->setPosition(Vec2(Touch_Pos.x, Touch_Pos.y + 50));
    return true;
}

void Minigame6::duck()
{
    Skl_Cat->setOpacity(kBusy);
    // Must be read before the duck starts pushing the cat left. Stopping the actions also ends a
    // walk back that is still running, which would otherwise pull against the duck.
    Return_X = int(Skl_Cat->getPositionX());
    Skl_Cat->stopAllActions();
    Skl_Cat->clearTracks();
    Cat_State = kDucking;
    Skl_Cat->setAnimation(1, "MN_6_Sit", true);
    play("Character Down.mp3");
}

void Minigame6::jump()
{
    play("Character Jump.mp3");
    Skl_Cat->setOpacity(kBusy);
    Return_X = int(Skl_Cat->getPositionX());
    Skl_Cat->stopAllActions();
    Skl_Cat->clearTracks();
    Cat_State = kJumping;
    Skl_Cat->setAnimation(1, "MN_6_jump", false);
    // The hop and the return to running share the animation's own length, so a longer or shorter
    // animation needs no change here.
    float d = GetAnimationDuration(Skl_Cat, "MN_6_jump");
    Skl_Cat->runAction(JumpBy::create(d, Vec2(0, 0), kJumpHeight, 1));
    // Timed on the layer, not on the cat: stopping the cat's actions would otherwise cancel this
    // step and leave the cat locked in the jumping state.
    runAction(Sequence::create(DelayTime::create(d), CallFunc::create([this] {
                                   Cat_State = kRunning;
                                   Skl_Cat->setOpacity(kFree);
                               }),
                               nullptr));
}

void Minigame6::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    Prev_Touch_Pos = convertToNodeSpace(touch->getPreviousLocation());
    HideTopBarForDrag();
    Img_Arrow->setPosition(Vec2(Touch_Pos.x, Touch_Pos.y + 50));
    // During a drag the flip follows the finger's height, although the cat changes its move only
    // on a new touch.
    Img_Arrow->setFlippedY(Touch_Pos.y > kDuckBelowY);
    Is_Finger_Moving = true;
}

void Minigame6::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    if (Ui_Layer)
        Ui_Layer->setVisible(true);
    if (!Is_Game_Started)
        return;
    Img_Arrow->setVisible(false);
    Is_Finger_Moving = false;
    float y = Skl_Cat->getPositionY();
    if (Cat_State == kDucking) {
        // Frees the cat even when a new move has begun since.
        runAction(Sequence::create(DelayTime::create(kDuckFreeAgain),
                                   CallFunc::create([this] { Skl_Cat->setOpacity(kFree); }), nullptr));
        Skl_Cat->setOpacity(kFree);
        Skl_Cat->clearTracks();
        Skl_Cat->setAnimation(1, "MN_6_get up", false);
        // The cat never walks back to less than 200: one that ducked at 150 returns to 200. Only
        // the x of this move lasts, as slopeStep sets the height.
        if (Return_X < kReturnMinX)
            Return_X = int(kReturnMinX);
        Skl_Cat->runAction(MoveTo::create(kWalkBackTime, Vec2(float(Return_X), y)));
        Cat_State = kRunning;
    } else if (Return_X < kReturnMinX) {
        // For a touch that ends without a duck, this brings a cat whose last move began left of
        // 200 forward. Storing 200 keeps later releases from repeating it.
        Return_X = int(kReturnMinX);
        Skl_Cat->runAction(MoveTo::create(kWalkBackTime, Vec2(kReturnMinX, y)));
    }
}

// ---- stars --------------------------------------------------------------------

void Minigame6::StarAction(int earned)
{
    if (!earned) {
        // The count is taken once, because putOutStar lowers Star_Count as the steps run. With
        // three lit, the third goes out at once, the second after 0.25 s and the first after 0.5
        // s.
        int lit = Star_Count;
        for (int i = 0; i < lit; ++i)
            Img_Star[lit - 1 - i]->runAction(Sequence::create(
                DelayTime::create(0.25f * i), CallFunc::create([this] { putOutStar(); }), nullptr));
        return;
    }
    if (Star_Count >= kStars)
        return;
    Sprite* star = Img_Star[Star_Count];
    star->runAction(Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 1), nullptr));
    star->runAction(ImageChange::create("Img_Star_2.png", 0.1f));
    star->runAction(SoundAction::create("Star Collect.mp3", 1.5f, 0));
    // Counted at once, before the picture has changed, so another call straight after would take
    // the next star.
    ++Star_Count;
    if (Star_Count == kStars)
        win();
}

void Minigame6::putOutStar()
{
    // An earlier hit's steps may have put every star out already.
    if (Star_Count == 0)
        return;
    Sprite* star = Img_Star[Star_Count - 1];
    AddParticle(this, "powderDust.plist", star->getPosition(), false, true, 0);
    star->setTexture("Img_Star_1.png");
    play("Star Remove.mp3");
    --Star_Count;
}

void Minigame6::win()
{
    YouWonAfter(this, 1.0f);
    // Leaves 2 s after the fifth star. All effects are stopped first so that a bee still flying
    // does not hum on into the next scene.
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([] {
                                   SimpleAudioEngine::getInstance()->stopAllEffects();
                                   levelcompleted = true;
                                   Director::getInstance()->replaceScene(CommonScreen::createScene());
                               }),
                               nullptr));
    Particle_Layer->ResetParticle(true, Vec2(100000, 100000), 0.5f);
}

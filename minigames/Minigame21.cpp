/*
 * Plays a memory game in turns: Random_Popup shows three items, sinks them into three holes and
 * then lets the cat think of one of them. The player drags the shovel to a hole, lets go and taps
 * the hole; tryDig checks the tap and dig compares the item there with Wanted_Number. Each dig
 * short of the winning one schedules a reaction and the next turn, so a turn lasts until somebody
 * digs. Img_Tree's opacity doubles as the lock that keeps a second dig out between turns.
 */
#include "minigames/Minigame21.h"

#include "minigames/CatDressing.h"
#include "minigames/CommonScreen.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

const Vec2 kParked(100000, 100000);
// Opacities used as a flag on Img_Tree: 254 looks the same as 255 but makes tryDig refuse.
constexpr uint8_t kReady = 255;
constexpr uint8_t kBusy = 254;
constexpr float kTurnEvery = 2.0f;
constexpr float kReaction = 0.8f;
const Vec2 kHoleAt[Minigame21::kHoles] = {{145, 194}, {427, 194}, {713, 194}};
const Vec2 kItemAt[Minigame21::kHoles] = {{145, 494}, {427, 494}, {713, 494}};
const Vec2 kCloudAt[Minigame21::kHoles] = {{1300, 710}, {1300, 650}, {1300, 600}};
const Vec2 kDigOrigin[Minigame21::kHoles] = {{80, 220}, {365, 220}, {645, 220}};
const Size kDigSize(120, 40);
const Rect kCatBox(875, 190, 110, 250);

const StarEarn kStarEarn{StarEarn::Show::SwellImageChange, 0.1f, 1.5f};

void play(const char* file)
{
    MiniGameFrame::PlayEffect(file);
}

int oneToThree()
{
    return 1 + int(randomU32() % 3);
}

const char* itemImage(int n)
{
    return getFormatedString("Minigame21_Item%d.png", n);
}

// Turns there and back by the same angle, so the tree doesn't drift however long it runs.
void sway(Node* tree, float first)
{
    tree->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(0.4f, first), RotateBy::create(0.4f, -first), nullptr)));
}

} // namespace

const MiniGameValues Minigame21::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : Minigame21";
    v.keyBackDelay = 1.0f;
    return v;
}();

Scene* Minigame21::createScene()
{
    return MakeScene<Minigame21>();
}

Minigame21::~Minigame21() = default;

// Item_Pos and Cloud_Start are filled first because buildHoles and buildScenery read them.
void Minigame21::buildGame()
{
    Particle_Layer = AddBurstLayer(this, 1000);
    Item_Pos.assign(std::begin(kItemAt), std::end(kItemAt));
    for (int i = 0; i < kHoles; ++i)
        Cloud_Start[i] = kCloudAt[i];
    buildScenery();
    buildHoles();
    Img_MoveItem = createSprite(this, "Minigame21_MoveItem.png", Vec2(512, 384), 10);
    // Anchored near the bottom, so the sprite's position is that of the blade, which tryDig tests.
    // The starting angle of -7 is what carryShovel gives at x 512, so picking it up there causes
    // no jump.
    Img_MoveItem->setAnchorPoint(Vec2(0.4f, 0));
    Img_MoveItem->setRotation(-7);
    Img_Thinking = createSprite(this, "Minigame21_thinking.png", Vec2(767, 543), 0);
    Img_Thinking->setScale(0);
    Size bubble = Img_Thinking->getContentSize();
    Img_Thinking_Item =
        createSprite(Img_Thinking, itemImage(1), Vec2(bubble.width / 2 - 30, bubble.height / 2 + 30), 0);
    Img_Thinking_Item->setScale(0.8f);
    std::vector<Vec2> stars;
    for (int i = 0; i < kStars; ++i)
        stars.push_back(Vec2(60.0f + 100 * i, 716));
    BuildStarRow(this, starRow(), stars, 0, DesignScaleX(), DesignScaleY());
    buildCat();
    Star_Count = 0;
    Is_Carrying = false;
}

void Minigame21::scheduleGame()
{
    scheduleOnce(schedule_selector(Minigame21::Random_Popup), kTurnEvery);
}

// update starts with input, so neither the carrying nor the cat's idle queue runs before that
// step.
void Minigame21::afterStep(InitStep step)
{
    if (step == InitStep::InputOn)
        scheduleUpdate();
}

void Minigame21::buildScenery()
{
    Img_Bg = createSprite(this, "Minigame21_bg.png", Vec2(512 * DesignScaleX(), 384 * DesignScaleY()));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(512, 768), false, false, 0)) {
        sky->setScaleX(DesignScaleX());
        sky->setScaleY(DesignScaleY());
    }
    for (int i = 0; i < kHoles; ++i) {
        Img_Cloud[i] = createSprite(this, "Minigame21_cloud.png", Cloud_Start[i]);
        DriftCloud(Img_Cloud[i], Cloud_Start[i], i);
    }
    Img_Tree = createSprite(this, "Minigame21_tree.png", Vec2(-30, 345));
    // Anchored at the foot, so swaying turns the tree about the ground.
    Img_Tree->setAnchorPoint(Vec2(0, 0));
    sway(Img_Tree, 1);
    Img_Tree2 = createSprite(this, "Minigame21_tree2.png", Vec2(3105, 345));
    Img_Tree2->setAnchorPoint(Vec2(1, 0));
    sway(Img_Tree2, -1);
    createSprite(this, "Minigame21_BgPart.png", kParked);
    createSprite(this, "Minigame21_Parrt.png", Vec2(512, 445));
}

void Minigame21::buildHoles()
{
    for (int i = 0; i < kHoles; ++i) {
        Img_DigBack[i] = createSprite(this, "Minigame21_DigBack.png", kHoleAt[i]);
        Img_UpPart[i] = createSprite(this, "Minigame21_UpPart.png", kHoleAt[i], 5);
        Img_DigClose[i] = createSprite(this, "Minigame21_DigClose.png", kHoleAt[i]);
        Img_DigClose[i]->setVisible(false);
        Img_Item[i] = createSprite(this, itemImage(i + 1), Item_Pos[i], 11);
        Img_Item[i]->setScale(0);
    }
}

void Minigame21::buildCat()
{
    Skl_Cat = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 1, Vec2(931, 194), 5);
    Skl_Cat->setScaleX(-0.32f);
    Skl_Cat->setScaleY(0.32f);
    Skl_Cat->setAnimation(1, "Idle", false);
    Skl_Cat->setSkin("1");
    setDressup();
    Sprite* shadow = createSprite(Skl_Cat, "General_shadow.png", Vec2(5, 5), -1);
    shadow->setScale(4);
}

StarRow Minigame21::starRow()
{
    return StarRow{Img_Star, kStars, kImgStars};
}

void Minigame21::setDressup()
{
    DressInOutfit(Skl_Cat);
}

void Minigame21::HideDressup()
{
    HideOutfitSlots(Skl_Cat);
}

// Redraws the second number until it differs from the first, then the third until it differs from
// both: {2, 2, 3} may become {2, 3, 3} and then must end as {2, 3, 1}. The holes thus hold 1, 2
// and 3 in some order, so whichever number is wanted lies in exactly one of them.
void Minigame21::random_array_check()
{
    for (;;) {
        int* a = Object_Number;
        if (a[1] == a[0])
            a[1] = oneToThree();
        else if (a[2] == a[0] || a[2] == a[1])
            a[2] = oneToThree();
        else
            return;
    }
}

// The delays form one timeline: the items pop up at 0.1 s, begin to sink at 0.9 and are down at
// 1.6, the holes close at 1.7, the thought bubble appears at 1.75 and the tree unlocks digging at
// 1.8. A change to one delay has to keep this order.
void Minigame21::Random_Popup(float)
{
    Img_Thinking->setScale(0);
    for (int& n : Object_Number)
        n = oneToThree();
    random_array_check();
    for (int i = 0; i < kHoles; ++i)
        log("Uniq_Number[%d]====%d", i + 1, Object_Number[i]);
    // At 12 the lips cover the items, which are at 11, so these seem to sink into the holes. Once
    // they are down the lips go to 9, and an item dug up later rises in front of them.
    for (Sprite* lip : Img_UpPart)
        lip->setLocalZOrder(12);
    for (int i = 0; i < kHoles; ++i) {
        // The last turn left the items low: 494 - 285 = 209, or 209 + 135 = 344 for the one dug
        // up.
        Img_Item[i]->setPosition(Item_Pos[i]);
        Img_Item[i]->runAction(Sequence::create(
            ImageChange::create(itemImage(Object_Number[i]), 0), DelayTime::create(0.1f),
            EaseElasticOut::create(ScaleTo::create(0.3f, 0.8f), 0.5f), DelayTime::create(0.5f),
            MoveBy::create(0.7f, Vec2(0, -285)), ScaleTo::create(0, 0), CallFunc::create([this] {
                for (Sprite* lip : Img_UpPart)
                    lip->setLocalZOrder(9);
            }),
            nullptr));
        Img_DigClose[i]->runAction(Sequence::create(Hide::create(), DelayTime::create(1.7f), Show::create(), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(0.1f), SoundAction::create("Objects PopUp.mp3", 0.52f, 0), nullptr));
    Wanted_Number = oneToThree();
    Img_Thinking_Item->runAction(ImageChange::create(itemImage(Wanted_Number), 0));
    Img_Thinking->runAction(Sequence::create(
        DelayTime::create(1.75f),
        Spawn::create(EaseElasticOut::create(ScaleTo::create(0.3f, 1), 0.5f),
                      SoundAction::create("thinking pop up.mp3", 0.4f, 0), nullptr),
        nullptr));
    // A FadeIn of no length acts as a delayed return to opacity 255, which ends the lock set by
    // dig.
    Img_Tree->runAction(Sequence::create(DelayTime::create(1.8f), FadeIn::create(0), nullptr));
}

void Minigame21::update(float)
{
    if (Is_Carrying)
        carryShovel();
    PlayAnim();
}

// The tilt comes from the x of the previous frame: -7 at 512, -27 at 912, +13 at 112. A finger
// past a limit puts the blade slightly inside it, so y 100 gives 208. The lowest blade height
// still allows the dig boxes, which start at y 220.
void Minigame21::carryShovel()
{
    Img_MoveItem->setRotation(-((Img_MoveItem->getPositionX() - 512) / 20 + 7));
    Img_MoveItem->setPosition(Touch_Pos);
    Vec2 p = Img_MoveItem->getPosition();
    if (p.y < 205)
        p.y = 208;
    else if (p.y > 540)
        p.y = 536;
    if (p.x < 25)
        p.x = 28;
    else if (p.x > 1000)
        p.x = 996;
    Img_MoveItem->setPosition(p);
}

// The idles are appended, not set, so a tap, happy or sad clip that is playing finishes first. The
// queue check keeps them from piling up every frame.
void Minigame21::PlayAnim()
{
    if (Skl_Cat->hasQueued(1) || Skl_Cat->getOpacity() != 255)
        return;
    for (const char* idle : {"Idle_Normal_Eyebrow", "Idle_Normal_Eyebrow_EB", "Idle_Normal_Eyebrow"})
        Skl_Cat->addAnimation(1, idle, false, 0);
}

bool Minigame21::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // A shovel still hopping from a dig can't be picked up, as carryShovel would fight its JumpBy
    // over the position.
    if (boxHoldsPoint(Img_MoveItem->getBoundingBox(), Touch_Pos) && Img_MoveItem->getNumberOfRunningActions() == 0) {
        play("Tap Button.mp3");
        Is_Carrying = true;
    } else {
        tapCat();
    }
    for (int k = 0; k < kHoles; ++k)
        Dig_Rect[k] = Rect(kDigOrigin[k], kDigSize);
    // Tried on every touch, even one that has just picked up the shovel; the break limits a tap to
    // one hole.
    for (int k = 0; k < kHoles; ++k)
        if (tryDig(k))
            break;
    return true;
}

bool Minigame21::tapCat()
{
    if (!boxHoldsPoint(kCatBox, Touch_Pos) || Skl_Cat->getOpacity() != 255)
        return false;
    Skl_Cat->runAction(FadeIn::create(3));
    Skl_Cat->clearTracks();
    if (randomU32() % 3 == 2) {
        Skl_Cat->setAnimation(1, "Tap_1", false);
        play("Cat_Tap_1.mp3");
    } else {
        Skl_Cat->setAnimation(1, "Tap_2", false);
        play("Cat_Tap_2.mp3");
    }
    return true;
}

bool Minigame21::tryDig(int k)
{
    // Before the first turn nothing is buried or wanted (both 0): no dig may count.
    if (Wanted_Number == 0)
        return false;
    // Three things must agree: the finger is on the hole, the lock is open, and the blade already
    // lies in that hole's dig box. For the first hole that box runs from x 80 to 200 and y 220 to
    // 260.
    if (!boxHoldsPoint(Img_DigBack[k]->getBoundingBox(), Touch_Pos) || Img_Tree->getOpacity() != kReady ||
        !boxHoldsPoint(Dig_Rect[k], Img_MoveItem->getPosition()))
        return false;
    dig(k);
    return true;
}

void Minigame21::dig(int k)
{
    play("Shovel Dig.mp3");
    Vec2 blade = Img_MoveItem->getPosition();
    if (ParticleSystemQuad* dust = AddParticle(this, "DigParticle.plist", blade, false, false, 10000))
        dust->setOpacity(200);
    // Locks digging until 1.8 s into the next turn, 2 + 1.8 = 3.8 s from now. Dropping the shovel
    // here keeps update from overriding the hop that follows.
    Img_Tree->setOpacity(kBusy);
    Is_Carrying = false;
    Img_MoveItem->runAction(JumpBy::create(0.3f, Vec2(0, 0), -40, 1));
    Img_DigClose[k]->runAction(Sequence::create(DelayTime::create(0.1f), Hide::create(), nullptr));
    // The item was shrunk to 0 after sinking, so it is brought back to size before it rises.
    Img_Item[k]->runAction(Sequence::create(ScaleTo::create(0, 0.8f), MoveBy::create(0.5f, Vec2(0, 135)), nullptr));
    // A wrong hole costs no star; it only brings the sad reaction and a new turn.
    if (Object_Number[k] != Wanted_Number) {
        scheduleOnce(schedule_selector(Minigame21::SadAnimation), kReaction);
        scheduleOnce(schedule_selector(Minigame21::Random_Popup), kTurnEvery);
        return;
    }
    EarnStar(this, starRow(), Star_Count, kStarEarn);
    // Checked after EarnStar, which is handed the count. The winning dig returns before
    // Random_Popup is scheduled, so no new turn starts under the ending.
    if (Star_Count == kStars) {
        win();
        return;
    }
    scheduleOnce(schedule_selector(Minigame21::HappyAnimation), kReaction);
    scheduleOnce(schedule_selector(Minigame21::Random_Popup), kTurnEvery);
}

// The happy clip starts at 0.8 s, the items and bubble vanish at 2 s and the scene changes at 4 s.
void Minigame21::win()
{
    runAction(Sequence::create(DelayTime::create(2), SoundAction::create("you won.mp3", 1.3f, 0), nullptr));
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this] {
                                   Img_Thinking->setScale(0);
                                   for (Sprite* item : Img_Item)
                                       item->setScale(0);
                               }),
                               DelayTime::create(2), CallFunc::create([] {
                                   levelcompleted = true;
                                   Director::getInstance()->replaceScene(CommonScreen::createScene());
                               }),
                               nullptr));
    if (Particle_Layer)
        Particle_Layer->ResetParticle(true, kParked, 2);
    scheduleOnce(schedule_selector(Minigame21::HappyAnimation), kReaction);
}

// Clearing the tracks drops the queued idles, so the reaction starts at once; PlayAnim queues new
// ones behind it.
void Minigame21::HappyAnimation(float)
{
    Skl_Cat->clearTracks();
    if (randomU32() & 1) {
        Skl_Cat->setAnimation(1, "Happy_1", false);
        play("Cat_Happy_1.mp3");
    } else {
        Skl_Cat->setAnimation(1, "Happy_2", false);
        play("Cat_Happy_2.mp3");
    }
}

void Minigame21::SadAnimation(float)
{
    Skl_Cat->clearTracks();
    if (randomU32() % 3 == 2) {
        Skl_Cat->setAnimation(1, "Angry", false);
        play("Cat_Angry.mp3");
    } else {
        Skl_Cat->setAnimation(1, "Sad", false);
        play("Cat_Sad.mp3");
    }
}

// Only stores the point; carryShovel applies it in the next update, where the limits are kept.
void Minigame21::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    HideTopBarForDrag();
}

// Letting go leaves the shovel where it is and digs nothing; the dig comes with the next touch on
// the hole.
void Minigame21::onTouchesEnded(Touch* touch, Event* event)
{
    Ui_Layer->setVisible(true);
    Is_Carrying = false;
    MiniGameFrame::onTouchesEnded(touch, event);
}

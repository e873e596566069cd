/*
 * Runs the dive as a simulation stepped once a frame: buildGame lays out the sea, diver, coins,
 * shark and stars, and checkBg_Position then moves and compares them until all stars are lit. The
 * sea is two layers that scroll together, while the diver, shark, coins and stars belong to the
 * game layer and use screen coordinates, so depth is World_Layer's y and the diver's y taken
 * together. Touches start timed actions and set Target_X, which the frame steps pick up. Node tags
 * and counts of running actions serve as state between the two.
 */
#include "minigames/Minigame11_TeasureDive.h"

#include <algorithm>
#include <cmath>

#include "minigames/CommonScreen.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

const Vec2 kParked(100000, 100000);
// kBusy marks a diver in a clip or a shark between crossings. kEarned is the same number but is
// put on stars alone, so the two meanings don't meet.
constexpr int kBusy = 10;
constexpr int kFree = 1;
constexpr int kEarned = 10;
// Amounts per frame, not per second: an untouched view goes from surface to floor in 1550 / 5 =
// 310 frames, the diver from kDiverTop to kPickUpBelow in 200 / 2 = 100.
constexpr float kSinkView = 5;
constexpr float kSinkDiver = 2;
constexpr float kSharkStep = 3;
constexpr float kSharkLeftBound = -600;
constexpr float kSharkRightBound = 1600;
constexpr float kSteerStep = 5;
constexpr float kDiverLeft = 170;
constexpr float kDiverRight = 950;
constexpr float kDiverTop = 300;
constexpr float kDiverBottom = 60;
constexpr float kPickUpBelow = 100;
constexpr float kDeliverAbove = 280;
constexpr float kStroke = 0.3f;
constexpr float kSharkSafe = 4.0f;
constexpr float kToDegrees = 57.29578f;
constexpr const char* kBag = "Coin_bg";

void play(const char* file)
{
    MiniGameFrame::PlayEffect(file);
}

// For ever: up 10 in 1 s, down 10 in 1 s.
void bob(Node* node)
{
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, Vec2(0, 10)), MoveBy::create(1, Vec2(0, -10)), nullptr)));
}

} // namespace

const MiniGameValues Minigame11_TeasureDive::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft: Minigame11_TeasureDive";
    v.hidePromotions = false;
    v.topBar = {44, 0.9f};
    v.squeezeWiden = 1.3f;
    return v;
}();

Scene* Minigame11_TeasureDive::createScene()
{
    return MakeScene<Minigame11_TeasureDive>();
}

Minigame11_TeasureDive::~Minigame11_TeasureDive() = default;

// move_Fish needs the shark that buildShark makes. Target_X copies the diver's start x, so steer
// holds the diver still until the first touch instead of pulling it towards 0.
void Minigame11_TeasureDive::buildGame()
{
    buildSea();
    buildDiver();
    for (Sprite*& coin : Img_Coin)
        coin = createSprite(this, "Minigame11_Coin.png", kParked);
    buildShark();
    Target_X = Skl_Diver->getPositionX();
    move_Fish();
    buildStars();
    // The bubbles loop for the whole dive; the frame stops them however the game is left.
    Bubble_Sound_Id = StartLoopingEffect("Water bubble.mp3");
}

void Minigame11_TeasureDive::scheduleGame()
{
    schedule(schedule_selector(Minigame11_TeasureDive::checkBg_Position));
}

// Children of the game layer with a z below 2 show between the two sea layers. Positions are in
// sea coordinates: the boat at y 2115 appears at 2115 - 1550 = 565 while the view is at the
// surface.
void Minigame11_TeasureDive::buildSea()
{
    World_Layer = Layer::create();
    World_Layer->setPosition(Vec2(0, kSurfaceY));
    addChild(World_Layer, 0);
    Front_Layer = Layer::create();
    Front_Layer->setPosition(Vec2(0, kSurfaceY));
    addChild(Front_Layer, 2);

    Img_Sky = createSprite(World_Layer, "Minigame11_Sky.png", Vec2(512, 2000));
    Img_Water = createSprite(World_Layer, "Minigame11_Water.png", Vec2(512, 1080));
    createSprite(World_Layer, "Minigame11_Water_Wave1.png", Vec2(345, 2103));
    createSprite(World_Layer, "Minigame11_Water_Wave1.png", Vec2(345, 2040), 10);
    bob(createSprite(World_Layer, "Minigame11_Boat.png", Vec2(873, 2115)));
    bob(createSprite(World_Layer, "Minigame11_Coin_Tijori2.png", Vec2(851, 2161)));
    Img_Rope = createSprite(World_Layer, "Minigame11_Line.png", Vec2(770, 2120), 1);
    // Anchored at the top, so hangRope can turn and stretch the rope without shifting its end at
    // the boat.
    Img_Rope->setAnchorPoint(Vec2(0.5f, 1));
    Sprite* floor = createSprite(World_Layer, "Minigame11_Bottom.png", Vec2(512, 215));
    floor->setScaleX(1.8f * DesignScaleX());
    WaterWobble(floor, 1.8f, 0.15f, 0.1f);
    createSprite(World_Layer, "Minigame11_Coin_Tijori1.png", Vec2(506, 296));
    Img_Water_Top = createSprite(Front_Layer, "Minigame11_Water_Up.png", Vec2(512, 1055), 10);
}

void Minigame11_TeasureDive::buildDiver()
{
    Skl_Diver = createSkeletonAnimation(this, "11TreasureDive.json", "11TreasureDive.atlas", 1, Vec2(512, 450), 0);
    Skl_Diver->setScaleX(0.8f * DesignScaleX());
    Skl_Diver->setScaleY(0.8f * DesignScaleY());
    Skl_Diver->setTag(kFree);
    HideSlotSubStr(Skl_Diver, kBag);
    Prtcl_Bubble = AddParticle(Skl_Diver, "Prtcl_Bubble_Minigame11.plist", Vec2(0, 350), false, false, -1);
    if (Prtcl_Bubble)
        Prtcl_Bubble->setPositionType(ParticleSystem::PositionType::GROUPED);
}

// move_Fish sets the real position later. The endless swim keeps an action running on the shark,
// so swimShark goes by the tag and not by the action count.
void Minigame11_TeasureDive::buildShark()
{
    Skl_Shark = createSkeletonAnimation(this, "Fish.json", "Fish.atlas", 1, Vec2(), 1);
    Skl_Shark->setScaleX(DesignScaleX());
    Skl_Shark->setScaleY(DesignScaleY());
    Skl_Shark->setTag(kFree);
    float swim = GetAnimationDuration(Skl_Shark, "Swim_EB");
    Skl_Shark->runAction(RepeatForever::create(
        Sequence::create(SetAnimation::create(Skl_Shark, "Swim_EB", false), DelayTime::create(swim),
                         SetAnimation::create(Skl_Shark, "Swim_EB", false), DelayTime::create(swim), nullptr)));
}

// Each full star lies on its empty one at scale 0 and grows when earned; the kEarned tag, not the
// scale, decides whether it counts.
void Minigame11_TeasureDive::buildStars()
{
    for (int i = 0; i < kStars; ++i) {
        Vec2 at(60.0f + 100 * i - I5_Width, 710);
        Img_Star_Empty[i] = createSprite(this, "MiniGame15_star2.png", at);
        Img_Star_Full[i] = createSprite(this, "MiniGame15_star.png", at);
        Img_Star_Full[i]->setScale(0);
    }
}

// Reaches 200 to the left but 100 to the right. With SharkBox 100 wide on either side, a diver at
// x 512 can be hit while the shark's x is between 212 and 712.
Rect Minigame11_TeasureDive::DiverBox() const
{
    Vec2 d = Skl_Diver->getPosition();
    return Rect(d.x - 200, d.y, 300, 150);
}

Rect Minigame11_TeasureDive::SharkBox() const
{
    Vec2 s = Skl_Shark->getPosition();
    return Rect(s.x - 100, s.y - 70, 200, 150);
}

// Even passes enter from the left, odd ones from the right. The sign of scaleX mirrors the picture
// and is also what swimShark reads as the direction, so side and sign must change together.
void Minigame11_TeasureDive::move_Fish()
{
    int n = Shark_Passes++;
    float y = 150 + 300 * random01();
    if (n % 2 == 1) {
        Skl_Shark->setScaleX(-DesignScaleX());
        Skl_Shark->setPosition(Vec2(1800, y));
    } else {
        Skl_Shark->setScaleX(DesignScaleX());
        Skl_Shark->setPosition(Vec2(-800, y));
    }
}

void Minigame11_TeasureDive::setSeaY(float y)
{
    World_Layer->setPositionY(y);
    Front_Layer->setPositionY(y);
}

// The order counts: sink and steer move first, keepInBounds puts sea and diver back on the exact
// limits, and pickUp and the delivery then compare with those limits.
void Minigame11_TeasureDive::checkBg_Position(float)
{
    sink();
    swimShark();
    idle();
    steer();
    keepInBounds();
    pickUp();
    // Normally met during a stroke: in a frame without one, sink has just raised a view at -1550
    // to -1545. Coming up from the floor takes 1550 / 50 = 31 strokes, plus those that make up for
    // sinking.
    if (Skl_Diver->getPositionY() >= kDeliverAbove && World_Layer->getPositionY() <= kSurfaceY && Is_Carrying) {
        play("particle 1.mp3");
        coin_Particles();
        Is_Carrying = false;
    }
    sharkHit();
    hangRope();
}

// An action running on World_Layer is a stroke; sinking waits for it so as not to eat into the
// lift.
void Minigame11_TeasureDive::sink()
{
    if (World_Layer->getNumberOfRunningActions() > 0)
        return;
    setSeaY(World_Layer->getPositionY() + kSinkView);
    Skl_Diver->setPositionY(Skl_Diver->getPositionY() - kSinkDiver);
}

// A crossing is 2400 / 3 = 800 steps, from -800 to 1600 or from 1800 to -600. The busy tag then
// holds the shark at its new start for 0.2 s.
void Minigame11_TeasureDive::swimShark()
{
    if (Skl_Shark->getTag() == kBusy)
        return;
    float x = Skl_Shark->getPositionX();
    bool left = Skl_Shark->getScaleX() < 0;
    if (left && x > kSharkLeftBound) {
        Skl_Shark->setPositionX(x - kSharkStep);
    } else if (!left && x < kSharkRightBound) {
        Skl_Shark->setPositionX(x + kSharkStep);
    } else {
        move_Fish();
        Skl_Shark->setTag(kBusy);
        Skl_Shark->runAction(Sequence::create(DelayTime::create(0.2f), TagChange::create(kFree), nullptr));
    }
}

// The DelayTime only keeps the action count above zero for the length of the clip, so Idle
// restarts when it ends. Strokes and scripted clips run actions too, which keeps Idle from cutting
// them short.
void Minigame11_TeasureDive::idle()
{
    if (Skl_Diver->getNumberOfRunningActions() > 0)
        return;
    Skl_Diver->clearTracks();
    Skl_Diver->setAnimation(1, "Idle", false);
    Skl_Diver->runAction(DelayTime::create(GetAnimationDuration(Skl_Diver, "Idle")));
}

// Closes in without overshooting: from 512 towards 520, x becomes 517, then min(522, 520) = 520,
// and then stays. A target of 1000 leaves the diver at 950.
void Minigame11_TeasureDive::steer()
{
    float x = Skl_Diver->getPositionX();
    if (x < Target_X)
        x = std::min(std::min(x + kSteerStep, Target_X), kDiverRight);
    else
        x = std::max(std::max(x - kSteerStep, Target_X), kDiverLeft);
    Skl_Diver->setPositionX(x);
}

void Minigame11_TeasureDive::keepInBounds()
{
    float sea = World_Layer->getPositionY();
    if (sea <= kSurfaceY)
        setSeaY(kSurfaceY);
    if (sea >= kFloorY)
        setSeaY(kFloorY);
    float y = Skl_Diver->getPositionY();
    if (y >= kDiverTop)
        Skl_Diver->setPositionY(kDiverTop);
    if (y <= kDiverBottom)
        Skl_Diver->setPositionY(kDiverBottom);
}

// All actions are stopped first because a TagChange left from an earlier clip would free the diver
// in the middle of this one. This also ends a stroke's lift of the diver, but not of the sea.
void Minigame11_TeasureDive::playScripted(const char* animation)
{
    Skl_Diver->stopAllActions();
    Skl_Diver->setTag(kBusy);
    Skl_Diver->clearTracks();
    Skl_Diver->setAnimation(1, animation, false);
    Skl_Diver->runAction(Sequence::create(DelayTime::create(GetAnimationDuration(Skl_Diver, animation)),
                                          TagChange::create(kFree), nullptr));
}

void Minigame11_TeasureDive::pickUp()
{
    if (Skl_Diver->getPositionY() > kPickUpBelow || World_Layer->getPositionY() < kFloorY || Is_Carrying ||
        Skl_Diver->getTag() == kBusy)
        return;
    play("Coins Collect.mp3");
    // Set at once, though the bag is not visible yet: the flag, not the picture, decides about
    // delivery and loss.
    Is_Carrying = true;
    playScripted("Tap_3");
    float half = GetAnimationDuration(Skl_Diver, "Tap_3") / 2;
    // Must come after playScripted, which would stop it. A shark hit before the halfway point
    // stops it through its own playScripted, so no bag appears on a diver who has just lost it.
    Skl_Diver->runAction(Sequence::create(DelayTime::create(half),
                                          CallFunc::create([this] { ShowSlotSubStr(Skl_Diver, kBag); }), nullptr));
}

void Minigame11_TeasureDive::sharkHit()
{
    if (Is_Shark_Safe || !DiverBox().intersectsRect(SharkBox()))
        return;
    play("Shark Attack.mp3");
    HideSlotSubStr(Skl_Diver, kBag);
    playScripted("Tap_2");
    if (Is_Carrying) {
        coinBurst();
        Is_Carrying = false;
    }
    // Stars go out from the right, 0.2 s apart: three earned stars wait 0.3, 0.5 and 0.7 s.
    // Unearned ones add no delay.
    float delay = 0.3f;
    for (int i = kStars - 1; i >= 0; --i) {
        Sprite* star = Img_Star_Full[i];
        if (star->getTag() != kEarned)
            continue;
        star->setTag(1);
        star->runAction(Sequence::create(
            DelayTime::create(delay),
            Spawn::create(ScaleTo::create(0.1f, 0, 0), SoundAction::create("star lost.mp3", 0.3f, 1), nullptr),
            nullptr));
        delay += 0.2f;
    }
    Is_Shark_Safe = true;
    // Timed on the game layer: on the diver, the next playScripted would stop it and leave
    // Is_Shark_Safe set.
    runAction(Sequence::create(DelayTime::create(kSharkSafe), CallFunc::create([this] { Is_Shark_Safe = false; }),
                               nullptr));
}

// The rope's top lies in World_Layer, so it is first brought into the diver's space. The picture
// hangs down from its anchor: a helmet straight below gives 180 + 180, a full turn and so no tilt,
// and one 100 left and 100 below gives -135 + 180 = 45 degrees clockwise.
void Minigame11_TeasureDive::hangRope()
{
    Vec2 top = convertToNodeSpace(World_Layer->convertToWorldSpace(Img_Rope->getPosition()));
    Vec2 diver = Skl_Diver->getPosition();
    Vec2 helmet(diver.x - 40, diver.y + 200);
    Vec2 d = helmet - top;
    Img_Rope->setRotation(std::atan2(d.x, d.y) * kToDegrees + 180);
    float height = Img_Rope->getContentSize().height;
    if (height > 0)
        Img_Rope->setScaleY(d.length() / height);
    log("Anim Char===%f", diver.x);
}

// The same coins serve every burst, so they are moved back to the diver and shown again after the
// Hide that ended their last flight. They land around the boat's chest, which is at y 2161 - 1550
// = 611 on screen with the view at the surface.
void Minigame11_TeasureDive::coinBurst()
{
    Vec2 from = Skl_Diver->getPosition() + Vec2(200, 300);
    for (Sprite* coin : Img_Coin) {
        coin->setPosition(from);
        coin->setVisible(true);
        float r1 = random01();
        float r2 = random01();
        coin->runAction(Sequence::create(JumpTo::create(1, Vec2(760 + 200 * r1, 600 + 200 * r2), 100, 1),
                                         Hide::create(), nullptr));
    }
}

void Minigame11_TeasureDive::coin_Particles()
{
    HideSlotSubStr(Skl_Diver, kBag);
    coinBurst();
    // Lights the first unearned star and stops there, so a delivery is worth one star and the row
    // fills from the left.
    for (Sprite* star : Img_Star_Full) {
        if (star->getTag() == kEarned)
            continue;
        play("Star Collect.mp3");
        star->setTag(kEarned);
        float sx = DesignScaleX();
        float sy = DesignScaleY();
        star->runAction(
            Sequence::create(ScaleTo::create(0.1f, 1.1f * sx, 1.1f * sy), ScaleTo::create(0.1f, sx, sy), nullptr));
        break;
    }
    bool all = std::all_of(std::begin(Img_Star_Full), std::end(Img_Star_Full),
                           [](Sprite* star) { return star->getTag() == kEarned; });
    if (all && !Is_Won)
        win();
}

// Runs inside checkBg_Position. Unscheduling it stops the sinking and the shark for the last
// second, and Is_Won turns later taps into no-ops.
void Minigame11_TeasureDive::win()
{
    WinBurst(this);
    runAction(Sequence::create(DelayTime::create(1), CallFunc::create([] {
                                   levelcompleted = true;
                                   Director::getInstance()->replaceScene(CommonScreen::createScene());
                                   play("you won.mp3");
                               }),
                               nullptr));
    unschedule(schedule_selector(Minigame11_TeasureDive::checkBg_Position));
    setSeaY(kSurfaceY);
    Is_Won = true;
}

bool Minigame11_TeasureDive::onTouchesBegan(Touch* touch, Event*)
{
    if (Is_Won)
        return true;
    Touch_Pos = TouchInLayer(touch);
    log("==========%f", Skl_Diver->getPositionY());
    World_Layer->setTag(kBusy);
    // One stroke takes back 50 / 5 = 10 frames of the view's sinking and 8 / 2 = 4 of the diver's.
    // Both sea layers need the same move to stay aligned, and the shark drops a little with the
    // water.
    World_Layer->runAction(Sequence::create(
        MoveTo::create(kStroke, World_Layer->getPosition() - Vec2(0, 50)), TagChange::create(kFree), nullptr));
    Front_Layer->runAction(MoveTo::create(kStroke, Front_Layer->getPosition() - Vec2(0, 50)));
    Skl_Diver->runAction(MoveTo::create(kStroke, Skl_Diver->getPosition() + Vec2(0, 8)));
    Skl_Shark->runAction(MoveTo::create(kStroke, Skl_Shark->getPosition() - Vec2(0, 15)));
    // A busy diver still gets the lift and the new target; only the clip, sound and bubbles are
    // held back, so a pick-up or shark clip plays to its end.
    if (Skl_Diver->getTag() != kBusy) {
        play("Character Tap In Water.mp3");
        Skl_Diver->setTag(kBusy);
        Skl_Diver->clearTracks();
        Skl_Diver->setAnimation(1, "Tap_1", false);
        Skl_Diver->runAction(Sequence::create(DelayTime::create(GetAnimationDuration(Skl_Diver, "Tap_1")),
                                              TagChange::create(kFree), nullptr));
        Vec2 diver = Skl_Diver->getPosition();
        Prtcl_Bubble = ParticleSystemQuad::create("Prtcl_Bubble2_Minigame11.plist");
        if (Prtcl_Bubble) {
            Prtcl_Bubble->setScale(DesignScale());
            Prtcl_Bubble->setPosition(Vec2(diver.x - 100 + 200 * random01(), diver.y + 200));
            addChild(Prtcl_Bubble, 2);
        }
    }
    Target_X = Touch_Pos.x;
    return true;
}

void Minigame11_TeasureDive::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    Target_X = Touch_Pos.x;
}

void Minigame11_TeasureDive::onTouchesEnded(Touch* touch, Event* event)
{
    Ui_Layer->setVisible(true);
    MiniGameFrame::onTouchesEnded(touch, event);
}

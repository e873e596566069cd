/*
 * Plays the fish cannon as a chain of states held in sprite tags and flags. A drag that reaches
 * the hole sets Is_Fish_Loaded; the next touch tags the cannon kAiming, update() turns it towards
 * Touch_Pos each frame, and lifting the finger calls fire(). One flying-fish sprite serves every
 * shot and is parked far off screen in between. eatTest() compares it with the crocodile, which
 * RndValueGenetare() moves on a timer, and each catch can grow a star until win() changes the
 * scene.
 */
#include "minigames/Minigame1.h"

#include <cmath>
#include <string>
#include <vector>

#include "minigames/CatDressing.h"
#include "minigames/CommonScreen.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

// Far enough away that a parked fish cannot meet the hole or the crocodile's mouth, so the hit
// tests need no extra flag for it.
const Vec2 kParked(100000, 100000);
constexpr const char* kFish = "Minigame_fish.png";
constexpr const char* kRipple = "Minigame1_Rippal_Anim5.png";
constexpr int kRippleFirst = 3;
constexpr int kRippleLast = 20;
constexpr int kDragging = 1;
constexpr int kAiming = 1;
const Rect kHole(373, 483, 50, 50);
const Vec2 kLoadedInBarrel(50, 167);
const Vec2 kLetGoTo(196, 243);
constexpr float kDragLift = 50;
constexpr float kLandingY = 320;
constexpr float kInputOffAfterShot = 3.0f;
constexpr float kCrocRests = 4.0f;
constexpr float kCrocSunkY = 150;
constexpr float kCrocUpY = 270;
constexpr float kCrocRippleY = 300;
constexpr float kToDegrees = 57.29578f;

// The heap, bottom fish first; it lies under the others and is never picked.
const Vec2 kHeapAt[Minigame1::kHeap] = {{133, 321}, {189, 318}, {132, 346}, {190, 358}};
const Vec2 kStarAt[Minigame1::kStars] = {{57, 710}, {151, 708}, {246, 708}};

const StarGrow kStarGrow{0.3f, 0.5f, 1.4f};

void play(const char* file)
{
    MiniGameFrame::PlayEffect(file);
}

// For ever: up 5 in 1 s, down 5 in 1 s.
void bob(Node* node)
{
    node->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(1, Vec2(0, 5)), MoveBy::create(1, Vec2(0, -5)), nullptr)));
}

// Both ends count: 3 to 20 gives 18 frames, which last 3.6 s at 0.2 s each and 1.8 s at 0.1 s.
FrameAnimation* frames(IntFormat format, int first, int last, float perFrame)
{
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i)
        files.push_back(getFormatedString(format, i));
    return FrameAnimation::createWithFiles(files, perFrame);
}

void rippleForEver(Sprite* ring)
{
    ring->runAction(RepeatForever::create(
        Animate::create(frames("Minigame1_Rippal_Anim%d.png", kRippleFirst, kRippleLast, 0.2f))));
}

// The remainder is 0 to 306, so x runs from 594 to 900.
float crocX()
{
    return float(594 + randomU32() % 307);
}

} // namespace

const MiniGameValues Minigame1::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : Minigame1";
    v.topBar = {88, 0.8f};
    v.keyBackDelay = 1.0f;
    v.tapSound = "Tap Button.mp3";
    return v;
}();

Scene* Minigame1::createScene()
{
    return MakeScene<Minigame1>();
}

Minigame1::~Minigame1() = default;

// Angle 0 points straight up, so a larger angle means a flatter and longer shot. Each limit
// belongs to the lower step: 20 still gives 250 and 40 still gives 220.
float Minigame1::JumpHeight(float angle)
{
    if (angle <= 20)
        return 250;
    if (angle <= 40)
        return 220;
    return 170;
}

// For a crocodile at (700, 270) this is x 600 to 650 and y 270 to 350, to the left of its origin.
// It is worked out afresh on each call and so follows the crocodile.
Rect Minigame1::MouthRect() const
{
    Vec2 croc = Skl_Crocodile->getPosition();
    return Rect(croc.x - 100, croc.y, 50, 80);
}

void Minigame1::buildGame()
{
    Particle_Layer = AddBurstLayer(this, 1000);
    Prtcl_Water = AddParticle(this, "WaterParticle.plist", Vec2(512 * DesignScaleX(), 384 * DesignScaleY()), true,
                              false, 10000);
    if (Prtcl_Water) {
        Prtcl_Water->setScaleX(DesignScaleX());
        Prtcl_Water->setScaleY(DesignScaleY());
    }
    schedule(schedule_selector(Minigame1::smokeParticle), 1.0f);
    buildSky();
    buildCat();
    buildCrocodile();
    schedule(schedule_selector(Minigame1::RndValueGenetare), 8.0f);
    buildCannon();
    buildHeapAndBoat();
    // Start_Vocal is scheduled next by the frame; the stars and the flying fish follow it.
}

void Minigame1::afterStep(InitStep step)
{
    if (step == InitStep::Schedules) {
        buildStars();
        Img_Flying_Fish = Sprite::create(kFish);
        Img_Flying_Fish->setPosition(kParked);
        addChild(Img_Flying_Fish, 20);
    } else if (step == InitStep::InputOn) {
        // update() reads the flying fish without a null test, so it must not start before the
        // Schedules step has created it.
        scheduleUpdate();
    }
}

void Minigame1::buildSky()
{
    createSprite(this, "Minigame1_Sky.png", Vec2(512 * DesignScaleX(), 613));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    Img_Bird = CreateCrossingBird(this, Vec2(1500, float(550 + randomU32() % 151)), 1);
    schedule(schedule_selector(Minigame1::moveBird), 0.5f);
    GenerateCloudAnimation(0);
    schedule(schedule_selector(Minigame1::GenerateCloudAnimation), 6.0f);
    createSprite(this, "Minigame1_Hill.png", Vec2(760, 542));
    createSprite(this, "Minigame1_Hill_2.png", Vec2(100, 525));
    Sprite* water = createSprite(this, "Minigame1_Water.png", Vec2(512, 229));
    WaterWobble(water, 1.0f, 0.15f, 0.15f);
    createSprite(this, "Minigame1_WaterPart.png", Vec2(511, 377), 2);
}

void Minigame1::buildCat()
{
    Skl_Cat = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 1, Vec2(161, 325), 1);
    Skl_Cat->setScaleX(0.25f * DesignScaleX());
    Skl_Cat->setScaleY(0.25f * DesignScaleY());
    Skl_Cat->setAnimation(0, "MN_1_Idle_EB", true);
    Skl_Cat->setSkin("1");
    setDressup();
    bob(Skl_Cat);
    const std::vector<SlotData>& slots = Skl_Cat->getSlotsData();
    for (std::size_t i = 0; i < slots.size(); ++i)
        log("slot...%d....%s", int(i), slots[i].name.c_str());
}

void Minigame1::buildCrocodile()
{
    float x = crocX();
    Skl_Crocodile = createSkeletonAnimation(this, "Aligtro.json", "Aligtro.atlas", 1, Vec2(x, kCrocSunkY), 1);
    Skl_Crocodile->setScaleX(DesignScaleX());
    Skl_Crocodile->setScaleY(DesignScaleY());
    Skl_Crocodile->setAnimation(0, "Idle_EB", true);
    // eatTest() takes any running action as a crocodile on the move, so an endless action such as
    // bob() on it would keep it from ever eating.
    Skl_Crocodile->runAction(
        Sequence::create(MoveTo::create(0, Vec2(x, kCrocSunkY)), MoveTo::create(1, Vec2(x, kCrocUpY)), nullptr));
}

void Minigame1::buildCannon()
{
    Img_Cannon = createSprite(this, getFormatedString("Minigame_Canon_%d.png", 1), Vec2(320, 390), 1);
    Img_Cannon->setRotation(45);
    // This is the pivot the barrel turns about, and the point aim() gets from getPosition().
    Img_Cannon->setAnchorPoint(Vec2(0.4f, 0.3f));
    bob(Img_Cannon);
    Img_Cannon_Base = createSprite(this, getFormatedString("Minigame_Canon_%d.png", 2), Vec2(325, 369), 1);
    bob(Img_Cannon_Base);
    Size barrel = Img_Cannon->getContentSize();
    // Negative z draws these children behind the barrel: this piece at the back, the loaded fish
    // in front of it at -1.
    createSprite(Img_Cannon, "Minigame_Canon_3.png", Vec2(barrel.width / 2, barrel.height / 2), -2);
    Img_Loaded_Fish = createSprite(Img_Cannon, kFish, kLoadedInBarrel, -1);
    // Cancels the barrel's starting 45 degrees, so the fish looks unrotated at that angle and
    // turns with the barrel from there.
    Img_Loaded_Fish->setRotation(-45);
    Img_Loaded_Fish->setVisible(false);
    Img_Drag_Fish = createSprite(this, kFish, kParked, 100);
    Prtcl_Blast = AddParticle(Img_Cannon, "BlastParticle.plist", Vec2(32, 236), true, false, 10000);
    if (Prtcl_Blast)
        Prtcl_Blast->setScale(0.5f * DesignScale());
}

void Minigame1::buildHeapAndBoat()
{
    for (int i = 0; i < kHeap; ++i) {
        Img_Heap_Fish[i] = createSprite(this, kFish, kHeapAt[i], 1);
        Img_Heap_Fish[i]->setScale(0.8f);
        bob(Img_Heap_Fish[i]);
    }
    Sprite* strip = createSprite(this, "Mini1_water_1.png", Vec2(510, 195));
    strip->runAction(RepeatForever::create(Animate::create(frames("Mini1_water_%d.png", 1, 20, 0.1f))));
    bob(createSprite(this, "Minigame1_Boat.png", Vec2(237, 307), 1));
    Sprite* ripple = createSprite(this, kRipple, Vec2(231, 275), 5);
    rippleForEver(ripple);
    bob(ripple);
    Img_Croc_Ripple = createSprite(this, kRipple, Vec2(Skl_Crocodile->getPositionX(), kCrocRippleY), 5);
    Img_Croc_Ripple->setScale(0.7f);
    rippleForEver(Img_Croc_Ripple);
}

OverlayStarRow Minigame1::starRow()
{
    return OverlayStarRow{Img_Star_Empty, Img_Star_Full, kStars, kImgStars};
}

void Minigame1::buildStars()
{
    std::vector<Vec2> places(std::begin(kStarAt), std::end(kStarAt));
    BuildOverlayStarRow(this, starRow(), places, 100, DesignScaleX(), DesignScaleY(),
                        OverlayOrder::SlotsThenStars);
}

void Minigame1::setDressup()
{
    DressInOutfit(Skl_Cat);
}

void Minigame1::HideDressup()
{
    HideOutfitSlots(Skl_Cat);
}

void Minigame1::smokeParticle(float)
{
    Sprite* smoke = createSprite(this, "Minigame1_Smoke.png", Vec2(790, 630), 0);
    smoke->runAction(Sequence::create(MoveTo::create(3, Vec2(790, 900)), RemoveSelf::create(), nullptr));
}

void Minigame1::moveBird(float)
{
    BirdFlight flight{650, 101};
    flight.scaleWithSx = false;
    MoveBird(Img_Bird, flight);
}

void Minigame1::GenerateCloudAnimation(float)
{
    SendCloud(this, CloudPass{});
}

// The crocodile sinks for 1 s, waits 1 s, changes x while sunk so that no slide shows, and rises
// for 1 s. It thus moves for 3 s and stands still, able to eat, for about 5 s of each 8 s round.
// The ripple starts to fade back in at 1.5 s, half a second before the crocodile rises, and so
// shows the new place first.
void Minigame1::RndValueGenetare(float)
{
    float x = crocX();
    Skl_Crocodile->runAction(Sequence::create(MoveTo::create(1, Vec2(Skl_Crocodile->getPositionX(), kCrocSunkY)),
                                              DelayTime::create(1), MoveTo::create(0, Vec2(x, kCrocSunkY)),
                                              MoveTo::create(1, Vec2(x, kCrocUpY)), nullptr));
    Img_Croc_Ripple->runAction(Sequence::create(FadeTo::create(1, 0), MoveTo::create(0, Vec2(x, kCrocRippleY)),
                                                DelayTime::create(0.5f), FadeTo::create(1, 255), nullptr));
}

// The heap does not shrink: a pick shows the single drag sprite instead. Picking needs an empty
// cannon and aiming a loaded one, so a touch does at most one of the two. Aiming starts wherever
// the finger lands.
bool Minigame1::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    for (int i = 1; i < kHeap; ++i) {
        if (!Is_Fish_Loaded && boxHoldsPoint(Img_Heap_Fish[i]->getBoundingBox(), Touch_Pos)) {
            play("Fish Pick Tap.mp3");
            Img_Drag_Fish->setPosition(Touch_Pos);
            Img_Drag_Fish->setVisible(true);
            Img_Drag_Fish->setTag(kDragging);
            break;
        }
    }
    if (Is_Fish_Loaded) {
        play("Tap Button.mp3");
        Img_Cannon->setTag(kAiming);
    }
    return true;
}

bool Minigame1::HoldsDrag() const
{
    return Img_Drag_Fish && Img_Drag_Fish->getTag() == kDragging;
}

void Minigame1::onTouchesMoved(Touch* touch, Event*)
{
    // Stored before the drag test because aim() reads it every frame, also when no fish is
    // dragged.
    Touch_Pos = TouchInLayer(touch);
    if (Img_Drag_Fish->getTag() != kDragging)
        return;
    HideTopBarForDrag();
    Img_Drag_Fish->setPosition(Vec2(Touch_Pos.x, Touch_Pos.y + kDragLift));
    if (!Img_Drag_Fish->getBoundingBox().intersectsRect(kHole))
        return;
    play("Fish Put In Top Hole.mp3");
    Img_Drag_Fish->setVisible(false);
    // Without this, lifting the finger would send the fish gliding away. The same lift does not
    // fire either, since kAiming is set at the start of a touch that finds a fish already loaded.
    Img_Drag_Fish->setTag(0);
    Img_Loaded_Fish->setVisible(true);
    Is_Fish_Loaded = true;
}

void Minigame1::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
    if (Img_Drag_Fish->getTag() == kDragging)
        letGoOfDraggedFish();
    if (Img_Loaded_Fish->isVisible() && Img_Cannon->getTag() == kAiming)
        fire();
    if (Img_Cannon->getTag() == kAiming)
        Img_Cannon->setTag(0);
}

// The tag goes first so that further moves leave the fish alone while it glides for 0.3 s and
// hides.
void Minigame1::letGoOfDraggedFish()
{
    Img_Drag_Fish->setTag(0);
    Img_Drag_Fish->runAction(
        Sequence::create(ZorderLocal::create(2), MoveTo::create(0.3f, kLetGoTo), Hide::create(), nullptr));
    runAction(Sequence::create(DelayTime::create(0.2f), SoundAction::create("fish left.mp3", 0.65f, 0), nullptr));
}

void Minigame1::fire()
{
    Skl_Cat->clearTracks();
    Skl_Cat->setAnimation(0, "MN_1_Tap", false);
    Skl_Cat->addAnimation(0, "MN_1_Idle_EB", true, 0);

    // The shot locks all input; the game's EnableTouch brings it back 3 s later.
    Touch_Disable();
    scheduleOnce([this](float) { Touch_Enable(); }, kInputOffAfterShot, "EnableTouch");

    Is_Fish_Loaded = false;
    play("Top Sound.mp3");
    if (Prtcl_Blast)
        Prtcl_Blast->resetSystem();
    runAction(Sequence::create(DelayTime::create(1), CallFunc::create([this] {
                                   // The place is read when the second is over, not at the shot. A
                                   // fish eaten by then has been parked, so this splash and ring
                                   // fall far off screen and the ones from eatTest() are those
                                   // seen.
                                   Vec2 at = Img_Flying_Fish->getPosition() - Vec2(0, 70);
                                   if (Prtcl_Water) {
                                       Prtcl_Water->setPosition(at);
                                       Prtcl_Water->resetSystem();
                                   }
                                   ringOnce(at);
                               }),
                               nullptr));

    Shot_Angle = Img_Cannon->getRotation();
    float height = JumpHeight(Shot_Angle);
    // A catch can stop the spin part way, so the fish is set straight before the next RotateBy.
    Img_Flying_Fish->setRotation(0);
    // Turns the fish's place inside the barrel into layer coordinates, so the shot starts where
    // the aimed barrel holds it.
    Img_Flying_Fish->setPosition(
        convertToNodeSpace(Img_Cannon->convertToWorldSpace(Img_Loaded_Fish->getPosition())));
    Img_Flying_Fish->setVisible(true);
    Img_Loaded_Fish->setVisible(false);
    Img_Loaded_Fish->setPosition(kLoadedInBarrel);
    Img_Loaded_Fish->setLocalZOrder(-1);

    float x = Img_Flying_Fish->getPositionX();
    float sy = DesignScaleY();
    // Spin and jump run side by side. At 45 degrees with a y scale of 1 the fish lands 830 to the
    // right (18 * 45 + 20) at y 320, after an arc 170 high; at 0 degrees it lands 20 away after an
    // arc of 250.
    Img_Flying_Fish->runAction(RotateBy::create(1, 360));
    Img_Flying_Fish->runAction(Sequence::create(
        ZorderLocal::create(20),
        JumpTo::create(0.7f, Vec2(x + JumpLength(Shot_Angle), kLandingY * sy), height * sy, 1), Hide::create(),
        SoundAction::create("Fish Fall In Water.mp3", 2.95f, 0), MoveTo::create(0, kParked), nullptr));
    Img_Cannon->setTag(0);
}

void Minigame1::ringOnce(const Vec2& at)
{
    Sprite* ring = createSprite(this, kRipple, at, 5);
    ring->setScale(0.4f);
    ring->runAction(Sequence::create(Animate::create(frames("Minigame1_Rippal_Anim%d.png", kRippleFirst, kRippleLast,
                                                            0.1f)),
                                     RemoveSelf::create(), nullptr));
}

void Minigame1::update(float)
{
    if (Img_Cannon->getTag() == kAiming)
        aim();
    eatTest();
}

// Giving atan2 x before y measures clockwise from straight up, as setRotation() does. An offset of
// (100, 100) gives 45; (100, 0) gives 90 and is held at 50; (-50, 100) gives about -27 and is held
// at 0.
void Minigame1::aim()
{
    Vec2 d = Touch_Pos - Img_Cannon->getPosition();
    float angle = std::atan2(d.x, d.y) * kToDegrees;
    if (angle <= kMinAngle)
        angle = kMinAngle;
    else if (angle >= kMaxAngle)
        angle = kMaxAngle;
    Img_Cannon->setRotation(angle);
    log("Diff Is == %f", angle);
}

void Minigame1::eatTest()
{
    // A catch needs a crocodile that is not resting, that stands still, and that has the fish in
    // its mouth; a parked fish fails the last test.
    if (Is_Croc_Resting || Skl_Crocodile->getNumberOfRunningActions() > 0 ||
        !MouthRect().intersectsRect(Img_Flying_Fish->getBoundingBox()))
        return;
    Vec2 fish = Img_Flying_Fish->getPosition();
    if (Prtcl_Water) {
        Prtcl_Water->setPosition(fish - Vec2(50, 70));
        Prtcl_Water->resetSystem();
    }
    ringOnce(fish - Vec2(50, 120));

    // Ends the flight, so the steps left in its sequence do not run after the catch.
    Img_Flying_Fish->stopAllActions();
    Img_Flying_Fish->setVisible(false);
    Img_Flying_Fish->setPosition(kParked);
    play("Crocodile Eat.mp3");

    // The rest lasts 4 s from the catch, while input is back 3 s after the shot, so a quick second
    // shot can pass uneaten.
    Is_Croc_Resting = true;
    runAction(Sequence::create(DelayTime::create(kCrocRests), CallFunc::create([this] { Is_Croc_Resting = false; }),
                               nullptr));
    Skl_Crocodile->clearTracks();
    Skl_Crocodile->setAnimation(0, "Tap", true);
    Skl_Crocodile->addAnimation(0, "Idle_EB", false, 0);

    if (!GrowStar(starRow(), Star_Count, kStarGrow))
        return;
    log("touchtouchtouchvtouchtouchtouchtouchtouch");
    if (Star_Count == kStars)
        win();
}

// Leaves in two steps: levelcompleted turns true after 2 s, and the sound and the scene change
// follow 1 s later. Both waits are actions on this layer, so they end with it if it is removed
// earlier.
void Minigame1::win()
{
    Touch_Disable();
    if (Particle_Layer)
        Particle_Layer->ResetParticle(true, Vec2(512, 384), 0);
    runAction(Sequence::create(
        DelayTime::create(2), CallFunc::create([this] {
            levelcompleted = true;
            runAction(Sequence::create(DelayTime::create(1), CallFunc::create([] {
                                           play("you won.mp3");
                                           Director::getInstance()->replaceScene(CommonScreen::createScene());
                                       }),
                                       nullptr));
        }),
        nullptr));
}

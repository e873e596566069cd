/*
 * Flies a cat after the finger to catch falling balloons whose colour matches its cap. One timer
 * drops balloons and another plays idles, while update moves the held carrier towards the finger
 * and then tests the catch box against Img_Balloon, the newest balloon. Colours travel as node
 * tags: CreateBallon tags the balloon, match retags the cap, and catchStep compares the two. A
 * match grows the star row and draws a new cap colour, a mismatch calls ShrinkStars, and a full
 * row stops further catches and leads to the common screen after 2 s.
 */
#include "minigames/Minigame5.h"

#include <cmath>

#include "minigames/CatDressing.h"
#include "minigames/CommonScreen.h"
#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

constexpr int kHeldTag = 1;
constexpr int kFreeTag = 0;
const Vec2 kParked(100000, 100000);
constexpr float kBalloonEvery = 3;
constexpr float kIdleEvery = 10;
constexpr float kRightLimit = 880;
constexpr float kLeftLimit = 180;
constexpr float kFloorTouchY = 250;
constexpr float kFloorY = 351;
constexpr float kCatchBelow = 130;
constexpr float kNearStep = 2;
constexpr float kFarStep = 7;
constexpr float kNear = 50;
constexpr float kTiltDivisor = 2.5f;
constexpr float kTiltTime = 0.1f;
constexpr float kDegreesPerRadian = 57.29578f;

const Vec2 kStarPlace[Minigame5::kStars] = {{57, 710}, {151, 708}, {246, 708}};

// The idles every 10 s: the one set, then the one queued.
const struct {
    const char* set;
    const char* queue;
} kIdles[] = {
    {"MN_5_Idle_Left_EB", "MN_5_Idle_EB"},  {"MN_5_Idle_Left", "MN_5_Idle_EB"},
    {"MN_5_Idle_Right_EB", "MN_5_Idle_EB"}, {"MN_5_Idle_Right", "MN_5_Idle"},
    {"MN_5_Idle_Left_EB", "MN_5_Idle"},     {"MN_5_Idle_Right_EB", "MN_5_Idle"},
};

// The cheers of a matching catch, by a random number masked to 0..3.
const char* const kHappy[] = {"MN_5_Happy_Left_EB", "MN_5_Happy_Right_EB", "MN_5_Happy", "Hi"};

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

int randomColour()
{
    return 1 + int(randomU32() % Minigame5::kColours);
}

} // namespace

const MiniGameValues Minigame5::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : Minigame5";
    v.topBar = {88, 0.8f};
    v.vocal = "";
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 1.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* Minigame5::createScene()
{
    return MakeScene<Minigame5>();
}

Minigame5::~Minigame5() = default;

void Minigame5::buildGame()
{
    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, 100000);
    // A placeholder far outside the view: catchStep reads Img_Balloon from the first frame, before
    // CreateBallon has run.
    Img_Balloon = createSprite(this, "Balloon_1.png", kParked, 0);
    Heli_Sound_Id = StartLoopingEffect("Character Helicopter.mp3");
    Img_Bg = createSprite(this, "Mini_5Background.png", Vec2(512, 384));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    Img_Cloud = createSprite(this, "Imgcloud.png", Vec2(100 + 700 * random01(), 1200), 0);
    Img_Carrier = createSprite(this, "Balloon_2_Dummy.png", Vec2(461, 421), 10);
    // The pivot is the top edge, so tilting swings the cat, a child near the bottom.
    Img_Carrier->setAnchorPoint(Vec2(0.5f, 1));
    Img_Carrier->setOpacity(10);
    Img_Carrier->setTag(kFreeTag);
    buildCat();
    Create_PlayArea();
    Prtcl_Balloon_Blast = AddParticle(this, "Prtcl_Balloon_Blast.plist", kParked, true, false, 1);
    if (Prtcl_Balloon_Blast)
        Prtcl_Balloon_Blast->setScale(DesignScale());
}

void Minigame5::buildCat()
{
    Skl_Cat = createSkeletonAnimation(Img_Carrier, "Cat.json", "Cat.atlas", 1, Vec2(51, -19), 10);
    Skl_Cat->setScale(0.3f);
    Skl_Cat->setAnimation(0, "Idle", true);
    Skl_Cat->setSkin("1");
    setDressup();

    Img_Cap = SkeletonSprite::create(getFormatedString("Mini_5_Cap_%d.png", 1), Skl_Cat);
    Img_Cap->AttachBone("eye open shadow", -370, 300);
    Img_Cap->CanUpdateScaling(false);
    Img_Cap->CanUpdateRotation(false);
    Img_Cap->setScale(4);
    // The tag is the cap's colour number and has to agree with the texture, here Mini_5_Cap_1.
    Img_Cap->setTag(1);
    Img_Cap->setAnchorPoint(Vec2(0, 0));

    // Invisible; its bounding box is what counts. It is a child of the layer, not of the carrier,
    // so flightStep has to move it along, and it stays upright as the cat tilts.
    Img_Catch_Box = createSprite(this, "HeliCopter_Fan_1.png", Vec2(478, 427), 100);
    Img_Catch_Box->setScale(0.8f);
    Img_Catch_Box->setOpacity(0);

    Img_Fan = SkeletonSprite::create("HeliCopter_Fan_1.png", Skl_Cat);
    Img_Fan->AttachBone("eye open shadow", -300, 500);
    Img_Fan->CanUpdateScaling(false);
    Img_Fan->CanUpdateRotation(false);
    Img_Fan->setScale(3);
    Img_Fan->setAnchorPoint(Vec2(0, 0));
    std::vector<std::string> frames;
    for (int i = 1; i <= 2; ++i)
        frames.push_back(getFormatedString("HeliCopter_Fan_%d.png", i));
    Img_Fan->runAction(RepeatForever::create(Animate::create(FrameAnimation::createWithFiles(frames, 0.1f))));
}

OverlayStarRow Minigame5::starRow()
{
    return OverlayStarRow{Img_Star_Empty, Img_Star_Full, kStars, kImgStars};
}

void Minigame5::Create_PlayArea()
{
    std::vector<Vec2> places(std::begin(kStarPlace), std::end(kStarPlace));
    float scaleX = isIphone5 ? 0.8f * DesignScale() : DesignScaleX();
    BuildOverlayStarRow(this, starRow(), places, 100, scaleX, DesignScaleY());
}

void Minigame5::beforeStep(InitStep step)
{
    // The cloud and the balloons come before the intro in this game's order.
    if (step != InitStep::Schedules)
        return;
    // With no interval this runs each frame; it returns at once while the cloud still has its 6 s
    // of moves to do.
    schedule(schedule_selector(Minigame5::Rand_Cloud_Value));
    schedule(schedule_selector(Minigame5::CreateBallon), kBalloonEvery);
}

void Minigame5::scheduleGame()
{
    schedule(schedule_selector(Minigame5::RandomAnimation), kIdleEvery);
}

void Minigame5::afterStep(InitStep step)
{
    if (step == InitStep::TouchListener)
        scheduleUpdate();
}

void Minigame5::HideDressup()
{
    HideOutfitSlots(Skl_Cat);
}

void Minigame5::setDressup()
{
    DressInOutfit(Skl_Cat);
}

void Minigame5::Rand_Cloud_Value(float)
{
    if (Img_Cloud->getNumberOfRunningActions() > 0)
        return;
    float x = 900 * random01();
    Img_Cloud->runAction(Sequence::create(MoveTo::create(1, Vec2(x, 1200)), MoveTo::create(5, Vec2(x, -200)),
                                          MoveTo::create(0, Vec2(100 + 700 * random01(), 1200)), nullptr));
}

void Minigame5::CreateBallon(float)
{
    Balloon_Colour = randomColour();
    // Replaces the pointer while the previous balloon is still falling: that one covers 1500 in 5
    // s, so after 3 s it is at y 300 and can no longer be caught. It removes itself 6 s after its
    // start, so kBalloonEvery must stay below 6 or Img_Balloon would dangle.
    Img_Balloon = createSprite(this, getFormatedString("Balloon_%d.png", Balloon_Colour),
                               Vec2(100 + 700 * random01(), 1200), 0);
    Img_Balloon->setTag(Balloon_Colour);
    Sprite* string = createSprite(Img_Balloon, getFormatedString("Balloon_Dori_%d.png", Balloon_Colour),
                                  Vec2(48, 13), -1);
    string->setAnchorPoint(Vec2(0.5f, 1));
    string->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1, 20), RotateTo::create(1, -20), nullptr)));
    float x = 100 + 800 * random01();
    Img_Balloon->runAction(Sequence::create(MoveTo::create(0, Vec2(x, 1200)), MoveTo::create(5, Vec2(x, -300)),
                                            DelayTime::create(1), RemoveSelf::create(), nullptr));
}

void Minigame5::RandomAnimation(float)
{
    // The 6 is the length of kIdles; keep them equal.
    const auto& idle = kIdles[randomU32() % 6];
    Skl_Cat->setAnimation(1, idle.set, false);
    Skl_Cat->addAnimation(1, idle.queue, true, 0);
}

bool Minigame5::isHeld() const
{
    return Img_Carrier->getTag() == kHeldTag;
}

bool Minigame5::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (boxHoldsPoint(Img_Carrier->getBoundingBox(), Touch_Pos))
        Img_Carrier->setTag(kHeldTag);
    return true;
}

void Minigame5::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // Together with Touch_Pos this gives flightStep the direction of the last move, which still
    // holds while the finger rests.
    Prev_Touch_Pos = convertToNodeSpace(touch->getPreviousLocation());
    HideTopBarForDrag();
}

void Minigame5::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    if (Ui_Layer)
        Ui_Layer->setVisible(true);
    if (!isHeld())
        return;
    Img_Carrier->setTag(kFreeTag);
    Img_Carrier->runAction(RotateTo::create(0.5f, 0));
}

void Minigame5::update(float)
{
    // Flight comes first, so the catch box is tested at this frame's position.
    if (isHeld())
        flightStep();
    catchStep();
}

void Minigame5::flightStep()
{
    float x = Img_Carrier->getPositionX();
    float tx = Touch_Pos.x;
    float ty = Touch_Pos.y;
    // The carrier follows only in the direction of the finger's last move.
    if (Prev_Touch_Pos.x < tx) {
        // Steps are per frame, not per second. With x at 400 and the finger at 600 the gap of 200
        // moves it by 7 to 407; a gap under 50 moves it by 2. A finger beyond 880 puts x on the
        // limit at once.
        if (x < tx)
            x += tx - x < kNear ? kNearStep : kFarStep;
        if (tx > kRightLimit)
            x = kRightLimit;
    } else {
        // Mirror of the branch above, also taken when the last move was purely vertical.
        if (x > tx)
            x -= x - tx < kNear ? kNearStep : kFarStep;
        if (tx < kLeftLimit)
            x = kLeftLimit;
    }
    Img_Carrier->setPosition(Vec2(x, ty > kFloorTouchY ? ty : kFloorY));
    Vec2 carrier = Img_Carrier->getPosition();
    Img_Catch_Box->setPosition(Vec2(carrier.x, carrier.y - kCatchBelow));
    // The background's action slot serves as a timer: its 0.1 s delay keeps a new tilt from
    // starting before the last has ended.
    if (Img_Bg->getNumberOfRunningActions() == 0) {
        // The arguments are x then y, so the angle is measured clockwise from straight up, as node
        // rotation is. With the carrier at the finger's height and the finger to its right this is
        // 90 degrees, divided by 2.5 to a tilt of 36.
        float a = std::atan2(tx - carrier.x, ty - carrier.y);
        Img_Carrier->runAction(RotateTo::create(kTiltTime, a * kDegreesPerRadian / kTiltDivisor));
        Img_Bg->runAction(DelayTime::create(kTiltTime));
    }
}

void Minigame5::catchStep()
{
    // Once the row is full the game is won: later balloons change nothing.
    if (Star_Count >= kStars)
        return;
    // A burst balloon stays as a hidden node, so the visible test keeps it from being caught
    // twice.
    if (!Img_Balloon->isVisible() || !Img_Catch_Box->getBoundingBox().intersectsRect(Img_Balloon->getBoundingBox()))
        return;
    blast();
    if (Img_Balloon->getTag() == Img_Cap->getTag())
        match();
    else
        mismatch();
}

void Minigame5::blast()
{
    log("Touch");
    // Hidden, not removed: Img_Balloon is still read below and in later frames, and the balloon's
    // own sequence removes the node.
    Img_Balloon->setScale(0);
    Img_Balloon->setVisible(false);
    if (Prtcl_Balloon_Blast) {
        Prtcl_Balloon_Blast->setPosition(Vec2(Img_Balloon->getPositionX(), Img_Balloon->getPositionY() - 50));
        Prtcl_Balloon_Blast->resetSystem();
        // This sprite is made just to load the picture in the burst balloon's colour. Without the
        // image the emitter keeps its former texture.
        if (Sprite* dot = Sprite::create(getFormatedString("Balloon_Particle%d.png", Balloon_Colour)))
            Prtcl_Balloon_Blast->setTexture(dot->getTexture());
    }
    play("Balloon splate.mp3");
}

void Minigame5::match()
{
    // Scheduling a running selector again would not restart its count, so it is removed first. The
    // next idle is then a full 10 s away and leaves the cheer time to play.
    unschedule(schedule_selector(Minigame5::RandomAnimation));
    schedule(schedule_selector(Minigame5::RandomAnimation), kIdleEvery);
    play("Character Balloon Collect happy.mp3");
    Skl_Cat->clearTracks();
    Skl_Cat->setAnimation(1, kHappy[randomU32() & 3], false);
    Skl_Cat->addAnimation(1, "MN_5_Idle_EB", true, 0);
    // May repeat the old colour. Tag and texture change together, since the tag decides the next
    // match.
    int cap = randomColour();
    Img_Cap->setTag(cap);
    Img_Cap->setTexture(getFormatedString("Mini_5_Cap_%d.png", cap));
    if (!GrowStar(starRow(), Star_Count))
        return;
    log("CountStarCountStar %d", Star_Count);
    if (Star_Count == kStars)
        win();
}

void Minigame5::mismatch()
{
    play("Character Balloon Collect Sad.mp3");
    // Unlike match, this leaves the idle timer running, so an idle may replace the sad animation
    // early. The cap keeps its colour.
    Skl_Cat->setAnimation(1, "Sad_Front_EB", false);
    Skl_Cat->addAnimation(1, "Normal_Idle_EB", true, 0);
    ShrinkStars(starRow(), Star_Count);
}

void Minigame5::win()
{
    Touch_Disable();
    YouWonAfter(Img_Star_Full[kStars - 1], 0.5f);
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this] {
                                   // The loop has been running since buildGame and is stopped by
                                   // its id before the scene goes.
                                   StopLoopingEffect(Heli_Sound_Id);
                                   Director::getInstance()->replaceScene(CommonScreen::createScene());
                                   // Fired on the scene being replaced: never seen.
                                   Particle_Layer->ResetParticle(true, Vec2(512, 384), 0);
                               }),
                               nullptr));
}

/*
 * Runs a catching game from scheduled callbacks that meet in a few shared fields. createSnowFlakes
 * keeps adding flakes, insectAction keeps the bee flying by starting itself again, and update()
 * tests both against the tongue while Is_Mouth_Open is true. A special flake sets Special_Eaten in
 * eatFlake(), closeMouth() turns that into a star, and stingTongue() clears both the flag and the
 * count. The callbacks use the built nodes without null tests, so buildGame() has to finish before
 * scheduleGame() runs.
 */
#include "minigames/MiniGame_4ForstBite.h"

#include "minigames/MiniGameWin.h"
#include "minigames/Wander.h"
#include "pet/UILayer.h"

namespace {

constexpr int kIdleTag = 1;
constexpr int kHeldTag = 10;   // touched or just tapped: the idle picker waits, any move drags
constexpr float kAnimalScale = 0.8f;
constexpr float kIdleTimeScale = 1.1f;
constexpr float kWalkTimeScale = 1.5f;
constexpr float kTapReach = 30;  // a touch that moves less sideways is a tap
constexpr int kSpecialOdds = 15;
constexpr int kSpecialDraw = 10;
// Has to stay below kFlakeScale: eatFlake() tells a special flake by its smaller scale.
constexpr float kSpecialScale = 0.4f;
constexpr float kFlakeScale = 0.8f;
constexpr int kFlakeZ = 3;
constexpr float kStingSide = 20;
constexpr float kStarPeak = 1.05f;
constexpr float kWinDelay = 1.0f;
const Vec2 kAnimalAt(250, 125);
const Vec2 kBeeParked(1200, 1200);
const Wander kBeeWander{Vec2(-100, -100), Vec2(1224, 768), -0.5f, 0.5f, 0.003f, 0.002f, false};
// The full stars give way from the fifth to the first, each 0.15 s after the last.
const float kStarLossDelay[MiniGame_4ForstBite::kStars] = {0.9f, 0.75f, 0.6f, 0.45f, 0.3f};

} // namespace

const MiniGameValues MiniGame_4ForstBite::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame_4ForstBite";
    v.topBar = {0, 0};
    v.squeezeWiden = 1.25f;
    v.vocalDelay = -1;
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 3.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* MiniGame_4ForstBite::createScene()
{
    return MakeScene<MiniGame_4ForstBite>();
}

MiniGame_4ForstBite::~MiniGame_4ForstBite()
{
    for (Sprite* star : Img_Star_Empty)
        star->release();
    for (Sprite* star : Img_Star_Full)
        star->release();
}

void MiniGame_4ForstBite::buildGame()
{
    Img_Bg = createSprite(this, "4FrostBite_bg.png", Vec2(512, 384));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    buildAnimal();
    buildBee();
    buildStars();
}

std::vector<Sprite*> MiniGame_4ForstBite::squeezedSprites()
{
    return {Img_Bg};
}

void MiniGame_4ForstBite::scheduleGame()
{
    changeAnimation();
    schedule(schedule_selector(MiniGame_4ForstBite::randomAnimation));
    schedule(schedule_selector(MiniGame_4ForstBite::createSnowFlakes), 0.1f);
    insectAction(Img_Bee);
    scheduleUpdate();
}

void MiniGame_4ForstBite::buildAnimal()
{
    Skl_Animal = createSkeletonAnimation(this, "Animal.json", "Animal.atlas", kAnimalScale, kAnimalAt, 2);
    Skl_Animal->setTag(kIdleTag);
    // A negative x scale mirrors the animal and its children. The tongue at x -180 therefore lies
    // 144 to the right of the animal's origin (-180 * -0.8), and 144 to the left once it turns.
    Skl_Animal->setScaleX(-kAnimalScale);
    Skl_Animal->setScaleY(kAnimalScale);
    Skl_Animal->setAnimation(1, "Idle", true);
    Skl_Animal->setTimeScale(kIdleTimeScale);
    Sprite* shadow = createSprite(Skl_Animal, "General_shadow.png", Vec2(0, 15), -1);
    shadow->setScale(1.5f);
    Img_Tongue = createSprite(Skl_Animal, "Toung.png", Vec2(-180, 170), 1);
    Animal_Last_Pos = kAnimalAt;
}

void MiniGame_4ForstBite::buildBee()
{
    Img_Bee = createSprite(this, "4FrostBite_bee01.png", Vec2(-140, 260), 3);
    Img_Bee->setScale(0.5f);
    std::vector<std::string> frames = {"4FrostBite_bee01.png", "4FrostBite_bee02.png"};
    Img_Bee->runAction(RepeatForever::create(Animate::create(FrameAnimation::createWithFiles(frames, 0.09f))));
}

OverlayStarRow MiniGame_4ForstBite::starRow()
{
    return OverlayStarRow{Img_Star_Empty.data(), Img_Star_Full.data(), kStars, kFrostBiteStars};
}

// The lists get their full size before starRow() hands out pointers to their storage; growing them
// later would leave such pointers dangling. The extra reference keeps each star alive until the
// destructor, even if it is taken off its parent.
void MiniGame_4ForstBite::buildStars()
{
    Img_Star_Empty.assign(kStars, nullptr);
    Img_Star_Full.assign(kStars, nullptr);
    std::vector<Vec2> places;
    for (int k = 0; k < kStars; ++k)
        places.push_back(Vec2(float(60 + 100 * k - I5_Width), 714));
    BuildOverlayStarRow(this, starRow(), places, 5);
    for (int k = 0; k < kStars; ++k) {
        Img_Star_Empty[k]->retain();
        Img_Star_Full[k]->retain();
    }
}

void MiniGame_4ForstBite::changeAnimation()
{
    if (Is_Mouth_Open)
        log("Change animation for mouth open");
    else
        log("change animation for mouth close");
}

// A flake starts 10 above the window and slants down to a second random x at the animal's height,
// which dragging does not change. The fall takes from 5 to about 15 s; an uneaten flake then fades
// for 1 s and removes itself.
void MiniGame_4ForstBite::createSnowFlakes(float)
{
    bool special = randomU32() % kSpecialOdds == kSpecialDraw;
    Size window = Director::getInstance()->getVisibleSize();
    float x = window.width * random01();
    Sprite* flake = createSprite(this, special ? "4FrostBite_snow2.png" : "4FrostBite_snow.png",
                                 Vec2(x, window.height + 10), kFlakeZ);
    flake->setScale(special ? kSpecialScale : kFlakeScale);
    flake->setTag(Next_Flake_Tag++);
    _flakes.add(flake);
    float fall = 5 + random01() * 10;
    float to = window.width * random01();
    flake->runAction(Sequence::create(MoveTo::create(fall, Vec2(to, Skl_Animal->getPositionY())),
                                      FadeOut::create(1), RemoveSelf::create(), nullptr));
}

void MiniGame_4ForstBite::randomAnimation(float)
{
    if (Skl_Animal->getTag() == kHeldTag)
        return;
    // One animation playing and one waiting is enough. Without this test every frame would queue
    // more and the list would keep growing.
    if (Skl_Animal->getCurrent(1) && Skl_Animal->hasQueued(1))
        return;
    if (Is_Mouth_Open) {
        Skl_Animal->addAnimation(1, "Idle2", false, 0);
    } else {
        Skl_Animal->addAnimation(1, "Idle_EB", false, 0);
        Skl_Animal->addAnimation(1, "Idle", false, 0);
    }
}

void MiniGame_4ForstBite::insectAction(Node* bee)
{
    // Each flight starts the buzz afresh; the frame keeps the one playing.
    StopLoopingEffect(Bee_Sound_Id);
    // The id is overwritten here, so the old loop has to be stopped first, while its id is still
    // known. win() stops the latest one.
    Bee_Sound_Id = StartLoopingEffect("Insect Bee Fly.mp3");
    WanderFlight(bee, kBeeWander, [this, bee] { insectAction(bee); });
}

// The bone's place is in skeleton space and goes through world space into the layer, which takes
// in the animal's position and mirroring. With the bone at (400, 260) in the layer, a mirrored
// animal gets x 400 to 520 and y 225 to 245; otherwise x 270 to 390 and y 225 to 265. A missing
// bone falls back to the skeleton's origin.
Rect MiniGame_4ForstBite::tongueBox() const
{
    Bone* bone = Skl_Animal->findBone("Tounge");
    Vec2 inSkeleton = bone ? Vec2(bone->getWorldX(), bone->getWorldY()) : Vec2::ZERO;
    Vec2 p = convertToNodeSpace(Skl_Animal->convertToWorldSpace(inSkeleton));
    if (Skl_Animal->getScaleX() < 0)
        return Rect(p.x, p.y - 35, 120, 20);
    return Rect(p.x - 130, p.y - 35, 120, 40);
}

void MiniGame_4ForstBite::update(float)
{
    if (!Is_Mouth_Open)
        return;
    Rect box = tongueBox();
    Node* flake = _flakes.firstHit(this, [&box](Node* f) { return f->getBoundingBox().intersectsRect(box); });
    if (flake)
        eatFlake(static_cast<Sprite*>(flake));
    Vec2 p = convertToNodeSpace(Skl_Animal->convertToWorldSpace(Img_Tongue->getPosition()));
    Rect sting(p.x - kStingSide / 2, p.y - kStingSide / 2, kStingSide, kStingSide);
    // Tested after the flake, so a special flake caught in the same frame as a sting is lost with
    // the stars.
    if (Img_Bee->getBoundingBox().intersectsRect(sting))
        stingTongue();
}

// Swaps the flake for a copy fixed to the tongue, which moves with the animal and is gone after
// 1.7 s. The flake is removed last because its scale, place and file name are read first.
void MiniGame_4ForstBite::eatFlake(Sprite* flake)
{
    flake->stopAllActions();
    bool special = flake->getScale() < kFlakeScale;
    Vec2 onTongue = Img_Tongue->convertToNodeSpace(convertToWorldSpace(flake->getPosition()));
    Sprite* eaten = createSprite(Img_Tongue, flake->getFileName(), onTongue);
    eaten->setScale(special ? 0.6f : 1.0f);
    eaten->runAction(Sequence::create(DelayTime::create(0.2f), FadeOut::create(1.5f), RemoveSelf::create(), nullptr));
    // A flag, not a count: several special flakes eaten before the mouth closes still earn one
    // star.
    if (special)
        Special_Eaten = true;
    flake->removeFromParent();
}

void MiniGame_4ForstBite::stingTongue()
{
    // The bee's flights go on from off screen.
    Img_Bee->setPosition(kBeeParked);
    Skl_Animal->setAnimation(1, "mouth_Close_O", false);
    PlayEffect("puke.mp3");
    Is_Mouth_Open = false;
    Star_Count = 0;
    Special_Eaten = false;
    // Every full star gives way, lit or not.
    for (int k = kStars - 1; k >= 0; --k)
        Img_Star_Full[k]->runAction(Sequence::create(
            DelayTime::create(kStarLossDelay[k]),
            Spawn::create(ScaleTo::create(0.1f, 0), SoundAction::create("star lost.mp3", 0.3f, 1), nullptr),
            nullptr));
}

bool MiniGame_4ForstBite::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (boxHoldsPoint(Skl_Animal->getBoundingBox(), Touch_Pos)) {
        Skl_Animal->setTag(kHeldTag);
        // Drops the cool-down of an earlier walk, so the first move starts a new walk right away.
        Skl_Animal->stopAllActions();
    }
    Touch_Start_X = int(Touch_Pos.x);
    return true;
}

void MiniGame_4ForstBite::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (Skl_Animal->getTag() != kHeldTag)
        return;
    HideTopBarForDrag();
    // The cool-down below is the only action run on the animal, so none running means the last
    // walk is over. Restarting on each move event would hold the walk at its first frames.
    if (Skl_Animal->getNumberOfRunningActions() == 0) {
        const char* walk = Is_Mouth_Open ? "Walk2" : "Walk";
        Skl_Animal->clearTracks();
        Skl_Animal->setTimeScale(kWalkTimeScale);
        Skl_Animal->addAnimation(1, walk, false, 0);
        // The walk's own length is its cool-down.
        Skl_Animal->runAction(DelayTime::create(GetAnimationDuration(Skl_Animal, walk)));
    }
    Skl_Animal->setPositionX(Touch_Pos.x);
    if (Touch_Pos.x > Animal_Last_Pos.x)
        Skl_Animal->setScaleX(-kAnimalScale);
    else if (Touch_Pos.x < Animal_Last_Pos.x)
        Skl_Animal->setScaleX(kAnimalScale);
    Skl_Animal->setScaleY(kAnimalScale);
    Animal_Last_Pos = Touch_Pos;
}

void MiniGame_4ForstBite::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    Skl_Animal->setTag(kIdleTag);
    Ui_Layer->setVisible(true);
    float sideways = Touch_Pos.x - float(Touch_Start_X);
    // Sideways travel decides, not height: from x 250 a release at 279 is a tap and one at 280 is
    // not. The tap puts kHeldTag back so that randomAnimation() does not queue an idle after the
    // mouth animation.
    if (boxHoldsPoint(Skl_Animal->getBoundingBox(), Touch_Pos) && sideways > -kTapReach && sideways < kTapReach) {
        Skl_Animal->setTimeScale(1);
        Skl_Animal->setTag(kHeldTag);
        Skl_Animal->clearTracks();
        if (Is_Mouth_Open)
            closeMouth();
        else
            openMouth();
    }
    log("[%d] Vec2(POSX*%3.0f,POSY*%3.0f)", ++_touchEnds, Touch_Pos.x, Touch_Pos.y);
}

void MiniGame_4ForstBite::closeMouth()
{
    Is_Mouth_Open = false;
    Skl_Animal->setAnimation(1, "mouth_Close", false);
    PlayEffect("Chracter Close Mouth.mp3");
    changeAnimation();
    // No star without a special flake, and none past the fifth, which also keeps a later closing
    // from scheduling a second win.
    if (!Special_Eaten || Star_Count > kStars - 1)
        return;
    Special_Eaten = false;
    EarnOverlayStar(starRow(), Star_Count, kStarPeak);
    if (Star_Count == kStars)
        runAction(Sequence::create(DelayTime::create(kWinDelay), CallFunc::create([this] { win(); }), nullptr));
}

void MiniGame_4ForstBite::openMouth()
{
    Is_Mouth_Open = true;
    Skl_Animal->setAnimation(1, "mouth_Open", false);
    PlayEffect("Chracter Open Mouth.mp3");
    changeAnimation();
}

void MiniGame_4ForstBite::win()
{
    StopLoopingEffect(Bee_Sound_Id);
    ShowResultScreen(false);
}

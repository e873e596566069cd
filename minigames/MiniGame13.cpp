/*
 * Runs a catching game in which mosquito flights, tongue strokes and a per-frame hit test work
 * side by side. Each flight re-arms itself through its end callback, each accepted tap plays one
 * timed stroke, and the test compares the moving tip with the mosquitoes. The tongue and all
 * mosquitoes must be built before the test is scheduled, since it uses their pointers unchecked.
 * Opacity marks a mosquito's state: 255 is free, anything lower is caught. The fifteenth catch
 * stops the test, the looping sound and the touches before the result screen follows.
 */
#include "minigames/MiniGame13.h"

#include <cmath>

#include "minigames/MiniGameWin.h"
#include "minigames/Wander.h"
#include "pet/UILayer.h"

namespace {

constexpr float kLowestShot = 270;   // a tap must be above this
constexpr float kTongueWait = 0.3f;  // the frog opens its mouth first
constexpr float kTongueStroke = 0.3f;
constexpr float kTongueGrip = 30;    // the stretch reaches this much of the image beyond the tap
constexpr float kCatchWidth = 50;
constexpr float kCatchHeight = 100;
constexpr float kSwallowTime = 0.3f;
constexpr float kVanishTime = 0.1f;
constexpr float kMosquitoScale = 0.2f;
constexpr int kMosquitoZ = 10;
constexpr float kRadToDeg = 57.29578f;

// The mosquitoes start in the left part of the box they wander over.
const Vec2 kStartOrigin(79, 527);
const Vec2 kStartSize(534, 173);
const Wander kMosquitoWander{Vec2(79, 527), Vec2(913, 173), -0.3f, 0.3f, 0.01f, -0.002f, true};

struct PondSprite {
    const char* file;
    Vec2 pos;
    float scale;
};

// Sized by kLeaves, so a surplus row does not compile, while a missing one would leave a null file
// name for buildPond to pass on.
const PondSprite kLeafSprites[MiniGame13::kLeaves] = {
    {"minigame_leaf.png", {484, 113}, 1.0f}, {"minigame_leaf.png", {168, 122}, 0.8f},
    {"minigame_leaf.png", {874, 124}, 0.8f}, {"minigame_leaf.png", {330, 201}, 0.5f},
    {"minigame_leaf.png", {703, 186}, 0.5f},
};
const Vec2 kFlowers[2] = {{153, 68}, {923, 46}};

// The engine's plain sprite maker: no design scale.
Sprite* plainSprite(Node* parent, const char* file, const Vec2& pos, int z = 0)
{
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(pos);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

const MiniGameValues MiniGame13::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame13";
    v.topBar = {132, 0};
    v.squeezeWiden = 1.26f;
    return v;
}();

Scene* MiniGame13::createScene()
{
    return MakeScene<MiniGame13>();
}

MiniGame13::~MiniGame13() = default;

void MiniGame13::update(float) {}

void MiniGame13::buildGame()
{
    Img_Bg = plainSprite(this, "minigame13_background.png", Vec2(512, 384));
    Img_Bg->setScaleX(DesignScaleX());
    Img_Bg->setScaleY(DesignScaleY());
    Create_PlayArea();
}

std::vector<Sprite*> MiniGame13::squeezedSprites()
{
    return {Img_Bg, Img_Grass, Img_Water};
}

void MiniGame13::scheduleGame()
{
    schedule(schedule_selector(MiniGame13::IntersectWithDummy));
    Flies_Sound_Id = StartLoopingEffect("Flies Fly.mp3");
}

void MiniGame13::Create_PlayArea()
{
    buildPond();
    buildMosquitoes();
    Frog_Skeleton = createSkeletonAnimation(this, "frog.json", "frog.atlas", 1, Vec2(500, 86), 0);
    Frog_Skeleton->setAnimation(0, "Idle_EB", true);
    Frog_Skeleton->setScale(0.3f);
    Img_Tongue = plainSprite(this, "tounge.png", Vec2(509, 230));
    // With the anchor at the bottom centre the tongue turns and stretches about its root; a
    // centred anchor would shift the root as it grows.
    Img_Tongue->setAnchorPoint(Vec2(0.5f, 0));
    Img_Tongue->setScale(0);
    // As a child of the tongue the tip follows its stretch and rotation. At scale 0 it collapses
    // onto the root at y 230, where the catch box reaches y 330 at most, below the mosquitoes'
    // lowest start of 527.
    Img_Tongue_Tip = plainSprite(Img_Tongue, "pimplyeDumy.png", Vec2(10, 100));
    Img_Tongue_Tip->setVisible(false);
}

void MiniGame13::buildPond()
{
    Img_Grass = plainSprite(this, "minigame13_grass.png", Vec2(511, 150));
    Img_Water = plainSprite(this, "minigame13_water.png", Vec2(510, 115));
    for (const PondSprite& leaf : kLeafSprites) {
        Sprite* sprite = plainSprite(this, leaf.file, leaf.pos);
        sprite->setScale(leaf.scale);
        plainSprite(sprite, "minigame13_down.png", Vec2(150, 0), -1);
    }
    for (const Vec2& at : kFlowers)
        plainSprite(this, "minigame13_flower.png", at);
}

void MiniGame13::buildMosquitoes()
{
    for (SkeletonAnimation*& mosquito : Mosquito_Skeleton) {
        // Separate statements fix which draw becomes x; C++ leaves the order of evaluation inside
        // one call's arguments open.
        float u = random01();
        float v = random01();
        Vec2 at(kStartOrigin.x + kStartSize.x * u, kStartOrigin.y + kStartSize.y * v);
        mosquito = createSkeletonAnimation(this, "Mosquito.json", "Mosquito.atlas", 1, at, kMosquitoZ);
        mosquito->setAnimation(0, "Fly", true);
        mosquito->setScale(kMosquitoScale);
        mosquito->setTag(kWanderingTag);
        ApplyPath(mosquito);
    }
}

void MiniGame13::ApplyPath(Node* mosquito)
{
    WanderFlight(mosquito, kMosquitoWander, [this, mosquito] { ApplyPath(mosquito); });
}

bool MiniGame13::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // The tongue's root is at y 230, so an accepted tap lies more than 40 above it and the tongue
    // cannot point downward.
    if (Touch_Pos.y > kLowestShot)
        shootTongue(Touch_Pos);
    return true;
}

void MiniGame13::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
}

void MiniGame13::shootTongue(const Vec2& at)
{
    PlayEffect("Frog Tounge.mp3");
    Frog_Skeleton->clearTracks();
    Frog_Skeleton->setAnimation(1, "Tap_EB", false);
    Frog_Skeleton->addAnimation(1, "Idle_EB", false, 0);

    Vec2 base = Img_Tongue->getPosition();
    float reach = base.distance(at);
    float height = Img_Tongue->getContentSize().height;
    // A tap during a stroke cancels it, and the new stroke starts from the stretch reached so far.
    Img_Tongue->stopAllActions();
    // atan2 counts counterclockwise from the x axis, setRotation clockwise from the upright image.
    // A tap at (809, 530) is 300 right and 300 up: 45 degrees, so rotation 90 - 45 = 45, leaning
    // right.
    Img_Tongue->setRotation(90 - kRadToDeg * std::atan2(at.y - base.y, at.x - base.x));
    // Waits until 0.3 s, is fully out at 0.6 s and back at 0.9 s. With an image 230 high and
    // DesignScaleY() 1, a tap 400 away gives scale 400 / 200 = 2.
    Img_Tongue->runAction(Sequence::create(DelayTime::create(kTongueWait),
                                           ScaleTo::create(kTongueStroke, 1, reach / (height - kTongueGrip * DesignScaleY())),
                                           ScaleTo::create(kTongueStroke, 1, 0), nullptr));
}

void MiniGame13::IntersectWithDummy(float)
{
    for (SkeletonAnimation* mosquito : Mosquito_Skeleton) {
        // The tip's position is in the tongue's own space, so it goes through world space into the
        // layer's, where the mosquitoes' positions are.
        Vec2 tip = convertToNodeSpace(Img_Tongue->convertToWorldSpace(Img_Tongue_Tip->getPosition()));
        Size size = Img_Tongue_Tip->getContentSize();
        Rect box(tip.x - size.width / 2, tip.y - size.height / 2, kCatchWidth, kCatchHeight);
        if (mosquito->getOpacity() != 255 || !boxHoldsPoint(box, mosquito->getPosition()))
            continue;
        swallow(mosquito);
        // The loop goes on with the rest of this frame's mosquitoes after the win.
        if (Caught_Count == kMosquitoes)
            win();
    }
}

void MiniGame13::swallow(SkeletonAnimation* mosquito)
{
    // Opacity 254 keeps a mosquito on its way down from counting twice.
    mosquito->setOpacity(254);
    ++Caught_Count;
    // Ends the flight, so it cannot pull against the move to the tongue's root. The fade takes 0.1
    // s of the 0.3 s move, so the last part is unseen.
    mosquito->stopAllActions();
    mosquito->runAction(Spawn::create(MoveTo::create(kSwallowTime, Img_Tongue->getPosition()),
                                      FadeOut::create(kVanishTime), nullptr));
}

void MiniGame13::win()
{
    WinBurst(this);
    levelcompleted = true;
    StopLoopingEffect(Flies_Sound_Id);
    YouWonAfter(this, 1.0f);
    unschedule(schedule_selector(MiniGame13::IntersectWithDummy));
    // No new stroke can begin in the second before the result screen.
    Touch_Listener->setEnabled(false);
    scheduleOnce(schedule_selector(MiniGame13::LevelDone), 1.0f);
}

void MiniGame13::LevelDone(float)
{
    ShowResultScreen(true);
}

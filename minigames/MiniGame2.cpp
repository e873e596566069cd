/*
 * Passes an apple through separate sprites: one that drops from the tree, one that leaves the beak
 * and one waiting hidden in the basket. DropApple makes the first on a timer, and CollectApple
 * checks its position against the bird's box on every frame, setting Is_Carrying on a catch. The
 * bird's own animation then shows the apple until the touch ends, when the bird's x decides
 * between basket and ground. A basket drop raises Apple_Count, which also picks the basket sprite
 * to reveal, and the tenth leads to win. The catch test is started by Start_Vocal, not by
 * scheduleGame.
 */
#include "minigames/MiniGame2.h"

#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

constexpr float kBirdY = 500;
constexpr float kBasketLeft = 446;   // a release strictly between the two goes in
constexpr float kBasketRight = 570;
constexpr float kBeakOffset = 40;
constexpr float kDropEvery = 3.5f;
constexpr float kAppleScale = 0.6f;
constexpr int kCaughtTag = 10;
constexpr float kBirdFrameTime = 0.2f;
constexpr int kBirdFrames = 16;

// Frames 1 to 5 and back to 2, listed twice, with 3_2 replacing one frame of the second pass. Both
// tables must hold kBirdFrames names, since runBirdFrames reads that many through a bare pointer.
const char* const kBirdWithoutApple[kBirdFrames] = {
    "Birdanimation1.png", "Birdanimation2.png", "Birdanimation3.png",   "Birdanimation4.png",
    "Birdanimation5.png", "Birdanimation4.png", "Birdanimation3.png",   "Birdanimation2.png",
    "Birdanimation1.png", "Birdanimation2.png", "Birdanimation3.png",   "Birdanimation4.png",
    "Birdanimation5.png", "Birdanimation4.png", "Birdanimation3_2.png", "Birdanimation2.png",
};
const char* const kBirdWithApple[kBirdFrames] = {
    "birdwithAppleAnimation1.png", "birdwithAppleAnimation2.png", "birdwithAppleAnimation3.png",
    "birdwithAppleAnimation4.png", "birdwithAppleAnimation5.png", "birdwithAppleAnimation4.png",
    "birdwithAppleAnimation3.png", "birdwithAppleAnimation2.png", "birdwithAppleAnimation1.png",
    "birdwithAppleAnimation2.png", "birdwithAppleAnimation3.png", "birdwithAppleAnimation4.png",
    "birdwithAppleAnimation5.png", "birdwithAppleAnimation4.png", "birdwithAppleAnimation3.png",
    "birdwithAppleAnimation2.png",
};

// The lowest place is at y 619, above the bird's fixed y of 500, so an apple from any of them
// falls past the bird's height.
const Vec2 kDropPos[MiniGame2::kDropPlaces] = {
    {187, 714}, {306, 736}, {499, 739}, {743, 732}, {872, 704}, {677, 716}, {148, 715}, {679, 619},
};
const float kBasketAppleX[MiniGame2::kApples] = {462, 490, 504, 553, 482, 500, 540, 487, 510, 530};
const float kStarX[MiniGame2::kApples] = {48, 118, 188, 258, 329, 399, 469, 539, 609, 678};

const StarEarn kStarEarn{StarEarn::Show::ImageChangePulse, 0.4f, 1.49f};

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

} // namespace

const MiniGameValues MiniGame2::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame2";
    v.vocal = "22) Apple catches.mp3";
    v.vocalDelay = 3.0f;
    return v;
}();

Scene* MiniGame2::createScene()
{
    return MakeScene<MiniGame2>();
}

MiniGame2::~MiniGame2() = default;

void MiniGame2::update(float) {}

void MiniGame2::buildGame()
{
    buildBackground();
    Create_PlayArea();
}

void MiniGame2::scheduleGame()
{
    schedule(schedule_selector(MiniGame2::DropApple), kDropEvery);
}

void MiniGame2::buildBackground()
{
    Img_Bg = createSprite(this, "Minigame_2_background.png", Vec2(512, 384));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    // Each tree sways from the moment it is made.
    const PropRow trees[] = {
        {&Img_Tree[0], "Level_Screen_Bg_Tree1.png", {-50, 70}, PropEdge::None, 0, 1, {0, 0}},
        {&Img_Tree[1], "Level_Screen_Bg_Tree2.png", {1100, 70}, PropEdge::Right, 0, 1, {1, 0}},
    };
    for (const PropRow& tree : trees)
        SwayTree(MakeProp(this, tree));
}

void MiniGame2::Create_PlayArea()
{
    buildClouds();
    Img_Apple_Tree = createSprite(this, "mini2_tree.png", Vec2(512, 534));
    Img_Apple_Tree->setScaleX(1);
    Img_Apple_Tree->setScaleY(1.2f * DesignScaleY());
    buildBird();
    buildBasket();
    buildStars();
    for (int i = 0; i < kDropPlaces; ++i)
        Drop_Pos[i] = kDropPos[i];
    BirdframeanimationWithoutapple();
}

void MiniGame2::buildClouds()
{
    const struct {
        Vec2 from;
        Vec2 to;
        float time;
    } passes[2] = {
        {Vec2(-95, 664), Vec2(1100, 664), 15},
        {Vec2(1100, 575), Vec2(-94, 575), 20},
    };
    for (int i = 0; i < 2; ++i) {
        Img_Cloud[i] = createSprite(this, "mini2_cloud.png", passes[i].from);
        Img_Cloud[i]->setScale(1);
        // The near-instant second move returns the cloud to its start. MoveTo has an absolute
        // target, so without it the cloud would stand still at the far end from the second round
        // on.
        Img_Cloud[i]->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(passes[i].time, passes[i].to), MoveTo::create(0.01f, passes[i].from), nullptr)));
    }
}

void MiniGame2::buildBird()
{
    Img_Bird = createSprite(this, "Birdanimation1.png", Vec2(745, kBirdY));
    Img_Bird->setScale(DesignScale());
    // As a child of the bird it follows every drag. The bird's bounding box covers only its own
    // picture, so the shadow does not widen the grab or catch area.
    Img_Bird_Shadow = createSprite(Img_Bird, "character-shadow.png", Vec2(80, -200));
    Img_Bird_Shadow->setOpacity(150);
}

void MiniGame2::buildBasket()
{
    float u = DesignScale();
    Img_Basket_Back = createSprite(this, "mini2_Back.png", Vec2(512, 199));
    Img_Basket_Back->setScale(0.6f * u);
    for (int i = 0; i < kApples; ++i) {
        // z 10 puts the apples in front of the basket's back and behind its front at 11, so they
        // look as if they lie inside. They start transparent, and putInBasket fades them in by
        // index.
        Img_Basket_Apple[i] = createSprite(this, "apple.png", Vec2(kBasketAppleX[i], 230), 10);
        Img_Basket_Apple[i]->setScale(kAppleScale);
        Img_Basket_Apple[i]->setOpacity(0);
    }
    Img_Basket_Front = createSprite(this, "mini2_front.png", Vec2(512, 200), 11);
    Img_Basket_Front->setScale(0.6f * u);
    Img_Basket_Shadow = createSprite(this, "basket_shadow.png", Vec2(512, 180));
    Img_Basket_Shadow->setScale(1);

    Lbl_Count = Label::createWithSystemFont("0", "Arial Rounded MT Bold", 50);
    Lbl_Count->setPosition(Vec2(512, 139));
    Lbl_Count->setColor(Color3B::WHITE);
    addChild(Lbl_Count, 10000);
}

StarRow MiniGame2::starRow()
{
    return StarRow{Img_Star, kApples, kBlankStars};
}

void MiniGame2::buildStars()
{
    std::vector<Vec2> places;
    for (float x : kStarX)
        places.push_back(Vec2(x, 723));
    float u = DesignScale();
    BuildStarRow(this, starRow(), places, 0, isIphone5 ? 0.9f * u : 1.0f, 1.0f);
}

void MiniGame2::runBirdFrames(const char* const* frames)
{
    // Otherwise the old and new loops would both keep setting the picture. The bird is moved by
    // setPosition, not by an action, so a drag is not disturbed.
    Img_Bird->stopAllActions();
    std::vector<std::string> files(frames, frames + kBirdFrames);
    Img_Bird->runAction(RepeatForever::create(Animate::create(FrameAnimation::createWithFiles(files, kBirdFrameTime))));
}

void MiniGame2::BirdframeanimationWithoutapple()
{
    runBirdFrames(kBirdWithoutApple);
}

void MiniGame2::BirdframeanimationWithapple()
{
    runBirdFrames(kBirdWithApple);
}

void MiniGame2::Start_Vocal(float dt)
{
    MiniGameFrame::Start_Vocal(dt);
    schedule(schedule_selector(MiniGame2::CollectApple));
}

void MiniGame2::DropApple(float)
{
    // The mask gives a valid index, 0 to 7, and reaches every place only while kDropPlaces is a
    // power of two.
    const Vec2& from = Drop_Pos[randomU32() & (kDropPlaces - 1)];
    // The apple stays in the scene after its fall, invisible.
    Img_Falling_Apple = createSprite(this, "apple.png", from, 4);
    Img_Falling_Apple->setScale(0);
    // The whole fall takes 0.3 + 1.4 + 0.1 = 1.8 s, less than the 3.5 s between drops, so one
    // pointer is enough. From (499, 739) the apple ends at y -161 and passes y 500 about 0.37 s
    // into the move (239 / 900 * 1.4).
    Img_Falling_Apple->runAction(Sequence::create(ScaleTo::create(0.3f, kAppleScale),
                                                  MoveTo::create(1.4f, Vec2(from.x, from.y - 900)),
                                                  ScaleTo::create(0.1f, 0), nullptr));
    play("Apple Down.mp3");
}

void MiniGame2::CollectApple(float)
{
    // The pointer is null until the first drop. A missed apple stays far below the bird's fixed
    // height, so it cannot be caught late. While the bird is carrying, later apples fall past it.
    if (!Img_Falling_Apple || Is_Carrying || Img_Falling_Apple->getTag() == kCaughtTag ||
        !boxHoldsPoint(Img_Bird->getBoundingBox(), Img_Falling_Apple->getPosition()))
        return;
    runAction(Sequence::create(DelayTime::create(0), SoundAction::create("Apple Pick.mp3", 0.31f, 0), nullptr));
    Img_Falling_Apple->setScale(0);
    // It keeps falling unseen; once let go, it must not be caught a second time.
    Img_Falling_Apple->setTag(kCaughtTag);
    Is_Carrying = true;
    log("value true");
    BirdframeanimationWithapple();
}

bool MiniGame2::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (boxHoldsPoint(Img_Bird->getBoundingBox(), Touch_Pos))
        Is_Dragging = true;
    return true;
}

void MiniGame2::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (!Is_Dragging)
        return;
    HideTopBarForDrag();
    // An equal x keeps the facing, so moving the finger straight up or down does not turn the
    // bird. dropFromBeak reads this flip to find the beak.
    if (Touch_Pos.x < Bird_Last_Pos.x)
        Img_Bird->setFlippedX(false);
    else if (Touch_Pos.x > Bird_Last_Pos.x)
        Img_Bird->setFlippedX(true);
    Img_Bird->setPosition(Vec2(Touch_Pos.x, kBirdY));
    Bird_Last_Pos = Img_Bird->getPosition();
}

void MiniGame2::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    if (!Is_Dragging)
        return;
    if (Is_Carrying) {
        // The bird's own x decides, not the beak's: 447 goes in, exactly 446 falls to the ground.
        float x = Img_Bird->getPositionX();
        if (x > kBasketLeft && x < kBasketRight)
            putInBasket();
        else
            dropOnGround();
    }
    // Still reached after the winning apple: win disables the listener, but this call runs to its
    // end.
    Is_Dragging = false;
}

void MiniGame2::dropFromBeak(float groundY, int z)
{
    Vec2 bird = Img_Bird->getPosition();
    // Flipped means facing right: a bird at x 500 lets go at 540 when flipped, at 460 otherwise.
    Vec2 from(bird.x + (Img_Bird->isFlippedX() ? kBeakOffset : -kBeakOffset), bird.y);
    Img_Dropped_Apple = createSprite(this, "apple.png", from, z);
    Img_Dropped_Apple->setScale(0);
    Img_Dropped_Apple->runAction(Sequence::create(ScaleTo::create(0.1f, kAppleScale),
                                                  MoveTo::create(0.5f, Vec2(from.x, groundY)),
                                                  ScaleTo::create(0.1f, 0), nullptr));
}

void MiniGame2::dropOnGround()
{
    // With the bird at y 500 the apple falls to y 0.
    dropFromBeak(Img_Bird->getPositionY() - 500, 3);
    Is_Carrying = false;
    BirdframeanimationWithoutapple();
}

void MiniGame2::putInBasket()
{
    // Read before EarnStar raises Apple_Count: for the first apple index is 0 and n is 1. If
    // EarnStar refuses, Is_Carrying stays set and the bird keeps its apple.
    int index = Apple_Count;
    if (!EarnStar(this, starRow(), Apple_Count, kStarEarn))
        return;
    int n = Apple_Count;
    // The dropped apple lands after 0.1 s of growing and 0.5 s of falling. From 0.6 s it shrinks
    // for 0.1 s while this one fades in for as long, which looks like a single apple.
    Img_Basket_Apple[index]->runAction(
        Sequence::create(DelayTime::create(0.6f), FadeTo::create(0.1f, 255), nullptr));
    // n is captured by value, so the number shown and spoken belongs to this apple, whatever the
    // count is 0.5 s later.
    Lbl_Count->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, n] {
                                              Lbl_Count->setString(getFormatedString("%d", n));
                                              play(getFormatedString("%d.mp3", n));
                                          }),
                                          nullptr));
    Is_Carrying = false;
    log("value false");
    // z 10 lets the apple vanish behind the basket's front.
    dropFromBeak(200, 10);
    runAction(Sequence::create(DelayTime::create(0.6f), SoundAction::create("Apple fall In Basket.mp3", 1.46f, 0),
                               nullptr));
    BirdframeanimationWithoutapple();
    if (n == kApples)
        win();
}

void MiniGame2::win()
{
    // With touches off no further apple can be let go, so the count stays at ten although drops
    // and the catch test still run for the moment.
    Touch_Listener->setEnabled(false);
    WinBurst(this);
    levelcompleted = true;
    YouWonAfter(this, 1.0f);
    scheduleOnce(schedule_selector(MiniGame2::popupopen), 1.0f);
}

void MiniGame2::popupopen(float)
{
    play("Apple PopUP.mp3");
    // DropApple repeats without end, so it has to be stopped here; an apple already in the air
    // finishes its fall.
    unschedule(schedule_selector(MiniGame2::DropApple));
    ResultScreenAfter(this, 1.0f, false);
}

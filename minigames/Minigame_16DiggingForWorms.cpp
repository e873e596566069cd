/*
 * Runs two separate chains, worms and coins, that meet in one star count. A worm's own actions
 * lead to the next worm, whether it escapes or is dug out, while the coin chain waits as an action
 * on the layer. Releasing the shovel digs for both at its point: a coin raises Star_Index, an
 * escaped worm lowers it, and the fifth star brings the result screen. The star vectors must reach
 * full size before the star row is built, as the row holds raw pointers into them.
 */
#include "minigames/Minigame_16DiggingForWorms.h"

#include <cmath>

#include "bridge/demoClass.h"
#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

constexpr int kWormFrames = 23;
constexpr float kWormFrameTime = 0.07f;
constexpr float kWormScale = 0.6f;
constexpr float kDegreesPerRadian = 57.29578f;
const Rect kDigArea(138, 239, 752, 284);
const Vec2 kPivot(512, -626);

void play(const std::string& file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Uniform in [0, 1], both ends included.
float closedUnit()
{
    // Dividing by 2^32 - 1 lets the largest value reach exactly 1. The division is done in double
    // because a float cannot hold every 32-bit integer.
    return float(double(randomU32()) / 4294967295.0);
}

// A random spot of the sand: x in [240, 750), y in [255, 460).
Vec2 randomSpot()
{
    float x = 240 + 510 * random01();
    float y = 255 + 205 * random01();
    return Vec2(x, y);
}

} // namespace

// The lambda runs once, during static initialisation, so that a const object can be filled field
// by field.
const MiniGameValues Minigame_16DiggingForWorms::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : Minigame_16DiggingForWorms";
    v.topBar = {130, 0.85f, true};
    v.vocal = "";
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 3.0f;
    v.inputOnAtEnd = false;
    v.tapSound = "Other button.mp3";
    return v;
}();

Scene* Minigame_16DiggingForWorms::createScene()
{
    return MakeScene<Minigame_16DiggingForWorms>();
}

Minigame_16DiggingForWorms::~Minigame_16DiggingForWorms() = default;

void Minigame_16DiggingForWorms::beforeStep(InitStep step)
{
    if (step != InitStep::TopBar)
        return;
    Worm_Tag = kFirstWormTag;
    // Star_Index is the index of the last lit star, so -1 means none. The 0 it has from the header
    // would count the first star as lit.
    Star_Index = -1;
}

void Minigame_16DiggingForWorms::buildGame()
{
    Img_Bg = createSprite(this, "16DiggingForWorms_bg.png", Vec2(512, 384), 0);
    Img_Sand = createSprite(this, "16DiggingForWorms_sand.png", Vec2(505, 306), 2);
    Img_Grass = createSprite(this, "16DiggingForWorms_Grass.png", Vec2(527, 165), 2);
    Img_Digger = createSprite(this, "16DiggingForWorms_Digger.png", Vec2(392, 103), 3);
    // The anchor is the point that setPosition puts under the finger and about which the shovel
    // turns.
    Img_Digger->setAnchorPoint(Vec2(0.6f, 0.4f));
    Size shovel = Img_Digger->getContentSize();
    // An invisible marker for the digging point. As a child of the shovel it moves and turns with
    // it, so onTouchesEnded only has to convert its position to layer coordinates.
    Img_Dig_Point = createSprite(Img_Digger, "PopUp_Close.png", Vec2(shovel.width / 2 + 10, shovel.height - 50), 2);
    Img_Dig_Point->setScale(0.7f);
    Img_Dig_Point->setVisible(false);
    Pivot_Pos = kPivot;
    // Both first calls are scheduler timers, not actions, so the stopAllActions in digCoins does
    // not cancel them.
    scheduleOnce([this](float) { wormAction(); }, 1, "wormAction");
    scheduleOnce([this](float) { coinCollection(); }, 3 + 2 * closedUnit(), "coinCollection");

    // starRow passes out data() pointers, so both vectors need their final size here. Growing them
    // later could move their storage and leave those pointers dangling.
    Img_Star_Empty.assign(kStars, nullptr);
    Img_Star_Full.assign(kStars, nullptr);
    std::vector<Vec2> places;
    // Star k stands at x = 60 + 100k, so the five run from 60 to 460.
    for (int k = 0; k < kStars; ++k)
        places.push_back(Vec2(60 + 100.0f * k, 714));
    BuildOverlayStarRow(this, starRow(), places, 5, isIphone5 ? 0.85f : DesignScaleX(), DesignScaleY());
}

OverlayStarRow Minigame_16DiggingForWorms::starRow()
{
    return OverlayStarRow{Img_Star_Empty.data(), Img_Star_Full.data(), kStars, kFrostBiteStars};
}

void Minigame_16DiggingForWorms::afterStep(InitStep step)
{
    if (step == InitStep::TouchListener)
        scheduleUpdate();
}

void Minigame_16DiggingForWorms::update(float)
{
    // Set again every frame, so a banner or scene scale changed elsewhere is put back at the next
    // update.
    isBannerAdHide = true;
    demoClass::Hide_Banner();
    if (Scene* scene = Director::getInstance()->getRunningScene())
        scene->setScaleY(1);
}

// ---- worms and coins ------------------------------------------------------------

void Minigame_16DiggingForWorms::wormAction()
{
    Vec2 spot = randomSpot();
    Sprite* worm = createSprite(this, "16DiggingForWorms_1.png", spot, 2);
    worm->setScale(kWormScale);
    // Every worm gets a new tag, 1000, then 1001 and so on. An escaping worm is still a child when
    // its successor is made, and the tags keep the two apart.
    worm->setTag(Worm_Tag++);
    std::vector<std::string> frames;
    for (int i = 2; i <= kWormFrames; ++i)
        frames.push_back(getFormatedString("16DiggingForWorms_%d.png", i));
    // The sprite already shows picture 1, so the animation plays 2 to 23: 22 frames of 0.07 s,
    // about 1.54 s in which to dig the worm out. escape runs only if the animation reaches its
    // end.
    worm->runAction(Sequence::create(Animate::create(FrameAnimation::createWithFiles(frames, kWormFrameTime)),
                                     CallFunc::create([this] { escape(); }), RemoveSelf::create(), nullptr));
    // A negative x scale mirrors the worm, so about half of them face the other way.
    worm->setScaleX(randomU32() % 2 != 0 ? -kWormScale : kWormScale);
}

void Minigame_16DiggingForWorms::escape()
{
    // The worm got away: the last full star is lost.
    if (Star_Index >= 0) {
        Img_Star_Full[Star_Index]->runAction(ScaleTo::create(0.1f, 0));
        --Star_Index;
    }
    // Runs even when there was no star to lose, because this call keeps the worms coming.
    wormAction();
}

void Minigame_16DiggingForWorms::coinCollection()
{
    Sprite* coin = createSprite(this, "PopUp_Close.png", randomSpot(), 10);
    // One fixed tag is enough: a coin lasts at most 1 s and the next comes at least 2 s after it
    // has gone or been dug, so two never exist together.
    coin->setTag(kCoinTag);
    // The sprite itself is transparent and serves as the hit box; the player sees the particles
    // attached to it.
    coin->setOpacity(0);
    Size size = coin->getContentSize();
    AddParticle(coin, "coinGenerate.plist", Vec2(size.width / 2, size.height / 2), false, false, 0);
    coin->runAction(Sequence::create(DelayTime::create(1), RemoveSelf::create(), nullptr));
    // Run on the layer and not on the coin, which removes itself after 1 s and would take the wait
    // for the next coin with it.
    runAction(Sequence::create(DelayTime::create(3 + 2 * closedUnit()),
                               CallFunc::create([this] { coinCollection(); }), nullptr));
}

// ---- the shovel ------------------------------------------------------------------

void Minigame_16DiggingForWorms::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // The shovel stays where it is while its dig animation plays.
    if (Img_Digger->getNumberOfRunningActions() > 0)
        return;
    HideTopBarForDrag();
    Img_Digger->setPosition(Touch_Pos);
    // The pivot lies far below the screen, so the tilt changes slowly. At height 384, moving from
    // x = 512 to 612 turns the shovel about 5.7 degrees clockwise; the minus sign below is there
    // because atan2 counts anticlockwise and setRotation clockwise.
    float a = std::atan2(Touch_Pos.y - Pivot_Pos.y, Touch_Pos.x - Pivot_Pos.x);
    Img_Digger->setRotation((a + 180) * -kDegreesPerRadian - 30);
}

void Minigame_16DiggingForWorms::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    if (Ui_Layer)
        Ui_Layer->setVisible(true);
    if (!boxHoldsPoint(Img_Digger->getBoundingBox(), Touch_Pos) || Img_Digger->getNumberOfRunningActions() > 0)
        return;
    Size shovel = Img_Digger->getContentSize();
    // The bounding box above is upright and grows as the shovel tilts, so the touch is tested
    // again in the shovel's own coordinates. The accepted part starts 120 units left of its right
    // edge.
    Vec2 inShovel = Img_Digger->convertToNodeSpace(convertToWorldSpace(Touch_Pos));
    if (!boxHoldsPoint(Rect(shovel.width - 120, 0, shovel.width, shovel.height + 200), inShovel))
        return;
    Vec2 d = convertToNodeSpace(Img_Digger->convertToWorldSpace(Img_Dig_Point->getPosition()));
    // The area spans x 138 to 890 and y 239 to 523, and randomSpot stays inside it. Outside it no
    // animation starts, so the shovel can be dragged again at once.
    if (boxHoldsPoint(kDigArea, d)) {
        Img_Digger->runAction(Sequence::create(ImageChange::create("16DiggingForWorms_Digger1.png", 0.1f),
                                               ImageChange::create("16DiggingForWorms_Digger.png", 0.1f),
                                               nullptr));
        play("new shovel dig.mp3");
    }
    // Worms and coins under the point are dug whether or not the dig shows.
    digWorms(d);
    digCoins(d);
}

bool Minigame_16DiggingForWorms::digWorms(const Vec2& d)
{
    bool caught = false;
    // Walks every tag given out so far; worms already gone return null and are skipped. After
    // three worms Worm_Tag is 1003 and tags 1000 to 1002 are tried.
    for (int tag = kFirstWormTag; tag < Worm_Tag; ++tag) {
        Node* worm = getChildByTag(tag);
        if (!worm || !worm->getBoundingBox().intersectsRect(Rect(d.x - 10, d.y - 10, 20, 20)))
            continue;
        // Cuts the worm's sequence before it reaches escape, so a caught worm costs no star and
        // does not start a second successor beside the one below.
        worm->stopAllActions();
        Sprite* flying = createSprite(this, "16DiggingForWorms_Worm.png", d, 2);
        flying->setScaleY(kWormScale);
        // Read before the worm is removed, and keeps the flying worm facing the same way.
        flying->setScaleX(worm->getScaleX());
        play(getFormatedString("Worm %d.mp3", int(randomU32() % 3) + 1));
        worm->removeFromParent();
        // The next worm comes from the flying sprite, 0.82 s after the catch, since the dug one no
        // longer exists.
        flying->runAction(Sequence::create(DelayTime::create(0.02f), MoveBy::create(0.8f, Vec2(0, 700)),
                                           CallFunc::create([this] { wormAction(); }), RemoveSelf::create(),
                                           nullptr));
        caught = true;
    }
    return caught;
}

void Minigame_16DiggingForWorms::digCoins(const Vec2& d)
{
    Node* coin = getChildByTag(kCoinTag);
    // The 60 by 60 square around the point is more generous than the 20 by 20 one used for worms.
    if (!coin || !coin->getBoundingBox().intersectsRect(Rect(d.x - 30, d.y - 30, 60, 60)))
        return;
    // Added to the layer, not the coin, so the effect outlives the coin removed below.
    AddParticle(this, "coinFall.plist", d, false, true, 10);
    play("Shovel Dig With Coins.mp3");
    coin->removeFromParent();
    // The coin chain starts again 2 s later.
    stopAllActions();
    // The wait for the next coin was an action of this layer and has just been dropped, so one
    // chain goes on instead of two. Worms run on their own sprites and are not disturbed.
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this] { coinCollection(); }), nullptr));
    // With all five stars lit a coin can still be dug, but Star_Index stays at 4, the last valid
    // index.
    if (Star_Index >= kStars - 1)
        return;
    ++Star_Index;
    Img_Star_Full[Star_Index]->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.1f, 0.85f), nullptr));
    if (Star_Index == kStars - 1)
        ResultScreenAfter(this, 1.0f, false);
}

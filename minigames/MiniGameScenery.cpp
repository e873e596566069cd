/*
 * Animates shared background pieces with engine actions and keeps no state outside the nodes.
 * MoveBird is meant to be called again and again, so the bird itself remembers: its tag says
 * whether it is flying, its opacity which way it goes next. A cloud from SendCloud removes itself,
 * while the drifting cloud, the tree and the water loop on nodes the caller already has.
 */
#include "minigames/MiniGameScenery.h"

#include <string>
#include <vector>

namespace {

constexpr int kFlyingTag = 10;
constexpr int kIdleTag = 1;
// Opacity doubles as the direction memory, since 255 and 250 look nearly alike. Changing a bird's
// opacity elsewhere would upset the alternation.
constexpr uint8_t kNextLeftwards = 255;
constexpr uint8_t kNextRightwards = 250;
constexpr float kBirdScale = 0.8f;
constexpr int kBirdFrames = 9;
constexpr float kBirdFrameTime = 0.1f;

float flightTime()
{
    return 15 + 5 * random01();
}

// Uniform in [0, 1], both ends included.
float closedUnit()
{
    // Divided in double because a float cannot hold 4294967295 exactly; the largest draw gives 1.
    return float(double(randomU32()) / 4294967295.0);
}

} // namespace

Sprite* CreateCrossingBird(Node* parent, const Vec2& pos, int z, float scale)
{
    Sprite* bird = createSprite(parent, "Common_Bird_Anim1.png", pos, z);
    bird->setScaleX(scale * DesignScaleX());
    bird->setScaleY(scale * DesignScaleY());
    std::vector<std::string> frames;
    for (int i = 1; i <= kBirdFrames; ++i)
        frames.push_back(getFormatedString("Common_Bird_Anim%d.png", i));
    bird->runAction(RepeatForever::create(Animate::create(FrameAnimation::createWithFiles(frames, kBirdFrameTime))));
    bird->setTag(kIdleTag);
    return bird;
}

void MoveBird(Sprite* bird, const BirdFlight& flight)
{
    // A repeated call must not stack a second flight on one in progress; the tag turns idle again
    // only when the sequence ends.
    if (bird->getTag() == kFlyingTag)
        return;
    bird->setTag(kFlyingTag);
    // With the defaults y is a whole number from 550 to 700. As the divisor, spread must not be 0.
    float y = flight.baseY + float(randomU32() % flight.spread);
    float scaleX = flight.scaleWithSx ? kBirdScale * DesignScaleX() : kBirdScale;
    if (bird->getOpacity() == kNextLeftwards) {
        // The negative scale mirrors the bird to face its way. From 1500, moving by -2000 ends at
        // -500, where the next flight starts.
        bird->setScaleX(-scaleX);
        bird->setPosition(Vec2(1500, y));
        bird->runAction(Sequence::create(MoveBy::create(flightTime(), Vec2(-2000, 0)), TagChange::create(kIdleTag),
                                         nullptr));
        bird->setOpacity(kNextRightwards);
    } else {
        bird->setScaleX(scaleX);
        bird->setPosition(Vec2(-500, y));
        bird->runAction(Sequence::create(MoveTo::create(flightTime(), Vec2(1500, y)), TagChange::create(kIdleTag),
                                         nullptr));
        bird->setOpacity(kNextLeftwards);
    }
}

void SendCloud(Node* parent, const CloudPass& pass)
{
    float y = pass.baseY + pass.spread * random01();
    Sprite* cloud = createSprite(parent, "MainScreen_cloud.png", Vec2(1200, y), 0);
    cloud->setScale(0.6f + 0.4f * closedUnit());
    // Runs from 1200 to -100. A cloud lives 15 s, so with one sent every 6 s at most three exist
    // at once.
    cloud->runAction(Sequence::create(MoveBy::create(15, Vec2(-1300, 0)), RemoveSelf::create(), nullptr));
}

void DriftCloud(Node* cloud, const Vec2& start, int index)
{
    // Rounds differ in length, so the three drift out of step: index 0 takes 3 + 20 + 0.5 = 23.5
    // s, index 2 takes 9 + 20 + 1.5 = 30.5 s.
    cloud->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(3.0f + 3.0f * index), MoveTo::create(20, Vec2(start.x - 1400, start.y)),
        MoveTo::create(0, start), DelayTime::create(0.5f * (index + 1)), nullptr)));
}

void SwayTree(Node* tree)
{
    // The turns add up to 0, so each 5.5 s round ends at the starting angle and the tree does not
    // creep.
    tree->runAction(RepeatForever::create(Sequence::create(RotateBy::create(1.5f, 3), RotateBy::create(2.5f, -6),
                                                           RotateBy::create(1.5f, 3), nullptr)));
}

void WaterWobble(Sprite* sprite, float baseScaleX, float skew1, float skew2, float baseScaleY)
{
    constexpr float kStep = 0.8f;
    constexpr float kSkewY = 1.1f;
    constexpr float kGive = 0.01f;
    constexpr unsigned kRounds = 4294967295u;
    float sx = DesignScaleX();
    float sy = DesignScaleY();
    float give = kGive * DesignScale();
    float scaleX = baseScaleX * sx;
    float scaleY = baseScaleY * sy;
    auto step = [&](float skewX, float skewY, float toX, float toY) {
        return Spawn::create(SkewTo::create(kStep, skewX, skewY), ScaleTo::create(kStep, toX, toY), nullptr);
    };
    // X narrows while Y grows, then the reverse. The targets are absolute, so errors do not build
    // up over the rounds.
    sprite->runAction(Repeat::create(
        Sequence::create(step((baseScaleX + skew1) * sx, kSkewY * sy, scaleX - give, scaleY + give),
                         step((baseScaleX + skew2) * sx, kSkewY * sy, scaleX + give, scaleY - give),
                         step(0, 0, scaleX, scaleY), nullptr),
        kRounds));
}

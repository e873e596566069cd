/*
 * Builds cocos2d-x action chains and runs them on four long-lived sprites that init creates, so
 * init has to succeed before a hint is asked for. A public hint call works out its points and
 * scale, gets a chain from the free functions above the class code, and hands it to a sprite
 * directly or through a private helper such as slideArrow or pulseTap. The old chain is stopped
 * first, because two chains moving one sprite would fight over its position. The sprites keep
 * rotation, scale, visibility and opacity from one hint to the next, so a hint has to set
 * whichever of these it depends on.
 */
#include "pet/HintAnimation.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace {

const Vec2 kStartPark(1000000, 1000000);
const Vec2 kIndicatorPark(10000, 100000);
const Vec2 kArrowPark(10000, 10000);
constexpr int kArrowZ = 20;
constexpr int kRoundZ = 100000;
// A bounce lasts 1 s, so this many take about 136 years; a counted Repeat is used because it has a
// finite duration and can sit inside a Sequence.
constexpr unsigned kArrowBounces = 4294967294u;
constexpr unsigned kEndlessRounds = std::numeric_limits<unsigned>::max();
constexpr int kScalingEffectTag = 7531;

// The arrow's bounce offset for each direction; other directions stand still.
Vec2 arrowOffset(int direction)
{
    static const Vec2 offsets[] = {
        {0, -15}, {0, 15}, {15, 0}, {-15, 0}, {-15, -15}, {15, 15}, {15, -15}, {-15, 15},
    };
    if (direction < 0 || direction >= int(std::size(offsets)))
        return Vec2::ZERO;
    return offsets[direction];
}

// One blink: fade in, hold, fade out, hold off, in seconds.
struct BlinkTiming {
    float fadeIn, shown, fadeOut, hidden;
};
// One blink adds up to 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s.
constexpr BlinkTiming kBlink{0.5f, 0.5f, 0.3f, 0.2f};
constexpr BlinkTiming kDelayedBlink{0.3f, 0.5f, 0.2f, 0.2f};

// A blink ends at opacity 0, so after the last one the indicator stays at its point unseen and
// needs no parking. repeats is cast to unsigned, so -1 turns into 4294967295 rounds.
Repeat* blinks(const BlinkTiming& timing, int repeats)
{
    Sequence* blink = Sequence::create(FadeIn::create(timing.fadeIn), DelayTime::create(timing.shown),
                                       FadeOut::create(timing.fadeOut), DelayTime::create(timing.hidden));
    return Repeat::create(blink, unsigned(repeats));
}

// After delay: shown at once, `repeats` rounds, then parked.
Sequence* slideRounds(float delay, FiniteTimeAction* round, int repeats)
{
    // The zero-length FadeIn lifts the indicator from the opacity 0 that init and HideHint leave;
    // without it the slide would run unseen. A repeats of -1 casts to 4294967295, so the final
    // Place is not reached in practice.
    return Sequence::create(DelayTime::create(delay), FadeIn::create(0), Repeat::create(round, unsigned(repeats)),
                            Place::create(kArrowPark));
}

// A slide from `from` to `to`, then a jump back and a 0.2 s pause unseen.
Sequence* oneWayRound(Vec2 from, Vec2 to, int seconds)
{
    // Hide comes before Place so that the jump back is not seen, and Show comes last so that the
    // next round starts visible. With seconds 2 and repeats 3 the rounds take 3 x 2.2 = 6.6 s.
    return Sequence::create(MoveTo::create(float(seconds), to), Hide::create(), Place::create(from),
                            DelayTime::create(0.2f), Show::create());
}

Sequence* twoWayRound(Vec2 from, Vec2 to, int seconds)
{
    // The second move ends at from, so the next round can start without a jump; with seconds 2 a
    // round takes 4 s.
    return Sequence::create(MoveTo::create(float(seconds), to), MoveTo::create(float(seconds), from));
}

// The round-way arrow's legs, each from the end of the one before; a last leg returns.
const Vec2 kRoundWayLegs[] = {{-85, 30}, {85, 20}, {85, -20}};
constexpr float kRoundWayLegSeconds = 0.5f;

Sequence* roundWayRound(Vec2 pos)
{
    std::vector<FiniteTimeAction*> moves;
    Vec2 at = pos;
    for (const Vec2& leg : kRoundWayLegs) {
        // The legs are relative and add up: from pos (0, 0) the targets are (-85, 30), (0, 50) and
        // (85, 30), and the closing move returns to (0, 0).
        at += leg;
        moves.push_back(MoveTo::create(kRoundWayLegSeconds, at));
    }
    moves.push_back(MoveTo::create(kRoundWayLegSeconds, pos));
    return Sequence::create(moves);
}

// After delay: shown at pos, then `round` for as long as the room lasts (an
// endless repeat cannot follow a delay inside a sequence).
Sequence* loopAt(float delay, Vec2 pos, FiniteTimeAction* round)
{
    // Show is needed because the hand starts invisible and a one-way slide stopped in its pause
    // leaves the arrow hidden. Until the delay ends the sprite stays where it was.
    return Sequence::create(DelayTime::create(delay), Place::create(pos), Show::create(),
                            Repeat::create(round, kEndlessRounds));
}

} // namespace

Scene* HintAnimation::scene()
{
    Scene* scene = Scene::create();
    auto* layer = new HintAnimation();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

HintAnimation::~HintAnimation() = default;

bool HintAnimation::init()
{
    if (!Layer::init())
        return false;
    float u = DesignScale();

    Img_Indicator = Sprite::create("indcator.png");
    Img_Indicator->setScale(u);
    Img_Indicator->setPosition(kStartPark);
    addChild(Img_Indicator);
    // Opacity 0 hides the indicator as well as its position does, so a slide can place it at the
    // start point and keep it unseen until its delay is over.
    Img_Indicator->setOpacity(0);

    Img_Round = Sprite::create("Common_Indication_Round.png");
    Img_Round->setScale(u);
    Img_Round->setPosition(kStartPark);
    addChild(Img_Round);
    Img_Round->setOpacity(0);

    // The hand borrows the indicator's texture, so the indicator has to exist first. Its anchor is
    // the top left corner, which is therefore the part that lands on the hinted point.
    Img_Hand = Sprite::createWithTexture(Img_Indicator->getTexture());
    Img_Hand->setAnchorPoint(Vec2(0, 1));
    Img_Hand->setScale(u);
    addChild(Img_Hand);
    // The hand is hidden by visibility here; once loopAt has shown it, HideHint puts it out of
    // sight by position alone.
    Img_Hand->setVisible(false);

    Img_Arrow = createSprite(this, "Common_ArrowIndication.png", kArrowPark, kArrowZ);
    return true;
}

void HintAnimation::ShowArrowHint(Vec2 pos, float rotation, float delay, int direction)
{
    Img_Arrow->stopAllActions();
    Img_Arrow->setRotation(rotation);
    Vec2 offset = arrowOffset(direction);
    // For pos (100, 200) and direction 2 the arrow goes to (115, 200) and back. The second move
    // ends exactly on pos, so repeated bounces do not drift.
    Sequence* bounce = Sequence::create(MoveTo::create(0.5f, pos + offset), MoveTo::create(0.5f, pos));
    Img_Arrow->runAction(
        Sequence::create(DelayTime::create(delay), Place::create(pos), Repeat::create(bounce, kArrowBounces)));
}

void HintAnimation::HideHint()
{
    // Stopping comes before parking: a move still running would set the position again on the next
    // frame.
    Img_Indicator->stopAllActions();
    Img_Indicator->setPosition(kIndicatorPark);
    Img_Indicator->setOpacity(0);
    Img_Round->stopAllActions();
    Img_Round->setPosition(kIndicatorPark);
    Img_Round->setOpacity(0);
    HideArrowHint();
    // Undoes an anchor set through the public Img_Arrow; HideArrowHint by itself leaves the anchor
    // alone.
    Img_Arrow->setAnchorPoint(Vec2(0.5f, 0.5f));
    Img_Hand->stopAllActions();
    Img_Hand->setPosition(kArrowPark);
}

void HintAnimation::HideArrowHint()
{
    Img_Arrow->stopAllActions();
    Img_Arrow->setPosition(kArrowPark);
}

void HintAnimation::BlinkHint(Vec2 pos, int repeats)
{
    startBlink(pos, blinks(kBlink, repeats));
}

void HintAnimation::BlinkHint(Vec2 pos, int repeats, float delay)
{
    // The delay stands outside the Repeat, so it is waited once: delay 1 and repeats 3 take 1 + 3
    // x 1.2 = 4.6 s.
    startBlink(pos, Sequence::create(DelayTime::create(delay), blinks(kDelayedBlink, repeats)));
}

void HintAnimation::startBlink(Vec2 pos, Action* blink)
{
    Img_Indicator->stopAllActions();
    Img_Indicator->setRotation(0);
    // A one-way slide stopped during its pause leaves the indicator hidden, and a blink changes
    // opacity, not visibility.
    Img_Indicator->setVisible(true);
    Img_Indicator->setPosition(pos);
    Img_Indicator->runAction(blink);
}

void HintAnimation::RoundHint(Vec2 pos, float delay)
{
    pulseRing(pos, delay, 1.0f);
}

void HintAnimation::RoundHint_small(Vec2 pos, float delay)
{
    pulseRing(pos, delay, 0.5f);
}

// Runs two actions side by side: one waits and then makes the ring opaque, the other pulses from
// the start. After init or HideRoundHint the opacity is 0, so the pulse goes unnoticed until the
// delay has passed.
void HintAnimation::pulseRing(Vec2 pos, float delay, float size)
{
    float u = DesignScale() * size;
    // Resets the scale left by an earlier hint, which may have had the other size or been stopped
    // in mid-pulse.
    Img_Round->setScale(u);
    Img_Round->stopAllActions();
    Img_Round->setLocalZOrder(kRoundZ);
    Img_Round->runAction(
        Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255), ScaleTo::create(0, 0.8f * u)));
    Img_Round->setRotation(0);
    Img_Round->setVisible(true);
    Img_Round->setPosition(pos);
    Sequence* pulse = Sequence::create(ScaleTo::create(0.5f, 0.3f * u), DelayTime::create(0.01f),
                                       ScaleTo::create(0.5f, 0.8f * u), DelayTime::create(0.01f));
    Img_Round->runAction(RepeatForever::create(pulse));
}

void HintAnimation::HideRoundHint()
{
    Img_Round->stopAllActions();
    Img_Round->setPosition(kIndicatorPark);
    // The next pulseRing relies on this opacity to keep the ring unseen during its delay.
    Img_Round->setOpacity(0);
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int seconds)
{
    // Both ends get the same shift, so x1 = 100 and x2 = 300 give a slide from 150 to 350; the
    // arrow versions take their points as given.
    Vec2 from(x1 + 50, y1);
    slideIndicator(from, slideRounds(delay, oneWayRound(from, Vec2(x2 + 50, y2), seconds), repeats));
}

void HintAnimation::OneWayArrowHint(float delay, float rotation, float fromX, float fromY, float toX, float toY,
                                    int repeats, int seconds)
{
    Vec2 from(fromX, fromY);
    slideArrow(rotation, from, slideRounds(delay, oneWayRound(from, Vec2(toX, toY), seconds), repeats));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int seconds)
{
    Vec2 from(x1 + 50, y1);
    slideIndicator(from, slideRounds(delay, twoWayRound(from, Vec2(x2 + 50, y2), seconds), repeats));
}

void HintAnimation::TwoWayArrowHint(float delay, float rotation, float fromX, float fromY, float toX, float toY,
                                    int repeats, int seconds)
{
    Vec2 from(fromX, fromY);
    slideArrow(rotation, from, slideRounds(delay, twoWayRound(from, Vec2(toX, toY), seconds), repeats));
}

void HintAnimation::slideIndicator(Vec2 from, Action* slide)
{
    Img_Indicator->stopAllActions();
    Img_Indicator->setRotation(0);
    Img_Indicator->setPosition(from);
    Img_Indicator->runAction(slide);
}

void HintAnimation::slideArrow(float rotation, Vec2 from, Action* slide)
{
    Img_Arrow->stopAllActions();
    Img_Arrow->setRotation(rotation);
    // Undoes the Hide of a one-way slide that was stopped during its pause.
    Img_Arrow->setVisible(true);
    Img_Arrow->setPosition(from);
    Img_Arrow->runAction(slide);
}

void HintAnimation::RoundWayArrowHint(Vec2 pos, float rotation, float delay)
{
    Img_Arrow->stopAllActions();
    Img_Arrow->setRotation(rotation);
    Img_Arrow->runAction(loopAt(delay, pos, roundWayRound(pos)));
}

void HintAnimation::ShowTapHintHand(Vec2 pos, float delay)
{
    pulseTap(Img_Hand, pos, delay);
}

void HintAnimation::ShowTapHintArrow(Vec2 pos, float delay)
{
    pulseTap(Img_Arrow, pos, delay);
}

void HintAnimation::pulseTap(Sprite* sprite, Vec2 pos, float delay)
{
    float u = DesignScale();
    sprite->stopAllActions();
    // Starts from full size even if an earlier pulse was stopped part way, since stopping an
    // action leaves the scale where it was.
    sprite->setScale(u);
    Sequence* pulse = Sequence::create(ScaleTo::create(0.5f, 0.8f * u), ScaleTo::create(0.5f, u));
    sprite->runAction(loopAt(delay, pos, pulse));
}

// Sets absolute scales, so it suits a node whose resting scale is DesignScale(); a node with
// another scale is drawn to that one.
void HintAnimation::setScalingEffect(Node* node)
{
    float u = DesignScale();
    Sequence* pulse = Sequence::create(ScaleTo::create(0.3f, 1.1f * u), ScaleTo::create(0.3f, u));
    Action* forever = RepeatForever::create(pulse);
    // The tag lets StopScalingEffect end the pulse without touching the node's other actions.
    forever->setTag(kScalingEffectTag);
    node->runAction(forever);
}

void HintAnimation::StopScalingEffect(Node* node)
{
    // Removes one action with this tag, so starts and stops should be paired. The node keeps the
    // scale it had at that moment, somewhere between u and 1.1 u.
    node->stopActionByTag(kScalingEffectTag);
}

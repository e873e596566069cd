#include "pet/HintAnimation.h"

#include <cstdint>
#include <iterator>

namespace {

const Vec2 kStartPark(1000000, 1000000);
const Vec2 kIndicatorPark(10000, 100000);
const Vec2 kArrowPark(10000, 10000);
constexpr int kArrowZ = 20;
constexpr int kRoundZ = 100000;
constexpr unsigned kArrowBounces = 4294967294u;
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

// After delay: shown at once, then `repeats` slides from `from` to `to`, each
// followed by a jump back and a 0.2 s pause; finally parked.
Sequence* oneWaySlide(float delay, Vec2 from, Vec2 to, int repeats, int seconds)
{
    Sequence* slide = Sequence::create(MoveTo::create(float(seconds), to), Hide::create(), Place::create(from),
                                       DelayTime::create(0.2f), Show::create());
    return Sequence::create(DelayTime::create(delay), FadeIn::create(0), Repeat::create(slide, unsigned(repeats)),
                            Place::create(kArrowPark));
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
    Img_Indicator->setOpacity(0);

    Img_Round = Sprite::create("Common_Indication_Round.png");
    Img_Round->setScale(u);
    Img_Round->setPosition(kStartPark);
    addChild(Img_Round);
    Img_Round->setOpacity(0);

    Img_Hand = Sprite::createWithTexture(Img_Indicator->getTexture());
    Img_Hand->setAnchorPoint(Vec2(0, 1));
    Img_Hand->setScale(u);
    addChild(Img_Hand);
    Img_Hand->setVisible(false);

    Img_Arrow = createSprite(this, "Common_ArrowIndication.png", kArrowPark, kArrowZ);
    return true;
}

void HintAnimation::ShowArrowHint(Vec2 pos, float rotation, float delay, int direction)
{
    Img_Arrow->stopAllActions();
    Img_Arrow->setRotation(rotation);
    Vec2 offset = arrowOffset(direction);
    Sequence* bounce = Sequence::create(MoveTo::create(0.5f, pos + offset), MoveTo::create(0.5f, pos));
    Img_Arrow->runAction(
        Sequence::create(DelayTime::create(delay), Place::create(pos), Repeat::create(bounce, kArrowBounces)));
}

void HintAnimation::HideHint()
{
    Img_Indicator->stopAllActions();
    Img_Indicator->setPosition(kIndicatorPark);
    Img_Indicator->setOpacity(0);
    Img_Round->stopAllActions();
    Img_Round->setPosition(kIndicatorPark);
    Img_Round->setOpacity(0);
    HideArrowHint();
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
    Img_Indicator->stopAllActions();
    Img_Indicator->setRotation(0);
    Img_Indicator->setVisible(true);
    Img_Indicator->setPosition(pos);
    Sequence* blink = Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f), FadeOut::create(0.3f),
                                       DelayTime::create(0.2f));
    Img_Indicator->runAction(Repeat::create(blink, unsigned(repeats)));
}

void HintAnimation::RoundHint(Vec2 pos, float delay)
{
    pulseRing(pos, delay, 1.0f);
}

void HintAnimation::RoundHint_small(Vec2 pos, float delay)
{
    pulseRing(pos, delay, 0.5f);
}

void HintAnimation::pulseRing(Vec2 pos, float delay, float size)
{
    float u = DesignScale() * size;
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
    Img_Round->setOpacity(0);
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int seconds)
{
    Vec2 from(x1 + 50, y1);
    Img_Indicator->stopAllActions();
    Img_Indicator->setRotation(0);
    Img_Indicator->setPosition(from);
    Img_Indicator->runAction(oneWaySlide(delay, from, Vec2(x2 + 50, y2), repeats, seconds));
}

void HintAnimation::OneWayArrowHint(float delay, float rotation, float fromX, float fromY, float toX, float toY,
                                    int repeats, int seconds)
{
    Vec2 from(fromX, fromY);
    Img_Arrow->stopAllActions();
    Img_Arrow->setRotation(rotation);
    Img_Arrow->setVisible(true);
    Img_Arrow->setPosition(from);
    Img_Arrow->runAction(oneWaySlide(delay, from, Vec2(toX, toY), repeats, seconds));
}

void HintAnimation::setScalingEffect(Node* node)
{
    float u = DesignScale();
    Sequence* pulse = Sequence::create(ScaleTo::create(0.3f, 1.1f * u), ScaleTo::create(0.3f, u));
    Action* forever = RepeatForever::create(pulse);
    forever->setTag(kScalingEffectTag);
    node->runAction(forever);
}

void HintAnimation::StopScalingEffect(Node* node)
{
    node->stopActionByTag(kScalingEffectTag);
}

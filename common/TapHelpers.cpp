/*
 * Plays the two tap sounds and builds the scale pulse shared by both press effects, one eased and
 * one plain.
 */
#include "common/TapHelpers.h"

#include "common/DesignSpace.h"
#include "platform/actions.h"
#include "platform/audio.h"

using namespace lumen;

namespace {

constexpr int kTapEffectTag = 555;
constexpr int kScaleInOutTag = 5556;

void playOnce(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

Sequence* pulse(int tag)
{
    // The scales are absolute: with DesignScale() at 0.5 the node grows to 0.55 and settles at
    // 0.5, whatever its scale before.
    float u = DesignScale();
    Sequence* sequence = Sequence::create(ScaleTo::create(0.2f, 1.1f * u), ScaleTo::create(0.2f, u));
    sequence->setTag(tag);
    return sequence;
}

} // namespace

void TapSound()
{
    playOnce("Other button.mp3");
}

void TapButtonSound()
{
    playOnce("Tap Button.mp3");
}

void TapEffect(Node* node)
{
    node->runAction(EaseBackOut::create(pulse(kTapEffectTag)));
}

void ScaleInOutEffectOnce(Node* node)
{
    node->runAction(pulse(kScaleInOutTag));
}

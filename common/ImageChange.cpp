/*
 * Swaps a sprite's image after a delay by starting a second action on the target. create builds
 * and initialises the object, and startWithTarget queues the delayed swap from the stored file
 * name and duration.
 */
#include "common/ImageChange.h"

#include <new>

#include "platform/actions.h"
#include "platform/animation.h"

using namespace lumen;

namespace {
constexpr float kFrameDelay = 0.1f;
}

ImageChange* ImageChange::create(const std::string& file, float duration)
{
    auto* action = new (std::nothrow) ImageChange();
    // The autorelease pool takes the action only once init has succeeded; otherwise it is deleted
    // here and the caller gets null.
    if (action && action->init(file, duration)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ImageChange::init(const std::string& file, float duration)
{
    if (!initWithDuration(duration))
        return false;
    _fileName = file;
    return true;
}

bool ImageChange::init(const std::string& file)
{
    return init(file, 0);
}

void ImageChange::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    FrameAnimation* animation = FrameAnimation::create();
    animation->addSpriteFrameWithFile(_fileName);
    animation->setDelayPerUnit(kFrameDelay);
    // With a duration of 2 the image appears 2 s after the start, and this sequence ends at about
    // 2.1 s, after the single 0.1 s frame.
    target->runAction(Sequence::create(DelayTime::create(_duration), Animate::create(animation)));
}

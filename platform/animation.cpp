/*
 * Shows a list of image files on a sprite as a timed action. A FrameAnimation only holds the data:
 * file names, delay, loop count and restore flag. Animate retains one, takes its duration from it
 * at init, and on update turns the elapsed fraction into a frame index, handing that file to the
 * sprite when the index changes. With the restore flag on, startWithTarget saves the sprite's
 * image and stop puts it back.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/sprite.h"

namespace lumen {

FrameAnimation* FrameAnimation::create()
{
    auto* animation = new (std::nothrow) FrameAnimation();
    if (animation)
        animation->autorelease();
    return animation;
}

FrameAnimation* FrameAnimation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit, unsigned int loops)
{
    FrameAnimation* animation = create();
    if (animation) {
        animation->_frames = files;
        animation->_delayPerUnit = delayPerUnit;
        animation->_loops = loops;
    }
    return animation;
}

void FrameAnimation::addSpriteFrameWithFile(const std::string& fileName) { _frames.push_back(fileName); }

FrameAnimation* FrameAnimation::clone() const
{
    FrameAnimation* copy = createWithFiles(_frames, _delayPerUnit, _loops);
    if (copy)
        copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

namespace {
// How many whole units of `unit` seconds `time` has reached.
double unitsReached(double time, double unit)
{
    if (time <= 0 || unit <= 0)
        return 0;
    double units = std::floor(time / unit);
    // Rounding can leave the time a hair below a boundary, where floor gives one unit too few, so
    // the next boundary is tested as well.
    if (timeReached(time, (units + 1) * unit))
        units += 1;
    return units;
}
} // namespace

Animate* Animate::create(FrameAnimation* animation)
{
    auto* animate = new (std::nothrow) Animate();
    if (animate && animate->initWithAnimation(animation)) {
        animate->autorelease();
        return animate;
    }
    delete animate;
    return nullptr;
}

bool Animate::initWithAnimation(FrameAnimation* animation)
{
    if (!animation)
        return false;
    // Retained before the old one is released, so passing the animation already held does not
    // destroy it.
    animation->retain();
    if (_animation)
        _animation->release();
    _animation = animation;
    // A loop count of 0 plays once. The duration is fixed here, while update reads frames, delay
    // and loops afresh.
    double loops = std::max(1u, animation->getLoops());
    return ActionInterval::initWithDuration(static_cast<float>(animation->getDuration() * loops));
}

Animate::~Animate()
{
    forgetOriginal();
    if (_animation)
        _animation->release();
}

Animate* Animate::clone() const
{
    // The copy gets its own FrameAnimation, so changing one action's animation leaves the other
    // alone.
    FrameAnimation* copy = _animation->clone();
    return copy ? create(copy) : nullptr;
}

Animate* Animate::reverse() const
{
    FrameAnimation* copy = _animation->clone();
    if (!copy)
        return nullptr;
    std::vector<std::string> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    FrameAnimation* reversed = FrameAnimation::createWithFiles(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::forgetOriginal()
{
    // Runs at start, at stop and on destruction; clearing the pointer keeps the texture from being
    // released twice.
    if (_originalTexture)
        _originalTexture->release();
    _originalTexture = nullptr;
    _originalFile.clear();
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update sets its frame even if that is frame 0.
    _shownFrame = -1;
    forgetOriginal();
    if (_sprite && _animation->getRestoreOriginalFrame()) {
        _originalFile = _sprite->getFileName();
        _originalRect = _sprite->getTextureRect();
        _originalTexture = _sprite->getTexture();
        if (_originalTexture)
            _originalTexture->retain();
    }
}

void Animate::update(float t)
{
    const auto& frames = _animation->getFrames();
    if (!_target || !_sprite || frames.empty())
        return;
    const double count = static_cast<double>(frames.size());
    const double delay = _animation->getDelayPerUnit();
    const double loopLength = count * delay;
    std::size_t frame = frames.size() - 1;
    // At t = 1, or with no delay, the last frame chosen above stands. Otherwise, with 4 frames of
    // 0.5 s and 2 loops, t = 0.625 is 2.5 s: loop 1, 0.5 s into it, so frame 1. Both counts are
    // capped so that rounding cannot step past the last loop or frame.
    if (t < 1 && loopLength > 0) {
        const double loops = std::max(1u, _animation->getLoops());
        const double time = static_cast<double>(t) * loopLength * loops;
        const double loop = std::min(loops - 1, unitsReached(time, loopLength));
        const double within = time - loop * loopLength;
        frame = static_cast<std::size_t>(std::min(count - 1, unitsReached(within, delay)));
    }
    if (static_cast<int>(frame) == _shownFrame)
        return;
    _shownFrame = static_cast<int>(frame);
    _sprite->setTexture(frames[frame]);
}

void Animate::stop()
{
    if (_target && _sprite && _animation->getRestoreOriginalFrame()) {
        // A file name is preferred; the retained texture and its rect serve sprites without one.
        // After forgetOriginal both are empty, so a second stop restores nothing.
        if (!_originalFile.empty()) {
            _sprite->setTexture(_originalFile);
        } else if (_originalTexture) {
            _sprite->setTexture(_originalTexture);
            _sprite->setTextureRect(_originalRect);
        }
    }
    forgetOriginal();
    ActionInterval::stop();
}

} // namespace lumen

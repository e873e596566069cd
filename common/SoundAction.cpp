/*
 * Ties a sound effect to the life of a timed action. Starting the action plays the effect, while
 * stopping, restarting or destroying it goes through stopEffect().
 */
#include "common/SoundAction.h"

#include <new>

#include "platform/audio.h"

using namespace lumen;

SoundAction* SoundAction::create(const std::string& file, float duration, int loop)
{
    auto* action = new (std::nothrow) SoundAction();
    if (action && action->init(file, duration, loop)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool SoundAction::init(const std::string& file, float duration, int loop)
{
    if (!initWithDuration(duration))
        return false;
    _fileName = file;
    _loop = loop;
    return true;
}

SoundAction::~SoundAction()
{
    stopEffect();
}

void SoundAction::startWithTarget(Node* target)
{
    // A restart would overwrite _effectId, the only handle to an effect still playing, so that one
    // is stopped first.
    stopEffect();
    ActionInterval::startWithTarget(target);
    _effectId = SimpleAudioEngine::getInstance()->playEffect(_fileName, _loop != 0, 1.0f, 0.0f, 1.0f);
    _effectPlaying = true;
}

void SoundAction::stop()
{
    stopEffect();
    ActionInterval::stop();
}

void SoundAction::stopEffect()
{
    if (!_effectPlaying)
        return;
    // The flag, not the id, says whether there is anything to stop; destruction after stop()
    // therefore makes no second engine call.
    _effectPlaying = false;
    SimpleAudioEngine::getInstance()->stopEffect(_effectId);
}

SoundAction* SoundAction::clone() const
{
    return create(_fileName, _duration, _loop);
}

SoundAction* SoundAction::reverse() const
{
    return create(_fileName, _duration, _loop);
}

/*
 * Implements two skeleton steps that differ only in queueing an animation or replacing the current
 * one; creation just stores the arguments, and update does the work.
 */
#include "common/SkeletonActions.h"

using namespace lumen;

AddAnimation* AddAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop)
{
    return build<AddAnimation>(skeleton, name, loop);
}

void AddAnimation::update(float)
{
    // A step created with a null skeleton does nothing.
    if (_skeleton)
        _skeleton->addAnimation(0, _name, _loop, 0);
}

SetAnimation* SetAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop)
{
    return build<SetAnimation>(skeleton, name, loop);
}

void SetAnimation::update(float)
{
    if (_skeleton)
        _skeleton->setAnimation(0, _name, _loop);
}

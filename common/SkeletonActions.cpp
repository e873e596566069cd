#include "common/SkeletonActions.h"

#include <new>

using namespace lumen;

AddAnimation* AddAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop)
{
    auto* action = new (std::nothrow) AddAnimation();
    if (action && action->initWithDuration(0)) {
        action->_skeleton = skeleton;
        action->_name = name;
        action->_loop = loop;
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

void AddAnimation::update(float)
{
    if (_skeleton)
        _skeleton->addAnimation(0, _name, _loop, 0);
}

SetAnimation* SetAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop)
{
    auto* action = new (std::nothrow) SetAnimation();
    if (action && action->initWithDuration(0)) {
        action->_skeleton = skeleton;
        action->_name = name;
        action->_loop = loop;
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

void SetAnimation::update(float)
{
    if (_skeleton)
        _skeleton->setAnimation(0, _name, _loop);
}

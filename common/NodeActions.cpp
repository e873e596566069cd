/*
 * Two instant actions that set a node's tag or local z-order. Each stores its value in init and
 * applies it in startWithTarget, so the change comes when the action's turn arrives, not when it
 * is created.
 */
#include "common/NodeActions.h"

#include <new>

using namespace lumen;

TagChange* TagChange::create(const unsigned& tag)
{
    auto* action = new (std::nothrow) TagChange();
    if (action && action->init(tag)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool TagChange::init(const unsigned& tag)
{
    _tag = tag;
    return initWithDuration(0);
}

void TagChange::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The cast restores negative values: a tag of -1 is stored as 4294967295 and becomes -1 again
    // here.
    target->setTag(int(_tag));
}

ZorderLocal* ZorderLocal::create(const unsigned& z)
{
    auto* action = new (std::nothrow) ZorderLocal();
    if (action && action->init(z)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ZorderLocal::init(const unsigned& z)
{
    _z = z;
    return initWithDuration(0);
}

void ZorderLocal::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The same round trip lets a caller pass a negative z to put the node behind its parent.
    target->setLocalZOrder(int(_z));
}

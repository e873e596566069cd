/*
 * Makes a node that fills the window: construction and init both centre the anchor and ignore it
 * for positioning, and init also takes the director's window size as the content size.
 */
#include "platform/scene.h"

#include <cstdio>

#include "platform/director.h"
#include "platform/layer.h"

namespace lumen {

Scene::Scene()
{
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _ignoreAnchorPointForPosition = true;
}

bool Scene::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Node* Scene::getTopLayer() const
{
    for (Node* child : getChildren())
        if (dynamic_cast<Layer*>(child))
            return child;
    return nullptr;
}

std::string Scene::describe() const
{
    char buffer[256];
    // snprintf cuts a description longer than 255 characters and still terminates it.
    std::snprintf(buffer, sizeof buffer, "Scene tag=%d name=\"%s\" children=%zu", _tag, _name.c_str(),
                  _children.size());
    return buffer;
}

} // namespace lumen

/*
 * Creates sprites, labels and particle effects already placed on a parent, and tests whether a
 * point hits a node. The createSprite overloads all end in the one that takes a Vec2 and a z. Both
 * hit-test paths end in boxHoldsPoint, so they treat empty boxes alike.
 */
#include "common/NodeHelpers.h"

#include "common/DesignSpace.h"
#include "platform/layer.h"

using namespace lumen;

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& pos, int z)
{
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(pos);
    // Only a layer's direct children get the design factors. A sprite placed on another sprite
    // inherits its parent's scale, and scaling it here would apply the factors twice.
    if (dynamic_cast<Layer*>(parent)) {
        sprite->setScaleX(DesignScaleX());
        sprite->setScaleY(DesignScaleY());
    }
    parent->addChild(sprite, z);
    return sprite;
}

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& pos)
{
    return createSprite(parent, file, pos, 0);
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y, int z)
{
    return createSprite(parent, file, Vec2(x, y), z);
}

Label* createLabel(Node* parent, const std::string& text, const std::string& fontFile, float x, float y,
                   float fontSize, const Color3B& color, int tag)
{
    Label* label = Label::createWithTTF(text, fontFile, fontSize, Size::ZERO, TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
    // The position marks a point 70% up the label: a label 100 high reaches 70 below it and 30
    // above.
    label->setAnchorPoint(Vec2(0.5f, 0.7f));
    label->setPosition(Vec2(x, y));
    label->setScaleX(DesignScaleX());
    label->setScaleY(DesignScaleY());
    label->setColor(color);
    label->setTag(tag);
    parent->addChild(label, 1);
    return label;
}

ParticleSystemQuad* AddParticle(Node* parent, const std::string& file, const Vec2& pos, bool stopped,
                                bool removeWhenDone, int z)
{
    ParticleSystemQuad* particle = ParticleSystemQuad::create(file);
    particle->setPosition(pos);
    parent->addChild(particle, z);
    particle->setAutoRemoveOnFinish(removeWhenDone);
    // The effect stays on its parent but emits nothing until the caller restarts it.
    if (stopped)
        particle->stopSystem();
    return particle;
}

bool boxHoldsPoint(const Rect& box, const Vec2& point)
{
    // An empty box, such as that of a node scaled to 0, holds no point, not even its own corner.
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

bool isObjectIntersect(const Vec2& point, Node* node, Node* space)
{
    Node* parent = node->getParent();
    // In the shared space the node's own bounding box serves, with its scale and anchor included.
    if (parent == space)
        return boxHoldsPoint(node->getBoundingBox(), point);
    // Otherwise the node's position goes through world space into `space`; a node without a parent
    // has its position taken as world already.
    Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    Vec2 centre = space->convertToNodeSpace(world);
    Size size = node->getContentSize();
    // This box is centred on the position and uses the unscaled content size, whatever the anchor:
    // a 100 x 60 node at (200, 300) covers x 150 to 250 and y 270 to 330.
    Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return boxHoldsPoint(box, point);
}

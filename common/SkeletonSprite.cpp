/*
 * Keeps a sprite on a bone of its skeleton: create makes it a child of the skeleton, AttachBone
 * picks the bone and offsets, and update copies the bone's transform on each tick. Being the
 * skeleton's child, the sprite can take the bone's coordinates as its position without conversion.
 */
#include "common/SkeletonSprite.h"

#include <new>

using namespace lumen;

namespace {
// After the skeleton's own update (priority 0), so the bone is this frame's.
constexpr int kFollowPriority = 1;
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, SkeletonAnimation* skeleton)
{
    auto* sprite = new (std::nothrow) SkeletonSprite();
    if (sprite && sprite->initWithFile(file, skeleton)) {
        sprite->autorelease();
        skeleton->addChild(sprite);
        return sprite;
    }
    delete sprite;
    return nullptr;
}

SkeletonSprite::~SkeletonSprite() = default;

bool SkeletonSprite::initWithFile(const std::string& file, SkeletonAnimation* skeleton)
{
    if (file.empty() || !Sprite::initWithFile(file))
        return false;
    _skeleton = skeleton;
    scheduleUpdateWithPriority(kFollowPriority);
    return true;
}

bool SkeletonSprite::initWithFile(const std::string& file, const Rect& rect, SkeletonAnimation* skeleton)
{
    if (file.empty() || !Sprite::initWithFile(file, rect))
        return false;
    _skeleton = skeleton;
    scheduleUpdateWithPriority(kFollowPriority);
    return true;
}

void SkeletonSprite::AttachBone(const std::string& boneName)
{
    AttachBone(boneName, 0, 0);
}

void SkeletonSprite::AttachBone(const std::string& boneName, float x, float y)
{
    // If this yields null, update returns early and the sprite keeps its last transform.
    _bone = _skeleton->findBone(boneName);
    _boneName = boneName;
    _offsetX = x;
    _offsetY = y;
}

void SkeletonSprite::AttachBone(const std::string& boneName, float x, float y, float scaleX, float scaleY,
                                float rotation)
{
    // The shorter overloads leave the scale and rotation offsets alone, so values from an earlier
    // call of this one stay in force.
    AttachBone(boneName, x, y);
    _offsetScaleX = scaleX;
    _offsetScaleY = scaleY;
    _offsetRotation = rotation;
}

void SkeletonSprite::update(float)
{
    if (!_bone)
        return;
    if (_followPosition)
        setPosition(Vec2(_bone->getWorldX() + _offsetX, _bone->getWorldY() + _offsetY));
    if (_followScale) {
        // Scale offsets are added, not multiplied: a bone scale of 1 with offset 0.5 gives 1.5,
        // and offset 0 follows the bone exactly.
        setScaleX(_bone->getWorldScaleX() + _offsetScaleX);
        setScaleY(_bone->getWorldScaleY() + _offsetScaleY);
    }
    // The bone's angle is negated before the offset is added: a bone at 30 with offset 10 gives
    // -20.
    if (_followRotation)
        setRotation(-_bone->getWorldRotationX() + _offsetRotation);
}

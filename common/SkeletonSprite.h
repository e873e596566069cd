// A sprite that rides on one bone of a skeleton node: a child of the
// skeleton that, every frame after the skeleton has posed, moves to the
// bone's position plus a fixed offset (in the skeleton's own space).
#pragma once

#include <string>
#include <vector>

#include "platform/skeleton/skeleton_animation.h"
#include "platform/sprite.h"

class SkeletonSprite : public lumen::Sprite {
public:
    // A sprite of the whole image, added to the skeleton at z 0 and updated
    // every frame; null when the image name is empty.
    static SkeletonSprite* create(const std::string& file, lumen::SkeletonAnimation* skeleton);
    ~SkeletonSprite() override;

    // Follows the bone (when one is attached and found): position, and unless
    // switched off, scale (bone world scale + scale offset) and rotation
    // (the bone's world rotation as a clockwise node rotation + rotation offset).
    void update(float dt) override;
    using lumen::Sprite::initWithFile;
    virtual bool initWithFile(const std::string& file, lumen::SkeletonAnimation* skeleton);
    virtual bool initWithFile(const std::string& file, const lumen::Rect& rect, lumen::SkeletonAnimation* skeleton);

    // Follows the named bone with no offset; an unknown bone leaves the sprite where it is.
    void AttachBone(const std::string& boneName);
    // Follows the named bone, offset by (x, y).
    void AttachBone(const std::string& boneName, float x, float y);
    // The same with scale and rotation offsets.
    void AttachBone(const std::string& boneName, float x, float y, float scaleX, float scaleY, float rotation);

    // Switch following of the bone's scale, rotation and position (all on at start).
    void CanUpdateScaling(bool on) { _followScale = on; }
    void CanUpdateRotation(bool on) { _followRotation = on; }
    void CanUpdatePosition(bool on) { _followPosition = on; }
    // Stored only.
    void SetForcedVisibility(bool on) { _forcedVisibility = on; }
    bool GetForcedVisibility() const { return _forcedVisibility; }
    // Stored only: appends to the excluded list.
    void ExcludedAnimationInList(const std::string& animationName) { _excludedAnimations.push_back(animationName); }
    const std::vector<std::string>& GetExcludedAnimations() const { return _excludedAnimations; }

    lumen::SkeletonAnimation* getSkeletonNode() const { return _skeleton; }
    lumen::Bone* GetBone() const { return _bone; }
    const std::string& GetBoneName() const { return _boneName; }
    float GetOffsetX() const { return _offsetX; }
    float GetOffsetY() const { return _offsetY; }
    void SetOffsetPosition(float x, float y) { _offsetX = x; _offsetY = y; }
    float GetOffsetScaleX() const { return _offsetScaleX; }
    float GetOffsetScaleY() const { return _offsetScaleY; }
    float GetOffsetRotation() const { return _offsetRotation; }
    int GetTrack() const { return _track; }
    void SetTrack(int track) { _track = track; }

protected:
    SkeletonSprite() = default;

private:
    int _track = 0;
    lumen::SkeletonAnimation* _skeleton = nullptr; // the parent
    std::string _boneName;
    float _offsetX = 0, _offsetY = 0;
    float _offsetScaleX = 0, _offsetScaleY = 0;
    float _offsetRotation = 0;
    bool _followScale = true, _followRotation = true, _followPosition = true;
    bool _forcedVisibility = false;
    std::vector<std::string> _excludedAnimations;
    lumen::Bone* _bone = nullptr;
};

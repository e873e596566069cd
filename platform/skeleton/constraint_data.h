// Setup values of the constraints a skeleton file defines: inverse
// kinematics, transform and path constraints. Indexes are positions in the
// skeleton data's bone and slot lists. The skeleton applies them in `order`
// (the exporter's constraint order), interleaved with the bones they read and
// write (see Skeleton::updateWorldTransform).
#pragma once

#include <string>
#include <vector>

namespace lumen {

struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones; // one bone, or parent then child
    int target = 0;         // bone index
    int bendDirection = 1;  // 1 or -1: the side the joint of a two-bone chain bends to
    bool compress = false;  // one bone: shrink to reach a nearer target
    bool stretch = false;   // grow to reach a farther target
    bool uniform = false;   // compress and stretch scale y as well
    float mix = 1;          // 0 keeps the pose, 1 reaches the target
    float softness = 0;     // distance over which a two-bone chain slows before full extension
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false; // add the target's values instead of moving toward them
    bool local = false;    // work on local (parent-relative) values instead of world ones
};

enum class PositionMode { Fixed, Percent };
enum class SpacingMode { Length, Fixed, Percent, Proportional };
enum class RotateMode { Tangent, Chain, ChainScale };

struct PathConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0; // slot index; the slot shows the path attachment
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0;
    float position = 0, spacing = 0;
    float mixRotate = 1, mixX = 1, mixY = 1;
};

} // namespace lumen

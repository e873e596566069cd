// A posable instance of skeleton data: bones with local and world
// transforms, slots with colour and attachment, the draw order and the skin.
//
// World values are in the skeleton's own space (the skeleton node's space);
// they are valid after updateWorldTransform(), which the skeleton node runs
// every frame after posing. Rotations in degrees counter-clockwise, y up.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/skeleton/skeleton_data.h"

namespace lumen {

class Bone {
public:
    explicit Bone(const BoneData& data) : _data(&data) { setToSetupPose(); }

    const BoneData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone* getParent() const { return parent; }
    void setToSetupPose();
    // Computes the world transform from the local values and the parent's world transform.
    void updateWorldTransform();
    // The same from the given local values, which become the applied ones.
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                              float shearY);
    // Derives the applied values from the world transform, after a constraint
    // changed the world transform directly.
    void updateAppliedTransform();
    // Turns the world axes by degrees counter-clockwise about the bone's origin.
    void rotateWorld(float degrees);
    // The parent's world axes as this bone's transform mode passes them on
    // (identity for a root).
    void inheritedAxes(float& pa, float& pb, float& pc, float& pd) const;

    float getWorldX() const { return worldX; }
    float getWorldY() const { return worldY; }
    // The world direction of the bone's x axis, degrees counter-clockwise.
    float getWorldRotationX() const;
    float getWorldRotationY() const;
    // Lengths of the world x and y axes (both positive).
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    // Skeleton space to the bone's space and back.
    Vec2 localToWorld(const Vec2& local) const { return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY}; }
    Vec2 worldToLocal(const Vec2& world) const;

    Bone* parent = nullptr;
    // Local pose (animated).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World transform: x' = a lx + b ly + worldX, y' = c lx + d ly + worldY.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    // The local values the world transform stands for: the pose, or what a
    // constraint made of it. Valid unless a constraint changed the world
    // transform directly since.
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    bool appliedValid = true;

private:
    const BoneData* _data;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : _data(&data), _bone(&bone) { color = data.color; }

    const SlotData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone& getBone() const { return *_bone; }
    // The colour is read back exactly as set; the skin never changes it.
    Color4F& getColor() { return color; }
    const Color4F& getColor() const { return color; }
    void setColor(const Color4F& c) { color = c; }
    const Attachment* getAttachment() const { return attachment; }
    const std::string& getAttachmentName() const { return attachmentName; }

    Color4F color;
    const Attachment* attachment = nullptr;
    std::string attachmentName;
    // Offsets a deform key put on the attachment's vertices (empty: none).
    std::vector<float> deform;

private:
    const SlotData* _data;
    Bone* _bone;
};

class Skeleton;

// Constraints in their current state: the setup values, or what keys made of them.
struct IkConstraint {
    const IkConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    void setToSetupPose();
    void apply();
};

struct TransformConstraint {
    const TransformConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    void setToSetupPose();
    void apply();
};

struct PathConstraint {
    const PathConstraintData* data = nullptr;
    std::vector<Bone*> bones;
    Slot* target = nullptr;
    float position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;
    void setToSetupPose();
    void apply(const Skeleton& skeleton);

private:
    std::vector<float> _world, _curveLengths, _segments, _spaces;
};

// Two-bone and one-bone inverse kinematics toward a point in skeleton space.
void SolveIk(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform, float alpha);
void SolveIk(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch, bool uniform,
             float softness, float alpha);

// One slot's drawable geometry in skeleton space.
struct SlotGeometry {
    const Slot* slot = nullptr;
    const Attachment* attachment = nullptr;
    std::vector<float> positions; // x, y pairs
    const float* uvs = nullptr;   // u, v pairs, as many as positions
    const uint16_t* triangles = nullptr;
    int triangleIndexCount = 0;
};

class Skeleton {
public:
    // Builds bones and slots in the setup pose with the default skin's
    // attachments, world transforms computed.
    explicit Skeleton(SkeletonData* data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData* getData() const { return _data.get(); }
    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    // Slots in setup order (the data's order).
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }
    // Slots in the current draw order.
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }

    // Exact names; null when absent.
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    int findSlotIndex(const std::string& name) const { return _data->findSlotIndex(name); }

    void setToSetupPose();
    // Bones and constraints back to their setup values.
    void setBonesToSetupPose();
    // Attachments and colours back to the setup values.
    void setSlotsToSetupPose();
    void setDrawOrderToSetupPose();
    // World transforms of every bone, with the constraints applied in the
    // exporter's order: each constraint runs once the bones it reads are
    // posed, and the bones below the ones it moved are posed after it.
    void updateWorldTransform();

    std::vector<IkConstraint>& getIkConstraints() { return _ik; }
    std::vector<TransformConstraint>& getTransformConstraints() { return _transform; }
    std::vector<PathConstraint>& getPathConstraints() { return _path; }
    IkConstraint* findIkConstraint(const std::string& name);
    TransformConstraint* findTransformConstraint(const std::string& name);
    PathConstraint* findPathConstraint(const std::string& name);
    // Skeleton-space positions of a vertex attachment shown by the slot, with
    // the slot's deform applied: 2 numbers a vertex into out.
    void computeWorldVertices(const Slot& slot, const VertexAttachment& attachment, std::vector<float>& out) const;

    // Switches skin: every slot showing an attachment takes the new skin's
    // attachment of the same name (else the default skin's, else keeps its
    // own). Colours are untouched. False (nothing changes) for an unknown name.
    bool setSkin(const std::string& skinName);
    void setSkin(const Skin* skin);
    const Skin* getSkin() const { return _skin; }
    // The attachment for a slot by name: current skin first, then the default skin.
    const Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
    // Sets a slot's attachment by name ("" detaches). False when the slot or attachment is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    void setSlotAttachment(Slot& slot, const std::string& attachmentName);

    // Region and mesh attachment vertices of a slot in skeleton space; false
    // (out untouched) when the slot shows nothing drawable.
    bool computeSlotGeometry(const Slot& slot, SlotGeometry& out) const;
    // The box of every region and mesh attachment in the current pose,
    // whatever the slot colours; false when nothing is attached.
    bool getBounds(Rect& out) const;

    // Tint of the whole skeleton, multiplied into every slot colour when drawn.
    Color4F color;

private:
    RefPtr<SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
    const Skin* _skin = nullptr;
    std::vector<IkConstraint> _ik;
    std::vector<TransformConstraint> _transform;
    std::vector<PathConstraint> _path;

    // What updateWorldTransform runs, in order: a bone's pose or a constraint.
    enum class StepKind : uint8_t { Bone, Ik, Transform, Path };
    struct UpdateStep {
        StepKind kind;
        int index;
    };
    std::vector<UpdateStep> _updateCache;
    void buildUpdateCache();
};

} // namespace lumen

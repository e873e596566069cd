// Setup-pose data of a skeleton, as read from a skeleton JSON file: bones,
// slots, skins with their attachments, events and animations.
//
// A SkeletonData is parsed once and shared, reference-counted, by every
// skeleton built on it; nothing in it changes after reading. Indexes (bone,
// slot) are positions in the data's lists, which keep the file's order:
// bones parent first, slots in setup draw order.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/constraint_data.h"

namespace lumen {

class Atlas;
struct AtlasRegion;

// How a bone takes its parent's transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1; // index of the parent bone, -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0; // rotation in degrees, counter-clockwise
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachmentName; // attached in the setup pose; empty for none
    BlendMode blendMode = BlendMode::Normal;
};

enum class AttachmentType { Region, Mesh, Path, Other };

// Something a slot can show. Region and mesh attachments draw; a path guides
// path constraints; other kinds (bounding boxes, points, clipping) are kept by
// name only.
struct Attachment {
    AttachmentType type = AttachmentType::Other;
    std::string name;
    std::string path;               // atlas region name (the name when no path is given)
    std::string kind;               // the file's "type" word
    Color4F color;
    const AtlasRegion* region = nullptr; // null without an atlas
    virtual ~Attachment() = default;
};

// Page texture coordinates of the point (ru, rv) of a region's upright image
// (0..1, v down from the top), the region's rotation on the page undone;
// without a region, (ru, rv) itself.
void pageUV(const AtlasRegion* region, float ru, float rv, float& u, float& v);

struct RegionAttachment : Attachment {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Corners in the bone's space: bottom-left, bottom-right, top-right, top-left (x, y pairs).
    float offsets[8] = {};
    // Texture coordinates of the same corners (u, v pairs, v down from the top).
    float uvs[8] = {};
    // Fills offsets and uvs from the geometry and the region.
    void updateGeometry();
};

// Vertices bound to the slot's bone, or weighted over several bones.
struct VertexAttachment : Attachment {
    int vertexCount = 0;
    // Unweighted: x, y per vertex in the slot bone's space. Weighted: per vertex
    // a bone count n, then n times (bone index, x, y, weight).
    std::vector<float> vertices;
    bool weighted = false;
    // Deform keys name this attachment; a linked mesh that follows its
    // parent's deform names the parent here. Itself otherwise.
    const VertexAttachment* timelineAttachment = this;
    // How many numbers a deform key holds: 2 per vertex, or 2 per (vertex, bone) weight.
    int deformLength() const;
};

struct MeshAttachment : VertexAttachment {
    std::vector<float> regionUVs; // 0..1 within the region, as in the file
    std::vector<float> uvs;       // mapped onto the page
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    float width = 0, height = 0;
    void updateUVs();
};

// A chain of cubic curves: vertices come in threes (control in, point,
// control out); an open path starts at the first point and ends at the last.
struct PathAttachment : VertexAttachment {
    std::vector<float> lengths; // path length at the end of each curve
    bool closed = false;
    bool constantSpeed = true;  // positions by arc length, not by curve parameter
};

struct Skin {
    std::string name;
    // Per slot index: attachment name -> attachment.
    std::vector<std::unordered_map<std::string, std::unique_ptr<Attachment>>> attachments;
    const Attachment* getAttachment(int slotIndex, const std::string& name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData : public Ref {
public:
    static SkeletonData* create();
    ~SkeletonData() override;

    const std::string& getName() const { return name; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    const std::vector<BoneData>& getBones() const { return bones; }
    // Slots in setup draw order.
    const std::vector<SlotData>& getSlots() const { return slots; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins; }
    // Animations in file order, durations as stored (no time scale applied).
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return animations; }
    const std::vector<EventData>& getEvents() const { return events; }

    // Exact, case-sensitive look-ups; -1 or null when absent.
    int findBoneIndex(const std::string& boneName) const;
    int findSlotIndex(const std::string& slotName) const;
    const BoneData* findBone(const std::string& boneName) const;
    const SlotData* findSlot(const std::string& slotName) const;
    const Skin* findSkin(const std::string& skinName) const;
    // The first animation of that exact name.
    const Animation* findAnimation(const std::string& animationName) const;
    int findEventIndex(const std::string& eventName) const;
    int findIkConstraintIndex(const std::string& constraintName) const;
    int findTransformConstraintIndex(const std::string& constraintName) const;
    int findPathConstraintIndex(const std::string& constraintName) const;
    const Skin* getDefaultSkin() const { return defaultSkin; }
    // The atlas the attachments were resolved against (may be null).
    Atlas* getAtlas() const { return atlas.get(); }

    // Filled by the reader.
    std::string name;
    std::string version; // the exporter version, e.g. "3.8.99" or "4.1.23"
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;
    std::vector<EventData> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    // What the file uses that is read but not applied: kind -> count.
    std::vector<std::pair<std::string, int>> ignoredFeatures;
    RefPtr<Atlas> atlas;

private:
    SkeletonData();
    // Name look-ups, filled as bones and slots are appended.
    mutable std::unordered_map<std::string, int> _boneIndex, _slotIndex;
    mutable std::size_t _bonesIndexed = 0, _slotsIndexed = 0;
};

} // namespace lumen

#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/atlas.h"

namespace lumen {

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

SkeletonData* SkeletonData::create()
{
    auto* data = new SkeletonData();
    data->autorelease();
    return data;
}

// The name maps catch up with entries appended since the last look-up, so
// reading a file of n bones costs O(n) rather than O(n^2). The first entry
// of a name wins, as a scan from the front would.
template <class Entry>
int findIndex(const std::vector<Entry>& entries, std::unordered_map<std::string, int>& map, std::size_t& indexed,
              const std::string& name)
{
    if (indexed > entries.size()) {
        map.clear();
        indexed = 0;
    }
    for (; indexed < entries.size(); ++indexed)
        map.emplace(entries[indexed].name, entries[indexed].index);
    auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
}

int SkeletonData::findBoneIndex(const std::string& boneName) const
{
    return findIndex(bones, _boneIndex, _bonesIndexed, boneName);
}

int SkeletonData::findSlotIndex(const std::string& slotName) const
{
    return findIndex(slots, _slotIndex, _slotsIndexed, slotName);
}

const BoneData* SkeletonData::findBone(const std::string& boneName) const
{
    int i = findBoneIndex(boneName);
    return i < 0 ? nullptr : &bones[std::size_t(i)];
}

const SlotData* SkeletonData::findSlot(const std::string& slotName) const
{
    int i = findSlotIndex(slotName);
    return i < 0 ? nullptr : &slots[std::size_t(i)];
}

const Skin* SkeletonData::findSkin(const std::string& skinName) const
{
    for (const auto& s : skins)
        if (s->name == skinName)
            return s.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& animationName) const
{
    for (const auto& a : animations)
        if (a->name == animationName)
            return a.get();
    return nullptr;
}

int SkeletonData::findEventIndex(const std::string& eventName) const
{
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].name == eventName)
            return int(i);
    return -1;
}

namespace {
template <class List>
int indexByName(const List& list, const std::string& name)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return int(i);
    return -1;
}
} // namespace

int SkeletonData::findIkConstraintIndex(const std::string& constraintName) const
{
    return indexByName(ikConstraints, constraintName);
}

int SkeletonData::findTransformConstraintIndex(const std::string& constraintName) const
{
    return indexByName(transformConstraints, constraintName);
}

int SkeletonData::findPathConstraintIndex(const std::string& constraintName) const
{
    return indexByName(pathConstraints, constraintName);
}

int VertexAttachment::deformLength() const
{
    if (!weighted)
        return vertexCount * 2;
    int length = 0;
    for (std::size_t k = 0; k < vertices.size();) {
        int n = int(vertices[k]);
        length += n * 2;
        k += 1 + std::size_t(n) * 4;
    }
    return length;
}

const Attachment* Skin::getAttachment(int slotIndex, const std::string& attachmentName) const
{
    if (slotIndex < 0 || std::size_t(slotIndex) >= attachments.size())
        return nullptr;
    const auto& map = attachments[std::size_t(slotIndex)];
    auto it = map.find(attachmentName);
    return it == map.end() ? nullptr : it->second.get();
}

void pageUV(const AtlasRegion* region, float ru, float rv, float& u, float& v)
{
    if (!region) {
        u = ru, v = rv;
        return;
    }
    // A region rotated by `degrees` was turned that far counter-clockwise
    // onto the page: turned a quarter, the image's top-left corner lies at the
    // page box's bottom-left and its top edge runs up the box's left side.
    float pu = ru, pv = rv;
    switch (region->degrees) {
    case 90: pu = rv, pv = 1 - ru; break;
    case 180: pu = 1 - ru, pv = 1 - rv; break;
    case 270: pu = 1 - rv, pv = ru; break;
    default: break;
    }
    u = region->u + pu * (region->u2 - region->u);
    v = region->v + pv * (region->v2 - region->v);
}

void RegionAttachment::updateGeometry()
{
    // A region packed without its transparent margins covers only part of the
    // attachment's box; the offsets place that part inside it.
    float packedW = width, packedH = height, originalW = width, originalH = height, offX = 0, offY = 0;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        packedW = float(region->width);
        packedH = float(region->height);
        originalW = float(region->originalWidth);
        originalH = float(region->originalHeight);
        offX = float(region->offsetX);
        offY = float(region->offsetY);
    }
    float regionScaleX = originalW != 0 ? width / originalW * scaleX : scaleX;
    float regionScaleY = originalH != 0 ? height / originalH * scaleY : scaleY;
    float x1 = -width / 2 * scaleX + offX * regionScaleX;
    float y1 = -height / 2 * scaleY + offY * regionScaleY;
    float x2 = x1 + packedW * regionScaleX;
    float y2 = y1 + packedH * regionScaleY;
    float r = rotation * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    const float corners[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    for (int i = 0; i < 8; i += 2) {
        offsets[i] = corners[i] * cs - corners[i + 1] * sn + x;
        offsets[i + 1] = corners[i] * sn + corners[i + 1] * cs + y;
    }

    // Image corners (u right, v down): bottom-left, bottom-right, top-right, top-left.
    const float imageCorners[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 8; i += 2)
        pageUV(region, imageCorners[i], imageCorners[i + 1], uvs[i], uvs[i + 1]);
}

void MeshAttachment::updateUVs()
{
    uvs.resize(regionUVs.size());
    for (std::size_t i = 0; i + 1 < regionUVs.size(); i += 2)
        pageUV(region, regionUVs[i], regionUVs[i + 1], uvs[i], uvs[i + 1]);
}

} // namespace lumen

#include "platform/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

namespace lumen {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}

// ---- Bone -------------------------------------------------------------------

void Bone::setToSetupPose()
{
    const BoneData& d = *_data;
    x = d.x;
    y = d.y;
    rotation = d.rotation;
    scaleX = d.scaleX;
    scaleY = d.scaleY;
    shearX = d.shearX;
    shearY = d.shearY;
}

void Bone::updateWorldTransform()
{
    float rx = (rotation + shearX) * kDegToRad;
    float cx = std::cos(rx), sx = std::sin(rx), cy, sy;
    if (shearX == shearY) {
        // The y axis is the x axis turned a quarter: no second sine and cosine.
        cy = -sx;
        sy = cx;
    } else {
        float ry = (rotation + 90 + shearY) * kDegToRad;
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    float la = cx * scaleX, lb = cy * scaleY;
    float lc = sx * scaleX, ld = sy * scaleY;

    if (!parent) {
        a = la;
        b = lb;
        c = lc;
        d = ld;
        worldX = x;
        worldY = y;
        return;
    }

    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;

    switch (_data->transformMode) {
    case TransformMode::Normal:
        break;
    case TransformMode::OnlyTranslation:
        pa = 1, pb = 0, pc = 0, pd = 1;
        break;
    case TransformMode::NoRotationOrReflection: {
        // Keep the parent's axis lengths, drop its turn and mirror.
        float sx = std::sqrt(pa * pa + pc * pc);
        float sy = sx > 0.0001f ? std::fabs(pa * pd - pb * pc) / sx : std::sqrt(pb * pb + pd * pd);
        pa = sx, pb = 0, pc = 0, pd = sy;
        break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // Keep the parent's turn with unit axes; a mirror stays only for NoScale.
        float len = std::sqrt(pa * pa + pc * pc);
        float ca = len > 0.0001f ? pa / len : 1, sa = len > 0.0001f ? pc / len : 0;
        float flip = 1;
        if (_data->transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0)
            flip = -1;
        pa = ca, pc = sa, pb = -sa * flip, pd = ca * flip;
        break;
    }
    }
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

float Bone::getWorldRotationX() const
{
    return std::atan2(c, a) * kRadToDeg;
}

float Bone::getWorldRotationY() const
{
    return std::atan2(d, b) * kRadToDeg;
}

float Bone::getWorldScaleX() const
{
    return std::sqrt(a * a + c * c);
}

float Bone::getWorldScaleY() const
{
    return std::sqrt(b * b + d * d);
}

Vec2 Bone::worldToLocal(const Vec2& world) const
{
    float det = a * d - b * c;
    if (det == 0)
        return {};
    float dx = world.x - worldX, dy = world.y - worldY;
    return {(dx * d - dy * b) / det, (dy * a - dx * c) / det};
}

// ---- Skeleton ---------------------------------------------------------------

Skeleton::Skeleton(SkeletonData* data) : _data(data)
{
    _bones.reserve(data->bones.size());
    for (const BoneData& bd : data->bones)
        _bones.emplace_back(bd);
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        int p = data->bones[i].parent;
        _bones[i].parent = p >= 0 ? &_bones[std::size_t(p)] : nullptr;
    }
    _slots.reserve(data->slots.size());
    for (const SlotData& sd : data->slots)
        _slots.emplace_back(sd, _bones[std::size_t(sd.bone)]);
    setDrawOrderToSetupPose();
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name)
{
    int i = _data->findBoneIndex(name);
    return i < 0 ? nullptr : &_bones[std::size_t(i)];
}

Slot* Skeleton::findSlot(const std::string& name)
{
    int i = _data->findSlotIndex(name);
    return i < 0 ? nullptr : &_slots[std::size_t(i)];
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (Bone& bone : _bones)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    setDrawOrderToSetupPose();
    for (Slot& slot : _slots) {
        slot.color = slot.getData().color;
        setSlotAttachment(slot, slot.getData().attachmentName);
    }
}

void Skeleton::setDrawOrderToSetupPose()
{
    _drawOrder.clear();
    for (Slot& slot : _slots)
        _drawOrder.push_back(&slot);
}

void Skeleton::updateWorldTransform()
{
    // Bones are stored parent first, so one pass is enough.
    for (Bone& bone : _bones)
        bone.updateWorldTransform();
}

bool Skeleton::setSkin(const std::string& skinName)
{
    const Skin* skin = _data->findSkin(skinName);
    if (!skin)
        return false;
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(const Skin* skin)
{
    _skin = skin;
    for (Slot& slot : _slots) {
        if (slot.attachmentName.empty())
            continue;
        if (const Attachment* a = getAttachment(slot.getData().index, slot.attachmentName))
            slot.attachment = a;
    }
}

const Attachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const
{
    if (attachmentName.empty())
        return nullptr;
    if (_skin)
        if (const Attachment* a = _skin->getAttachment(slotIndex, attachmentName))
            return a;
    if (_data->defaultSkin && _data->defaultSkin != _skin)
        return _data->defaultSkin->getAttachment(slotIndex, attachmentName);
    return nullptr;
}

void Skeleton::setSlotAttachment(Slot& slot, const std::string& attachmentName)
{
    slot.attachmentName = attachmentName;
    slot.attachment = getAttachment(slot.getData().index, attachmentName);
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    if (!attachmentName.empty() && !getAttachment(slot->getData().index, attachmentName))
        return false;
    setSlotAttachment(*slot, attachmentName);
    return true;
}

bool Skeleton::computeSlotGeometry(const Slot& slot, SlotGeometry& out) const
{
    const Attachment* attachment = slot.attachment;
    if (!attachment)
        return false;
    const Bone& bone = slot.getBone();
    if (attachment->type == AttachmentType::Region) {
        const auto& region = static_cast<const RegionAttachment&>(*attachment);
        out.positions.resize(8);
        for (int i = 0; i < 8; i += 2) {
            Vec2 p = bone.localToWorld({region.offsets[i], region.offsets[i + 1]});
            out.positions[std::size_t(i)] = p.x;
            out.positions[std::size_t(i) + 1] = p.y;
        }
        static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
        out.uvs = region.uvs;
        out.triangles = kQuad;
        out.triangleIndexCount = 6;
    } else if (attachment->type == AttachmentType::Mesh) {
        const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
        out.positions.resize(std::size_t(mesh.vertexCount) * 2);
        const std::vector<float>& v = mesh.vertices;
        if (!mesh.weighted) {
            for (int i = 0; i < mesh.vertexCount; ++i) {
                Vec2 p = bone.localToWorld({v[std::size_t(i) * 2], v[std::size_t(i) * 2 + 1]});
                out.positions[std::size_t(i) * 2] = p.x;
                out.positions[std::size_t(i) * 2 + 1] = p.y;
            }
        } else {
            // The reader checked counts and bone indexes.
            std::size_t k = 0;
            for (int i = 0; i < mesh.vertexCount; ++i) {
                int n = int(v[k++]);
                float wx = 0, wy = 0;
                for (int j = 0; j < n; ++j, k += 4) {
                    const Bone& b = _bones[std::size_t(v[k])];
                    Vec2 p = b.localToWorld({v[k + 1], v[k + 2]});
                    wx += p.x * v[k + 3];
                    wy += p.y * v[k + 3];
                }
                out.positions[std::size_t(i) * 2] = wx;
                out.positions[std::size_t(i) * 2 + 1] = wy;
            }
        }
        out.uvs = mesh.uvs.data();
        out.triangles = mesh.triangles.data();
        out.triangleIndexCount = int(mesh.triangles.size());
    } else {
        return false;
    }
    out.slot = &slot;
    out.attachment = attachment;
    return true;
}

bool Skeleton::getBounds(Rect& out) const
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    SlotGeometry geometry;
    for (const Slot* slot : _drawOrder) {
        if (!computeSlotGeometry(*slot, geometry))
            continue;
        for (std::size_t i = 0; i + 1 < geometry.positions.size(); i += 2) {
            float px = geometry.positions[i], py = geometry.positions[i + 1];
            if (!any) {
                minX = maxX = px;
                minY = maxY = py;
                any = true;
            } else {
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                minY = std::min(minY, py);
                maxY = std::max(maxY, py);
            }
        }
    }
    if (any)
        out = Rect(minX, minY, maxX - minX, maxY - minY);
    return any;
}

} // namespace lumen

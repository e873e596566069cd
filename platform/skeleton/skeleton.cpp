/*
 * Poses a tree of bones and turns the slots attached to them into world-space vertices. Each bone
 * goes from a local pose to an applied pose, which constraints may change, and from there to a
 * world matrix whose columns (a, c) and (b, d) are its x and y axes. The skeleton flattens bones
 * and constraints once into an ordered step list and replays it on each world update. Geometry,
 * bounds and point conversions read the world matrices, so after a change to the pose
 * updateWorldTransform has to run first. Bones, slots and constraints point at each other and into
 * the SkeletonData, which therefore must outlive the skeleton and keep its arrays unmoved.
 */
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
    // Touches the local values alone; the applied pose and the world matrix stay as they were
    // until the next update.
    const BoneData& d = *_data;
    x = d.x;
    y = d.y;
    rotation = d.rotation;
    scaleX = d.scaleX;
    scaleY = d.scaleY;
    shearX = d.shearX;
    shearY = d.shearY;
}

// Poses from the local values, which also overwrites whatever a constraint left in the applied
// pose.
void Bone::updateWorldTransform()
{
    updateWorldTransform(x, y, rotation, scaleX, scaleY, shearX, shearY);
}

// Gives the parent axes this bone's transform mode lets through. Both the forward pass and
// updateAppliedTransform use it, so that the second undoes exactly what the first did.
void Bone::inheritedAxes(float& pa, float& pb, float& pc, float& pd) const
{
    if (!parent) {
        pa = 1, pb = 0, pc = 0, pd = 1;
        return;
    }
    pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    switch (_data->transformMode) {
    case TransformMode::Normal:
        break;
    case TransformMode::OnlyTranslation:
        pa = 1, pb = 0, pc = 0, pd = 1;
        break;
    case TransformMode::NoRotationOrReflection: {
        // Keep the parent's axis lengths, drop its turn and mirror.
        float sx = std::sqrt(pa * pa + pc * pc);
        // The determinant divided by the x length is the height across the x axis, so parent shear
        // drops out too. Axes (0, 2) and (-3, 0) give sx = 2 and sy = 6 / 2 = 3. With a collapsed
        // x axis the plain y length is used, which avoids dividing by zero.
        float sy = sx > 0.0001f ? std::fabs(pa * pd - pb * pc) / sx : std::sqrt(pb * pb + pd * pd);
        pa = sx, pb = 0, pc = 0, pd = sy;
        break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // Keep the parent's turn with unit axes; a mirror stays only for NoScale.
        float len = std::sqrt(pa * pa + pc * pc);
        // A parent x axis of almost no length has no direction, so it counts as unturned.
        float ca = len > 0.0001f ? pa / len : 1, sa = len > 0.0001f ? pc / len : 0;
        float flip = 1;
        // A negative determinant means the parent is mirrored. Axes (2, 0) and (0, -3) have
        // determinant -6: NoScale passes on (1, 0) and (0, -1), NoScaleOrReflection (1, 0) and (0,
        // 1).
        if (_data->transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0)
            flip = -1;
        pa = ca, pc = sa, pb = -sa * flip, pd = ca * flip;
        break;
    }
    }
}

void Bone::updateWorldTransform(float lx, float ly, float lrotation, float lscaleX, float lscaleY, float lshearX,
                                float lshearY)
{
    // The values used are recorded as the applied pose, while x to shearY keep the pose set from
    // outside. Constraints can thus pass altered values without losing the original ones.
    ax = lx, ay = ly, arotation = lrotation, ascaleX = lscaleX, ascaleY = lscaleY, ashearX = lshearX,
    ashearY = lshearY;
    appliedValid = true;

    float rx = (lrotation + lshearX) * kDegToRad;
    float cx = std::cos(rx), sx = std::sin(rx), cy, sy;
    if (lshearX == lshearY) {
        // The y axis is the x axis turned a quarter: no second sine and cosine.
        cy = -sx;
        sy = cx;
    } else {
        float ry = (lrotation + 90 + lshearY) * kDegToRad;
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    // Local matrix: each axis direction times its own scale, x axis in la and lc, y axis in lb and
    // ld.
    float la = cx * lscaleX, lb = cy * lscaleY;
    float lc = sx * lscaleX, ld = sy * lscaleY;

    if (!parent) {
        a = la, b = lb, c = lc, d = ld;
        worldX = lx;
        worldY = ly;
        return;
    }
    // The position goes through the parent's full matrix in every transform mode; only the axes
    // below are filtered. A bone that ignores its parent's turn still moves along with it.
    worldX = parent->a * lx + parent->b * ly + parent->worldX;
    worldY = parent->c * lx + parent->d * ly + parent->worldY;
    float pa, pb, pc, pd;
    inheritedAxes(pa, pb, pc, pd);
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

// Works back from the world matrix to applied values, for use after the matrix was changed
// directly, as rotateWorld does. Many combinations of rotation and shear give the same matrix;
// this one puts all shear into y, so the values can differ from those first set.
void Bone::updateAppliedTransform()
{
    appliedValid = true;
    float la = a, lb = b, lc = c, ld = d;
    if (!parent) {
        ax = worldX, ay = worldY;
    } else {
        // Position through the parent's full transform, axes through what the mode passes on.
        float qa = parent->a, qb = parent->b, qc = parent->c, qd = parent->d;
        float det = qa * qd - qb * qc;
        float dx = worldX - parent->worldX, dy = worldY - parent->worldY;
        // A parent flattened to a line or point cannot be inverted, so the local position falls
        // back to 0.
        ax = det != 0 ? (dx * qd - dy * qb) / det : 0;
        ay = det != 0 ? (dy * qa - dx * qc) / det : 0;
        float pa, pb, pc, pd;
        inheritedAxes(pa, pb, pc, pd);
        float pdet = pa * pd - pb * pc;
        // If the passed-on axes cannot be inverted, la to ld keep the world values and are split
        // up as if there were no parent.
        if (pdet != 0) {
            float ia = pd / pdet, ib = -pb / pdet, ic = -pc / pdet, id = pa / pdet;
            la = ia * a + ib * c;
            lb = ia * b + ib * d;
            lc = ic * a + id * c;
            ld = ic * b + id * d;
        }
    }
    ashearX = 0;
    ascaleX = std::sqrt(la * la + lc * lc);
    float det = la * ld - lb * lc;
    if (ascaleX > 0.0001f) {
        arotation = std::atan2(lc, la) * kRadToDeg;
        ascaleY = std::sqrt(lb * lb + ld * ld);
        float yAngle = std::atan2(ld, lb) * kRadToDeg;
        // A mirror is stored as a negative y scale, and the y angle is turned half round to match.
        // Axes (1, 0) and (0, -1) give rotation 0 and a y angle of -90, which becomes 90 with
        // scale -1, so no shear is left.
        if (det < 0) {
            ascaleY = -ascaleY;
            yAngle += 180;
        }
        // Shear is how far the y axis is from a right angle, brought into -180 to 180. With x at
        // 170 and y at -100 degrees the sum is -360, which becomes 0.
        ashearY = std::remainder(yAngle - arotation - 90, 360.0f);
    } else {
        ascaleX = 0;
        ascaleY = std::sqrt(lb * lb + ld * ld);
        ashearY = 0;
        arotation = 90 - std::atan2(ld, lb) * kRadToDeg;
    }
}

// Turns the axes about the bone's own origin, as worldX and worldY stay put. Bones below are not
// moved along.
void Bone::rotateWorld(float degrees)
{
    float r = degrees * kDegToRad, cos = std::cos(r), sin = std::sin(r);
    float na = cos * a - sin * c, nb = cos * b - sin * d;
    float nc = sin * a + cos * c, nd = sin * b + cos * d;
    a = na, b = nb, c = nc, d = nd;
    // The applied values still describe the matrix before the turn; updateAppliedTransform brings
    // them back in line.
    appliedValid = false;
}

float Bone::getWorldRotationX() const
{
    return std::atan2(c, a) * kRadToDeg;
}

// Angle of the y axis itself, so a bone without turn, shear or mirror reads 90, not 0.
float Bone::getWorldRotationY() const
{
    return std::atan2(d, b) * kRadToDeg;
}

// An axis length is never negative, so a mirrored bone reads the same scale as an unmirrored one.
float Bone::getWorldScaleX() const
{
    return std::sqrt(a * a + c * c);
}

float Bone::getWorldScaleY() const
{
    return std::sqrt(b * b + d * d);
}

// Inverse of the bone's world matrix. A bone with a zero determinant has no inverse and gives a
// default Vec2.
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
    // Parents are linked once the vector has its final size. Adding bones later could move the
    // storage and leave these pointers, and those held by the constraints, dangling.
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        int p = data->bones[i].parent;
        _bones[i].parent = p >= 0 ? &_bones[std::size_t(p)] : nullptr;
    }
    _slots.reserve(data->slots.size());
    for (const SlotData& sd : data->slots)
        _slots.emplace_back(sd, _bones[std::size_t(sd.bone)]);
    setDrawOrderToSetupPose();
    setSlotsToSetupPose();

    // Each constraint keeps a pointer to its entry in the data, not a copy, and direct pointers to
    // its bones.
    for (const IkConstraintData& cd : data->ikConstraints) {
        IkConstraint& k = _ik.emplace_back();
        k.data = &cd;
        for (int b : cd.bones)
            k.bones.push_back(&_bones[std::size_t(b)]);
        k.target = &_bones[std::size_t(cd.target)];
        k.setToSetupPose();
    }
    for (const TransformConstraintData& cd : data->transformConstraints) {
        TransformConstraint& k = _transform.emplace_back();
        k.data = &cd;
        for (int b : cd.bones)
            k.bones.push_back(&_bones[std::size_t(b)]);
        k.target = &_bones[std::size_t(cd.target)];
        k.setToSetupPose();
    }
    for (const PathConstraintData& cd : data->pathConstraints) {
        PathConstraint& k = _path.emplace_back();
        k.data = &cd;
        for (int b : cd.bones)
            k.bones.push_back(&_bones[std::size_t(b)]);
        // For a path the target index counts slots, not bones, since the path is an attachment of
        // a slot.
        k.target = &_slots[std::size_t(cd.target)];
        k.setToSetupPose();
    }
    // The step list needs all constraints in place, and the first world update needs the step
    // list.
    buildUpdateCache();
    updateWorldTransform();
}

// Writes the order in which updateWorldTransform works. Take bone 0 with children 1 and 3, bone 2
// under 1, and an IK constraint on bone 1 with target 3: the steps are bones 0, 3, 1, then the IK,
// then bone 2. It depends on the hierarchy, the constraints and the skins' path attachments, not
// on the current pose.
void Skeleton::buildUpdateCache()
{
    // Constraints in the exporter's order; at equal order IK, then transform, then path.
    struct Entry {
        int order;
        StepKind kind;
        int index;
    };
    std::vector<Entry> constraints;
    for (std::size_t i = 0; i < _ik.size(); ++i)
        constraints.push_back({_ik[i].data->order, StepKind::Ik, int(i)});
    for (std::size_t i = 0; i < _transform.size(); ++i)
        constraints.push_back({_transform[i].data->order, StepKind::Transform, int(i)});
    for (std::size_t i = 0; i < _path.size(); ++i)
        constraints.push_back({_path[i].data->order, StepKind::Path, int(i)});
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const Entry& x, const Entry& y) { return x.order < y.order; });

    const std::size_t n = _bones.size();
    // Marks the bones whose world matrix is up to date at this point of the list, not simply those
    // already listed.
    std::vector<char> sorted(n, 0);
    std::vector<std::vector<int>> children(n);
    for (std::size_t i = 0; i < n; ++i)
        if (int p = _data->bones[i].parent; p >= 0)
            children[std::size_t(p)].push_back(int(i));
    // Pointer distance gives the index, valid only for bones stored in _bones.
    auto indexOf = [this](const Bone* b) { return int(b - _bones.data()); };

    _updateCache.clear();
    // A bone is posed after its parent, once.
    auto sortBone = [&](auto& self, int bone) -> void {
        if (sorted[std::size_t(bone)])
            return;
        if (int p = _data->bones[std::size_t(bone)].parent; p >= 0)
            self(self, p);
        sorted[std::size_t(bone)] = 1;
        _updateCache.push_back({StepKind::Bone, bone});
    };
    // The bones below one a constraint moved are posed again after it.
    auto sortReset = [&](auto& self, int bone) -> void {
        for (int child : children[std::size_t(bone)])
            if (sorted[std::size_t(child)]) {
                self(self, child);
                // With the mark gone, sortBone appends the bone a second time, so one bone can
                // have several steps.
                sorted[std::size_t(child)] = 0;
            }
    };
    auto sortBones = [&](const std::vector<Bone*>& bones) {
        for (Bone* b : bones)
            sortBone(sortBone, indexOf(b));
    };
    // All resets come before all marks. A listed bone below another listed bone is cleared by the
    // first loop, yet counts as posed because the constraint handled it.
    auto resetAndMark = [&](const std::vector<Bone*>& bones) {
        for (Bone* b : bones)
            sortReset(sortReset, indexOf(b));
        for (Bone* b : bones)
            sorted[std::size_t(indexOf(b))] = 1;
    };

    for (const Entry& e : constraints) {
        switch (e.kind) {
        case StepKind::Ik: {
            IkConstraint& k = _ik[std::size_t(e.index)];
            // The solver needs the target and the start of the chain in their current world
            // position; sortBone brings in their ancestors.
            sortBone(sortBone, indexOf(k.target));
            sortBone(sortBone, indexOf(k.bones.front()));
            _updateCache.push_back({StepKind::Ik, e.index});
            // The chain's first bone's children (the child of a two-bone chain
            // among them) are posed by the solver or again after it.
            sortReset(sortReset, indexOf(k.bones.front()));
            // In a two-bone chain the second bone may never get a bone step, so its matrix depends
            // on the solver. In a one-bone chain this is the first bone, already marked.
            sorted[std::size_t(indexOf(k.bones.back()))] = 1;
            break;
        }
        case StepKind::Transform: {
            TransformConstraint& k = _transform[std::size_t(e.index)];
            sortBone(sortBone, indexOf(k.target));
            // Local mode requires only the parents to be posed. The bones are marked as done
            // afterwards, so one not posed earlier relies on the constraint's apply for its
            // matrix.
            if (k.data->local) {
                for (Bone* b : k.bones)
                    if (b->parent)
                        sortBone(sortBone, indexOf(b->parent));
            } else {
                sortBones(k.bones);
            }
            _updateCache.push_back({StepKind::Transform, e.index});
            resetAndMark(k.bones);
            break;
        }
        case StepKind::Path: {
            PathConstraint& k = _path[std::size_t(e.index)];
            sortBone(sortBone, indexOf(&k.target->getBone()));
            // Weighted path vertices follow their bones.
            for (const auto& skin : _data->skins) {
                // All skins in the list are searched, not just the active one, because setSkin
                // does not rebuild the step list.
                const auto& perSlot = skin->attachments[std::size_t(k.target->getData().index)];
                for (const auto& [name, attachment] : perSlot) {
                    if (attachment->type != AttachmentType::Path)
                        continue;
                    const auto& path = static_cast<const PathAttachment&>(*attachment);
                    if (!path.weighted)
                        continue;
                    // Each vertex is a bone count followed by four floats per bone: index, x, y,
                    // weight. For a count of 2 at position 0, the bone indexes are read at 1 and
                    // 5, and the next vertex starts at 9.
                    for (std::size_t i = 0; i < path.vertices.size();) {
                        int count = int(path.vertices[i++]);
                        for (int j = 0; j < count; ++j, i += 4)
                            sortBone(sortBone, int(path.vertices[i]));
                    }
                }
            }
            sortBones(k.bones);
            _updateCache.push_back({StepKind::Path, e.index});
            resetAndMark(k.bones);
            break;
        }
        case StepKind::Bone:
            break;
        }
    }
    // Appends the bones no constraint asked for and those reset since their last step.
    for (std::size_t i = 0; i < n; ++i)
        sortBone(sortBone, int(i));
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

// Resets the pose only; world matrices change at the next updateWorldTransform.
void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Constraint settings are part of this reset as well, not just the bones.
void Skeleton::setBonesToSetupPose()
{
    for (Bone& bone : _bones)
        bone.setToSetupPose();
    for (IkConstraint& k : _ik)
        k.setToSetupPose();
    for (TransformConstraint& k : _transform)
        k.setToSetupPose();
    for (PathConstraint& k : _path)
        k.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    setDrawOrderToSetupPose();
    for (Slot& slot : _slots) {
        slot.color = slot.getData().color;
        // The name is looked up through the current skin, so a skin chosen earlier stays in
        // effect.
        setSlotAttachment(slot, slot.getData().attachmentName);
        // Needed on its own, because setSlotAttachment keeps the deform when the attachment stays
        // the same.
        slot.deform.clear();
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
    if (_ik.empty() && _transform.empty() && _path.empty()) {
        // No constraints: bones are stored parent first, so one pass is enough.
        for (Bone& bone : _bones)
            bone.updateWorldTransform();
        return;
    }
    // Each update starts from a fresh copy of the local pose, so what constraints wrote into the
    // applied values last time does not add up over frames.
    for (Bone& bone : _bones) {
        bone.ax = bone.x, bone.ay = bone.y, bone.arotation = bone.rotation, bone.ascaleX = bone.scaleX,
        bone.ascaleY = bone.scaleY, bone.ashearX = bone.shearX, bone.ashearY = bone.shearY;
        bone.appliedValid = true;
    }
    for (const UpdateStep& step : _updateCache) {
        switch (step.kind) {
        case StepKind::Bone: {
            Bone& b = _bones[std::size_t(step.index)];
            // Takes the applied values on purpose: the overload without arguments would go back to
            // the local pose and undo a constraint's change to this bone.
            b.updateWorldTransform(b.ax, b.ay, b.arotation, b.ascaleX, b.ascaleY, b.ashearX, b.ashearY);
            break;
        }
        case StepKind::Ik: _ik[std::size_t(step.index)].apply(); break;
        case StepKind::Transform: _transform[std::size_t(step.index)].apply(); break;
        case StepKind::Path: _path[std::size_t(step.index)].apply(*this); break;
        }
    }
}

namespace {
// Linear search shared by the three constraint types; the first match wins and an unknown name
// gives null.
template <class List>
auto* byName(List& list, const std::string& name)
{
    for (auto& k : list)
        if (k.data->name == name)
            return &k;
    // The cast gives both returns the same pointer type, which auto requires.
    return static_cast<typename List::value_type*>(nullptr);
}
} // namespace

IkConstraint* Skeleton::findIkConstraint(const std::string& name)
{
    return byName(_ik, name);
}

TransformConstraint* Skeleton::findTransformConstraint(const std::string& name)
{
    return byName(_transform, name);
}

PathConstraint* Skeleton::findPathConstraint(const std::string& name)
{
    return byName(_path, name);
}

// Fills out with one x, y pair per vertex from the current world matrices. Unweighted vertices
// follow the slot's bone, weighted ones a blend of several bones.
void Skeleton::computeWorldVertices(const Slot& slot, const VertexAttachment& attachment,
                                    std::vector<float>& out) const
{
    out.resize(std::size_t(attachment.vertexCount) * 2);
    const std::vector<float>& v = attachment.vertices;
    const std::vector<float>& deform = slot.deform;
    // Offsets of any other length do not belong to this attachment's layout and are ignored.
    const bool deformed = int(deform.size()) == attachment.deformLength();
    if (!attachment.weighted) {
        const Bone& bone = slot.getBone();
        for (std::size_t i = 0; i < std::size_t(attachment.vertexCount) * 2; i += 2) {
            float lx = v[i], ly = v[i + 1];
            if (deformed)
                lx += deform[i], ly += deform[i + 1];
            Vec2 p = bone.localToWorld({lx, ly});
            out[i] = p.x;
            out[i + 1] = p.y;
        }
        return;
    }
    // The reader checked counts and bone indexes.
    std::size_t k = 0, f = 0;
    for (int i = 0; i < attachment.vertexCount; ++i) {
        int n = int(v[k++]);
        float wx = 0, wy = 0;
        // The data advances four floats per bone and the deform two, as offsets are stored per
        // bone influence, not per vertex. Two bones placing the point at x = 10 and x = 20 with
        // weights 0.25 and 0.75 give 2.5 + 15 = 17.5.
        for (int j = 0; j < n; ++j, k += 4, f += 2) {
            const Bone& b = _bones[std::size_t(v[k])];
            float lx = v[k + 1], ly = v[k + 2];
            if (deformed)
                lx += deform[f], ly += deform[f + 1];
            Vec2 p = b.localToWorld({lx, ly});
            wx += p.x * v[k + 3];
            wy += p.y * v[k + 3];
        }
        out[std::size_t(i) * 2] = wx;
        out[std::size_t(i) * 2 + 1] = wy;
    }
}

// An unknown name returns false and leaves the current skin in place.
bool Skeleton::setSkin(const std::string& skinName)
{
    const Skin* skin = _data->findSkin(skinName);
    if (!skin)
        return false;
    setSkin(skin);
    return true;
}

// Null is allowed and leaves just the default skin for lookups.
void Skeleton::setSkin(const Skin* skin)
{
    _skin = skin;
    for (Slot& slot : _slots) {
        if (slot.attachmentName.empty())
            continue;
        // If neither the new skin nor the default one has the name, the slot keeps the attachment
        // it was showing.
        if (const Attachment* a = getAttachment(slot.getData().index, slot.attachmentName))
            slot.attachment = a;
    }
}

// The active skin comes first and the default skin fills the gaps, so a skin need only hold what
// differs.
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
    const Attachment* next = getAttachment(slot.getData().index, attachmentName);
    if (next != slot.attachment) {
        auto timelineOf = [](const Attachment* a) -> const VertexAttachment* {
            if (!a || (a->type != AttachmentType::Mesh && a->type != AttachmentType::Path))
                return nullptr;
            return static_cast<const VertexAttachment*>(a)->timelineAttachment;
        };
        // Deform offsets survive a swap only between meshes or paths that share one timeline
        // attachment, where they still fit. Testing next for null first matters: two regions would
        // otherwise compare equal.
        if (!timelineOf(next) || timelineOf(next) != timelineOf(slot.attachment))
            slot.deform.clear();
    }
    // The name is kept even if nothing was found, so that a later setSkin can still fill the slot.
    slot.attachmentName = attachmentName;
    slot.attachment = next;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    // An empty name is a valid request to clear the slot; only an unknown, non-empty name fails,
    // and then the slot is unchanged.
    if (!attachmentName.empty() && !getAttachment(slot->getData().index, attachmentName))
        return false;
    setSlotAttachment(*slot, attachmentName);
    return true;
}

// Returns false, with out untouched, for an empty slot or an attachment that is neither region nor
// mesh. On success out owns only its positions; uvs and triangles point at shared data, so they
// last no longer than the attachment.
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
        // Static, because out keeps a pointer to it after the return. The two triangles share the
        // edge between corners 0 and 2.
        static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
        out.uvs = region.uvs;
        out.triangles = kQuad;
        out.triangleIndexCount = 6;
    } else if (attachment->type == AttachmentType::Mesh) {
        const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
        computeWorldVertices(slot, mesh, out.positions);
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

// Box around all regions and meshes in the draw order, whatever the slot's colour. With nothing to
// measure it returns false and leaves out as it was.
bool Skeleton::getBounds(Rect& out) const
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    // One object for all slots, so the position buffer is reused.
    SlotGeometry geometry;
    for (const Slot* slot : _drawOrder) {
        if (!computeSlotGeometry(*slot, geometry))
            continue;
        for (std::size_t i = 0; i + 1 < geometry.positions.size(); i += 2) {
            float px = geometry.positions[i], py = geometry.positions[i + 1];
            // The first point sets all four limits. Starting from the zeros would pull the origin
            // into the box: points from 5 to 8 would give 0 to 8.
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

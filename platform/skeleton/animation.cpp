/*
 * Turns keyframes into a pose. For a given time a timeline finds its last key at or before it;
 * numeric timelines then blend towards the next key along a curve, while attachments and draw
 * order switch at the key. apply runs the whole pass, and its order counts: attachments are
 * switched before applyDeform, which looks at what a slot shows. A timeline whose first key still
 * lies ahead writes nothing, so whatever the caller left in the skeleton shows through.
 * collectEvents stands apart and touches no skeleton.
 */
#include "platform/skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace lumen {

namespace {

// Index of the last key at or before `time`; -1 before the first key.
int keyAt(const std::vector<float>& times, float time)
{
    // The times must be in ascending order. With times 0, 0.5, 1 and time 0.5 the search lands on
    // index 2, so the result is 1. Of several keys at one time the last wins, and an empty list
    // gives -1.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return int(it - times.begin()) - 1;
}

float cubic(float p0, float p1, float p2, float p3, float s)
{
    float r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

// Derivative of cubic by s, which evaluateCurve divides by in its Newton steps.
float cubicSlope(float p0, float p1, float p2, float p3, float s)
{
    float r = 1 - s;
    return 3 * r * r * (p1 - p0) + 6 * r * s * (p2 - p1) + 3 * s * s * (p3 - p2);
}

} // namespace

void Curve::sample(float t0, float v0, float t1, float v1)
{
    if (type != CurveType::Bezier)
        return;
    for (int i = 0; i < kSamples; ++i) {
        // With 9 samples s runs from 0.1 to 0.9. The end points are not stored because
        // evaluateCurve gets them as arguments.
        float s = float(i + 1) / float(kSamples + 1);
        sampleTimes[i] = cubic(t0, cx1, cx2, t1, s);
        sampleValues[i] = cubic(v0, cy1, cy2, v1, s);
    }
    // From now on evaluateCurve reads the table and ignores the control points, so changing those
    // calls for sampling again.
    sampled = true;
}

float evaluateCurve(const Curve& curve, float t0, float v0, float t1, float v1, float t)
{
    // Two keys at the same time make a jump to the later value. This also keeps a zero span out of
    // the divisions below.
    if (t1 <= t0)
        return v1;
    switch (curve.type) {
    case CurveType::Stepped:
        return v0;
    case CurveType::Linear:
        return v0 + (v1 - v0) * ((t - t0) / (t1 - t0));
    case CurveType::Bezier:
        break;
    }
    if (curve.sampled) {
        // Straight lines between the sampled points.
        float pt = t0, pv = v0;
        for (int i = 0; i < Curve::kSamples; ++i) {
            float st = curve.sampleTimes[i], sv = curve.sampleValues[i];
            // The first sample at or after t closes the piece that starts at (pt, pv). Two points
            // at the same time would divide by zero, so the later value is taken instead.
            if (t <= st)
                return st > pt ? pv + (sv - pv) * ((t - pt) / (st - pt)) : sv;
            pt = st, pv = sv;
        }
        return t1 > pt ? pv + (v1 - pv) * ((t - pt) / (t1 - pt)) : v1;
    }
    // The curve's time is monotonic in s (control times lie within [t0, t1]):
    // solve time(s) = t by Newton's method from the linear guess, falling
    // back to bisection when it stalls; then read the value there.
    const float span = t1 - t0, tolerance = span * 1e-6f;
    float s = (t - t0) / span;
    bool solved = false;
    for (int i = 0; i < 8; ++i) {
        float err = cubic(t0, curve.cx1, curve.cx2, t1, s) - t;
        if (std::fabs(err) <= tolerance) {
            solved = true;
            break;
        }
        float slope = cubicSlope(t0, curve.cx1, curve.cx2, t1, s);
        // On a nearly flat stretch err / slope would throw s far off, so bisection takes over.
        if (std::fabs(slope) < span * 1e-4f)
            break;
        s = std::clamp(s - err / slope, 0.0f, 1.0f);
    }
    if (!solved) {
        float lo = 0, hi = 1;
        // 30 halvings shrink the interval to about 1e-9, finer than a float resolves near 1.
        for (int i = 0; i < 30; ++i) {
            float mid = (lo + hi) / 2;
            if (cubic(t0, curve.cx1, curve.cx2, t1, mid) < t)
                lo = mid;
            else
                hi = mid;
        }
        s = (lo + hi) / 2;
    }
    return cubic(v0, curve.cy1, curve.cy2, v1, s);
}

bool CurveTimeline::valuesAt(float time, float* out) const
{
    int key = keyAt(times, time);
    if (key < 0)
        return false;
    std::size_t k = std::size_t(key), ch = std::size_t(channels);
    // From the last key on its values are held, and its curves are not read. Values lie key by
    // key: with 2 channels, key 3 starts at index 6.
    if (k + 1 >= times.size()) {
        for (std::size_t c = 0; c < ch; ++c)
            out[c] = values[k * ch + c];
        return true;
    }
    for (std::size_t c = 0; c < ch; ++c)
        out[c] = evaluateCurve(curves[k * ch + c], times[k], values[k * ch + c], times[k + 1],
                               values[(k + 1) * ch + c], time);
    return true;
}

void Animation::apply(Skeleton& skeleton, float time) const
{
    auto& bonesOut = skeleton.getBones();
    // valuesAt writes `channels` floats with no bound of its own, so bone and colour timelines may
    // have four channels at most.
    float v[4];
    for (const BoneTimeline& t : bones) {
        if (!t.keys.valuesAt(time, v))
            continue;
        Bone& bone = bonesOut[std::size_t(t.bone)];
        const BoneData& setup = bone.getData();
        switch (t.property) {
        // Offsets are added to the setup value and scales multiply it: setup rotation 30 with a
        // keyed 15 gives 45 on every call. Nothing builds up over frames, and when two animations
        // key the same property the one applied last wins.
        case BoneProperty::Rotate: bone.rotation = setup.rotation + v[0]; break;
        case BoneProperty::Translate: bone.x = setup.x + v[0]; bone.y = setup.y + v[1]; break;
        case BoneProperty::TranslateX: bone.x = setup.x + v[0]; break;
        case BoneProperty::TranslateY: bone.y = setup.y + v[0]; break;
        case BoneProperty::Scale: bone.scaleX = setup.scaleX * v[0]; bone.scaleY = setup.scaleY * v[1]; break;
        case BoneProperty::ScaleX: bone.scaleX = setup.scaleX * v[0]; break;
        case BoneProperty::ScaleY: bone.scaleY = setup.scaleY * v[0]; break;
        case BoneProperty::Shear: bone.shearX = setup.shearX + v[0]; bone.shearY = setup.shearY + v[1]; break;
        case BoneProperty::ShearX: bone.shearX = setup.shearX + v[0]; break;
        case BoneProperty::ShearY: bone.shearY = setup.shearY + v[0]; break;
        }
    }

    auto& slots = skeleton.getSlots();
    for (const SlotColorTimeline& t : colors) {
        if (!t.keys.valuesAt(time, v))
            continue;
        Color4F& c = slots[std::size_t(t.slot)].color;
        float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
        // n counts only the channels that are present. With mask 0x8 there is a single channel,
        // and v[0] goes to alpha.
        int n = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (t.mask & (1u << bit))
                *channels[bit] = v[n++];
    }

    for (const AttachmentTimeline& t : attachments) {
        int key = keyAt(t.times, time);
        if (key < 0)
            continue;
        Slot& slot = slots[std::size_t(t.slot)];
        // The names are compared first so that the attachment is set only when it changes, not on
        // every frame.
        if (slot.attachmentName != t.names[std::size_t(key)])
            skeleton.setSlotAttachment(slot, t.names[std::size_t(key)]);
    }

    applyConstraints(skeleton, time);
    applyDeform(skeleton, time);

    int key = keyAt(drawOrder.times, time);
    if (key >= 0) {
        const std::vector<int>& order = drawOrder.orders[std::size_t(key)];
        auto& out = skeleton.getDrawOrder();
        if (order.empty()) {
            skeleton.setDrawOrderToSetupPose();
        } else {
            // The keys hold slot indexes, the draw order holds pointers into the skeleton's slots.
            // Positions beyond the shorter list keep their slot.
            for (std::size_t i = 0; i < order.size() && i < out.size(); ++i)
                out[i] = &slots[std::size_t(order[i])];
        }
    }
}

void Animation::applyConstraints(Skeleton& skeleton, float time) const
{
    float v[6];
    auto& iks = skeleton.getIkConstraints();
    for (const IkConstraintTimeline& t : ik) {
        if (!t.keys.valuesAt(time, v))
            continue;
        IkConstraint& k = iks[std::size_t(t.constraint)];
        // valuesAt has succeeded, so this index cannot be -1. The bend direction and the two flags
        // are not blended; they hold until the next key.
        std::size_t key = std::size_t(keyAt(t.keys.times, time));
        k.mix = v[0];
        k.softness = v[1];
        k.bendDirection = t.bendDirections[key];
        k.compress = t.compress[key] != 0;
        k.stretch = t.stretch[key] != 0;
    }
    auto& transforms = skeleton.getTransformConstraints();
    for (const TransformConstraintTimeline& t : transform) {
        if (!t.keys.valuesAt(time, v))
            continue;
        TransformConstraint& k = transforms[std::size_t(t.constraint)];
        k.mixRotate = v[0], k.mixX = v[1], k.mixY = v[2], k.mixScaleX = v[3], k.mixScaleY = v[4], k.mixShearY = v[5];
    }
    auto& paths = skeleton.getPathConstraints();
    for (const PathConstraintTimeline& t : path) {
        if (!t.keys.valuesAt(time, v))
            continue;
        PathConstraint& k = paths[std::size_t(t.constraint)];
        switch (t.property) {
        case PathProperty::Position: k.position = v[0]; break;
        case PathProperty::Spacing: k.spacing = v[0]; break;
        case PathProperty::Mix: k.mixRotate = v[0], k.mixX = v[1], k.mixY = v[2]; break;
        }
    }
}

void Animation::applyDeform(Skeleton& skeleton, float time) const
{
    auto& slots = skeleton.getSlots();
    for (const DeformTimeline& t : deform) {
        Slot& slot = slots[std::size_t(t.slot)];
        const Attachment* shown = slot.attachment;
        // The type has to be checked before the cast below, which is valid only for attachments
        // with vertices.
        if (!shown || (shown->type != AttachmentType::Mesh && shown->type != AttachmentType::Path))
            continue;
        // A linked mesh plays its parent's keys when it follows them.
        if (static_cast<const VertexAttachment*>(shown)->timelineAttachment != t.attachment)
            continue;
        int key = keyAt(t.times, time);
        if (key < 0)
            continue;
        std::size_t k = std::size_t(key);
        const std::vector<float>& from = t.offsets[k];
        slot.deform.resize(from.size());
        if (k + 1 >= t.times.size()) {
            std::copy(from.begin(), from.end(), slot.deform.begin());
            continue;
        }
        const std::vector<float>& to = t.offsets[k + 1];
        // One fraction moves all offsets of the key: from 2 to 6 at 0.25 gives 3. A bezier can
        // take it outside 0..1, which overshoots the key. Both keys need the same number of
        // offsets.
        float f = evaluateCurve(t.curves[k], t.times[k], 0, t.times[k + 1], 1, time);
        for (std::size_t i = 0; i < from.size(); ++i)
            slot.deform[i] = from[i] + (to[i] - from[i]) * f;
    }
}

void Animation::collectEvents(float lastTime, float time, std::vector<const EventKey*>& out) const
{
    for (const EventKey& e : events) {
        // Open at the start and closed at the end, so adjoining steps 0.2 to 0.5 and 0.5 to 0.8
        // report a key at 0.5 once, in the first.
        bool inRange = e.time > lastTime && e.time <= time;
        // An event at the very start fires when playback begins.
        if (lastTime < 0 && e.time == 0 && time >= 0)
            inRange = true;
        if (inRange)
            out.push_back(&e);
    }
}

} // namespace lumen

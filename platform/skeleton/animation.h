// Keyframed animations: timelines of bone, slot, draw-order and event keys,
// and how a pose is taken from them at a time.
//
// Curves are stored per channel as absolute control points (time, value), so
// both exporter generations (normalised 3.x curves, absolute 4.x curves) are
// evaluated the same way. An animation's duration is the largest keyframe
// time over all its timelines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumen {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

// How a channel goes from one key to the next.
struct Curve {
    static constexpr int kSamples = 9;
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0; // absolute (time, value) control points of a bezier
    // A bezier's points at parameter 1/10 .. 9/10, taken once when it is read
    // (sample()), so playing it is a table look-up; unsampled curves are solved.
    bool sampled = false;
    float sampleTimes[kSamples] = {};
    float sampleValues[kSamples] = {};
    // Fills the table for the segment from (t0, v0) to (t1, v1).
    void sample(float t0, float v0, float t1, float v1);
};

// Keys with `channels` values each and one curve per channel per key (the
// curve from that key to the next).
struct CurveTimeline {
    int channels = 1;
    std::vector<float> times;
    std::vector<float> values; // times.size() * channels
    std::vector<Curve> curves; // times.size() * channels

    int keyCount() const { return int(times.size()); }
    // The channel values at `time` into out[channels]; false before the first key.
    bool valuesAt(float time, float* out) const;
};

// Evaluates one channel's segment from (t0, v0) to (t1, v1) at time t.
float evaluateCurve(const Curve& curve, float t0, float v0, float t1, float v1, float t);

enum class BoneProperty : uint8_t { Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Shear, ShearX, ShearY };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    CurveTimeline keys;
};

// Colour keys; `mask` says which of r, g, b, a (bits 0..3) the channels set, in that order.
struct SlotColorTimeline {
    int slot = 0;
    unsigned mask = 0xF;
    CurveTimeline keys;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names; // empty name: no attachment
};

struct DrawOrderTimeline {
    std::vector<float> times;
    // Per key: slot indexes in draw order; empty means the setup order.
    std::vector<std::vector<int>> orders;
};

// Constraint keys. The values replace the constraint's own while keyed.
// IK channels: mix, softness; per key also bend direction, compress, stretch.
struct IkConstraintTimeline {
    int constraint = 0;
    CurveTimeline keys;
    std::vector<int8_t> bendDirections;
    std::vector<uint8_t> compress, stretch;
};

// Channels: mixRotate, mixX, mixY, mixScaleX, mixScaleY, mixShearY.
struct TransformConstraintTimeline {
    int constraint = 0;
    CurveTimeline keys;
};

enum class PathProperty : uint8_t { Position, Spacing, Mix };

// Position and spacing have one channel; mix has three (rotate, x, y).
struct PathConstraintTimeline {
    int constraint = 0;
    PathProperty property = PathProperty::Position;
    CurveTimeline keys;
};

struct VertexAttachment;

// Vertex offsets of one attachment in one slot: each key holds
// VertexAttachment::deformLength() numbers added to the setup vertices.
struct DeformTimeline {
    int slot = 0;
    const VertexAttachment* attachment = nullptr;
    std::vector<float> times;
    std::vector<std::vector<float>> offsets;
    std::vector<Curve> curves; // per key, a 0..1 fraction from (t, 0) to (t1, 1)
};

struct EventKey {
    float time = 0;
    int event = 0; // index into the data's events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Animation {
public:
    const std::string& getName() const { return name; }
    float getDuration() const { return duration; }

    // Poses the skeleton at `time` (seconds into the animation, already
    // wrapped for a loop). Keyed bone properties are set from the bone's setup
    // values, keyed constraint values and vertex offsets replace the current
    // ones; unkeyed ones are left as they are.
    void apply(Skeleton& skeleton, float time) const;
    // Appends the events whose time lies in (lastTime, time]; with a loop that
    // wrapped, the caller splits the interval.
    void collectEvents(float lastTime, float time, std::vector<const EventKey*>& out) const;

    void applyConstraints(Skeleton& skeleton, float time) const;
    void applyDeform(Skeleton& skeleton, float time) const;

    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    DrawOrderTimeline drawOrder;
    std::vector<EventKey> events;
    std::vector<IkConstraintTimeline> ik;
    std::vector<TransformConstraintTimeline> transform;
    std::vector<PathConstraintTimeline> path;
    std::vector<DeformTimeline> deform;
};

} // namespace lumen

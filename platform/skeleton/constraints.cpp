// Inverse kinematics, transform and path constraints. Angles are degrees
// counter-clockwise; positions are in skeleton space unless said otherwise.
#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace lumen {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// An angle in degrees brought into [-180, 180].
float wrapDegrees(float degrees)
{
    // remainder takes off the nearest whole number of turns, so 270 becomes -90 and 190 becomes
    // -170.
    return std::remainder(degrees, 360.0f);
}

float wrapRadians(float radians)
{
    return std::remainder(radians, 2 * kPi);
}

// A skeleton-space point in the frame `bone` takes from its parent: the
// parent's axes as the bone's transform mode passes them on, origin at the
// bone's own origin.
Vec2 towardInParentFrame(const Bone& bone, float x, float y)
{
    float pa, pb, pc, pd;
    bone.inheritedAxes(pa, pb, pc, pd);
    // The axes are the columns (pa, pc) and (pb, pd), and the last return solves for the offset
    // along each by inverting that matrix. Collapsed axes have no inverse, and the skeleton-space
    // offset is then returned as it is.
    float det = pa * pd - pb * pc;
    float dx = x - bone.worldX, dy = y - bone.worldY;
    if (det == 0)
        return {dx, dy};
    return {(dx * pd - dy * pb) / det, (dy * pa - dx * pc) / det};
}

// A skeleton-space point in the parent's own space (through its full
// transform), for the parent bone of a two-bone chain.
Vec2 inGrandparentSpace(const Bone& parent, float x, float y)
{
    const Bone* pp = parent.parent;
    if (!pp)
        return {x, y};
    return pp->worldToLocal({x, y});
}

// Constraints that write world values directly clear appliedValid, so the local ax, arotation and
// so on must be derived again before they are read.
void ensureApplied(Bone& bone)
{
    if (!bone.appliedValid)
        bone.updateAppliedTransform();
}

} // namespace

// ---- inverse kinematics -------------------------------------------------------

void SolveIk(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform, float alpha)
{
    ensureApplied(bone);
    Vec2 t = towardInParentFrame(bone, targetX, targetY);
    // The x axis's direction in the parent frame is rotation + shearX.
    float delta = std::atan2(t.y, t.x) * kRadToDeg - bone.ashearX - bone.arotation;
    if (bone.ascaleX < 0)
        delta += 180;
    // Wrapped before mixing so the bone turns the short way: from 170 to -170 degrees gives -340,
    // which becomes 20, and half the mix ends at 180.
    delta = wrapDegrees(delta);
    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        float reach = bone.getData().length * std::fabs(sx);
        float distance = std::sqrt(t.x * t.x + t.y * t.y);
        if (reach > 0.0001f && ((compress && distance < reach) || (stretch && distance > reach))) {
            // Blends from 1 to the exact factor: a reach of 100 and a target at 150 with alpha 0.5
            // give 1.25.
            float s = (distance / reach - 1) * alpha + 1;
            sx *= s;
            if (uniform)
                sy *= s;
        }
    }
    bone.updateWorldTransform(bone.ax, bone.ay, bone.arotation + delta * alpha, sx, sy, bone.ashearX, bone.ashearY);
}

namespace {

// The parent rotation (radians, in its parent's space) for which the child's
// tip reaches `t` when the parent's axes are scaled unequally: u = S^-1 R(-θ) t
// must lie `childLength` from the child's origin c. Solved by scanning θ and
// bisecting the sign changes; the root whose bend matches `bend` wins, and an
// unreachable target gives the θ that comes closest.
float solveUnequalParent(Vec2 t, float sx, float sy, Vec2 c, float childLength, int bend, float& childAngle)
{
    // Where the target lands in the parent's unscaled space for parent angle theta.
    auto landing = [&](float theta) {
        float cs = std::cos(-theta), sn = std::sin(-theta);
        return Vec2((cs * t.x - sn * t.y) / sx, (sn * t.x + cs * t.y) / sy);
    };
    // Zero when the child's tip is on the target, positive when the target is too far from the
    // child's origin and negative when it is too near.
    auto residual = [&](float theta) {
        Vec2 u = landing(theta);
        float dx = u.x - c.x, dy = u.y - c.y;
        return dx * dx + dy * dy - childLength * childLength;
    };
    // The cross product of c and the child's direction is positive when the child turns
    // counter-clockwise from the line to its origin.
    auto bendsRight = [&](float theta) {
        Vec2 u = landing(theta);
        return (c.x * (u.y - c.y) - c.y * (u.x - c.x) >= 0) == (bend > 0);
    };
    constexpr int kSteps = 720;
    float best = 0, bestResidual = INFINITY;
    float firstRoot = 0;
    bool anyRoot = false, chosen = false;
    float prev = residual(-kPi);
    for (int i = 1; i <= kSteps && !chosen; ++i) {
        float lo = -kPi + 2 * kPi * float(i - 1) / kSteps, hi = -kPi + 2 * kPi * float(i) / kSteps;
        float r = residual(hi);
        if (std::fabs(r) < bestResidual) {
            bestResidual = std::fabs(r);
            best = hi;
        }
        // The residual crosses zero inside this step, and 40 halvings narrow the half-degree
        // interval to the limits of float.
        if ((prev <= 0) != (r <= 0)) {
            float a = lo, b = hi, ra = prev;
            for (int k = 0; k < 40; ++k) {
                float m = (a + b) / 2, rm = residual(m);
                if ((ra <= 0) == (rm <= 0))
                    a = m, ra = rm;
                else
                    b = m;
            }
            float root = (a + b) / 2;
            // The first root is kept in case none bends the wanted way; one that does replaces it
            // and ends the scan.
            if (!anyRoot)
                firstRoot = root;
            anyRoot = true;
            if (bendsRight(root)) {
                firstRoot = root;
                chosen = true;
            }
        }
        prev = r;
    }
    float theta = anyRoot ? firstRoot : best;
    Vec2 u = landing(theta);
    childAngle = std::atan2(u.y - c.y, u.x - c.x);
    return theta;
}

} // namespace

// Poses both bones so the child's tip reaches the target, working in the space of the parent's
// parent. With equal parent scales the two segments and the target distance form a triangle solved
// by the law of cosines; otherwise the angle is searched for numerically. Mirrored scales are made
// positive first and put back through the flips and ySign at the end.
void SolveIk(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch, bool uniform,
             float softness, float alpha)
{
    ensureApplied(parent);
    ensureApplied(child);
    // Mirrors move into offsets so the solve works with positive scales.
    float psx = parent.ascaleX, psy = parent.ascaleY, csx = child.ascaleX;
    float parentFlip = 0, childFlip = 0, ySign = 1;
    // Mirroring x is the same as a half turn plus mirroring y, so a scale of -2 becomes 2 with
    // parentFlip 180 and ySign -1. If y is negative too, the two mirrors cancel and only the half
    // turn is left.
    if (psx < 0) {
        psx = -psx;
        parentFlip = 180;
        ySign = -1;
    }
    if (psy < 0) {
        psy = -psy;
        ySign = -ySign;
    }
    if (csx < 0) {
        csx = -csx;
        childFlip = 180;
    }
    // Unequal scales bend the circle the child's tip can reach into an ellipse, which the triangle
    // formula does not cover.
    const bool equal = std::fabs(psx - psy) <= 0.0001f;
    Vec2 c(child.ax, child.ay * ySign);
    Vec2 t = inGrandparentSpace(parent, targetX, targetY);
    t.x -= parent.ax;
    t.y -= parent.ay;
    float childLength = child.getData().length * csx;
    float sx = parent.ascaleX, sy = parent.ascaleY;

    float parentAngle, childAngle; // radians: the parent's x axis in its parent's space, the child's in the parent's
    float l1 = std::sqrt(c.x * c.x + c.y * c.y) * psx;
    // With the child's origin on the parent's there is no first segment and no triangle, so the
    // parent aims alone and the child's rotation is set to 0.
    if (l1 < 0.0001f) {
        SolveIk(parent, targetX, targetY, false, stretch, false, alpha);
        child.updateWorldTransform(child.ax, child.ay, 0, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    // The child may sit off the parent's x axis; this is the angle of the line to it, taken off
    // the parent's angle and added to the child's below.
    float offset = std::atan2(c.y, c.x);
    if (equal) {
        float l2 = childLength * psx;
        float dd = t.x * t.x + t.y * t.y;
        if (softness != 0) {
            // Ease into full extension over the last `softness` of reach.
            float td = std::sqrt(dd), sd = td - l1 - l2 + softness;
            // Pulls the target closer inside the soft zone. With segments of 50 and 50 and
            // softness 20, a target at 100 has sd 20 and p 0.05, so the chain aims at 95; it
            // reaches its full 100 only when the target is at 120.
            if (sd > 0 && td > 0) {
                float p = std::min(1.0f, sd / (softness * 2)) - 1;
                p = (sd - softness * (1 - p * p)) / td;
                t.x -= p * t.x;
                t.y -= p * t.y;
                dd = t.x * t.x + t.y * t.y;
            }
        }
        // Cosine of the turn between the segments, 1 when straight: 50 and 50 with a squared
        // target distance of 5000 gives 0, a right angle.
        float cosBend = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        float bend;
        if (cosBend < -1) {
            cosBend = -1;
            bend = kPi * float(bendDirection);
        } else if (cosBend > 1) {
            cosBend = 1;
            bend = 0;
            // Only the parent is scaled: segments adding up to 100 and a target at 120 give 1.2 at
            // full alpha.
            if (stretch && l1 + l2 > 0) {
                float s = (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
                sx *= s;
                if (uniform)
                    sy *= s;
            }
        } else {
            bend = std::acos(cosBend) * float(bendDirection);
        }
        // The chain's reach vector in the frame of the parent-to-child line.
        float along = l1 + l2 * cosBend, across = l2 * std::sin(bend);
        // For segments of 50 and 50 at a right angle, along and across are both 50, so the line is
        // aimed 45 degrees to the side of the target.
        float lineAngle = std::atan2(t.y, t.x) - std::atan2(across, along);
        parentAngle = lineAngle - offset;
        childAngle = bend + offset;
    } else {
        parentAngle = solveUnequalParent(t, psx, psy, c, childLength, bendDirection, childAngle);
    }

    // The solved angle is that of the x axis, which is rotation plus shearX, so both are taken off
    // to leave the turn still missing. It is wrapped before alpha scales it.
    float parentRotation = wrapDegrees(parentAngle * kRadToDeg + parentFlip - parent.ashearX - parent.arotation);
    parent.updateWorldTransform(parent.ax, parent.ay, parent.arotation + parentRotation * alpha, sx, sy,
                                parent.ashearX, parent.ashearY);
    float childRotation =
        wrapDegrees(childAngle * kRadToDeg * ySign + childFlip - child.ashearX - child.arotation);
    child.updateWorldTransform(child.ax, child.ay, child.arotation + childRotation * alpha, child.ascaleX,
                               child.ascaleY, child.ashearX, child.ashearY);
}

// Copies the values that apply reads from the constraint itself; uniform is read from data each
// time.
void IkConstraint::setToSetupPose()
{
    mix = data->mix;
    softness = data->softness;
    bendDirection = data->bendDirection;
    compress = data->compress;
    stretch = data->stretch;
}

void IkConstraint::apply()
{
    if (mix == 0) {
        // The chain's child is posed here, not by the bone steps.
        if (bones.size() == 2) {
            Bone& child = *bones[1];
            child.updateWorldTransform(child.ax, child.ay, child.arotation, child.ascaleX, child.ascaleY,
                                       child.ashearX, child.ashearY);
        }
        return;
    }
    // The target's world position has to be current here. compress has an effect on a single bone
    // only.
    if (bones.size() == 1)
        SolveIk(*bones[0], target->worldX, target->worldY, compress, stretch, data->uniform, mix);
    else
        SolveIk(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch, data->uniform,
                softness, mix);
}

// ---- transform constraints ----------------------------------------------------

void TransformConstraint::setToSetupPose()
{
    mixRotate = data->mixRotate;
    mixX = data->mixX;
    mixY = data->mixY;
    mixScaleX = data->mixScaleX;
    mixScaleY = data->mixScaleY;
    mixShearY = data->mixShearY;
}

namespace {

// Works on the world matrix, whose x axis is the column (a, c) and y axis (b, d). Rotation,
// position, scale and shear follow in this order, each starting from what the one before left in
// the bone.
void applyWorld(TransformConstraint& k, bool relative)
{
    const TransformConstraintData& d = *k.data;
    const Bone& tg = *k.target;
    // A mirrored target turns its offsets the other way.
    const float mirror = tg.a * tg.d - tg.b * tg.c > 0 ? 1.0f : -1.0f;
    const float offsetRotation = d.offsetRotation * kDegToRad * mirror;
    const float offsetShearY = d.offsetShearY * kDegToRad * mirror;
    const float targetAngle = std::atan2(tg.c, tg.a);
    for (Bone* bone : k.bones) {
        if (k.mixRotate != 0) {
            float r = relative ? targetAngle + offsetRotation
                               : targetAngle - std::atan2(bone->c, bone->a) + offsetRotation;
            r = wrapRadians(r) * k.mixRotate;
            float cs = std::cos(r), sn = std::sin(r);
            float a = bone->a, b = bone->b, c = bone->c, dd = bone->d;
            bone->a = cs * a - sn * c;
            bone->b = cs * b - sn * dd;
            bone->c = sn * a + cs * c;
            bone->d = sn * b + cs * dd;
        }
        if (k.mixX != 0 || k.mixY != 0) {
            Vec2 p = tg.localToWorld({d.offsetX, d.offsetY});
            if (relative) {
                bone->worldX += p.x * k.mixX;
                bone->worldY += p.y * k.mixY;
            } else {
                bone->worldX += (p.x - bone->worldX) * k.mixX;
                bone->worldY += (p.y - bone->worldY) * k.mixY;
            }
        }
        if (k.mixScaleX != 0) {
            float s = std::sqrt(bone->a * bone->a + bone->c * bone->c);
            float ts = std::sqrt(tg.a * tg.a + tg.c * tg.c);
            // Relative mode treats the target's excess over 1 as the change, so a target scale of
            // 1.5 at mix 0.5 gives 1.25. Absolute mode moves s toward the target: from 2 toward 3
            // at mix 0.5 is 2.5, a factor of 1.25. An axis of almost no length is left alone, as
            // it cannot be divided by.
            float f = relative ? (ts - 1 + d.offsetScaleX) * k.mixScaleX + 1
                               : (s > 0.00001f ? (s + (ts - s + d.offsetScaleX) * k.mixScaleX) / s : 1);
            bone->a *= f;
            bone->c *= f;
        }
        if (k.mixScaleY != 0) {
            float s = std::sqrt(bone->b * bone->b + bone->d * bone->d);
            float ts = std::sqrt(tg.b * tg.b + tg.d * tg.d);
            float f = relative ? (ts - 1 + d.offsetScaleY) * k.mixScaleY + 1
                               : (s > 0.00001f ? (s + (ts - s + d.offsetScaleY) * k.mixScaleY) / s : 1);
            bone->b *= f;
            bone->d *= f;
        }
        if (k.mixShearY != 0) {
            // The y axis's angle from the x axis, moved toward the target's.
            float by = std::atan2(bone->d, bone->b);
            float targetShear = std::atan2(tg.d, tg.b) - targetAngle;
            // An unsheared y axis is a quarter turn from x, so relative mode takes that off and
            // adds just the target's shear.
            float r = relative ? targetShear - kPi / 2 + offsetShearY
                               : wrapRadians(targetShear - (by - std::atan2(bone->c, bone->a))) + offsetShearY;
            r = by + wrapRadians(r) * k.mixShearY;
            float s = std::sqrt(bone->b * bone->b + bone->d * bone->d);
            bone->b = std::cos(r) * s;
            bone->d = std::sin(r) * s;
        }
        // The world matrix no longer matches the local values; ensureApplied rebuilds them when a
        // later constraint needs them.
        bone->appliedValid = false;
    }
}

void applyLocal(TransformConstraint& k, bool relative)
{
    const TransformConstraintData& d = *k.data;
    Bone& tg = *k.target;
    ensureApplied(tg);
    for (Bone* bone : k.bones) {
        ensureApplied(*bone);
        float rotation = bone->arotation, x = bone->ax, y = bone->ay;
        float scaleX = bone->ascaleX, scaleY = bone->ascaleY, shearY = bone->ashearY;
        if (relative) {
            rotation += (tg.arotation + d.offsetRotation) * k.mixRotate;
            x += (tg.ax + d.offsetX) * k.mixX;
            y += (tg.ay + d.offsetY) * k.mixY;
            // Scale is multiplied, so a target at 1 with no offset changes nothing.
            scaleX *= (tg.ascaleX - 1 + d.offsetScaleX) * k.mixScaleX + 1;
            scaleY *= (tg.ascaleY - 1 + d.offsetScaleY) * k.mixScaleY + 1;
            shearY += (tg.ashearY + d.offsetShearY) * k.mixShearY;
        } else {
            rotation += wrapDegrees(tg.arotation - rotation + d.offsetRotation) * k.mixRotate;
            x += (tg.ax - x + d.offsetX) * k.mixX;
            y += (tg.ay - y + d.offsetY) * k.mixY;
            scaleX += (tg.ascaleX - scaleX + d.offsetScaleX) * k.mixScaleX;
            scaleY += (tg.ascaleY - scaleY + d.offsetScaleY) * k.mixScaleY;
            shearY += wrapDegrees(tg.ashearY - shearY + d.offsetShearY) * k.mixShearY;
        }
        // Goes through the local values, so the world transform is recomputed and shearX passes
        // through untouched.
        bone->updateWorldTransform(x, y, rotation, scaleX, scaleY, bone->ashearX, shearY);
    }
}

} // namespace

void TransformConstraint::apply()
{
    if (mixRotate == 0 && mixX == 0 && mixY == 0 && mixScaleX == 0 && mixScaleY == 0 && mixShearY == 0)
        return;
    if (data->local)
        applyLocal(*this, data->relative);
    else
        applyWorld(*this, data->relative);
}

// ---- path constraints ---------------------------------------------------------

void PathConstraint::setToSetupPose()
{
    position = data->position;
    spacing = data->spacing;
    mixRotate = data->mixRotate;
    mixX = data->mixX;
    mixY = data->mixY;
}

namespace {

constexpr int kCurveSegments = 16;

struct PathPoint {
    float x, y, angle; // angle: the tangent's direction, radians
};

Vec2 bezierPoint(const float* p, float t)
{
    float u = 1 - t;
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * p[0] + w1 * p[2] + w2 * p[4] + w3 * p[6], w0 * p[1] + w1 * p[3] + w2 * p[5] + w3 * p[7]};
}

float bezierAngle(const float* p, float t)
{
    float u = 1 - t;
    float dx = 3 * u * u * (p[2] - p[0]) + 6 * u * t * (p[4] - p[2]) + 3 * t * t * (p[6] - p[4]);
    float dy = 3 * u * u * (p[3] - p[1]) + 6 * u * t * (p[5] - p[3]) + 3 * t * t * (p[7] - p[5]);
    // The derivative vanishes where a control point sits on its end point, so the chord from start
    // to end gives the direction.
    if (dx == 0 && dy == 0) {
        dx = p[6] - p[0];
        dy = p[7] - p[1];
    }
    return std::atan2(dy, dx);
}

// The path's curves as point, control, control, point (8 numbers each).
struct PathCurves {
    std::vector<float> points;
    int count = 0;
    const float* curve(int i) const { return &points[std::size_t(i) * 8]; }
};

void collectCurves(const std::vector<float>& world, int vertexCount, bool closed, PathCurves& out)
{
    // Vertices go control, point, control, so the first curve runs from vertex 1 to 4. Six open
    // vertices give one curve, leaving the outer controls 0 and 5 unused; closed, they give a
    // second from 4 through 5 and 0 back to 1.
    int curves = closed ? vertexCount / 3 : vertexCount / 3 - 1;
    out.count = std::max(0, curves);
    out.points.resize(std::size_t(out.count) * 8);
    auto vertex = [&](int i, float* into) {
        i %= vertexCount;
        into[0] = world[std::size_t(i) * 2];
        into[1] = world[std::size_t(i) * 2 + 1];
    };
    for (int k = 0; k < out.count; ++k) {
        float* p = &out.points[std::size_t(k) * 8];
        vertex(3 * k + 1, p);
        vertex(3 * k + 2, p + 2);
        vertex(3 * k + 3, p + 4);
        vertex(3 * k + 4, p + 6);
    }
}

} // namespace

// Sets the bones along the path shown by the target slot: gets the length of each curve, works out
// a distance for each bone, turns distances into points and then blends the world matrices toward
// them. The vectors with a leading underscore are members whose contents are rewritten on the way.
void PathConstraint::apply(const Skeleton& skeleton)
{
    if (mixRotate == 0 && mixX == 0 && mixY == 0)
        return;
    const Attachment* shown = target->getAttachment();
    if (!shown || shown->type != AttachmentType::Path || bones.empty())
        return;
    const auto& path = static_cast<const PathAttachment&>(*shown);
    if (path.vertexCount < 6 && !(path.closed && path.vertexCount >= 3))
        return;
    skeleton.computeWorldVertices(*target, path, _world);
    PathCurves curves;
    collectCurves(_world, path.vertexCount, path.closed, curves);
    if (curves.count == 0)
        return;

    // Cumulative length at each curve's end, and along each curve per segment.
    _curveLengths.assign(std::size_t(curves.count), 0);
    _segments.assign(std::size_t(curves.count) * kCurveSegments, 0);
    float total = 0;
    for (int k = 0; k < curves.count; ++k) {
        if (path.constantSpeed) {
            const float* p = curves.curve(k);
            Vec2 prev(p[0], p[1]);
            float along = 0;
            for (int s = 1; s <= kCurveSegments; ++s) {
                Vec2 q = bezierPoint(p, float(s) / kCurveSegments);
                along += std::sqrt((q.x - prev.x) * (q.x - prev.x) + (q.y - prev.y) * (q.y - prev.y));
                _segments[std::size_t(k) * kCurveSegments + std::size_t(s - 1)] = along;
                prev = q;
            }
            total += along;
        } else {
            // lengths is cumulative. A missing entry makes the curve count as empty, and max keeps
            // the list from descending, which lower_bound relies on.
            float end = std::size_t(k) < path.lengths.size() ? path.lengths[std::size_t(k)] : total;
            total = std::max(total, end);
        }
        _curveLengths[std::size_t(k)] = total;
    }

    auto pointAt = [&](float distance) -> PathPoint {
        if (path.closed && total > 0) {
            // fmod keeps the sign, so -10 on a path of 100 stays -10 and becomes 90 below.
            distance = std::fmod(distance, total);
            if (distance < 0)
                distance += total;
        } else if (distance < 0 || distance > total) {
            // Off an open path's ends: straight on along the end's tangent.
            const float* p = distance < 0 ? curves.curve(0) : curves.curve(curves.count - 1);
            float t = distance < 0 ? 0.0f : 1.0f;
            float angle = bezierAngle(p, t);
            Vec2 end = bezierPoint(p, t);
            float beyond = distance < 0 ? distance : distance - total;
            return {end.x + std::cos(angle) * beyond, end.y + std::sin(angle) * beyond, angle};
        }
        // Finds the first curve that ends at or after distance: with ends at 40 and 100, 70 falls
        // in the second with local 30, which is t 0.5 without constant speed.
        int k = int(std::lower_bound(_curveLengths.begin(), _curveLengths.end(), distance) - _curveLengths.begin());
        k = std::min(k, curves.count - 1);
        float start = k > 0 ? _curveLengths[std::size_t(k) - 1] : 0;
        float local = distance - start;
        float t;
        if (path.constantSpeed) {
            const float* seg = &_segments[std::size_t(k) * kCurveSegments];
            // The same search among the curve's sample lengths; t is then interpolated inside the
            // segment, which evens out the speed along the curve.
            int s = int(std::lower_bound(seg, seg + kCurveSegments, local) - seg);
            s = std::min(s, kCurveSegments - 1);
            float s0 = s > 0 ? seg[s - 1] : 0, s1 = seg[s];
            float f = s1 > s0 ? (local - s0) / (s1 - s0) : 0;
            t = (float(s) + f) / kCurveSegments;
        } else {
            float length = _curveLengths[std::size_t(k)] - start;
            t = length > 0 ? local / length : 0;
        }
        t = std::clamp(t, 0.0f, 1.0f);
        const float* p = curves.curve(k);
        Vec2 q = bezierPoint(p, t);
        return {q.x, q.y, bezierAngle(p, t)};
    };

    const PathConstraintData& d = *data;
    const std::size_t n = bones.size();
    const bool chain = d.rotateMode != RotateMode::Tangent;
    _spaces.assign(n, 0);
    std::vector<float> lengths(n);
    float lengthSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Bone& b = *bones[i];
        lengths[i] = b.getData().length * std::sqrt(b.a * b.a + b.c * b.c);
        lengthSum += lengths[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        float setup = bones[i]->getData().length;
        switch (d.spacingMode) {
        case SpacingMode::Length:
            // Spacing scales with the bone: setup 50, spacing 10 and a world length of 100 give
            // 120. A bone without length advances by the bare spacing.
            _spaces[i] = setup > 0.0001f ? (setup + spacing) * lengths[i] / setup : spacing;
            break;
        case SpacingMode::Fixed: _spaces[i] = spacing; break;
        case SpacingMode::Percent: _spaces[i] = spacing * total; break;
        // Shares the whole path by length: bones of 30 and 10 on a path of 200 get 150 and 50.
        case SpacingMode::Proportional: _spaces[i] = lengthSum > 0 ? lengths[i] / lengthSum * total : 0; break;
        }
    }
    float distance = d.positionMode == PositionMode::Percent ? position * total : position;
    std::vector<PathPoint> points;
    points.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back(pointAt(distance));
        distance += _spaces[i];
    }
    // One point beyond the last bone, which it aims at through points[i + 1].
    if (chain)
        points.push_back(pointAt(distance));

    const float offsetRotation = d.offsetRotation * kDegToRad;
    for (std::size_t i = 0; i < n; ++i) {
        Bone& bone = *bones[i];
        const PathPoint& p = points[i];
        bone.worldX += (p.x - bone.worldX) * mixX;
        bone.worldY += (p.y - bone.worldY) * mixY;
        if (mixRotate != 0) {
            float wanted = p.angle;
            if (chain) {
                const PathPoint& next = points[i + 1];
                float dx = next.x - p.x, dy = next.y - p.y;
                // When both points coincide there is no direction, and the tangent's angle stays.
                if (dx != 0 || dy != 0)
                    wanted = std::atan2(dy, dx);
                if (d.rotateMode == RotateMode::ChainScale && lengths[i] > 0.0001f) {
                    // Stretches the x axis to span the gap: a gap of 60 for a length of 50 gives
                    // 1.2 at full mixRotate.
                    float s = (std::sqrt(dx * dx + dy * dy) / lengths[i] - 1) * mixRotate + 1;
                    bone.a *= s;
                    bone.c *= s;
                }
            }
            float r = wrapRadians(wanted + offsetRotation - std::atan2(bone.c, bone.a)) * mixRotate;
            float cs = std::cos(r), sn = std::sin(r);
            float a = bone.a, b = bone.b, c = bone.c, dd = bone.d;
            bone.a = cs * a - sn * c;
            bone.b = cs * b - sn * dd;
            bone.c = sn * a + cs * c;
            bone.d = sn * b + cs * dd;
        }
        // As in applyWorld, the local values no longer match the world matrix.
        bone.appliedValid = false;
    }
}

} // namespace lumen

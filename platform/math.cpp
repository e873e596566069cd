/*
 * Finds the upright box around a rectangle's four transformed corners.
 */
#include "platform/math.h"

#include <algorithm>

namespace lumen {

Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t)
{
    // Rotation or mirroring can make any corner the extreme, so all four are mapped.
    const Vec2 corners[4] = {
        t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
        t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()})};
    // Starting from zero instead would stretch the box to include the origin.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace lumen

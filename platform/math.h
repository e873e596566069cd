// Plain value types: 2D vector, size, rectangle, colours, affine transform,
// blend function. Angles in degrees unless a name says radians.
#pragma once

#include <cmath>
#include <limits>
#include <cstdint>

namespace lumen {

// A pair of floats serving as point, offset or anchor. It starts at the origin, and nothing here
// rejects NaN or infinity.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, so values that went through different arithmetic may differ in the last
    // bit; fuzzyEquals takes a tolerance instead.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing distances: (3, 4) gives 25, to be held against a
    // radius of 5 squared.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float getDistance(const Vec2& o) const { return distance(o); }
    float getLength() const { return length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // (3, 4) becomes (0.6, 0.8). A zero vector has no direction and comes back as zero instead of
    // being divided by its length.
    Vec2 getNormalized() const { float l = length(); return l > 0 ? Vec2(x / l, y / l) : Vec2(); }
    void normalize() { *this = getNormalized(); }
    // Angle of the vector in radians, counter-clockwise from +x.
    float getAngle() const { return std::atan2(y, x); }
    bool isZero() const { return x == 0 && y == 0; }
    bool equals(const Vec2& o) const { return *this == o; }
    // The tolerance applies to x and y separately, so it spans a square, not a circle: with eps 1,
    // (0, 0) and (1, 1) match although they are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float eps) const { return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps; }

    // Only declared here, because Vec2 is incomplete inside its own body. The inline constexpr
    // definitions below let many source files include this header and still share one object.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
inline constexpr Vec2 Vec2::ZERO{0, 0};
// Anchors are fractions of a box measured from its lower-left corner, so y = 1 is the top edge. On
// a 200 by 100 box this one lies at (100, 50).
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// Origin is the corner with the smallest x and y, which holds while the size is not negative. With
// a negative width getMaxX falls below getMinX and containsPoint rejects every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    // Edges count as inside.
    bool containsPoint(const Vec2& p) const
    {
        // A rectangle from 0 to 10 contains x = 10, and so does its neighbour from 10 to 20; a
        // point on a shared edge hits both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& r) const
    {
        // Two boxes are apart when one ends before the other begins on either axis; anything else
        // intersects. Spans 0 to 10 and 10 to 20 meet, since 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// Default is white, which leaves things unchanged when used as a multiplying tint.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};

// Default is opaque white, so a colour meant to be invisible needs its alpha given as 0.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit on purpose of use: a Color3B passes wherever a Color4B is expected and becomes
    // opaque unless an alpha is given.
    constexpr Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B WHITE, BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// Channels run from 0 to 1 in normal use, but are stored unclamped, so sums and differences
// outside that range survive.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// GL blend factor numbers, kept so particle files and game code can use them as-is.
enum : uint32_t {
    // The trailing underscore keeps these names clear of the macros that GL headers define.
    GL_ZERO_ = 0,
    GL_ONE_ = 1,
    GL_SRC_COLOR_ = 0x0300,
    GL_ONE_MINUS_SRC_COLOR_ = 0x0301,
    GL_SRC_ALPHA_ = 0x0302,
    GL_ONE_MINUS_SRC_ALPHA_ = 0x0303,
    GL_DST_ALPHA_ = 0x0304,
    GL_ONE_MINUS_DST_ALPHA_ = 0x0305,
    GL_DST_COLOR_ = 0x0306,
    GL_ONE_MINUS_DST_COLOR_ = 0x0307,
};

// The blended result is source times src plus destination times dst. The default pair equals
// ALPHA_PREMULTIPLIED, so straight-alpha colours need another pair set.
struct BlendFunc {
    uint32_t src = GL_ONE_;
    uint32_t dst = GL_ONE_MINUS_SRC_ALPHA_;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc DISABLE, ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE;
};
// Source times 1 plus destination times 0: the source replaces what is there, alpha ignored.
inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE_, GL_ZERO_};
// The source colour already contains its alpha, so it is taken whole; multiplying by alpha again
// would darken translucent edges.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_};
// For straight alpha: red at alpha 0.5 over blue gives half of each, (0.5, 0, 0.5).
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_};
// The destination is kept in full and the source added, so overlaps brighten until the target's
// limit.
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA_, GL_ONE_};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults are the identity. (a, b) is where the unit x vector lands, (c, d) the unit y
    // vector, and (tx, ty) the origin.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first` and then this one.
    AffineTransform operator*(const AffineTransform& first) const
    {
        // Order matters, because the first translation passes through this matrix. Scale 2 times a
        // move by 10 gives tx = 20; the move times the scale gives tx = 10. A parent's transform
        // therefore goes on the left of its child's.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    // The signed area factor: scale (2, 3) gives 6, a mirror makes it negative, and 0 means the
    // plane collapses to a line or point.
    float determinant() const { return a * d - b * c; }
    // The inverse. A singular transform (a node scaled to 0) has none: every
    // point then maps to the far corner (FLT_MAX, FLT_MAX), finite but where
    // no box lies, so a tap converted into a collapsed node hits none of its
    // children (no assert).
    AffineTransform inverse() const
    {
        float det = determinant();
        // The finite test also catches NaN, which compares unequal to 0, and an overflowed
        // determinant, whose reciprocal would be 0.
        if (det == 0 || !std::isfinite(det)) {
            const float nowhere = std::numeric_limits<float>::max();
            return {0, 0, 0, 0, nowhere, nowhere};
        }
        float inv = 1.0f / det;
        // The last two terms are the old translation sent through the inverted matrix and negated.
        // With scale 2 and tx = 10, det is 4 and inv 0.25, giving scale 0.5 and tx = -5: x = 3
        // maps to 16, and back to 8 - 5 = 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

// The axis-aligned box of `r` under `t`.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t);

// The factor is pi / 180, so 90 gives about 1.5708. Angles are not wrapped: 450 stays more than a
// full turn.
inline float degreesToRadians(float deg) { return deg * 0.01745329252f; }
inline float radiansToDegrees(float rad) { return rad * 57.29577951f; }

// v kept within lo..hi; a NaN (no order at all) becomes lo.
template <class T>
constexpr T clampf(T v, T lo, T hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }

} // namespace lumen

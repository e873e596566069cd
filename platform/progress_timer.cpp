/*
 * Draws the part of a sprite's quad that a percentage selects, as a bar or as a pie. The area is
 * worked out in a unit square, and vertexAt then maps its points onto the sprite's corner
 * vertices, cutting position and texture coordinates together so that the picture is cropped
 * rather than squashed. draw asks the sprite for fresh corners on each call, and drawBar or
 * drawRadial transforms the result to world space and queues it. The sprite is retained while it
 * is set, and supplies the corners, texture and blend function.
 */
#include "platform/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/renderer.h"

namespace lumen {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// A vertex at normalised point n of the sprite quad (corners bottom-left,
// bottom-right, top-left, top-right), in node space.
Vertex vertexAt(const Vertex corners[4], const Vec2& n)
{
    // The copy carries over the fields not interpolated below, so they come from the bottom-left
    // corner.
    Vertex v = corners[0];
    v.x = lerp(corners[0].x, corners[1].x, n.x);
    v.y = lerp(corners[0].y, corners[2].y, n.y);
    v.u = lerp(corners[0].u, corners[1].u, n.x);
    v.v = lerp(corners[0].v, corners[2].v, n.y);
    return v;
}

// Clockwise (or, reversed, anticlockwise) from twelve o'clock.
Vec2 directionAt(float angle, bool reverse)
{
    return Vec2(reverse ? -std::sin(angle) : std::sin(angle), std::cos(angle));
}

// Inverse of directionAt, with the result brought into 0 to 2 pi: a vector pointing right gives
// pi/2, or 3 pi/2 when reversed.
float angleOf(const Vec2& v, bool reverse)
{
    float a = std::atan2(reverse ? -v.x : v.x, v.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from m in direction d leaves the unit square.
Vec2 boundaryPoint(const Vec2& m, const Vec2& d)
{
    // The nearer of the edges ahead wins. A near-zero component is skipped because its edge is
    // never reached and the division would blow up.
    float t = 1e9f;
    if (d.x > 1e-6f)
        t = std::min(t, (1 - m.x) / d.x);
    else if (d.x < -1e-6f)
        t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1 - m.y) / d.y);
    else if (d.y < -1e-6f)
        t = std::min(t, -m.y / d.y);
    return m + d * t;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    if (timer)
        static_cast<Ref*>(timer)->release();
    return nullptr;
}

ProgressTimer::~ProgressTimer()
{
    if (_sprite)
        _sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _percentage = 0;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == _sprite)
        return;
    // Retained before the old one is released, in case the old sprite holds the last reference to
    // the new one.
    if (sprite)
        sprite->retain();
    if (_sprite)
        _sprite->release();
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    // boundaryPoint needs a point inside the unit square; outside it, distances could turn
    // negative.
    _midpoint = Vec2(clampf(midpoint.x, 0.0f, 1.0f), clampf(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    _barChangeRate = Vec2(clampf(rate.x, 0.0f, 1.0f), clampf(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) { _percentage = clampf(percentage, 0.0f, 100.0f); }

void ProgressTimer::setColor(const Color3B& color)
{
    Node::setColor(color);
    if (_sprite)
        _sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (_sprite)
        _sprite->setOpacity(opacity);
}

Rect ProgressTimer::getBarRect() const
{
    float alpha = _percentage / 100;
    Vec2 mid = _reverseDirection ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
    // A rate of 0 keeps an axis at full size and 1 scales it with the percentage. At 25% with rate
    // (1, 0) and midpoint (0, 0.5), x spans -0.125 to 0.125 and is shifted below to 0 to 0.25,
    // while y stays 0 to 1.
    float size[2] = {(1 - _barChangeRate.x) + alpha * _barChangeRate.x,
                     (1 - _barChangeRate.y) + alpha * _barChangeRate.y};
    float centre[2] = {mid.x, mid.y};
    float lo[2], hi[2];
    for (int axis = 0; axis < 2; ++axis) {
        lo[axis] = centre[axis] - size[axis] / 2;
        hi[axis] = centre[axis] + size[axis] / 2;
        // An overhanging bar is shifted, not cut, so its length still matches the percentage.
        if (lo[axis] < 0) {
            hi[axis] -= lo[axis];
            lo[axis] = 0;
        }
        if (hi[axis] > 1) {
            lo[axis] -= hi[axis] - 1;
            hi[axis] = 1;
        }
        lo[axis] = std::max(0.0f, lo[axis]);
    }
    return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld)
{
    if (!renderer || !_sprite || _percentage <= 0)
        return;
    Size size = _sprite->getTextureRect().size;
    if (size.width <= 0 || size.height <= 0)
        return;
    Vertex corners[4];
    _sprite->buildQuad(corners);
    if (_type == Type::BAR)
        drawBar(renderer, nodeToWorld, corners);
    else
        drawRadial(renderer, nodeToWorld, corners);
}

void ProgressTimer::drawBar(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4])
{
    Rect box = getBarRect();
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    Vertex quad[4] = {vertexAt(corners, Vec2(box.getMinX(), box.getMinY())),
                      vertexAt(corners, Vec2(box.getMaxX(), box.getMinY())),
                      vertexAt(corners, Vec2(box.getMinX(), box.getMaxY())),
                      vertexAt(corners, Vec2(box.getMaxX(), box.getMaxY()))};
    transformVertices(quad, 4, nodeToWorld);
    renderer->addQuad(getGlobalZOrder(), _sprite->getTexture(), _sprite->getBlendFunc(), quad);
}

void ProgressTimer::drawRadial(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4])
{
    float sweep = kTwoPi * _percentage / 100;
    const Vec2 m = _midpoint;
    // The pie's rim: where it starts, the square's corners it passes, where it ends.
    std::vector<std::pair<float, Vec2>>& rim = _rim;
    // The member vectors are cleared and refilled to reuse their storage between frames.
    rim.clear();
    rim.emplace_back(0.0f, boundaryPoint(m, directionAt(0, _reverseDirection)));
    const Vec2 squareCorners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Vec2& c : squareCorners) {
        Vec2 v = c - m;
        // A corner lying on the midpoint has no direction, so it gets no angle.
        if (v.lengthSquared() < 1e-12f)
            continue;
        float a = angleOf(v, _reverseDirection);
        // Strict bounds, because both ends of the sweep are added separately.
        if (a > 0 && a < sweep)
            rim.emplace_back(a, c);
    }
    // The corners are not listed in angular order; the start point stays first.
    std::sort(rim.begin() + 1, rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rim.emplace_back(sweep, boundaryPoint(m, directionAt(sweep, _reverseDirection)));

    std::vector<Vertex>& vertices = _radialVertices;
    vertices.clear();
    vertices.push_back(vertexAt(corners, m));
    for (const auto& point : rim)
        vertices.push_back(vertexAt(corners, point.second));
    transformVertices(vertices.data(), vertices.size(), nodeToWorld);
    std::vector<uint16_t>& indices = _radialIndices;
    indices.clear();
    // A fan around the midpoint, vertex 0. At 25% from the centre the rim is (0.5, 1), (1, 1), (1,
    // 0.5), giving triangles 0-1-2 and 0-2-3.
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.push_back(0);
        indices.push_back(uint16_t(i));
        indices.push_back(uint16_t(i + 1));
    }
    renderer->addTriangles(getGlobalZOrder(), _sprite->getTexture(), _sprite->getBlendFunc(), vertices.data(),
                           int(vertices.size()), indices.data(), int(indices.size()));
}

std::string ProgressTimer::describe() const
{
    char text[64];
    std::snprintf(text, sizeof text, " %s %g%%", _type == Type::BAR ? "bar" : "radial", _percentage);
    return describeAs("ProgressTimer") + text;
}

} // namespace lumen

// Progress timers: draw the part of a sprite that a percentage uncovers.
//
// Bar type: the visible part is a box, in the sprite's normalised space
// (0..1 on both axes), centred on the midpoint, that spans the whole sprite
// along an axis whose change rate is 0 and `percentage` of it along an axis
// whose rate is 1; a box reaching past an edge is pushed back inside. So
// midpoint (0, 0) with rate (1, 0) fills from left to right, midpoint (0, 0)
// with rate (0, 1) from bottom to top. Radial type: a pie swept clockwise
// from twelve o'clock round the midpoint.
//
// The percentage is kept within 0..100 whatever is set. The timer's content
// size is its sprite's; the sprite is drawn by the timer (it is not a child),
// in the timer's own space. Colour and opacity set on the timer go to the
// sprite too.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sprite.h"

namespace lumen {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Per axis: 1 grows with the percentage, 0 always full.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Bar: grows from the opposite side of the midpoint. Radial: anticlockwise.
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    void setReverseProgress(bool reverse) { _reverseDirection = reverse; }
    bool isReverseDirection() const { return _reverseDirection; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }

    // The visible box of the bar type in normalised sprite space.
    Rect getBarRect() const;

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override;
    void drawBar(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4]);
    void drawRadial(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4]);

    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    float _percentage = 0;
    bool _reverseDirection = false;
    // The radial pie's buffers, kept between frames so drawing does not allocate once they have grown.
    std::vector<std::pair<float, Vec2>> _rim;
    std::vector<Vertex> _radialVertices;
    std::vector<uint16_t> _radialIndices;
};

} // namespace lumen

// Node makers: each creates a node, places it at a design-space position
// (set unchanged), sizes it for the design space where said, adds it to the
// given live parent and returns it (the parent holds it).
#pragma once

#include <string>

#include "platform/label.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/particle.h"
#include "platform/sprite.h"

// A sprite of the image at pos, added at z 0. Under a layer it takes the
// scale (DesignScaleX(), DesignScaleY()); under any other parent it keeps 1.
lumen::Sprite* createSprite(lumen::Node* parent, const std::string& file, const lumen::Vec2& pos);
// The same, added at z.
lumen::Sprite* createSprite(lumen::Node* parent, const std::string& file, const lumen::Vec2& pos, int z);
// The same at (x, y), added at z.
lumen::Sprite* createSprite(lumen::Node* parent, const std::string& file, float x, float y, int z);

// A TrueType label of the text (no dimensions, left/top alignment), anchor
// (0.5, 0.7), at (x, y), scale (DesignScaleX(), DesignScaleY()) under any
// parent, node colour `color`, the tag, added at z 1.
lumen::Label* createLabel(lumen::Node* parent, const std::string& text, const std::string& fontFile, float x,
                          float y, float fontSize, const lumen::Color3B& color, int tag);

// A quad particle system from the description file at pos, added at z; no
// design factor. With removeWhenDone it leaves its parent once finished; with
// stopped it is stopped at once and stays, emitting nothing until reset.
lumen::ParticleSystemQuad* AddParticle(lumen::Node* parent, const std::string& file, const lumen::Vec2& pos,
                                       bool stopped, bool removeWhenDone, int z);

// Whether the box holds the point, edges included. A box of zero width or
// height holds no point: nodes hidden at scale 0 are never hit. Every hit test
// of the game uses this, not Rect::containsPoint.
bool boxHoldsPoint(const lumen::Rect& box, const lumen::Vec2& point);

// Whether point (in space's coordinates) lies in the node's box. A direct
// child of space uses its bounding box (scale, rotation and anchor applied);
// a deeper node uses its unscaled content size centred on its position
// converted into space. Edges count as inside; an empty box holds nothing.
bool isObjectIntersect(const lumen::Vec2& point, lumen::Node* node, lumen::Node* space);

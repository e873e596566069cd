// A scene's static layout as data: a table of prop rows built by one loop.
// The rows are made in table order, so the table is also the order of node
// creation and, at equal z, of drawing and touches.
#pragma once

#include <span>
#include <string>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/sprite.h"

// The window edge a prop keeps to: on a wide screen its x moves out by the
// inset I5_Width (left: x - I5_Width, right: x + I5_Width).
enum class PropEdge { None, Left, Right };

// One prop: the sprite of `file` at `position` (design space, moved out to
// `edge`), added at `z`, its scale `scale` times the one createSprite gives
// (the design scale under a layer, 1 under a sprite), with `anchor`; kept in
// *out.
struct PropRow {
    lumen::Sprite** out;
    std::string file;
    lumen::Vec2 position;
    PropEdge edge = PropEdge::None;
    int z = 0;
    float scale = 1;
    lumen::Vec2 anchor = lumen::Vec2(0.5f, 0.5f);
};

// The design-space point `at` moved out to the edge.
lumen::Vec2 EdgePosition(const lumen::Vec2& at, PropEdge edge);

// The row's sprite made, placed and added to parent; kept in *row.out and returned.
lumen::Sprite* MakeProp(lumen::Node* parent, const PropRow& row);

// Every row's sprite made and added to parent, in table order.
void BuildProps(lumen::Node* parent, std::span<const PropRow> rows);

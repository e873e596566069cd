/*
 * Turns table rows into sprites: BuildProps hands each row to MakeProp, which shifts the position
 * through EdgePosition, creates the sprite and then adjusts its scale and anchor.
 */
#include "common/PropTable.h"

#include "common/Globals.h"
#include "common/NodeHelpers.h"

using namespace lumen;

Vec2 EdgePosition(const Vec2& at, PropEdge edge)
{
    switch (edge) {
    case PropEdge::Left:
        return Vec2(at.x - I5_Width, at.y);
    case PropEdge::Right:
        return Vec2(at.x + I5_Width, at.y);
    case PropEdge::None:
        break;
    }
    return at;
}

Sprite* MakeProp(Node* parent, const PropRow& row)
{
    Sprite* sprite = createSprite(parent, row.file, EdgePosition(row.position, row.edge), row.z);
    // Multiplies the scale createSprite left instead of overwriting it: 0.5 with a row scale of 2
    // ends at 1.
    sprite->setScale(sprite->getScaleX() * row.scale, sprite->getScaleY() * row.scale);
    sprite->setAnchorPoint(row.anchor);
    *row.out = sprite;
    return sprite;
}

void BuildProps(Node* parent, std::span<const PropRow> rows)
{
    for (const PropRow& row : rows)
        MakeProp(parent, row);
}

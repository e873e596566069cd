// What the feeding table and its shelf need of the room they stand in: its
// cat layer, its top bar, its background (the table's hover timer runs there)
// and, in the kitchen, the fridge bag. The kitchen and the bathroom derive
// from it; under any other parent the table skips those effects.
#pragma once

#include "platform/sprite.h"

class HUDLayer;
class UILayer;

class FoodTableRoom {
public:
    virtual ~FoodTableRoom() = default;

    virtual HUDLayer* TableCat() const = 0;
    virtual UILayer* TableTopBar() const = 0;
    virtual lumen::Sprite* TableBackground() const = 0;
    // Null but in the kitchen.
    virtual lumen::Sprite* TableFridgeBag() const { return nullptr; }
};

// What one unit of each food and bottle does when the cat is fed it, and the
// stock keys of the feeding table. Two fixed tables, one per mode, in force
// from start-up: the kitchen's foods and the bathroom's bottles never share a
// row, whichever table was opened last.
#pragma once

#include <string>

constexpr int kFoodKinds = 40;
constexpr int kBottleKinds = 14;

// A kind's row. For a food: `type` picks its bubble image and where `second`
// goes when it is eaten (1 nowhere, 2 meter 1, 3 meter 3, 4 meter 4);
// `amount` always goes to meter 2. For a bottle: `type` is the meter that
// `amount` goes to (1..4, or 5 for meters 1 to 4); `second` is 0.
struct FoodEffect {
    int type = 0;
    int amount = 0;
    int second = 0;
};

// Kinds of the mode: 40 foods or 14 bottles.
int KindTotal(bool foods);
// The row of kind 1..KindTotal of the mode; any other kind gives the zero row.
const FoodEffect& FoodEffectOf(bool foods, int kind);
// The row of the kind in the mode in force (Is_Food_View_Table).
const FoodEffect& CurrentFoodEffect(int kind);

// The stock key of a kind: "Food_Item_%d" or "Bottle_Item_%d".
std::string StockKey(bool foods, int kind);
// The item's picture on the table and the shelf: "Food_Selection_Food%d.png"
// or "Bottle_Selection_Bottle%d.png".
std::string ItemImage(bool foods, int kind);

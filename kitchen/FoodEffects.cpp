/*
 * Holds the fixed effect tables and builds the names that go with a kind. Kinds count from 1 and
 * index the tables directly; the caller picks the table with `foods`, except in CurrentFoodEffect,
 * which reads the global mode at each call.
 */
#include "kitchen/FoodEffects.h"

#include "common/Globals.h"
#include "common/FormattedText.h"

namespace {

// Indexed by kind; row 0 is the zero row of every kind outside the table.
const FoodEffect kFoods[kFoodKinds + 1] = {
    {0, 0, 0},
    {1, 10, 0}, {2, 10, 2}, {3, 5, 1},  {4, 10, 2}, {1, 5, 0},    // 1..5
    {1, 10, 0}, {2, 10, 2}, {2, 5, 1},  {2, 5, 1},  {3, 10, 1},   // 6..10
    {1, 7, 0},  {4, 20, 2}, {4, 20, 4}, {3, 10, 1}, {3, 20, 4},   // 11..15
    {1, 7, 0},  {2, 10, 1}, {2, 10, 1}, {2, 15, 1}, {2, 20, 2},   // 16..20
    {3, 15, 1}, {3, 25, 2}, {4, 20, 2}, {1, 15, 0}, {4, 35, 4},   // 21..25
    {4, 25, 2}, {4, 15, 2}, {3, 15, 1}, {3, 25, 2}, {3, 10, 1},   // 26..30
    {3, 15, 1}, {2, 35, 4}, {1, 8, 0},  {2, 25, 2}, {2, 25, 2},   // 31..35
    {2, 35, 4}, {2, 20, 1}, {3, 25, 2}, {3, 35, 4}, {3, 25, 2},   // 36..40
};

// Row 0 only keeps index and kind equal. A forgotten row would still compile and read as zeros.
const FoodEffect kBottles[kBottleKinds + 1] = {
    {0, 0, 0},
    {1, -50, 0}, {2, -50, 0}, {3, -50, 0}, {4, -50, 0}, {5, 100, 0},  // 1..5
    {1, -10, 0}, {1, -50, 0}, {1, -50, 0}, {1, -50, 0}, {1, -50, 0},  // 6..10
    {1, 100, 0}, {2, 100, 0}, {3, 100, 0}, {4, 100, 0},               // 11..14
};

} // namespace

int KindTotal(bool foods)
{
    return foods ? kFoodKinds : kBottleKinds;
}

const FoodEffect& FoodEffectOf(bool foods, int kind)
{
    // Kind 15 is {3, 20, 4} as a food but the zero row as a bottle, since bottles end at 14.
    if (kind < 1 || kind > KindTotal(foods))
        return kFoods[0];
    return foods ? kFoods[kind] : kBottles[kind];
}

const FoodEffect& CurrentFoodEffect(int kind)
{
    return FoodEffectOf(Is_Food_View_Table, kind);
}

std::string StockKey(bool foods, int kind)
{
    // Saved counts are found by these keys, so a changed format would lose them.
    return foods ? getFormatedString("Food_Item_%d", kind) : getFormatedString("Bottle_Item_%d", kind);
}

std::string ItemImage(bool foods, int kind)
{
    return foods ? getFormatedString("Food_Selection_Food%d.png", kind)
                 : getFormatedString("Bottle_Selection_Bottle%d.png", kind);
}

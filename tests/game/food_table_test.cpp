// The feeding table in the kitchen (foods) and the bathroom (bottles): its
// layout by the number of stocked kinds, the carousel, feeding by tap and by
// drop at the mouth, the effects on the top bar, and the input locks.
#include <vector>

#include "kitchen/FoodEffects.h"
#include "kitchen_test_support.h"

namespace {

using kitchen_test::KitchenTest;

// Tests stock kinds first and open the room after, because the table is built from the stock it
// finds. Items lie in arrays in order of kind, with the kind itself in the item's tag, and
// Carousel_Start is the index of the item on the first slot. Index, kind and slot are three
// different numbers, and the helpers translate between them.
class FoodTableTest : public KitchenTest {
protected:
    // A kitchen with the fridge open (the cat at the table) and the table settled.
    FoodTableView* openKitchenTable()
    {
        kitchen = openKitchen();
        // The table is hidden until the fridge opens, and a hidden table ignores touches. The
        // second that follows lets the slide in finish, so item positions are final when a test
        // aims at them.
        tap(centreOnScreen(kitchen->Img_Fridge));
        advanceSeconds(1.0);
        return kitchen->Food_Table;
    }

    // Feeds by tapping the item on slot s (0..2) and lets the lock pass.
    void tapFeedSlot(FoodTableView* table, int s)
    {
        // Searches by position, since the item on a slot changes with each turn of the carousel.
        // The plate counts as being on the slot when it is less than 1 unit away, which allows for
        // float error after a slide.
        for (int k = 0; k < table->Table_Item_Count; ++k)
            if (table->Img_Item_Plate[k]->getPosition().distance(table->Slot_Pos[s]) < 1) {
                tap(onItem(table, k));
                // Longer than the 30 frames, or 0.5 s, for which feeding locks input; a tap made
                // sooner would be lost.
                advanceSeconds(0.6);
                // Leaves at once: eating the last unit shrinks Table_Item_Count and can move other
                // items onto this slot, so going on could feed a second one.
                return;
            }
        // Marks the test as failed but lets it run on, so the checks that follow still report
        // their values.
        ADD_FAILURE() << "no item on slot " << s;
    }

    void turnNext(FoodTableView* table, int times)
    {
        // Each turn locks input for 0.5 s, so the taps have to be spaced out; made together, the
        // later ones would turn nothing.
        for (int i = 0; i < times; ++i) {
            tap(centreOnScreen(table->Btn_Table_Next));
            advanceSeconds(0.6);
        }
    }

    KitchenView* kitchen = nullptr;
};

// ---- the effect tables -------------------------------------------------------------

struct EffectRow {
    // The type decides where the amounts go. For a food, amount goes to meter 2, and types 2, 3
    // and 4 send second to meters 1, 3 and 4, while type 1 has no second amount. For a bottle the
    // type names the meter itself, as with bottle 3 and meter 3, and 5 means all four.
    int kind, type, amount, second;
};

TEST(FoodEffects, TablesHoldEveryFoodAndBottleRow)
{
    const EffectRow foods[] = {
        {1, 1, 10, 0},  {2, 2, 10, 2},  {3, 3, 5, 1},   {4, 4, 10, 2},  {5, 1, 5, 0},   {6, 1, 10, 0},
        {7, 2, 10, 2},  {8, 2, 5, 1},   {9, 2, 5, 1},   {10, 3, 10, 1}, {11, 1, 7, 0},  {12, 4, 20, 2},
        {13, 4, 20, 4}, {14, 3, 10, 1}, {15, 3, 20, 4}, {16, 1, 7, 0},  {17, 2, 10, 1}, {18, 2, 10, 1},
        {19, 2, 15, 1}, {20, 2, 20, 2}, {21, 3, 15, 1}, {22, 3, 25, 2}, {23, 4, 20, 2}, {24, 1, 15, 0},
        {25, 4, 35, 4}, {26, 4, 25, 2}, {27, 4, 15, 2}, {28, 3, 15, 1}, {29, 3, 25, 2}, {30, 3, 10, 1},
        {31, 3, 15, 1}, {32, 2, 35, 4}, {33, 1, 8, 0},  {34, 2, 25, 2}, {35, 2, 25, 2}, {36, 2, 35, 4},
        {37, 2, 20, 1}, {38, 3, 25, 2}, {39, 3, 35, 4}, {40, 3, 25, 2},
    };
    const EffectRow bottles[] = {
        {1, 1, -50, 0}, {2, 2, -50, 0}, {3, 3, -50, 0},  {4, 4, -50, 0},  {5, 5, 100, 0},
        {6, 1, -10, 0}, {7, 1, -50, 0}, {8, 1, -50, 0},  {9, 1, -50, 0},  {10, 1, -50, 0},
        {11, 1, 100, 0}, {12, 2, 100, 0}, {13, 3, 100, 0}, {14, 4, 100, 0},
    };
    // Compared before the rows: a kind added to the game without a row here would otherwise go
    // unchecked.
    ASSERT_EQ(std::size(foods), static_cast<size_t>(kFoodKinds));
    ASSERT_EQ(std::size(bottles), static_cast<size_t>(kBottleKinds));
    // The two arrays differ in length and so in type, which is why each is copied into a vector
    // before one is chosen. The loop keeps that temporary alive until it ends.
    for (bool isFood : {true, false}) {
        for (const EffectRow& row : isFood ? std::vector<EffectRow>(std::begin(foods), std::end(foods))
                                           : std::vector<EffectRow>(std::begin(bottles), std::end(bottles))) {
            const FoodEffect& e = FoodEffectOf(isFood, row.kind);
            EXPECT_EQ(e.type, row.type) << (isFood ? "food " : "bottle ") << row.kind;
            EXPECT_EQ(e.amount, row.amount) << (isFood ? "food " : "bottle ") << row.kind;
            EXPECT_EQ(e.second, row.second) << (isFood ? "food " : "bottle ") << row.kind;
        }
    }
    // Kinds start at 1. A number outside the table must give an effect with amount 0 and not a
    // read past the array. Below, 15 is a valid food but one past the last bottle.
    for (int outside : {0, -1, 41, 100})
        EXPECT_EQ(FoodEffectOf(true, outside).amount, 0);
    EXPECT_EQ(FoodEffectOf(false, 15).amount, 0);
}

// ---- layout by the number of kinds ------------------------------------------------------

struct LayoutCase {
    // slotPlates tells for each slot whether its empty plate shows, which is the case where no
    // item stands. arrows is the opacity expected of both arrow buttons, 0 for hidden and 255 for
    // shown.
    int kinds;
    bool slotPlates[3];
    bool addShown;
    int arrows;
};

TEST_F(FoodTableTest, LayoutFollowsTheNumberOfStockedKinds)
{
    const LayoutCase cases[] = {
        {0, {true, true, true}, true, 0},    {1, {false, true, true}, false, 0},
        {2, {false, false, true}, false, 0}, {3, {false, false, false}, false, 0},
        {4, {false, false, false}, false, 255}, {7, {false, false, false}, false, 255},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.kinds);
        // Kinds above the case's number are set to 0, which clears what an earlier case stocked.
        // With 2 kinds, for example, the first two slots hold items and the third shows its empty
        // plate.
        for (int kind = 1; kind <= kFoodKinds; ++kind)
            stockFood(kind, kind <= c.kinds ? 2 : 0);
        KitchenView* room = openKitchen();
        FoodTableView* table = room->Food_Table;
        EXPECT_EQ(table->Table_Item_Count, c.kinds);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(table->Img_Slot_Plate[s]->isVisible(), c.slotPlates[s]) << "slot plate " << s;
        EXPECT_EQ(table->Btn_Add[1]->isVisible(), c.addShown);
        if (c.addShown) {
            EXPECT_EQ(table->Btn_Add[1]->getPosition(), Vec2(508, 160));
        }
        // Three slots have room for three kinds, so there is something to turn to from the fourth
        // kind on.
        EXPECT_EQ(table->Btn_Table_Next->getOpacity(), c.arrows);
        EXPECT_EQ(table->Btn_Table_Prev->getOpacity(), c.arrows);
        for (int k = 0; k < table->Table_Item_Count; ++k) {
            // The stocked kinds run from 1 without gaps here, so index k holds kind k + 1. With
            // gaps the two differ, which is why code that needs the kind has to read the tag.
            EXPECT_EQ(table->Img_Item[k]->getTag(), k + 1) << "kind order";
            EXPECT_EQ(table->Lbl_Item_Count[k]->getString(), "2");
        }
        EXPECT_TRUE(othersOffScreen(table));
        advanceSeconds(1.0);
        EXPECT_EQ(room->Img_Fridge_Bag->getFileName(),
                  c.kinds == 0 ? "KitchenView_Fridge_Bag_Part1.png" : "KitchenView_Fridge_Bag_Part3.png");
    }
}

TEST_F(FoodTableTest, StockOfZeroOrBelowIsNotOnTheTable)
{
    // A negative count, zero and one: just the last is a stock. Kind 3 therefore lands at index 0,
    // not at index 2.
    stockFood(1, -3);
    stockFood(2, 0);
    stockFood(3, 1);
    FoodTableView* table = openKitchen()->Food_Table;
    ASSERT_EQ(table->Table_Item_Count, 1);
    EXPECT_EQ(table->Img_Item[0]->getTag(), 3);
}

// ---- the carousel ------------------------------------------------------------------------------

TEST_F(FoodTableTest, ArrowsTurnTheCarouselCircularly)
{
    for (int kind = 1; kind <= 5; ++kind)
        stockFood(kind, 1);
    FoodTableView* table = openKitchenTable();
    EXPECT_EQ(kindsOnSlots(table), (std::vector<int>{1, 2, 3}));
    // Carousel_Start goes from 0 back to 4, then forward through 0, 1, 2, 3 and 4 to 0 again. A
    // start of 4 with five kinds shows the indexes 4, 0 and 1, that is kinds 5, 1 and 2.
    tap(centreOnScreen(table->Btn_Table_Prev));
    advanceSeconds(0.6);
    EXPECT_EQ(kindsOnSlots(table), (std::vector<int>{5, 1, 2})) << "previous from the start shows the last first";
    turnNext(table, 2);
    EXPECT_EQ(kindsOnSlots(table), (std::vector<int>{2, 3, 4}));
    turnNext(table, 3);
    EXPECT_EQ(kindsOnSlots(table), (std::vector<int>{5, 1, 2}));
    turnNext(table, 1);
    EXPECT_EQ(kindsOnSlots(table), (std::vector<int>{1, 2, 3})) << "next from the last on slot 1";
    EXPECT_TRUE(othersOffScreen(table));
}

// ---- eating a kind out -----------------------------------------------------------------------

struct EatOutCase {
    const char* name;
    int kinds;
    int turns;  // next-arrow taps before eating
    int slot;   // 0..2
    // The kinds expected on the three slots, with 0 for a slot that stays empty.
    std::vector<int> after;
};

TEST_F(FoodTableTest, EatingOutASlotKeepsThreeConsecutiveKindsOnTheSlots)
{
    // After two turns the slots show 3, 4, 5. Eating 3 leaves 1, 2, 4, 5, where index 2 is kind 4,
    // so they show 4, 5, 1 with the start unchanged. After four turns they show 5, 1, 2. Eating 1
    // removes an index before the start, which has to drop from 4 to 3 to stay on kind 5.
    const EatOutCase cases[] = {
        {"four, slot 1", 4, 0, 0, {2, 3, 4}},
        {"five, slot 2", 5, 0, 1, {1, 3, 4}},
        {"five, slot 3", 5, 0, 2, {1, 2, 4}},
        {"window at the end, slot 1", 5, 2, 0, {4, 5, 1}},
        {"wrapping window, slot 1", 5, 4, 0, {1, 2, 3}},
        {"wrapping window, slot 2", 5, 4, 1, {5, 2, 3}},
        {"wrapping window, slot 3", 5, 4, 2, {5, 1, 3}},
        {"wrapping window from the one before last, slot 3", 5, 3, 2, {4, 5, 2}},
        {"three, slot 2 leaves it empty", 3, 0, 1, {1, 0, 3}},
    };
    for (const EatOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A stock of 1 makes a single feeding enough to remove the kind. The zeros clear what is
        // left over from the case before.
        for (int kind = 1; kind <= kFoodKinds; ++kind)
            stockFood(kind, kind <= c.kinds ? 1 : 0);
        FoodTableView* table = openKitchenTable();
        turnNext(table, c.turns);
        tapFeedSlot(table, c.slot);
        EXPECT_EQ(table->Table_Item_Count, c.kinds - 1);
        EXPECT_GE(table->Carousel_Start, 0);
        // Eating kind 5 at start index 4 leaves four items, so an unchanged start would be past
        // the end; it has to wrap to 0.
        EXPECT_LT(table->Carousel_Start, table->Table_Item_Count);
        EXPECT_EQ(kindsOnSlots(table), c.after);
        EXPECT_TRUE(othersOffScreen(table));
        // The cases with four kinds drop to three and lose their arrows, since all that is left
        // fits on the slots.
        EXPECT_EQ(table->Btn_Table_Next->getOpacity(), table->Table_Item_Count >= 4 ? 255 : 0);
    }
}

TEST_F(FoodTableTest, EatingEveryKindOutLeavesTheAddButtonAndAnEmptyBag)
{
    stockFood(7, 1);
    stockFood(9, 1);
    FoodTableView* table = openKitchenTable();
    tapFeedSlot(table, 0);
    // The second item is still on slot 2 after the first is gone: a table with this few kinds
    // leaves the gap open instead of moving items up.
    tapFeedSlot(table, 1);
    EXPECT_EQ(table->Table_Item_Count, 0);
    // An empty table has no valid index, so the start rests at 0.
    EXPECT_EQ(table->Carousel_Start, 0);
    EXPECT_TRUE(table->Btn_Add[1]->isVisible());
    EXPECT_EQ(table->Btn_Add[1]->getPosition(), Vec2(508, 160));
    EXPECT_EQ(kitchen->Img_Fridge_Bag->getFileName(), "KitchenView_Fridge_Bag_Part1.png");
    EXPECT_EQ(food(7), 0);
    EXPECT_EQ(food(9), 0);
}

TEST_F(FoodTableTest, EmptiedPlateOfASmallTableIsRemovedAtTheNextRebuild)
{
    for (int kind = 1; kind <= 3; ++kind)
        stockFood(kind, 1);
    FoodTableView* table = openKitchenTable();
    // Counts nodes, not items. Table_Item_Count drops at the feeding, while the emptied plate
    // remains a child of Plates_Layer until createFoods() clears it.
    size_t before = table->Plates_Layer->getChildrenCount();
    tapFeedSlot(table, 0);
    EXPECT_EQ(table->Plates_Layer->getChildrenCount(), before) << "the emptied plate stays until the rebuild";
    table->createFoods();
    EXPECT_EQ(table->Plates_Layer->getChildrenCount(), before - 1);
    EXPECT_EQ(table->Table_Item_Count, 2);
}

// ---- feeding -------------------------------------------------------------------------------------

TEST_F(FoodTableTest, TapFeedsOneUnitWithoutTheMouthOrTheNeed)
{
    // With this need a drop at the mouth would be refused; a tap feeds all the same.
    setNeed(0);
    stockFood(6, 3);
    FoodTableView* table = openKitchenTable();
    HUDLayer* hud = kitchen->Hud_Layer;
    tap(onItem(table, 0));
    EXPECT_EQ(food(6), 2);
    EXPECT_EQ(table->Lbl_Item_Count[0]->getString(), "2");
    EXPECT_EQ(hud->Cat_Skeleton->getOpacity(), 254);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Eat_Happy.mp3"), 1);
    // -1 means that no item is held. A tap goes through a pick-up first, so the release has to
    // clear it.
    EXPECT_EQ(table->Held_Item, -1);
    advanceSeconds(0.4);
    EXPECT_EQ(table->Img_Item[0]->getPosition(), table->Item_Home_Pos) << "the plate is refilled after 0.3 s";
}

TEST_F(FoodTableTest, DropAtTheMouthFeedsOnlyWhileHungryInTheKitchen)
{
    // The two needs lie on either side of the limit. With 1 the food goes back uneaten and the
    // stock stays 2; with 2 it is eaten and 1 is left.
    for (int needNow : {1, 2}) {
        SCOPED_TRACE(needNow);
        setNeed(needNow);
        stockFood(4, 2);
        FoodTableView* table = openKitchenTable();
        drag(onItem(table, 0), mouthOnScreen(kitchen->Hud_Layer) + Vec2(0, -20), 0.3);
        EXPECT_EQ(food(4), needNow >= 2 ? 1 : 2);
        advanceSeconds(0.6);
        // The plate is full again in both rounds, by the item's return or by a refill, since one
        // unit is left even after eating.
        EXPECT_EQ(table->Img_Item[0]->getPosition(), table->Item_Home_Pos);
    }
}

TEST_F(FoodTableTest, ReleaseFifteenUnitsAwayIsADragAndBelowIsATap)
{
    for (float dy : {14.5f, 15.0f}) {
        SCOPED_TRACE(dy);
        stockFood(2, 5);
        FoodTableView* table = openKitchenTable();
        Vec2 start = onItem(table, 0);
        touchDown(start);
        touchMove(start + Vec2(0, dy));
        touchUp(start + Vec2(0, dy));
        // Exactly 15 already counts as a drag. The release is away from the mouth, so the drag
        // feeds nothing and leaves 5, while the tap at 14.5 leaves 4.
        EXPECT_EQ(food(2), dy < 15 ? 4 : 5);
        advanceSeconds(0.6);
    }
}

TEST_F(FoodTableTest, MoveWithNothingHeldTouchesNoItem)
{
    stockFood(1, 1);
    stockFood(2, 1);
    FoodTableView* table = openKitchenTable();
    // With nothing held, Held_Item is -1, which is no valid index. A move or release that acted
    // anyway would show in an item's place, a plate's order or the stock.
    Vec2 home = table->Img_Item[0]->getPosition();
    int plateZ = table->Img_Item_Plate[0]->getLocalZOrder();
    // A bare point of the room: the table stays shown, so its move and end see the touch.
    touchDown(Vec2(600, 450));
    ASSERT_TRUE(table->Is_Table_Shown);
    touchMove(Vec2(650, 400));
    touchUp(Vec2(650, 400));
    ASSERT_TRUE(table->Is_Table_Shown);
    EXPECT_EQ(table->Held_Item, -1);
    EXPECT_EQ(table->Img_Item[0]->getPosition(), home);
    EXPECT_EQ(table->Img_Item_Plate[0]->getLocalZOrder(), plateZ);
    EXPECT_EQ(food(1), 1);
    EXPECT_EQ(food(2), 1);
}

// A held food at the mouth: "Eat_Idle" for the room's 10 s timer; away from it
// "No" on a 3 s timer, started again at each move away.
TEST_F(FoodTableTest, AFoodHoveringAtTheMouthPlaysEatIdleAndAwayFromItNoForThreeSeconds)
{
    setNeed(2);
    stockFood(1, 2);
    FoodTableView* table = openKitchenTable();
    HUDLayer* hud = kitchen->Hud_Layer;
    // The room runs its animation timer as an action on its background, so a running action there
    // means that the timer is still going.
    auto timerRuns = [this] { return kitchen->Img_Bg->getNumberOfRunningActions() > 0; };
    ASSERT_FALSE(timerRuns());
    touchDown(onItem(table, 0));
    touchMove(mouthOnScreen(hud) + Vec2(0, -30));
    advance();
    EXPECT_EQ(catAnimation(hud), "Eat_Idle");
    EXPECT_TRUE(timerRuns());
    // With the frame before it this stays just under 10 s, so a timer that still runs cannot be
    // the 3 s one.
    advanceSeconds(9.5);
    EXPECT_TRUE(timerRuns()) << "a 10 s timer";
    touchMove(Vec2(900, 600));
    advance();
    EXPECT_EQ(catAnimation(hud), "No");
    // About 2.8 s after the move away the timer still runs, and the next 0.3 s carry it past 3 s.
    // The move has to replace the older 10 s timer, which would otherwise still be running at the
    // last check of the first stretch or end at its own time.
    advanceSeconds(2.8);
    EXPECT_TRUE(timerRuns());
    advanceSeconds(0.3);
    EXPECT_FALSE(timerRuns()) << "a 3 s timer";
    touchUp(Vec2(900, 600));
}

// Every 8 s the items nod one after the other, until the first pick-up stops it for good.
TEST_F(FoodTableTest, TheIdleWaveNodsTheItemsInTurnUntilOneIsPickedUp)
{
    stockFood(1, 2);
    stockFood(2, 2);
    stockFood(3, 2);
    kitchen = openKitchen();
    FoodTableView* table = kitchen->Food_Table;
    advanceSeconds(8.0 + 0.3);  // the first wave; item k starts after k + 0.1 s
    // Item 0 starts at 8.1 s and is at its largest 0.2 s later, which is now. Item 1 does not
    // start before 9.1 s and still has its normal size.
    EXPECT_NEAR(table->Img_Item[0]->getScale(), 1.1f, 0.02f);
    EXPECT_FLOAT_EQ(table->Img_Item[1]->getScale(), 1.0f);
    advanceSeconds(1.0);
    EXPECT_NEAR(table->Img_Item[1]->getScale(), 1.1f, 0.02f);
    EXPECT_FLOAT_EQ(table->Img_Item[0]->getScale(), 1.0f);
    // Item 2 starts at 10.1 s. Waiting until 11.3 s lets it finish, so a size measured at the end
    // cannot be left over from the first wave.
    advanceSeconds(2.0);
    tap(centreOnScreen(kitchen->Img_Fridge));
    advanceSeconds(1.0);
    touchDown(onItem(table, 2));
    touchUp(onItem(table, 2) + Vec2(0, 100));  // a drag that feeds nothing: the item goes back
    advanceSeconds(4.0);  // 16.3 s: a wave would have item 0 at its largest
    for (int k = 0; k < table->Table_Item_Count; ++k)
        EXPECT_FLOAT_EQ(table->Img_Item[k]->getScale(), 1.0f) << "no wave at 16 s, item " << k;
}

TEST_F(FoodTableTest, RebuildLetsGoOfAHeldItem)
{
    stockFood(3, 2);
    FoodTableView* table = openKitchenTable();
    touchDown(onItem(table, 0));
    ASSERT_EQ(table->Held_Item, 0);
    // The stock goes to 0 while the item is held, so the rebuild gives an empty table. A held
    // index of 0 would then name an item that is gone, and a release acting on it could take the
    // stock below 0.
    stockFood(3, 0);
    table->createFoods();
    EXPECT_EQ(table->Held_Item, -1);
    touchMove(Vec2(500, 400));
    touchUp(Vec2(500, 400));
    EXPECT_EQ(food(3), 0);
}

TEST_F(FoodTableTest, CancelledTouchReturnsTheHeldItem)
{
    stockFood(3, 2);
    FoodTableView* table = openKitchenTable();
    Vec2 start = onItem(table, 0);
    touchDown(start);
    touchMove(start + Vec2(100, 100));
    // A cancel is not a release: nothing is fed, and the item is let go and slides back to its
    // plate.
    touchCancel(start + Vec2(100, 100));
    EXPECT_EQ(table->Held_Item, -1);
    advanceSeconds(0.3);
    EXPECT_EQ(table->Img_Item[0]->getPosition(), table->Item_Home_Pos);
    EXPECT_EQ(food(3), 2);
}

TEST_F(FoodTableTest, AFoodHeldWhileASecondFingerTurnsTheCarouselDoesNotStayHeld)
{
    for (int kind = 1; kind <= 5; ++kind)
        stockFood(kind, 3);
    FoodTableView* table = openKitchenTable();
    // Index 1 is meter 2, the one that foods raise, so an unwanted feeding would show here as well
    // as in the stock.
    const float meter = kitchen->Ui_Layer->Level_Progress[1]->getPercentage();
    Vec2 start = onItem(table, 0);
    touchDown(start);
    touchMove(start + Vec2(100, 100));
    ASSERT_EQ(table->Held_Item, 0);
    // The last argument sets the second finger apart from the first. The turn locks input for 30
    // frames, so the first finger's release falls inside the lock. The turn itself has to let go
    // of the item, or the next unrelated tap would find it still held and could feed it.
    tap(centreOnScreen(table->Btn_Table_Next), 1);
    touchUp(start + Vec2(100, 100));
    advanceSeconds(0.6);
    EXPECT_EQ(table->Held_Item, -1);
    tap(Vec2(600, 450));
    advanceSeconds(0.6);
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(food(kind), 3) << "nothing was fed: kind " << kind;
    EXPECT_FLOAT_EQ(kitchen->Ui_Layer->Level_Progress[1]->getPercentage(), meter);
}

TEST_F(FoodTableTest, TouchesWhileHiddenAreIgnored)
{
    stockFood(3, 2);
    // The fridge stays shut, so the table is hidden although its items already exist. Touching an
    // item's place must neither pick it up nor feed it.
    FoodTableView* table = openKitchen()->Food_Table;
    advanceSeconds(1.0);
    tap(onItem(table, 0));
    EXPECT_EQ(food(3), 2);
    EXPECT_EQ(table->Held_Item, -1);
}

// ---- effects on the top bar -----------------------------------------------------------------------

struct FeedCase {
    const char* name;
    int kind;
    // Whether meter 2 is full before the feeding decides which of the two amounts the main bar
    // receives.
    float meter2Before;
    float meters[4];  // saved SubProgress1..4 after
    float mainAfter;
};

TEST_F(FoodTableTest, FoodEffectsReachTheirMeters)
{
    // Food 25 gives 35 and 4. With meter 2 at 99.5 the main bar gets 35, and at 100 it gets 4. In
    // both cases meter 2 still takes the 35 and is saved above 100, as 134.5 and 135.
    const FeedCase cases[] = {
        {"type 1: meter 2 and main only", 1, 0, {0, 10, 0, 0}, 10},
        {"type 2: second amount to meter 1", 2, 0, {2, 10, 0, 0}, 10},
        {"type 3: second amount to meter 3", 3, 0, {0, 5, 1, 0}, 5},
        {"type 4: second amount to meter 4", 25, 0, {0, 35, 0, 4}, 35},
        {"meter 2 full: main gets the second amount", 25, 100, {0, 135, 0, 4}, 4},
        {"meter 2 just below full: main gets the first amount", 25, 99.5f, {0, 134.5f, 0, 4}, 35},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved meters carry over from case to case, so all of them go back to 0 before meter 2
        // gets its starting value.
        for (int m = 1; m <= 5; ++m)
            setMeter(m, 0);
        setMeter(2, c.meter2Before);
        settings()->setFloatForKey("MainProgress", 0);
        setNeed(2);
        stockFood(c.kind, 1);
        FoodTableView* table = openKitchenTable();
        // The shown meters sink a little each frame: set them as the feeding finds them.
        for (int m = 1; m <= 4; ++m)
            kitchen->Ui_Layer->Level_Progress[m - 1]->setPercentage(m == 2 ? c.meter2Before : 0);
        kitchen->Ui_Layer->Main_Progress->setPercentage(0);
        // The checks follow the tap directly, because further frames would lower the meters a
        // little. Index 0 is the right item because the case's kind is the only one in stock.
        tap(onItem(table, 0));
        for (int m = 1; m <= 4; ++m)
            EXPECT_FLOAT_EQ(meter(m), c.meters[m - 1]) << "meter " << m;
        EXPECT_FLOAT_EQ(mainBar(), c.mainAfter);
        stockFood(c.kind, 0);
        advanceSeconds(0.6);
    }
}

TEST_F(FoodTableTest, BottleEffectsReachTheirMetersInTheBathroom)
{
    struct BottleCase {
        const char* name;
        int kind;
        float meterBefore;
        float mainBefore;
        float meters[4];
        float mainAfter;
    };
    // Amounts are added without a cut at 100: four meters at 85 are saved as 185. In that case the
    // main bar gains just 2, from 10 to 12. Bottle 3 takes 50 from meter 3, 60 down to 10, and
    // leaves the main bar at 10.
    const BottleCase cases[] = {
        // 100 to the main bar fills it: it is saved as 0 at once.
        {"bottle 5 with meters low", 5, 10, 0, {110, 110, 110, 110}, 0},
        {"bottle 5 with meters at 85", 5, 85, 10, {185, 185, 185, 185}, 12},
        {"a negative bottle lowers its own meter only", 3, 60, 10, {60, 60, 10, 60}, 10},
        {"bottle 14 to meter 4", 14, 0, 0, {0, 0, 0, 100}, 0},
    };
    for (const BottleCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int m = 1; m <= 4; ++m)
            setMeter(m, c.meterBefore);
        settings()->setFloatForKey("MainProgress", c.mainBefore);
        setNeed(1);
        stockBottle(c.kind, 1);
        Which_Level = 1;
        // Filled in by openBathroomTable. The test needs the room itself to set the shown meters
        // on its top bar before feeding.
        Phase1_BathView* bath = nullptr;
        FoodTableView* table = openBathroomTable(&bath);
        showTable(table);
        for (int m = 1; m <= 4; ++m)
            bath->Ui_Layer->Level_Progress[m - 1]->setPercentage(c.meterBefore);
        bath->Ui_Layer->Main_Progress->setPercentage(c.mainBefore);
        tap(onItem(table, 0));
        for (int m = 1; m <= 4; ++m)
            EXPECT_FLOAT_EQ(meter(m), c.meters[m - 1]) << "meter " << m;
        EXPECT_FLOAT_EQ(mainBar(), c.mainAfter);
        // A bottle that lowers a meter is used up like one that raises it, one unit for each
        // feeding.
        EXPECT_EQ(bottle(c.kind), 0);
        stockBottle(c.kind, 0);
        advanceSeconds(0.6);
    }
}

TEST_F(FoodTableTest, BathroomTableShowsBottlesAndTheBottleButton)
{
    // Both stocks hold something, so the count of 1 below shows that the bathroom's table reads
    // bottles and passes over food 1.
    stockBottle(2, 1);
    stockFood(1, 4);
    Which_Level = 1;
    FoodTableView* table = openBathroomTable();
    EXPECT_FALSE(Is_Food_View_Table);
    EXPECT_EQ(table->Kind_Total, 14);
    ASSERT_EQ(table->Table_Item_Count, 1);
    EXPECT_EQ(table->Img_Item[0]->getFileName(), "Bottle_Selection_Bottle2.png");
    EXPECT_EQ(table->Btn_Add[1]->getFileName(), "Bath_Bottle_Btn.png");
}

TEST_F(FoodTableTest, UnderAnotherParentFeedingTouchesNoRoom)
{
    stockFood(5, 2);
    Which_Level = 2;
    Scene* scene = Scene::create();
    Layer* stranger = Layer::create();
    scene->addChild(stranger);
    run(scene);
    FoodTableView* table = FoodTableView::create();
    stranger->addChild(table);
    advance();
    // Under a parent that is neither room there is no cat and no top bar, and both lookups give
    // null. Feeding still has to take a unit from the stock.
    EXPECT_EQ(table->RoomCat(), nullptr);
    EXPECT_EQ(table->RoomTopBar(), nullptr);
    showTable(table);
    tap(onItem(table, 0));
    EXPECT_EQ(food(5), 1);
    // Longer than the 0.3 s refill and the 0.5 s lock, so the delayed steps also run with no room
    // to reach.
    advanceSeconds(1.2);
}

// ---- input locks ----------------------------------------------------------------------------------

TEST_F(FoodTableTest, InputLocksLastAsLongAsEachStepAsks)
{
    struct LockCase {
        const char* name;
        int stock;
        int frames;
    };
    // The lengths are frames at 60 a second: 30 is 0.5 s and 15 is 0.25 s. The two feeding cases
    // make the same tap and differ in stock: 2 leaves a unit to refill the plate, 1 removes the
    // kind.
    const LockCase cases[] = {
        {"carousel turn", 2, 30},
        {"returned item", 2, 15},
        {"feeding one of several", 2, 30},
        {"feeding the last unit", 1, 30},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Five kinds are needed for the first case: the arrows show from four kinds on, and the
        // carousel turn has to tap one.
        for (int kind = 1; kind <= 5; ++kind)
            stockFood(kind, c.stock);
        FoodTableView* table = openKitchenTable();
        std::string name = c.name;
        // The case's name picks the gesture, and a name that matches neither branch feeds by tap.
        // A renamed case has to be changed here too.
        if (name == "carousel turn") {
            tap(centreOnScreen(table->Btn_Table_Next));
        } else if (name == "returned item") {
            Vec2 start = onItem(table, 0);
            touchDown(start);
            // 200 units is far beyond the 15 that make a drag, so the release returns the item
            // instead of feeding it.
            touchMove(start + Vec2(0, 200));
            touchUp(start + Vec2(0, 200));
        } else {
            tap(onItem(table, 0));
        }
        EXPECT_FALSE(dispatcher()->isEnabled());
        // Stops one frame early, so a lock that is a single frame too short or too long fails one
        // of the two checks.
        advance(c.frames - 1);
        EXPECT_FALSE(dispatcher()->isEnabled()) << "one frame before the end";
        advance();
        EXPECT_TRUE(dispatcher()->isEnabled());
    }
}

TEST_F(FoodTableTest, ShownAndHiddenTableSlide)
{
    stockFood(1, 1);
    FoodTableView* table = openKitchen()->Food_Table;
    // A height of -320 and a scale of 1.5 are the plates' hidden pose, while 10 and 1.0 are the
    // shown one. A new table starts hidden, without a slide.
    EXPECT_FLOAT_EQ(table->Plates_Layer->getPositionY(), -320);
    EXPECT_FLOAT_EQ(table->Plates_Layer->getScale(), 1.5f);
    table->showFoodTable();
    advanceSeconds(0.85);
    EXPECT_FLOAT_EQ(table->Table_Layer->getPositionY(), 0);
    EXPECT_FLOAT_EQ(table->Plates_Layer->getPositionY(), 10);
    EXPECT_FLOAT_EQ(table->Plates_Layer->getScale(), 1.0f);
    // Three calls with no frame between them, so the slide in has been started but has not moved.
    // The last hide has to stop it; otherwise two slides would work on the same plates, and they
    // could end at 10 with Is_Table_Shown false.
    table->hideFoodTable();
    table->showFoodTable();
    table->hideFoodTable();
    advanceSeconds(1.0);
    EXPECT_FALSE(table->Is_Table_Shown);
    EXPECT_FLOAT_EQ(table->Plates_Layer->getPositionY(), -320) << "a slide in still running does not undo a hide";
}

} // namespace

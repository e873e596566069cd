// The food shelf: pages, the opening lock, stocking into the bag, the bag's
// drag, the value bubbles of foods and bottles, and closing, which rebuilds
// the feeding table.
#include <climits>

#include "kitchen/FoodEffects.h"
#include "kitchen_test_support.h"

namespace {

using kitchen_test::KitchenTest;

// A test opens the shelf over a table, taps items, arrows or the close button, then compares the
// stock, the shelf's nodes and the table beneath. The openers fill the pointers below;
// onShelfItem, shownKinds and pageNext read shelf and need it set first.
class FoodShelfTest : public KitchenTest {
protected:
    // The shelf opened from the kitchen's empty table, the 1.5 s lock passed.
    FoodSelectionPopup* openKitchenShelf()
    {
        kitchen = openKitchen();
        table = kitchen->Food_Table;
        shelf = FoodSelectionPopup::create();
        table->addChild(shelf, 10000, 222);
        advanceSeconds(1.6);
        return shelf;
    }

    FoodSelectionPopup* openBathroomShelf()
    {
        // Level 1 goes with the bathroom and its bottles, so it is set before the table and the
        // shelf are built.
        Which_Level = 1;
        table = openBathroomTable(&bath);
        shelf = FoodSelectionPopup::create();
        table->addChild(shelf, 10000, 222);
        advanceSeconds(1.6);
        return shelf;
    }

    // Kinds count from 1 and the array from 0: kind 7 is at index 6. The kind must lie between 1
    // and Shelf_Item_Total, and its page must be showing for a tap to reach it.
    Vec2 onShelfItem(int kind) const { return centreOnScreen(shelf->Img_Shelf_Item[kind - 1]); }
    // The visible kinds, by their scale.
    std::vector<int> shownKinds() const
    {
        // Items of other pages stay in the array at scale 0, so the scale, and not the presence of
        // a node, tells what is on the page.
        std::vector<int> kinds;
        for (int i = 0; i < shelf->Shelf_Item_Total; ++i)
            if (shelf->Img_Shelf_Item[i]->getScale() > 0)
                kinds.push_back(i + 1);
        return kinds;
    }
    // The 0.4 s cover the button's pulse and the input lock of the turn; a second tap made sooner
    // would be lost.
    void pageNext()
    {
        tap(centreOnScreen(shelf->Btn_Page_Next));
        advanceSeconds(0.4);
    }

    KitchenView* kitchen = nullptr;
    Phase1_BathView* bath = nullptr;
    FoodTableView* table = nullptr;
    FoodSelectionPopup* shelf = nullptr;
};

// Both ends are included: range(11, 14) gives 11, 12, 13, 14. When from is above to, the list is
// empty.
std::vector<int> range(int from, int to)
{
    std::vector<int> kinds;
    for (int k = from; k <= to; ++k)
        kinds.push_back(k);
    return kinds;
}

TEST_F(FoodShelfTest, OpeningLocksInputAndPopsTheFirstPageIn)
{
    KitchenView* room = openKitchen();
    auto* popup = FoodSelectionPopup::create();
    room->Food_Table->addChild(popup, 10000, 222);
    // shownKinds() reads the fixture's pointer. No opener has set it here, because this test has
    // to watch the locked time that the openers skip.
    shelf = popup;
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_EQ(popup->Btn_Page_Prev->getOpacity(), 150);
    advanceSeconds(0.3);
    EXPECT_FALSE(popup->Img_Value_Bubble[0]->isVisible()) << "bubbles follow at 0.4 s";
    EXPECT_FALSE(room->Ui_Layer->isVisible()) << "the top bar hides at 0.2 s";
    advanceSeconds(0.2);
    EXPECT_EQ(shownKinds(), range(1, 10));
    EXPECT_TRUE(popup->Img_Value_Bubble[0]->isVisible());
    // Index 10 is kind 11, the first of the second page, so its bubble stays hidden while page one
    // shows.
    EXPECT_FALSE(popup->Img_Value_Bubble[10]->isVisible());
    // The 0.3 s and 0.2 s so far are 30 frames at 60 a second. Another 59 make 89, one short of
    // the 90 frames in 1.5 s, and the single frame below completes them.
    advance(59);
    EXPECT_FALSE(dispatcher()->isEnabled()) << "taps count from 1.5 s";
    advance();
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(FoodShelfTest, FoodsTurnThroughFourPages)
{
    openKitchenShelf();
    pageNext();
    EXPECT_EQ(shownKinds(), range(11, 20));
    EXPECT_EQ(shelf->Btn_Page_Prev->getOpacity(), 255);
    pageNext();
    pageNext();
    EXPECT_EQ(shownKinds(), range(31, 40));
    EXPECT_EQ(shelf->Btn_Page_Next->getOpacity(), 150);
    pageNext();
    // Pages count from 0, so 40 foods at ten a page end at page 3.
    EXPECT_EQ(shelf->Shelf_Page, 3) << "the next button is dead at the end";
    tap(centreOnScreen(shelf->Btn_Page_Prev));
    advanceSeconds(0.4);
    EXPECT_EQ(shownKinds(), range(21, 30));
    EXPECT_EQ(shelf->Btn_Page_Next->getOpacity(), 255);
}

TEST_F(FoodShelfTest, BottlesReachTheirLastPageInOneTurn)
{
    openBathroomShelf();
    // At ten a page, 14 bottles leave four for the second page, so both arrows are at an end after
    // one turn each.
    EXPECT_EQ(shelf->Shelf_Item_Total, 14);
    pageNext();
    EXPECT_EQ(shownKinds(), range(11, 14));
    EXPECT_EQ(shelf->Btn_Page_Next->getOpacity(), 150);
    tap(centreOnScreen(shelf->Btn_Page_Prev));
    advanceSeconds(0.4);
    EXPECT_EQ(shownKinds(), range(1, 10));
    EXPECT_EQ(shelf->Btn_Page_Prev->getOpacity(), 150);
}

TEST_F(FoodShelfTest, APageButtonStillPulsingIgnoresTaps)
{
    openKitchenShelf();
    tap(centreOnScreen(shelf->Btn_Page_Next));
    // Tag 10 marks a button in its pulse and tag 1 a button that is ready again.
    EXPECT_EQ(shelf->Btn_Page_Next->getTag(), 10);
    // The turn's input lock ends with the pulse; lifted early, the pulse alone holds the page.
    advanceSeconds(0.15);
    dispatcher()->setEnabled(true);
    tap(centreOnScreen(shelf->Btn_Page_Next));
    EXPECT_EQ(shelf->Shelf_Page, 1) << "a tap inside the pulse turns no page";
    advanceSeconds(0.3);
    EXPECT_EQ(shelf->Btn_Page_Next->getTag(), 1);
    EXPECT_EQ(shelf->Shelf_Page, 1);
}

TEST_F(FoodShelfTest, FiveTapsStockFiveUnitsAndDropFiveCopiesIntoTheBag)
{
    // Starting from 2 shows that taps add to the stock instead of replacing it: 2 + 5 = 7. food()
    // and cntFood, which is indexed by the kind itself, must agree.
    stockFood(7, 2);
    openKitchenShelf();
    for (int i = 0; i < 5; ++i) {
        tap(onShelfItem(7));
        advance();
    }
    EXPECT_EQ(food(7), 7);
    EXPECT_EQ(cntFood[7], 7);
    // Gives the copies time to come to rest. Each then lies at height 370 and somewhere from 120
    // to 170 across, so the check is a range and not a point.
    advanceSeconds(0.6);
    int copies = 0;
    for (Node* child : shelf->Img_Bag_Front->getChildren()) {
        ++copies;
        EXPECT_GE(child->getPositionX(), 120);
        EXPECT_LE(child->getPositionX(), 170);
        EXPECT_FLOAT_EQ(child->getPositionY(), 370);
        EXPECT_EQ(child->getLocalZOrder(), -1);
    }
    EXPECT_EQ(copies, 5);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 5);
}

TEST_F(FoodShelfTest, AStockAtTheIntMaximumStaysThere)
{
    // One more unit would overflow a signed int, which is undefined in C++, so a full stock has to
    // stay as it is.
    stockFood(3, INT_MAX);
    openKitchenShelf();
    tap(onShelfItem(3));
    EXPECT_EQ(food(3), INT_MAX);
}

TEST_F(FoodShelfTest, BagFollowsTheFingerWithinItsRange)
{
    openKitchenShelf();
    Vec2 bag = centreOnScreen(shelf->Img_Bag_Back);
    // The bag's range is given in the shelf's own coordinates, while touches are given in screen
    // coordinates.
    auto onShelf = [this](float x, float y) { return shelf->convertToWorldSpace(Vec2(x, y)); };
    touchDown(bag);
    EXPECT_EQ(shelf->Is_Bag_Dragged, 1);
    touchMove(onShelf(700, 50));
    EXPECT_FLOAT_EQ(shelf->Img_Bag_Back->getPositionX(), 700);
    touchMove(onShelf(880, 50));
    EXPECT_NEAR(shelf->Img_Bag_Front->getPositionX(), 880, 0.01);
    touchMove(onShelf(900, 50));
    EXPECT_NEAR(shelf->Img_Bag_Back->getPositionX(), 880, 0.01) << "past 880 the bag stays";
    touchUp(onShelf(900, 50));
    EXPECT_EQ(shelf->Is_Bag_Dragged, 0);
}

TEST_F(FoodShelfTest, FoodBubblesShowOneOrTwoAmounts)
{
    openKitchenShelf();
    Label* single = shelf->Lbl_Value_Main[0];  // food 1: P 10, P2 0
    EXPECT_EQ(single->getString(), "+10%");
    EXPECT_FALSE(shelf->Lbl_Value_Second[0]->isVisible());
    Size bubble = shelf->Img_Value_Bubble[0]->getContentSize();
    EXPECT_EQ(single->getPosition(), Vec2(bubble.width / 2 + 20, bubble.height / 2 + 5));
    EXPECT_EQ(shelf->Img_Value_Bubble[0]->getFileName(), "Food_Selection_Popup1.png");

    // Food 25 is of type 4 with amounts 35 and 4, so both labels show and the bubble is picture 4.
    // Food 1 is of type 1 with no second amount: one label and picture 1.
    EXPECT_EQ(shelf->Lbl_Value_Main[24]->getString(), "+35%");  // food 25
    EXPECT_EQ(shelf->Lbl_Value_Second[24]->getString(), "+4%");
    EXPECT_TRUE(shelf->Lbl_Value_Second[24]->isVisible());
    EXPECT_EQ(shelf->Img_Value_Bubble[24]->getFileName(), "Food_Selection_Popup4.png");
    EXPECT_EQ(shelf->Lbl_Value_Main[24]->getColor(), Color3B::BLUE);
}

TEST_F(FoodShelfTest, BottleBubblesShowFourBlueAmountsForBottleFiveAndRedLosses)
{
    openBathroomShelf();
    Label* five = shelf->Lbl_Value_Main[4];
    EXPECT_EQ(five->getString(), "100%");
    EXPECT_EQ(five->getColor(), Color3B::BLUE);
    EXPECT_FLOAT_EQ(five->getSystemFontSize(), 15);
    // Bottle 5 acts on all four meters. Lbl_Value_Main shows one amount and these labels the
    // others, together in the one bubble.
    for (Label* all : shelf->Lbl_All_Meters) {
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->getString(), "100%");
        EXPECT_EQ(all->getColor(), Color3B::BLUE);
        EXPECT_EQ(all->getParent(), shelf->Img_Value_Bubble[4]);
    }
    // Bottle 1 has the amount -50; a loss keeps its minus sign and is red, while the gain of
    // bottle 5 has no sign.
    Label* loss = shelf->Lbl_Value_Main[0];
    EXPECT_EQ(loss->getString(), "-50%");
    EXPECT_EQ(loss->getColor(), Color3B::RED);
    EXPECT_EQ(shelf->Img_Value_Bubble[0]->getParent(), shelf->Img_Shelf_Item[0]) << "a bottle's bubble rides on it";
    EXPECT_EQ(shelf->Img_Value_Bubble[4]->getFileName(), "Bottle_Selection_Popup5.png");
}

TEST_F(FoodShelfTest, CloseRebuildsTheTableBeforeItsPulseEnds)
{
    openKitchenShelf();
    ASSERT_EQ(table->Table_Item_Count, 0);
    tap(onShelfItem(4));
    tap(onShelfItem(9));
    advanceSeconds(0.6);
    tap(centreOnScreen(shelf->Btn_Close));
    // The rebuild runs while the shelf is still a child of the table, so it has to leave the shelf
    // in place and let its pulse finish.
    EXPECT_EQ(table->Table_Item_Count, 2) << "rebuilt at the tap";
    EXPECT_NE(plumtuft::test::findByType<FoodSelectionPopup>(table), nullptr) << "still pulsing";
    advanceSeconds(0.25);
    EXPECT_EQ(plumtuft::test::findByType<FoodSelectionPopup>(table), nullptr);
    EXPECT_TRUE(kitchen->Ui_Layer->isVisible());
    EXPECT_EQ(kitchen->Img_Fridge_Bag->getFileName(), "KitchenView_Fridge_Bag_Part3.png");
}

TEST_F(FoodShelfTest, ClosingPutsTheCarouselBackAtItsFirstKind)
{
    for (int kind = 1; kind <= 5; ++kind)
        stockFood(kind, 1);
    kitchen = openKitchen();
    table = kitchen->Food_Table;
    showTable(table);
    tap(centreOnScreen(table->Btn_Table_Next));
    advanceSeconds(0.6);
    // Index 1 puts kind 2 on the first slot. Stocking can change the list of kinds, and an old
    // index would then point at a different kind; closing therefore ends at 0.
    ASSERT_EQ(table->Carousel_Start, 1);
    shelf = FoodSelectionPopup::create();
    table->addChild(shelf, 10000, 222);
    advanceSeconds(1.6);
    tap(centreOnScreen(shelf->Btn_Close));
    EXPECT_EQ(table->Carousel_Start, 0);
    EXPECT_EQ(kindsOnSlots(table), (std::vector<int>{1, 2, 3}));
}

TEST_F(FoodShelfTest, SwallowsEveryTouchSoTheTableBelowFeedsNothing)
{
    stockFood(1, 3);
    kitchen = openKitchen();
    table = kitchen->Food_Table;
    showTable(table);
    // Taken before the shelf covers the table. The later tap goes to the same screen point, where
    // the item still lies beneath.
    Vec2 item = onItem(table, 0);
    shelf = FoodSelectionPopup::create();
    table->addChild(shelf, 10000, 222);
    advanceSeconds(1.6);
    tap(item);
    EXPECT_EQ(food(1), 3);
}

TEST_F(FoodShelfTest, UnderAnotherParentItStocksButReachesNoRoom)
{
    Which_Level = 2;
    // With no table in the scene, the test itself says that the shelf holds foods.
    Is_Food_View_Table = true;
    Scene* scene = Scene::create();
    Layer* stranger = Layer::create();
    scene->addChild(stranger);
    run(scene);
    shelf = FoodSelectionPopup::create();
    stranger->addChild(shelf);
    advanceSeconds(1.6);
    // Having no owner table is a valid state: stocking still works and closing still removes the
    // shelf, while steps that need a table or a room are passed over.
    EXPECT_EQ(shelf->OwnerTable(), nullptr);
    tap(onShelfItem(2));
    EXPECT_EQ(food(2), 1);
    tap(centreOnScreen(shelf->Btn_Close));
    advanceSeconds(0.3);
    EXPECT_EQ(stranger->getChildrenCount(), 0u);
}

} // namespace

// The kitchen: its layout, the first-visit hints, the taps on its props, the
// fridge and cupboard that exclude each other, dust heaps, the bowls and the
// burger from the oven to the cat's mouth.
#include "kitchen_test_support.h"

namespace {

using kitchen_test::KitchenTest;

// Fixture for the kitchen tests: open() builds a kitchen and keeps pointers to it and to its cat
// layer, and the tests then tap or drag in room coordinates turned into screen points. Many props
// keep their state in opacity or tag: 250 means open or switched and 255 closed, while tag 10
// marks something held, placed or running and 1 something idle. leaveRawBurger() and bake() skip
// the long way through bowls and dough for tests that need only the burger.
class KitchenViewTest : public KitchenTest {
protected:
    void SetUp() override
    {
        // The base must be set up first; then need 2, the hungry cat, becomes the default so that
        // food is accepted. A test wanting another need calls setNeed() before open().
        KitchenTest::SetUp();
        setNeed(2);
    }

    // May be called again within a test to enter a second kitchen. room and hud then belong to the
    // new one, so pointers to props of the earlier kitchen should not be carried over.
    KitchenView* open()
    {
        room = openKitchen();
        hud = room->Hud_Layer;
        return room;
    }

    // Takes a point in the room's coordinates; inRoom() turns it into the point a finger would
    // touch.
    void tapRoom(const Vec2& p) { tap(inRoom(room, p)); }

    // A raw burger waiting on the counter, as a finished dough leaves it.
    void leaveRawBurger()
    {
        // Does by hand what the dough popup does at its end; the burger test that goes through the
        // popup finds it at this same spot.
        room->Img_Burger_Raw->setVisible(true);
        room->Img_Burger_Raw->setPosition(Vec2(540 - I5_Width, 180));
    }

    void bake()
    {
        // Low on the burger: the cat at the table covers the room above y 180.
        Vec2 raw = room->Img_Burger_Raw->getPosition();
        // Gripped 10 below its centre, at y 170, the burger itself gets the touch; above y 180 the
        // cat's box would take it. The drop at (0, 260) is over the oven.
        drag(inRoom(room, raw + Vec2(0, -10)), inRoom(room, Vec2(0, 260)), 0.2);
        // Longer than the second for which the oven lamp is lit, so the baked burger can be picked
        // up afterwards.
        advanceSeconds(1.2);
    }

    // The finger point at which the cat's mouth lies in the mouth box.
    Vec2 fingerAtMouth() const { return mouthOnScreen(hud) + Vec2(0, -30); }

    KitchenView* room = nullptr;
    HUDLayer* hud = nullptr;
};

// ---- the scene ---------------------------------------------------------------------

TEST_F(KitchenViewTest, PropsStandAsTheRoomStartsThem)
{
    open();
    EXPECT_EQ(Which_Level, 2);
    EXPECT_EQ(room->Food_Table->getParent(), room);
    EXPECT_EQ(room->Food_Table->getLocalZOrder(), 20);
    // Scale 0 is how the button is put away; it grows to 1 when the fridge opens.
    EXPECT_FLOAT_EQ(room->Btn_Fridge_Food->getScale(), 0);
    EXPECT_EQ(room->Img_Fridge->getPosition(), Vec2(885 + I5_Width, 450));
    EXPECT_EQ(room->Img_Oven->getPosition(), Vec2(120 - I5_Width, 295));
    EXPECT_EQ(room->Img_Cooking_Table->getPosition(), Vec2(512, -800));
    EXPECT_FALSE(room->Img_Burger_Raw->isVisible());
    EXPECT_FALSE(room->Img_Burger_Cooked->isVisible());
    // Unused items are parked at this far-off point rather than hidden, which also keeps them out
    // of reach of touches.
    EXPECT_EQ(room->Img_Table_Item[2]->getPosition(), Vec2(100000, 100000));
    EXPECT_FALSE(room->Prtcl_Steam->isActive());
    EXPECT_FLOAT_EQ(room->Oven_Timer->getPercentage(), 0);
    EXPECT_FALSE(room->Img_Dark->isVisible());
    EXPECT_EQ(room->Img_Dark->getOpacity(), 200);
    for (Sprite* dust : room->Img_Dust)
        EXPECT_TRUE(dust->isVisible());
    EXPECT_EQ(room->Dust_Home_Pos[1], Vec2(740, 140));
}

TEST_F(KitchenViewTest, InputComesOnWhenTheSceneStarts)
{
    // Input is switched off first; otherwise the check would pass without the room doing anything.
    dispatcher()->setEnabled(false);
    open();
    EXPECT_TRUE(dispatcher()->isEnabled());
}

// The hints belong to the visit, not to the room: a second open() in the same test finds them
// without actions and parked far off to the right.
TEST_F(KitchenViewTest, FirstVisitHintsBlinkOnlyOnTheFirstKitchen)
{
    open();
    for (HintAnimation* hint : {room->Hint_Fridge, room->Hint_CupBoard}) {
        Sprite* indicator = hint->Img_Indicator;
        EXPECT_GT(indicator->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(indicator->getRotation(), 90);
        EXPECT_FLOAT_EQ(indicator->getScale(), 0.5f);
        EXPECT_TRUE(indicator->isFlippedY());
    }
    EXPECT_EQ(room->Hint_Fridge->Img_Indicator->getPosition(), Vec2(718 + I5_Width, 470));
    EXPECT_EQ(room->Hint_CupBoard->Img_Indicator->getPosition(), Vec2(382, 650));
    open();
    EXPECT_EQ(room->Hint_Fridge->Img_Indicator->getNumberOfRunningActions(), 0u) << "second kitchen of the visit";
    EXPECT_GE(room->Hint_Fridge->Img_Indicator->getPositionX(), 10000);
}

TEST_F(KitchenViewTest, DustStaysAwayOnceBothHeapsWereBinned)
{
    // Stored before open(), since the room decides about its dust while it is built.
    settings()->setBoolForKey("KitchenViewDirt", true);
    open();
    for (Sprite* dust : room->Img_Dust)
        EXPECT_FALSE(dust->isVisible());
}

// ---- the fridge and the cupboard -----------------------------------------------------------

TEST_F(KitchenViewTest, FridgeOpensTheTableAndPutsTheCatAtIt)
{
    open();
    tap(onNode(room->Img_Fridge));
    // The open state is held in the opacity: 250 open, 255 closed, a difference hardly seen on
    // screen.
    EXPECT_EQ(room->Img_Fridge->getOpacity(), 250);
    EXPECT_TRUE(room->Food_Table->Is_Table_Shown);
    // At tag 10 the cat layer ignores touches on the cat, so it stays at the table; closing sets
    // the tag to 100.
    EXPECT_EQ(hud->Cat_Skeleton->getTag(), 10);
    EXPECT_FLOAT_EQ(hud->Cat_Skeleton->getPositionX(), 500);
    EXPECT_EQ(CurrentState, "Idel_Kitchen");
    EXPECT_EQ(room->Hint_Fridge->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(played("Fridge Open.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(room->Btn_Fridge_Food->getScale(), 1);
    // Opening starts no cool-down, so a tap 0.3 s later already closes the fridge.
    tap(onNode(room->Img_Fridge));
    EXPECT_EQ(room->Img_Fridge->getOpacity(), 255) << "a tap right after opening closes it";
    EXPECT_FALSE(room->Food_Table->Is_Table_Shown);
    EXPECT_EQ(hud->Cat_Skeleton->getTag(), 100);
    EXPECT_EQ(CurrentState, "idel");
    // Closing does start one: a tap after 0.2 s is dropped, and one after 0.6 s opens the fridge
    // again.
    advanceSeconds(0.2);
    tap(onNode(room->Img_Fridge));
    EXPECT_EQ(room->Img_Fridge->getOpacity(), 255) << "closing gives it a 0.5 s cool-down";
    advanceSeconds(0.4);
    tap(onNode(room->Img_Fridge));
    EXPECT_EQ(room->Img_Fridge->getOpacity(), 250);
}

TEST_F(KitchenViewTest, FridgeAndCupboardExcludeEachOther)
{
    open();
    tap(onNode(room->Img_Fridge));
    advanceSeconds(0.3);
    // A single tap does both halves: it closes the fridge with its table and opens the cupboard
    // with its own.
    tap(onNode(room->Img_CupBoard));
    EXPECT_EQ(room->Img_CupBoard->getOpacity(), 250);
    EXPECT_EQ(room->Img_Fridge->getOpacity(), 255);
    EXPECT_FALSE(room->Food_Table->Is_Table_Shown);
    EXPECT_EQ(slotAlpha(hud, "Chef_Cap"), 1) << "the chef's cap at the cooking table";
    // Time enough for the cooking table to slide from y -800 up to 80 and for the fridge's button
    // to shrink away.
    advanceSeconds(0.6);
    EXPECT_EQ(room->Img_Cooking_Table->getPosition(), Vec2(512, 80));
    EXPECT_FLOAT_EQ(room->Btn_Fridge_Food->getScale(), 0);

    // A burger left on the counter shows that closing the cupboard clears it away too.
    leaveRawBurger();
    // The fridge has sounded once already; clearing the log makes the counts below cover only the
    // next tap.
    audioLog().clear();
    tap(onNode(room->Img_Fridge));
    EXPECT_EQ(room->Img_CupBoard->getOpacity(), 255);
    EXPECT_EQ(played("Fridge Open.mp3"), 1);
    EXPECT_EQ(played("Kitchen Door Close.mp3"), 1);
    EXPECT_FALSE(room->Img_Burger_Raw->isVisible());
    EXPECT_EQ(slotAlpha(hud, "Chef_Cap"), 0);
    advanceSeconds(0.6);
    EXPECT_EQ(room->Img_Cooking_Table->getPosition(), Vec2(512, -800));
    EXPECT_TRUE(room->Food_Table->Is_Table_Shown);
}

// Needs 0 and 1 make the cat refuse and needs 2 and 4 please it, whichever of the two tables comes
// up.
TEST_F(KitchenViewTest, CatGreetsTheTableByItsNeed)
{
    struct Greeting {
        int need;
        const char* sound;
        const char* animation;
    };
    for (const Greeting& g : {Greeting{0, "Cat_No.mp3", "No"}, Greeting{1, "Cat_No.mp3", "No"},
                              Greeting{2, "Cat_Happy_2.mp3", "Happy_2"}, Greeting{4, "Cat_Happy_2.mp3", "Happy_2"}}) {
        for (bool fridge : {true, false}) {
            SCOPED_TRACE(std::to_string(g.need) + (fridge ? " fridge" : " cupboard"));
            // The need is stored before the kitchen opens, and the log is cleared after it, so
            // that each of the eight rounds counts only its own greeting.
            setNeed(g.need);
            open();
            audioLog().clear();
            tap(onNode(fridge ? room->Img_Fridge : room->Img_CupBoard));
            advance();
            EXPECT_EQ(played(g.sound), 1);
            EXPECT_EQ(catAnimation(hud), g.animation);
            // 254 marks the cat as busy while the greeting plays.
            EXPECT_EQ(hud->Cat_Skeleton->getOpacity(), 254);
        }
    }
}

// Opening the cupboard swaps the saved cap for the chef's cap, and closing it must bring back
// exactly the saved one. 3 is a valid cap; 9 is out of range and must leave every cap slot empty.
TEST_F(KitchenViewTest, SavedCapComesBackWhenTheCookingTableLeaves)
{
    for (int cap : {3, 9}) {
        SCOPED_TRACE(cap);
        setInt("Character_Dressup_Item2", cap);
        open();
        tap(onNode(room->Img_CupBoard));
        EXPECT_EQ(slotAlpha(hud, "Dressup/Cap/3"), 0) << "the chef's cap replaces it";
        // Waits for the table to come up before the second tap, which closes the cupboard.
        advanceSeconds(0.6);
        tap(onNode(room->Img_CupBoard));
        EXPECT_EQ(slotAlpha(hud, "Chef_Cap"), 0);
        EXPECT_EQ(slotAlpha(hud, "Dressup/Cap/3"), cap == 3 ? 1 : 0) << "a cap outside 1..8 shows none";
        // Checks the other seven slots as well, so that a wrong cap shown beside the right one
        // would be noticed.
        for (int other = 1; other <= 8; ++other) {
            if (other != 3) {
                EXPECT_EQ(slotAlpha(hud, "Dressup/Cap/" + std::to_string(other)), 0);
            }
        }
    }
}

TEST_F(KitchenViewTest, FoodButtonOpensTheShelfOnTheTableOnlyWhileTheFridgeIsOpen)
{
    open();
    // Exactly on the parked button's anchor: the fridge behind it opens, no shelf.
    tap(inRoom(room, room->Btn_Fridge_Food->getPosition()));
    EXPECT_EQ(plumtuft::test::findByType<FoodSelectionPopup>(room), nullptr) << "at scale 0 it holds no point";
    EXPECT_EQ(room->Img_Fridge->getOpacity(), 250);
    // By now the button has grown to full size and takes the tap itself.
    advanceSeconds(0.3);
    tap(onNode(room->Btn_Fridge_Food));
    FoodSelectionPopup* shelf = plumtuft::test::findByType<FoodSelectionPopup>(room);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getParent(), room->Food_Table);
    // Order 1000 sets the fridge's shelf apart from the one opened by the add button; the next
    // test relies on it to tell whose shelf is open.
    EXPECT_EQ(shelf->getLocalZOrder(), 1000);
    EXPECT_EQ(shelf->getTag(), 222);
}

// The add button opens its shelf 1.2 s after the tap, the fridge's button at once.
TEST_F(KitchenViewTest, OneShelfAtATimeTheAddButtonsPendingOpeningFindsTheFridgesShelfOpen)
{
    open();
    tap(onNode(room->Img_Fridge));
    // Gives the table time to come up, so that its add buttons can be tapped.
    advanceSeconds(1.2);
    FoodTableView* table = room->Food_Table;
    ASSERT_TRUE(table->Btn_Add[1]->isVisible()) << "an empty table";
    tap(onNode(table->Btn_Add[1]));
    // The add button's opening is due 1.2 s after its tap. The fridge's button is tapped 0.3 s
    // into that wait, so its shelf is there first.
    advanceSeconds(0.3);
    tap(onNode(room->Btn_Fridge_Food));
    // Counts only direct children of the table, where both kinds of shelf are put.
    auto shelves = [table] {
        int count = 0;
        for (Node* child : table->getChildren())
            count += dynamic_cast<FoodSelectionPopup*>(child) != nullptr;
        return count;
    };
    EXPECT_EQ(shelves(), 1);
    // 2.8 s after the add button's tap, well past its 1.2 s, so an opening that ignored the shelf
    // already there would have shown by now.
    advanceSeconds(2.5);
    ASSERT_EQ(shelves(), 1) << "the pending opening adds no second shelf";
    FoodSelectionPopup* shelf = plumtuft::test::findByType<FoodSelectionPopup>(table);
    EXPECT_EQ(shelf->getLocalZOrder(), 1000) << "the fridge's shelf";
    tap(onNode(shelf->Btn_Close));
    advanceSeconds(0.5);
    EXPECT_EQ(shelves(), 0);
    EXPECT_TRUE(room->Ui_Layer->isVisible());
}

TEST_F(KitchenViewTest, BowlsOnTheShelfArePickedUpOnlyFromTheOpenCupboard)
{
    open();
    tap(onNode(room->Img_CupBoard));
    advanceSeconds(0.6);
    // (800, 500) is away from the table, so the bowl is not placed but sent back to its shelf.
    drag(onNode(room->Img_CupBoard_Item[1]), inRoom(room, Vec2(800, 500)), 0.1);
    EXPECT_FALSE(room->Img_CupBoard_Item[1]->isVisible()) << "in the finger, then flying home";
    EXPECT_EQ(played("Tool back.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_TRUE(room->Img_CupBoard_Item[1]->isVisible());
    EXPECT_EQ(room->Img_Table_Item[1]->getPosition(), Vec2(100000, 100000));
    // Tag 1 means the bowl has no place on the table, 10 that it has been set down there.
    EXPECT_EQ(room->Img_Table_Item[1]->getTag(), 1);
    // The same bowl can be taken again, and set on the table.
    drag(onNode(room->Img_CupBoard_Item[1]), inRoom(room, Vec2(460, 150)), 0.1);
    advanceSeconds(0.3);
    EXPECT_EQ(room->Img_Table_Item[1]->getTag(), 10);
    // The bowl ends at the stored position of the slot with its own number; the drop point only
    // has to be on the table.
    EXPECT_EQ(room->Img_Table_Item[1]->getPosition(), room->Table_Slot_Pos[1]);
    EXPECT_TRUE(room->Img_Table_Item_Shadow[1]->isVisible());
    // A tap elsewhere on the open cupboard closes it; the bowl goes back to the shelf.
    tap(inRoom(room, Vec2(700, 700)));
    EXPECT_EQ(room->Img_CupBoard->getOpacity(), 255);
    EXPECT_TRUE(room->Img_CupBoard_Item[1]->isVisible());
    EXPECT_EQ(room->Img_Table_Item[1]->getTag(), 1);
}

TEST_F(KitchenViewTest, FourthBowlOpensTheDoughPopupInsideASecondOfNoInput)
{
    open();
    tap(onNode(room->Img_CupBoard));
    advanceSeconds(0.6);
    for (int k = 0; k < 3; ++k) {
        // The first three bowls are dropped at x 300, 450 and 600, with 0.3 s between them to
        // settle.
        drag(onNode(room->Img_CupBoard_Item[k]), inRoom(room, Vec2(300 + 150 * k, 100)), 0.1);
        advanceSeconds(0.3);
    }
    EXPECT_EQ(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr) << "three do nothing more";
    EXPECT_TRUE(dispatcher()->isEnabled());
    drag(onNode(room->Img_CupBoard_Item[3]), inRoom(room, Vec2(750, 100)), 0.1);
    EXPECT_FALSE(dispatcher()->isEnabled());
    // Counted in frames of 1/60 s: after 17 there is no popup yet, and the 18th makes 0.3 s.
    advance(17);
    EXPECT_EQ(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr);
    advance();
    Kitchen_BurgurView* popup = plumtuft::test::findByType<Kitchen_BurgurView>(room);
    ASSERT_NE(popup, nullptr) << "0.3 s after the drop";
    EXPECT_EQ(popup->getLocalZOrder(), 100000);
    EXPECT_EQ(popup->getTag(), 2373);
    // 18 + 41 = 59 frames keep input off, and the 60th completes the second. Input stays off past
    // the popup's appearance, so no stray touch reaches it while it opens.
    advance(41);
    EXPECT_FALSE(dispatcher()->isEnabled());
    advance();
    EXPECT_TRUE(dispatcher()->isEnabled()) << "1 s after the drop";
}

// ---- the other props -------------------------------------------------------------------------

TEST_F(KitchenViewTest, LightSwitchDarkensTheRoomWithACoolDown)
{
    open();
    tap(onNode(room->Img_Light_Switch));
    EXPECT_TRUE(room->Img_Dark->isVisible());
    // Like the fridge, the switch keeps its state in its opacity: 250 while the room is dark.
    EXPECT_EQ(room->Img_Light_Switch->getOpacity(), 250);
    EXPECT_EQ(played("light off.mp3"), 1);
    advance();
    std::string angry = catAnimation(hud);
    // The cat's answer is drawn at random from two, so either is accepted, here and for the light
    // coming on.
    EXPECT_TRUE(angry == "Angry_3" || angry == "Angry_Look_Around") << angry;
    tap(onNode(room->Img_Light_Switch));
    EXPECT_TRUE(room->Img_Dark->isVisible()) << "still cooling down";
    // Lets the cool-down run out; the tap before it came only one frame after the first and was
    // dropped.
    advanceSeconds(0.5);
    tap(onNode(room->Img_Light_Switch));
    EXPECT_FALSE(room->Img_Dark->isVisible());
    EXPECT_EQ(played("light on.mp3"), 1);
    advance();
    std::string calm = catAnimation(hud);
    EXPECT_TRUE(calm == "Hi" || calm == "Bath_Idle_Eye_Close") << calm;
}

// The jars start 0.2 s apart and the order wraps round, so tapping index 1 gives 1, 2, 0. At 0.1,
// 0.3 and 0.5 s the next jar has just left the shelf, and the one after it still stands.
TEST_F(KitchenViewTest, JarsHopInTurnFromTheTappedOne)
{
    open();
    tap(onNode(room->Img_Jar[1]));
    advanceSeconds(0.1);
    Vec2 shelf(0, 605);
    EXPECT_GT(room->Img_Jar[1]->getPositionY(), shelf.y) << "the tapped jar first";
    EXPECT_FLOAT_EQ(room->Img_Jar[2]->getPositionY(), shelf.y);
    advanceSeconds(0.2);
    EXPECT_GT(room->Img_Jar[2]->getPositionY(), shelf.y);
    EXPECT_FLOAT_EQ(room->Img_Jar[0]->getPositionY(), shelf.y);
    advanceSeconds(0.2);
    EXPECT_GT(room->Img_Jar[0]->getPositionY(), shelf.y);
    // Two seconds after the tap every hop is over and the jars stand at their old height.
    advanceSeconds(1.5);
    for (Sprite* jar : room->Img_Jar)
        EXPECT_FLOAT_EQ(jar->getPositionY(), shelf.y);
}

TEST_F(KitchenViewTest, CounterDoorsToggleButTheFifthNeverDoes)
{
    open();
    for (int d = 0; d < KitchenView::kDoors; ++d) {
        SCOPED_TRACE(d + 1);
        Sprite* door = room->Img_Platform_Door[d];
        // Away from the oven and the counter items that lie over some doors.
        Vec2 low = door->getPosition() + Vec2(0, -40);
        tapRoom(low);
        // The first four doors use 250 for open; the fifth takes the tap but stays at 255.
        EXPECT_EQ(door->getOpacity(), d < 4 ? 250 : 255);
        if (d == 0) {
            EXPECT_EQ(door->getFileName(), "KitchenView_BgItem_Platform_Door_Open2.png");
        }
        // No time passes between the two taps, so unlike the oven and the light switch the doors
        // have no cool-down.
        tapRoom(low);
        EXPECT_EQ(door->getOpacity(), 255) << "busy or not, a second tap closes it";
    }
}

TEST_F(KitchenViewTest, OvenOpensAndClosesWithACoolDown)
{
    open();
    tap(onNode(room->Img_Oven));
    EXPECT_EQ(room->Img_Oven->getOpacity(), 250);
    EXPECT_EQ(room->Img_Oven_Door->getFileName(), "KitvhenView_Oven_Part3.png");
    // Sent at once, this tap falls into the cool-down and leaves the oven open; the one 0.5 s
    // later closes it.
    tap(onNode(room->Img_Oven));
    EXPECT_EQ(room->Img_Oven->getOpacity(), 250);
    advanceSeconds(0.5);
    tap(onNode(room->Img_Oven));
    EXPECT_EQ(room->Img_Oven->getOpacity(), 255);
    // Part3 is the open door and Part2 the closed one; the raw burger's preview swaps the same two
    // pictures.
    EXPECT_EQ(room->Img_Oven_Door->getFileName(), "KitvhenView_Oven_Part2.png");
}

// ---- the touch chain --------------------------------------------------------------------------

TEST_F(KitchenViewTest, WhileATopBarButtonPressesNoPropReacts)
{
    std::string spot = "IsDayChangedLevel21";
    // Stored before open(), so that a dirt spot is there to be tapped.
    settings()->setBoolForKey(spot.c_str(), true);
    open();
    // A running action on the button is what counts as being pressed, so a plain 0.5 s delay can
    // play that part. While it lasts, neither the dirt nor the oven may react.
    room->Ui_Layer->Btn_Hospital->runAction(DelayTime::create(0.5f));
    tap(onNode(room->Dirt_Layer->Img_Dirt[0]));
    tap(onNode(room->Img_Oven));
    EXPECT_TRUE(room->Dirt_Layer->Img_Dirt[0]->isVisible());
    EXPECT_EQ(room->Img_Oven->getOpacity(), 255);
    advanceSeconds(0.6);
    tap(onNode(room->Img_Oven));
    EXPECT_EQ(room->Img_Oven->getOpacity(), 250);
}

TEST_F(KitchenViewTest, DirtTakesTheTouchBeforeAnyProp)
{
    // This key puts the dirt sheet over the oven, so both lie under the same tap.
    settings()->setBoolForKey("IsDayChangedLevel26", true);
    open();
    ASSERT_TRUE(room->Dirt_Layer->Img_Dirt_Sheet->isVisible());
    tap(onNode(room->Img_Oven));
    EXPECT_FALSE(room->Dirt_Layer->Img_Dirt_Sheet->isVisible());
    // The default passed is true, so false can only come from a value that wiping the sheet has
    // stored, not from a missing key.
    EXPECT_FALSE(settings()->getBoolForKey("IsDayChangedLevel26", true));
    EXPECT_EQ(room->Img_Oven->getOpacity(), 255) << "the sheet took that tap";
}

TEST_F(KitchenViewTest, CatBoxAboveY180HidesThePropsBeneath)
{
    open();
    leaveRawBurger();
    Vec2 cat = hud->Cat_Skeleton->getPosition();
    // Makes sure the cat's box, 100 to each side, reaches x 408, which is the burger's x: 540 -
    // 132. Without that overlap the two touches would prove nothing.
    ASSERT_LT(cat.x - 100, 408);
    tapRoom(Vec2(408, 181));
    EXPECT_NE(room->Img_Burger_Raw->getTag(), 10) << "above 180 the cat layer has the touch";
    advanceSeconds(0.1);
    // One unit lower than the tap before, and now the burger gets the touch. The finger stays down
    // because tag 10 lasts only while it is held.
    touchDown(inRoom(room, Vec2(408, 180)));
    EXPECT_EQ(room->Img_Burger_Raw->getTag(), 10);
    touchUp(inRoom(room, Vec2(408, 180)));
}

// The wait starts with the tap on the fridge, the last touch here: at 19.5 s the mood is
// unchanged, and by 20.1 s it is "sad".
TEST_F(KitchenViewTest, CatGetsSadTwentySecondsAfterTheLastTouchAtTheTable)
{
    open();
    tap(onNode(room->Img_Fridge));
    advanceSeconds(19.5);
    EXPECT_NE(CurrentState, "sad");
    advanceSeconds(0.6);
    EXPECT_EQ(CurrentState, "sad");
}

// ---- dust ---------------------------------------------------------------------------------------

TEST_F(KitchenViewTest, DustIntoTheBinAndTheNextKitchenIsClean)
{
    open();
    Vec2 bin = room->Img_Dustbin_Back->getPosition();
    // 80 below the bin's centre is still on the bin, so the heap dropped there counts as binned.
    drag(onNode(room->Img_Dust[0]), inRoom(room, bin + Vec2(0, -80)), 0.2);
    EXPECT_EQ(played("Cat_Happy_6.mp3"), 1);
    advance();
    EXPECT_EQ(catAnimation(hud), "Happy_6");
    // 250 marks a binned heap. The saved flag stays false until the second one is in as well.
    EXPECT_EQ(room->Img_Dust[0]->getOpacity(), 250);
    EXPECT_FALSE(settings()->getBoolForKey("KitchenViewDirt"));
    // After the drop the heap shrinks to nothing while moving to the bin's own position.
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(room->Img_Dust[0]->getScale(), 0);
    EXPECT_EQ(room->Img_Dust[0]->getPosition(), bin);
    // Dropped so that its box meets the bin's, wherever the finger is.
    Size dust = room->Img_Dust[1]->getContentSize();
    // Half the bin's width plus half the heap's, less 5, leaves the two boxes overlapping by 5
    // units. With a bin 100 and a heap 60 wide the finger would be 75 from the bin's centre,
    // outside it.
    drag(onNode(room->Img_Dust[1]), inRoom(room, bin + Vec2(room->Img_Dustbin_Back->getContentSize().width / 2 +
                                                                 dust.width / 2 - 5, -80)),
         0.2);
    EXPECT_TRUE(settings()->getBoolForKey("KitchenViewDirt"));
    open();
    EXPECT_FALSE(room->Img_Dust[0]->isVisible());
    EXPECT_FALSE(room->Img_Dust[1]->isVisible());
}

TEST_F(KitchenViewTest, DustFedToTheCatIsSpatOutOntoTheFloor)
{
    for (int needNow : {1, 3}) {
        SCOPED_TRACE(needNow);
        setNeed(needNow);
        open();
        // A cat that walked about would move its mouth away from the point worked out for the
        // finger.
        tap(onNode(room->Img_Fridge));  // the cat stands still at the table
        advanceSeconds(0.6);
        drag(onNode(room->Img_Dust[0]), fingerAtMouth(), 0.2);
        advance();
        EXPECT_EQ(catAnimation(hud), "Eat_Page_and_dust_Sad") << "whatever the need";
        // The length is read from the animation, so the wait below follows it if the animation
        // changes.
        float d = hud->getAnimationDuration("Eat_Page_and_dust_Sad");
        advanceSeconds(0.3);
        EXPECT_FLOAT_EQ(room->Img_Dust[0]->getScale(), 0) << "in the mouth";
        // The heap comes back only when the eating animation is over: full size, at its own floor
        // height, but under the cat instead of at its old place.
        advanceSeconds(d);
        EXPECT_FLOAT_EQ(room->Img_Dust[0]->getScale(), 1);
        EXPECT_FLOAT_EQ(room->Img_Dust[0]->getPositionY(), room->Dust_Home_Pos[0].y);
        EXPECT_FLOAT_EQ(room->Img_Dust[0]->getPositionX(), hud->Cat_Skeleton->getPositionX());
    }
}

// ---- the hover at the mouth ------------------------------------------------------------

bool timerRuns(KitchenView* room)
{
    // The hover timer runs as an action on the background. Anything else running there would count
    // too, which is why the tests first assert that nothing does.
    return room->Img_Bg->getNumberOfRunningActions() > 0;
}

// A dust heap at the mouth: "Eat_Idle" for the 10 s timer; away from it "No",
// with the 10 s timer started again at each move away.
TEST_F(KitchenViewTest, DustHoveringAtTheMouthPlaysEatIdleAndAwayFromItNoForTenSeconds)
{
    open();
    tap(onNode(room->Img_Fridge));  // the cat stands still at the table
    advanceSeconds(0.6);
    // Without this, an action left over from opening the fridge could pass for the hover timer.
    ASSERT_FALSE(timerRuns(room));
    touchDown(onNode(room->Img_Dust[0]));
    touchMove(fingerAtMouth());
    advance();
    EXPECT_EQ(catAnimation(hud), "Eat_Idle");
    EXPECT_TRUE(timerRuns(room));
    touchMove(inRoom(room, Vec2(860, 400)));
    advance();
    EXPECT_EQ(catAnimation(hud), "No");
    // The finger is held still, as another move away would start the ten seconds again. One frame
    // and 9.8 s later the timer still runs; 0.3 s more ends it.
    advanceSeconds(9.8);
    EXPECT_TRUE(timerRuns(room)) << "a 10 s timer";
    advanceSeconds(0.3);
    EXPECT_FALSE(timerRuns(room));
    touchUp(inRoom(room, Vec2(860, 400)));
}

// The baked burger at the mouth of a hungry cat: "Eat_Idle"; away, the hover just ends.
TEST_F(KitchenViewTest, BakedBurgerHoveringAtTheMouthPlaysEatIdleAndAwayEndsIt)
{
    open();
    tap(onNode(room->Img_Fridge));
    advanceSeconds(0.6);
    leaveRawBurger();
    bake();
    advanceSeconds(2.5);  // the oven door's pending opening is over
    ASSERT_FALSE(timerRuns(room));
    touchDown(onNode(room->Img_Burger_Cooked));
    touchMove(fingerAtMouth());
    advance();
    EXPECT_EQ(catAnimation(hud), "Eat_Idle");
    EXPECT_TRUE(timerRuns(room));
    touchMove(inRoom(room, Vec2(860, 400)));
    // Unlike with a dust heap, no "No" follows and no new ten seconds start: the timer stops with
    // the move itself.
    EXPECT_FALSE(timerRuns(room));
    EXPECT_NE(catAnimation(hud), "Eat_Idle") << "the cat's tracks are cleared";
    EXPECT_NE(catAnimation(hud), "No");
    // 255 shows the cat is free again for its next animation.
    EXPECT_EQ(hud->Cat_Skeleton->getOpacity(), 255);
    touchUp(inRoom(room, Vec2(860, 400)));
}

TEST_F(KitchenViewTest, DustDroppedElsewhereFallsToItsFloor)
{
    open();
    drag(onNode(room->Img_Dust[1]), inRoom(room, Vec2(860, 400)), 0.2);
    EXPECT_EQ(played("Tool back.mp3"), 1);
    advanceSeconds(0.3);
    // Only the height changes after the drop: x stays at 860 and y falls to 140, this heap's
    // floor.
    EXPECT_EQ(room->Img_Dust[1]->getPosition(), Vec2(860, 140));
    EXPECT_EQ(room->Img_Dust[1]->getLocalZOrder(), 5);
}

// With the cupboard open a touch may also pick up a bowl, and heaps and bowls are tracked by
// separate numbers. The heap must not be taken for the bowl of the same index.
TEST_F(KitchenViewTest, DustPickedUpWithTheCupboardOpenIsStillADustHeap)
{
    open();
    tap(onNode(room->Img_CupBoard));
    advanceSeconds(0.6);
    Vec2 bowlBefore = room->Img_Table_Item[0]->getPosition();
    Vec2 bin = room->Img_Dustbin_Back->getPosition();
    drag(onNode(room->Img_Dust[0]), inRoom(room, bin + Vec2(0, -80)), 0.2);
    EXPECT_EQ(room->Img_Table_Item[0]->getPosition(), bowlBefore) << "no bowl follows the finger";
    EXPECT_EQ(room->Img_Dust[0]->getOpacity(), 250) << "the heap went into the bin";
    // Both numbers are back at 0, which means nothing is held.
    EXPECT_EQ(room->Drag_Item, 0);
    EXPECT_EQ(room->Drag_Dust, 0);
}

// A cancelled touch has to end the drag as a release does: the held number is cleared, the top bar
// is visible and the heap falls to the floor. Otherwise the next touch would find a drag still
// going on.
TEST_F(KitchenViewTest, CancelledTouchDropsTheDustHeap)
{
    open();
    Vec2 start = onNode(room->Img_Dust[1]);
    touchDown(start);
    touchMove(inRoom(room, Vec2(860, 400)));
    touchCancel(inRoom(room, Vec2(860, 400)));
    EXPECT_EQ(room->Drag_Dust, 0);
    EXPECT_TRUE(room->Ui_Layer->isVisible());
    advanceSeconds(0.3);
    EXPECT_EQ(room->Img_Dust[1]->getPosition(), Vec2(860, 140));
}

// ---- the burger -------------------------------------------------------------------------------

TEST_F(KitchenViewTest, RawBurgerOverTheClosedOvenPreviewsTheOpenDoor)
{
    open();
    leaveRawBurger();
    touchDown(onNode(room->Img_Burger_Raw));
    // Over the oven the door switches to its open picture before anything is dropped, and moving
    // away puts the closed one back.
    touchMove(inRoom(room, Vec2(0, 260)));
    EXPECT_EQ(room->Img_Oven_Door->getFileName(), "KitvhenView_Oven_Part3.png");
    touchMove(inRoom(room, Vec2(300, 100)));
    EXPECT_EQ(room->Img_Oven_Door->getFileName(), "KitvhenView_Oven_Part2.png");
    touchUp(inRoom(room, Vec2(300, 100)));
    EXPECT_EQ(played("Tool back.mp3"), 1);
    // Covers the flight back to the counter, after which tag 1 says the burger can be picked up
    // again.
    advanceSeconds(0.3);
    EXPECT_EQ(room->Img_Burger_Raw->getPosition(), Vec2(540 - I5_Width, 180));
    EXPECT_EQ(room->Img_Burger_Raw->getTag(), 1);
}

TEST_F(KitchenViewTest, BakedBurgerIsEatenOnceForTenAndTen)
{
    // Both values are stored before open(), which reads them into the bars.
    setMeter(2, 20);
    settings()->setFloatForKey("MainProgress", 30);
    open();
    tap(onNode(room->Img_Fridge));  // the cat at the table
    advanceSeconds(0.6);
    leaveRawBurger();
    bake();
    EXPECT_TRUE(room->Img_Burger_Cooked->isVisible());
    EXPECT_EQ(room->Img_Oven->getOpacity(), 250);
    // Tag 10 marks the steam as on; eating the burger sets it to 1.
    EXPECT_EQ(room->Prtcl_Steam->getTag(), 10);
    EXPECT_FLOAT_EQ(room->Oven_Timer->getPercentage(), 100);
    EXPECT_EQ(room->Img_Oven_Lamp->getFileName(), "KitvhenView_Oven_Part6.png") << "lit for 1 s, then off";
    // The gain is measured from what the bars show just before the meal and not from 20 and 30, so
    // a change since the kitchen opened does not enter into it.
    float shown2 = room->Ui_Layer->Level_Progress[1]->getPercentage();
    float shownMain = room->Ui_Layer->Main_Progress->getPercentage();
    drag(onNode(room->Img_Burger_Cooked), fingerAtMouth(), 0.2);
    EXPECT_NEAR(meter(2), shown2 + 10, 0.05);
    EXPECT_NEAR(mainBar(), shownMain + 10, 0.05);
    // The meal also ends the baking: the timer goes back from 100 to 0 and the steam stops.
    EXPECT_FLOAT_EQ(room->Oven_Timer->getPercentage(), 0);
    EXPECT_EQ(room->Prtcl_Steam->getTag(), 1);
    EXPECT_EQ(played("Cat_Eat_Happy.mp3"), 1);
    advance();
    EXPECT_EQ(catAnimation(hud), "Eat_Happy");
    // Lets the eating finish, so that the second drag fails because the burger is gone and not
    // because the cat is busy.
    advanceSeconds(2.5);
    float after = meter(2);
    drag(onNode(room->Img_Burger_Cooked), fingerAtMouth(), 0.2);
    EXPECT_FLOAT_EQ(meter(2), after) << "the eaten burger is gone";
}

TEST_F(KitchenViewTest, BakedBurgerAtTheMouthOfACatNotHungryGoesBackToTheOven)
{
    // Need 1 is a cat that is not hungry: it answers "No" while the burger hovers, and releasing
    // it at the mouth feeds nothing.
    setNeed(1);
    open();
    tap(onNode(room->Img_Fridge));
    advanceSeconds(0.6);
    leaveRawBurger();
    bake();
    float before = meter(2);
    touchDown(onNode(room->Img_Burger_Cooked));
    touchMove(fingerAtMouth());
    advance();
    EXPECT_EQ(catAnimation(hud), "No");
    touchUp(fingerAtMouth());
    EXPECT_FLOAT_EQ(meter(2), before);
    advanceSeconds(0.3);
    // The burger returns to its place in the oven and is not lost, so it can be offered again.
    EXPECT_EQ(room->Img_Burger_Cooked->getPosition(), Vec2(125 - I5_Width, 270));
}

TEST_F(KitchenViewTest, ASecondBurgerOfTheVisitCanBeBakedAndEatenToo)
{
    open();
    for (int burger = 1; burger <= 2; ++burger) {
        SCOPED_TRACE(burger);
        // Goes the whole way through the bowls and the dough popup, because what the first round
        // leaves behind is what could spoil the second.
        Kitchen_BurgurView* popup = setOutTheBowls(room);
        ASSERT_NE(popup, nullptr);
        makeDough(popup);
        EXPECT_TRUE(room->Img_Burger_Raw->isVisible());
        EXPECT_EQ(room->Img_Burger_Raw->getPosition(), Vec2(540 - I5_Width, 180));
        // Time for the finished popup to leave the room; it would otherwise lie over the oven and
        // the counter.
        advanceSeconds(2.5);
        EXPECT_EQ(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr);
        bake();
        // In the second round these lines show that the eaten burger's node was brought back to
        // full size and to its place.
        EXPECT_FLOAT_EQ(room->Img_Burger_Cooked->getScale(), 1);
        EXPECT_EQ(room->Img_Burger_Cooked->getPosition(), Vec2(125 - I5_Width, 270));
        float before = meter(2);
        drag(onNode(room->Img_Burger_Cooked), fingerAtMouth(), 0.2);
        // Asks for more than 9 rather than exactly 10, so a small drop in the meter during the
        // round does not matter.
        EXPECT_GT(meter(2), before + 9);
        advanceSeconds(2.5);
        // The cupboard is still open with the bowls back on its shelf for the next dough.
        if (burger == 1) {
            // A tap on a free part of the open cupboard closes it, and 0.6 s outlasts its
            // cool-down, so the next round can open it afresh.
            tap(inRoom(room, Vec2(700, 700)));
            advanceSeconds(0.6);
        }
    }
}

} // namespace

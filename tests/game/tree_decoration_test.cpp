// The tree decoration: tools, pages and variants, ornaments made, dragged and
// restored, the cool-down, and the picture written on closing and shown by
// the living room.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "livingroom_test_support.h"
#include "platform/render/image.h"

namespace {

namespace fs = std::filesystem;
using living_test::LivingRoomTest;

// Opens the tree layer over the living room and works it by taps. The tree pointer is replaced on
// each opening and cleared by close, so a test must open the tree before it uses the helpers that
// read it.
class TreeDecorationTest : public LivingRoomTest {
protected:
    Tree_DecorationView* openedTree()
    {
        open();
        tree = openTree();
        advance();
        return tree;
    }

    // Opens the room again and its tree (a new visit).
    Tree_DecorationView* reopenTree()
    {
        // Sprites fetched from the earlier tree belong to that visit; after this call a test looks
        // its ornaments up again by tag.
        reopen();
        tree = openTree();
        advance();
        return tree;
    }

    void tapTree(Node* node) { tapNode(node); }
    // Tools are numbered from 1 and the buttons from 0, so tool 6 is Btn_Tool[5]. The wait lets
    // the slots settle before a test reads them.
    void chooseTool(int tool)
    {
        tapTree(tree->Btn_Tool[tool - 1]);
        advanceSeconds(0.35);
    }
    // The 0.55 s wait outlasts the 0.5 s cool-down that follows a choice; without it a second
    // choice made straight afterwards would be ignored. Variants 6 to 10 stand on the second page,
    // which the caller must turn to first.
    void chooseVariant(int variant)
    {
        tapTree(tree->Btn_Variant[variant - 1]);
        advanceSeconds(0.55);
    }
    // The layer leaves the room 0.2 s after the press, so after 0.3 s the pointer must not be used
    // again and is cleared.
    void close()
    {
        tapTree(tree->Btn_Close);
        advanceSeconds(0.3);
        tree = nullptr;
    }
    // Gives null when no child has the tag, and also when the child is not a sprite.
    Sprite* ornament(int tag) { return dynamic_cast<Sprite*>(tree->getChildByTag(tag)); }

    // A solid square PNG under the name, found before the placeholders.
    void solidImage(const std::string& name, uint8_t r, uint8_t g, uint8_t b, int side = 60)
    {
        RgbaImage image;
        // With the default side of 60 the loop appends 3600 pixels of four bytes, red, green, blue
        // and full alpha.
        image.width = image.height = side;
        for (int i = 0; i < side * side; ++i)
            image.pixels.insert(image.pixels.end(), {r, g, b, 255});
        const std::string dir = writableDir() + "art/";
        fs::create_directories(dir);
        ASSERT_TRUE(savePng(image, dir + name));
        // The folder goes to the front of the search order. The purge after it drops file lookups
        // already made, which could otherwise still lead to the placeholder of the same name.
        FileUtils::getInstance()->addSearchPath(dir, true);
        FileUtils::getInstance()->purgeCachedEntries();
    }

    // The picture's pixel at a point of the layer's space (y up).
    static const uint8_t* pixelAt(const RgbaImage& picture, const Vec2& p)
    {
        // Image rows run from the top and layer points from the bottom, so in a picture 768 high
        // the point y 5 is row 762. Fractions are cut off, and the point must lie inside the
        // picture.
        return picture.at(int(p.x), picture.height - 1 - int(p.y));
    }

    // Null until a test opens the tree, and again after close.
    Tree_DecorationView* tree = nullptr;
};

TEST_F(TreeDecorationTest, OpensOverTheRoomQuietingTheCatAndTakingEveryTouch)
{
    openedTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getParent(), room);
    EXPECT_EQ(tree->getLocalZOrder(), 10000);
    EXPECT_EQ(tree->getTag(), 2373);
    EXPECT_TRUE(IstreeViewOpened);
    // A tap on the window beneath the open layer leaves the window alone.
    const int picture = room->Img_Window->getTag();
    // The tag read before the tap stands for the window's state; had the touch passed through the
    // tree layer, the tag would have changed.
    tapNode(room->Img_Window);
    EXPECT_EQ(room->Img_Window->getTag(), picture);
}

TEST_F(TreeDecorationTest, FreshStoreShowsTheBaseOnlyAndToolOnesFiveSlots)
{
    openedTree();
    Sprite* base = tree->Img_Fixed_Deco[0];
    EXPECT_TRUE(base->isVisible());
    // With nothing stored, tool 1 falls back to its variant 5, while the other fixed tools stay
    // hidden.
    EXPECT_EQ(base->getFileName(), "Tree_Deco_Tool1_UseItem5.png");
    for (int tool : {2, 3, 4, 7})
        EXPECT_FALSE(tree->Img_Fixed_Deco[tool - 1]->isVisible()) << "tool " << tool;
    // Tools 5 and 6 make loose ornaments instead of one fixed decoration, so their two entries
    // hold no sprite. That is why the loop above skips them.
    EXPECT_EQ(tree->Img_Fixed_Deco[4], nullptr);
    EXPECT_EQ(tree->Img_Fixed_Deco[5], nullptr);
    EXPECT_EQ(tree->getChildByTag(10001), nullptr);
    EXPECT_EQ(tree->Next_Tag, 10001);
    for (int v = 1; v <= 10; ++v) {
        // There are ten slots for whichever tool is chosen; a slot that is not on the current page
        // is scaled to 0 rather than removed.
        Sprite* slot = tree->Btn_Variant[v - 1];
        if (v <= 5) {
            EXPECT_EQ(slot->getFileName(), "Tree_Deco_Tool1_Item" + std::to_string(v) + ".png");
            EXPECT_FLOAT_EQ(slot->getScale(), 1);
        } else {
            EXPECT_FLOAT_EQ(slot->getScale(), 0) << "slot " << v;
        }
    }
    // Opacity 150 marks an arrow that leads nowhere and 255 one that turns the page. Tool 1 has a
    // single page, so both are dim.
    EXPECT_EQ(tree->Btn_Page_Next->getOpacity(), 150);
    EXPECT_EQ(tree->Btn_Page_Prev->getOpacity(), 150);
    EXPECT_EQ(tree->Img_Tree_Shadow->getPosition(), Vec2(503, 160));
}

TEST_F(TreeDecorationTest, ToolSixPagesThroughItsTenVariants)
{
    openedTree();
    chooseTool(6);
    // Tool 6 shows its ornament pictures themselves on the slots, whereas tool 1 has separate
    // "Item" pictures for them.
    EXPECT_EQ(tree->Btn_Variant[0]->getFileName(), "Tree_Deco_Tool6_UseItem1.png");
    EXPECT_EQ(tree->Btn_Page_Next->getOpacity(), 255);
    EXPECT_EQ(tree->Btn_Page_Prev->getOpacity(), 150);

    tapTree(tree->Btn_Page_Next);
    advanceSeconds(0.35);
    // Heights of slots 6 to 10 from top to bottom, so slot 8 is looked up as pageTwoY[2].
    const float pageTwoY[] = {645, 535, 425, 315, 225};
    for (int v = 6; v <= 10; ++v) {
        Sprite* slot = tree->Btn_Variant[v - 1];
        EXPECT_FLOAT_EQ(slot->getScale(), 1) << "slot " << v;
        EXPECT_FLOAT_EQ(slot->getPositionY(), pageTwoY[v - 6]);
        EXPECT_EQ(slot->getFileName(), "Tree_Deco_Tool6_UseItem" + std::to_string(v) + ".png");
    }
    for (int v = 1; v <= 5; ++v)
        EXPECT_FLOAT_EQ(tree->Btn_Variant[v - 1]->getScale(), 0) << "slot " << v;
    EXPECT_EQ(tree->Btn_Page_Next->getOpacity(), 150);
    EXPECT_EQ(tree->Btn_Page_Prev->getOpacity(), 255);

    // The disabled arrow does nothing; the other one turns back.
    tapTree(tree->Btn_Page_Next);
    advanceSeconds(0.35);
    // Still on page two: the tap on the dim arrow neither went further nor wrapped round to page
    // one.
    EXPECT_FLOAT_EQ(tree->Btn_Variant[5]->getScale(), 1);
    tapTree(tree->Btn_Page_Prev);
    advanceSeconds(0.35);
    EXPECT_FLOAT_EQ(tree->Btn_Variant[0]->getScale(), 1);
    EXPECT_FLOAT_EQ(tree->Btn_Variant[5]->getScale(), 0);
    EXPECT_EQ(tree->Btn_Page_Next->getOpacity(), 255);

    // Tool 4 has four variants: slot 5 is gone and there is no second page.
    chooseTool(4);
    EXPECT_FLOAT_EQ(tree->Btn_Variant[4]->getScale(), 0);
    EXPECT_EQ(tree->Btn_Page_Next->getOpacity(), 150);
}

// One choice of a fixed decoration. Tools 5 and 6 have no rows, because their choices make
// ornaments and are tested on their own.
struct VariantCase {
    int tool;
    int variant;
    Vec2 shadow;  // where the tree's shadow stands after the choice
};

TEST_F(TreeDecorationTest, AVariantIsStoredAndShownAndToolOneMovesTheShadow)
{
    // Just the two tool 1 rows move the shadow. The 3, 7 row is there for a variant on the second
    // page.
    const VariantCase cases[] = {
        {1, 2, Vec2(513, 142)}, {1, 4, Vec2(528, 120)}, {2, 3, Vec2(503, 160)},
        {3, 7, Vec2(503, 160)}, {4, 1, Vec2(503, 160)}, {7, 5, Vec2(503, 160)},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool) + " variant " + std::to_string(c.variant));
        // Clears tool 1's choice before the tree opens. Otherwise variant 4 from the second row
        // would carry over, and the later rows would not find the shadow at (503, 160).
        settings()->setIntegerForKey("Tree_Deco_Use_Item_Tool1", 0);
        // The room does not exist on the first pass, so that pass opens it and the later ones
        // start a new visit.
        if (room)
            reopenTree();
        else
            openedTree();
        chooseTool(c.tool);
        // Counted after the tool is chosen, so the one extra sound below can come from the variant
        // alone.
        const int sparkles = played("Sparkle 4.mp3");
        if (c.variant > 5) {
            tapTree(tree->Btn_Page_Next);
            advanceSeconds(0.35);
        }
        chooseVariant(c.variant);
        EXPECT_EQ(storedInt("Tree_Deco_Use_Item_Tool" + std::to_string(c.tool)), c.variant);
        Sprite* deco = tree->Img_Fixed_Deco[c.tool - 1];
        EXPECT_TRUE(deco->isVisible());
        EXPECT_EQ(deco->getFileName(),
                  "Tree_Deco_Tool" + std::to_string(c.tool) + "_UseItem" + std::to_string(c.variant) + ".png");
        EXPECT_EQ(tree->Img_Tree_Shadow->getPosition(), c.shadow);
        EXPECT_EQ(played("Sparkle 4.mp3"), sparkles + 1) << "the sparkle burst at the decoration";
    }
}

TEST_F(TreeDecorationTest, ReopenedTreeShowsTheStoredDecorationsAndTheShadowUnderTheBase)
{
    // The choices go into the store before the tree opens, because this test covers what opening
    // restores.
    settings()->setIntegerForKey("Tree_Deco_Use_Item_Tool1", 2);
    settings()->setIntegerForKey("Tree_Deco_Use_Item_Tool2", 3);
    // A variant the tool does not have reads as none.
    settings()->setIntegerForKey("Tree_Deco_Use_Item_Tool4", 5);
    openedTree();
    EXPECT_EQ(tree->Img_Fixed_Deco[0]->getFileName(), "Tree_Deco_Tool1_UseItem2.png");
    EXPECT_EQ(tree->Img_Fixed_Deco[1]->getFileName(), "Tree_Deco_Tool2_UseItem3.png");
    EXPECT_TRUE(tree->Img_Fixed_Deco[1]->isVisible());
    EXPECT_FALSE(tree->Img_Fixed_Deco[3]->isVisible());
    // Restoring variant 2 puts the shadow at y 155, while choosing it in an open tree puts it at y
    // 142, as the table of the test above has it. The two paths keep their own positions, so a
    // change to one must not be copied to the other unawares.
    EXPECT_EQ(tree->Img_Tree_Shadow->getPosition(), Vec2(513, 155));
}

// An ornament is kept under four keys: the newest tag, shared by them all, and a picture name, an
// x and a y that carry the ornament's own tag in the key.
TEST_F(TreeDecorationTest, OrnamentsAppearAtTheirToolsSpotsWithTheirFourKeys)
{
    openedTree();
    chooseTool(5);
    chooseVariant(1);
    chooseTool(6);
    chooseVariant(2);
    // Tags are handed out from 10001 in the order of making, so a tag also tells an ornament's
    // age.
    Sprite* first = ornament(10001);
    Sprite* second = ornament(10002);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(450, 360));
    EXPECT_EQ(second->getPosition(), Vec2(600, 295));
    EXPECT_EQ(first->getLocalZOrder(), 5);
    EXPECT_EQ(tree->Img_Last_Ornament, second);
    EXPECT_EQ(tree->Next_Tag, 10003);
    // This key holds the newest tag, not a count: two ornaments give 10002, and Next_Tag is one
    // above it.
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag"), 10002);
    EXPECT_EQ(storedString("Tree_Deco_Item_Tag10001"), "Tree_Deco_Tool5_UseItem1.png");
    EXPECT_EQ(storedString("Tree_Deco_Item_Tag10002"), "Tree_Deco_Tool6_UseItem2.png");
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10002_Posx"), 600);
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10002_Posy"), 295);
    // Each choice makes one more.
    chooseVariant(2);
    // The same variant chosen again adds a third ornament; it does not replace the earlier one as
    // a fixed decoration would be replaced.
    EXPECT_NE(ornament(10003), nullptr);
}

TEST_F(TreeDecorationTest, AnOrnamentDraggedTwiceComesBackWhereItWasLastDropped)
{
    openedTree();
    chooseTool(5);
    chooseVariant(3);
    Sprite* item = ornament(10001);
    ASSERT_NE(item, nullptr);

    // The finger goes down on the spot where tool 5 places a new ornament.
    touchDown(onScreen(Vec2(450, 360)));
    touchMove(onScreen(Vec2(300, 300)));
    EXPECT_EQ(item->getPosition(), Vec2(300, 350)) << "50 above the finger";
    EXPECT_EQ(tree->Btn_Close->getLocalZOrder(), -1) << "behind the background while dragging";
    touchUp(onScreen(Vec2(300, 300)));
    EXPECT_EQ(tree->Btn_Close->getLocalZOrder(), 100);
    EXPECT_EQ(tree->Drag_Tag, 0);
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posx"), 300);
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posy"), 350);

    // The second drag starts where the first one left the ornament. The finger ends at y 500, so
    // the stored y is about 550; the tolerance of 1 allows for whole numbers in the store.
    drag(onScreen(Vec2(300, 350)), onScreen(Vec2(650, 500)), 0.3);
    EXPECT_NEAR(storedInt("Tree_Deco_Total_Item_Tag10001_Posx"), 650, 1);
    EXPECT_NEAR(storedInt("Tree_Deco_Total_Item_Tag10001_Posy"), 550, 1);

    close();
    reopenTree();
    Sprite* restored = ornament(10001);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getFileName(), "Tree_Deco_Tool5_UseItem3.png");
    // Compared with the stored whole numbers, not with the drop point, since the store is what the
    // new visit has to go by.
    EXPECT_EQ(restored->getPosition(),
              Vec2(float(storedInt("Tree_Deco_Total_Item_Tag10001_Posx")),
                   float(storedInt("Tree_Deco_Total_Item_Tag10001_Posy"))));
    EXPECT_EQ(restored->getLocalZOrder(), 5);
    EXPECT_EQ(tree->Next_Tag, 10002);
}

TEST_F(TreeDecorationTest, ATapOnAnOrnamentWithoutAMoveDropsIt50AboveTheTap)
{
    openedTree();
    chooseTool(6);
    chooseVariant(1);
    // The tap is a little off the ornament's middle at (600, 295) but still on it. The ornament
    // jumps to the finger's x and to y 290 + 50 = 340.
    tapRoom(Vec2(590, 290));
    EXPECT_EQ(ornament(10001)->getPosition(), Vec2(590, 340));
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posy"), 340);
}

TEST_F(TreeDecorationTest, TheCoolDownBlocksTheSlotsButNotTheOrnaments)
{
    openedTree();
    chooseTool(5);
    chooseVariant(1);
    // A second choice within 0.5 s of the first is ignored...
    tapTree(tree->Btn_Variant[1]);
    // The first tap was accepted, as chooseVariant had waited out the cool-down, and it made
    // ornament 10002. Only 0.2 s later the next tap falls inside the new cool-down and makes
    // nothing.
    advanceSeconds(0.2);
    tapTree(tree->Btn_Variant[1]);
    EXPECT_NE(ornament(10002), nullptr);
    EXPECT_EQ(ornament(10003), nullptr);
    // ... and so is a tool, but an ornament is picked up all the same.
    tapTree(tree->Btn_Tool[0]);
    EXPECT_EQ(tree->Current_Tool, 5);
    touchDown(onScreen(Vec2(450, 360)));
    // Both ornaments still stand at (450, 360), where they were made, so the touch has to choose
    // between them.
    EXPECT_EQ(tree->Drag_Tag, 10002) << "the newest of the two on that spot";
    // A held ornament rises from order 5 to 21, above the ones left lying.
    EXPECT_EQ(ornament(10002)->getLocalZOrder(), 21);
    touchUp(onScreen(Vec2(450, 360)));
    advanceSeconds(0.6);
    tapTree(tree->Btn_Variant[2]);
    EXPECT_NE(ornament(10003), nullptr) << "free again after the cool-down";
}

TEST_F(TreeDecorationTest, OnlyTheOrnamentPicturesAreLoadedFromTheStore)
{
    // The first two names are accepted and the rest are not. The limit goes by tool: tool 5 stops
    // at item 8, while tool 6 goes up to item 10.
    const char* names[] = {"Tree_Deco_Tool5_UseItem8.png", "Tree_Deco_Tool6_UseItem10.png",
                           "Tree_Deco_Tool5_UseItem9.png", "../../secret.png",
                           "LV_Room_Bg.png",              ""};
    int tag = 10001;
    for (const char* name : names) {
        settings()->setStringForKey(("Tree_Deco_Item_Tag" + std::to_string(tag)).c_str(), name);
        // Spreads the ornaments 100 apart by tag, so 10003 stands at x 300 and each can be told by
        // its place.
        settings()->setIntegerForKey(("Tree_Deco_Total_Item_Tag" + std::to_string(tag) + "_Posx").c_str(),
                                     100 * (tag - 10000));
        settings()->setIntegerForKey(("Tree_Deco_Total_Item_Tag" + std::to_string(tag) + "_Posy").c_str(), 300);
        ++tag;
    }
    // The loop leaves tag one past the last ornament, so the newest tag stored is 10006.
    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag", tag - 1);
    openedTree();
    EXPECT_EQ(ornament(10001)->getFileName(), "Tree_Deco_Tool5_UseItem8.png");
    EXPECT_EQ(ornament(10002)->getFileName(), "Tree_Deco_Tool6_UseItem10.png");
    // A refused picture still takes up its tag as an empty sprite, so the tags of other ornaments
    // do not shift.
    for (int refused = 10003; refused <= 10006; ++refused) {
        Sprite* empty = ornament(refused);
        ASSERT_NE(empty, nullptr) << refused << " keeps its tag";
        EXPECT_EQ(empty->getTexture(), nullptr) << refused;
        EXPECT_EQ(empty->getContentSize(), Size::ZERO) << refused;
        EXPECT_EQ(empty->getPosition(), Vec2(float(100 * (refused - 10000)), 300));
    }
    EXPECT_EQ(logCount("image name refused"), 3) << "the empty name is no refusal";
    EXPECT_EQ(tree->Next_Tag, 10007);
    // An empty ornament cannot be picked up.
    touchDown(onScreen(Vec2(400, 300)));
    // The touch at (400, 300) is exactly where 10004 stands, but a sprite of zero size cannot be
    // hit.
    EXPECT_EQ(tree->Drag_Tag, 0);
}

TEST_F(TreeDecorationTest, AStoredNewestTagOutOfRangeRestoresNoneOrACappedCount)
{
    // 42 lies below the first tag, 10001, so there is nothing to restore and numbering starts
    // afresh.
    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag", 42);
    openedTree();
    EXPECT_EQ(tree->Next_Tag, 10001);
    EXPECT_EQ(tree->getChildByTag(10001), nullptr);
    close();

    // The largest 32-bit number is cut to tag 20000, which leaves 10,000 ornaments, 10001 to
    // 20000, and keeps Next_Tag from overflowing.
    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag", 2147483647);
    reopenTree();
    EXPECT_EQ(tree->Next_Tag, 20001);
    EXPECT_NE(tree->getChildByTag(20000), nullptr);
    EXPECT_EQ(tree->getChildByTag(20001), nullptr);
    EXPECT_EQ(logCount("cut down to 20000"), 1);
}

// A damaged count restores 10,000 empty ornaments: a touch still picks up, and the
// close still draws, only the ornaments there are (each used to look up every tag).
TEST_F(TreeDecorationTest, ADamagedOrnamentCountLeavesTouchesAndTheCloseQuick)
{
    // The frame of a touch, in wall-clock seconds.
    auto secondsOf = [](const std::function<void()>& frame) {
        // A steady clock is not moved by changes to the system time, so the difference cannot come
        // out negative.
        const auto start = std::chrono::steady_clock::now();
        frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // A tree of one ornament first: what a touch and a close cost anyway.
    settings()->setStringForKey("Tree_Deco_Item_Tag10001", "Tree_Deco_Tool5_UseItem1.png");
    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag10001_Posx", 400);
    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag10001_Posy", 300);
    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag", 10001);
    openedTree();
    const double plainPickUp = secondsOf([this] { touchDown(onScreen(Vec2(400, 300))); });
    // The lift at y 250 drops the ornament at y 300, where it began, so the touch at the same
    // point in the second visit finds it again.
    touchUp(onScreen(Vec2(400, 250)));
    const double plainClose = secondsOf([this] { tapTree(tree->Btn_Close); });
    advanceSeconds(0.3);

    settings()->setIntegerForKey("Tree_Deco_Total_Item_Tag", 2147483647);
    reopenTree();
    // Confirms that the damaged count really filled the tree; the timings below would otherwise
    // compare two small trees.
    ASSERT_EQ(tree->Next_Tag, 20001);
    const double pickUp = secondsOf([this] { touchDown(onScreen(Vec2(400, 300))); });
    touchUp(onScreen(Vec2(400, 200)));
    // The lift at y 200 stores 200 + 50 = 250. This proves that the timed touch did take hold of
    // the one real ornament among the empty ones.
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posy"), 250) << "picked up and dropped";
    const double closing = secondsOf([this] { tapTree(tree->Btn_Close); });
    // The limits are the small tree's own times plus 0.4 s, so a slow machine raises both sides.
    EXPECT_LT(pickUp, plainPickUp + 0.4);
    EXPECT_LT(closing, plainClose + 0.4);
}

// A kill between the picture's write and its rename leaves the temporary behind.
TEST_F(TreeDecorationTest, TheNextCloseRemovesTheTemporaryOfAKilledSave)
{
    const std::string leftover = Tree_DecorationView::PicturePath() + ".tmp-999999999-1";
    // The unnamed stream is closed at the end of the statement, so the leftover is on the disk
    // before the tree opens.
    std::ofstream(leftover) << "half a picture";
    openedTree();
    close();
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(Tree_DecorationView::PicturePath()));
}

TEST_F(TreeDecorationTest, ClosingWritesTheTreeWithTheNewerOrnamentOnTopAndTheRoomShowsIt)
{
    // Plain red and blue squares let a single pixel tell which ornament was drawn last. They are
    // put in place before the tree opens, so the ornaments are made from them and not from the
    // placeholders.
    solidImage("Tree_Deco_Tool5_UseItem1.png", 255, 0, 0);
    solidImage("Tree_Deco_Tool5_UseItem2.png", 0, 0, 255);
    openedTree();
    chooseTool(5);
    chooseVariant(1);
    chooseVariant(2);
    // The newer (blue) one is picked first from the pair, then the older
    // (red) one is moved half over it.
    drag(onScreen(Vec2(450, 360)), onScreen(Vec2(430, 300)), 0.2);
    drag(onScreen(Vec2(460, 380)), onScreen(Vec2(470, 310)), 0.2);
    ASSERT_EQ(tree->Drag_Tag, 0);
    const Vec2 red = ornament(10001)->getPosition();
    const Vec2 blue = ornament(10002)->getPosition();
    // Each ornament lands 50 above its finger: blue near (430, 350) and red near (470, 360). That
    // is about 41 apart, so the two squares, 60 wide, share the midpoint at about (450, 355).
    ASSERT_LT(red.distance(blue), 50) << "they overlap";
    const Vec2 overlap = (red + blue) / 2;

    // Puts a known texture in the cache before the press; its absence afterwards shows that
    // closing emptied the cache.
    Director::getInstance()->getTextureCache()->addImage("Lv_Room_Bg.png");
    tapTree(tree->Btn_Close);
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey("Lv_Room_Bg.png"), nullptr)
        << "the texture cache was emptied";
    ASSERT_TRUE(fs::exists(picturePath()));
    RgbaImage picture = loadImage(picturePath());
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    // A pixel is four bytes in the order red, green, blue, alpha, so index 2 is blue and index 3
    // tells whether something was drawn there.
    const uint8_t* both = pixelAt(picture, overlap);
    EXPECT_EQ(both[2], 255) << "blue, the newer one, covers the older";
    EXPECT_EQ(both[0], 0);
    EXPECT_EQ(pixelAt(picture, Vec2(5, 5))[3], 0) << "transparent away from the tree";
    EXPECT_GT(pixelAt(picture, Vec2(500, 415))[3], 0) << "the tree itself";

    // These checks follow the press directly: the room has already taken over the new picture
    // while the tree layer is still on the screen.
    EXPECT_FALSE(IstreeViewOpened);
    ASSERT_NE(room->Img_Decorated_Tree, nullptr);
    EXPECT_FALSE(room->Img_Room_Tree->isVisible());
    EXPECT_FLOAT_EQ(room->Img_Decorated_Tree->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(room->Img_Decorated_Tree->getScaleY(), 0.4f);
    EXPECT_EQ(room->Img_Decorated_Tree->getPosition(), Vec2(770, 300));
    EXPECT_EQ(room->Img_Decorated_Tree->getLocalZOrder(), 0);

    // The layer pulses its button and leaves 0.2 s after the press.
    advanceSeconds(0.15);
    // 0.15 s after the press the layer is still in the room; at 0.25 s it is gone.
    EXPECT_NE(room->getChildByTag(2373), nullptr);
    advanceSeconds(0.1);
    EXPECT_EQ(room->getChildByTag(2373), nullptr);
}

TEST_F(TreeDecorationTest, ASecondClosePressWritesNothingAndASecondCloseReplacesThePicture)
{
    openedTree();
    tapTree(tree->Btn_Close);
    advance();
    // This press falls within the 0.2 s in which the layer is still there and could take it.
    tapTree(tree->Btn_Close);
    // The line is logged once for a save, so counting it counts the pictures written.
    EXPECT_EQ(logCount("Path : "), 1);
    advanceSeconds(0.3);
    Sprite* first = room->Img_Decorated_Tree;
    ASSERT_NE(first, nullptr);

    // The tree is opened again in the same room, without reopen, so the first picture is still a
    // child of the room when the second one arrives.
    tree = openTree();
    advance();
    chooseTool(2);
    chooseVariant(1);
    close();
    EXPECT_EQ(logCount("Path : "), 2);
    // Counts the room's sprites by the name of their texture. A sprite may have no texture, so
    // that is tested before the name is read.
    int pictures = 0;
    for (Node* child : room->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            pictures += sprite->getTexture() && sprite->getTexture()->getName().find("Image_Tree_Decoration") !=
                                                    std::string::npos;
    EXPECT_EQ(pictures, 1) << "the earlier picture was replaced";
    EXPECT_NE(room->Img_Decorated_Tree, nullptr);
}

TEST_F(TreeDecorationTest, TheRoomShowsASavedPictureWhenItOpensAndThePlainTreeWhenItIsUnreadable)
{
    open();
    EXPECT_EQ(room->Img_Decorated_Tree, nullptr) << "no picture yet";
    EXPECT_TRUE(room->Img_Room_Tree->isVisible());
    tree = openTree();
    advance();
    close();

    // A new room has no closing tree to hand it the picture, so it must find the saved file by
    // itself.
    reopen();
    ASSERT_NE(room->Img_Decorated_Tree, nullptr);
    EXPECT_FALSE(room->Img_Room_Tree->isVisible());

    std::ofstream(picturePath(), std::ios::binary | std::ios::trunc) << "not a picture";
    // Without this the room could take the earlier picture from the cache and never read the
    // damaged file.
    Director::getInstance()->getTextureCache()->removeAllTextures();
    reopen();
    EXPECT_EQ(room->Img_Decorated_Tree, nullptr);
    EXPECT_TRUE(room->Img_Room_Tree->isVisible());
}

TEST_F(TreeDecorationTest, ACancelledDragDropsTheOrnamentAndBringsTheCloseButtonBack)
{
    openedTree();
    chooseTool(5);
    chooseVariant(1);
    touchDown(onScreen(Vec2(450, 360)));
    touchMove(onScreen(Vec2(350, 300)));
    ASSERT_EQ(tree->Btn_Close->getLocalZOrder(), -1);
    // The cancel comes at the last point of the drag and ends it as a lift would: x 350 is stored,
    // and the ornament goes back to order 5.
    touchCancel(onScreen(Vec2(350, 300)));
    EXPECT_EQ(tree->Drag_Tag, 0);
    EXPECT_EQ(tree->Btn_Close->getLocalZOrder(), 100);
    EXPECT_EQ(ornament(10001)->getLocalZOrder(), 5);
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posx"), 350);
}

TEST_F(TreeDecorationTest, ASecondFingerNeitherDropsTheHeldOrnamentNorClosesTheTree)
{
    openedTree();
    chooseTool(5);
    chooseVariant(1);
    touchDown(onScreen(Vec2(450, 360)));
    // A held ornament hangs 50 above the finger, so a finger 50 below the button's middle puts the
    // ornament right over the button.
    const Vec2 underClose = tree->Btn_Close->getPosition() - Vec2(0, 50);
    touchMove(onScreen(underClose));
    ASSERT_EQ(tree->Drag_Tag, 10001);
    const int storedX = storedInt("Tree_Deco_Total_Item_Tag10001_Posx");
    // The second finger taps an open spot and then the close button, while the first finger stays
    // down.
    tap(onScreen(Vec2(700, 200)), 1);
    tapNode(tree->Btn_Close, 1);
    EXPECT_EQ(tree->Drag_Tag, 10001) << "the first finger still holds it";
    EXPECT_EQ(tree->Btn_Close->getLocalZOrder(), -1);
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posx"), storedX) << "not saved under the close button";
    touchMove(onScreen(Vec2(600, 300)));
    touchUp(onScreen(Vec2(600, 300)));
    advanceSeconds(0.3);
    // The wait is longer than the 0.2 s a closing tree takes to leave, so a close begun by the
    // second finger would have shown by now.
    ASSERT_NE(room->getChildByTag(2373), nullptr) << "the tree is still open";
    EXPECT_EQ(storedInt("Tree_Deco_Total_Item_Tag10001_Posx"), 600);
    EXPECT_EQ(tree->Btn_Close->getLocalZOrder(), 100);
}

TEST_F(TreeDecorationTest, TheBackKeyListenerWakesAfterTwoSeconds)
{
    openedTree();
    EXPECT_FALSE(tree->Key_Listener->isEnabled());
    // Just past two seconds, so the listener is awake and the back key below is not ignored merely
    // because it sleeps.
    advanceSeconds(2.05);
    EXPECT_TRUE(tree->Key_Listener->isEnabled());
    back();
    EXPECT_NE(room->getChildByTag(2373), nullptr) << "the back key does nothing";
}

} // namespace

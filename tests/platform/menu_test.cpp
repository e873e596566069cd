/*
 * Simulates taps on menus of image and label items and checks which callbacks run, which image
 * shows and whether the touch goes on to the layer beneath. The fixture puts a touch-claiming
 * layer at z 0 and windowMenu() puts its menus at z 10, so the menu is offered a touch first. The
 * tests then read two shared records: `fired` holds the senders in callback order, and
 * `belowBegan` counts the touches that the menu let through. An item has to be in a menu in the
 * running scene before a tap can reach it.
 */
#include <gtest/gtest.h>

#include "node_test_support.h"
#include "platform/event.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/menu.h"

namespace lumen {
namespace {

using testing_support::NodeTest;

// "Language_0.png" and "Language_1.png" are 150 x 150 placeholders;
// "PopUp_Close.png" is 90 x 90.
class MenuTest : public NodeTest {
protected:
    void SetUp() override
    {
        // Must come first: the base call creates the running scene that the layer is added to.
        NodeTest::SetUp();
        // A layer below the menu that claims every touch it is offered.
        below = Layer::create();
        scene->addChild(below, 0);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            // Counts only touches that get past the menu, so 0 after a tap means it was swallowed.
            ++belowBegan;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    }

    // The position is the item's centre: a 150 x 150 image at (300, 300) covers 225 to 375 on both
    // axes.
    MenuItemImage* imageItem(const std::string& normal, const std::string& selected, const Vec2& position)
    {
        auto* item = MenuItemImage::create(normal, selected, [this](Ref* sender) { fired.push_back(sender); });
        item->setPosition(position);
        return item;
    }

    // A menu at (0, 0) above `below`, so item positions are window positions.
    Menu* windowMenu(const std::vector<MenuItem*>& items)
    {
        Menu* menu = Menu::createWithArray(items);
        // A menu starts at the window centre, so without this an item at (300, 300) would sit at
        // (812, 684).
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu, 10);
        return menu;
    }

    Layer* below = nullptr;
    int belowBegan = 0;
    // Compared by address only. One entry is added per callback, so the size doubles as the
    // callback count.
    std::vector<Ref*> fired;
};

TEST_F(MenuTest, TapOnAnItemFiresItsCallbackWithTheItemAsSender)
{
    MenuItemImage* item = imageItem("Language_0.png", "Language_1.png", {300, 300});
    windowMenu({item});
    // (370, 230) is 5 units inside the lower right corner of the 225 to 375 box, so a misplaced or
    // undersized hit area would miss it.
    tap({300 + 70, 300 - 70});
    // An assert, because reading fired[0] from an empty vector would be undefined.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], item);
}

TEST_F(MenuTest, TouchOnAnItemIsClaimedAndSwallowed)
{
    windowMenu({imageItem("Language_0.png", "Language_1.png", {300, 300})});
    tap({300, 300});
    EXPECT_EQ(belowBegan, 0) << "the layer beneath never hears of it";
    // Well beyond the item's edge at 375, so the menu has nothing to claim and the lower layer
    // gets the touch.
    tap({700, 700});
    EXPECT_EQ(belowBegan, 1) << "a touch off every item goes through";
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, CallbackFiresOnReleaseNotOnPress)
{
    MenuItemImage* item = imageItem("Language_0.png", "Language_1.png", {300, 300});
    Menu* menu = windowMenu({item});
    // Press and release are sent apart here, so that the state in between can be checked.
    touchDown({300, 300});
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage()) << "the selected image shows while pressed";
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);
    touchUp({300, 300});
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, ReleaseOutsideTheItemUnselectsWithoutCallback)
{
    MenuItemImage* item = imageItem("Language_0.png", "Language_1.png", {300, 300});
    windowMenu({item});
    touchDown({300, 300});
    // The menu claimed this touch on the press and keeps it after it leaves the item, which is why
    // the lower layer still counts 0 at the end.
    touchMove({600, 600});
    EXPECT_FALSE(item->isSelected()) << "moving off the item unselects it";
    touchUp({600, 600});
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(belowBegan, 0);
}

// The items cover x 125 to 275 and 425 to 575, so no point belongs to both. The selection follows
// the finger during the move, and the release fires whichever item is selected then, not the one
// first pressed.
TEST_F(MenuTest, ReleaseOnAnotherItemFiresThatOne)
{
    MenuItemImage* left = imageItem("Language_0.png", "Language_1.png", {200, 300});
    MenuItemImage* right = imageItem("Language_0.png", "Language_1.png", {500, 300});
    windowMenu({left, right});
    touchDown({200, 300});
    touchMove({500, 300});
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    touchUp({500, 300});
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], right);
}

// The flags are applied after the menu is in the scene. Each row of the table clears exactly one
// of them, so a failure points at a single condition.
struct BlockedCase {
    const char* what;
    bool itemEnabled, itemVisible, menuEnabled, menuVisible;
};

// A case as a test line names it.
void PrintTo(const BlockedCase& c, std::ostream* os)
{
    *os << (c.what ? c.what : "null");
}

class MenuBlockedTest : public MenuTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(MenuBlockedTest, UnavailableItemOrMenuLetsTheTouchThrough)
{
    const auto& c = GetParam();
    MenuItemImage* item = imageItem("Language_0.png", "Language_1.png", {300, 300});
    Menu* menu = windowMenu({item});
    item->setEnabled(c.itemEnabled);
    item->setVisible(c.itemVisible);
    menu->setEnabled(c.menuEnabled);
    menu->setVisible(c.menuVisible);
    tap({300, 300});
    EXPECT_TRUE(fired.empty()) << c.what;
    // A blocked tap has to do two things: run no callback, and still arrive below exactly once.
    EXPECT_EQ(belowBegan, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBlockedTest,
                         ::testing::Values(BlockedCase{"item disabled", false, true, true, true},
                                           BlockedCase{"item hidden", true, false, true, true},
                                           BlockedCase{"menu disabled", true, true, false, true},
                                           BlockedCase{"menu hidden", true, true, true, false}));

TEST_F(MenuTest, ItemWithoutCallbackStillSwallows)
{
    auto* backdrop = MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", "PopUp_Bg.png", nullptr);
    // The window centre. The tap at (100, 100) lies 412 to the left and 284 below it, so the image
    // has to measure at least 824 x 568 for the tap to land on it.
    backdrop->setPosition(512, 384);
    windowMenu({backdrop});
    tap({100, 100});
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImage)
{
    // No menu is involved: enabling and disabling alone must switch the image.
    auto* item = MenuItemImage::create("Language_0.png", "Language_1.png", "Language_2.png", nullptr);
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), item->getDisabledImage());
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setEnabled(true);
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
}

TEST_F(MenuTest, ImageItemTakesTheNormalImageSize)
{
    auto* item = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png");
    EXPECT_EQ(item->getContentSize(), Size(90, 90));
    item->setScale(0.5f);
    item->setPosition(880, 691);
    // The rect takes in scale and anchor: 90 * 0.5 = 45 wide, so it starts 22.5 before the
    // position on each axis.
    EXPECT_EQ(item->rect(), Rect(880 - 22.5f, 691 - 22.5f, 45, 45));
}

TEST_F(MenuTest, OpacitySetOnAnItemReachesItsImages)
{
    auto* item = MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", "PopUp_Bg.png", nullptr);
    // Items pass their opacity on to their images, unlike a plain node, which leaves its children
    // at 255.
    item->setOpacity(230);
    EXPECT_EQ(item->getOpacity(), 230);
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 230);
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 230);
}

TEST_F(MenuTest, CreateTakesItemsUpToATrailingNull)
{
    auto* a = MenuItemImage::create("Language_0.png", "Language_0.png");
    auto* b = MenuItemImage::create("Language_1.png", "Language_1.png");
    Menu* menu = Menu::create(a, b, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    EXPECT_EQ(a->getParent(), menu);
    // A single item needs no trailing null.
    EXPECT_EQ(Menu::create(MenuItemImage::create("Language_2.png", "Language_2.png"))->getChildrenCount(), 1u);
}

TEST_F(MenuTest, MenuStartsAtTheWindowCentreWithItemsRelativeToIt)
{
    MenuItemImage* item = imageItem("Language_0.png", "Language_1.png", {0, 0});
    Menu* menu = Menu::createWithArray({item});
    EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
    scene->addChild(menu, 10);
    // The item is at (0, 0) inside a menu at (512, 384), so it is hit at the menu's own position.
    tap({512, 384});
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, AlignsItemsInARowAndInAColumn)
{
    auto* a = MenuItemImage::create("Language_0.png", "Language_0.png");   // 150 wide
    auto* b = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png"); // 90 wide
    Menu* menu = Menu::create(a, b, nullptr);
    // The row is 150 + 10 + 90 = 250 wide and centred on the menu, so it starts at -125. The
    // centres fall at -125 + 75 = -50 and -125 + 160 + 45 = 80.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(-125 + 75, 0));
    EXPECT_EQ(b->getPosition(), Vec2(-125 + 160 + 45, 0));
    // Default padding of 5 gives 150 + 5 + 90 = 245, centred, so the column starts at 122.5 and
    // runs downwards. The centres fall at 47.5 and -77.5.
    menu->alignItemsVertically();
    EXPECT_EQ(a->getPosition(), Vec2(0, 122.5f - 75));
    EXPECT_EQ(b->getPosition(), Vec2(0, 122.5f - 155 - 45));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu)
{
    Menu* menu = nullptr;
    // Captures `menu` by reference because it is assigned only after the item exists. The push
    // after the removal uses the captures again, so the running callback has to outlive the menu's
    // departure from the scene.
    auto* item = MenuItemImage::create("Language_0.png", "Language_1.png", [&](Ref*) {
        menu->removeFromParent();
        fired.push_back(nullptr);
    });
    item->setPosition(300, 300);
    menu = windowMenu({item});
    tap({300, 300});
    EXPECT_EQ(fired.size(), 1u);
    tap({300, 300});
    EXPECT_EQ(fired.size(), 1u) << "a removed menu takes no more taps";
    // Only the second tap gets here; the first was swallowed while the menu was still in place.
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(MenuTest, DisablingTheMenuInACallbackIgnoresTheNextTap)
{
    Menu* menu = nullptr;
    auto* item = MenuItemImage::create("Language_0.png", "Language_1.png", [&](Ref* sender) {
        fired.push_back(sender);
        // Takes effect after the current tap, so the first callback is recorded and the second tap
        // finds the menu disabled.
        menu->setEnabled(false);
    });
    item->setPosition(300, 300);
    menu = windowMenu({item});
    tap({300, 300});
    tap({300, 300});
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndFires)
{
    auto* item = MenuItemLabel::create(Label::createWithTTF("Play", "fonts/DejaVuSans.ttf", 32),
                                       [this](Ref* sender) { fired.push_back(sender); });
    item->setPosition(400, 400);
    windowMenu({item});
    touchDown({400, 400});
    // A label item has no second image to show; the press is marked by scale, which the release
    // must put back to 1.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    touchUp({400, 400});
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(fired.size(), 1u);
}

} // namespace
} // namespace lumen

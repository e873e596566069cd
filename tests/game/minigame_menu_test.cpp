// The mini-game menu: pages of three icons, paging buttons, the opening lock,
// the popup an icon opens, and the way back to the room.
#include <set>

#include "kitchen/KitchenView.h"
#include "minigames_fixture.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"

namespace {

using minigames_test::kMenuSettles;
using minigames_test::MiniGamesTest;

// Each test drives the menu by taps and elapsed time, then reads the outcome from the menu's own
// members and from globals such as Level_Counter and Which_Minigame_Selected. Most tests start
// with openMenu(); those about the opening lock use run() and do their own waiting. Game numbers
// count from 1 while Img_Level counts from 0, so game k is Img_Level[k - 1].
class MiniGameMenuTest : public MiniGamesTest {
protected:
    // The games whose icons are shown (scale above 0), once a page change has ended.
    std::set<int> shownGames() const
    {
        // An icon that is still shrinking has a scale above 0 and is counted, so a call in the
        // middle of a page change can return games of two pages.
        std::set<int> shown;
        for (int k = 1; k <= MinigameLevel_Screen::kGames; ++k)
            if (menu()->Img_Level[k - 1]->getScale() > 0)
                shown.insert(k);
        return shown;
    }
    // The wait outlasts the button's pulse. Without it the next press would fall inside the pulse
    // and be dropped, and a loop of presses would turn too few pages.
    void pressNext()
    {
        tap(centreOnScreen(menu()->Btn_Next));
        advanceSeconds(0.25);
    }
};

struct PageCase {
    int page;
    std::set<int> games;
    // An index into Slot_Pos. It is 0 in every row below, so games 1, 4, 7 and so on up to 19 all
    // stand on the same spot.
    int slotOfFirst;  // the slot of the page's first game
    // Expected opacities of the two paging buttons: 150 where there is no page in that direction,
    // 255 otherwise.
    uint8_t prev, next;
};

// A case as a test line names it.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << "page " << c.page << ", slotOfFirst " << c.slotOfFirst;
}

// Page p holds games 3p + 1 to 3p + 3, so page 4 holds 13, 14 and 15. Twenty games leave just 19
// and 20 for page 6.
const PageCase kPages[] = {
    {0, {1, 2, 3}, 0, 150, 255},    {1, {4, 5, 6}, 0, 255, 255},    {2, {7, 8, 9}, 0, 255, 255},
    {3, {10, 11, 12}, 0, 255, 255}, {4, {13, 14, 15}, 0, 255, 255}, {5, {16, 17, 18}, 0, 255, 255},
    {6, {19, 20}, 0, 255, 150},
};

class MiniGameMenuPageTest : public MiniGameMenuTest, public ::testing::WithParamInterface<PageCase> {};

// Page p is reached by p presses, so the test relies on openMenu() starting at page 0.
TEST_P(MiniGameMenuPageTest, NextPressesReachThePageWithItsIconsAndDimming)
{
    const PageCase& c = GetParam();
    openMenu();
    for (int i = 0; i < c.page; ++i)
        pressNext();
    EXPECT_EQ(Level_Counter, c.page);
    EXPECT_EQ(shownGames(), c.games);
    // A std::set is sorted, so begin() is the lowest game of the page: 19 for page 6, read from
    // Img_Level[18].
    int first = *c.games.begin();
    EXPECT_EQ(menu()->Img_Level[first - 1]->getPosition(), menu()->Slot_Pos[c.slotOfFirst]);
    EXPECT_EQ(menu()->Btn_Prev->getOpacity(), c.prev);
    EXPECT_EQ(menu()->Btn_Next->getOpacity(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Menu, MiniGameMenuPageTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return "page_" + std::to_string(info.param.page); });

// Paging stops at both ends and does not wrap. Six of the seven presses reach page 6, and the last
// one has nowhere to go.
TEST_F(MiniGameMenuTest, ASeventhNextAndAPrevOnPageZeroChangeNothing)
{
    openMenu();
    tap(centreOnScreen(menu()->Btn_Prev));
    advanceSeconds(0.25);
    EXPECT_EQ(Level_Counter, 0);
    for (int i = 0; i < 7; ++i)
        pressNext();
    EXPECT_EQ(Level_Counter, 6);
    EXPECT_EQ(shownGames(), (std::set<int>{19, 20}));
}

TEST_F(MiniGameMenuTest, AnIconOfAnotherPageAtScaleZeroIsNeverHit)
{
    openMenu();
    // Icons 1 to 3 are now at scale 0 but still in their slots. If such an icon could be hit, the
    // tap on icon 4 would select game 1.
    pressNext();
    // Icon 1 shares the place of icon 4 and comes first in the test order.
    tap(centreOnScreen(menu()->Img_Level[3]));
    EXPECT_EQ(Which_Minigame_Selected, 4);
}

TEST_F(MiniGameMenuTest, TwoTapsOnNextWithinThePulseTurnOnePage)
{
    openMenu();
    tap(centreOnScreen(menu()->Btn_Next));
    advanceSeconds(0.1);
    tap(centreOnScreen(menu()->Btn_Next));
    // Waits long enough for a second page turn to show, had the second tap been taken.
    advanceSeconds(0.3);
    EXPECT_EQ(Level_Counter, 1);
    pressNext();
    EXPECT_EQ(Level_Counter, 2) << "the button takes taps again once its pulse is over";
}

TEST_F(MiniGameMenuTest, ThePageIsKeptBetweenVisitsAndGrowsInOverTheFirstPage)
{
    openMenu();
    for (int i = 0; i < 4; ++i)
        pressNext();
    // A new menu scene is built while Level_Counter is still 4, so it has to end on games 13 to
    // 15.
    show(MinigameLevel_Screen::createScene());
    for (int k : {1, 2, 3})
        EXPECT_GT(menu()->Img_Level[k - 1]->getScale(), 0.5f) << "shrinking away at entry: " << k;
    for (int k : {13, 14, 15})
        EXPECT_EQ(menu()->Img_Level[k - 1]->getScale(), 0) << "growing in 0.1 s later: " << k;
    advanceSeconds(0.25);
    EXPECT_EQ(shownGames(), (std::set<int>{13, 14, 15}));
    EXPECT_EQ(Which_Minigame_Selected, 0);
}

TEST_F(MiniGameMenuTest, InputIsOffFor1_1SecondsThenTheBannerShows)
{
    Which_Level = 2;
    // Set to true first, so that the false at the end can only come from the banner being shown.
    isBannerAdHide = true;
    run(MinigameLevel_Screen::createScene());
    EXPECT_EQ(Which_Level_From_Minigame, 2);
    EXPECT_FALSE(dispatcher()->isEnabled());
    // The checks at 1.05 s and 1.15 s enclose the 1.1 s at which input comes on.
    advanceSeconds(1.05);
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_EQ(hostCallCount("adshow"), 0);
    advanceSeconds(0.1);
    EXPECT_TRUE(dispatcher()->isEnabled());
    EXPECT_EQ(hostCallCount("adshow"), 1);
    EXPECT_FALSE(isBannerAdHide);
}

TEST_F(MiniGameMenuTest, TapsBeforeTwoSecondsAreIgnored)
{
    Which_Level = 1;
    run(MinigameLevel_Screen::createScene());
    // At 1.5 s the dispatcher already lets touches through, so it is the menu itself that must
    // refuse these taps.
    advanceSeconds(1.5);
    tap(centreOnScreen(menu()->Img_Level[1]));
    tap(centreOnScreen(menu()->Btn_Next));
    advanceSeconds(0.3);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(Level_Counter, 0);
    EXPECT_EQ(Which_Minigame_Selected, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
    // 1.5 s and 0.3 s have passed, so this brings the total to kMenuSettles. The same kind of tap
    // then has to work.
    advanceSeconds(kMenuSettles - 1.8);
    EXPECT_NE(chooseGame(2), nullptr);
}

TEST_F(MiniGameMenuTest, AnIconLocksTheMenuAndAddsItsPopupAfterThePulse)
{
    openMenu();
    tap(centreOnScreen(menu()->Img_Level[2]));
    EXPECT_EQ(Which_Minigame_Selected, 3);
    EXPECT_EQ(menu()->Img_Bg->getTag(), 10);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    // The checks at 0.15 s and 0.25 s enclose the end of the icon's pulse, when the popup is
    // added.
    advanceSeconds(0.15);
    EXPECT_EQ(popup(), nullptr);
    advanceSeconds(0.1);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), 1000);
    EXPECT_EQ(popup()->Menu, menu());
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1) << "the sparkle over the chosen icon";

    // Locked: no other icon, page or back reacts until the popup closes.
    tap(centreOnScreen(menu()->Btn_Next));
    tap(centreOnScreen(menu()->Btn_Back));
    advanceSeconds(0.3);
    EXPECT_EQ(Level_Counter, 0);
    EXPECT_NE(menu()->Btn_Back->getTag(), 10);
    EXPECT_EQ(Which_Minigame_Selected, 3);
}

TEST_F(MiniGameMenuTest, TheBackKeyDoesNothing)
{
    openMenu();
    back();
    // Leaves time for a scene change to show, if the key had started one.
    advanceSeconds(1);
    EXPECT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
}

struct RoomCase {
    int level;
    // A function pointer lets each row name its own room type, as an instance of in<Room>.
    bool (*arrived)(Node* top);
};

// A case as a test line names it.
void PrintTo(const RoomCase& c, std::ostream* os)
{
    *os << "level " << c.level;
}

// The cast also yields null for a null top, so having no layer counts as not arrived.
template <class Room>
bool in(Node* top)
{
    return dynamic_cast<Room*>(top) != nullptr;
}

class MiniGameMenuBackTest : public MiniGameMenuTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(MiniGameMenuBackTest, BackReturnsToTheRoomThePlayerCameFrom)
{
    openMenu(GetParam().level);
    // With Which_Level cleared, a menu that read it instead of the value saved at entry would miss
    // the room.
    Which_Level = 0;  // the way back is the room recorded at entry
    tap(centreOnScreen(menu()->Btn_Back));
    advanceSeconds(0.25);
    EXPECT_EQ(transitionsOf<TransitionMoveInR>(), 1);
    // The slide is under way at 0.25 s. By 0.8 s it has ended and the room is the top layer.
    advanceSeconds(0.55);
    EXPECT_TRUE(GetParam().arrived(topLayer<Layer>()));
}

const RoomCase kRooms[] = {
    {1, in<Phase1_BathView>}, {2, in<KitchenView>}, {3, in<LivingRoom>}, {4, in<SleepingView>}};

INSTANTIATE_TEST_SUITE_P(Menu, MiniGameMenuBackTest, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return "room_" + std::to_string(info.param.level); });

TEST_F(MiniGameMenuTest, TheBirdFliesRightToLeftFirstThenAlternates)
{
    openMenu();
    Sprite* bird = menu()->Img_Bird;
    // Tag 10 marks a flight in progress, and the sign of the x scale gives its direction: negative
    // for right to left, positive for left to right.
    EXPECT_EQ(bird->getTag(), 10) << "the first flight started at 0.5 s";
    EXPECT_LT(bird->getScaleX(), 0);
    EXPECT_LT(bird->getPositionX(), 1500);
    advanceSeconds(20.5);
    EXPECT_GT(bird->getScaleX(), 0) << "the second flight goes left to right";
    EXPECT_EQ(bird->getTag(), 10);
}

} // namespace

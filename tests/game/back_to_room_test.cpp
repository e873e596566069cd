// The hall and the mini-game menu lead back to the room of the home the
// player came from, through their back button.
#include "hospital/Hospital_MainView.h"
#include "kitchen/KitchenView.h"
#include "minigames/MinigameLevel_Screen.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

struct BackCase {
    const char* name;
    Scene* (*createScene)();
    Sprite* (*backButton)(Node* top);
    int room;  // Which_Level when the scene is opened
    bool (*arrivedIn)(Node* top);
    double inputOffFirst;  // seconds the scene keeps input off when it opens
};

// A case as a test line names it.
void PrintTo(const BackCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

template <class Screen>
Sprite* backOf(Node* top)
{
    auto* screen = dynamic_cast<Screen*>(top);
    return screen ? screen->Btn_Back : nullptr;
}

template <class Room>
bool is(Node* top)
{
    return dynamic_cast<Room*>(top) != nullptr;
}

// The hall takes input 1.1 s after it opens (a delay counted from its first frame).
constexpr double kHallInputOff = 1.1 + plumtuft::test::kFrameTime;

// The menu ignores taps for its first 2 s.
constexpr double kMenuTapsWait = 2.05;

const BackCase kCases[] = {
    {"hall_to_kitchen", Hospital_MainView::createScene, backOf<Hospital_MainView>, 2, is<KitchenView>, kHallInputOff},
    {"hall_to_bedroom", Hospital_MainView::createScene, backOf<Hospital_MainView>, 4, is<SleepingView>, kHallInputOff},
    {"menu_to_bathroom", MinigameLevel_Screen::createScene, backOf<MinigameLevel_Screen>, 1, is<Phase1_BathView>,
     kMenuTapsWait},
    {"menu_to_living_room", MinigameLevel_Screen::createScene, backOf<MinigameLevel_Screen>, 3, is<LivingRoom>,
     kMenuTapsWait},
};

class BackToRoomTest : public ScreensTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackToRoomTest, BackButtonPulsesThenMovesInTheRoomThePlayerCameFrom)
{
    const BackCase& c = GetParam();
    Which_Level = c.room;
    run(c.createScene());
    advanceSeconds(c.inputOffFirst);
    Sprite* back = c.backButton(topLayer<Layer>());
    ASSERT_NE(back, nullptr);
    Vec2 at = centreOnScreen(back);
    EXPECT_GT(at.x, 0);  // on screen once the layer is squeezed

    tap(at);
    EXPECT_EQ(back->getTag(), 10);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    advanceSeconds(0.3);  // the 0.2 s pulse, then the 0.5 s move-in starts
    EXPECT_FALSE(c.arrivedIn(topLayer<Layer>()) && dynamic_cast<TransitionScene*>(runningScene()) == nullptr);
    advanceSeconds(0.6);
    EXPECT_TRUE(c.arrivedIn(topLayer<Layer>()));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(IsHospitalView);
}

TEST_P(BackToRoomTest, ASecondTapWhilePressedIsIgnored)
{
    const BackCase& c = GetParam();
    Which_Level = c.room;
    run(c.createScene());
    advanceSeconds(c.inputOffFirst);
    Sprite* back = c.backButton(topLayer<Layer>());
    ASSERT_NE(back, nullptr);
    tap(centreOnScreen(back));
    int effects = static_cast<int>(audioLog().calls().size());
    director()->getEventDispatcher()->setEnabled(true);
    tap(centreOnScreen(back));
    EXPECT_EQ(static_cast<int>(audioLog().calls().size()), effects);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackToRoomTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

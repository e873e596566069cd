// The instruction popup: the chosen game's text and voice, the deaf opening,
// close back to the menu and play into the game through the dispatch.
#include <typeinfo>

#include "minigames/MiniGameDispatch.h"
#include "minigames_fixture.h"

namespace {

using minigames_test::kPopupListens;
using minigames_test::MiniGamesTest;

// Pairs a menu number with the class name expected in its dispatch row. PrintTo lets googletest
// show a failing case in words instead of raw bytes.
struct GameCase {
    int number;
    const char* className;
};

// A case as a test line names it.
void PrintTo(const GameCase& c, std::ostream* os)
{
    *os << "number " << c.number << ", className " << (c.className ? c.className : "null");
}

// The menu number and the class the dispatch names for it.
const GameCase kGames[] = {
    {1, "Minigame1"},        {2, "MiniGame2"},   {3, "Minigame3"},
    {4, "MiniGame_4ForstBite"}, {5, "Minigame5"}, {6, "Minigame6"},
    {7, "Minigame8"},        {8, "MiniGame9"},   {9, "MiniGame10"},
    {10, "Minigame11_TeasureDive"}, {11, "MiniGame12"}, {12, "MiniGame13"},
    {13, "MiniGame15"},      {14, "Minigame_16DiggingForWorms"}, {15, "MiniGame18"},
    {16, "MiniGame19"},      {17, "Minigame20_RockingRabbit"}, {18, "Minigame21"},
    {19, "MiniGame22"},      {20, "MiniGame23"},
};

class InstructionPopupGameTest : public MiniGamesTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(InstructionPopupGameTest, ShowsSpeaksAndStartsTheGameOfItsNumber)
{
    const GameCase& c = GetParam();
    // Integer division turns the number into a zero-based page of three games: 3 gives 0, 4 gives
    // 1 and 20 gives 6. It is set before the menu opens so that the chosen icon is on the shown
    // page.
    Level_Counter = (c.number - 1) / 3;
    openMenu();
    Minigame_HintView* hint = chooseGame(c.number);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint->Lbl_Story->getString().c_str(),
                 VantuMultiLanguageString(getFormatedString("MinigameLevel_Story%d", c.number)));
    EXPECT_STRNE(hint->Lbl_Story->getString().c_str(), "");
    EXPECT_STREQ(hint->Lbl_Title->getString().c_str(), VantuMultiLanguageString("Instruction"));
    std::string voice = getFormatedString("MinigameLevel_Story%d.mp3", c.number);
    // This zero and the one after the wait belong together: the first shows that the voice does
    // not start with the popup, the second that it is played just once.
    EXPECT_EQ(audioLog().effectsPlayed(voice), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(audioLog().effectsPlayed(voice), 1) << "spoken 0.2 s after the popup opened";

    // The popup ignores touches at first, so this wait has to come before the tap or the play
    // would not be taken.
    advanceSeconds(kPopupListens);
    tap(centreOnScreen(hint->Btn_Play));
    advanceSeconds(0.25);
    const MiniGameRow* row = FindMiniGame(c.number);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, c.className);
    Node* started = runningScene()->getTopLayer();
    ASSERT_NE(started, nullptr);
    // A second scene is built from the same row only to compare types; it is not run. typeid on a
    // dereferenced pointer gives the layer's real class and throws on null, hence the asserts on
    // both pointers.
    Node* expected = row->createScene()->getTopLayer();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(typeid(*started), typeid(*expected));
    EXPECT_EQ(Which_Minigame_Selected, c.number);
    EXPECT_TRUE(dispatcher()->isEnabled()) << "the game takes input";
}

INSTANTIATE_TEST_SUITE_P(Hint, InstructionPopupGameTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return "game_" + std::to_string(info.param.number); });

class InstructionPopupTest : public MiniGamesTest {};

// The two listeners wake at different times: after 2.1 s of waiting the keys are on, while touch
// is still off after 2.4 s and on after 2.5 s.
TEST_F(InstructionPopupTest, IsDeafFor2_5SecondsThenSwallows)
{
    Level_Counter = 0;
    openMenu();
    Minigame_HintView* hint = chooseGame(2);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->Touch_Listener->isEnabled());
    EXPECT_FALSE(hint->Key_Listener->isEnabled());
    advanceSeconds(2.1);
    EXPECT_TRUE(hint->Key_Listener->isEnabled());
    tap(centreOnScreen(hint->Btn_Play));
    advanceSeconds(0.3);
    EXPECT_TRUE(sceneIs<MinigameLevel_Screen>()) << "a play inside the first 2.5 s is not taken";
    EXPECT_NE(hint->Btn_Play->getTag(), 10);
    EXPECT_FALSE(hint->Touch_Listener->isEnabled());
    advanceSeconds(0.1);  // 2.55 s since the popup opened
    EXPECT_TRUE(hint->Touch_Listener->isEnabled());
    EXPECT_TRUE(hint->Touch_Listener->isSwallowTouches());
}

TEST_F(InstructionPopupTest, CloseStopsTheVoiceAndTheMenuAnswersAtOnce)
{
    Minigame_HintView* hint = openPopupOf(5);
    ASSERT_NE(hint, nullptr);
    // Read while the popup is open, because closing leads to its removal and hint must not be used
    // after that.
    unsigned voice = hint->Voice_Id;
    EXPECT_NE(voice, 0u);
    tap(centreOnScreen(hint->Btn_Close));
    EXPECT_EQ(menu()->Img_Bg->getTag(), 1);
    // Matching the id as well as the kind means that stopping some other effect does not pass, and
    // |= keeps an early match through the rest of the log.
    bool stopped = false;
    for (const AudioCall& call : audioLog().calls())
        stopped |= call.kind == "stopEffect" && call.id == voice;
    EXPECT_TRUE(stopped);

    // Inside the popup's last 0.2 s the menu already turns its page.
    tap(centreOnScreen(menu()->Btn_Next));
    // Game 5 is on page (5 - 1) / 3 = 1, so one turn leads to page 2, which holds games 7 to 9.
    // Img_Level[6] is then the icon of game 7.
    EXPECT_EQ(Level_Counter, 2);
    advanceSeconds(0.25);
    EXPECT_EQ(popup(), nullptr);
    tap(centreOnScreen(menu()->Img_Level[6]));
    advanceSeconds(0.45);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(Which_Minigame_Selected, 7);
    EXPECT_EQ(audioLog().effectsPlayed("MinigameLevel_Story7.mp3"), 1);
}

TEST_F(InstructionPopupTest, PlayStopsTheVoiceAndASecondPressIsIgnored)
{
    Minigame_HintView* hint = openPopupOf(2);
    ASSERT_NE(hint, nullptr);
    unsigned voice = hint->Voice_Id;
    tap(centreOnScreen(hint->Btn_Play));
    // Both presses follow the play without a wait, while the popup is still up, so they test that
    // the first press locks out the rest.
    tap(centreOnScreen(hint->Btn_Close));
    tap(centreOnScreen(hint->Btn_Play));
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 2) << "the icon's and the play's";
    EXPECT_EQ(menu()->Img_Bg->getTag(), 10) << "close after play is ignored";
    bool stopped = false;
    for (const AudioCall& call : audioLog().calls())
        stopped |= call.kind == "stopEffect" && call.id == voice;
    EXPECT_TRUE(stopped);
    advanceSeconds(0.25);
    EXPECT_TRUE(sceneIs<MiniGame2>());
    // Counting the scenes catches a second start, which the type of the running scene alone would
    // not show.
    EXPECT_EQ(scenesOf<MiniGame2>(), 1);
}

TEST_F(InstructionPopupTest, TheCloseButtonMovesLeftOnWideScreens)
{
    Minigame_HintView* hint = openPopupOf(1);
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->Btn_Close->getPositionX(), 754);
    EXPECT_EQ(hint->getLocalZOrder(), 1000);
    EXPECT_EQ(hint->getTag(), 222);
}

} // namespace

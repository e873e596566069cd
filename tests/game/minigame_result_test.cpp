// The result screen: the flags it sets, the won panel by language, play again
// through the dispatch, and the list button back to the menu.
#include "minigames/MiniGameDispatch.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Opens the result screen directly, without playing a game, and checks what it sets, what it shows
// and where its two buttons lead. The screen learns which game it belongs to from the global
// Which_Minigame_Selected, so a test can stand in for any game by its number.
class ResultScreenTest : public MiniGamesTest {
protected:
    // The selection must be set before the tap on play again, which starts the game it names. The
    // returned layer belongs to its scene, so don't use the pointer once another scene has
    // replaced it.
    CommonScreen* openResult(int game)
    {
        Which_Minigame_Selected = game;
        show(CommonScreen::createScene());
        return topLayer<CommonScreen>();
    }
};

TEST_F(ResultScreenTest, SetsBothFlagsAndSwitchesInputOn)
{
    // All three start at the opposite of the expected value, so a screen that sets nothing fails.
    levelcompleted = false;
    IsMiniGamePlayed = false;
    dispatcher()->setEnabled(false);
    openResult(2);
    EXPECT_TRUE(levelcompleted);
    EXPECT_TRUE(IsMiniGamePlayed);
    EXPECT_TRUE(dispatcher()->isEnabled());
    EXPECT_GE(hostCallCount("mainScreenFalse"), 1);
    EXPECT_GE(hostCallCount("hideMore"), 1);
}

struct LanguageCase {
    int language;
    bool image;
};

void PrintTo(const LanguageCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "language " << c.language << (c.image ? " image" : " label");
}

class ResultScreenLanguageTest : public ResultScreenTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ResultScreenLanguageTest, ShowsTheWonImageInEnglishAndTheLabelOtherwise)
{
    LanguageID = GetParam().language;
    CommonScreen* result = openResult(2);
    // Exactly one of the two members is set, and the other stays null.
    EXPECT_EQ(result->Img_Won != nullptr, GetParam().image);
    EXPECT_EQ(result->Lbl_Won != nullptr, !GetParam().image);
    if (result->Img_Won) {
        EXPECT_EQ(result->Img_Won->getFileName(), "you-won.png");
        // The image ends at 0.8 - 0.15 = 0.65, while the label below keeps its full width of 1.0.
        EXPECT_FLOAT_EQ(result->Img_Won->getScaleX(), 0.8f - 0.15f);
    } else {
        EXPECT_EQ(result->Lbl_Won->getString(), "You Won");
        EXPECT_FLOAT_EQ(result->Lbl_Won->getScaleX(), 1.0f);
    }
    EXPECT_FLOAT_EQ(result->Btn_List->getScaleX(), 1.0f - 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Result, ResultScreenLanguageTest, ::testing::Values(LanguageCase{13, true}, LanguageCase{5, false}),
                         [](const auto& info) { return "language_" + std::to_string(info.param.language); });

TEST_F(ResultScreenTest, PlayAgainStartsAFreshCopyOfTheSameGame)
{
    CommonScreen* result = openResult(2);
    tap(centreOnScreen(result->Btn_Play_Again));
    tap(centreOnScreen(result->Btn_Play_Again));
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1) << "a second tap in the pulse is ignored";
    advanceSeconds(0.25);
    ASSERT_TRUE(sceneIs<MiniGame2>());
    // Had the second tap also been taken, two copies of the game could have been built.
    EXPECT_EQ(scenesOf<MiniGame2>(), 1);
    EXPECT_EQ(transitions(), 0);
    EXPECT_EQ(Which_Minigame_Selected, 2);
    EXPECT_EQ(topLayer<MiniGame2>()->Apple_Count, 0);
}

TEST_F(ResultScreenTest, TheListButtonAsksForTheAdAndFadesToTheMenuOnItsPage)
{
    // Page 3 holds games 10 to 12, so icon 10, Img_Level[9], must be at full scale when the menu
    // returns.
    Level_Counter = 3;
    Which_Level = 4;
    CommonScreen* result = openResult(11);
    tap(centreOnScreen(result->Btn_List));
    tap(centreOnScreen(result->Btn_List));
    // The ad is asked for between 0.15 s and 0.25 s after the tap. The count of 1 also shows that
    // the second tap was dropped.
    advanceSeconds(0.15);
    EXPECT_EQ(hostCallCount("showInterstitialAd"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(hostCallCount("showInterstitialAd"), 1);
    EXPECT_EQ(transitionsOf<TransitionFade>(), 1);
    advanceSeconds(0.4);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_EQ(Which_Minigame_Selected, 0);
    EXPECT_EQ(Which_Level_From_Minigame, 4);
    EXPECT_EQ(menu()->Img_Level[9]->getScale(), 1.0f);
}

TEST_F(ResultScreenTest, TheDispatchDoesNothingOutsideOneToTwenty)
{
    // 0 and 21 lie just outside the range at either end, and -1 covers a negative number. The tap
    // must leave the result screen in place.
    for (int number : {0, 21, -1}) {
        CommonScreen* result = openResult(number);
        tap(centreOnScreen(result->Btn_Play_Again));
        advanceSeconds(0.3);
        EXPECT_TRUE(sceneIs<CommonScreen>()) << number;
        EXPECT_EQ(FindMiniGame(number), nullptr);
    }
}

// The result screen sets IsMiniGamePlayed, and starting the next game adds the progress and clears
// the flag. The second start finds it false, so the value stays at 20.
TEST_F(ResultScreenTest, TheNextTopBarCountsTheWinOnce)
{
    CommonScreen* result = openResult(2);
    tap(centreOnScreen(result->Btn_Play_Again));
    advanceSeconds(0.25);
    ASSERT_TRUE(sceneIs<MiniGame2>());
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("SubProgress3"), 20.0f);
    EXPECT_FALSE(IsMiniGamePlayed);
    show(MiniGame2::createScene());
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("SubProgress3"), 20.0f) << "counted once";
}

} // namespace

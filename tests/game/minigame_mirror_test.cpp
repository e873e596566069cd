// Mirror eyes: the reflection's patterns, tapping the monster's eyes with
// their cool-down, the match and its smile, the pupils, and the win.
#include <set>

#include "minigames/MiniGame19.h"
#include "minigames_fixture.h"

namespace {

using minigames_test::MiniGamesTest;

constexpr int kEyes = MiniGame19::kEyes;

class MirrorGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame19>(16);
        ASSERT_NE(game, nullptr);
    }

    void tapLid(int k) { tap(centreOnScreen(game->Img_Lid[k - 1])); }

    // Taps each eye that differs from the reflection, each after the previous
    // tap's cool-down; returns with the last cool-down run out, before the match test.
    void tapToMatch()
    {
        for (int k = 1; k <= kEyes; ++k)
            if (game->Lid_Closed[k - 1] != game->Target_Closed[k - 1]) {
                tapLid(k);
                advanceSeconds(0.6);
            }
    }

    bool matches() const
    {
        for (int i = 0; i < kEyes; ++i)
            if (game->Lid_Closed[i] != game->Target_Closed[i])
                return false;
        return true;
    }

    // One match from a drawn pattern; returns once the next pattern is drawn.
    void matchOnce()
    {
        int stars = game->Star_Count;
        tapToMatch();
        advance();
        ASSERT_EQ(game->Star_Count, stars + 1);
        advanceSeconds(2.55);
    }

    MiniGame19* game = nullptr;
};

TEST_F(MirrorGameTest, EachDrawShowsItsPatternAndNeverTheMonstersEyes)
{
    std::set<int> seen;
    for (uint64_t s = 1; s < 300 && seen.size() < MiniGame19::kPatterns - 1; ++s) {
        seed(s);
        int r = int(randomU32() & 7);
        if (r == 7)
            continue;
        // The monster's eyes differ from draw r, so draw r stands.
        for (int i = 0; i < kEyes; ++i)
            game->Lid_Closed[i] = !MiniGame19::kPatternClosed[r][i];
        seed(s);
        game->RandamEyeAction();
        for (int i = 0; i < kEyes; ++i)
            ASSERT_EQ(game->Target_Closed[i], MiniGame19::kPatternClosed[r][i]) << "draw " << r;
        for (int i = 0; i < kEyes; ++i)
            if (MiniGame19::kPatternClosed[r][i]) {
                EXPECT_EQ(game->Img_Mirror_Lid[i]->getOpacity(), 255);
            }
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(MirrorGameTest, ADrawEqualToTheMonstersEyesIsDrawnAgainAndOnlyTheKeptOneReachesTheLids)
{
    for (int r = 0; r < MiniGame19::kPatterns - 1; ++r) {
        for (int i = 0; i < kEyes; ++i)
            game->Lid_Closed[i] = MiniGame19::kPatternClosed[r][i];
        uint64_t s = 1;
        for (;; ++s) {
            seed(s);
            if (int(randomU32() & 7) == r)
                break;
        }
        seed(s);
        game->RandamEyeAction();
        EXPECT_FALSE(matches()) << "draw " << r;
        // A lid the discarded draw opened and the kept one closes stays closed.
        advanceSeconds(0.75);
        for (int i = 0; i < kEyes; ++i)
            EXPECT_EQ(game->Img_Mirror_Lid[i]->getOpacity(), game->Target_Closed[i] ? 255 : 0)
                << "draw " << r << " eye " << i + 1;
    }
}

TEST_F(MirrorGameTest, TheReflectionsClosedLidsAnimateHalfASecondAfterTheDraw)
{
    int closed = -1;
    for (int i = 0; i < kEyes; ++i)
        if (game->Target_Closed[i])
            closed = i;
    ASSERT_GE(closed, 0);
    const char* last[] = {"mirror_mounster_eyeCloseLeft3.png", "mirror_mounster_eyeCloseright3.png",
                          "mirror_mounster_eyeCloseMiddle3.png"};
    advanceSeconds(0.45);
    EXPECT_EQ(game->Img_Mirror_Lid[closed]->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.7);
    EXPECT_EQ(game->Img_Mirror_Lid[closed]->getFileName(), last[closed]) << "the lid keeps the last frame";
}

TEST_F(MirrorGameTest, ATapTogglesAnEyeAndTheNextTapWaitsForTheCoolDown)
{
    audioLog().clear();
    tapLid(1);
    EXPECT_TRUE(game->Lid_Closed[0]);
    EXPECT_EQ(game->Img_Lid[0]->getOpacity(), 255);
    EXPECT_EQ(game->Last_Eye, 1);
    for (int k : {1, 2, 3}) {
        tapLid(k);
        EXPECT_EQ(game->Last_Eye, 1) << "eye " << k << " within 0.6 s";
    }
    EXPECT_TRUE(game->Lid_Closed[0]);
    EXPECT_FALSE(game->Lid_Closed[1]);
    advanceSeconds(0.6);
    tapLid(1);
    EXPECT_FALSE(game->Lid_Closed[0]) << "tapped twice: open again";
    advanceSeconds(0.75);
    EXPECT_EQ(game->Img_Lid[0]->getOpacity(), 0) << "the open lid fades out after its opening";
    EXPECT_EQ(game->Img_Lid[0]->getFileName(), "mounster_eyeOpenRight3.png");
    for (const AudioCall& call : audioLog().calls())
        EXPECT_TRUE(call.kind != "playEffect" || call.file == "15) Simon Sees.mp3") << call.file << ": no sound for a tap";
}

TEST_F(MirrorGameTest, AnEyeClosedAsItsOpeningFadesStaysShut)
{
    tapLid(2);
    advanceSeconds(0.6);
    tapLid(2);  // opening: the lid fades out from 0.6 s to 0.7 s
    advanceSeconds(0.6);
    tapLid(2);  // closed again before that fade ends
    advanceSeconds(0.3);
    EXPECT_TRUE(game->Lid_Closed[1]);
    EXPECT_EQ(game->Img_Lid[1]->getOpacity(), 255);
}

TEST_F(MirrorGameTest, AMatchCountsOnlyOnceTheTapsCoolDownHasRunOut)
{
    bool last = false;
    for (int k = 1; k <= kEyes; ++k)
        if (game->Lid_Closed[k - 1] != game->Target_Closed[k - 1]) {
            if (last)
                advanceSeconds(0.6);
            tapLid(k);
            last = true;
        }
    ASSERT_TRUE(matches());
    advanceSeconds(0.5);
    EXPECT_EQ(game->Star_Count, 0);
    advanceSeconds(0.15);
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "Fullstar.png");
    EXPECT_EQ(game->Img_Monster->getFileName(), "happymounster.png");
    EXPECT_EQ(game->Img_Reflection->getFileName(), "mirror_happymounster.png");
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Simon Open.mp3"), 1);
    for (bool closed : game->Target_Closed)
        EXPECT_FALSE(closed) << "the reflection opens every eye";
    advanceSeconds(1.2);
    EXPECT_EQ(audioLog().effectsPlayed("Simon Close.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("Simon Close.mp3"), 1);
    EXPECT_EQ(game->Img_Monster->getFileName(), "minigame_monster.png");
    EXPECT_EQ(game->Img_Reflection->getFileName(), "monster-in-mirror.png");
}

TEST_F(MirrorGameTest, NoMatchComesBetweenAMatchAndTheNextDraw)
{
    // A match with every eye open, as at the start: the reflection opens
    // every eye too, so until the next draw both show the same.
    for (int i = 0; i < kEyes; ++i)
        game->Target_Closed[i] = false;
    advance();
    ASSERT_EQ(game->Star_Count, 1);
    // Whichever of the cool-down and the next draw ends first, the shown
    // match is not counted twice: here the cool-down is over early.
    advanceSeconds(2.0);
    game->Img_Bg->stopAllActions();
    for (int frame = 0; frame < 60 * 2; ++frame)
        advance();
    EXPECT_EQ(game->Star_Count, 1) << "a match needs a tap";
    EXPECT_FALSE(matches());
}

TEST_F(MirrorGameTest, ThePupilsDriftTowardTheFingerAndStayWhenItLifts)
{
    Vec2 onScreen(100, 700);
    touchDown(onScreen);
    Vec2 finger = game->convertToNodeSpace(onScreen);  // the pupils look in the squeezed layer's space
    for (int i = 0; i < kEyes; ++i) {
        Vec2 rest = game->Eye_Rest[i];
        EXPECT_NEAR(game->Img_Eye[i]->getPositionX(), rest.x + (finger.x - rest.x) * 0.03f, 0.5f);
        Vec2 mirrorRest = game->Mirror_Eye_Rest[i];
        float look = i == 1 ? 0.02f : 0.03f;
        EXPECT_NEAR(game->Img_Mirror_Eye[i]->getPositionY(), mirrorRest.y + (finger.y - mirrorRest.y) * look, 0.5f);
    }
    Vec2 kept = game->Img_Eye[0]->getPosition();
    touchUp(onScreen);
    EXPECT_EQ(game->Img_Eye[0]->getPosition(), kept);
}

TEST_F(MirrorGameTest, TheFifthMatchWinsAndLeavesHalfASecondLater)
{
    for (int i = 0; i < 4; ++i)
        matchOnce();
    tapToMatch();
    advance();
    ASSERT_EQ(game->Star_Count, 5);
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    advanceSeconds(0.45);
    EXPECT_TRUE(sceneIs<MiniGame19>());
    advanceSeconds(0.1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
}

} // namespace

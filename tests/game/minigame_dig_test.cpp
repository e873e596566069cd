// Dig the wanted object: the draw of a turn, the dig window, the shovel and its
// clamps, the digs and their stars, the win, and the cat's outfit.
#include <array>
#include <set>
#include <string>

#include "minigames/Minigame21.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// A point of hole k's back outside the shovel standing in its dig rectangle.
const Vec2 kHoleTap[Minigame21::kHoles] = {{60, 150}, {345, 150}, {630, 150}};
// Where the shovel's blade stands to dig hole k.
const Vec2 kBladeAt[Minigame21::kHoles] = {{140, 235}, {425, 235}, {705, 235}};

class DigTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Minigame21>(18);
        ASSERT_NE(game, nullptr);
    }

    // Carries the shovel so that its blade stands at p, and lets go.
    void carryShovelTo(const Vec2& p)
    {
        touchDown(game->Img_MoveItem->getPosition() + Vec2(0, 100));
        touchMove(p);
        touchUp(p);
    }
    // Puts the shovel over hole k and taps the hole.
    void digHole(int k)
    {
        carryShovelTo(kBladeAt[k]);
        tap(kHoleTap[k]);
    }
    // The hole that holds the wanted object this turn.
    int wantedHole() const
    {
        for (int k = 0; k < Minigame21::kHoles; ++k)
            if (game->Object_Number[k] == game->Wanted_Number)
                return k;
        return -1;
    }
    bool ready() const { return game->Img_Tree->getOpacity() == 255; }

    Minigame21* game = nullptr;
};

TEST_F(DigTest, EveryTurnBuriesOneOfEachObject)
{
    for (int turn = 0; turn < 40; ++turn) {
        game->Random_Popup(0);
        std::set<int> drawn(std::begin(game->Object_Number), std::end(game->Object_Number));
        EXPECT_EQ(drawn, (std::set<int>{1, 2, 3})) << turn;
        EXPECT_GE(game->Wanted_Number, 1);
        EXPECT_LE(game->Wanted_Number, 3);
    }
    // The redraw rule on its own: the later of the first equal pair is drawn again.
    for (auto start : {std::array<int, 3>{2, 2, 2}, {1, 3, 1}, {3, 1, 1}}) {
        std::copy(start.begin(), start.end(), game->Object_Number);
        game->random_array_check();
        std::set<int> drawn(std::begin(game->Object_Number), std::end(game->Object_Number));
        EXPECT_EQ(drawn.size(), 3u);
        EXPECT_EQ(game->Object_Number[0], start[0]) << "the first number is never redrawn";
    }
}

TEST_F(DigTest, ADigBeforeTheFirstTurnIsRefused)
{
    digHole(0);
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig.mp3"), 0) << "nothing is buried or wanted yet";
    EXPECT_EQ(game->Star_Count, 0);
    EXPECT_TRUE(ready());
    advanceSeconds(2.0);
    ASSERT_NE(game->Wanted_Number, 0);
    // The first turn's objects are drawn: from 2 s on, before the bubble shows, a dig counts.
    EXPECT_FLOAT_EQ(game->Img_Thinking->getScale(), 0);
    digHole(wantedHole());
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig.mp3"), 1);
    EXPECT_EQ(game->Star_Count, 1);
}

TEST_F(DigTest, TheDigWindowClosesAtADigAndOpens3_8SecondsLater)
{
    advanceSeconds(3.85); // the first turn's window is open
    digHole(wantedHole() == 0 ? 1 : 0); // a wrong dig
    EXPECT_FALSE(ready());
    EXPECT_EQ(game->Star_Count, 0) << "a wrong dig leaves the row";
    advanceSeconds(0.85);
    std::string reaction = game->Skl_Cat->getCurrent(1)->getAnimation()->getName();
    EXPECT_TRUE(reaction == "Sad" || reaction == "Angry") << reaction;
    // A second dig in the same turn is ignored.
    digHole(2);
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig.mp3"), 1);
    int turns = logCount("Uniq_Number[1]");
    advanceSeconds(1.1); // the next turn starts 2 s after the dig
    EXPECT_EQ(logCount("Uniq_Number[1]"), turns + 1);
    advanceSeconds(1.7);
    EXPECT_FALSE(ready()) << "1.7 s into the turn";
    advanceSeconds(0.2);
    EXPECT_TRUE(ready()) << "1.8 s into the turn";
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(game->Img_Thinking->getScale(), 1) << "the bubble shows the wanted object";
}

TEST_F(DigTest, AnEarlyDigInTheFirstTurnLetsTheWindowOpenAgainAt3_8Seconds)
{
    advanceSeconds(2.1);
    digHole(wantedHole());
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_FALSE(ready());
    advanceSeconds(3.85 - 2.1 - 4.0 / 60);
    EXPECT_TRUE(ready()) << "the first turn's own window opening still comes";
}

TEST_F(DigTest, ADigNeedsTheHoleAndTheBladeInItsRectangle)
{
    advanceSeconds(2.1);
    carryShovelTo(Vec2(140, 300)); // the blade above hole 1's rectangle
    tap(kHoleTap[0]);
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig.mp3"), 0);
    carryShovelTo(kBladeAt[0]);
    tap(kHoleTap[1]); // another hole's back
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig.mp3"), 0);
    // A touch on the idle shovel that stands in the rectangle over the hole's back digs,
    // and the carry it started ends with the dig.
    touchDown(kBladeAt[0] + Vec2(0, 10));
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 3);
    EXPECT_FALSE(game->Is_Carrying);
    touchUp(kBladeAt[0] + Vec2(0, 10));
}

struct ClampCase {
    Vec2 finger;
    Vec2 shovel;
};

void PrintTo(const ClampCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "finger (" << c.finger.x << ", " << c.finger.y << ") shovel (" << c.shovel.x << ", " << c.shovel.y << ")";
}

class DigClampTest : public DigTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(DigClampTest, TheCarriedShovelStaysInItsBand)
{
    carryShovelTo(GetParam().finger);
    EXPECT_EQ(game->Img_MoveItem->getPosition(), GetParam().shovel);
    EXPECT_TRUE(game->Ui_Layer->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Dig, DigClampTest,
                         ::testing::Values(ClampCase{{500, 204}, {500, 208}}, ClampCase{{500, 205}, {500, 205}},
                                           ClampCase{{500, 541}, {500, 536}}, ClampCase{{500, 540}, {500, 540}},
                                           ClampCase{{24, 300}, {28, 300}}, ClampCase{{25, 300}, {25, 300}},
                                           ClampCase{{1001, 300}, {996, 300}}, ClampCase{{1000, 300}, {1000, 300}}),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param.finger.x)) + "_y" +
                                    std::to_string(int(info.param.finger.y));
                         });

TEST_F(DigTest, TheTopBarHidesWhileAFingerMoves)
{
    touchDown(Vec2(600, 600));
    touchMove(Vec2(610, 600));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    touchUp(Vec2(610, 600));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
}

TEST_F(DigTest, TheFifthRightDigWinsAndTheResultFollowsFourSecondsLater)
{
    advanceSeconds(3.85);
    for (int star = 1; star <= Minigame21::kStars; ++star) {
        for (int f = 0; f < 60 * 5 && !ready(); ++f)
            advance();
        ASSERT_TRUE(ready());
        digHole(wantedHole());
        ASSERT_EQ(game->Star_Count, star);
        advanceSeconds(0.65);
        EXPECT_EQ(game->Img_Star[star - 1]->getFileName(), "Img_Star_2.png");
    }
    int turns = logCount("Uniq_Number[1]");
    advanceSeconds(1.4); // 2 s after the win
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    EXPECT_FLOAT_EQ(game->Img_Thinking->getScale(), 0);
    advanceSeconds(1.85);
    EXPECT_TRUE(sceneIs<Minigame21>());
    EXPECT_EQ(logCount("Uniq_Number[1]"), turns) << "no turn after the win";
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(transitions(), 0);
}

TEST_F(DigTest, TheCatWearsThePlayersOutfit)
{
    SkeletonAnimation* cat = game->Skl_Cat;
    EXPECT_FLOAT_EQ(cat->getScaleX(), -0.32f);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Eye/1")->color.a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Dress/1")->color.a, 0);
    settings()->setIntegerForKey("Character_Dressup_Item1", 3);
    settings()->setIntegerForKey("Character_Dressup_Item2", 2);
    game->setDressup();
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Dress/3")->color.a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Sleves/Left/3")->color.a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Cap/2")->color.a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dirt")->color.a, 0);
}

} // namespace

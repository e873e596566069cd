// Worm digging: the worm and coin chains, the shovel's drag and dig, worms
// caught and escaped, coins and the stars, and the win.
#include "minigames/Minigame_16DiggingForWorms.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Runs the worm digging game frame by frame through real touches and checks what is left in its
// node tree, its star index and the sound log. Worms and coins are found by their tags, and digAt
// steers the shovel until its dig point lies on the target. Both chains run on their own timers,
// so a test either ends the worm chain with noWorms or digs quickly enough that no escape disturbs
// the stars. Star_Index is the index of the last lit star, with -1 for none.
class WormGameTest : public MiniGamesTest {
protected:
    using Game = Minigame_16DiggingForWorms;

    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Game>(14);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use game
        // without checking it again.
        ASSERT_NE(game, nullptr);
    }
    // Where the shovel digs now.
    Vec2 digPoint() const
    {
        return game->convertToNodeSpace(
            game->Img_Digger->convertToWorldSpace(game->Img_Dig_Point->getPosition()));
    }
    // Drags the shovel so that it digs at d and lets go there (four frames).
    void digAt(const Vec2& d)
    {
        // The offset is only a first guess at where to grab the shovel; the correction after the
        // first move takes out what is left of the error.
        Vec2 p = d + Vec2(10, -130);
        touchDown(p);
        touchMove(p);
        // Works because the shovel follows the finger one to one: if the dig point came to (495,
        // 352) for a target of (500, 350), the finger moves on by (5, -2).
        p += d - digPoint();
        touchMove(p);
        touchUp(p);
    }
    Node* worm() const
    {
        // Worm_Tag is an exclusive upper bound, and the scan goes upwards, so the oldest worm
        // still in the game is returned, or null if there is none.
        for (int tag = Game::kFirstWormTag; tag < game->Worm_Tag; ++tag)
            if (Node* w = game->getChildByTag(tag))
                return w;
        return nullptr;
    }
    // Looks before each frame and once more after the last, so a node that is already there costs
    // no time; 2 seconds are at most 120 frames. Returns null when the time runs out.
    Node* waitFor(const std::function<Node*()>& find, double seconds)
    {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (Node* n = find())
                return n;
            advance();
        }
        return find();
    }
    Node* nextWorm() { return waitFor([this] { return worm(); }, 2); }
    // The worm chain ended: its first worm taken away before it can escape.
    void noWorms()
    {
        // The assertion below leaves only this helper when it fails; the calling test goes on.
        Node* w = nextWorm();
        ASSERT_NE(w, nullptr);
        w->stopAllActions();
        w->removeFromParent();
    }
    Node* nextCoin()
    {
        return waitFor([this] { return game->getChildByTag(Game::kCoinTag); }, 6);
    }
    // Sums the three voices, so a catch counts as one whichever of them it plays.
    int wormVoices()
    {
        return audioLog().effectsPlayed("Worm 1.mp3") + audioLog().effectsPlayed("Worm 2.mp3") +
               audioLog().effectsPlayed("Worm 3.mp3");
    }

    // Belongs to the running scene, so it must not be used once the game has been replaced.
    Game* game = nullptr;
};

TEST_F(WormGameTest, OneWormAtATimeAndAnEscapeWithNoStarTakesNothing)
{
    EXPECT_EQ(game->Star_Index, -1);
    advanceSeconds(0.95);
    EXPECT_EQ(worm(), nullptr);
    Node* first = nextWorm();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), 1000);
    Vec2 at = first->getPosition();
    EXPECT_GE(at.x, 240);
    EXPECT_LT(at.x, 750);
    EXPECT_GE(at.y, 255);
    EXPECT_LT(at.y, 460);
    // The sign of the x scale is the way the worm faces, so only its size is compared.
    EXPECT_FLOAT_EQ(std::abs(first->getScaleX()), 0.6f);
    advanceSeconds(1.6);
    Node* second = worm();
    ASSERT_NE(second, nullptr);
    // worm() searches from tag 1000 upwards, so getting 1001 also shows that the first worm is
    // gone.
    EXPECT_EQ(second->getTag(), 1001) << "the escape brings the next worm at once";
    EXPECT_EQ(game->Star_Index, -1);
}

TEST_F(WormGameTest, CoinsLightAStarAndAnEscapeTakesTheLastOneBack)
{
    // With the worm chain still running, an escape could take the star back before it is checked.
    noWorms();
    Node* coin = nextCoin();
    ASSERT_NE(coin, nullptr);
    digAt(coin->getPosition());
    EXPECT_EQ(game->Star_Index, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig With Coins.mp3"), 1);
    EXPECT_EQ(game->getChildByTag(Game::kCoinTag), nullptr);
    advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[0]->getScale(), 0.85f);

    // Started by hand, since noWorms ended the chain that would have brought this worm.
    game->wormAction();
    Node* w = worm();
    ASSERT_NE(w, nullptr);
    // The tag is kept because the worm's pointer may no longer be valid once it has escaped.
    int tag = w->getTag();
    for (int frame = 0; frame < 120 && game->getChildByTag(tag); ++frame)
        advance();
    EXPECT_EQ(game->Star_Index, -1) << "the worm got away with the star";
    advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[0]->getScale(), 0);
}

TEST_F(WormGameTest, ADigOutsideTheSandShowsNothingYetStillCatches)
{
    Node* w = nextWorm();
    ASSERT_NE(w, nullptr);
    // The sand spans x 138 to 890 and y 239 to 523, so this point misses it on both axes.
    w->setPosition(Vec2(100, 200));  // outside (138, 239, 752 x 284)
    float facing = w->getScaleX();
    int tag = w->getTag();
    digAt(Vec2(100, 200));
    EXPECT_EQ(audioLog().effectsPlayed("new shovel dig.mp3"), 0);
    EXPECT_EQ(game->Img_Digger->getNumberOfRunningActions(), 0);
    EXPECT_EQ(game->getChildByTag(tag), nullptr) << "caught";
    EXPECT_EQ(wormVoices(), 1);
    // The caught worm can no longer be found by its tag, so the flying one is recognised by its
    // picture.
    Sprite* flying = nullptr;
    for (Node* child : game->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child); s && s->getFileName() == "16DiggingForWorms_Worm.png")
            flying = s;
    ASSERT_NE(flying, nullptr);
    EXPECT_FLOAT_EQ(flying->getScaleX(), facing);
    advanceSeconds(0.75);
    EXPECT_EQ(worm(), nullptr) << "the next worm once the caught one has flown";
    advanceSeconds(0.1);
    EXPECT_NE(worm(), nullptr);
}

TEST_F(WormGameTest, AShownDigKeepsTheShovelBusyForAboutAThirdOfASecond)
{
    // Still before the first worm comes, so the dig hits nothing and only the shovel is tested.
    advanceSeconds(0.5);
    digAt(Vec2(500, 350));
    EXPECT_EQ(audioLog().effectsPlayed("new shovel dig.mp3"), 1);
    Vec2 shovel = game->Img_Digger->getPosition();
    touchDown(Vec2(600, 300));
    touchMove(Vec2(620, 310));
    EXPECT_EQ(game->Img_Digger->getPosition(), shovel) << "a busy shovel does not follow";
    touchUp(shovel);
    EXPECT_EQ(audioLog().effectsPlayed("new shovel dig.mp3"), 1) << "nor dig";
    // The three touches above took a frame each, so about 0.35 seconds have passed since the dig.
    advanceSeconds(0.3);
    EXPECT_EQ(game->Img_Digger->getNumberOfRunningActions(), 0);
    digAt(Vec2(500, 350));
    EXPECT_EQ(audioLog().effectsPlayed("new shovel dig.mp3"), 2);
}

TEST_F(WormGameTest, ATapOffTheShovelsOwnRectangleDigsNothing)
{
    advanceSeconds(0.5);
    // getBoundingBox is the upright box round the sprite, which for a turned sprite reaches beyond
    // its own rectangle.
    Rect box = game->Img_Digger->getBoundingBox();
    tap(Vec2(box.getMinX() + 5, box.getMidY()));  // in its box, left of its rectangle
    EXPECT_EQ(audioLog().effectsPlayed("new shovel dig.mp3"), 0);
}

TEST_F(WormGameTest, AWormAndCoinsInOneReleaseDoBoth)
{
    Node* coin = nextCoin();
    ASSERT_NE(coin, nullptr);
    Node* w = worm();
    ASSERT_NE(w, nullptr);
    // Puts both targets under one dig point, so that a single release has to handle both.
    w->setPosition(coin->getPosition());
    digAt(coin->getPosition());
    EXPECT_EQ(wormVoices(), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Shovel Dig With Coins.mp3"), 1);
    EXPECT_EQ(game->Star_Index, 0);
}

TEST_F(WormGameTest, FiveCoinsWinAndCoinsAfterThemAddNothing)
{
    // Coins when they show; worms meanwhile, so that none gets away with a star.
    for (int frame = 0; frame < 60 * 90 && game->Star_Index < Game::kStars - 1; ++frame) {
        // A busy shovel would ignore the dig, so the loop lets frames pass until its actions have
        // ended.
        bool free = game->Img_Digger->getNumberOfRunningActions() == 0;
        if (Node* coin = game->getChildByTag(Game::kCoinTag); coin && free)
            digAt(coin->getPosition());
        else if (Node* w = worm(); w && free)
            digAt(w->getPosition());
        else
            advance();
    }
    ASSERT_EQ(game->Star_Index, Game::kStars - 1);
    advanceSeconds(0.25);
    for (Sprite* full : game->Img_Star_Full)
        EXPECT_FLOAT_EQ(full->getScale(), 0.85f);

    game->coinCollection();
    // Gives the coin time to show and the shovel time to finish, yet with the 0.25 seconds above
    // and the four frames of the dig stays within the second before the win replaces the scene.
    advanceSeconds(0.35);
    digAt(game->getChildByTag(Game::kCoinTag)->getPosition());
    EXPECT_EQ(game->Star_Index, Game::kStars - 1) << "a sixth coin adds nothing";
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
}

TEST_F(WormGameTest, TheFifthStarEndsTheGameOneSecondLater)
{
    noWorms();
    // One star short of the full row, so the next coin is the winning one.
    game->Star_Index = Game::kStars - 2;
    Node* coin = nextCoin();
    ASSERT_NE(coin, nullptr);
    digAt(coin->getPosition());
    ASSERT_EQ(game->Star_Index, Game::kStars - 1);
    advanceSeconds(0.95);
    EXPECT_TRUE(sceneIs<Game>());
    EXPECT_FALSE(levelcompleted) << "the game itself sets nothing";
    advanceSeconds(0.1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
}

TEST_F(WormGameTest, TheBannerStaysHiddenAndTheSceneUnstretched)
{
    // Both values are spoilt on purpose; one frame must put them back.
    isBannerAdHide = false;
    runningScene()->setScaleY(0.9f);
    advance();
    EXPECT_TRUE(isBannerAdHide);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 1);
}

} // namespace

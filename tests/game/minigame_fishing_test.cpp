// Fishing: the hook's glide and drag, the catch with a free hook, the stars
// and the shark, the win that switches input off, the fish's passes, the
// water's wobble.
#include <cmath>

#include "minigames/MiniGame9.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

constexpr float kHookStartY = 343;

// The fish are stopped and parked before a test begins, so one reaches the hook only when a test
// puts it there or starts a pass. The helpers place a fish by its catch point, because that point,
// not the fish's own position, has to lie in the hook's box.
class FishingGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        // Seeded before the game is made, so whatever init draws at random is the same on every
        // run.
        seed(7);
        game = startGame<MiniGame9>(8);
        // A fatal failure here ends SetUp and keeps the test body from running, so game is not
        // null below or in a test.
        ASSERT_NE(game, nullptr);
        // The fish stay where a test puts them, far from the hook.
        for (SkeletonAnimation* fish : game->Skl_Fish) {
            fish->stopAllActions();
            fish->setPosition(Vec2(-2000, 100));
        }
    }

    Sprite* hook() const { return game->Img_Hook; }
    // Where fish i's catch point is in the layer.
    Vec2 catchPoint(int i) const
    {
        SkeletonAnimation* fish = game->Skl_Fish[i];
        return game->convertToNodeSpace(fish->convertToWorldSpace(game->Img_Catch_Point[i]->getPosition()));
    }
    // Fish i, made of the kind given (by its opacity), still, its catch point at `at`.
    SkeletonAnimation* fishAt(int i, int kind, Vec2 at)
    {
        SkeletonAnimation* fish = game->Skl_Fish[i];
        fish->stopAllActions();
        // Kind 0 is opacity 255 and kind 3 is 252; the kind is read back as 255 minus the opacity.
        fish->setOpacity(uint8_t(255 - kind));
        // Shifts the fish by the gap between the wanted point and the present one. With the point
        // at (10, 50) and `at` (823, 250) the fish moves by (813, 200), whatever its scale.
        fish->setPosition(fish->getPosition() + at - catchPoint(i));
        return fish;
    }
    // Fish i of the kind, its catch point inside the hook's box.
    SkeletonAnimation* fishOnHook(int i, int kind) { return fishAt(i, kind, hook()->getPosition() + Vec2(0, -20)); }
    // A catch of fish i of the kind, and the hook free again.
    void catchOne(int i, int kind)
    {
        fishOnHook(i, kind);
        // Read before the frame that makes the catch, since the catch starts the hook rising. From
        // 343 it is 0.133 s; for a hook already at 476 it is 0.
        float v = (476 - hook()->getPositionY()) * 0.001f;
        advance();
        ASSERT_EQ(hook()->getOpacity(), 254);
        // The hook is free 1.1 s after the rise ends, which leaves 0.05 s to spare. A failed
        // ASSERT returns from this helper only; the calling test goes on.
        advanceSeconds(v + 1.15);
        ASSERT_EQ(hook()->getOpacity(), 255);
    }
    int clouds() const
    {
        int n = 0;
        for (Node* child : game->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                n += sprite->getFileName() == "MainScreen_cloud.png";
        return n;
    }
    std::string catAnimation() const { return game->Skl_Cat->getCurrent(1)->getAnimation()->name; }

    MiniGame9* game = nullptr;
};

TEST_F(FishingGameTest, TheHookGlidesToTheFingerAt465AtMostAndIgnoresMovesMeanwhile)
{
    EXPECT_EQ(hook()->getPosition(), Vec2(823, kHookStartY));
    EXPECT_EQ(hook()->getOpacity(), 255);
    touchDown(Vec2(300, 600));
    EXPECT_EQ(audioLog().effectsPlayed("Hook Drag.mp3"), 1);
    touchMove(Vec2(300, 100));
    EXPECT_TRUE(game->Ui_Layer->isVisible()) << "a move during the glide is ignored";
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(hook()->getPositionY(), 465);
    touchMove(Vec2(100, 150));
    EXPECT_FALSE(game->Ui_Layer->isVisible()) << "hidden while the finger drags the hook";
    EXPECT_FLOAT_EQ(hook()->getPositionY(), 150);
    touchMove(Vec2(100, 700));
    EXPECT_FLOAT_EQ(hook()->getPositionY(), 465);
    EXPECT_FLOAT_EQ(hook()->getPositionX(), 823) << "the hook's x never changes";
    touchUp(Vec2(100, 700));
    EXPECT_TRUE(game->Ui_Layer->isVisible());

    advanceSeconds(0.2);
    // The drag sound needs 0.5 s between plays: the waits of 0.3 and 0.2 s add up to that since
    // the first touch, so this tap sounds again.
    tap(Vec2(300, 20));
    EXPECT_EQ(audioLog().effectsPlayed("Hook Drag.mp3"), 2) << "0.5 s after the last";
    advanceSeconds(0.1);
    tap(Vec2(300, 400));  // the glide runs: nothing
    advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(hook()->getPositionY(), 20) << "no lower limit";
    // Only 0.35 s after the second sound, so the glide starts all the same, but silently.
    tap(Vec2(300, 300));
    EXPECT_EQ(audioLog().effectsPlayed("Hook Drag.mp3"), 2) << "the sound's 0.5 s cool-down";
    advanceSeconds(0.35);
    EXPECT_FLOAT_EQ(hook()->getPositionY(), 300);
    float line = game->Img_Line->getPosition().distance(hook()->getPosition()) / (300 - 15);
    EXPECT_FLOAT_EQ(game->Img_Line->getScaleY(), line) << "the line reaches the hook";
}

TEST_F(FishingGameTest, AFreeHookReelsInTheFishItMeetsAndNothingElseMeanwhile)
{
    // No touch: the hook waits at its start, free.
    SkeletonAnimation* fish = fishOnHook(0, 1);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Fish out in Water.mp3"), 1);
    EXPECT_EQ(hook()->getOpacity(), 254);
    EXPECT_FALSE(fish->isVisible());
    // Indexed by kind, not by fish: fish 0 was made kind 1.
    SkeletonAnimation* hooked = game->Skl_Hooked_Fish[1];
    EXPECT_TRUE(hooked->isVisible()) << "the hooked fish of its kind";
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Happy_1.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("fish pick.mp3"), 1);
    EXPECT_EQ(catAnimation(), "MN_9_Happy");
    EXPECT_EQ(hooked->getPosition(), Vec2(-20, 25));

    // v = (476 - 343) / 1000 s up to 476; free again 1.1 s later.
    fishOnHook(1, 0);
    tap(Vec2(300, 100));
    EXPECT_EQ(audioLog().effectsPlayed("Hook Drag.mp3"), 0) << "touches do nothing while reeling";
    advanceSeconds(0.133);
    EXPECT_NEAR(hook()->getPositionY(), 476, 0.5);
    EXPECT_EQ(audioLog().effectsPlayed("Fish out in Water.mp3"), 1) << "the busy hook catches nothing";
    EXPECT_EQ(game->Star_Count, 0);
    advanceSeconds(0.17);
    EXPECT_EQ(game->Star_Count, 1) << "0.3 s after the catch";
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "MiniGame15_star.png");
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1) << "after every ordinary catch";
    EXPECT_GT(hooked->getPositionY(), 25) << "the hooked fish rises";
    EXPECT_TRUE(fish->isVisible()) << "a new pass from v on";
    // The fish may still be waiting, with no movement to see, so the tagged action is looked for
    // instead.
    EXPECT_NE(fish->getActionByTag(MiniGame9::kPassTag), nullptr);
    advanceSeconds(0.4);
    EXPECT_FALSE(hooked->isVisible());
    EXPECT_EQ(hooked->getPosition(), Vec2(-20, 25)) << "back in its place, hidden";
    // 1.203 s after the catch, just short of v + 1.1 = 1.233 s; the next step, to 1.303 s, goes
    // past it.
    advanceSeconds(0.5);
    EXPECT_EQ(hook()->getOpacity(), 254);
    advanceSeconds(0.1);
    EXPECT_EQ(hook()->getOpacity(), 255);
    EXPECT_EQ(audioLog().effectsPlayed("Fish out in Water.mp3"), 1) << "the second fish lies below the raised hook";
}

TEST_F(FishingGameTest, AFishMetDuringTheGlideIsReeledUpTo476)
{
    // The hook glides from 343 down to 100 and meets the fish on its way.
    fishAt(0, 0, Vec2(823, 250));
    tap(Vec2(300, 100));
    int frames = 0;
    // Ends at the frame of the catch. The limit of 30 frames makes a missed catch fail at the
    // ASSERT instead of looping on.
    while (hook()->getOpacity() == 255 && frames++ < 30)
        advance();
    ASSERT_EQ(hook()->getOpacity(), 254);
    // The rise starts wherever the catch happened: from a height of 250 it would take 0.226 s.
    float v = (476 - hook()->getPositionY()) * 0.001f;
    advanceSeconds(v + 0.35);
    EXPECT_NEAR(hook()->getPositionY(), 476, 0.5) << "reeled up, not left where the glide was going";
    advanceSeconds(0.8);
    ASSERT_EQ(hook()->getOpacity(), 255);
    EXPECT_NEAR(hook()->getPositionY(), 476, 0.5) << "free at 476";
}

TEST_F(FishingGameTest, AFishsKindIsItsOpacity)
{
    const struct {
        int kind;
        const char* cat;
        int stars;
    } cases[] = {{0, "MN_9_Happy", 1}, {1, "MN_9_Happy", 1}, {2, "MN_9_Happy", 1}, {3, "MN_9_Sad_EB", 0}};
    for (const auto& c : cases) {
        game->Star_Count = 0;
        // Fish and kind share the number, so each case uses a fish that no earlier case has
        // caught.
        fishOnHook(c.kind, c.kind);
        advance();
        for (int kind = 0; kind < MiniGame9::kKinds; ++kind)
            EXPECT_EQ(game->Skl_Hooked_Fish[kind]->isVisible(), kind == c.kind) << c.kind;
        EXPECT_FLOAT_EQ(game->Skl_Hooked_Fish[c.kind]->getScale(), c.kind == MiniGame9::kShark ? 0.3f : 0.5f);
        EXPECT_EQ(catAnimation(), c.cat) << c.kind;
        advanceSeconds(1.3);
        EXPECT_EQ(game->Star_Count, c.stars) << c.kind;
        hook()->setPositionY(kHookStartY);
    }
}

TEST_F(FishingGameTest, TheSharkClearsEveryStar)
{
    for (int k = 0; k < 4; ++k)
        catchOne(k, k % 3);
    ASSERT_EQ(game->Star_Count, 4);
    fishOnHook(4, MiniGame9::kShark);
    advance();
    // The stars go in the frame of the bite, without the 0.3 s that an ordinary catch waits before
    // it earns one.
    EXPECT_EQ(game->Star_Count, 0);
    for (Sprite* star : game->Img_Star)
        EXPECT_EQ(star->getFileName(), "MiniGame15_star2.png");
    EXPECT_EQ(audioLog().effectsPlayed("Shark Pick.mp3"), 1);
    EXPECT_EQ(catAnimation(), "MN_9_Sad_EB");
    EXPECT_TRUE(game->Skl_Hooked_Fish[MiniGame9::kShark]->isVisible());
    advanceSeconds(1.3);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 4) << "not for the shark";
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 4);
    EXPECT_EQ(game->Star_Count, 0);
    advanceSeconds(GetAnimationDuration(game->Skl_Cat, "MN_9_Sad_EB"));
    EXPECT_EQ(catAnimation(), "MN_9_Idle_EB") << "queued after the sad one, looping";
}

TEST_F(FishingGameTest, TheFifthStarSwitchesInputOffAndCrossFades2_5SecondsLater)
{
    for (int k = 0; k < 4; ++k)
        catchOne(k, 0);
    // A finger drags the hook down when the fifth fish bites.
    touchDown(Vec2(300, 200));
    advanceSeconds(0.3);
    touchMove(Vec2(300, 200));
    ASSERT_FALSE(game->Ui_Layer->isVisible());
    fishOnHook(5, 2);
    // 0.25 s is short of the 0.3 s at which a star is earned and 0.35 s is past it: the win comes
    // with the star, not with the bite.
    advanceSeconds(0.25);
    ASSERT_EQ(game->Star_Count, 4);
    advanceSeconds(0.1);
    ASSERT_EQ(game->Star_Count, 5);
    EXPECT_FALSE(dispatcher()->isEnabled());
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 0) << "no burst";
    // Input off cancels the held finger: it ends as a lift, the top bar shown again.
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_EQ(logCount("Vec2(POSX*300,POSY*200)"), 1);

    // With five stars no catch happens any more.
    advanceSeconds(1.3);
    fishOnHook(6, 1);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Fish out in Water.mp3"), 5);
    touchUp(Vec2(300, 200));
    // Brings the time since the fifth star was seen to about 2.4 s. It was earned some 0.05 s
    // before that, so this is still short of 2.5 s and the next step passes it.
    advanceSeconds(2.4 - 1.3 - 2.0 / 60);
    EXPECT_TRUE(sceneIs<MiniGame9>());
    advanceSeconds(0.15);
    EXPECT_TRUE(inTransition()) << "2.5 s after the fifth star";
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(FishingGameTest, AFishTurnsAboutOnEveryPassAndTheSharkKeepsItsWay)
{
    const struct {
        int kind;
        float scale;
        float firstScale;   // after the first pass
        bool secondFromLeft;
    } cases[] = {{0, 0.5f, -0.5f, false}, {2, 0.5f, -0.5f, false}, {MiniGame9::kShark, 0.3f, 0.3f, true}};
    // GenerateFish flips the sign of an ordinary fish's x scale, and the sign goes with the side:
    // 0.5 becomes -0.5, from the left, then 0.5 again, from the right. The shark keeps 0.3 and
    // starts at the left both times.
    for (const auto& c : cases) {
        SkeletonAnimation* fish = game->Skl_Fish[0];
        fish->setOpacity(uint8_t(255 - c.kind));
        fish->setScaleX(c.scale);
        fish->setVisible(false);
        fish->setRotation(30);
        game->GenerateFish(fish);
        EXPECT_TRUE(fish->isVisible());
        EXPECT_FLOAT_EQ(fish->getRotation(), 0);
        EXPECT_FLOAT_EQ(fish->getScaleX(), c.firstScale) << c.kind;
        Vec2 from = fish->getPosition();
        EXPECT_LE(from.x, -500) << "from the left";
        EXPECT_GT(from.x, -1050);
        EXPECT_GE(from.y, 100);
        EXPECT_LT(from.y, 350);
        EXPECT_NE(fish->getActionByTag(MiniGame9::kPassTag), nullptr);
        // It waits 0 to 10 s, then swims 15 to 18 s to 1500..1850.
        advanceSeconds(10.05);
        EXPECT_GT(fish->getPositionX(), from.x) << "on its way after at most 10 s";
        EXPECT_FLOAT_EQ(fish->getPositionY(), from.y);
        // Called in mid-swim; no frame runs before the checks, so they read the new start
        // position.
        game->GenerateFish(fish);
        EXPECT_EQ(fish->getPositionX() <= -500, c.secondFromLeft) << c.kind;
        EXPECT_EQ(fish->getPositionX() >= 1500, !c.secondFromLeft) << c.kind;
    }
}

TEST_F(FishingGameTest, APassEndsInTheNextOne)
{
    SkeletonAnimation* fish = game->Skl_Fish[0];
    fish->setOpacity(255);
    fish->setScaleX(0.5f);
    game->GenerateFish(fish);
    // 10 + 18 s, with 0.1 s to spare. Two passes take at least 2 * 15 = 30 s, so exactly one has
    // ended and the sign has flipped twice in all.
    advanceSeconds(28.1);  // the longest wait and swim
    EXPECT_FLOAT_EQ(fish->getScaleX(), 0.5f) << "turned about for the next pass, from the right";
    EXPECT_NE(fish->getActionByTag(MiniGame9::kPassTag), nullptr);
}

TEST_F(FishingGameTest, TheSceneHasTenFishOfFourKindsAndPassingClouds)
{
    for (SkeletonAnimation* fish : game->Skl_Fish) {
        int kind = 255 - fish->getOpacity();
        EXPECT_GE(kind, 0);
        EXPECT_LT(kind, 4);
        EXPECT_FLOAT_EQ(std::abs(fish->getScaleX()), kind == 3 ? 0.3f : 0.5f);
        EXPECT_EQ(fish->getCurrent(1)->getAnimation()->name, "Swim_EB");
    }
    for (Sprite* point : game->Img_Catch_Point) {
        EXPECT_FALSE(point->isVisible());
        EXPECT_EQ(point->getPosition(), Vec2(-45, 55));
    }
    for (int k = 0; k < MiniGame9::kStars; ++k) {
        EXPECT_EQ(game->Img_Star[k]->getPosition(), Vec2(67 + 80 * k, 708));
        EXPECT_FLOAT_EQ(game->Img_Star[k]->getScale(), 1.2f);
        EXPECT_EQ(game->Img_Star[k]->getLocalZOrder(), 10);
    }
    EXPECT_EQ(catAnimation(), "MN_9_Idle_EB");
    EXPECT_EQ(clouds(), 1) << "one at once";
    advanceSeconds(6.05);
    EXPECT_EQ(clouds(), 2) << "and every 6 s";
}

TEST_F(FishingGameTest, TheFrontWaterSkewsAndBreathesFromItsWideScale)
{
    Sprite* water = game->Img_Water_Front;
    ASSERT_TRUE(isIphone5);
    EXPECT_FLOAT_EQ(water->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(water->getScaleY(), 4);
    // Times count from the wobble's start. The x and y scales move against each other by 0.01, and
    // the skew holds through the second step before everything is back at rest at 2.4 s.
    const struct {
        double at;
        float skewX, skewY, scaleX, scaleY;
    } steps[] = {{0.8, 1.45f, 1.1f, 1.29f, 4.01f}, {1.6, 1.45f, 1.1f, 1.31f, 3.99f}, {2.4, 0, 0, 1.3f, 4}};
    advance();  // the wobble's first frame starts it
    double now = 0;
    for (const auto& s : steps) {
        // The table's times are totals, so only the difference is advanced, 0.8 s each time.
        advanceSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(water->getSkewX(), s.skewX, 1e-3) << s.at;
        EXPECT_NEAR(water->getSkewY(), s.skewY, 1e-3) << s.at;
        EXPECT_NEAR(water->getScaleX(), s.scaleX, 1e-4) << s.at;
        EXPECT_NEAR(water->getScaleY(), s.scaleY, 1e-4) << s.at;
    }
}

} // namespace

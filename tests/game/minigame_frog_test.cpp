// The frog: the mosquitoes' wander, the tongue's shot and re-aim, the catch by
// the tongue's tip, the win and the flies' loop.
#include <cmath>

#include "minigames/MiniGame13.h"
#include "minigames/Wander.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// The tests measure taps and arcs from this point, and a tap straight above it must leave the
// tongue's rotation at 0. Swallowed mosquitoes also end up here.
const Vec2 kTongueBase(509, 230);
constexpr float kPi = 3.14159265f;

// Each test starts with a running game and fifteen wandering mosquitoes. Tests that need a certain
// catch park the mosquitoes first; the sweeps hunt them as they fly.
class FrogGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        // The base fixture must be ready before a game can be started on it. A failed assertion
        // here makes gtest skip the test body, so the tests use the pointer without checking it.
        MiniGamesTest::SetUp();
        game = startGame<MiniGame13>(12);
        ASSERT_NE(game, nullptr);
    }

    // A tap at a point of the game layer (the layer is squeezed on screen).
    void tapInLayer(const Vec2& p) { tap(game->convertToWorldSpace(p)); }

    // Degrees run counter-clockwise from the right, so 90 is straight up: onArc(330, 90) is (509,
    // 560).
    static Vec2 onArc(float radius, float degrees)
    {
        float a = degrees * kPi / 180;
        return kTongueBase + Vec2(std::cos(a), std::sin(a)) * radius;
    }

    // The tongue stretched to `radius`, then turned across the sky from left
    // to right, one re-aim every other frame: while each re-aim waits its
    // 0.3 s the tongue keeps its length, so the tip runs along the arc.
    void sweep(float radius)
    {
        tapInLayer(onArc(radius, 165));
        // At 60 frames a second this is about 0.58 s: the 0.3 s wait before the stroke, then some
        // 0.28 s of stretching.
        advance(35);
        // An arc length divided by the radius is an angle in radians. At radius 330 the step is
        // about 4.3 degrees, at 610 about 2.3, so the tip moves equally far on short and long
        // arcs.
        const float step = 25 / radius * 180 / kPi;  // 25 units of arc a re-aim
        // The count is checked before each re-aim, because the listener is switched off by the win
        // and later taps would do nothing.
        for (float a = 165 - step; a >= 15 && game->Caught_Count < MiniGame13::kMosquitoes; a -= step) {
            tapInLayer(onArc(radius, a));
            advance();
        }
    }

    // Sweeps at growing radii until every mosquito is caught or time runs out.
    bool catchThemAll(double seconds)
    {
        // The box the mosquitoes fly in lies between 297 and about 674 from the tongue's base, so
        // arcs 70 apart cross most of its depth.
        const float radii[] = {330, 400, 470, 540, 610};
        // This is the director's own time, not the wall clock. It is checked between sweeps, so a
        // sweep already begun may run past the limit.
        double until = director()->getTotalTime() + seconds;
        for (int i = 0; game->Caught_Count < MiniGame13::kMosquitoes && director()->getTotalTime() < until; ++i)
            sweep(radii[i % 5]);
        return game->Caught_Count == MiniGame13::kMosquitoes;
    }

    // The mosquito parked (its wander stopped) at a point of the layer.
    void park(SkeletonAnimation* mosquito, const Vec2& at)
    {
        // A wander still running would move the mosquito off the chosen point in the next frame.
        mosquito->stopAllActions();
        mosquito->setPosition(at);
    }

    // A plain pointer that the fixture does not free. The tests stop reading it once the scene has
    // changed.
    MiniGame13* game = nullptr;
};

TEST_F(FrogGameTest, MosquitoesStartLeftThenWanderTheWholeBoxFacingTheirWay)
{
    for (SkeletonAnimation* mosquito : game->Mosquito_Skeleton) {
        Vec2 p = mosquito->getPosition();
        // The start box is 79 to 613 across, while the flights below may reach 992. The height
        // range is the same for both.
        EXPECT_GE(p.x, 79);
        EXPECT_LT(p.x, 79 + 534);
        EXPECT_GE(p.y, 527);
        EXPECT_LT(p.y, 700);
        EXPECT_EQ(mosquito->getTag(), kWanderingTag);
        EXPECT_NE(mosquito->getActionByTag(kWanderActionTag), nullptr);
        EXPECT_EQ(mosquito->getLocalZOrder(), 10);
    }
    // Positions and flights are noted before the first frame, so that frame already has something
    // to be compared with.
    Vec2 last[MiniGame13::kMosquitoes];
    Action* flight[MiniGame13::kMosquitoes];
    for (int i = 0; i < MiniGame13::kMosquitoes; ++i) {
        last[i] = game->Mosquito_Skeleton[i]->getPosition();
        flight[i] = game->Mosquito_Skeleton[i]->getActionByTag(kWanderActionTag);
    }
    float right = 0;
    int facedRight = 0, facedLeft = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        advance();
        for (int i = 0; i < MiniGame13::kMosquitoes; ++i) {
            SkeletonAnimation* m = game->Mosquito_Skeleton[i];
            Vec2 p = m->getPosition();
            ASSERT_GE(p.x, 79);
            ASSERT_LE(p.x, 992);
            ASSERT_GE(p.y, 527);
            ASSERT_LE(p.y, 700);
            ASSERT_FLOAT_EQ(m->getScaleY(), 0.2f);
            // 100 to 125 units a second: a frame moves at most 125 / 60.
            ASSERT_LE(p.distance(last[i]), 125.0f / 60 + 0.01f);
            // Mid-flight the sign of scale X tells the way (a frame where one
            // flight ends and the next begins moves both ways).
            Action* now = m->getActionByTag(kWanderActionTag);
            // Every flight is a new action, so a changed pointer marks the change of flight. The
            // old pointer is compared but not followed, since its action may already be freed.
            bool sameFlight = now == flight[i];
            flight[i] = now;
            // The empty branch skips the facing check in the frame where flights change.
            if (!sameFlight) {
            } else if (p.x > last[i].x + 0.5f) {
                // The skeleton faces left at a positive scale, so a flight to the right needs the
                // negative one. Moves of 0.5 or less in x, as in steep flights, are not judged.
                ASSERT_FLOAT_EQ(m->getScaleX(), -0.3f);
                ++facedRight;
            } else if (p.x < last[i].x - 0.5f) {
                ASSERT_FLOAT_EQ(m->getScaleX(), 0.3f);
                ++facedLeft;
            }
            right = std::max(right, p.x);
            last[i] = p;
        }
    }
    EXPECT_GT(right, 79 + 534) << "they wander beyond the box they start in";
    EXPECT_GT(facedRight, 0);
    EXPECT_GT(facedLeft, 0);
}

struct ShotCase {
    float y;
    bool shoots;
};

// gtest finds this by its name and prints the case with it when a test fails, as in "y 270 holds".
void PrintTo(const ShotCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "y " << c.y << (c.shoots ? " shoots" : " holds");
}

class FrogShotTest : public FrogGameTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(FrogShotTest, OnlyATapAbove270ShootsTheTongue)
{
    tapInLayer(Vec2(600, GetParam().y));
    EXPECT_EQ(audioLog().effectsPlayed("Frog Tounge.mp3"), GetParam().shoots ? 1 : 0);
    EXPECT_EQ(game->Img_Tongue->getNumberOfRunningActions(), GetParam().shoots ? 1u : 0u);
    // The tap animation has track 1 to itself here, and an empty track gives null.
    TrackEntry* tap = game->Frog_Skeleton->getCurrent(1);
    EXPECT_EQ(tap != nullptr, GetParam().shoots);
    // The expectation above does not end the test, so the pointer must still be checked before
    // use.
    if (tap) {
        EXPECT_EQ(tap->getAnimation()->getName(), "Tap_EB");
    }
}

// The two cases sit on either side of the limit: 270 itself holds and 271 shoots.
INSTANTIATE_TEST_SUITE_P(Frog, FrogShotTest, ::testing::Values(ShotCase{270, false}, ShotCase{271, true}),
                         [](const auto& info) { return "y_" + std::to_string(int(info.param.y)); });

TEST_F(FrogGameTest, TheTongueTurnsToTheTapStretchesToItAndPullsBack)
{
    const Vec2 target(509, 530);  // straight up, 300 from the base
    tapInLayer(target);
    EXPECT_FLOAT_EQ(game->Img_Tongue->getRotation(), 0);
    // Just short of the 0.3 s wait, so the stroke must not have begun.
    advanceSeconds(0.28);
    EXPECT_FLOAT_EQ(game->Img_Tongue->getScaleY(), 0) << "the frog opens its mouth first";
    // Full length is the distance x h / (h - 30): the tip, 100 up the image, lands on the tap.
    float longest = 0;
    Vec2 farthest;
    // Half a second holds the whole way out, so the longest frame is the turning point. The tip is
    // noted in that same frame.
    for (int frame = 0; frame < 30; ++frame) {
        advance();
        if (game->Img_Tongue->getScaleY() > longest) {
            longest = game->Img_Tongue->getScaleY();
            // The tip's position is in the tongue's own space. Going through world space takes in
            // the tongue's rotation and stretch, and the way back takes out the layer's squeeze.
            farthest = game->convertToNodeSpace(
                game->Img_Tongue->convertToWorldSpace(game->Img_Tongue_Tip->getPosition()));
        }
    }
    float h = game->Img_Tongue->getContentSize().height;
    EXPECT_NEAR(longest, 300 / (h - 30), 0.01f);
    EXPECT_NEAR(farthest.x, target.x, 1);
    EXPECT_NEAR(farthest.y, target.y, 1);
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(game->Img_Tongue->getScaleY(), 0);

    // Equal offsets to the right and up make 45 degrees. Rotation in cocos2d-x is positive
    // clockwise, so right of the vertical is positive.
    tapInLayer(kTongueBase + Vec2(300, 300));
    EXPECT_NEAR(game->Img_Tongue->getRotation(), 45, 0.01f) << "turned clockwise toward the right";
}

TEST_F(FrogGameTest, ASecondTapReAimsAtOnceAndRestartsTheFrogsTap)
{
    tapInLayer(kTongueBase + Vec2(-300, 300));
    // The wait takes 0.3 s of this, which leaves the tongue partly stretched.
    advanceSeconds(0.5);
    float midway = game->Img_Tongue->getScaleY();
    ASSERT_GT(midway, 0);
    tapInLayer(kTongueBase + Vec2(300, 300));
    EXPECT_NEAR(game->Img_Tongue->getRotation(), 45, 0.01f);
    EXPECT_EQ(audioLog().effectsPlayed("Frog Tounge.mp3"), 2);
    EXPECT_LT(game->Frog_Skeleton->getCurrent(1)->getTrackTime(), 0.05f) << "the tap animation starts again";
    // Still inside the second stroke's 0.3 s wait, so any change of length could come only from
    // the first stroke running on.
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(game->Img_Tongue->getScaleY(), midway) << "the first stroke stopped where it was";
}

TEST_F(FrogGameTest, OneStrokeCatchesSeveralEachOnceAndTheyStayInTheSceneUnseen)
{
    const Vec2 target(509, 600);
    SkeletonAnimation* caught[3] = {game->Mosquito_Skeleton[0], game->Mosquito_Skeleton[1], game->Mosquito_Skeleton[2]};
    park(caught[0], target);
    // About 45 units from where the tip stops, so this one checks that a catch needs nearness, not
    // an exact hit.
    park(caught[1], target + Vec2(20, 40));
    park(caught[2], Vec2(509, 450));  // on the way out
    // The rest wait some 400 units from the target, where this stroke cannot reach them.
    for (int i = 3; i < MiniGame13::kMosquitoes; ++i)
        park(game->Mosquito_Skeleton[i], Vec2(900, 690));
    tapInLayer(target);
    advanceSeconds(0.65);
    // The fade has begun by now, so each opacity must be below the full 255.
    EXPECT_EQ(game->Caught_Count, 3);
    for (SkeletonAnimation* m : caught)
        EXPECT_LE(m->getOpacity(), 254);
    // Tongue back out over the same place: nothing counts twice.
    tapInLayer(target);
    advanceSeconds(1.0);
    EXPECT_EQ(game->Caught_Count, 3);
    for (SkeletonAnimation* m : caught) {
        // The caught ones stay children of the game, so the pointers kept in its array remain
        // good.
        EXPECT_EQ(m->getParent(), game);
        EXPECT_EQ(m->getOpacity(), 0);
        EXPECT_EQ(m->getPosition(), kTongueBase) << "swallowed into the frog's mouth";
        EXPECT_EQ(m->getActionByTag(kWanderActionTag), nullptr);
    }
}

TEST_F(FrogGameTest, TheWinRunsOnceWhenTwoCatchesFallInItsFrameAndTheFliesStop)
{
    // The flies' loop is the one sound playing at the start, which is how its id is found.
    ASSERT_EQ(audioLog().playingEffects().size(), 1u);
    unsigned flies = audioLog().playingEffects()[0];
    EXPECT_EQ(game->Flies_Sound_Id, flies);
    const Vec2 target(509, 600);
    // Thirteen go in one place and two about 211 units away, so the second stroke takes the count
    // from 13 to 15 at once.
    for (int i = 0; i < MiniGame13::kMosquitoes; ++i)
        park(game->Mosquito_Skeleton[i], i < 13 ? Vec2(360, 450) : target);
    tapInLayer(Vec2(360, 450));
    advanceSeconds(0.65);
    ASSERT_EQ(game->Caught_Count, 13);
    tapInLayer(target);
    // Going frame by frame stops at the frame of the last catch, so the checks below see the win
    // as it happens. The limit of 60 keeps a failed catch from looping forever.
    for (int frame = 0; frame < 60 && game->Caught_Count < 15; ++frame)
        advance();
    ASSERT_EQ(game->Caught_Count, 15);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    EXPECT_TRUE(levelcompleted);
    std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::find(playing.begin(), playing.end(), flies), playing.end());
    EXPECT_TRUE(game->loopingEffects().empty());
    EXPECT_FALSE(game->Touch_Listener->isEnabled());
    tapInLayer(target);
    EXPECT_EQ(audioLog().effectsPlayed("Frog Tounge.mp3"), 2) << "no tap is taken after the win";

    // The two waits, 0.95 s and 0.1 s, close in on the 1 s delay from both sides.
    advanceSeconds(0.95);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    EXPECT_EQ(transitions(), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_EQ(transitionsOf<TransitionCrossFade>(), 1) << "1 s after the win";
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
}

TEST_F(FrogGameTest, TheFliesStopWhenTheGameIsLeftThroughTheExitPopup)
{
    // The id is copied first, because the game is gone after the exit.
    unsigned flies = game->Flies_Sound_Id;
    leaveThroughTheExitPopup(game->Ui_Layer);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::find(playing.begin(), playing.end(), flies), playing.end());
}

TEST_F(FrogGameTest, SweepsOfTheTongueCatchAllFifteenAndWin)
{
    // Nothing is parked here: the mosquitoes keep flying, and 120 s of game time is the limit for
    // catching them.
    ASSERT_TRUE(catchThemAll(120)) << game->Caught_Count << " caught";
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    advanceSeconds(2.0);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

TEST_F(FrogGameTest, TheLayoutIsSqueezedAndThePondWidenedBack)
{
    EXPECT_FLOAT_EQ(game->getScaleX(), 0.8f);
    // 0.8 x 1.26 is 1.008, so the widening all but cancels the layer's squeeze.
    for (Sprite* s : {game->Img_Bg, game->Img_Grass, game->Img_Water})
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.26f);
    EXPECT_FLOAT_EQ(game->Ui_Layer->getPositionX(), -132);
    EXPECT_FLOAT_EQ(game->Frog_Skeleton->getScaleX(), 0.3f);
    EXPECT_FALSE(game->Img_Tongue_Tip->isVisible());
}

} // namespace

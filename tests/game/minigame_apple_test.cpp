// Apple catching: the drops, the catch, the releases over the basket and the
// ground, the stars and count, and the win.
#include "minigames_fixture.h"
#include "pet/ExitPopUp.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Every test starts the apple game afresh, then drags the bird with simulated touches and reads
// the game's members and the audio log as time advances. The two helpers form a pair:
// catchNextApple() leaves the finger down with an apple carried, and releaseAt() moves that same
// finger and lifts it. A test that catches without releasing is therefore still in the middle of a
// drag.
class AppleGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a game can be started in it.
        MiniGamesTest::SetUp();
        game = startGame<MiniGame2>(2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(game, nullptr);
    }

    // Brings the bird under the next apple to drop and holds it there until it
    // carries the apple; the finger stays down. Returns whether it caught one.
    bool catchNextApple()
    {
        // A new drop shows as a change of this pointer. It is null before the first drop, and
        // fallen apples stay in the scene, so a new apple does not take over an old address.
        Sprite* last = game->Img_Falling_Apple;
        touchDown(game->Img_Bird->getPosition());
        // Drops are 3.5 s apart, so 4 s of frames must bring one; the limit keeps a broken timer
        // from hanging the test.
        for (int frame = 0; frame < 60 * 4 && game->Img_Falling_Apple == last; ++frame)
            advance();
        if (game->Img_Falling_Apple == last)
            return false;
        // Only the x matters for getting under the apple, as the bird keeps its height of 500
        // while it is dragged.
        touchMove(Vec2(game->Img_Falling_Apple->getPositionX(), 500));
        for (int frame = 0; frame < 60 * 2 && !game->Is_Carrying; ++frame)
            advance();
        return game->Is_Carrying;
    }
    // Carries the bird to x and lets go there.
    void releaseAt(float x)
    {
        // The move comes first so that the bird is already at x when the lift decides between
        // basket and ground.
        touchMove(Vec2(x, 500));
        touchUp(Vec2(x, 500));
    }

    MiniGame2* game = nullptr;
};

TEST_F(AppleGameTest, ApplesDropEvery3_5SecondsFromTheEightPlacesAndStayInvisible)
{
    advanceSeconds(3.45);
    EXPECT_EQ(game->Img_Falling_Apple, nullptr);
    advanceSeconds(0.1);
    ASSERT_NE(game->Img_Falling_Apple, nullptr);
    Sprite* first = game->Img_Falling_Apple;
    // The place is copied before the apple falls. Shortly after the drop it still stands exactly
    // at its start, so the comparison with the eight places needs no tolerance.
    Vec2 from = first->getPosition();
    bool known = false;
    for (const Vec2& place : game->Drop_Pos)
        known |= place == from;
    EXPECT_TRUE(known);
    EXPECT_EQ(audioLog().effectsPlayed("Apple Down.mp3"), 1);
    // The clock is now at 7.0 s, the time of the second drop.
    advanceSeconds(3.45);
    EXPECT_EQ(audioLog().effectsPlayed("Apple Down.mp3"), 2);
    EXPECT_NE(game->Img_Falling_Apple, first);
    EXPECT_EQ(first->getParent(), game) << "a fallen apple stays in the scene";
    EXPECT_FLOAT_EQ(first->getScale(), 0);
    // The fall ends 900 units below its start. Neither the landing nor the next drop removes the
    // apple.
    EXPECT_FLOAT_EQ(first->getPositionY(), from.y - 900);
}

TEST_F(AppleGameTest, NothingIsCaughtBeforeTheIntroAtThreeSeconds)
{
    Sprite* apple = createSprite(game, "apple.png", game->Img_Bird->getPosition(), 4);
    // The apple is laid right onto the bird and made the current one, so position cannot be what
    // prevents the catch; only the time before the intro can.
    game->Img_Falling_Apple = apple;
    advanceSeconds(2.9);
    EXPECT_FALSE(game->Is_Carrying);
    EXPECT_EQ(audioLog().effectsPlayed("22) Apple catches.mp3"), 0);
    // At 3.05 s the intro has played and the waiting apple is caught at once, without any touch.
    advanceSeconds(0.15);
    EXPECT_EQ(audioLog().effectsPlayed("22) Apple catches.mp3"), 1);
    EXPECT_TRUE(game->Is_Carrying);
    EXPECT_FLOAT_EQ(apple->getScale(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Apple Pick.mp3"), 1);
    EXPECT_EQ(game->Img_Bird->getNumberOfRunningActions(), 1) << "only the carrying animation";
}

struct ReleaseCase {
    float x;
    bool basket;
};

// A case as a test line names it.
void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << "x " << c.x << ", basket " << c.basket;
}

// Takes over the start and the helpers of the apple tests and adds the release point as the
// parameter.
class AppleReleaseTest : public AppleGameTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(AppleReleaseTest, TheBasketTakesAReleaseStrictlyBetween446And570)
{
    const ReleaseCase& c = GetParam();
    // Without a carried apple the release would prove nothing, so the test stops here.
    ASSERT_TRUE(catchNextApple());
    releaseAt(c.x);
    EXPECT_FALSE(game->Is_Carrying);
    EXPECT_FALSE(game->Is_Dragging);
    // The counter changes with the release itself, while star, label and voice follow later. Code
    // that reads Apple_Count is thus ahead of what the player sees.
    EXPECT_EQ(game->Apple_Count, c.basket ? 1 : 0);
    ASSERT_NE(game->Img_Dropped_Apple, nullptr);
    EXPECT_EQ(game->Img_Dropped_Apple->getLocalZOrder(), c.basket ? 10 : 3);
    advanceSeconds(0.65);
    // Into the basket the apple falls only to y 200, otherwise down to 0. By 0.65 s either fall is
    // over.
    EXPECT_FLOAT_EQ(game->Img_Dropped_Apple->getPositionY(), c.basket ? 200 : 0);
    // At 0.85 s the delayed part of a scoring release is done as well. After a miss all of these
    // must still show their starting state.
    advanceSeconds(0.2);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), c.basket ? "Fullstar.png" : "Blankstar.png");
    EXPECT_EQ(game->Lbl_Count->getString(), c.basket ? "1" : "0");
    EXPECT_EQ(game->Img_Basket_Apple[0]->getOpacity(), c.basket ? 255 : 0);
    EXPECT_EQ(audioLog().effectsPlayed("1.mp3"), c.basket ? 1 : 0);
}

// The four values sit on both sides of each limit: 446 and 570 still miss, 447 and 569 score. The
// name function builds names such as x_447, because GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Apple, AppleReleaseTest,
                         ::testing::Values(ReleaseCase{446, false}, ReleaseCase{447, true}, ReleaseCase{569, true},
                                           ReleaseCase{570, false}),
                         [](const auto& info) { return "x_" + std::to_string(int(info.param.x)); });

TEST_F(AppleGameTest, TheCountAndItsVoiceFollowHalfASecondAfterTheRelease)
{
    ASSERT_TRUE(catchNextApple());
    releaseAt(500);
    // Checks at 0.45 s and 0.55 s enclose the half second after which the label changes.
    advanceSeconds(0.45);
    EXPECT_EQ(game->Lbl_Count->getString(), "0");
    advanceSeconds(0.1);
    EXPECT_EQ(game->Lbl_Count->getString(), "1");
}

TEST_F(AppleGameTest, ACarryingBirdCatchesNothingAndAReleasedAppleIsNotCaughtAgain)
{
    ASSERT_TRUE(catchNextApple());
    Sprite* carried = game->Img_Falling_Apple;
    // Hold on to the apple under the next one as it falls through the bird.
    for (int frame = 0; frame < 60 * 4 && game->Img_Falling_Apple == carried; ++frame)
        advance();
    Sprite* next = game->Img_Falling_Apple;
    ASSERT_NE(next, carried);
    // The carrying bird is put straight into the path of the next apple, so a second catch would
    // be possible if carrying did not prevent it.
    touchMove(Vec2(next->getPositionX(), 500));
    advanceSeconds(1.5);
    EXPECT_GT(next->getPositionY(), -300);
    // Still the single pick sound of the first catch, so the second apple went by.
    EXPECT_EQ(audioLog().effectsPlayed("Apple Pick.mp3"), 1);
    releaseAt(500);
    EXPECT_EQ(game->Apple_Count, 1);

    // An apple let go over the basket while it still falls through the bird
    // is not taken a second time.
    Sprite* apple = createSprite(game, "apple.png", game->Img_Bird->getPosition(), 4);
    game->Img_Falling_Apple = apple;
    advance();
    ASSERT_TRUE(game->Is_Carrying);
    // The first of these taps lets the carried apple go and raises the count from 1 to 2. Each of
    // the others would score again if the same apple could be caught once more, which the count of
    // 2 rules out.
    for (int i = 0; i < 5; ++i) {
        tap(game->Img_Bird->getPosition());
        advance();
    }
    EXPECT_EQ(game->Apple_Count, 2);
    EXPECT_FALSE(game->Is_Carrying);
}

TEST_F(AppleGameTest, TheTopBarHidesWhileTheBirdIsDragged)
{
    Vec2 bird = game->Img_Bird->getPosition();
    touchDown(bird);
    // The bird moves left here and is still flipped as if going right, because the first move is
    // compared with the starting last place, whose x is 0. Only later moves compare two real
    // finger places.
    touchMove(bird + Vec2(-50, 30));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_FLOAT_EQ(game->Img_Bird->getPositionY(), 500) << "the bird keeps its height";
    EXPECT_TRUE(game->Img_Bird->isFlippedX()) << "right of the first last place, (0, 0)";
    touchMove(bird + Vec2(-80, 0));
    EXPECT_FALSE(game->Img_Bird->isFlippedX()) << "moving left: not flipped";
    // Same x as before and only a new height, so there is no direction to take and the last facing
    // is kept.
    touchMove(bird + Vec2(-80, 40));
    EXPECT_FALSE(game->Img_Bird->isFlippedX()) << "no sideways move: unchanged";
    touchMove(bird + Vec2(20, 0));
    EXPECT_TRUE(game->Img_Bird->isFlippedX());
    touchUp(bird + Vec2(20, 0));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_TRUE(game->Ui_Layer->Btn_Home->isVisible());
}

TEST_F(AppleGameTest, TheDraggedBirdFollowsOneFingerAndASecondFingersLiftEndsNothing)
{
    Vec2 bird = game->Img_Bird->getPosition();
    touchDown(bird);
    touchMove(bird + Vec2(-50, 0));
    // A second finger goes down and up elsewhere during the drag. Its lift must not be taken for
    // the end of the first finger's drag.
    tap(Vec2(800, 300), 1);
    EXPECT_TRUE(game->Is_Dragging);
    EXPECT_FALSE(game->Ui_Layer->isVisible()) << "the bar stays hidden for the drag";
    touchMove(bird + Vec2(-90, 0));
    EXPECT_FLOAT_EQ(game->Img_Bird->getPositionX(), bird.x - 90);
    touchUp(bird + Vec2(-90, 0));
    EXPECT_FALSE(game->Is_Dragging);
    EXPECT_TRUE(game->Ui_Layer->isVisible());
}

TEST_F(AppleGameTest, AHomePressWhoseBarADragHidDuringItsPulseOpensNoPopup)
{
    advanceSeconds(1);
    tap(centreOnScreen(game->Ui_Layer->Btn_Home));
    // Three frames later the home button is still in its pulse, so the popup is not open yet and
    // the drag can hide the bar first.
    advance(3);
    Vec2 bird = game->Img_Bird->getPosition();
    touchDown(bird);
    touchMove(bird + Vec2(-95, 0));
    ASSERT_FALSE(game->Ui_Layer->isVisible()) << "the drag hid the bar during the home button's pulse";
    // Long enough for the pulse to end, which is the moment the popup would have opened.
    advanceSeconds(0.5);
    EXPECT_EQ(plumtuft::test::findByType<ExitPopUp>(game->Ui_Layer), nullptr);
    // The press must not leave the game's touches paused when no popup is there to wake them
    // again.
    EXPECT_FALSE(game->Touch_Listener->isPaused());
    touchUp(bird + Vec2(-95, 0));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    Vec2 now = game->Img_Bird->getPosition();
    drag(now, now + Vec2(60, 0), 0.2);
    EXPECT_FLOAT_EQ(game->Img_Bird->getPositionX(), now.x + 60) << "the game still plays";
}

TEST_F(AppleGameTest, TheTenthAppleWinsAndTheResultFollowsTwoSecondsLater)
{
    for (int apple = 1; apple <= MiniGame2::kApples; ++apple) {
        ASSERT_TRUE(catchNextApple()) << apple;
        // The third apple is let go at 800, outside the basket, and replaced by another catch. Ten
        // points thus take eleven catches, and the count must neither rise nor fall with the miss.
        if (apple == 3)
            releaseAt(800);  // a miss costs nothing
        if (apple == 3) {
            ASSERT_TRUE(catchNextApple());
        }
        releaseAt(500);
        ASSERT_EQ(game->Apple_Count, apple);
    }
    // Input ends with the tenth release itself, two seconds before the scene changes.
    EXPECT_FALSE(game->Touch_Listener->isEnabled());
    EXPECT_TRUE(levelcompleted);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    // The win burst is recognised as a particle system at z order 10000 among the game's children.
    bool burst = false;
    for (Node* child : game->getChildren())
        burst |= dynamic_cast<ParticleSystem*>(child) && child->getLocalZOrder() == 10000;
    EXPECT_TRUE(burst);
    // Taken at the moment of the win, to be compared with the count at the end.
    int drops = audioLog().effectsPlayed("Apple Down.mp3");

    advanceSeconds(0.95);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Apple PopUP.mp3"), 1);
    advanceSeconds(0.85);
    EXPECT_TRUE(sceneIs<MiniGame2>()) << "1.9 s after the win";
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<CommonScreen>()) << "2.05 s after the win";
    // The result screen replaces the game directly, without a transition scene.
    EXPECT_EQ(transitions(), 0);
    // One more drop is allowed because the timer runs on for a second after the win; drops are 3.5
    // s apart, so two cannot fit.
    EXPECT_LE(audioLog().effectsPlayed("Apple Down.mp3"), drops + 1) << "the drops stop 1 s after the win";
}

TEST_F(AppleGameTest, NoAppleDropsOnceTheWinHasStoppedTheDrops)
{
    for (int apple = 1; apple <= MiniGame2::kApples; ++apple) {
        ASSERT_TRUE(catchNextApple()) << apple;
        releaseAt(500);
    }
    // Just past the second after which the drops stop, so a last drop in that second is already
    // part of the count taken next.
    advanceSeconds(1.05);
    int drops = audioLog().effectsPlayed("Apple Down.mp3");
    // Hold the game on screen past its way to the result screen: only the
    // stopped drop timer can keep apples from falling now.
    game->stopAllActions();
    // At one drop every 3.5 s, a timer still running would let at least two apples fall in this
    // time.
    advanceSeconds(8);
    // Guards the check below: had the scene changed after all, an unchanged sound count would say
    // nothing about the timer.
    ASSERT_TRUE(sceneIs<MiniGame2>());
    EXPECT_EQ(audioLog().effectsPlayed("Apple Down.mp3"), drops);
}

} // namespace

// The level screen: what each visit resets, its opening lock, play to the
// tutorial on the first play and to the bathroom afterwards, and home and the
// back key to the title screen without a transition.
#include <algorithm>

#include "app/LanguageSelection.h"
#include "app/LevelScreen.h"
#include "app/MainScreen.h"
#include "app/Tutorial.h"
#include "pet/MoreAppBTNCommon.h"
#include "rooms/Phase1_BathView.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

// Runs the level screen as the current scene and keeps a pointer to its layer. The running scene
// owns that layer, so tests use `screen` only until another scene takes over.
class LevelScreenTest : public ScreensTest {
protected:
    LevelScreen* open()
    {
        run(LevelScreen::createScene());
        screen = topLayer<LevelScreen>();
        return screen;
    }

    // Waits just past the two seconds in which the screen ignores taps and the back key, for tests
    // that need working buttons.
    LevelScreen* openAndSettle()
    {
        open();
        advanceSeconds(2.1);
        return screen;
    }

    LevelScreen* screen = nullptr;
};

TEST_F(LevelScreenTest, EveryVisitReArmsTheFirstVisitHintsAndTheTeethTreatment)
{
    // All five globals start from values a visit must change, so a screen that resets nothing
    // fails each check.
    isVisitedBathroom = isVisitedKitchen = isVisitedLiving = isVisitedSleeping = 1;
    Which_Hospital_Popup = 3;
    open();
    EXPECT_EQ(isVisitedBathroom, 0);
    EXPECT_EQ(isVisitedKitchen, 0);
    EXPECT_EQ(isVisitedLiving, 0);
    EXPECT_EQ(isVisitedSleeping, 0);
    EXPECT_EQ(Which_Hospital_Popup, 1);
    EXPECT_EQ(logCount("Which_Hospital_Popup=1"), 1);
}

TEST_F(LevelScreenTest, LaysOutTheButtonsAndSlidesHomeIntoTheCorner)
{
    open();
    EXPECT_EQ(screen->Img_Bg->getFileName(), "LevelScreen_Bg.png");
    EXPECT_EQ(screen->Img_Bg->getPosition(), Vec2(512, 384));
    EXPECT_EQ(screen->Btn_Play->getFileName(), "LS_Play.png");
    EXPECT_EQ(screen->Btn_Play->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(screen->Btn_Play->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(screen->Btn_Play->getScaleY(), 1.0f);
    EXPECT_EQ(screen->Btn_Home->getFileName(), "Setting_Home.png");
    // Home starts below the window at y -710 and slides straight up to 710 in three seconds; only
    // y changes. A test that taps it has to wait for that.
    EXPECT_EQ(screen->Btn_Home->getPosition(), Vec2(60, -710));
    EXPECT_FLOAT_EQ(screen->Btn_Home->getScaleX(), 0.85f);
    // The language button is parked far outside the window, where no tap can reach it. The popup
    // test moves it into view first.
    EXPECT_EQ(screen->Btn_Language->getPosition(), Vec2(100000, 100000));
    advanceSeconds(3.05);
    EXPECT_NEAR(screen->Btn_Home->getPositionX(), 60, 0.01);
    EXPECT_NEAR(screen->Btn_Home->getPositionY(), 710, 0.01);
}

TEST_F(LevelScreenTest, StartVocalShowsTheMoreAppsButtonAndSwitchesInputOn)
{
    // Input is switched off by hand so that the screen's own switching on can be seen. The checks
    // at 0.9 s and 1.1 s bracket the moment, one second after opening.
    dispatcher()->setEnabled(false);
    open();
    advanceSeconds(0.9);
    EXPECT_EQ(hostCallCount("showMore"), 0);
    EXPECT_FALSE(dispatcher()->isEnabled());
    advanceSeconds(0.2);
    EXPECT_EQ(hostCallCount("showMore"), 1);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(LevelScreenTest, TapsInTheFirstTwoSecondsDoNothing)
{
    open();
    advanceSeconds(1.5);
    tap(centreOnScreen(screen->Btn_Play));
    EXPECT_EQ(audioLog().effectsPlayed("particle 1.mp3"), 0);
    // An accepted tap would play the sound, set the busy tag and store isFirst; none of the three
    // may happen during the lock.
    EXPECT_NE(screen->Img_Bg->getTag(), LevelScreen::kBusyTag);
    EXPECT_FALSE(settings()->getBoolForKey("isFirst"));
}

TEST_F(LevelScreenTest, FirstPlayOpensTheTutorialAfterTheLongPressAndStoresIsFirstAtOnce)
{
    openAndSettle();
    // Nothing has stored isFirst yet, so this counts as the first play and leads to the tutorial.
    tap(centreOnScreen(screen->Btn_Play));
    EXPECT_TRUE(settings()->getBoolForKey("isFirst")) << "stored at the tap";
    EXPECT_EQ(screen->Img_Bg->getTag(), LevelScreen::kBusyTag);
    EXPECT_EQ(audioLog().effectsPlayed("particle 1.mp3"), 1);
    EXPECT_EQ(hostCalls.back(), "hideMore");
    advanceSeconds(0.5);
    EXPECT_TRUE(sceneIs<LevelScreen>()) << "the 0.5 s press is still running";
    // 0.7 s after the tap the 0.5 s press is over and the scene has changed.
    advanceSeconds(0.2);
    EXPECT_TRUE(sceneIs<Tutorial>());
    EXPECT_EQ(transitions(), 0) << "no transition";
}

TEST_F(LevelScreenTest, LaterPlaysOpenTheBathroomAfterTheShortPress)
{
    // Stands in for an earlier play: the stored flag alone decides between tutorial and bathroom.
    settings()->setBoolForKey("isFirst", true);
    openAndSettle();
    tap(centreOnScreen(screen->Btn_Play));
    // The checks at 0.1 s and 0.25 s bracket the short press. The first-play press would still be
    // running at the second check.
    advanceSeconds(0.1);
    EXPECT_TRUE(sceneIs<LevelScreen>());
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<Phase1_BathView>());
    EXPECT_EQ(scenesOf<Tutorial>(), 0);
    EXPECT_EQ(transitions(), 0);
}

TEST_F(LevelScreenTest, HomeButtonReturnsToTheTitleWithoutATransition)
{
    openAndSettle();
    advanceSeconds(1.0);  // home has slid into its corner
    tap(centreOnScreen(screen->Btn_Home));
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 1);
    EXPECT_EQ(screen->Img_Bg->getTag(), LevelScreen::kBusyTag);
    advanceSeconds(0.25);
    EXPECT_TRUE(sceneIs<MainScreen>());
    EXPECT_EQ(transitions(), 0);
    // A lower bound, because other steps may hide the button as well; two calls are the least that
    // tap and scene change make.
    EXPECT_GE(hostCallCount("hideMore"), 2) << "at the tap and again at the call";
}

TEST_F(LevelScreenTest, BackKeyReturnsToTheTitleFromTwoSecondsOnEvenDuringAPress)
{
    settings()->setBoolForKey("isFirst", true);
    open();
    advanceSeconds(1.5);
    back();
    EXPECT_TRUE(sceneIs<LevelScreen>()) << "the back key is off for 2 s";
    advanceSeconds(0.6);
    // Starts the press that would lead to the bathroom. The back key is not held up by the busy
    // tag and replaces the scene on the next frame.
    tap(centreOnScreen(screen->Btn_Play));
    back();
    advance(1);
    EXPECT_TRUE(sceneIs<MainScreen>());
    EXPECT_EQ(transitions(), 0);
    // Far longer than the short press, so a call that had outlived the old scene would have opened
    // the bathroom by now.
    advanceSeconds(1.0);
    EXPECT_TRUE(sceneIs<MainScreen>()) << "the pending call to the bathroom never runs";
    EXPECT_EQ(scenesOf<Phase1_BathView>(), 0);
}

TEST_F(LevelScreenTest, OnlyTheFirstAcceptedButtonTapCounts)
{
    openAndSettle();
    // Brings the time to 3.1 s, when Home is in its corner. Otherwise the second tap would miss it
    // and prove nothing.
    advanceSeconds(1.0);
    // The first tap sets the busy tag, and while it is set the next two do nothing: one sound, one
    // destination.
    tap(centreOnScreen(screen->Btn_Play));
    tap(centreOnScreen(screen->Btn_Home));
    tap(centreOnScreen(screen->Btn_Play));
    EXPECT_EQ(audioLog().effectsPlayed("particle 1.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 0);
    advanceSeconds(1.0);
    EXPECT_TRUE(sceneIs<Tutorial>());
    EXPECT_EQ(scenesOf<MainScreen>(), 0);
}

TEST_F(LevelScreenTest, TapOnNothingIsTakenAndLeavesTheBusyTagAlone)
{
    openAndSettle();
    Touch touch;
    // A point with no button under it. The handler is called directly because its return value is
    // part of the check: the touch is taken even though nothing is hit.
    touch.setTouchInfo(0, Vec2(900, 100), Vec2::ZERO);
    EXPECT_TRUE(screen->onTouchesBegan(&touch, nullptr));
    EXPECT_EQ(screen->Img_Bg->getTag(), Node::INVALID_TAG);
}

TEST_F(LevelScreenTest, LanguageButtonOpensThePopupAndTapsWorkAgainAfterItCloses)
{
    openAndSettle();
    screen->Btn_Language->setPosition(Vec2(850, 150));
    tap(centreOnScreen(screen->Btn_Language));
    EXPECT_EQ(screen->Img_Bg->getTag(), LevelScreen::kBusyTag);
    advanceSeconds(0.25);
    auto* popup = dynamic_cast<LanguageSelection*>(screen->getChildByTag(LevelScreen::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 100000);
    // Opening the popup takes the busy tag off again. If it stayed, the tap on Home after closing
    // would be ignored.
    EXPECT_EQ(screen->Img_Bg->getTag(), 1);

    tap(centreOnScreen(popup->Btn_Close));
    advanceSeconds(0.4);
    EXPECT_EQ(screen->getChildByTag(LevelScreen::kPopupTag), nullptr);
    EXPECT_EQ(hostCalls.back(), "showMore") << "isMainScreen is false: no home-screen promotion";

    tap(centreOnScreen(screen->Btn_Home));
    advanceSeconds(0.25);
    EXPECT_TRUE(sceneIs<MainScreen>());
}

TEST_F(LevelScreenTest, PlayPulsesEveryTwoSecondsAndHomeEveryFiveFromTheirRestingScales)
{
    open();
    // Advances one frame at a time and returns the smallest x and y scale seen, each on its own.
    // Looking only at the end would miss a dip that is already over. It begins with the current
    // scale, so a button that stays still returns its resting scale.
    auto lowest = [this](Sprite* button, double seconds) {
        Vec2 least(button->getScaleX(), button->getScaleY());
        const double until = director()->getTotalTime() + seconds;
        while (director()->getTotalTime() < until) {
            advance(1);
            least.x = std::min(least.x, button->getScaleX());
            least.y = std::min(least.y, button->getScaleY());
        }
        return least;
    };
    const Vec2 playFirstTwo = lowest(screen->Btn_Play, 1.95);
    EXPECT_FLOAT_EQ(playFirstTwo.x, 0.85f) << "still for the first 2 s";
    // Runs from 1.95 s to 2.25 s and so covers the whole pulse at 2 s. Both axes drop by 0.2: 0.85
    // to 0.65 and 1.0 to 0.8.
    const Vec2 playDip = lowest(screen->Btn_Play, 0.3);
    EXPECT_NEAR(playDip.x, 0.65f, 0.02);
    EXPECT_NEAR(playDip.y, 0.8f, 0.02);
    EXPECT_FLOAT_EQ(screen->Btn_Play->getScaleX(), 0.85f) << "back at rest";
    EXPECT_FLOAT_EQ(screen->Btn_Play->getScaleY(), 1.0f);

    // The time is now 2.25 s, so this runs 3.7 s to 5.95 s, just short of the first home pulse at
    // 6 s: one second until Start_Vocal plus five.
    const Vec2 homeUntilSix = lowest(screen->Btn_Home, 6.0 - 2.25 - 0.05);
    EXPECT_FLOAT_EQ(homeUntilSix.y, 1.0f) << "the home pulse starts 5 s after Start_Vocal";
    // Covers 5.95 s to 6.45 s, long enough for the dip and the return to rest.
    const Vec2 homeDip = lowest(screen->Btn_Home, 0.5);
    EXPECT_NEAR(homeDip.x, 0.65f, 0.02);
    EXPECT_NEAR(homeDip.y, 0.8f, 0.02);
    EXPECT_FLOAT_EQ(screen->Btn_Home->getScaleY(), 1.0f);
}

TEST_F(LevelScreenTest, MoreAppsLayerSitsAboveTheScreenSqueezedToEightyPercent)
{
    open();
    // Looked up by type among the screen's descendants; the parent check then shows that it hangs
    // directly on the screen.
    MoreAppBTNCommon* moreApps = plumtuft::test::findByType<MoreAppBTNCommon>(screen);
    ASSERT_NE(moreApps, nullptr);
    EXPECT_EQ(moreApps->getParent(), screen);
    EXPECT_EQ(moreApps->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(moreApps->getScaleX(), 0.8f);
    EXPECT_EQ(moreApps->Img_More_Btn->getPosition(), Vec2(100, 80));
}

} // namespace

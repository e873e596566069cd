/*
 * Launches the program fresh for most of its tests and steps the director through time to check
 * the splash layer: its picture, the one host call it makes, and a single switch to the title
 * scene after one second of running time. The fixture notes the kind of top layer of each scene
 * the director reports, so a test can compare the whole order of scenes, not just the last. A test
 * calls launch first and then feeds time through advance; the last test builds its two scenes
 * directly.
 */
#include "app/MainScreen.h"
#include "app/SplashScreen.h"
#include "launch_fixture.h"
#include "platform/sprite.h"

class SplashTest : public FreshProcess {
protected:
    void SetUp() override
    {
        FreshProcess::SetUp();
        // Set before a test body calls launch, so the splash's own scene is the first entry in the
        // list.
        lumen::Director::getInstance()->setSceneObserver([this](lumen::Scene* scene) {
            lumen::Node* top = scene ? scene->getTopLayer() : nullptr;
            // A null scene or a missing top layer is noted as "other", since dynamic_cast of a
            // null pointer gives null.
            scenes.push_back(dynamic_cast<SplashScreen*>(top) ? "SplashScreen"
                             : dynamic_cast<MainScreen*>(top) ? "MainScreen"
                                                              : "other");
        });
    }

    SplashScreen* splash() const { return dynamic_cast<SplashScreen*>(topLayer()); }
    bool onTitle() const { return dynamic_cast<MainScreen*>(topLayer()) != nullptr; }

    std::vector<std::string> scenes;
};

TEST_F(SplashTest, ShowsTheSplashPictureFullWindow)
{
    ASSERT_TRUE(launch());
    // A frame of zero length uses up none of the splash's second.
    lumen::Director::getInstance()->mainLoop(0);
    ASSERT_NE(splash(), nullptr);
    lumen::Sprite* picture = splash()->Img_Splash;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), splash());
    EXPECT_EQ(picture->getFileName(), "Splash.png");
    EXPECT_EQ(picture->getPosition(), lumen::Vec2(512, 384));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
    EXPECT_EQ(splash()->getChildrenCount(), 1u);
}

TEST_F(SplashTest, TellsTheHostToHideItsMoreAppsButton)
{
    ASSERT_TRUE(launch());
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"org/lumen/cpp/AppActivity.hideMore()V"}));
    std::size_t logged = 0;
    // Each match adds 1, so a repeated line fails the check as surely as a missing one.
    for (const auto& line : logLines)
        logged += line == "SplashScreen";
    EXPECT_EQ(logged, 1u);
}

TEST_F(SplashTest, AsksForTheTitleScreenAfterOneSecond)
{
    ASSERT_TRUE(launch());
    // Quarter seconds are exact in binary floating point, so the steps add up to 0.75 and then 1
    // with no rounding.
    advance(0.75f, 0.25f);
    EXPECT_NE(splash(), nullptr) << "still the splash at 0.75 s";
    advance(0.25f, 0.25f);
    EXPECT_TRUE(onTitle()) << "the title screen at 1 s";
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen"}));
}

TEST_F(SplashTest, ChangesSceneExactlyOnceAtFrameRate)
{
    ASSERT_TRUE(launch());
    // At 60 frames a second this stops one frame short of the switch; the five seconds after it
    // give a repeated switch time to show up in the list.
    advance(59.0f / 60);
    EXPECT_NE(splash(), nullptr);
    advance(5.0f);
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "MainScreen"}));
    ASSERT_GE(hostCalls.size(), 2u);
    EXPECT_EQ(hostCalls[1], "org/lumen/cpp/AppActivity.mainScreenFalse()V")
        << "leaving the splash calls the host for nothing: the next call is the title screen's own";
}

TEST_F(SplashTest, IgnoresTouchesAndTheBackKey)
{
    ASSERT_TRUE(launch());
    lumen::GLView* view = lumen::Director::getInstance()->getOpenGLView();
    advance(0.25f, 0.25f);
    // The touch lands on the middle of the picture. The splash is still there at 0.25 + 0.5 = 0.75
    // s, so the input did not shorten it.
    view->handleTouchBeginGL(0, lumen::Vec2(512, 384));
    view->handleTouchEndGL(0, lumen::Vec2(512, 384));
    view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, true);
    view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, false);
    advance(0.5f, 0.25f);
    EXPECT_NE(splash(), nullptr);
    advance(0.25f, 0.25f);
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(scenes.size(), 2u);
}

TEST_F(SplashTest, BackgroundDuringTheSplashDelaysTheSwitchByThePausedTime)
{
    ASSERT_TRUE(launch());
    advance(0.5f, 0.25f);
    app().applicationDidEnterBackground();
    advance(3.0f, 0.25f);
    EXPECT_NE(splash(), nullptr) << "a paused director switches nothing";
    app().applicationWillEnterForeground();
    advance(0.25f, 0.25f);  // the first frame after resume has no time
    // Running time is now 0.5 + 0 + 0.25 = 0.75 s; the three paused seconds and the empty first
    // frame count for nothing.
    advance(0.25f, 0.25f);
    EXPECT_NE(splash(), nullptr) << "0.75 s of splash so far";
    advance(0.25f, 0.25f);
    EXPECT_TRUE(onTitle());
}

TEST_F(SplashTest, ExpansionFilesCheckClearsItsKeyAndLeavesTheSplash)
{
    ASSERT_TRUE(launch());
    lumen::Director::getInstance()->mainLoop(0);
    ASSERT_NE(splash(), nullptr);
    // The key is not stored yet, and the check below also shows that the call does not create it.
    splash()->CheckObbLoaded(0);
    EXPECT_FALSE(store()->hasKey("isObbLoaded")) << "nothing happens while the key is false";

    store()->setBoolForKey("isObbLoaded", true);
    store()->flush();
    splash()->CheckObbLoaded(0);
    EXPECT_FALSE(store()->getBoolForKey("isObbLoaded"));
    advance(1.0f, 0.25f);
    EXPECT_TRUE(onTitle());
}

TEST_F(SplashTest, SplashSceneHoldsOneSplashLayer)
{
    lumen::Scene* scene = SplashScreen::createScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SplashScreen*>(scene->getChildren().front()), nullptr);
    lumen::Scene* title = MainScreen::createScene();
    ASSERT_EQ(title->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainScreen*>(title->getChildren().front()), nullptr);
}

// The language popup: its eleven buttons and the id each stores, the close
// button, the 0.3 s in which a second tap is ignored, and the backdrop that
// keeps taps from the screen beneath.
#include <string>

#include "app/LanguageSelection.h"
#include "app/MainScreen.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

// Drives the language popup with taps and frame time, then reads back the stored settings, host
// calls, sounds and the running scene. All but the last test call open(), which puts the popup on
// a bare layer whose listener counts the touches that get past it. The last test opens the popup
// from the real title screen instead. A tap takes effect in two steps: the setting, the sound and
// the disabled menu can be checked at once, while the scene change or the removal of the popup
// comes only after about 0.3 s of frames. Checks on the popup's own nodes therefore come before
// that time is advanced.
class LanguagePopupTest : public ScreensTest {
protected:
    // A running scene with a plain screen layer that counts the touches it receives, the popup on it.
    LanguageSelection* open()
    {
        Scene* scene = Scene::create();
        beneath = Layer::create();
        scene->addChild(beneath);
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, and only the start of a touch is counted, so one tap
        // that gets through adds one.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBeneath;
            return true;
        };
        // Scene graph priority ranks this listener by where its layer is drawn, so the popup above
        // is offered each touch first. With a fixed priority the count would say nothing about the
        // popup covering the layer.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
        run(scene);
        popup = LanguageSelection::create();
        // The tag matters: the close test looks the popup up by it on this layer to tell whether
        // it is still there.
        beneath->addChild(popup, 1000, MainScreen::kPopupTag);
        return popup;
    }

    Layer* beneath = nullptr;
    LanguageSelection* popup = nullptr;
    int touchesBeneath = 0;
};

TEST_F(LanguagePopupTest, BuildsElevenLanguageButtonsAndACloseButton)
{
    open();
    ASSERT_NE(popup->Language_Menu, nullptr);
    for (int tag = 0; tag < LanguageSelection::kLanguages; ++tag) {
        SCOPED_TRACE(tag);
        MenuItemImage* button = popup->Btn_Lang[tag];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getParent(), popup->Language_Menu);
        EXPECT_EQ(button->getTag(), tag);
        EXPECT_EQ(button->getPosition(), LanguageSelection::kButtonPositions[tag]);
        EXPECT_FLOAT_EQ(button->getScale(), 0.6f);
        auto* image = dynamic_cast<Sprite*>(button->getNormalImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getFileName(), "Language_" + std::to_string(tag) + ".png");
    }
    EXPECT_EQ(popup->Btn_Close->getTag(), LanguageSelection::kCloseTag);
    EXPECT_EQ(popup->Btn_Close->getPosition(), Vec2(880, 691));
    EXPECT_EQ(popup->Btn_Close->getParent(), popup->Language_Menu);
    EXPECT_EQ(popup->Btn_Backdrop->getTag(), LanguageSelection::kBackdropTag);
    EXPECT_EQ(popup->Btn_Backdrop->getOpacity(), 230);
    EXPECT_FLOAT_EQ(popup->Btn_Backdrop->getScaleX(), 2.0f) << "the wide-screen backdrop";
    EXPECT_EQ(popup->Win_Size, Size(1024, 768));
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
}

struct LanguageCase {
    int tag;
    int languageId;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase. Case 0 then reads "button 0 stores 54" in a failure.
void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << "button " << c.tag << " stores " << c.languageId;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one inherited from the fixture.
class LanguageButtonTest : public LanguagePopupTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageButtonTest, StoresItsLanguageAndRebuildsTheTitleScreen)
{
    const LanguageCase& c = GetParam();
    open();
    tap(centreOnScreen(popup->Btn_Lang[c.tag]));
    EXPECT_EQ(LanguageID, c.languageId);
    EXPECT_TRUE(settings()->getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(settings()->getIntegerForKey("MyMultiLanguageID"), c.languageId);
    EXPECT_EQ(audioLog().effectsPlayed("Tap button.mp3"), 1);
    EXPECT_FALSE(popup->Language_Menu->isEnabled());
    EXPECT_EQ(scenesOf<MainScreen>(), 0) << "stored before the title screen is rebuilt";
    advanceSeconds(0.35);
    EXPECT_TRUE(sceneIs<MainScreen>());
    EXPECT_EQ(transitions(), 0);
    EXPECT_EQ(touchesBeneath, 0);
}

// The ids follow no order, so a button's tag can't stand in for its id: button 8 stores 2 and
// button 9 stores 21. A new button needs its own pair here.
INSTANTIATE_TEST_SUITE_P(Popup, LanguageButtonTest,
                         ::testing::Values(LanguageCase{0, 54}, LanguageCase{1, 19}, LanguageCase{2, 10},
                                           LanguageCase{3, 15}, LanguageCase{4, 41}, LanguageCase{5, 29},
                                           LanguageCase{6, 26}, LanguageCase{7, 34}, LanguageCase{8, 2},
                                           LanguageCase{9, 21}, LanguageCase{10, 13}));

TEST_F(LanguagePopupTest, ASecondTapWithinTheDelayIsIgnored)
{
    open();
    tap(centreOnScreen(popup->Btn_Lang[0]));
    advanceSeconds(0.1);
    // Button 10 would store 13, so finding 54 afterwards shows that the first choice stood.
    tap(centreOnScreen(popup->Btn_Lang[10]));
    EXPECT_EQ(settings()->getIntegerForKey("MyMultiLanguageID"), 54);
    EXPECT_EQ(audioLog().effectsPlayed("Tap button.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_TRUE(sceneIs<MainScreen>());
    EXPECT_EQ(scenesOf<MainScreen>(), 1);
}

TEST_F(LanguagePopupTest, CloseRemovesThePopupAndShowsTheHostsButtons)
{
    isMainScreen = true;
    open();
    // Drops the two calls made on opening, so the later comparison sees only those made by
    // closing, in their order.
    hostCalls.clear();
    tap(centreOnScreen(popup->Btn_Close));
    EXPECT_FALSE(popup->Language_Menu->isEnabled());
    EXPECT_FALSE(settings()->hasKey("IsLocalAppLanguage"));
    advanceSeconds(0.2);
    ASSERT_NE(beneath->getChildByTag(MainScreen::kPopupTag), nullptr) << "still open during the pulse";
    advanceSeconds(0.15);
    EXPECT_EQ(beneath->getChildByTag(MainScreen::kPopupTag), nullptr);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_EQ(touchesBeneath, 0);
}

TEST_F(LanguagePopupTest, BackdropTakesTheTapsThatMissTheButtons)
{
    open();
    tap(Vec2(60, 60));
    tap(Vec2(1000, 740));
    EXPECT_EQ(touchesBeneath, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap button.mp3"), 0);
    EXPECT_TRUE(popup->Language_Menu->isEnabled());
}

TEST_F(LanguagePopupTest, ButtonPulseStartsFromItsScaleAtTheTap)
{
    open();
    MenuItemImage* button = popup->Btn_Lang[3];
    tap(centreOnScreen(button));
    // Looks partway through the pulse, when the scale has gone from 0.6 to about 0.5. The
    // tolerance of 0.02 rules out a button that has not moved.
    advanceSeconds(0.2);
    EXPECT_NEAR(button->getScale(), 0.5f, 0.02);
}

TEST_F(LanguagePopupTest, StaysEmptyInAPortraitWindow)
{
    // Must come before open(), because the popup picks up the window size as it is created. The
    // host calls are still expected, though no buttons are built.
    director()->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    open();
    EXPECT_EQ(popup->Win_Size, Size(768, 1024));
    EXPECT_EQ(popup->Language_Menu, nullptr);
    EXPECT_EQ(popup->Btn_Backdrop, nullptr);
    EXPECT_EQ(popup->Btn_Close, nullptr);
    EXPECT_TRUE(popup->getChildren().empty());
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
}

TEST_F(LanguagePopupTest, ClosedOnTheTitleScreenTheScreenTakesTapsAgain)
{
    run(MainScreen::createScene());
    MainScreen* title = topLayer<MainScreen>();
    advanceSeconds(4.1);
    title->Btn_Language->setPosition(Vec2(700, 400));
    tap(centreOnScreen(title->Btn_Language));
    auto* opened = dynamic_cast<LanguageSelection*>(title->getChildByTag(MainScreen::kPopupTag));
    ASSERT_NE(opened, nullptr);

    // The same button is tapped twice: music stays 1 while the popup covers it and turns to 0 once
    // the popup is gone, which shows the first tap was blocked and not merely off target.
    tap(centreOnScreen(title->Btn_Music));
    EXPECT_EQ(music, 1) << "the popup takes the tap";
    tap(centreOnScreen(opened->Btn_Close));
    advanceSeconds(0.35);
    EXPECT_EQ(title->getChildByTag(MainScreen::kPopupTag), nullptr);
    tap(centreOnScreen(title->Btn_Music));
    EXPECT_EQ(music, 0) << "the title screen takes taps again";
}

} // namespace

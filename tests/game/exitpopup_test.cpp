// The exit popup: it freezes the activity beneath, answers its own buttons,
// resumes or leaves, and drives the banner and rectangle ads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/LevelScreen.h"
#include "common/GameCommon.h"
#include "harness/harness.h"
#include "minigames/MinigameLevel_Screen.h"
#include "pet/ExitPopUp.h"
#include "pet/MoreAppBTNCommon.h"
#include "pet/UILayer.h"
#include "platform/jni/jni_helper.h"

using plumtuft::test::HarnessTest;
using plumtuft::test::findByType;

namespace {

const Vec2 kYes(745, 500);          // the panel sits 20 below the popup
const Vec2 kNoBesideMoreApps(1000, 500);  // "No" at 1027 while the more-apps button is hidden
const Vec2 kNoBesideShownMoreApps(887, 500);
// A tap here opens the popup through the home button. The popup is made when the button's pulse
// ends, so a test has to let some time pass after the tap.
const Vec2 kHome(950, 710);
// A point clear of the popup's buttons. TouchCount rises on a tap here when the room is awake and
// stays the same when it is frozen.
const Vec2 kNowhere(300, 300);

// A room with a moving prop, a timer, and its own touch and key listeners.
class FrozenRoom : public Layer {
public:
    CREATE_FUNC(FrozenRoom)

    bool init() override
    {
        if (!Layer::init())
            return false;
        Prop = Sprite::create("PopUp_Close.png");
        Prop->setPosition(Vec2(100, 100));
        addChild(Prop);
        // 400 units in 4 s is 100 a second, or about 1.67 in a frame of 1/60 s. Later checks lean
        // on this speed: half a second of running has to move the prop by 50.
        Prop->runAction(MoveBy::create(4, Vec2(400, 0)));
        // Counts on a scheduler timer, apart from the action above, so a test can tell a stopped
        // timer from a stopped action.
        schedule([this](float) { ++Ticks; }, 0.1f, "room.tick");

        Touches = EventListenerTouchOneByOne::create();
        Touches->onTouchBegan = [this](Touch*, Event*) {
            ++TouchCount;
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(Touches, this);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { ++KeyCount; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

        // The popup is looked up under this layer, so it lives inside the very tree it freezes.
        // Its own branch has to go on running while the prop, the timer and both listeners stand
        // still.
        Ui_Layer = UILayer::create();
        addChild(Ui_Layer, 100);
        return true;
    }

    Sprite* Prop = nullptr;
    UILayer* Ui_Layer = nullptr;
    EventListenerTouchOneByOne* Touches = nullptr;
    int Ticks = 0;
    int TouchCount = 0;
    int KeyCount = 0;
};

// Each test starts from a running scene with FrozenRoom in it and a host backend that writes
// platform calls into hostCalls. A test sets the globals it needs, opens the popup, taps a button
// and moves time on, then looks at the room, the popup and the recorded calls.
class ExitPopUpTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // Tests change globals such as isBannerAdHide without putting them back. The resets here
        // and in TearDown keep one test's choice from reaching the next.
        ResetGlobalsForTest();
        // A record is the class, a dot, the method and the signature, for example
        // org/lumen/cpp/AppActivity.adhide()V. callsOf depends on this form.
        lumen::setHostBackend([this](const lumen::HostCall& call) {
            hostCalls.push_back(call.className + "." + call.method + call.signature);
            return true;
        });
        Scene* scene = Scene::create();
        room = FrozenRoom::create();
        scene->addChild(room);
        run(scene);
        advance(3);
    }

    void TearDown() override
    {
        // The backend lambda holds a pointer to this fixture, so it goes first. Left in place, it
        // would still record calls during teardown, and a call after the test would reach a
        // destroyed object.
        lumen::setHostBackend(nullptr);
        HarnessTest::TearDown();
        ResetGlobalsForTest();
    }

    // Clearing hostCalls at the end drops the calls made by opening, so later comparisons hold
    // just what the buttons cause. The result is null when no popup came up, hence the ASSERT_NE
    // in tests that use it.
    ExitPopUp* open()
    {
        tap(kHome);
        advanceSeconds(0.2);
        hostCalls.clear();
        return popup();
    }

    // Searches the tree anew at each call, so it turns null once the popup has been removed, where
    // a pointer kept from open() would dangle.
    ExitPopUp* popup() const { return findByType<ExitPopUp>(room->Ui_Layer); }

    // Returns the bare names of the recorded calls listed in methods, in the order they were made
    // and with repeats kept. Listing a method that must not appear is how a test proves it was not
    // called.
    std::vector<std::string> callsOf(const std::vector<std::string>& methods) const
    {
        std::vector<std::string> out;
        // The dot before the name and the bracket after it make the match whole: "adshow" finds
        // ".adshow(" but not a longer name that merely contains it.
        for (const auto& call : hostCalls)
            for (const auto& m : methods)
                if (call.find("." + m + "(") != std::string::npos)
                    out.push_back(m);
        return out;
    }

    std::string hostPicture()
    {
        std::string path = writableDir() + "more_apps.png";
        // copy_file without options throws when the target exists, so this can run once for a
        // given writable directory.
        std::filesystem::copy_file(std::string(PLUMTUFT_TEST_DATA) + "/dot_4x4.png", path);
        return path;
    }

    FrozenRoom* room = nullptr;
    std::vector<std::string> hostCalls;
};

TEST_F(ExitPopUpTest, OpeningTellsTheHostInOrder)
{
    tap(kHome);
    // Cleared after the tap but before the pulse ends, so the list holds what opening sends. The
    // whole vector is compared: an extra, missing or swapped call fails the test.
    hostCalls.clear();
    advanceSeconds(0.2);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{
                             "org/lumen/cpp/AppActivity.mainScreenFalse()V",
                             "org/lumen/cpp/AppActivity.hideMore()V",
                             "org/lumen/lib/VANTUActivity.showRectAd()V",
                             "org/lumen/cpp/AppActivity.adhide()V",
                             // the popup's more-apps layer
                             "org/lumen/cpp/AppActivity.mainScreenFalse()V",
                             "org/lumen/cpp/AppActivity.hideMore()V",
                         }));
}

TEST_F(ExitPopUpTest, BuildsTheBoardAndButtons)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Img_Exit_Bg->getFileName(), "PopUp_Bg.png");
    EXPECT_EQ(p->Img_Exit_Bg->getOpacity(), 125);
    EXPECT_FLOAT_EQ(p->Img_Exit_Bg->getScaleX(), 1.5f);
    EXPECT_EQ(p->Img_Exit_Bg->getPosition(), Vec2(512, 384));
    EXPECT_EQ(p->Popup_Panel->getPosition(), Vec2(0, -20));
    EXPECT_EQ(p->Img_Exit_Popup->getPosition(), Vec2(884, 576));
    EXPECT_EQ(p->Btn_Yes->getParent(), p->Popup_Panel);
    auto* yes = dynamic_cast<Label*>(p->Btn_Yes->getChildByTag(1));
    auto* no = dynamic_cast<Label*>(p->Btn_No->getChildByTag(1));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->getString(), "Yes");
    EXPECT_EQ(no->getString(), "No");
    EXPECT_EQ(yes->getOutlineSize(), 2);
    EXPECT_FLOAT_EQ(p->Btn_Yes->getGlobalZOrder(), 500);
    ASSERT_NE(MoreBTNExit, nullptr);
    EXPECT_EQ(MoreBTNExit->getParent(), p->Popup_Panel);
    EXPECT_EQ(MoreBTNExit->Img_More_Btn->getPosition(), Vec2(1020, 520));
    EXPECT_FLOAT_EQ(MoreBTNExit->Img_More_Btn->getGlobalZOrder(), 500);
}

TEST_F(ExitPopUpTest, TheTitleAsksTheQuestionCentredOnTheBoard)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    Label* title = nullptr;
    // Looks at the panel's direct children, so the captions of the buttons, which are children of
    // the buttons, cannot be mistaken for the title.
    for (Node* child : p->Popup_Panel->getChildren())
        if (auto* label = dynamic_cast<Label*>(child))
            title = label;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Are You Sure You Want To Exit?");
    EXPECT_EQ(title->getFontName(), "arialbd_0.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getPosition(), Vec2(881, 600));
    EXPECT_EQ(title->getTag(), 1);
    EXPECT_EQ(title->getDimensions(), Size(400, 200));
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(title->getVerticalAlignment(), TextVAlignment::TOP) << "left as createLabel made it";
    EXPECT_FLOAT_EQ(title->getGlobalZOrder(), 500);
}

TEST_F(ExitPopUpTest, ThePopupsBackKeyListenerComesOnOneSecondAfterItOpens)
{
    ExitPopUp* p = open();  // made at the end of the home button's pulse
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Key_Listener->isEnabled());
    // Counted from open(), 0.9 s falls short of the second and the next 0.15 s passes it, so the
    // two checks bracket the moment.
    advanceSeconds(0.9);
    EXPECT_FALSE(p->Key_Listener->isEnabled());
    advanceSeconds(0.15);
    EXPECT_TRUE(p->Key_Listener->isEnabled());
    back();
    EXPECT_EQ(room->KeyCount, 0);
    EXPECT_NE(popup(), nullptr) << "the back key does nothing";
}

TEST_F(ExitPopUpTest, ButtonsAnswerWhereTheyAreDrawnOnAShiftedAndSqueezedPopup)
{
    Which_Minigame_Selected = 13;  // the popup moves to 160 and narrows to 0.9
    room->Ui_Layer->hideButton();
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_FLOAT_EQ(p->getScaleX(), 0.9f);
    // The button's position is in the panel's space. Converting it through the panel applies the
    // popup's shift and its 0.9 scale, so the tap lands where the button is drawn; a fixed point
    // such as kNoBesideMoreApps fits an unshifted popup.
    tap(p->Popup_Panel->convertToWorldSpace(p->Btn_No->getPosition()));
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    advanceSeconds(0.45);
    EXPECT_EQ(popup(), nullptr) << "\"No\" closed it";
}

TEST_F(ExitPopUpTest, EverythingBeneathIsFrozen)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    // Read after the popup is up, so these are the values at which the room froze. One second of
    // running would add about 100 units and ten ticks.
    float propX = room->Prop->getPositionX();
    int ticks = room->Ticks;
    // The meters sink while the bar runs, so a 50 that is unchanged after a second shows that the
    // bar's updates stopped too.
    room->Ui_Layer->Level_Progress[0]->setPercentage(50);
    advanceSeconds(1);
    EXPECT_FLOAT_EQ(room->Prop->getPositionX(), propX) << "the room's action stopped";
    EXPECT_EQ(room->Ticks, ticks) << "the room's timer stopped";
    EXPECT_FLOAT_EQ(room->Ui_Layer->Level_Progress[0]->getPercentage(), 50) << "the bar's meters stopped sinking";
    EXPECT_TRUE(room->Touches->isPaused()) << "the room's touch listener stopped";
    int touches = room->TouchCount;
    tap(kNowhere);
    back();
    EXPECT_EQ(room->TouchCount, touches);
    EXPECT_EQ(room->KeyCount, 0) << "the back key does nothing while the popup is open";
}

TEST_F(ExitPopUpTest, ThePopupItselfKeepsRunning)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    tap(kYes);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    advanceSeconds(0.1);
    EXPECT_GT(p->Btn_Yes->getScaleX(), 1.0f) << "the press pulse runs while the room is frozen";
}

TEST_F(ExitPopUpTest, CancelResumesEverythingWhereItStopped)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    float propX = room->Prop->getPositionX();
    int ticks = room->Ticks;
    advanceSeconds(1);
    tap(kNoBesideMoreApps);
    advanceSeconds(0.35);
    EXPECT_NE(popup(), nullptr) << "the popup waits 0.4 s";
    EXPECT_FLOAT_EQ(room->Prop->getPositionX(), propX);
    // Stops at the first frame without the popup, so the prop has had at most one frame of
    // movement, 100 / 60 or about 1.67 units. The limit of 10 ends the loop if the popup stays.
    for (int frame = 0; frame < 10 && popup(); ++frame)
        advance(1);
    EXPECT_EQ(popup(), nullptr) << "removed";
    EXPECT_EQ(MoreBTNExit, nullptr) << "the global is not left dangling";
    float resumedAt = room->Prop->getPositionX();
    EXPECT_NEAR(resumedAt, propX, 100.0f / 60 + 0.01f) << "continues from the same point";
    advanceSeconds(0.5);
    EXPECT_NEAR(room->Prop->getPositionX(), resumedAt + 50, 2.0f);
    EXPECT_GT(room->Ticks, ticks);
    EXPECT_FALSE(room->Touches->isPaused());
    int touches = room->TouchCount;
    tap(kNowhere);
    EXPECT_EQ(room->TouchCount, touches + 1);
}

TEST_F(ExitPopUpTest, CancelHidesTheRectAdAndShowsTheBanner)
{
    open();
    tap(kNoBesideMoreApps);
    advanceSeconds(0.45);
    // showInterstitialAd is in the filter but not in the expected list: cancelling must not ask
    // for it.
    EXPECT_EQ(callsOf({"hideRectAd", "adshow", "showInterstitialAd"}),
              (std::vector<std::string>{"hideRectAd", "adshow"}));
}

TEST_F(ExitPopUpTest, CancelLeavesTheBannerHiddenWhenASceneHidIt)
{
    // "No" respects this flag and leaves the banner hidden, while "Yes" shows the banner
    // regardless.
    isBannerAdHide = true;
    open();
    tap(kNoBesideMoreApps);
    advanceSeconds(0.45);
    EXPECT_EQ(callsOf({"hideRectAd", "adshow"}), (std::vector<std::string>{"hideRectAd"}));
}

TEST_F(ExitPopUpTest, ASecondTapDuringTheWaitIsNotDelivered)
{
    open();
    tap(kYes);
    // The second tap comes 0.1 s into the wait that "Yes" began. Were it delivered, the button
    // sound would count 2.
    advanceSeconds(0.1);
    tap(kNoBesideMoreApps);
    advanceSeconds(0.35);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 1);
    EXPECT_EQ(callsOf({"hideRectAd"}).size(), 1u);
}

TEST_F(ExitPopUpTest, ConfirmAsksForTheInterstitialAndFadesToTheLevelScreen)
{
    open();
    tap(kYes);
    advanceSeconds(0.4);
    EXPECT_EQ(callsOf({"hideRectAd", "adshow", "showInterstitialAd"}),
              (std::vector<std::string>{"hideRectAd", "adshow"}));
    EXPECT_FALSE(room->Touches->isPaused()) << "the room runs again for the last 0.1 s";
    // Counts frames up to the interstitial call: 0.1 s is six frames at 60 a second, and the range
    // of 5 to 8 leaves room for timer rounding. The loop gives up after 20.
    int frames = 0;
    while (frames < 20 && callsOf({"showInterstitialAd"}).empty()) {
        advance(1);
        ++frames;
    }
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 8) << "0.1 s after the rectangle ad went";
    EXPECT_EQ(callsOf({"hideRectAd", "adshow", "showInterstitialAd"}),
              (std::vector<std::string>{"hideRectAd", "adshow", "showInterstitialAd"}));
    auto* fade = dynamic_cast<TransitionFade*>(runningScene());
    ASSERT_NE(fade, nullptr) << "a fade";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.1f);
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<LevelScreen>());
}

TEST_F(ExitPopUpTest, ConfirmShowsTheBannerEvenWhenASceneHidIt)
{
    isBannerAdHide = true;
    open();
    tap(kYes);
    advanceSeconds(0.45);
    EXPECT_EQ(callsOf({"adshow"}), (std::vector<std::string>{"adshow"}));
}

TEST_F(ExitPopUpTest, ConfirmInAMiniGameLeadsToTheMenuAndClearsTheFlag)
{
    Which_Minigame_Selected = 3;  // the popup stays at x 0
    room->Ui_Layer->hideButton();
    open();
    EXPECT_TRUE(isMiniGameLevelScreen);
    tap(kYes);
    // A wait of 0.4 s and another 0.1 s before leaving make 0.5 s, so the flag is down by 0.55 s.
    // The fade then takes 0.1 s before the menu is the running scene.
    advanceSeconds(0.55);
    EXPECT_FALSE(isMiniGameLevelScreen);
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<MinigameLevel_Screen>());
}

TEST_F(ExitPopUpTest, NoStandsBesideTheHiddenMoreAppsButtonUntilItShows)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Btn_No->getPosition(), Vec2(887 + 140, 520));
    EXPECT_EQ(p->Btn_Yes->getPosition(), Vec2(745, 520));
    MoreAppPath = hostPicture();
    isMoreAppShowFromService = true;
    // Both globals are set before a frame passes, and two frames are enough for the open popup to
    // take them up without being opened again.
    advance(2);
    EXPECT_TRUE(MoreBTNExit->Img_More_Btn->isVisible());
    EXPECT_EQ(p->Btn_No->getPosition(), Vec2(887, 520));
    isMoreAppShowFromService = false;
    advance(2);
    EXPECT_EQ(p->Btn_No->getPosition(), Vec2(887, 520)) << "stays there";
    tap(kNoBesideShownMoreApps);
    advanceSeconds(0.45);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ExitPopUpTest, OpeningSwitchesALockedInputBackOn)
{
    dispatcher()->setEnabled(false);
    // Called directly, since a tap would not get through while the dispatcher is off. Opening has
    // to turn it on, or the popup's own buttons could not be pressed.
    room->Ui_Layer->redirect_To_Level();
    EXPECT_TRUE(dispatcher()->isEnabled());
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->Touch_Listener->isSwallowTouches());
}

TEST_F(ExitPopUpTest, PauseRecursiveReachesEveryDescendant)
{
    ExitPopUp* p = open();
    ASSERT_NE(p, nullptr);
    Node* outer = Node::create();
    Node* inner = Node::create();
    outer->addChild(inner);
    // Added after the popup froze the room, so these nodes start out running and just the explicit
    // calls below pause and resume them. The action sits on inner, so pausing outer alone would
    // not stop it.
    room->addChild(outer);
    inner->runAction(MoveBy::create(1, Vec2(60, 0)));
    p->pauseRecursive(outer, true);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(inner->getPositionX(), 0);
    p->pauseRecursive(outer, false);
    advanceSeconds(0.5);
    // At 60 units a second, half a second of running gives about 30; the limit of 20 leaves a
    // margin.
    EXPECT_GT(inner->getPositionX(), 20);
}

} // namespace

// The title screen: its layout and opening, the play press and its round
// fade, the sound switches, the title and cat taps, the popup lock and the
// back key.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/LanguageSelection.h"
#include "app/LevelScreen.h"
#include "app/MainScreen.h"
#include "common/TransitionRoundFade.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

// Each test here opens the real title screen, moves the clock forward by frames or seconds, taps
// at a node's current centre, and then reads the result from the screen's own members, the audio
// log, the recorded host calls and the scene counters. The helpers share the screen pointer, so
// open() or openAndSettle() has to come before the others. A test that replaces the scene must
// fetch the pointer again, since the old one belongs to the screen that was left.
class MainScreenTest : public ScreensTest {
protected:
    // Runs the scene and keeps its layer in the shared pointer. Little time has passed on return,
    // so the opening actions are still ahead and a test can look at the starting layout.
    MainScreen* open()
    {
        run(MainScreen::createScene());
        screen = topLayer<MainScreen>();
        return screen;
    }

    // Opens the screen and waits until every opening action is done (4 s).
    MainScreen* openAndSettle()
    {
        open();
        // The extra 0.1 s puts the clock clearly past the 4 s mark, so rounding in the frame steps
        // cannot leave an opening action unfinished.
        advanceSeconds(4.1);
        return screen;
    }

    // The sprite that `make` adds to the screen.
    template <class Make>
    Sprite* addedBy(Make make)
    {
        // This has to be a copy: make() changes the child list, and the new child is found as the
        // one pointer that the copy lacks.
        const std::vector<Node*> before = screen->getChildren();
        make();
        for (Node* child : screen->getChildren())
            if (std::find(before.begin(), before.end(), child) == before.end())
                return dynamic_cast<Sprite*>(child);
        // Null means that nothing was added. The cast above also gives null when the new child is
        // no sprite, so callers check the result before using it.
        return nullptr;
    }

    std::string currentCatAnimation() const
    {
        // The cat's body animations run on track 1. An empty track gives an empty string, so a
        // comparison with a name fails instead of crashing.
        TrackEntry* entry = screen->Cat_Skeleton->getCurrent(1);
        return entry ? entry->getAnimation()->getName() : "";
    }

    MainScreen* screen = nullptr;
};

struct NodeRow {
    const char* name;
    // A pointer to member lets the table name the field without a screen at hand; the loop applies
    // it to the open screen with ->*.
    Sprite* MainScreen::*member;
    const char* file;
    Vec2 position;
    int z;
};

TEST_F(MainScreenTest, BuildsTheSpritesOfTheNodeTableWhereTheyBelong)
{
    open();
    // These are the places at the moment of opening. The language and share buttons lie far
    // outside the picture, which is why the tests that tap them first move them to (700, 400). The
    // switches start left of x 0 and are tapped only after the opening.
    const NodeRow rows[] = {
        {"background", &MainScreen::Img_Bg, "MainScreen_Bg_Ipad.png", Vec2(512, 384), -2},
        {"language", &MainScreen::Btn_Language, "MainScreen_multi.png", Vec2(100000, 100000), 0},
        {"effects", &MainScreen::Btn_Effects, "MainScreen_micon.png", Vec2(-87, 603), 0},
        {"share", &MainScreen::Btn_Share, "Setting_share.png", Vec2(-87, -159277), 0},
        {"play", &MainScreen::Btn_Play, "MainScreen_play.png", Vec2(642, 80), 0},
        {"title", &MainScreen::Img_Title, "MS_Title.png", Vec2(512, 384), 3},
        {"music", &MainScreen::Btn_Music, "MainScreen_radio_on.png", Vec2(-87, 683), 0},
        {"bee", &MainScreen::Img_Bee, "MainScreen_Bee_1.png", Vec2(956, 186), 1},
    };
    for (const NodeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Sprite* sprite = screen->*row.member;
        // A missing sprite ends the whole test here, before the next lines use the pointer; the
        // trace above tells which row it was.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), screen);
        EXPECT_EQ(sprite->getFileName(), row.file);
        EXPECT_EQ(sprite->getPosition(), row.position);
        EXPECT_EQ(sprite->getLocalZOrder(), row.z);
    }
    // With the anchor at the bottom centre, the position (642, 80) is the middle of the button's
    // lower edge, and scaling makes it grow upward from there.
    EXPECT_EQ(screen->Btn_Play->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(screen->Btn_Play->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(screen->Btn_Music->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(screen->Img_Bg->getScaleX(), 1.25f);
    // The title begins at scale 0, thus unseen, and reaches full size during the opening.
    EXPECT_FLOAT_EQ(screen->Img_Title->getScale(), 0);
    EXPECT_EQ(screen->Img_Play_Shadow->getParent(), screen->Btn_Play);
    // A child with a negative z order is drawn before its parent, so the shadow lies under the
    // play button and still moves with it.
    EXPECT_EQ(screen->Img_Play_Shadow->getLocalZOrder(), -1);
    EXPECT_EQ(screen->Img_Bee_Blink->getParent(), screen->Img_Bee);
    EXPECT_FALSE(screen->Img_Bee_Blink->isVisible());
    EXPECT_EQ(screen->Lbl_Privacy->getString(), "Privacy Policy");
    EXPECT_EQ(screen->Lbl_Privacy->getPosition(), Vec2(110, 688));
    // A global flag, not a member: opening the screen has to raise it.
    EXPECT_TRUE(isMainScreen);
}

TEST_F(MainScreenTest, CatRisesDressedAndButterfliesFly)
{
    open();
    SkeletonAnimation* cat = screen->Cat_Skeleton;
    ASSERT_NE(cat, nullptr);
    // The cat starts far below the picture and climbs 612 units, from -506 to 106, which the end
    // of this test checks.
    EXPECT_EQ(cat->getPosition(), Vec2(234, -506));
    EXPECT_FLOAT_EQ(cat->getScale(), 0.35f);
    EXPECT_EQ(currentCatAnimation(), "Idle_EB");
    // Clothes are slots of the skeleton that are shown or hidden by their alpha. The three chosen
    // pieces must be at 1, while another dress, the dirt and the left-eye slot must be at 0.
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Dress/2")->getColor().a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Cap/5")->getColor().a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Eye/1")->getColor().a, 1);
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Dress/1")->getColor().a, 0);
    EXPECT_FLOAT_EQ(cat->findSlot("Dirt")->getColor().a, 0);
    EXPECT_FLOAT_EQ(cat->findSlot("left-eye")->getColor().a, 0);
    EXPECT_EQ(screen->Img_Cat_Shadow->getParent(), cat);

    ASSERT_NE(screen->Butterfly_1, nullptr);
    ASSERT_NE(screen->Butterfly_2, nullptr);
    EXPECT_EQ(screen->Butterfly_1->getCurrent(1)->getAnimation()->getName(), "Fly_orangeBlue1");
    EXPECT_EQ(screen->Butterfly_2->getCurrent(1)->getAnimation()->getName(), "Fly_pinkBlueButterfly1");

    advanceSeconds(4.1);
    EXPECT_NEAR(cat->getPositionY(), 106, 0.01);
    // The second butterfly is 4.1 s into a 10 s move from x 91 to 102, so it should be near 91 +
    // 11 * 0.41 = 95.5. The tolerance of 2 allows for frame steps.
    EXPECT_NEAR(screen->Butterfly_2->getPositionX(), 91 + (102 - 91) * 4.1 / 10, 2);
}

TEST_F(MainScreenTest, OpeningStartsTheTitleMusicTellsTheHostAndSqueezesTheLayer)
{
    open();
    // The whole list is compared, so an extra call or another order fails too. It must be read
    // before time advances, because later opening steps call the host again.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"mainScreenFalse", "hideMore", "mainScreenFalse", "hideMore"}))
        << "the screen, then its more-apps layer";
    // Opening alone starts no music; the title track comes in within the next 0.55 s, together
    // with the two host calls checked below.
    EXPECT_EQ(audioLog().currentMusic(), "");
    advanceSeconds(0.55);
    EXPECT_NE(audioLog().currentMusic().find("Level Screen.mp3"), std::string::npos);
    EXPECT_TRUE(audioLog().musicLoops());
    EXPECT_EQ(hostCallCount("showMore"), 1);
    EXPECT_EQ(hostCallCount("mainScreenTrue"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("PLUMTUFT.mp3"), 1) << "the title sound at 0.5 s";

    // This brings the clock to 4.15 s, past the end of the opening, so the values below are final
    // ones.
    advanceSeconds(3.6);
    // Only the width is squeezed. A node's place on the screen therefore differs from its position
    // in the layer, and the tests ask centreOnScreen for the point to tap.
    EXPECT_FLOAT_EQ(screen->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(screen->Btn_Play->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(screen->Btn_Music->getScaleX(), 1.0f);
    // The title has moved up by 224 units from its starting y of 384.
    EXPECT_NEAR(screen->Img_Title->getPositionY(), 608, 0.01);
    EXPECT_FLOAT_EQ(screen->Img_Title->getScale(), 1.0f);
}

TEST_F(MainScreenTest, PlayPressChangesSceneOnceEarlyInItsOvershootingEase)
{
    openAndSettle();
    // The point is kept because the second tap below must hit the same spot, whatever the pressed
    // button is doing by then.
    const Vec2 play = centreOnScreen(screen->Btn_Play);
    tap(play);
    // The clock is read after the tap, so the times measured below count from the finished press.
    const double tapped = director()->getTotalTime();
    EXPECT_EQ(audioLog().effectsPlayed("particle 1.mp3"), 1);
    EXPECT_EQ(hostCalls.back(), "hideMore");
    EXPECT_NE(plumtuft::test::findByType<ParticleSystemQuad>(screen), nullptr);

    // The value -1 stands for no change yet. The loop looks after every frame and gives up after
    // 60, which keeps a press without effect from hanging the test.
    double changedAt = -1;
    for (int frame = 0; frame < 60 && changedAt < 0; ++frame) {
        advance(1);
        if (transitionsOf<TransitionRoundFade>() > 0)
            changedAt = director()->getTotalTime() - tapped;
    }
    ASSERT_GT(changedAt, 0) << "the round fade started";
    EXPECT_GT(changedAt, 0.2) << "after the press went down";
    EXPECT_LT(changedAt, 0.5) << "the back-in-out ease overshoots and reaches the call before 0.5 s";
    // This second tap comes while the fade is under way. It must start neither another fade nor
    // another level screen, so both counts below stay at 1.
    tap(play);
    advanceSeconds(1.0);
    EXPECT_EQ(transitionsOf<TransitionRoundFade>(), 1);
    EXPECT_TRUE(sceneIs<LevelScreen>());
    EXPECT_EQ(scenesOf<LevelScreen>(), 1);
}

TEST_F(MainScreenTest, PlayPressTurnsBothListenersOff)
{
    openAndSettle();
    tap(centreOnScreen(screen->Btn_Play));
    EXPECT_FALSE(screen->Touch_Listener->isEnabled());
    EXPECT_FALSE(screen->Key_Listener->isEnabled());
    // The count is taken after the press, so only a call caused by the back key can change it.
    const int calls = hostCallCount("getInstance");
    back();
    EXPECT_EQ(hostCallCount("getInstance"), calls);
}

TEST_F(MainScreenTest, BackKeyCallsTheHostFromOneSecondOn)
{
    // Half a second in, the key must be dead; 0.6 s later the clock stands at 1.1 s and it must
    // work.
    open();
    advanceSeconds(0.5);
    back();
    EXPECT_EQ(hostCallCount("getInstance"), 0) << "the back key is off for the first second";
    advanceSeconds(0.6);
    back();
    back();
    // Both presses count: the key has no cool-down and does not switch itself off after the first.
    EXPECT_EQ(hostCallCount("getInstance"), 2);
    key(EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_EQ(hostCallCount("getInstance"), 2);
    // The back key leaves the screen where it is; what follows is up to the host.
    EXPECT_TRUE(sceneIs<MainScreen>());
}

TEST_F(MainScreenTest, MusicSwitchChangesOnlyTheVolumeAndIsKeptOnReentry)
{
    openAndSettle();
    // The track name is kept to show that switching the music off neither stops nor replaces the
    // track.
    const std::string track = audioLog().currentMusic();
    tap(centreOnScreen(screen->Btn_Music));
    EXPECT_EQ(music, 0);
    EXPECT_EQ(screen->Btn_Music->getFileName(), "MainScreen_radio_off.png");
    // Volume 0 with the track still playing and not paused is the rule here, so switching on again
    // only has to raise the volume.
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0);
    EXPECT_EQ(audioLog().currentMusic(), track);
    EXPECT_FALSE(audioLog().isMusicPaused());
    EXPECT_TRUE(audioLog().isMusicPlaying());
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 1);

    director()->replaceScene(MainScreen::createScene());
    // The replaced scene takes over with the next frames, so the new layer can be looked up only
    // after them.
    advance(2);
    screen = topLayer<MainScreen>();
    EXPECT_EQ(screen->Btn_Music->getFileName(), "MainScreen_radio_off.png");
    // The title track starts again about half a second after opening. Waiting 0.6 s checks that
    // this start does not bring the volume back up.
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0)
        << "the restarted title music stays silent";

    // With the 0.6 s above this passes the 4 s opening, after which the switch is again at its
    // final place for a tap.
    advanceSeconds(3.6);
    tap(centreOnScreen(screen->Btn_Music));
    EXPECT_EQ(music, 1);
    EXPECT_EQ(screen->Btn_Music->getFileName(), "MainScreen_radio_on.png");
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 1);
}

TEST_F(MainScreenTest, EffectsSwitchSetsTheEffectsVolumeAndEffectsStillPlay)
{
    openAndSettle();
    tap(centreOnScreen(screen->Btn_Effects));
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(screen->Btn_Effects->getFileName(), "MainScreen_micof.png");
    EXPECT_FLOAT_EQ(audioLog().effectsVolume(), 0);
    EXPECT_EQ(music, 1) << "the other switch is left alone";

    advanceSeconds(0.5);
    tap(centreOnScreen(screen->Img_Title));
    // One of the two is the title sound of the opening and the other comes from this tap. A
    // switched-off effect is still sent to the audio engine, only at volume 0.
    EXPECT_EQ(audioLog().effectsPlayed("PLUMTUFT.mp3"), 2) << "played at volume 0";

    advanceSeconds(0.5);
    tap(centreOnScreen(screen->Btn_Effects));
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(screen->Btn_Effects->getFileName(), "MainScreen_micon.png");
    EXPECT_FLOAT_EQ(audioLog().effectsVolume(), 1);
}

TEST_F(MainScreenTest, TouchesAreDeclinedWhileAPopupWithTag2373IsOpen)
{
    openAndSettle();
    // A bare node with the tag is enough, so the lock depends on the tag of a child and not on the
    // popup's class.
    Node* popup = Node::create();
    screen->addChild(popup, 1000, MainScreen::kPopupTag);
    tap(centreOnScreen(screen->Btn_Music));
    tap(centreOnScreen(screen->Btn_Effects));
    tap(centreOnScreen(screen->Btn_Play));
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 0);
    EXPECT_EQ(audioLog().effectsPlayed("particle 1.mp3"), 0);
    // A play press would start its fade within half a second, so a full second without one shows
    // that the press was declined and not merely late.
    advanceSeconds(1);
    EXPECT_EQ(transitionsOf<TransitionRoundFade>(), 0);

    Touch touch;
    touch.setTouchInfo(0, centreOnScreen(screen->Btn_Music), Vec2::ZERO);
    // The handler is called directly to see its answer: false means that the screen does not take
    // the touch at all.
    EXPECT_FALSE(screen->onTouchesBegan(&touch, nullptr));

    popup->removeFromParent();
    tap(centreOnScreen(screen->Btn_Music));
    EXPECT_EQ(music, 0) << "taps work again once the popup is gone";
}

TEST_F(MainScreenTest, TitleTapWaitsForTheOpeningAndThenCoolsDownTwoSeconds)
{
    open();
    // Three seconds in, the opening is still running. The tap goes to the title's starting place,
    // and the single sound counted is the one the opening plays itself.
    advanceSeconds(3.0);
    tap(Vec2(512, 384));
    EXPECT_EQ(audioLog().effectsPlayed("PLUMTUFT.mp3"), 1) << "only the opening title sound";

    advanceSeconds(1.1);
    tap(centreOnScreen(screen->Img_Title));
    EXPECT_EQ(audioLog().effectsPlayed("PLUMTUFT.mp3"), 2);
    advanceSeconds(1.0);
    // This refused tap comes about 1 s after the accepted one. It must not start the cool-down
    // anew, or the tap 1.1 s later would be refused as well.
    tap(centreOnScreen(screen->Img_Title));
    EXPECT_EQ(audioLog().effectsPlayed("PLUMTUFT.mp3"), 2) << "within the 2 s cool-down";
    advanceSeconds(1.1);
    tap(centreOnScreen(screen->Img_Title));
    EXPECT_EQ(audioLog().effectsPlayed("PLUMTUFT.mp3"), 3);
}

TEST_F(MainScreenTest, CatTapPlaysTheTummyAnimationThenTheIdlePlaylistAgain)
{
    openAndSettle();
    EXPECT_TRUE(screen->Cat_Skeleton->hasQueued(1)) << "the idle playlist is queued";
    tap(centreOnScreen(screen->Cat_Skeleton));
    EXPECT_EQ(currentCatAnimation(), "Touch_Tummy_Cute_1");
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Touch_Tummy_Cute_1.mp3"), 1);
    TrackEntry* next = screen->Cat_Skeleton->getCurrent(1)->getNext();
    ASSERT_NE(next, nullptr);
    // The tap replaces the running idle, yet the first entry of the idle playlist must already be
    // queued behind the tummy animation, so the cat does not stop when that ends.
    EXPECT_EQ(next->getAnimation()->getName(), "Normal_Idle_EB");

    advanceSeconds(1.0);
    tap(centreOnScreen(screen->Cat_Skeleton));
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Touch_Tummy_Cute_1.mp3"), 1) << "the 2.06 s cool-down";
    // Together with the 1.0 s before, 2.1 s have passed since the accepted tap, just over the 2.06
    // s. The refused tap in between must not lengthen the wait.
    advanceSeconds(1.1);
    tap(centreOnScreen(screen->Cat_Skeleton));
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Touch_Tummy_Cute_1.mp3"), 2);
}

TEST_F(MainScreenTest, CatTapBeforeItHasRisenDoesNothing)
{
    open();
    advanceSeconds(3.5);
    // The tap is aimed at the cat's centre at that moment, half a second before the opening ends,
    // so a fixed point that misses the moving cat is not what keeps it silent.
    tap(centreOnScreen(screen->Cat_Skeleton));
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Touch_Tummy_Cute_1.mp3"), 0);
}

TEST_F(MainScreenTest, IdlePlaylistIsQueuedInOrderBehindTheFirstIdle)
{
    open();
    advance(1);
    std::vector<std::string> queued;
    // The walk starts behind the current entry, so Idle_EB, which is playing, is not part of the
    // list of nine.
    for (TrackEntry* e = screen->Cat_Skeleton->getCurrent(1)->getNext(); e; e = e->getNext())
        queued.push_back(e->getAnimation()->getName());
    EXPECT_EQ(queued, screen->Idle_Playlist);
    EXPECT_EQ(queued.size(), 9u);
    EXPECT_EQ(queued.front(), "Normal_Idle_EB");
}

TEST_F(MainScreenTest, PrivacyLinkOpensTheWebPage)
{
    openAndSettle();
    tap(centreOnScreen(screen->Lbl_Privacy));
    // Comparing the whole list also shows that one tap opens the page exactly once.
    EXPECT_EQ(openedUrls, (std::vector<std::string>{MainScreen::kPrivacyPolicyUrl}));
}

TEST_F(MainScreenTest, CloudsAndBirdsCrossTheSkyAndLeave)
{
    open();
    // Counts the sprites whose file name begins with the given text. Birds need the prefix because
    // flapping changes their frame, and with it the file name.
    auto count = [this](const std::string& file) {
        int n = 0;
        for (Node* child : screen->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getFileName().rfind(file, 0) == 0)
                ++n;
        return n;
    };
    EXPECT_EQ(count("MainScreen_cloud.png"), 1);
    EXPECT_EQ(count("MainScreen_Bird_"), 1);
    advanceSeconds(12.1);
    EXPECT_EQ(count("MainScreen_cloud.png"), 3) << "at 0, 6 and 12 s";
    EXPECT_EQ(count("MainScreen_Bird_"), 2) << "at 0 and 10 s";
    // At 15.1 s the clouds of 6 s and 12 s and the bird of 10 s remain. Reaching the far side is
    // not enough: the sprites must be gone from the child list.
    advanceSeconds(3.0);
    EXPECT_EQ(count("MainScreen_cloud.png"), 2) << "the first cloud left after 15 s";
    EXPECT_EQ(count("MainScreen_Bird_"), 1) << "the first bird left after 15 s";
}

TEST_F(MainScreenTest, SwitchesAndLanguageButtonHaveTheirOwnTapsWhenReachable)
{
    openAndSettle();
    // Its own place is out of reach, so the button is moved into the picture to try its tap.
    screen->Btn_Language->setPosition(Vec2(700, 400));
    tap(centreOnScreen(screen->Btn_Language));
    // The popup is looked up by the same tag that locks the screen's touches, so opening it also
    // blocks the buttons beneath.
    Node* popup = screen->getChildByTag(MainScreen::kPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<LanguageSelection*>(popup), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_EQ(audioLog().effectsPlayed("Other button.mp3"), 1);
}

TEST_F(MainScreenTest, ShareButtonSwitchesInputOffForTwoAndAHalfSeconds)
{
    openAndSettle();
    screen->Btn_Share->setPosition(Vec2(700, 400));
    tap(centreOnScreen(screen->Btn_Share));
    // The whole event dispatcher is off, not just this screen's listener. The checks at 2.4 s and
    // 2.6 s enclose the moment when it must come back on.
    EXPECT_FALSE(dispatcher()->isEnabled());
    advanceSeconds(2.4);
    EXPECT_FALSE(dispatcher()->isEnabled());
    advanceSeconds(0.2);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(MainScreenTest, EffectsSwitchIsKeptOnReentry)
{
    openAndSettle();
    tap(centreOnScreen(screen->Btn_Effects));
    ASSERT_EQ(effects, 0);
    // The new screen has to read the kept setting by itself: both its button picture and the
    // effects volume must show the switch as off.
    director()->replaceScene(MainScreen::createScene());
    advance(2);
    screen = topLayer<MainScreen>();
    EXPECT_EQ(screen->Btn_Effects->getFileName(), "MainScreen_micof.png");
    EXPECT_FLOAT_EQ(audioLog().effectsVolume(), 0);
}

// The buttons draw their wobble pauses (and the play button its angle) as
// they are built, in the node table's order: effects, share, play, music.
TEST_F(MainScreenTest, WobblesStartAfterPausesDrawnInBuildOrder)
{
    // Seeding twice with the same number gives the same draws, so the values worked out here are
    // those the screen will draw. This holds only while both sides draw in the same order and
    // nothing else draws in between.
    seed(7);
    // A pause lies between 3 and 5 s: a draw of 0.25 gives 3.5 s.
    const float effectsPause = 3 + 2 * random01();
    const float sharePause = 3 + 2 * random01();
    const float playPause = 3 + 2 * random01();
    // The angle lies between -10 and 10 degrees, so a draw of 0.25 gives -5. It is drawn between
    // the play and the music pause; moving it would shift the music pause.
    const float playAngle = 20 * random01() - 10;
    const float musicPause = 3 + 2 * random01();
    seed(7);
    open();

    struct Wobble {
        const char* name;
        Sprite* button;
        float pause;
        float angle;
        // Negative until the button first leaves rotation 0.
        double firstMove = -1;
        float extreme = 0;  // the rotation of largest size seen
    };
    Wobble wobbles[] = {{"effects", screen->Btn_Effects, effectsPause, 20},
                        {"share", screen->Btn_Share, sharePause, 20},
                        {"play", screen->Btn_Play, playPause, playAngle},
                        {"music", screen->Btn_Music, musicPause, 20}};
    const double start = director()->getTotalTime();
    // The longest pause is 5 s, so 5.3 s leaves even the latest button time to reach its widest
    // turn.
    while (director()->getTotalTime() - start < 5.3) {
        advance(1);
        for (Wobble& w : wobbles) {
            const float turned = w.button->getRotation();
            if (turned != 0 && w.firstMove < 0)
                w.firstMove = director()->getTotalTime() - start;
            // Sizes are compared but the signed value is kept, because the play button may turn to
            // the negative side first.
            if (std::fabs(turned) > std::fabs(w.extreme))
                w.extreme = turned;
        }
    }
    for (const Wobble& w : wobbles) {
        SCOPED_TRACE(w.name);
        // Two and a half frames of slack, about 0.04 s, since a start is noticed only at the end
        // of a frame.
        EXPECT_NEAR(w.firstMove, w.pause, 2.5 / 60);
        EXPECT_LE(std::fabs(w.extreme), std::fabs(w.angle) + 0.001f);
        // Looking once per frame can miss the exact peak, so a tenth of the angle is allowed: a 20
        // degree wobble must be seen at 18 or more.
        EXPECT_NEAR(w.extreme, w.angle, std::fabs(w.angle) * 0.1f + 0.001f);
    }
}

TEST_F(MainScreenTest, TitleSkewsBackAndForthAndBeeBlinksAndHops)
{
    open();
    float leastSkew = 0;
    float mostSkew = 0;
    float highestBee = 186;
    bool blinkSeen = false;
    const double start = director()->getTotalTime();
    while (director()->getTotalTime() - start < 2.9) {
        advance(1);
        const double t = director()->getTotalTime() - start;
        leastSkew = std::min(leastSkew, screen->Img_Title->getSkewX());
        mostSkew = std::max(mostSkew, screen->Img_Title->getSkewX());
        highestBee = std::max(highestBee, screen->Img_Bee->getPositionY());
        EXPECT_GE(screen->Img_Bee->getPositionY(), 186 - 0.001f);
        // The blink runs from 2.0 to 2.3 s. Times within 0.05 s of either edge are left unchecked,
        // because a frame there may fall on either side.
        if (t < 1.95 || (t > 2.35 && t < 2.9)) {
            EXPECT_FALSE(screen->Img_Bee_Blink->isVisible()) << t;
        }
        if (t > 2.05 && t < 2.25)
            blinkSeen = blinkSeen || screen->Img_Bee_Blink->isVisible();
    }
    EXPECT_NEAR(leastSkew, -0.4f, 0.01);
    EXPECT_NEAR(mostSkew, 0.4f, 0.01);
    EXPECT_NEAR(highestBee, 196, 0.5) << "hops 10 units high";
    EXPECT_TRUE(blinkSeen) << "the blink shows from 2 s for 0.3 s";
}

TEST_F(MainScreenTest, CloudsStartRightOfTheWindowAndDriftLeft)
{
    open();
    std::vector<Sprite*> clouds;
    // Height and size vary from cloud to cloud, so a dozen are made to test the ranges, not one
    // lucky value.
    for (int i = 0; i < 12; ++i) {
        clouds.push_back(addedBy([this] { screen->GenerateCloudAnimation(0); }));
    }
    for (Sprite* cloud : clouds) {
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->getFileName(), "MainScreen_cloud.png");
        EXPECT_EQ(cloud->getLocalZOrder(), -2);
        EXPECT_FLOAT_EQ(cloud->getPositionX(), 1200);
        EXPECT_GE(cloud->getPositionY(), 535);
        EXPECT_LT(cloud->getPositionY(), 730);
        EXPECT_GE(cloud->getScale(), 0.6f);
        EXPECT_LT(cloud->getScale(), 1.0f);
    }
    advanceSeconds(7.5);
    // Half of the 15 s flight is over, so each cloud should be at 1200 - 650 = 550. None has left
    // yet, which is why the kept pointers can still be used.
    for (Sprite* cloud : clouds)
        EXPECT_NEAR(cloud->getPositionX(), 1200 - 1300 * 7.5 / 15, 2);
}

TEST_F(MainScreenTest, BirdsComeFromEitherSideFacingTheWayTheyFly)
{
    open();
    std::vector<Sprite*> birds;
    // Sixteen birds are made so that both sides turn up; the counts below need at least one from
    // each.
    for (int i = 0; i < 16; ++i) {
        birds.push_back(addedBy([this] { screen->AddBird(0); }));
    }
    int fromLeft = 0;
    int fromRight = 0;
    std::vector<float> startX;
    for (Sprite* bird : birds) {
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->getLocalZOrder(), -1);
        EXPECT_GE(bird->getScale(), 0.8f);
        EXPECT_LT(bird->getScale(), 1.0f);
        EXPECT_GE(bird->getPositionY(), 400);
        EXPECT_LT(bird->getPositionY(), 730);
        // An exact comparison works because the bird has not moved since it was placed: it stands
        // at -200 or at 1200.
        const bool left = bird->getPositionX() == -200;
        EXPECT_TRUE(left || bird->getPositionX() == 1200);
        EXPECT_EQ(bird->isFlippedX(), !left) << "a bird flying left is flipped";
        (left ? fromLeft : fromRight) += 1;
        // The start is stored now, since the birds will have moved when the distance is checked.
        startX.push_back(bird->getPositionX());
    }
    EXPECT_GT(fromLeft, 0);
    EXPECT_GT(fromRight, 0);
    advanceSeconds(7.5);
    for (std::size_t i = 0; i < birds.size(); ++i) {
        // A start left of 0 means a flight to the right. After half of the 15 s, a bird from -200
        // should be at 450 and one from 1200 at 550.
        const float way = startX[i] < 0 ? 1300 : -1300;
        EXPECT_NEAR(birds[i]->getPositionX(), startX[i] + way * 7.5 / 15, 2);
        EXPECT_NE(birds[i]->getFileName(), "") << "flaps through the bird frames";
    }
}

} // namespace

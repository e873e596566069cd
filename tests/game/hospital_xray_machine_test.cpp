// The x-ray machine: the film in and out, the switch, the show and the round
// fade to the x-ray picture.
#include "common/TransitionRoundFade.h"
#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_XrayMachineView.h"
#include "hospital/Hospital_XrayView.h"
#include "hospital_test_support.h"
#include "pet/HUDLayer.h"

namespace {

using hospital_test::HospitalTest;

class XrayMachineTest : public HospitalTest {
protected:
    void SetUp() override
    {
        HospitalTest::SetUp();
        run(Hospital_XrayMachineView::createScene());
        room = topLayer<Hospital_XrayMachineView>();
        ASSERT_NE(room, nullptr);
    }

    void tapFilm() { tap(centreOnScreen(room->Img_Film)); }
    void tapSwitch() { tap(centreOnScreen(room->Img_Switch)); }
    int film() const { return room->Img_Film->getOpacity(); }
    // Film in, lock over, switch: the show starts in the switch's frame.
    void startShow()
    {
        tapFilm();
        advanceSeconds(1.05);
        tapSwitch();
    }

    // Runs `seconds` frame by frame; whether a transition ran in any of them.
    bool anyTransitionWithin(double seconds)
    {
        bool seen = false;
        for (int frame = 0; frame < int(seconds * 60 + 0.5); ++frame) {
            advance();
            seen = seen || inTransition();
        }
        return seen;
    }

    Hospital_XrayMachineView* room = nullptr;
};

TEST_F(XrayMachineTest, OpensWithTheCatWaitingAndTheFilmWiggling)
{
    SkeletonAnimation* cat = room->Hud_Layer->Cat_Skeleton;
    EXPECT_EQ(cat->getTag(), 101);
    EXPECT_EQ(cat->getPosition(), Vec2(352, 134));
    EXPECT_EQ(room->Hud_Layer->Img_Popup->getOpacity(), 254);
    EXPECT_EQ(film(), 255);
    EXPECT_GT(room->Img_Film->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(room->Img_Film->getScaleX(), 0.9f);
    EXPECT_EQ(room->Img_White->getOpacity(), 0);
    EXPECT_TRUE(inputOn());
}

TEST_F(XrayMachineTest, TheSwitchWithTheFilmOutDoesNothing)
{
    tapSwitch();
    EXPECT_EQ(film(), 255);
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Machine switch on-off.mp3"), 0);
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Machine.mp3"), 0);
}

TEST_F(XrayMachineTest, FilmInThenTheSwitchStartsTheShowOnce)
{
    tapFilm();
    EXPECT_EQ(film(), 254);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Film Pull.mp3"), 1);
    advanceSeconds(0.6);
    EXPECT_EQ(room->Img_Film->getPosition(), Vec2(597, 337));
    EXPECT_GT(room->Img_Switch->getNumberOfRunningActions(), 0);  // its own wiggle
    advanceSeconds(0.45);
    EXPECT_TRUE(inputOn());

    tapSwitch();
    EXPECT_EQ(film(), 253);
    EXPECT_NE(room->Img_Switch->getFileName().find("Switch_On"), std::string::npos);
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Machine.mp3"), 1);
    advanceSeconds(0.3);
    tapSwitch();
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Machine.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Machine switch on-off.mp3"), 1);
}

TEST_F(XrayMachineTest, ASecondFilmTapWithinTheLockIsUnanswered)
{
    tapFilm();
    advanceSeconds(0.5);
    tapFilm();
    EXPECT_EQ(film(), 254);
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Film Pull.mp3"), 1);
    advanceSeconds(0.6);
    tapFilm();  // after the lock: out again, the switch still
    EXPECT_EQ(film(), 255);
    EXPECT_EQ(room->Img_Switch->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(room->Img_Switch->getScale(), 1);
}

TEST_F(XrayMachineTest, TheRoundFadeStartsThreeSixSecondsAfterTheSwitchWithTheWhiteFlash)
{
    startShow();
    advanceSeconds(2.05);
    EXPECT_EQ(room->Hud_Layer->Cat_Skeleton->getOpacity(), 254);  // the worried cat
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Sleep_Time_Sad2.mp3"), 1);
    advanceSeconds(1.5);
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(room->Img_White->getOpacity(), 0);
    int frames = 0;
    while (!inTransition() && frames < 30) {
        advance();
        ++frames;
    }
    ASSERT_TRUE(inTransition());
    EXPECT_LE(frames, 4);
    EXPECT_EQ(transitionsOf<TransitionRoundFade>(), 1);
    EXPECT_EQ(room->Img_White->getOpacity(), 255);  // in the frame the fade begins
    EXPECT_EQ(trackOne(room->Hud_Layer->Cat_Skeleton), "Sleep_Time_Sad1_Left");
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<Hospital_XrayView>());
    EXPECT_TRUE(inputOn());
}

TEST_F(XrayMachineTest, PullingTheFilmOutDuringTheShowDoesNotStopIt)
{
    startShow();
    advanceSeconds(1.0);
    tapFilm();
    EXPECT_EQ(film(), 255);
    advanceSeconds(3.4);
    EXPECT_TRUE(sceneIs<Hospital_XrayView>());
}

TEST_F(XrayMachineTest, ABackPressInTheShowsLastMomentEndsInTheHallWithInputOn)
{
    startShow();
    advanceSeconds(3.45);
    tap(centreOnScreen(room->Btn_Back));
    // The show ends inside the button's pulse: its round fade to the picture must not start.
    EXPECT_FALSE(anyTransitionWithin(3.0)) << "the hall comes without a fade";
    EXPECT_FALSE(inTransition());
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(scenesOf<Hospital_XrayView>(), 0);
    EXPECT_EQ(scenesOf<Hospital_MainView>(), 1);
    EXPECT_TRUE(inputOn());
}

// Around the round fade's start (3.6 s after the switch), whichever comes
// first, the back press or the fade, the visit ends in one scene with input on.
class XrayMachineBackTimingTest : public XrayMachineTest, public ::testing::WithParamInterface<int> {};

TEST_P(XrayMachineBackTimingTest, ABackPressAroundTheRoundFadeEndsInOneSceneWithInputOn)
{
    startShow();
    advance(GetParam());
    tap(centreOnScreen(room->Btn_Back));
    const bool faded = anyTransitionWithin(3.0);
    EXPECT_FALSE(inTransition());
    EXPECT_TRUE(sceneIs<Hospital_MainView>() || sceneIs<Hospital_XrayView>());
    // The hall comes without a fade; the picture only through its round fade.
    EXPECT_EQ(faded, sceneIs<Hospital_XrayView>());
    EXPECT_EQ(scenesOf<Hospital_XrayView>() + scenesOf<Hospital_MainView>(), 1);
    EXPECT_TRUE(inputOn());
}

// Frames after the switch: 3.5 s to 3.75 s.
INSTANTIATE_TEST_SUITE_P(Frames, XrayMachineBackTimingTest, ::testing::Values(210, 214, 215, 216, 217, 218, 225));

class MachineFromHallTest : public HospitalTest {};

TEST_F(MachineFromHallTest, TheHallsSecondItemOpensTheMachine)
{
    run(Hospital_MainView::createScene());
    auto* hall = topLayer<Hospital_MainView>();
    hall->Selected_Item = 2;
    Is_Hospital_View_Done[1] = true;
    hall->replaceLevel();
    advance();
    EXPECT_TRUE(sceneIs<Hospital_XrayMachineView>());
    EXPECT_FALSE(Is_Hospital_View_Done[1]);
}

} // namespace

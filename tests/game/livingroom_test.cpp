// The living room: its layout, the tap chain of props with their effects and
// cool-downs, the window, camera, bowl, loudspeaker and dance, the light, the
// first-visit hint, the music, and the room's start and leaving.
#include <set>

#include "livingroom_test_support.h"
#include "pet/Common_DirtView.h"
#include "pet/HintAnimation.h"
#include "rooms/Phase1_BathView.h"

namespace {

using living_test::LivingRoomTest;

// ---- the prop chain ----------------------------------------------------------------

struct PropCase {
    // Also becomes the test's suffix in the suite below, so it must be unique in the table and
    // hold just letters, digits and underscores.
    const char* name;
    // A function rather than a pointer, because the table is built before any room exists. The
    // test calls it after open(), and calls it with the room then running.
    Sprite* (*prop)(LivingRoom*);
    float coolDown;       // seconds the prop stays busy after acting
    const char* sound;    // the effect it plays ("" none of its own)
};

// A case as a test line names it.
void PrintTo(const PropCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// The cool-down and sound are the values the two parameterised tests below measure against, so a
// changed prop timing or effect has to be entered here too.
const PropCase kProps[] = {
    {"window", [](LivingRoom* r) { return r->Img_Window; }, 0.2f, "Tap Button.mp3"},
    {"pillow_1", [](LivingRoom* r) { return r->Img_Sofa[1]; }, 0.5f, "Cotton Particle.mp3"},
    {"pillow_2", [](LivingRoom* r) { return r->Img_Sofa[2]; }, 0.5f, "Cotton Particle.mp3"},
    {"drawer_table_1", [](LivingRoom* r) { return r->Img_Table1_Drawer; }, 0.5f, "Drawer Close.mp3"},
    {"pot", [](LivingRoom* r) { return r->Img_Pot; }, 0.5f, "Tap Button.mp3"},
    {"drawer_table_2_left", [](LivingRoom* r) { return r->Img_Table2_Drawer[0]; }, 0.5f, "Drawer Close.mp3"},
    {"drawer_table_2_right", [](LivingRoom* r) { return r->Img_Table2_Drawer[1]; }, 0.5f, "Drawer Close.mp3"},
    {"camera", [](LivingRoom* r) { return r->Img_Camera; }, 1.0f, "camera click.mp3"},
    {"fish_bowl", [](LivingRoom* r) { return r->Img_Bowl; }, 3.0f, "Fish_Tap.mp3"},
    {"light_switch", [](LivingRoom* r) { return r->Img_Light_Switch; }, 0.5f, "light off.mp3"},
    {"photo_frame", [](LivingRoom* r) { return r->Img_Photo_Frame; }, 1.2f, "Tap Button.mp3"},
};

// The fixture already brings its own test base class, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class PropChainTest : public LivingRoomTest, public ::testing::WithParamInterface<PropCase> {};

// Brackets the end of the cool-down by frames. The first wait stops three frames short of it and
// the second adds four, so the prop must come free within that window. For the bowl this means
// busy just before 3.0 s and free one frame after.
TEST_P(PropChainTest, ATapActsAndThePropCoolsDownForItsTime)
{
    const PropCase& c = GetParam();
    open();
    Sprite* prop = c.prop(room);
    // Counted before the tap, so the check measures the one play this tap adds and not whatever
    // the log already holds.
    const int sounds = played(c.sound);
    tapNode(prop);
    EXPECT_EQ(played(c.sound), sounds + 1);
    EXPECT_TRUE(busy(prop));
    advanceSeconds(c.coolDown - 3 * plumtuft::test::kFrameTime);
    EXPECT_TRUE(busy(prop)) << "still cooling down";
    advanceSeconds(4 * plumtuft::test::kFrameTime);
    EXPECT_FALSE(busy(prop)) << "free after " << c.coolDown << " s";
}

// The count is taken after the first tap, which leaves that tap's own sound out of it. Two frames
// later the prop is still busy, even for the window with its 0.2 s, so the second tap must add
// nothing.
TEST_P(PropChainTest, ATapDuringTheCoolDownDoesNotActAgain)
{
    const PropCase& c = GetParam();
    open();
    Sprite* prop = c.prop(room);
    tapNode(prop);
    const int sounds = played(c.sound);
    advance(2);
    tapNode(prop);
    EXPECT_EQ(played(c.sound), sounds);
}

INSTANTIATE_TEST_SUITE_P(Props, PropChainTest, ::testing::ValuesIn(kProps),
                         [](const ::testing::TestParamInfo<PropCase>& info) { return info.param.name; });

// The same point is tapped twice. On the first tap the pot takes it and the bowl stays idle. Two
// frames later the pot is still inside its 0.5 s, so the chain skips it and reaches the bowl.
TEST_F(LivingRoomTest, ABusyPropPassesTheTapToTheNextPropThatHoldsIt)
{
    open();
    // The pot's box and the bowl's meet at x 485.
    const Vec2 edge(485, 360);
    // Both boxes must hold the point, or the second tap could not show the passing on. A moved
    // prop then stops the test here with a clear cause.
    ASSERT_TRUE(boxHoldsPoint(room->Img_Pot->getBoundingBox(), edge));
    ASSERT_TRUE(boxHoldsPoint(room->Img_Bowl->getBoundingBox(), edge));
    tapRoom(edge);
    EXPECT_TRUE(busy(room->Img_Pot));
    EXPECT_FALSE(busy(room->Img_Bowl)) << "the first prop of the chain took it";
    advance(2);
    tapRoom(edge);
    EXPECT_TRUE(busy(room->Img_Bowl)) << "the busy pot passed it on";
}

// A prop that acts does not end the handling of the tap: the window steps from picture 1 to 2, and
// the tree behind the same point opens as well. The photo frame behaves differently, as the next
// test shows.
TEST_F(LivingRoomTest, APropInsideTheTreesBoxActsAndOpensTheTreeToo)
{
    open();
    const Vec2 both(700, 500);
    ASSERT_TRUE(boxHoldsPoint(room->Img_Window->getBoundingBox(), both));
    ASSERT_TRUE(boxHoldsPoint(room->Img_Room_Tree->getBoundingBox(), both));
    tapRoom(both);
    EXPECT_EQ(room->Img_Window->getTag(), 2);
    EXPECT_NE(room->Tree_Layer, nullptr);
}

// Finger 0 holds the ball through the mouse joint while finger 1 taps the frame. The frame must
// react without the ball code seeing the second touch, which would move the joint's target to the
// new finger.
TEST_F(LivingRoomTest, ThePhotoFrameEndsTheHandling)
{
    open();
    // The held ball is pulled under the frame; a second finger on the frame swings it and takes no ball.
    touchDown(onScreen(room->Img_Table_Ball));
    touchMove(onScreen(Vec2(300, 600)));
    // Gives the joint time to pull the ball up to the finger. The assertion that follows confirms
    // it arrived, since otherwise the second touch would be nowhere near the ball.
    advanceSeconds(1.5);
    ASSERT_TRUE(boxHoldsPoint(room->Img_Ball->getBoundingBox(), Vec2(300, 600)));
    const b2Vec2 target = room->Mouse_Joint->GetTarget();
    const Vec2 onFrame(300, 610);
    ASSERT_TRUE(boxHoldsPoint(room->Img_Photo_Frame->getBoundingBox(), onFrame));
    touchDown(onScreen(onFrame), 1);
    EXPECT_TRUE(busy(room->Img_Photo_Frame));
    ASSERT_NE(room->Mouse_Joint, nullptr);
    // Both fingers are at x 300, so x could not reveal a second grab. The height differs, 600
    // against 610, and would.
    EXPECT_FLOAT_EQ(room->Mouse_Joint->GetTarget().y, target.y) << "the ball was not taken again";
}

// With its feet at (770, 100) the cat's box covers x 670 to 870 and y 100 to 350, so both taps lie
// inside it and the height alone decides. The limit itself belongs to the props: 180 passes
// through, 200 does not. The blocked tap comes first because it leaves the tree closed for the
// second.
TEST_F(LivingRoomTest, TheCatsUpperBodyKeepsTapsFromThePropsBehindIt)
{
    open();
    // The cat before the tree: its box runs 200 wide and 250 high from its feet.
    room->Hud_Layer->Cat_Skeleton->setPosition(Vec2(770, 100));
    tapRoom(Vec2(770, 200));
    EXPECT_EQ(room->Tree_Layer, nullptr) << "above y 180 the cat takes the tap";
    tapRoom(Vec2(770, 180));
    EXPECT_NE(room->Tree_Layer, nullptr) << "at y 180 it goes through";
}

TEST_F(LivingRoomTest, DirtIsCleanedFirstAndAHiddenSmudgeLetsTheTapThrough)
{
    // Stored before open(), so that the room is built with this smudge showing.
    settings()->setBoolForKey("IsDayChangedLevel33", true);
    open();
    // Smudge 3 lies over the loudspeaker's left edge.
    const Vec2 both(1042, 285);
    // The array counts from 0, so index 2 is smudge 3, the one the setting ending in 33 belongs
    // to.
    Sprite* smudge = room->Dirt_Layer->Img_Dirt[2];
    ASSERT_TRUE(boxHoldsPoint(smudge->getBoundingBox(), both));
    tapRoom(both);
    EXPECT_FALSE(smudge->isVisible());
    // The default is true, so a missing key would fail the check. It passes when cleaning has
    // really stored false.
    EXPECT_FALSE(settings()->getBoolForKey("IsDayChangedLevel33", true));
    EXPECT_EQ(room->Img_Speaker->getOpacity(), 255) << "the loudspeaker was left alone";
    tapRoom(both);
    // The loudspeaker's opacity doubles as its switch state: 255 is on and 250 is off. The cleaned
    // smudge is hidden but still in place, and must no longer catch the tap.
    EXPECT_EQ(room->Img_Speaker->getOpacity(), 250) << "the next tap reaches it";
}

// An action running on a top-bar button is what marks a scene change as under way. The window
// keeps tag 1, its opening picture, because the tap is dropped before it reaches the props.
TEST_F(LivingRoomTest, NothingAnswersWhileTheTopBarsSceneChangeIsOnItsWay)
{
    open();
    // A bare delay makes the button busy without really changing the scene, so the room stays
    // there to be checked.
    room->Ui_Layer->Btn_Hospital->runAction(DelayTime::create(0.5f));
    tapNode(room->Img_Window);
    EXPECT_EQ(room->Img_Window->getTag(), 1);
}

// ---- single props -------------------------------------------------------------------

// The camera's right part lies in the tree's box; a tap there opens the tree as well.
const Vec2 kCameraOutsideTheTree(630, 315);

// One run of the window: the stored picture number, the picture the room opens with, and the
// pictures after the first and second tap.
struct WindowCase {
    int stored;
    int opening;
    int nextTwo[2];
};

// Pictures run from 1 to 9 and the direction turns at the top: stored 9 gives 8 and then 7, while
// stored 5 goes up to 6 and 7. Values outside the range, here 0 and 12, open as picture 1 and step
// up from there.
TEST_F(LivingRoomTest, TheWindowStepsFromItsStoredPictureAndTurnsAtTheEnds)
{
    const WindowCase cases[] = {{5, 5, {6, 7}}, {9, 9, {8, 7}}, {1, 1, {2, 3}}, {0, 1, {2, 3}}, {12, 1, {2, 3}}};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // Has to be stored before the room is built, as the opening picture is chosen then.
        settings()->setIntegerForKey("Lv_Room_Window", c.stored);
        if (room)
            reopen();
        else
            open();
        EXPECT_EQ(room->Img_Window->getTag(), c.opening);
        EXPECT_EQ(room->Img_Window->getFileName(), "Lv_Room_Window" + std::to_string(c.opening) + ".png");
        for (int next : c.nextTwo) {
            tapNode(room->Img_Window);
            // Outlasts the window's 0.2 s cool-down. Without the wait the next tap would be
            // ignored and the sequence would stall.
            advanceSeconds(0.25);
            EXPECT_EQ(room->Img_Window->getTag(), next);
            EXPECT_EQ(room->Img_Window->getFileName(), "Lv_Room_Window" + std::to_string(next) + ".png");
            // The step is written to the settings as well as shown, so the next visit can open
            // with the same picture.
            EXPECT_EQ(storedInt("Lv_Room_Window"), next);
        }
    }
}

// From no cap, the clicks give 1, 2, 3 and then 1 again; the cycle does not return to the bare
// head. Need 4 is set so that the cat cheers instead of refusing.
TEST_F(LivingRoomTest, CameraClicksCycleTheCapAndStoreIt)
{
    settings()->setIntegerForKey("Character_Dressup_Item4", 0);
    setNeed(4);
    open();
    EXPECT_FALSE(room->Img_Photo_Cap->isVisible());
    EXPECT_EQ(room->Img_Photo_Cat->getFileName(), "Lv_Room_Char_Photo_Frame_Cat1_1.png");
    for (int cap : {1, 2, 3, 1}) {
        tapRoom(kCameraOutsideTheTree);
        EXPECT_TRUE(room->Img_Photo_Cap->isVisible());
        EXPECT_EQ(room->Img_Photo_Cap->getTag(), cap);
        EXPECT_EQ(room->Img_Photo_Cap->getFileName(), "Lv_Room_Char_Photo_Frame_Cap" + std::to_string(cap) + ".png");
        EXPECT_EQ(storedInt("Lv_Room_Char_Photo"), cap);
        // Compares just the start of the name. The fur number is fixed at 1, while the last number
        // is left open because a click may change it.
        EXPECT_EQ(room->Img_Photo_Cat->getFileName().rfind("Lv_Room_Char_Photo_Frame_Cat1_", 0), 0u);
        EXPECT_EQ(catAnimation().rfind("Happy_", 0), 0u) << "the playful cat cheers";
        // Slightly more than the camera's 1.0 s cool-down, so that the next click counts.
        advanceSeconds(1.05);
    }
}

// Cap 7 reads as 0, so one click stores 0 + 1 = 1 rather than 8. Fur 12 shows picture 1, while the
// valid fur 3 selects the Cat3 picture on the next visit, which also finds the stored cap 1.
TEST_F(LivingRoomTest, StoredCapAndFurOutsideTheirRangesReadAsNoneAndFurOne)
{
    settings()->setIntegerForKey("Lv_Room_Char_Photo", 7);
    settings()->setIntegerForKey("Character_Dressup_Item4", 12);
    open();
    EXPECT_EQ(room->Img_Photo_Cap->getTag(), 0);
    EXPECT_EQ(room->Img_Photo_Cat->getFileName(), "Lv_Room_Char_Photo_Frame_Cat1_1.png");
    tapNode(room->Img_Camera);
    EXPECT_EQ(storedInt("Lv_Room_Char_Photo"), 1);

    settings()->setIntegerForKey("Character_Dressup_Item4", 3);
    reopen();
    EXPECT_EQ(room->Img_Photo_Cap->getTag(), 1);
    EXPECT_EQ(room->Img_Photo_Cat->getFileName(), "Lv_Room_Char_Photo_Frame_Cat3_1.png");
}

// A stored need and whether the cat joins in with it. In the cases below, 0 and 1 make it refuse,
// and 2 and 4 let it cheer.
struct NeedCase {
    int need;
    bool cheers;
};

// Takes the three props in turn within one room per need. A refusal shows as the animation "No",
// and the loudspeaker must also start a dance exactly when the cat cheers.
TEST_F(LivingRoomTest, CameraBowlAndLoudspeakerMakeTheCatRefuseUntilItIsPlayful)
{
    const NeedCase cases[] = {{0, false}, {1, false}, {2, true}, {4, true}};
    for (const NeedCase& c : cases) {
        SCOPED_TRACE("need " + std::to_string(c.need));
        setNeed(c.need);
        if (room)
            reopen();
        else
            open();
        tapRoom(kCameraOutsideTheTree);
        advance();
        // Compares two truth values, so it checks both directions: "No" must play for a refusing
        // cat and must not play for a cheering one.
        EXPECT_EQ(catAnimation() == "No", !c.cheers) << "camera";
        // Keeps the camera's reaction from running into the bowl's check.
        advanceSeconds(5);
        tapNode(room->Img_Bowl);
        advance();
        EXPECT_EQ(catAnimation() == "No", !c.cheers) << "bowl";
        advanceSeconds(5);
        // The dance belongs to switching on. The loudspeaker starts switched on, so it has to go
        // off first.
        tapRoom(room->Img_Speaker->getPosition());  // off
        tapRoom(room->Img_Speaker->getPosition());  // on again
        advance();
        EXPECT_EQ(catAnimation() == "No", !c.cheers) << "loudspeaker";
        EXPECT_EQ(CurrentState == "dance", c.cheers);
    }
}

// Measured from the first tap, the fish is up at 0.1 s and home by 1.1 s. A tap at that moment is
// still ignored although the fish has landed, and one at 3.1 s counts. The landing sound stays at
// 1 because the second leap has just begun.
TEST_F(LivingRoomTest, TheBowlIgnoresTapsForThreeSecondsAndTheFishLandsHome)
{
    open();
    tapNode(room->Img_Bowl);
    advanceSeconds(0.1);
    EXPECT_GT(room->Fish_Skeleton->getPositionY(), 351) << "the fish leaps";
    advanceSeconds(1.0);
    EXPECT_EQ(room->Fish_Skeleton->getPosition(), room->Fish_Home);
    tapNode(room->Img_Bowl);
    EXPECT_EQ(played("Fish_Tap.mp3"), 1);
    advanceSeconds(2.0);
    tapNode(room->Img_Bowl);
    EXPECT_EQ(played("Fish_Tap.mp3"), 2);
    EXPECT_EQ(played("Fish_Fall In Pot.mp3"), 1);
}

// Need 0 makes the cat refuse the camera, bowl and loudspeaker, yet here it reacts. Either of two
// animations is accepted for each direction of the switch.
TEST_F(LivingRoomTest, TheLightSwitchDarkensTheRoomAndTheCatReactsWhateverTheNeed)
{
    setNeed(0);
    open();
    tapNode(room->Img_Light_Switch);
    advance();
    EXPECT_TRUE(room->Img_Dark->isVisible());
    EXPECT_EQ(room->Img_Dark->getOpacity(), 200);
    // As with the loudspeaker, 250 stands for switched off.
    EXPECT_EQ(room->Img_Light_Switch->getOpacity(), 250);
    EXPECT_TRUE(catAnimation() == "Angry_Look_Around" || catAnimation() == "Angry_3") << catAnimation();
    advanceSeconds(6);
    tapNode(room->Img_Light_Switch);
    advance();
    EXPECT_FALSE(room->Img_Dark->isVisible());
    EXPECT_EQ(played("light on.mp3"), 1);
    EXPECT_TRUE(catAnimation() == "Bath_Idle_Eye_Close" || catAnimation() == "Hi") << catAnimation();
}

// A drawer keeps its state in the opacity, 250 for open and 255 for closed, along with the
// picture. The 0.6 s pause lets the first drawer's 0.5 s cool-down pass so it can be closed again.
TEST_F(LivingRoomTest, DrawersOpenAndCloseAndPillowsPuff)
{
    open();
    tapNode(room->Img_Table1_Drawer);
    EXPECT_EQ(room->Img_Table1_Drawer->getFileName(), "Lv_Room_Table1_Open_Box.png");
    EXPECT_EQ(room->Img_Table1_Drawer->getOpacity(), 250);
    // The right drawer's left half: its right half lies in the tree's box.
    tapRoom(Vec2(640, 265));
    EXPECT_EQ(room->Img_Table2_Drawer[1]->getFileName(), "Lv_Room_Table2_Open_Box.png");
    EXPECT_EQ(room->Tree_Layer, nullptr);
    advanceSeconds(0.6);
    tapNode(room->Img_Table1_Drawer);
    EXPECT_EQ(room->Img_Table1_Drawer->getFileName(), "Lv_Room_Table1_Close_Box.png");
    EXPECT_EQ(room->Img_Table1_Drawer->getOpacity(), 255);

    tapNode(room->Img_Sofa[2]);
    // Checked before any time passes, while the pillow is still at rest; the particle stays where
    // the jump began.
    EXPECT_EQ(room->Prtcl_Pillow->getPosition(), room->Img_Sofa[2]->getPosition());
    EXPECT_TRUE(room->Prtcl_Pillow->isActive());
    // Lands in the middle of the jump. With the 0.3 s below, 0.55 s have passed and the pillow
    // must be back at exactly y 281, or repeated taps would make it drift.
    advanceSeconds(0.25);
    EXPECT_GT(room->Img_Sofa[2]->getPositionY(), 281) << "the pillow jumps";
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(room->Img_Sofa[2]->getPositionY(), 281);
}

// ---- music and dance -------------------------------------------------------------------

TEST_F(LivingRoomTest, OneOfThreeTracksStartsOneSecondAfterTheRoomOpens)
{
    open();
    // The two waits enclose the one-second start: silence at 0.95 s and a track at 1.05 s. Which
    // of the three plays is left open.
    advanceSeconds(0.95);
    EXPECT_EQ(audioLog().currentMusic(), "");
    advanceSeconds(0.1);
    const std::string track = audioLog().currentMusic();
    EXPECT_TRUE(track.find("Music 1.mp3") != std::string::npos || track.find("Music 2.mp3") != std::string::npos ||
                track.find("Music 3.mp3") != std::string::npos)
        << track;
    EXPECT_TRUE(audioLog().musicLoops());
}

// Lets the opening track begin first, then switches off and on. The dance is checked at 9.9 s and
// at 10.05 s after switching on, on either side of its ten-second end, where the mood becomes
// "sad".
TEST_F(LivingRoomTest, TheLoudspeakerSwitchesToTheLevelTrackAndBackWithADanceUntilTenSeconds)
{
    setNeed(4);
    open();
    advanceSeconds(1.1);
    tapRoom(room->Img_Speaker->getPosition());
    EXPECT_EQ(room->Img_Speaker->getOpacity(), 250);
    EXPECT_FALSE(room->Prtcl_Music->isActive());
    EXPECT_NE(audioLog().currentMusic().find("Level Screen.mp3"), std::string::npos);
    EXPECT_NE(CurrentState, "dance") << "switching off outside a dance leaves the mood";

    tapRoom(room->Img_Speaker->getPosition());
    EXPECT_EQ(room->Img_Speaker->getOpacity(), 255);
    EXPECT_TRUE(room->Prtcl_Music->isActive());
    EXPECT_NE(audioLog().currentMusic().find("Music "), std::string::npos);
    EXPECT_EQ(CurrentState, "dance");
    advanceSeconds(9.9);
    EXPECT_EQ(CurrentState, "dance");
    advanceSeconds(0.15);
    EXPECT_EQ(CurrentState, "sad");
}

// The first two taps start the dance and the third comes 2 s into it. The mood is read without
// letting time pass, so the change must happen in the tap itself and not through the ten-second
// timer.
TEST_F(LivingRoomTest, SwitchingOffDuringADanceEndsItAtOnce)
{
    setNeed(3);
    open();
    tapRoom(room->Img_Speaker->getPosition());
    tapRoom(room->Img_Speaker->getPosition());
    ASSERT_EQ(CurrentState, "dance");
    advanceSeconds(2);
    tapRoom(room->Img_Speaker->getPosition());
    EXPECT_EQ(CurrentState, "sad");
}

// The dance's end is a timed action on the music particle. When the cat layer stops that
// particle's actions, the end never comes, and waiting 10.5 s must not turn the mood to "sad".
TEST_F(LivingRoomTest, TheCatsSofaPlayCancelsTheDancesEnd)
{
    setNeed(4);
    open();
    tapRoom(room->Img_Speaker->getPosition());
    tapRoom(room->Img_Speaker->getPosition());
    ASSERT_EQ(CurrentState, "dance");
    // The cat is put on the sofa: its layer stops the music particle's actions.
    room->Hud_Layer->Cat_Skeleton->clearTracks();
    room->Hud_Layer->Cat_Skeleton->setOpacity(255);
    CurrentState = "Sofa_Put_On_Sofa";
    advance(2);
    // Confirms that the timer is gone before the long wait, so the final check rests on the
    // cancelling.
    ASSERT_FALSE(busy(room->Prtcl_Music));
    advanceSeconds(10.5);
    EXPECT_NE(CurrentState, "sad");
}

TEST_F(LivingRoomTest, SwitchingTheMusicOffKeepsTheMusicSwitchAndLeavesTheEffectsAlone)
{
    music = 0;
    open();
    advanceSeconds(1.1);
    // Raised by hand so that the 0 below can come from the tap alone, not from the volume set when
    // the room's own track began.
    SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(1);
    tapRoom(room->Img_Speaker->getPosition());
    EXPECT_FLOAT_EQ(audioLog().musicVolume(), 0) << "the level track stays silent";
    EXPECT_FLOAT_EQ(audioLog().effectsVolume(), 1) << "the effects are not muted";
}

// The effects volume is applied when a track starts, so the test waits past the first second and
// needs no tap.
TEST_F(LivingRoomTest, ANewTrackMutesTheEffectsWhenTheyAreSwitchedOff)
{
    effects = 0;
    open();
    advanceSeconds(1.1);
    EXPECT_FLOAT_EQ(audioLog().effectsVolume(), 0);
}

// ---- start, hint, leaving --------------------------------------------------------------

TEST_F(LivingRoomTest, TheFirstVisitBlinksAtTheTreeAndATreeTapParksTheHint)
{
    open();
    // This flag outlasts the room, and it is why the reopened room further down shows no blinking
    // indicator.
    EXPECT_EQ(isVisitedLiving, 1);
    Sprite* indicator = room->Hint_Layer->Img_Indicator;
    EXPECT_EQ(indicator->getPosition(), Vec2(814, 441));
    EXPECT_FLOAT_EQ(indicator->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(indicator->getRotation(), 45);
    EXPECT_TRUE(busy(indicator));
    openTree();
    // The hint is moved far off the screen instead of being removed, so the layer can still be
    // reached.
    EXPECT_EQ(room->Hint_Layer->getPosition(), Vec2(100000, 100000));

    reopen();
    EXPECT_FALSE(busy(room->Hint_Layer->Img_Indicator)) << "the next visit shows no hint";
}

// The cat layer relies on these members, positions and drawing orders, so moving a prop here can
// break its play on the sofa as well as the look of the room.
TEST_F(LivingRoomTest, BuildsTheRoomAsTheCatLayerExpectsIt)
{
    open();
    EXPECT_EQ(Which_Level, 3);
    EXPECT_EQ(islevelcreated, 1);
    ASSERT_NE(room->Img_Sofa[0], nullptr);
    // Anchored at the middle of its bottom edge, so the position below is where the sofa stands,
    // not its centre.
    EXPECT_EQ(room->Img_Sofa[0]->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(room->Img_Sofa[0]->getPosition(), Vec2(78, 166));
    EXPECT_EQ(room->Img_Sofa[1]->getPosition(), Vec2(-18, 281));
    EXPECT_EQ(room->Img_Sofa[2]->getPosition(), Vec2(138, 281));
    EXPECT_EQ(room->Img_Sofa[0]->getLocalZOrder(), 1);
    ASSERT_NE(room->Prtcl_Music, nullptr);
    EXPECT_TRUE(room->Prtcl_Music->isActive());
    EXPECT_FALSE(room->Prtcl_Pillow->isActive());
    EXPECT_FALSE(room->Prtcl_Fish_Bowl->isActive());
    EXPECT_EQ(room->Img_Dark->getLocalZOrder(), 1000);
    EXPECT_FALSE(room->Img_Dark->isVisible());
    EXPECT_EQ(room->Img_Tv_Screen->getParent(), room->Img_Tv);
    EXPECT_EQ(room->Img_Flash->getParent(), room->Img_Camera);
    EXPECT_FLOAT_EQ(room->Img_Flash->getScale(), 0);
    EXPECT_EQ(room->Img_Photo_Cat->getParent(), room->Img_Photo_Frame);
    ASSERT_NE(room->Fish_Skeleton, nullptr);
    EXPECT_FLOAT_EQ(room->Fish_Skeleton->getScaleX(), 0.3f);
    for (const Slot& slot : room->Fish_Skeleton->getSkeleton()->getSlots())
        EXPECT_FLOAT_EQ(slot.getColor().a, 0.7f);
    // The room is squeezed sideways, which is why the tests convert room points through onScreen()
    // before touching them.
    EXPECT_FLOAT_EQ(room->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(room->Img_Bg->getScaleX(), 1.3f);
}

TEST_F(LivingRoomTest, TheTvFlickersAndTheLoudspeakerPulses)
{
    open();
    EXPECT_TRUE(busy(room->Img_Tv_Screen));
    EXPECT_TRUE(busy(room->Img_Speaker));
    // A set drops repeats: twelve samples over 1.2 s must yield five different pictures.
    std::set<std::string> frames;
    for (int i = 0; i < 12; ++i) {
        advanceSeconds(0.1);
        frames.insert(room->Img_Speaker->getFileName());
    }
    EXPECT_EQ(frames.size(), 5u);
}

TEST_F(LivingRoomTest, TheFishPlaysItsIdleAnimations)
{
    open();
    // The fish plays on track 1, and the action checked below is the wait before its next idle.
    TrackEntry* entry = room->Fish_Skeleton->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    const std::string name = entry->getAnimation()->getName();
    EXPECT_TRUE(name == "Idle" || name == "Idle_EB") << name;
    EXPECT_TRUE(busy(room->Fish_Skeleton)) << "it waits twice the idle's length";
}

TEST_F(LivingRoomTest, TheRoomSwitchesInputOnWhenItStarts)
{
    // Switched off beforehand, so the room itself must have enabled the input.
    dispatcher()->setEnabled(false);
    open();
    EXPECT_TRUE(dispatcher()->isEnabled());
}

// The need button changes the scene after 0.5 s, and the tree is opened one frame after the tap,
// so the room is left with the tree still open. The flag outlives the room; left set, it would go
// on blocking the bubble and the idle picker in the next one.
TEST_F(LivingRoomTest, LeavingWithTheTreeOpenClearsTheTreeFlag)
{
    open();
    advanceSeconds(1);
    // A need button, then the tree before the button's 0.5 s are up.
    tapNode(room->Ui_Layer->Btn_Need[0]);
    advance();
    openTree();
    ASSERT_TRUE(IstreeViewOpened);
    advanceSeconds(1.5);
    ASSERT_TRUE(sceneIs<Phase1_BathView>());
    EXPECT_FALSE(IstreeViewOpened) << "the bubble and the idle picker are free again";
}

// The listener exists from the start but is disabled, so a back key pressed in the first two
// seconds does nothing.
TEST_F(LivingRoomTest, TheBackKeyListenerWakesAfterTwoSeconds)
{
    open();
    EXPECT_FALSE(room->Key_Listener->isEnabled());
    advanceSeconds(2.05);
    EXPECT_TRUE(room->Key_Listener->isEnabled());
}

} // namespace

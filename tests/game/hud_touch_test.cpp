// The cat under the finger: petting, lifting and dropping, walking to a
// tapped spot, and the living-room sofa.
#include "hud_test_support.h"

using hud_test::BareSofaRoom;
using hud_test::HudTest;
using hud_test::SofaTestRoom;

namespace {

// Fixture for the touch tests: openRoom() from the base builds the scene, then each test sends
// touches and reads the result from the cat layer's fields. Touch_State goes 0 with no touch
// claimed, 1 with the finger down on the cat, 2 while it hangs and 3 during a tap reaction. The
// cat's opacity is a flag beside it: 254 while a reaction or walk runs, 255 once the cat is free
// again.
class HudTouch : public HudTest {
protected:
    // Lifts the cat: finger down on it, then moved 24 units right.
    void lift()
    {
        // The start is read once, before the touch, so both points refer to the same spot. From
        // the start position the finger goes from (456, 250) to (480, 250), which leaves the cat's
        // feet 24 left of and 150 below it; the drop tests count on that offset.
        Vec2 start = onCat();
        touchDown(start);
        touchMove(start + Vec2(24, 0));
    }
};

// ---- petting ---------------------------------------------------------------------------------

TEST_F(HudTouch, TapOnTheCatPlaysATapAndAnAngryFollowUp)
{
    openRoom();
    // The first frame runs before the seed is set, so random draws made in it cannot shift the
    // ones predicted below.
    advance();
    uint64_t seed = 11;
    seedRandom(seed);
    // These two draws repeat what the tap does, in its order: the first picks tap 1 to 6, the
    // second picks angry 3 or 4. Swapping them would predict the wrong names.
    int n = int(randomU32() % 6) + 1;
    int a = 3 + int(randomU32() & 1);
    // Seeding again rewinds the generator to the same two draws; nothing that draws may come
    // between this line and the tap.
    seedRandom(seed);
    tap(onCat());
    std::string tapName = "Tap_" + std::to_string(n);
    std::string angryName = "Angry_" + std::to_string(a);
    EXPECT_EQ(hud->Touch_State, 3);
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_EQ(current(), tapName);
    EXPECT_EQ(queued(), std::vector<std::string>{angryName});
    advance();
    EXPECT_EQ(played("Cat_Tap_" + std::to_string(n) + ".mp3"), 1);

    float tapSeconds = hud->getAnimationDuration(tapName);
    float angrySeconds = hud->getAnimationDuration(angryName);
    // The steps straddle both ends: 0.05 s past the tap animation the angry sound has begun, then
    // the angry length less 0.2 s stops about 0.13 s before its end, and the last 0.2 s crosses
    // it.
    advanceSeconds(tapSeconds + 0.05);
    EXPECT_EQ(played("Cat_Angry_" + std::to_string(a) + ".mp3"), 1);
    advanceSeconds(angrySeconds - 0.2);
    EXPECT_EQ(hud->Touch_State, 3);
    EXPECT_EQ(cat->getOpacity(), 254);
    advanceSeconds(0.2);
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_EQ(cat->getOpacity(), 255);
}

// The second tap comes 1.0 s after the first and is dropped; the third comes about 1.6 s after it
// and counts, so the cool-down ends somewhere between the two.
TEST_F(HudTouch, TapWithinTheCooldownPlaysNothing)
{
    openRoom();
    tap(onCat());
    advanceSeconds(1.0);
    tap(onCat());
    advance();
    // The tap number is random, so the sounds of all six are added up instead of looking for one.
    int taps = 0;
    for (int k = 1; k <= 6; ++k)
        taps += played("Cat_Tap_" + std::to_string(k) + ".mp3");
    EXPECT_EQ(taps, 1);
    advanceSeconds(0.6);
    tap(onCat());  // the reaction still runs (state 3), but the cool-down is over
    advance();
    taps = 0;
    for (int k = 1; k <= 6; ++k)
        taps += played("Cat_Tap_" + std::to_string(k) + ".mp3");
    EXPECT_EQ(taps, 2);
}

TEST_F(HudTouch, TouchOnTheCatHidesTheShownBubble)
{
    openRoom();
    // Left alone for 5.7 s, the bubble has popped and grown to its full scale of 2, which gives
    // the touch something to hide.
    advanceSeconds(5.7);
    ASSERT_FLOAT_EQ(hud->Img_Popup->getScale(), 2);
    touchDown(onCat());
    EXPECT_FLOAT_EQ(hud->Img_Popup->getScale(), 0);
    EXPECT_EQ(hud->Touch_State, 1);
}

// The wait counts from the release, not from the finger going down. Down at 4 s and up at 6 s, the
// bubble is still silent at 8.9 s and heard by 9.1 s; counted from the press it would have come at
// 7 s.
TEST_F(HudTouch, TouchOnTheCatPutsOffTheFirstBubbleUntilThreeSecondsAfterTheTouch)
{
    openRoom();
    advanceSeconds(4.0);
    touchDown(onCat());
    advanceSeconds(2.0);  // 6 s: the first pop was cancelled
    EXPECT_EQ(played("tool entry.mp3"), 0);
    touchUp(onCat());
    advanceSeconds(2.9);
    EXPECT_EQ(played("tool entry.mp3"), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(played("tool entry.mp3"), 1);
}

TEST_F(HudTouch, BathroomsRightEdgeDoesNotPickTheCatUp)
{
    Which_Level = 1;
    openRoom();
    // At x 900 the cat's 200 wide box spans 800 to 1000, so the touch at 960 does lie on the cat,
    // and the 30 unit move would be enough to lift it. Only the rule for this level keeps the
    // state at 0.
    cat->setPositionX(900);
    touchDown(Vec2(960, 250));
    EXPECT_EQ(hud->Touch_State, 0);
    touchMove(Vec2(990, 250));
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_NE(CurrentState, "hang");
}

// One tag value of the cat at which the layer's touch handling leaves it alone.
struct TagCase {
    int tag;
};

// A case as a test line names it.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << "tag " << c.tag;
}

// Runs the same touches once for each tag, on top of the lifting helper and the room set-up.
class HudCatTag : public HudTouch, public ::testing::WithParamInterface<TagCase> {};

// Sends a press, a 50 unit move, a release and a floor tap, each of which would act on an ordinary
// cat. With the tag set, the state, the position and the action count must all stay as they were
// at the start.
TEST_P(HudCatTag, RoomOwnedCatIgnoresEveryTouchRule)
{
    openRoom();
    cat->setTag(GetParam().tag);
    touchDown(onCat());
    touchMove(onCat() + Vec2(50, 0));
    touchUp(onCat() + Vec2(50, 0));
    tap(Vec2(800, 50));
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_EQ(cat->getPosition(), Vec2(456, 100));
    EXPECT_EQ(cat->getNumberOfRunningActions(), 0u);
}

// Tag 10 is the one the cat carries in the kitchen while it sits at the food table.
INSTANTIATE_TEST_SUITE_P(Tags, HudCatTag, ::testing::Values(TagCase{10}, TagCase{101}));

// ---- lifting and dropping ------------------------------------------------------------------------

TEST_F(HudTouch, MovingMoreThanTwentyLiftsTheCat)
{
    // The need decides the mood that the lift saves: 2 gives "hungry", and the drop later puts the
    // saved mood back.
    setNeed(2);
    openRoom();
    Vec2 start = onCat();
    touchDown(start);
    touchMove(start + Vec2(15, 0));
    EXPECT_EQ(hud->Touch_State, 1);
    // This is only 9 units on from the last move but 24 from the start, so the threshold of 20 is
    // measured over the whole touch and not from one move to the next.
    touchMove(start + Vec2(24, 0));
    EXPECT_EQ(hud->Touch_State, 2);
    EXPECT_EQ(hud->Saved_State, "hungry");
    EXPECT_EQ(CurrentState, "hang");
    EXPECT_FALSE(hud->Img_Shadow->isVisible());
    EXPECT_EQ(cat->getOpacity(), 255);
    // The offset is cat minus finger: (456, 100) - (480, 250) = (-24, -150). Adding it to each
    // later finger point keeps the cat at the same place under the finger.
    EXPECT_EQ(hud->Drag_Offset, Vec2(456, 100) - (start + Vec2(24, 0)));
    EXPECT_EQ(cat->getPosition(), Vec2(456, 100));  // the cat does not jump to the finger
}

TEST_F(HudTouch, LiftSetsTheHangingStartAnimation)
{
    openRoom();
    IstreeViewOpened = true;
    lift();
    EXPECT_EQ(current(), "Hangging_EB");
    // 0.4 is the standing scale, and its sign holds the facing: positive looks right, negative
    // left.
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.4f);
}

// A finger point and the place where the hanging cat must then be. A zero cat means that no limit
// applies and the place is finger plus offset; zero cannot be a real result, since x stays at 150
// or more.
struct HangCase {
    Vec2 finger;
    Vec2 cat;
};

// A case as a test line names it.
void PrintTo(const HangCase& c, std::ostream* os)
{
    *os << "finger (" << c.finger.x << ", " << c.finger.y << "), cat (" << c.cat.x << ", " << c.cat.y << ")";
}

// Supplies the finger points to the hanging test.
class HudHang : public HudTouch, public ::testing::WithParamInterface<HangCase> {};

// The cat goes to finger + (-24, -150), held to x 150..900 and y 30..460, each axis by itself.
// Finger (600, 1000) gives (576, 850) and ends at (576, 460); finger (5, 400) gives (-19, 250) and
// ends at (150, 250).
TEST_P(HudHang, HangingCatFollowsTheFingerWithinTheRoom)
{
    openRoom();
    lift();
    Vec2 offset = hud->Drag_Offset;
    touchMove(GetParam().finger);
    Vec2 expected = GetParam().cat;
    if (expected == Vec2::ZERO)
        expected = GetParam().finger + offset;
    EXPECT_EQ(cat->getPosition(), expected);
}

INSTANTIATE_TEST_SUITE_P(Fingers, HudHang,
                         ::testing::Values(HangCase{Vec2(600, 400), Vec2::ZERO},
                                           HangCase{Vec2(2000, 2000), Vec2(900, 460)},
                                           HangCase{Vec2(-500, -500), Vec2(150, 30)},
                                           HangCase{Vec2(5, 400), Vec2(150, 250)},
                                           HangCase{Vec2(600, 1000), Vec2(576, 460)}));

TEST_F(HudTouch, DroppedCatFallsBackToTheFloorWhereItWasLetGo)
{
    setNeed(3);
    openRoom();
    lift();
    touchMove(Vec2(700, 500));
    // The cat hangs at (676, 350) here; the fall may change only its y, so x is compared with this
    // later.
    Vec2 hanging = cat->getPosition();
    touchUp(Vec2(700, 500));
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_EQ(CurrentState, "sad");
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(queued(), (std::vector<std::string>{"Angry_3", "Idle"}));
    // Half a second in, the cat is still in the air and its shadow hidden; by 1.1 s it has landed
    // and the shadow is back.
    advanceSeconds(0.5);
    EXPECT_GT(cat->getPositionY(), 100);
    EXPECT_FALSE(hud->Img_Shadow->isVisible());
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(cat->getPositionX(), hanging.x);
    EXPECT_FLOAT_EQ(cat->getPositionY(), 100);
    EXPECT_TRUE(hud->Img_Shadow->isVisible());
    EXPECT_EQ(played("Cat_Angry_3.mp3"), 1);  // after the length of "Idle" (1 s)
}

// The voice belongs to the queued "Angry_3", not to the drop itself: still silent at 0.9 s, it is
// heard by 1.1 s, once the one-second "Idle" has passed.
TEST_F(HudTouch, DropAfterTheCatVoiceWaitsForTheIdle)
{
    openRoom();
    lift();
    touchUp(onCat() + Vec2(24, 0));
    advanceSeconds(0.9);
    EXPECT_EQ(played("Cat_Angry_3.mp3"), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(played("Cat_Angry_3.mp3"), 1);
}

// ---- walking --------------------------------------------------------------------------------------

struct WalkToCase {
    // Low enough to count as floor: y 130 still makes the cat walk, y 141 no longer does.
    Vec2 tapAt;
    // The tapped x held to 150..900, so a tap at 1000 ends at 900 and one at 20 ends at 150.
    float endX;
    bool facesLeft;
};

// A case as a test line names it.
void PrintTo(const WalkToCase& c, std::ostream* os)
{
    *os << "tapAt (" << c.tapAt.x << ", " << c.tapAt.y << "), endX " << c.endX << ", facesLeft " << c.facesLeft;
}

// Supplies the floor taps to the walking test.
class HudWalkTo : public HudTouch, public ::testing::WithParamInterface<WalkToCase> {};

// The cat turns at once, walks along y 100 whatever height was tapped, and is marked busy until it
// arrives.
TEST_P(HudWalkTo, FloorTapWalksTheCatThere)
{
    const WalkToCase& c = GetParam();
    openRoom();
    tap(c.tapAt);
    EXPECT_EQ(cat->getScaleX() < 0, c.facesLeft);
    // Expected time is 0.005 s a unit, measured to the tapped point with its height and before the
    // limit on x. For (800, 50) that is about 347.6 units, or 1.74 s.
    float seconds = 0.005f * c.tapAt.distance(Vec2(456, 100));
    IstreeViewOpened = true;
    advance();
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_EQ(current(), "Walk_Sad");
    advanceSeconds(seconds + 0.05);
    EXPECT_NEAR(cat->getPositionX(), c.endX, 0.5f);
    EXPECT_FLOAT_EQ(cat->getPositionY(), 100);
    EXPECT_EQ(cat->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Taps, HudWalkTo,
                         ::testing::Values(WalkToCase{Vec2(800, 50), 800, false}, WalkToCase{Vec2(200, 50), 200, true},
                                           WalkToCase{Vec2(1000, 50), 900, false},
                                           WalkToCase{Vec2(20, 130), 150, true}));

// The first tap is just one unit above the highest floor y, the second far above it; neither may
// start an action or turn the cat.
TEST_F(HudTouch, FloorTapAboveTheFloorLineDoesNothing)
{
    openRoom();
    tap(Vec2(800, 141));
    tap(Vec2(100, 300));
    EXPECT_EQ(cat->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.4f);
}

TEST_F(HudTouch, TapAheadOfAWalkingCatIsIgnoredAndOneBehindTurnsIt)
{
    openRoom();
    tap(Vec2(800, 50));
    advanceSeconds(0.5);
    tap(Vec2(850, 50));
    // 2.5 s after the first tap the 1.74 s walk is long over. Had the tap at 850 been taken, the
    // cat would stand there and not at 800.
    advanceSeconds(2.0);
    EXPECT_NEAR(cat->getPositionX(), 800, 0.5f);

    tap(Vec2(300, 50));
    advanceSeconds(0.3);
    float midway = cat->getPositionX();
    EXPECT_LT(cat->getScaleX(), 0);
    tap(Vec2(850, 50));  // behind it again: turns right at once
    EXPECT_GT(cat->getScaleX(), 0);
    // The new walk is timed from where the cat turned, so midway has to be read before the tap
    // behind it.
    advanceSeconds(0.005 * Vec2(850, 50).distance(Vec2(midway, 100)) + 0.1);
    EXPECT_NEAR(cat->getPositionX(), 850, 0.5f);
}

TEST_F(HudTouch, WalkingCatCannotBePickedUp)
{
    openRoom();
    tap(Vec2(800, 50));
    advanceSeconds(0.3);
    // Read after the walk has started, because the cat has moved on; the 40 unit move would lift a
    // cat that accepted the touch.
    Vec2 on = onCat();
    touchDown(on);
    touchMove(on + Vec2(40, 0));
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_NE(CurrentState, "hang");
}

TEST_F(HudTouch, EndOfATouchLogsTheCatsPosition)
{
    openRoom();
    // The tap is far above the floor, so the cat does not move and the logged numbers are still
    // those of its start position.
    tap(Vec2(700, 600));
    EXPECT_EQ(logCount("Hud Layer Vec2(POSX*456,POSY*100)"), 1);
}

// ---- the living-room sofa ---------------------------------------------------------------------------

class HudSofa : public HudTouch {
protected:
    // Sets the level, the width and the need before the room opens. I5_Width must stay 132: 210 -
    // 132 = 78 is the x at which SofaTestRoom places its sofa by a fixed number.
    void openLivingRoom(int needNow)
    {
        Which_Level = 3;
        I5_Width = 132;
        islevelcreated = 1;
        setNeed(needNow);
        sofaRoom = SofaTestRoom::create();
        openRoom(sofaRoom);
    }
    Sprite* sofa() const { return sofaRoom->Img_Sofa[0]; }
    // Null until openLivingRoom() has run, and sofa() reads through it unchecked. The scene keeps
    // the room alive, not this pointer.
    SofaTestRoom* sofaRoom = nullptr;
};

// The sofa's box covers x -82..238 and y 166..346. This point lies in it, below both pillows,
// whose boxes start at y 241, and left of the standing cat's box, which starts at x 356.
const Vec2 kOnSofa(200, 200);

TEST_F(HudSofa, TapOnTheSofaPutsTheCatOnIt)
{
    openLivingRoom(2);
    tap(kOnSofa);
    EXPECT_EQ(logCount("lvl->Img_Sofa[1]"), 1);
    // A tap seats the cat at y 257 in its normal scale, whereas a cat dropped on the sofa sits at
    // y 250 scaled to 0.3.
    EXPECT_EQ(cat->getPosition(), Vec2(162, 257));
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.4f);
    EXPECT_EQ(hud->Touch_State, 0);
    // The picker took it up in the same frame: the bout has begun.
    EXPECT_EQ(CurrentState, "Sofa_Jump");
    EXPECT_EQ(current(), "Sofa_Put_On_Sofa");
    // 254 on the bubble marks a running bout; it is 255 again when the bout ends.
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 254);
    EXPECT_GT(sofa()->getNumberOfRunningActions(), 0u);
}

// The centre of the right pillow also lies inside the sofa's box, so the pillow has to be ruled
// out before the sofa can take the tap.
TEST_F(HudSofa, TapOnAPillowIsNotASofaTap)
{
    openLivingRoom(2);
    tap(Vec2(138, 281));
    EXPECT_EQ(cat->getPosition(), Vec2(456, 100));
    EXPECT_NE(CurrentState, "Sofa_Jump");
}

// A refusal sets the layer's own tag to 10 for 2.2 s, and sofa taps are dropped until it is 1
// again.
TEST_F(HudSofa, SickOrToiletCatRefusesTheSofa)
{
    openLivingRoom(1);
    IstreeViewOpened = true;
    tap(kOnSofa);
    EXPECT_EQ(hud->getTag(), 10);
    EXPECT_EQ(current(), "Fever_Sad_NO");
    EXPECT_EQ(cat->getPosition(), Vec2(456, 100));
    advanceSeconds(1.0);
    tap(kOnSofa);  // ignored while refusing
    // A tap that was taken would have restarted the animation near 0; more than 0.9 s on the track
    // shows it ran on undisturbed.
    EXPECT_GT(cat->getCurrent(1)->getTrackTime(), 0.9f);
    advanceSeconds(1.25);
    EXPECT_EQ(hud->getTag(), 1);
    tap(kOnSofa);
    EXPECT_EQ(hud->getTag(), 10);
    EXPECT_LT(cat->getCurrent(1)->getTrackTime(), 0.05f);
}

// A walk or a lift during the refusal stops the cat's actions; the layer's tag must still come back.
TEST_F(HudSofa, RefusalTagComesBackAfterAWalk)
{
    openLivingRoom(0);
    tap(kOnSofa);
    ASSERT_EQ(hud->getTag(), 10);
    tap(Vec2(800, 50));
    EXPECT_GT(cat->getNumberOfRunningActions(), 0u);
    // Just past the 2.2 s of the refusal, although the walk has replaced what the cat was doing.
    advanceSeconds(2.3);
    EXPECT_EQ(hud->getTag(), 1);
}

TEST_F(HudSofa, RefusalTagComesBackAfterALift)
{
    openLivingRoom(0);
    tap(kOnSofa);
    ASSERT_EQ(hud->getTag(), 10);
    lift();
    EXPECT_EQ(hud->Touch_State, 2);
    advanceSeconds(2.3);
    EXPECT_EQ(hud->getTag(), 1);
}

TEST_F(HudSofa, FloorTapBelowOneFiftyEndsTheBout)
{
    openLivingRoom(2);
    tap(kOnSofa);
    // Set by hand to a bout in progress, so that the reset to 0 can be seen.
    hud->Sofa_Jump_Count = 2;
    // y 145 is too high for an ordinary floor tap, but during a bout the limit is 150. The cat is
    // put on the floor at the tapped x at once, without a walk.
    tap(Vec2(300, 145));
    EXPECT_EQ(hud->Sofa_Jump_Count, 0);
    EXPECT_EQ(cat->getPosition(), Vec2(300, 100));
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.4f);
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 255);
    // Stopping the sofa's action alone would leave it squashed at whatever scale it had reached,
    // so the scale must be set back too.
    EXPECT_FLOAT_EQ(sofa()->getScaleY(), 1);
    EXPECT_EQ(sofa()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(CurrentState, "idel");
}

TEST_F(HudSofa, SofaTapsAreIgnoredDuringABout)
{
    openLivingRoom(2);
    tap(kOnSofa);
    hud->Sofa_Jump_Count = 5;
    // A tap that was taken would move the cat back to (162, 257), so this odd spot shows whether
    // it was ignored.
    cat->setPosition(Vec2(262, 100));
    tap(kOnSofa);
    EXPECT_EQ(cat->getPosition(), Vec2(262, 100));
    EXPECT_EQ(hud->Sofa_Jump_Count, 5);
}

TEST_F(HudSofa, CatDroppedOnTheSofaSitsOnItOnceThePlayfulNeedsComeUp)
{
    openLivingRoom(2);
    lift();
    // The finger at (178, 450) with offset (-24, -150) holds the cat at (154, 300): left of 158
    // and above 295, the two limits of the sofa.
    touchMove(Vec2(178, 450));  // the hanging cat stops at x 150, just inside the sofa's reach
    ASSERT_EQ(cat->getPosition(), Vec2(154, 300));
    touchUp(Vec2(178, 450));
    EXPECT_EQ(cat->getPosition(), Vec2(162, 250));
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.3f);
    EXPECT_FLOAT_EQ(cat->getScaleY(), 0.3f);
    EXPECT_TRUE(hud->Img_Shadow->isVisible());
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_EQ(CurrentState, "Sofa_Jump");  // taken up by the picker in the same frame
}

// The same drop that seats a playful cat, but with need 1 the sofa is refused and the cat falls
// straight down, keeping x 154.
TEST_F(HudSofa, SickCatDroppedOverTheSofaFallsToTheFloor)
{
    openLivingRoom(1);
    lift();
    touchMove(Vec2(178, 450));
    touchUp(Vec2(178, 450));
    EXPECT_EQ(CurrentState, "idel");  // the living room always drops to content
    advanceSeconds(1.1);
    EXPECT_EQ(cat->getPosition(), Vec2(154, 100));
}

// Need 3 saves "sad" in a plain room but "idel" here. The sofa is halfway through a squash, at
// about 0.975, when the lift must stop it and restore its height.
TEST_F(HudSofa, LiftInTheLivingRoomRestoresAContentMoodAndStopsTheSofa)
{
    openLivingRoom(3);
    sofa()->runAction(ScaleTo::create(2, 1, 0.9f));
    advanceSeconds(0.5);
    lift();
    EXPECT_EQ(hud->Saved_State, "idel");
    EXPECT_EQ(sofa()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(sofa()->getScaleY(), 1);
}

TEST_F(HudSofa, LivingRoomWithoutItsSofaLeavesTheTouchUnclaimed)
{
    Which_Level = 3;
    islevelcreated = 1;
    // The parent is a sofa room whose sofa pointers are null, so the press on the cat is not
    // claimed, and the 40 unit move finds nothing to lift.
    openRoom(BareSofaRoom::create());
    touchDown(onCat());
    touchMove(onCat() + Vec2(40, 0));
    EXPECT_EQ(hud->Touch_State, 0);
    EXPECT_NE(CurrentState, "hang");
}

// With no argument openRoom() uses a plain Layer, which is not a HUDSofaRoom, so the sofa code has
// no sofa to work on.
TEST_F(HudSofa, AnyOtherParentInRoomThreeIsSafe)
{
    Which_Level = 3;
    islevelcreated = 1;
    openRoom();
    touchDown(onCat());
    touchUp(onCat());
    EXPECT_EQ(hud->Touch_State, 0);
    // With nothing on the tracks, PlayAnimation(0) has to choose from CurrentState, and it goes on
    // to "Sofa_Jump" even without a sofa.
    cat->clearTracks();
    CurrentState = "Sofa_Put_On_Sofa";
    hud->PlayAnimation(0);
    EXPECT_EQ(CurrentState, "Sofa_Jump");
}

TEST_F(HudSofa, BeforeTheRoomIsBuiltTheCatIsPettedAsAnywhere)
{
    openLivingRoom(2);
    // Has to follow openLivingRoom(), which sets the flag to 1.
    islevelcreated = 0;
    touchDown(onCat());
    EXPECT_EQ(hud->Touch_State, 1);
}

// The refusal leaves the cat free with nothing queued; the picker waits for the refusal's length
// (2.2 s) instead of giving the cat its mood's bundle on the frame of the tap.
TEST_F(HudSofa, FreeCatsSofaRefusalPlaysToItsEnd)
{
    openLivingRoom(0);
    ASSERT_EQ(CurrentState, "fever");
    tap(kOnSofa);
    EXPECT_EQ(hud->getTag(), 10);
    EXPECT_EQ(current(), "Fever_Sad_NO");
    // 2.1 s is still inside the 2.2 s refusal and 2.25 s is past it, so the mood's bundle may show
    // up only in the second check.
    advanceSeconds(2.1);
    EXPECT_EQ(current(), "Fever_Sad_NO");
    EXPECT_TRUE(queued().empty());
    advanceSeconds(0.15);
    EXPECT_EQ(hud->getTag(), 1);
    EXPECT_EQ(queued(), (std::vector<std::string>{"Fever_Sad_Idle_EB", "Fever_Sad_Idle"}));
}

// The walk to (800, 50) takes 1.74 s, less than the refusal's 2.2 s. The busy mark still ends on
// the walk's schedule, so here the picker cuts the refusal short.
TEST_F(HudSofa, BusyCatsSofaRefusalPlaysUntilItsWalkTimeIsOver)
{
    openLivingRoom(0);
    tap(Vec2(800, 50));
    float walkSeconds = 0.005f * Vec2(800, 50).distance(Vec2(456, 100));
    advance();
    ASSERT_EQ(cat->getOpacity(), 254);
    tap(kOnSofa);
    EXPECT_EQ(hud->getTag(), 10);
    EXPECT_EQ(cat->getNumberOfRunningActions(), 0u);  // the walk stopped where it was
    advanceSeconds(walkSeconds - 0.2);
    EXPECT_EQ(current(), "Fever_Sad_NO");
    advanceSeconds(0.25);
    EXPECT_EQ(cat->getOpacity(), 255);
    EXPECT_NE(current(), "Fever_Sad_NO");
}

// The sofa stands at x 210 - I5_Width = 78; a hanging cat stops at x 150, so the strict
// x < 78 + 80 leaves it a window of 8 units.
struct SofaDropCase {
    float x, y;  // where the hanging cat is let go (before the hanging clamp)
    bool sits;
};

// A case as a test line names it.
void PrintTo(const SofaDropCase& c, std::ostream* os)
{
    *os << "x " << c.x << ", y " << c.y << ", sits " << c.sits;
}

// Combines the living-room set-up with the drop cases.
class HudSofaDrop : public HudSofa, public ::testing::WithParamInterface<SofaDropCase> {};

TEST_P(HudSofaDrop, DroppedCatSitsOnTheSofaOnlyLeftOf158AndAbove295)
{
    const SofaDropCase& c = GetParam();
    openLivingRoom(2);
    lift();  // the cat hangs 24 left of and 150 below the finger
    // The reverse of the drag offset: the finger that would hold the cat at (x, y) before the
    // limits apply.
    Vec2 finger = Vec2(c.x, c.y) + Vec2(24, 150);
    touchMove(finger);
    // Only the lower x limit matters to these cases: 120 is held at 150 and so still sits.
    Vec2 held(std::max(c.x, 150.0f), c.y);
    ASSERT_EQ(cat->getPosition(), held);
    touchUp(finger);
    if (c.sits) {
        EXPECT_EQ(cat->getPosition(), Vec2(162, 250));
        EXPECT_FLOAT_EQ(cat->getScaleY(), 0.3f);
        EXPECT_EQ(CurrentState, "Sofa_Jump");
    } else {
        EXPECT_FLOAT_EQ(cat->getScaleY(), 0.4f);
        EXPECT_EQ(CurrentState, "idel");
        advanceSeconds(1.1);
        EXPECT_EQ(cat->getPosition(), Vec2(held.x, 100));
    }
}

// The pairs straddle both strict limits: x 157.5 sits and 158 does not, y 296 sits and 295 does
// not.
INSTANTIATE_TEST_SUITE_P(Drops, HudSofaDrop,
                         ::testing::Values(SofaDropCase{120, 300, true}, SofaDropCase{150, 300, true},
                                           SofaDropCase{157.5f, 300, true}, SofaDropCase{158, 300, false},
                                           SofaDropCase{170, 300, false}, SofaDropCase{154, 296, true},
                                           SofaDropCase{154, 295, false}));

} // namespace

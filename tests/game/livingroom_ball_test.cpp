// The living room's ball: picked up from the table, pulled after the finger by
// a 5 Hz spring, put back over the table, thrown under 9 m/s^2, at rest on the
// floor, kept inside the walls, and let go when a touch is cancelled.
#include <algorithm>
#include <cmath>

#include "livingroom_test_support.h"

namespace {

using living_test::LivingRoomTest;

// Both are in room units. A ball at rest has its centre at 50 + 32 = 82.
constexpr float kFloorTop = 50;
constexpr float kRadius = 32;

// Gives image and physics body positions in the same room units, so that they can be compared
// directly.
class LivingRoomBallTest : public LivingRoomTest {
protected:
    Vec2 tableBall() const { return room->Img_Table_Ball->getPosition(); }
    Vec2 ball() const { return room->Img_Ball->getPosition(); }
    // The physics world counts in metres, 32 room units each: a body at (10, 5) is at (320, 160)
    // in the room.
    Vec2 body() const
    {
        const b2Vec2 p = room->Ball_Body->GetPosition();
        return Vec2(p.x * 32, p.y * 32);
    }
    // Adds up the three happy clips, so a test need not know which of them was played.
    int catCheers()
    {
        return audioLog().effectsPlayed("Cat_Happy_1.mp3") + audioLog().effectsPlayed("Cat_Happy_2.mp3") +
               audioLog().effectsPlayed("Cat_Happy_3.mp3");
    }
    // Takes the ball from the table and holds it still at `at` (room space) until it rests there.
    void holdBallAt(const Vec2& at)
    {
        // The finger stays down afterwards, so the joint still exists; the caller moves, releases
        // or cancels the touch. 1.5 s is ample for the spring to settle.
        touchDown(onScreen(tableBall()));
        touchMove(onScreen(at));
        advanceSeconds(1.5);
    }
};

TEST_F(LivingRoomBallTest, ATapOnTheTableBallPicksUpItsMovingTwin)
{
    open();
    const Vec2 table = tableBall();
    EXPECT_FALSE(room->Img_Ball->isVisible());
    EXPECT_FALSE(room->Ball_Body->IsEnabled());
    EXPECT_EQ(room->Img_Ball->getTag(), 1);
    EXPECT_EQ(room->Img_Ball->getLocalZOrder(), 100);
    // Counted beforehand so that the check is on the one sound this touch adds.
    const int taps = played("Tap Button.mp3");

    touchDown(onScreen(table));
    EXPECT_EQ(played("Tap Button.mp3"), taps + 1);
    ASSERT_NE(room->Mouse_Joint, nullptr);
    EXPECT_TRUE(room->Ball_Body->IsEnabled());
    EXPECT_TRUE(room->Img_Ball->isVisible());
    // The moving ball's tag goes from 1 to 10 when it is picked up.
    EXPECT_EQ(room->Img_Ball->getTag(), 10);
    EXPECT_FALSE(room->Img_Table_Ball->isVisible());
    EXPECT_LT(ball().distance(table), 1) << "in the table ball's place";
    EXPECT_EQ(room->Tree_Layer, nullptr);
}

TEST_F(LivingRoomBallTest, TheHeldBallFollowsTheFingerOnAFiveHertzSpring)
{
    open();
    holdBallAt(Vec2(400, 500));
    const float start = ball().y;
    const float step = 20;  // small enough that the joint's force limit never cuts in
    touchMove(onScreen(Vec2(400, 500 + step)));
    const float afterOneFrame = ball().y - start;
    // Less than 6 of the 20 units. A ball set straight to the finger would have covered them all.
    EXPECT_LT(afterOneFrame, 0.3f * step) << "pulled, not moved";
    float peak = 0;
    int peakFrame = 0;
    // Watches one second frame by frame for the highest point. The tolerance below accepts a peak
    // in frames 6 to 11.
    for (int frame = 1; frame <= 60; ++frame) {
        advance();
        const float moved = ball().y - start;
        if (moved > peak) {
            peak = moved;
            peakFrame = frame;
        }
    }
    // A 5 Hz spring with damping ratio 0.7 peaks about 0.14 s after the step,
    // a little beyond it (a few per cent), and then settles (gravity sags it by a third of a unit).
    EXPECT_NEAR(peakFrame / 60.0, 0.14, 0.05);
    // The overshoot must lie between 0.1 and 2.4 units: none at all would mean too much damping,
    // more would mean too little.
    EXPECT_GT(peak - step, 0.005f * step);
    EXPECT_LT(peak - step, 0.12f * step);
    EXPECT_NEAR(ball().y - start, step, 1.0f);
    EXPECT_NEAR(ball().x, 400, 1.0f);
}

TEST_F(LivingRoomBallTest, LetGoOverTheTableItGoesBackAndThePlayfulCatCheers)
{
    struct Case {
        int need;
        int cheers;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{4, 1}}) {
        SCOPED_TRACE("need " + std::to_string(c.need));
        setNeed(c.need);
        // The need is set before the room is built, so each case gets a room opened with it. The
        // fixture has no room on the first pass, hence open() there and reopen() later.
        if (room)
            reopen();
        else
            open();
        const int before = catCheers();
        touchDown(onScreen(tableBall()));
        // Moves only 10 units each way, which still counts as over the table. A release farther
        // off is a throw.
        touchMove(onScreen(tableBall() + Vec2(10, 10)));
        touchUp(onScreen(tableBall() + Vec2(10, 10)));
        EXPECT_EQ(room->Mouse_Joint, nullptr);
        EXPECT_FALSE(room->Ball_Body->IsEnabled());
        // The switched-off body is moved back too, not just the image, so the next pick-up starts
        // from the table.
        EXPECT_LT(body().distance(tableBall()), 0.01f);
        EXPECT_TRUE(room->Img_Table_Ball->isVisible());
        EXPECT_FALSE(room->Img_Ball->isVisible());
        EXPECT_EQ(catCheers() - before, c.cheers);
        if (c.cheers) {
            advance();
            EXPECT_EQ(catAnimation().rfind("Happy_", 0), 0u) << catAnimation();
        }
    }
}

TEST_F(LivingRoomBallTest, AThrownBallFallsAtNineMetresASecondSquared)
{
    open();
    // Held still first, so that the release adds hardly any speed and the fall is gravity's alone.
    holdBallAt(Vec2(400, 600));
    touchUp(onScreen(Vec2(400, 600)));
    ASSERT_EQ(room->Mouse_Joint, nullptr);
    EXPECT_TRUE(room->Img_Ball->isVisible()) << "thrown, not put back";
    const float released = ball().y;
    const float speed = room->Ball_Body->GetLinearVelocity().y;
    advanceSeconds(0.5);
    // 9 m/s^2: 4.5 m/s faster after 0.5 s; at 32 units a metre some 36 units
    // lower (38 with the stepping's one-frame lead).
    EXPECT_NEAR(speed - room->Ball_Body->GetLinearVelocity().y, 4.5f, 0.01f);
    EXPECT_NEAR(released - ball().y, 38, 2);
    EXPECT_NEAR(room->Ball_Body->GetLinearVelocity().x, 0, 0.01f) << "straight down";
    EXPECT_FALSE(room->Img_Table_Ball->isVisible());
}

TEST_F(LivingRoomBallTest, AThrownBallComesToRestOnTheFloorWithoutSpinning)
{
    open();
    holdBallAt(Vec2(300, 500));
    // Three frames of pull towards a far point leave the ball moving sideways and up when it is
    // let go.
    touchMove(onScreen(Vec2(700, 650)));
    advance(3);
    touchUp(onScreen(Vec2(700, 650)));
    float highest = 0;
    // Checks all 20 seconds, not just the end, so a brief sink through the floor is caught. The
    // assertion stops at the first bad frame instead of reporting up to 1200.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        advance();
        highest = std::max(highest, ball().y);
        ASSERT_GE(ball().y, kFloorTop + kRadius - 2) << "frame " << frame;
    }
    EXPECT_NEAR(ball().y, kFloorTop + kRadius, 1.0f) << "on the floor";
    EXPECT_LT(room->Ball_Body->GetLinearVelocity().Length(), 0.05f);
    EXPECT_FLOAT_EQ(room->Ball_Body->GetAngle(), 0);
    EXPECT_FLOAT_EQ(room->Img_Ball->getRotation(), 0);
    // The ceiling is at 750, so the centre may rise to 718, with one unit of tolerance.
    EXPECT_LE(highest, 750 - kRadius + 1) << "under the ceiling";
    // It is picked up again where it lies.
    touchDown(onScreen(ball()));
    EXPECT_NE(room->Mouse_Joint, nullptr);
}

// The finger is given in window coordinates because it goes to the touch calls directly, without
// the conversion from room space.
struct WallCase {
    const char* name;
    Vec2 finger;  // in the window
};

// A case as a test line names it.
void PrintTo(const WallCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class LivingRoomWallTest : public LivingRoomBallTest, public ::testing::WithParamInterface<WallCase> {};

// The finger can reach 128 units past each side wall (the room is squeezed
// to 80 % about the window's centre) and past floor and ceiling.
TEST_P(LivingRoomWallTest, DraggedFarPastAWallTheBallStaysInsideAndReachable)
{
    open();
    holdBallAt(Vec2(500, 400));
    touchMove(GetParam().finger);
    for (int frame = 0; frame < 120; ++frame) {
        advance();
        // While the finger pulls, only the centre has to stay inside, as the ball may be pressed
        // into a wall. Once it is at rest, a full radius must fit, less one unit.
        ASSERT_GE(ball().x, 0) << "frame " << frame;
        ASSERT_LE(ball().x, 1000) << "frame " << frame;
        ASSERT_GE(ball().y, kFloorTop) << "frame " << frame;
        ASSERT_LE(ball().y, 750) << "frame " << frame;
    }
    touchUp(GetParam().finger);
    advanceSeconds(8);
    EXPECT_GE(ball().x, kRadius - 1);
    EXPECT_LE(ball().x, 1000 - kRadius + 1);
    EXPECT_NEAR(ball().y, kFloorTop + kRadius, 1.0f);
    // Back in window coordinates: the resting ball must lie in the visible part, or no finger
    // could pick it up again.
    const Vec2 seen = onScreen(ball());
    EXPECT_GT(seen.x, 0);
    EXPECT_LT(seen.x, 1024);
    touchDown(seen);
    EXPECT_NE(room->Mouse_Joint, nullptr) << "picked up again";
}

// The points lie on the window's edges, and the corner pulls against the left wall and the floor
// at once.
const WallCase kWalls[] = {
    {"left", Vec2(0, 300)},
    {"right", Vec2(1023, 300)},
    {"ceiling", Vec2(512, 767)},
    {"floor", Vec2(512, 0)},
    {"left_corner", Vec2(0, 0)},
};

INSTANTIATE_TEST_SUITE_P(Walls, LivingRoomWallTest, ::testing::ValuesIn(kWalls),
                         [](const ::testing::TestParamInfo<WallCase>& info) { return info.param.name; });

TEST_F(LivingRoomBallTest, AFastThrowAtTheLeftWallBouncesBack)
{
    open();
    holdBallAt(Vec2(700, 400));
    // A quick flick to the left edge of the window, let go on the way.
    for (int frame = 1; frame <= 6; ++frame)
        touchMove(onScreen(Vec2(700 - 130.0f * frame, 400)));
    // Matches the last step of the flick, 700 - 6 x 130 = -80, which is beyond the left wall at 0.
    touchUp(onScreen(Vec2(-80, 400)));
    float leftmost = 1000;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        advance();
        leftmost = std::min(leftmost, ball().x);
        ASSERT_GE(ball().x, 0) << "frame " << frame;
    }
    // A ball touching the wall has its centre at 32, so a least x under 37 shows that it got there
    // and did not fall short.
    EXPECT_LT(leftmost, kRadius + 5) << "it reached the wall";
    EXPECT_GE(ball().x, kRadius - 1);
}

TEST_F(LivingRoomBallTest, ASecondPickUpReplacesTheJoint)
{
    open();
    holdBallAt(Vec2(400, 500));
    ASSERT_EQ(room->World->GetJointCount(), 1);
    // A second finger, with id 1, touches the ball while the first still holds it.
    touchDown(onScreen(ball()), 1);
    // Still one joint: the old one is removed before the new one takes hold, or two springs would
    // pull at the ball.
    EXPECT_EQ(room->World->GetJointCount(), 1);
    ASSERT_NE(room->Mouse_Joint, nullptr);
    const b2Vec2 target = room->Mouse_Joint->GetTarget();
    const Vec2 finger = room->Touch_Pos;
    // The target is in metres and the finger in room units, hence the factor of 32.
    EXPECT_NEAR(target.x * 32, finger.x, 0.01f);
    EXPECT_NEAR(target.y * 32, finger.y, 0.01f);
}

TEST_F(LivingRoomBallTest, APropOnTheBallActsAndTheBallIsPickedUpButTheTreeStaysShut)
{
    open();
    // The camera's right part lies in the tree's box.
    const Vec2 spot(670, 320);
    // Checks the layout the test depends on. If the camera or the tree is moved, it fails here and
    // not in the checks on behaviour below.
    ASSERT_TRUE(boxHoldsPoint(room->Img_Camera->getBoundingBox(), spot));
    ASSERT_TRUE(boxHoldsPoint(room->Img_Room_Tree->getBoundingBox(), spot));
    holdBallAt(spot);
    // One touch meets ball, camera and tree together. Camera and ball both react, and the tree's
    // layer must not open.
    touchDown(onScreen(spot), 1);
    EXPECT_TRUE(busy(room->Img_Camera)) << "the camera clicked";
    EXPECT_EQ(played("camera click.mp3"), 1);
    EXPECT_EQ(room->World->GetJointCount(), 1);
    EXPECT_NEAR(room->Mouse_Joint->GetTarget().x * 32, room->Touch_Pos.x, 0.01f) << "the second finger took it";
    EXPECT_EQ(room->Tree_Layer, nullptr);
}

TEST_F(LivingRoomBallTest, TheTopBarHidesWhileTheHeldBallIsDraggedAndComesBackOnRelease)
{
    open();
    // A drag that holds nothing comes first, to show that moving a finger is not enough to hide
    // the bar.
    touchDown(onScreen(Vec2(300, 300)));
    touchMove(onScreen(Vec2(320, 300)));
    touchUp(onScreen(Vec2(320, 300)));
    EXPECT_TRUE(room->Ui_Layer->isVisible()) << "no ball held, no hiding";

    touchDown(onScreen(tableBall()));
    EXPECT_TRUE(room->Ui_Layer->isVisible());
    // The bar goes with the first move and not with the pick-up, after which it was still showing.
    touchMove(onScreen(Vec2(500, 500)));
    EXPECT_FALSE(room->Ui_Layer->isVisible());
    touchUp(onScreen(Vec2(500, 500)));
    EXPECT_TRUE(room->Ui_Layer->isVisible());
}

TEST_F(LivingRoomBallTest, ACancelledTouchLetsTheBallGoAndShowsTheTopBar)
{
    open();
    holdBallAt(Vec2(500, 500));
    // The bar is already hidden by the drag in holdBallAt, so its return has to come from the
    // cancel.
    ASSERT_FALSE(room->Ui_Layer->isVisible());
    touchCancel(onScreen(Vec2(500, 500)));
    EXPECT_EQ(room->Mouse_Joint, nullptr);
    // The joint must be gone from the world as well, not only from the room's pointer, or it would
    // keep holding the ball.
    EXPECT_EQ(room->World->GetJointCount(), 0);
    EXPECT_TRUE(room->Ui_Layer->isVisible());
    advanceSeconds(8);
    EXPECT_NEAR(ball().y, kFloorTop + kRadius, 1.0f) << "it fell";
}

TEST_F(LivingRoomBallTest, TheWorldIsBuiltAsTheRoomNeedsIt)
{
    open();
    const b2Vec2 gravity = room->World->GetGravity();
    EXPECT_FLOAT_EQ(gravity.x, 0);
    EXPECT_FLOAT_EQ(gravity.y, -9);
    // With continuous physics Box2D sweeps a body along its path within a step, so a fast throw
    // cannot jump through a wall between two frames.
    EXPECT_TRUE(room->World->GetContinuousPhysics());
    EXPECT_EQ(room->World->GetBodyCount(), 5) << "four walls and the ball";
    EXPECT_TRUE(room->Ball_Body->IsBullet());
    // Collisions cannot turn the ball, which is why its angle is still 0 after bouncing to rest.
    EXPECT_TRUE(room->Ball_Body->IsFixedRotation());
    const b2Fixture* fixture = room->Ball_Body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    // One metre, which is the 32 room units of kRadius.
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 1);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 30);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.5f);
    // Every category bit except 0x0002.
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0xFFFD);
    // The body carries a pointer to its image, which links the two.
    EXPECT_EQ(reinterpret_cast<Node*>(room->Ball_Body->GetUserData().pointer), room->Img_Ball);
    EXPECT_FLOAT_EQ(room->Img_Ball->getScale(), 1.4f);
    // 1.4 x 46 = 64.4 units, close to the body's diameter of 64, so a touch on the picture is a
    // touch on the ball.
    EXPECT_FLOAT_EQ(room->Img_Ball->getBoundingBox().size.width, 1.4f * 46) << "the image is the hit box";
}

} // namespace

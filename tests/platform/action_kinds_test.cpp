// What each action kind does to its node.
#include "platform/animation.h"
#include "platform/progress_timer.h"
#include "platform/sprite.h"
#include "tests/platform/action_test_support.h"

namespace lumen::action_testing {
namespace {

// An action's first step passes no time, so after n frames it has run for (n - 1) / 60 s. At frame
// 31 the 1 s move is half done, 10 + 50 = 60, and the 0.5 s move is complete, 20 + 50 = 70. Both
// must add their own change to the position; if one wrote an absolute position, the other's share
// would be lost.
TEST_F(ActionTest, TwoMovesOnOneNodeAddUp)
{
    Node* node = addNode(Vec2(10, 20));
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 70, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 70, 1e-3);
}

TEST_F(ActionTest, OutsidePositionChangeShiftsTheRestOfAMove)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    frames(31);
    // The move has brought x to 50 here. The outside change makes that 1050, and the remaining 50
    // is added on top to give 1100. A move that worked only from its start position would pull the
    // node back towards 100.
    node->setPosition(node->getPosition() + Vec2(1000, 5));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 1100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
}

TEST_F(ActionTest, MoveToLandsExactlyOnItsPoint)
{
    Node* node = addNode(Vec2(0.1f, 0.2f));
    node->runAction(MoveTo::create(0.3f, Vec2(0.3f, 0.7f)));
    framesUntilIdle(node);
    // Compared without a tolerance, because start plus difference can miss the target by the last
    // bit of a float. The end position has to be the given point itself.
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 0.7f));
}

TEST_F(ActionTest, MoveToAddsToAMoveByRunningBeside)
{
    Node* node = addNode();
    node->runAction(MoveTo::create(1, Vec2(100, 100)));
    // The absolute move heads for y = 100 while this one takes 100 away, so y ends at 0. MoveTo
    // therefore has to contribute a change in each step and must not pin the node to its own path.
    node->runAction(MoveBy::create(1, Vec2(0, -100)));
    framesUntilIdle(node);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTest, JumpAddsTheArcToTheStraightLine)
{
    struct Row {
        int frames;  // after the first step
        float x, y;
    };
    // JumpBy 1 s by (120, 60), height 40, two jumps: y = 60 t + 40 * 4 f (1 - f), f = frac(2 t).
    const Row rows[] = {{0, 0, 0}, {15, 30, 15 + 40}, {30, 60, 30}, {45, 90, 45 + 40}, {60, 120, 60}};
    Node* node = addNode();
    node->runAction(JumpBy::create(1, Vec2(120, 60), 40, 2));
    // Uses up the step without time, so the row counts are elapsed sixtieths of a second. At 15, t
    // = 0.25 and f = 0.5, so the arc adds 40 * 4 * 0.5 * 0.5 = 40 to the line's 15. At 30 the
    // first jump has landed, f is 0 and only the line's 30 is left.
    frames(1);
    int done = 0;
    for (const Row& row : rows) {
        // The rows hold running totals, so only the difference is stepped, which is zero frames
        // for the first row.
        frames(row.frames - done);
        done = row.frames;
        EXPECT_NEAR(node->getPositionX(), row.x, 1e-3) << row.frames;
        EXPECT_NEAR(node->getPositionY(), row.y, 1e-3) << row.frames;
    }
}

TEST_F(ActionTest, JumpToEndsOnItsPointAndStacks)
{
    Node* node = addNode(Vec2(5, 5));
    node->runAction(JumpTo::create(0.5f, Vec2(300.5f, 200.25f), 80, 3));
    framesUntilIdle(node);
    EXPECT_EQ(node->getPosition(), Vec2(300.5f, 200.25f));

    // Starts from where the first jump ended and would alone finish at (0, 0). The move beside it
    // lifts the end to y = 7.
    node->runAction(JumpTo::create(0.5f, Vec2(0, 0), 10, 1));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 7)));
    framesUntilIdle(node);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 7, 1e-3);
}

TEST_F(ActionTest, FadeSetsTruncatedWholeBytes)
{
    Node* node = addNode();
    node->setOpacity(254);
    node->runAction(FadeTo::create(7, 255));
    // 419 / 60 s of the 7 s have passed, which puts the opacity at about 254.998. Truncation still
    // gives 254, where rounding would have shown 255 for the whole second half of the fade.
    frames(420);
    EXPECT_EQ(node->getOpacity(), 254);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, FadesStartFromTheCurrentOpacity)
{
    struct Row {
        const char* what;
        uint8_t start;
        RefPtr<FiniteTimeAction> fade;
        uint8_t halfway;
        uint8_t end;
    };
    // The actions are made before the loop, and stepping frames drains the autorelease pool. The
    // RefPtr in each row keeps the later ones alive until their turn.
    Row rows[] = {
        {"fade out", 255, FadeOut::create(1), 127, 0},  // 127.5 truncated
        {"fade in", 0, FadeIn::create(1), 127, 255},
        {"fade in from half", 100, FadeIn::create(1), 177, 255},  // 177.5
        {"fade to", 250, FadeTo::create(1, 11), 130, 11},  // 130.5
    };
    for (Row& row : rows) {
        Node* node = addNode();
        // Has to come before runAction, since a fade reads its start value when it is started.
        // From 100 to 255, halfway is 100 + 155 / 2 = 177.5, kept as 177.
        node->setOpacity(row.start);
        node->runAction(row.fade);
        frames(31);
        EXPECT_EQ(node->getOpacity(), row.halfway) << row.what;
        frames(30);
        EXPECT_EQ(node->getOpacity(), row.end) << row.what;
    }
}

TEST_F(ActionTest, TintBlendsEachChannel)
{
    Node* node = addNode();
    node->setColor(Color3B(0, 101, 255));
    // The channels move independently and in both directions: red rises by 201, green falls by 101
    // and blue falls by 201. The blended value is what gets truncated, so a falling channel also
    // loses its half.
    node->runAction(TintTo::create(1, 201, 0, 54));
    frames(31);
    EXPECT_EQ(node->getColor(), Color3B(100, 50, 154));  // 100.5, 50.5, 154.5 truncated
    frames(30);
    EXPECT_EQ(node->getColor(), Color3B(201, 0, 54));
}

TEST_F(ActionTest, ScalesEndExactly)
{
    struct Row {
        const char* what;
        float startX, startY;
        RefPtr<FiniteTimeAction> action;
        float endX, endY;
    };
    // The two "by" rows multiply the scale they find, 2 * 1.5 = 3 and 0.5 * 1.5 = 0.75, while the
    // "to" rows end on their target whatever the start was. A negative target is valid, and the
    // scale passes through zero on its way there.
    Row rows[] = {
        {"uniform to", 1.1f, 1.1f, ScaleTo::create(0.2f, 1.0f), 1.0f, 1.0f},
        {"x and y to", 1, 1, ScaleTo::create(0.3f, 0.8f, -1.5f), 0.8f, -1.5f},
        {"by", 2, 0.5f, ScaleBy::create(0.3f, 1.5f), 3, 0.75f},
        {"by x and y", 2, 2, ScaleBy::create(0.3f, 0.5f, 3), 1, 6},
    };
    for (Row& row : rows) {
        Node* node = addNode();
        node->setScale(row.startX, row.startY);
        node->runAction(row.action);
        framesUntilIdle(node);
        EXPECT_EQ(node->getScaleX(), row.endX) << row.what;
        EXPECT_EQ(node->getScaleY(), row.endY) << row.what;
    }
}

TEST_F(ActionTest, RotateToTurnsTheShortWay)
{
    struct Row {
        float start, target, halfway;
    };
    // The turn is the difference brought into half a circle: 350 to 10 is +20, so halfway is 360,
    // and 0 to 270 is -90, so halfway is -45. From 720 to 0 there is nothing to turn, and the node
    // stays at 720 until the last step.
    const Row rows[] = {{0, 90, 45}, {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {720, 0, 720}, {-170, 170, -180}};
    for (const Row& row : rows) {
        Node* node = addNode();
        node->setRotation(row.start);
        node->runAction(RotateTo::create(1, row.target));
        frames(31);
        EXPECT_NEAR(node->getRotation(), row.halfway, 1e-3) << row.start << " -> " << row.target;
        frames(30);
        // The end is the target as given, not the equal angle the turn arrived at. From 350 to 10
        // the turn reaches 370, but the node must then read 10.
        EXPECT_EQ(node->getRotation(), row.target) << row.start << " -> " << row.target;
    }
}

TEST_F(ActionTest, RotateBySkewToAndSkewBy)
{
    Node* node = addNode();
    node->setRotation(30);
    // A relative turn is not shortened: 30 + 400 is kept as 430. Rotation and skew are separate
    // properties, so the two actions can run side by side.
    node->runAction(RotateBy::create(0.5f, 400));
    node->runAction(SkewTo::create(0.5f, 10, -20));
    framesUntilIdle(node);
    EXPECT_FLOAT_EQ(node->getRotation(), 430);
    EXPECT_EQ(node->getSkewX(), 10);
    EXPECT_EQ(node->getSkewY(), -20);
    node->runAction(SkewBy::create(0.5f, 5, 5));
    framesUntilIdle(node);
    EXPECT_FLOAT_EQ(node->getSkewX(), 15);
    EXPECT_FLOAT_EQ(node->getSkewY(), -15);
}

TEST_F(ActionTest, BlinkRestoresTheVisibilityItFound)
{
    for (bool visible : {true, false}) {
        Node* node = addNode();
        node->setVisible(visible);
        node->runAction(Blink::create(1, 5));
        int changes = 0;
        bool last = node->isVisible();
        // The last of these frames is at 59 / 60 s, still inside the action. Each of the five
        // blinks takes 12 frames, partly hidden and partly shown, so about ten changes are due.
        // The bound of 8 leaves room for the starting state and for looking only once a frame.
        for (int i = 0; i < 60; ++i) {
            frames(1);
            changes += node->isVisible() != last;
            last = node->isVisible();
        }
        EXPECT_GE(changes, 8) << visible;
        // Frame 61 ends the blink. It must put back the visibility it found, not simply show the
        // node, or the pass with false would fail.
        frames(1);
        EXPECT_EQ(node->isVisible(), visible);
    }
}

TEST_F(ActionTest, BlinkStoppedEarlyRestoresToo)
{
    Node* node = addNode();
    auto* blink = Blink::create(1, 2);
    node->runAction(blink);
    frames(10);  // 0.15 s: hidden in the first half of the first blink
    EXPECT_FALSE(node->isVisible());
    // stopAction passes a stop call on to the blink, which is its chance to restore the node.
    // stopAllActions drops actions without that call.
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, InstantStepsChangeTheNodeAtTheirTurn)
{
    Node* node = addNode(Vec2(1, 1));
    // Hide acts on frame 1, Show on frame 31 and the last two together on frame 61, when the
    // second delay ends.
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), DelayTime::create(0.5f),
                                     ToggleVisibility::create(), Place::create(Vec2(10000, 10000)), nullptr));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(30);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(1, 1));
    frames(30);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(10000, 10000));
}

TEST_F(ActionTest, CallFuncNGetsTheNodeThatRunsIt)
{
    Node* node = addNode();
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    frames(1);
    EXPECT_EQ(seen, node);
}

TEST_F(ActionTest, RemoveSelfWithCleanupEndsTheSequence)
{
    // The scene lets go of the node on removal, so this reference keeps it for the checks. The
    // final count of 1 shows that neither the manager nor the pool still holds it.
    RefPtr<Node> node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
    // Cleanup drops all of the node's actions, including this sequence in the middle of its own
    // step. The mark behind it must not run, and the endless move goes too.
    node->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), mark("after"), nullptr));
    frames(31);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_TRUE(manager()->validate());
}

TEST_F(ActionTest, RemoveSelfWithoutCleanupGoesOn)
{
    RefPtr<Node> node = addNode();
    // Without cleanup the sequence stays registered, so the same step carries on to the mark
    // although the node has no parent any more.
    node->runAction(Sequence::create(RemoveSelf::create(false), mark("after"), nullptr));
    frames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(log, EventLog{"f1 after"});
}

TEST_F(ActionTest, ProgressActionsDriveAProgressTimer)
{
    ProgressTimer* bar = ProgressTimer::create(Sprite::create());
    scene->addChild(bar);
    bar->setPercentage(20);
    // The first part starts from the 20 found on the bar and is at 20 + 60 / 2 = 50 after half a
    // second. The second ignores the 80 reached and begins at its own 100.
    bar->runAction(Sequence::create(ProgressTo::create(1, 80), ProgressFromTo::create(1, 100, 0), nullptr));
    frames(31);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    frames(30);
    EXPECT_EQ(bar->getPercentage(), 100);  // the second part starts at 100
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 75, 1e-3);
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    frames(30);
    EXPECT_EQ(bar->getPercentage(), 0);
}

TEST_F(ActionTest, ProgressOnAPlainNodeDoesNothing)
{
    Node* node = addNode();
    node->runAction(ProgressTo::create(0.1f, 50));
    // The action still takes its full time: 6 frames for 0.1 s plus the first step without time.
    EXPECT_EQ(framesUntilIdle(node), 7);
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndKeepsTheLast)
{
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    FrameAnimation* animation = FrameAnimation::create();
    for (const char* file : {"walk_1.png", "walk_2.png", "walk_3.png"})
        animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(0.1f);
    auto* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);
    struct Row {
        int frame;
        const char* file;
    };
    const Row rows[] = {{1, "walk_1.png"}, {6, "walk_1.png"}, {7, "walk_2.png"}, {13, "walk_3.png"}, {19, "walk_3.png"},
                        {40, "walk_3.png"}};
    for (const Row& row : rows) {
        // Steps to an absolute frame number, using the fixture's own counter. Each image lasts 6
        // frames, so changes fall on frames 7 and 13; the action ends on 19, and row 40 shows that
        // the last image outlives it.
        frames(row.frame - frame);
        EXPECT_EQ(sprite->getFileName(), row.file) << row.frame;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnimateLoopsAndCanRestoreTheOriginalImage)
{
    Sprite* sprite = Sprite::create("cat.png");
    scene->addChild(sprite);
    // Two images of 0.1 s in two loops last 0.4 s, or 24 frames. The second loop starts on frame
    // 13 and the original image returns on frame 25, when the action ends.
    FrameAnimation* animation = FrameAnimation::createWithFiles({"a.png", "b.png"}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    const char* expected[] = {"a.png", "a.png", "a.png", "a.png", "a.png", "a.png", "b.png", "b.png", "b.png",
                              "b.png", "b.png", "b.png", "a.png"};
    for (const char* file : expected) {
        frames(1);
        EXPECT_EQ(sprite->getFileName(), file) << frame;
    }
    frames(12);
    EXPECT_EQ(sprite->getFileName(), "cat.png");
}

TEST_F(ActionTest, ImageSwapAfterADelayStays)
{
    // A one-frame animation after a delay: the image changes when the delay ends.
    Sprite* sprite = Sprite::create("before.png");
    scene->addChild(sprite);
    FrameAnimation* animation = FrameAnimation::create();
    animation->addSpriteFrameWithFile("after.png");
    animation->setDelayPerUnit(0.1f);
    sprite->runAction(Sequence::create(DelayTime::create(0.5f), Animate::create(animation), nullptr));
    frames(30);
    EXPECT_EQ(sprite->getFileName(), "before.png");
    frames(1);
    EXPECT_EQ(sprite->getFileName(), "after.png");
    frames(30);
    EXPECT_EQ(sprite->getFileName(), "after.png");
}

TEST_F(ActionTest, ReverseUndoesAndCloneStartsAfresh)
{
    Node* node = addNode(Vec2(10, 10));
    // Held in a RefPtr because it is cloned after frames have drained the pool.
    RefPtr<Sequence> there = Sequence::create(MoveBy::create(0.5f, Vec2(50, 0)), ScaleBy::create(0.5f, 2), RotateBy::create(0.5f, 90),
                                   SkewBy::create(0.5f, 10, 0), JumpBy::create(0.5f, Vec2(0, 30), 10, 1), nullptr);
    node->runAction(Sequence::create(there, there->reverse(), nullptr));
    framesUntilIdle(node);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    EXPECT_FLOAT_EQ(node->getSkewX(), 0);

    // The clone takes its start values from the node again, so the move goes from 10 to 60 and
    // carries nothing over from the earlier run.
    auto* copy = there->clone();
    EXPECT_NE(copy, there);
    EXPECT_FLOAT_EQ(copy->getDuration(), there->getDuration());
    node->runAction(copy);
    framesUntilIdle(node);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(ActionTest, KindsWithoutAReverseGiveNull)
{
    EXPECT_EQ(MoveTo::create(1, Vec2::ZERO)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 2)->reverse(), nullptr);
    // One part without a reverse is enough to make the whole sequence's reverse null, so callers
    // have to check the result before running it.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2::ZERO))->reverse(), nullptr);
    // dynamic_cast of a null pointer gives null, so this fails both for a missing reverse and for
    // one of the wrong kind.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
}

} // namespace
} // namespace lumen::action_testing

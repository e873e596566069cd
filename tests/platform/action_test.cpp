// Action timing: when actions first step, end, and run their parts.
#include <functional>

#include "tests/platform/action_test_support.h"

namespace lumen::action_testing {
namespace {

using ::testing::ElementsAre;

// One row of the timing table. The rows are created before a fixture exists, so a row cannot hold
// a finished action that logs. It holds a function instead, which the test calls with a mark maker
// bound to its own log and frame counter.
struct TimingCase {
    const char* name;
    // Builds the action; `m` makes call steps that log their frame.
    std::function<Action*(const std::function<CallFunc*(const char*)>& m)> build;
    int endFrame;                    // frame on which the last step runs (-1: still running)
    std::vector<std::string> marks;  // call steps in the order they ran
    int framesToRun = 0;             // for forever actions: how long to watch
};

// The test framework finds this overload by argument type and uses it in failure messages. Without
// it, a struct it cannot print would appear as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture, which has the scene, log and frame counter, with the access to the current
// row through GetParam.
class ActionTiming : public ActionTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, EndsAndCallsOnTheExpectedFrames)
{
    const TimingCase& c = GetParam();
    Node* node = addNode();
    node->runAction(c.build([this](const char* name) { return mark(name); }));
    // An endless action has no idle frame to wait for, so it is watched for a fixed number of
    // frames and must still be running afterwards.
    if (c.endFrame < 0) {
        frames(c.framesToRun);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    } else {
        EXPECT_EQ(framesUntilIdle(node), c.endFrame);
    }
    EXPECT_EQ(log, c.marks);
    EXPECT_TRUE(manager()->validate());
}

// In each row a length of s seconds ends on frame 60 * s + 1, because the first step passes no
// time. Calls have no length and run in the step that reaches them. The exception is repeating a
// call on its own: each round takes a frame, which also keeps an endless repeat from looping
// inside one step.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionTiming,
    ::testing::Values(
        TimingCase{"ZeroDelayEndsOnFirstStep", [](auto&) { return DelayTime::create(0); }, 1, {}},
        TimingCase{"OneSecondDelayEndsAfterSixtyFramesOfTime", [](auto&) { return DelayTime::create(1); }, 61, {}},
        TimingCase{"HalfSecondDelay", [](auto&) { return DelayTime::create(0.5f); }, 31, {}},
        TimingCase{"FiveFramesOfDelay", [](auto&) { return DelayTime::create(5 * kFrame); }, 6, {}},
        TimingCase{"CallRunsOnFirstStep", [](auto& m) { return m("a"); }, 1, {"f1 a"}},
        TimingCase{"CallsInARowAllRunInOneStep",
                   [](auto& m) { return Sequence::create(m("a"), m("b"), m("c"), nullptr); }, 1,
                   {"f1 a", "f1 b", "f1 c"}},
        TimingCase{"SequenceWithoutNullTerminator", [](auto& m) { return Sequence::create(m("a"), m("b")); }, 1,
                   {"f1 a", "f1 b"}},
        TimingCase{"StepBetweenDelaysRunsAtTheBoundary",
                   [](auto& m) { return Sequence::create(DelayTime::create(1), m("tag"), DelayTime::create(1), nullptr); },
                   121, {"f61 tag"}},
        TimingCase{"ZeroLengthPartsAfterADelayRunTogether",
                   [](auto& m) {
                       // The second delay starts in the very step that ends the first, with no
                       // extra frame between parts. So "c" comes on frame 61, not 62.
                       return Sequence::create(DelayTime::create(0.5f), m("a"), m("b"), DelayTime::create(0.5f), m("c"),
                                               nullptr);
                   },
                   61, {"f31 a", "f31 b", "f61 c"}},
        TimingCase{"TwoPartSequenceMadeWithTwoActions",
                   [](auto& m) { return Sequence::createWithTwoActions(DelayTime::create(0.25f), m("a")); }, 16,
                   {"f16 a"}},
        TimingCase{"SequenceFromAVector",
                   [](auto& m) {
                       return Sequence::create(std::vector<FiniteTimeAction*>{m("a"), DelayTime::create(0.1f), m("b")});
                   },
                   7, {"f1 a", "f7 b"}},
        TimingCase{"SpawnLastsAsLongAsItsLongestPart",
                   [](auto& m) {
                       // The inner sequence is finished at frame 31, but the spawn stays until the
                       // 1 s delay is over.
                       return Spawn::create(DelayTime::create(1), Sequence::create(DelayTime::create(0.5f), m("half")),
                                            nullptr);
                   },
                   61, {"f31 half"}},
        TimingCase{"SpawnOfCallsRunsThemOnFirstStep", [](auto& m) { return Spawn::create(m("a"), m("b")); }, 1,
                   {"f1 a", "f1 b"}},
        TimingCase{"RepeatRunsItsRoundsBackToBack",
                   [](auto& m) { return Repeat::create(Sequence::create(DelayTime::create(0.5f), m("r")), 3); }, 91,
                   {"f31 r", "f61 r", "f91 r"}},
        TimingCase{"RepeatOfACallRunsOneRoundAFrame", [](auto& m) { return Repeat::create(m("r"), 3); }, 3,
                   {"f1 r", "f2 r", "f3 r"}},
        TimingCase{"RepeatInsideASequence",
                   [](auto& m) {
                       // Each round of 0.2 s takes 12 frames, which gives 13 and 25. The part
                       // behind the repeat runs in the same step as its last round.
                       return Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.2f), m("a")), 2),
                                               m("b"), nullptr);
                   },
                   25, {"f13 a", "f25 a", "f25 b"}},
        TimingCase{"RepeatForeverRestartsEachRound",
                   [](auto& m) { return RepeatForever::create(Sequence::create(DelayTime::create(0.5f), m("r"))); },
                   -1, {"f31 r", "f61 r", "f91 r", "f121 r"}, 130},
        TimingCase{"RepeatForeverOfAZeroLengthRoundRunsOncePerFrame",
                   [](auto& m) { return RepeatForever::create(Sequence::create(m("r"), nullptr)); }, -1,
                   {"f1 r", "f2 r", "f3 r"}, 3},
        TimingCase{"SpeedScalesTime",
                   [](auto& m) { return Speed::create(Sequence::create(DelayTime::create(1), m("a")), 2); }, 31,
                   {"f31 a"}},
        TimingCase{"SlideHintOfThreeRoundsEndsAfterFourPointOneSeconds",
                   [](auto& m) {
                       // Only the move and the delay take time, so a round lasts 1.2 s.
                       auto round = Sequence::create(MoveTo::create(1, Vec2(100, 0)), Hide::create(),
                                                     Place::create(Vec2::ZERO), DelayTime::create(0.2f), Show::create(),
                                                     nullptr);
                       // 0.5 + 0 + 3 * 1.2 = 4.1 s, or 246 frames, plus the first step gives 247.
                       // A frame lost at each new round or part would show up here.
                       return Sequence::create(DelayTime::create(0.5f), FadeIn::create(0), Repeat::create(round, 3),
                                               Place::create(Vec2(10000, 10000)), m("end"), nullptr);
                   },
                   247, {"f247 end"}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, FirstStepComesOnTheNextFrameWithNoTimePassed)
{
    Node* node = addNode();
    // Held by a RefPtr because lastT is read after the action has finished and the node has let go
    // of it.
    RefPtr<Probe> probe = Probe::create(1, "p", &log, &frame);
    node->runAction(probe);
    // The start call comes from runAction itself, before a frame has passed. Only the updates wait
    // for the next frame.
    EXPECT_THAT(log, ElementsAre("f0 p:start"));
    frames(1);
    EXPECT_FLOAT_EQ(probe->lastT, 0);
    frames(1);
    EXPECT_NEAR(probe->lastT, 1.0 / 60, 1e-6);
    frames(58);
    EXPECT_NEAR(probe->lastT, 59.0 / 60, 1e-6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    // Exactly 1, with no tolerance: the last update is given the end value itself and not a sum of
    // frame times that may fall just short or go past.
    EXPECT_EQ(probe->lastT, 1.0f);
    EXPECT_EQ(log.back(), "f61 p:stop");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ZeroDurationIntervalGetsUpdateOneOnItsFirstStep)
{
    Node* node = addNode();
    node->runAction(Probe::create(0, "z", &log, &frame));
    frames(1);
    // Without a duration there is no progress to divide, so the action goes straight to t = 1 and
    // does not see an update at 0.
    EXPECT_THAT(log, ElementsAre("f0 z:start", "f1 z:update 1", "f1 z:stop"));
}

TEST_F(ActionTest, SequencePartTakesItsStartWhenReached)
{
    Node* node = addNode();
    node->runAction(Sequence::create(Probe::create(0.5f, "a", &log, &frame), Probe::create(0.5f, "b", &log, &frame)));
    // A part does not start when the sequence is run, only when a step reaches it. The first part
    // too starts on frame 1, whereas a probe run directly would have logged its start at frame 0.
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_THAT(log, ElementsAre("f1 a:start", "f1 a:update 0"));
    log.clear();
    frames(30);
    // Frame 31: 0.5 s have passed, so a ends and b starts in the same step.
    EXPECT_EQ(log[log.size() - 4], "f31 a:update 1");
    // Checked from the back of the log, because the updates of frames 2 to 30 come before these
    // four lines. The order matters to parts that read the node when they start: "a" has to be
    // finished and stopped before "b" looks at it.
    EXPECT_EQ(log[log.size() - 3], "f31 a:stop");
    EXPECT_EQ(log[log.size() - 2], "f31 b:start");
    EXPECT_EQ(log[log.size() - 1], "f31 b:update 0");
}

TEST_F(ActionTest, OneFrameJumpingAcrossPartsEndsEachBeforeTheNextStarts)
{
    Node* node = addNode();
    node->runAction(Sequence::create(Probe::create(0.5f, "a", &log, &frame), Probe::create(0.5f, "b", &log, &frame),
                                     Probe::create(1, "c", &log, &frame), nullptr));
    frames(1);
    log.clear();
    // One frame of 1.25 s. It ends "a" at 0.5 and passes over the whole of "b", which still gets
    // its start, its final update and its stop. The remaining 0.25 s are a quarter of the 1 s part
    // "c".
    frames(1, 1.25f);
    EXPECT_THAT(log, ElementsAre("f2 a:update 1", "f2 a:stop", "f2 b:start", "f2 b:update 1", "f2 b:stop",
                                 "f2 c:start", "f2 c:update 0.25"));
    log.clear();
    // Far more time than "c" has left; its t must be held at 1.
    frames(1, 5);
    EXPECT_THAT(log, ElementsAre("f3 c:update 1", "f3 c:stop"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatStopsAndRestartsItsInnerActionEachRound)
{
    Node* node = addNode();
    node->runAction(Repeat::create(Probe::create(0.5f, "p", &log, &frame), 2));
    frames(1, 0);
    log.clear();
    // The first round ends at 0.5 s, and the 0.25 s left over are half of the second round. The
    // new round gets one update, at 0.5, with no update at 0 before it.
    frames(1, 0.75f);
    EXPECT_THAT(log, ElementsAre("f2 p:update 1", "f2 p:stop", "f2 p:start", "f2 p:update 0.5"));
}

TEST_F(ActionTest, RepeatForeverStopsEachRoundAndCarriesTheRest)
{
    Node* node = addNode();
    node->runAction(RepeatForever::create(Probe::create(1, "p", &log, &frame)));
    frames(1);
    log.clear();
    frames(1, 1.5f);
    // The half second beyond the round is carried into the next one and not dropped, so long
    // frames do not slow an endless action down. Unlike Repeat, the new round first gets an update
    // at 0 and then the one for the carried time.
    EXPECT_THAT(log, ElementsAre("f2 p:update 1", "f2 p:stop", "f2 p:start", "f2 p:update 0", "f2 p:update 0.5"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatTakesTheLargestUnsignedCount)
{
    Node* node = addNode();
    // A round is 1 s long, so the duration equals the count. With a total this large, the place
    // inside a round must still come out right, which the position checks after 2.5 s and 3 s
    // confirm.
    auto* repeat = Repeat::create(Sequence::create(MoveTo::create(0.5f, Vec2(0, -15)), MoveTo::create(0.5f, Vec2::ZERO)),
                                  4294967295u);
    EXPECT_EQ(repeat->getTimes(), 4294967295u);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 4294967295.0f);
    node->runAction(repeat);
    frames(1 + 150);  // 2.5 s: two and a half rounds
    EXPECT_NEAR(node->getPositionY(), -15, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, EasedSequenceOvershootsAndEndsExactly)
{
    // The tap effect: scale to 1.1 and back to 1 in 0.2 s each, in a back-out ease.
    Node* node = addNode();
    node->setScale(0.6f);
    // Both parts together last 0.4 s, so the eased action ends on frame 25. The loop below stops
    // one frame short of that.
    auto* pulse = Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f), nullptr);
    pulse->setTag(555);
    node->runAction(EaseBackOut::create(pulse));
    float highest = 0, lowest = 10;
    for (int i = 0; i < 24; ++i) {
        frames(1);
        highest = std::max(highest, node->getScale());
        // The scale begins at 0.6, which would satisfy the check for a low value by itself. Only
        // the late frames, in the second half, may count.
        if (i > 15)
            lowest = std::min(lowest, node->getScale());
    }
    // The ease carries the second half past its end and back.
    EXPECT_NEAR(highest, 1.1f, 0.03f);
    // The ease passes values above 1 to the sequence, and these must reach the last part
    // unclamped. An eased value of 1.1, for instance, puts the second half at (1.1 - 0.5) / 0.5 =
    // 1.2 and the scale at 1.1 - 0.1 * 1.2 = 0.98.
    EXPECT_LT(lowest, 0.99f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    // However far the ease swings, its last value is 1, so the scale must end on the target
    // without a tolerance.
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EmptySequenceDoesNothingAndEnds)
{
    Node* node = addNode();
    // An empty list gives a usable action of no length, which ends on its first step. Code that
    // builds its list at run time can run the result without checking for the empty case.
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    EXPECT_EQ(framesUntilIdle(node), 1);
}

TEST_F(ActionTest, NullArgumentEndsTheList)
{
    // The null ends the list wherever it stands, so the 2 s delay behind it is ignored: one part
    // and a duration of 1. A null pointer passed by mistake in the middle would cut a sequence
    // short in the same way.
    auto* sequence = Sequence::create(DelayTime::create(1), nullptr, DelayTime::create(2));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActions().size(), 1u);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1);
}

TEST_F(ActionTest, ContainerDurations)
{
    struct Row {
        const char* what;
        FiniteTimeAction* action;
        float duration;
    };
    // Plain pointers are enough because no frame is stepped here, so the pool is not drained while
    // the rows are in use. The call made from a null function is only asked for its duration and
    // is not run.
    Row rows[] = {
        {"sequence adds", Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.25f), nullptr), 0.75f},
        {"spawn takes the longest", Spawn::create(DelayTime::create(0.5f), DelayTime::create(2), nullptr), 2},
        {"repeat multiplies", Repeat::create(DelayTime::create(0.5f), 3), 1.5f},
        {"ease keeps", EaseIn::create(DelayTime::create(0.7f), 2), 0.7f},
        {"instant is zero", CallFunc::create(nullptr), 0},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.action->getDuration(), row.duration) << row.what;
}

} // namespace
} // namespace lumen::action_testing

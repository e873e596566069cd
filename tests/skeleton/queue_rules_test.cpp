// Track and queue rules of the animation state, on the placeholder cat.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using namespace lumen;
using skeleton_test::LogCapture;
using skeleton_test::readPlaceholder;

namespace {

// The step length that the tests use to imitate a game running at 60 frames a second.
constexpr float kFrame = 1.0f / 60;

// Drives the animation state directly, without a scene or node. Time and pose are separate here:
// update moves tracks and queues, and bones change only when a test calls apply on the skeleton.
class QueueRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = readPlaceholder("Cat");
        // A fatal failure in SetUp makes the test framework skip the test body, so tests may use
        // data, skeleton and state without checking them.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data.get());
        state = std::make_unique<AnimationState>(data.get());
    }
    void TearDown() override
    {
        // Skeleton and state were both built on a bare pointer to the data, so they go first and
        // the data after them. The autorelease pool is emptied last, so that nothing carries over
        // into the next test.
        state.reset();
        skeleton.reset();
        data.reset();
        AutoreleasePool::getInstance().clear();
    }
    // The name must be one the cat has, because the lookup result is used directly.
    float dur(const std::string& name) const { return data->findAnimation(name)->duration; }
    // Game-like frames of 1/60 s; the last one takes the remainder.
    void advance(float seconds)
    {
        // Stops at a tiny remainder instead of zero, since repeated float subtraction rarely ends
        // at exactly 0. An advance of 0.04 becomes two full frames and one of about 0.0067, and
        // zero or less does nothing.
        while (seconds > 1e-6f) {
            float step = std::min(kFrame, seconds);
            state->update(step);
            seconds -= step;
        }
    }
    // An empty track gives an empty string, so a test can compare names without checking for null
    // first.
    std::string current(int track = 1) const
    {
        TrackEntry* e = state->getCurrent(track);
        return e ? e->getAnimation()->getName() : "";
    }

    // Declared before its two users, so that it is also destroyed after them if TearDown has not
    // already released everything.
    RefPtr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

// Script and expected time are functions because the table is built before any cat is loaded.
// Durations can only be asked for once the fixture passes its lookup in.
struct QueueCase {
    const char* behaviour;
    // Acts on the state; `d` gives a cat animation's duration.
    std::function<void(AnimationState&, const std::function<float(const char*)>& d,
                       const std::function<void(float)>& advance)>
        script;
    const char* current;
    // Whether another entry still waits behind the current one on track 1 after the script has
    // run.
    bool queued;
    // Expected track time of the current entry, from durations.
    std::function<float(const std::function<float(const char*)>& d)> trackTime;
};

// A case as a test line names it.
void PrintTo(const QueueCase& c, std::ostream* os)
{
    *os << (c.behaviour ? c.behaviour : "null");
}

const QueueCase kQueueCases[] = {
    {"SetReplacesCurrentAndDropsQueue",
     [](auto& s, auto&, auto& adv) {
         s.setAnimation(1, "Idle", false);
         s.addAnimation(1, "Idle_EB", false, 0);
         s.addAnimation(1, "Normal_Idle", false, 0);
         adv(0.2f);
         // The two entries added above must not survive this call: nothing is queued afterwards,
         // and the new entry starts at time 0.
         s.setAnimation(1, "Hi", false);
     },
     "Hi", false, [](auto&) { return 0.0f; }},
    {"AddOnEmptyTrackStartsAtOnce",
     [](auto& s, auto&, auto& adv) {
         s.addAnimation(1, "Idle", false, 0);
         adv(0.25f);
     },
     "Idle", false, [](auto&) { return 0.25f; }},
    {"AddOnEmptyTrackWithNegativeDelayStartsAtOnce",
     [](auto& s, auto&, auto&) { s.addAnimation(1, "Idle", false, -1); }, "Idle", false,
     [](auto&) { return 0.0f; }},
    {"AddOnEmptyTrackWithDelayWaitsThatLong",
     [](auto& s, auto&, auto& adv) {
         // With nothing playing, the delay counts from now: 0.6 s of frames less 0.5 s of waiting
         // leaves 0.1 on the track.
         s.addAnimation(1, "Idle", false, 0.5f);
         adv(0.6f);
     },
     "Idle", false, [](auto&) { return 0.1f; }},
    {"QueuedWaitsWhileNonLoopingPlays",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", false);
         s.addAnimation(1, "Hi", false, 0);
         adv(d("Idle") - 0.05f);
     },
     "Idle", true, [](auto& d) { return d("Idle") - 0.05f; }},
    {"QueuedStartsAtNonLoopingDuration",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", false);
         s.addAnimation(1, "Hi", false, 0);
         adv(d("Idle") + 0.05f);
     },
     "Hi", false, [](auto&) { return 0.05f; }},
    {"QueuedBehindLoopStartsAtEndOfRunningCycle",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", true);
         // Halfway through the second cycle, so an entry added now is due at the end of that
         // cycle, at 2 durations. The script stops 0.05 short of it, and the next row goes 0.05
         // past it.
         adv(1.5f * d("Idle"));
         s.addAnimation(1, "Hi", false, 0);
         adv(0.5f * d("Idle") - 0.05f);
     },
     "Idle", true, [](auto& d) { return 2 * d("Idle") - 0.05f; }},
    {"QueuedBehindLoopTakesOverAfterThatCycle",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", true);
         adv(1.5f * d("Idle"));
         s.addAnimation(1, "Hi", false, 0);
         adv(0.5f * d("Idle") + 0.05f);
     },
     "Hi", false, [](auto&) { return 0.05f; }},
    {"NegativeDelayStartsBeforeTheEnd",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", false);
         // A negative delay counts back from the end of the entry before. "Hi" starts at the
         // duration less 0.5, and stopping at the duration less 0.4 leaves it 0.1 in.
         s.addAnimation(1, "Hi", false, -0.5f);
         adv(d("Idle") - 0.4f);
     },
     "Hi", false, [](auto&) { return 0.1f; }},
    {"PositiveDelayCountsFromTheStartOfTheEntryBefore",
     [](auto& s, auto&, auto& adv) {
         s.setAnimation(1, "Idle", false);
         // A positive delay ignores how long "Idle" is: "Hi" takes over 0.3 s after "Idle" began,
         // so at 0.4 it has played 0.1.
         s.addAnimation(1, "Hi", false, 0.3f);
         adv(0.4f);
     },
     "Hi", false, [](auto&) { return 0.1f; }},
    {"EndedNonLoopingStaysCurrent",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", false);
         // With nothing queued the finished entry is kept, and its track time runs on past the
         // duration to three times its length.
         adv(3 * d("Idle"));
     },
     "Idle", false, [](auto& d) { return 3 * d("Idle"); }},
    {"AddedBehindAnEndedNonLoopingStartsOnTheNextStep",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", false);
         adv(2 * d("Idle"));
         // "Idle" ended a whole duration ago. The late entry starts with the next update and is
         // not moved ahead by the time it missed, so it stands at 0.1 after 0.1 s.
         s.addAnimation(1, "Hi", false, 0);
         adv(0.1f);
     },
     "Hi", false, [](auto&) { return 0.1f; }},
    {"AddedBehindALoopAtACycleBoundaryWaitsForTheNextCycleEnd",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Idle", true);
         adv(0.25f * d("Idle"));
         // Queued a quarter into the first cycle, so "Hi" starts when that cycle ends. "Idle_EB"
         // follows after the full length of "Hi", and the total advance ends 0.05 into it.
         s.addAnimation(1, "Hi", false, 0);
         s.addAnimation(1, "Idle_EB", false, 0);
         adv(0.75f * d("Idle") + d("Hi") + 0.05f);
     },
     "Idle_EB", false, [](auto&) { return 0.05f; }},
    {"BundleLastEntryBecomesCurrentWithNothingBehind",
     [](auto& s, auto& d, auto& adv) {
         s.setAnimation(1, "Sad_Tell_Down", false);
         s.addAnimation(1, "Sad_EB", false, 0);
         s.addAnimation(1, "Sad", false, 0);
         adv(d("Sad_Tell_Down") + d("Sad_EB") + 0.1f);
     },
     "Sad", false, [](auto&) { return 0.1f; }},
    {"UnknownNameChangesNothing",
     [](auto& s, auto&, auto& adv) {
         s.setAnimation(1, "Idle", false);
         s.addAnimation(1, "Hi", false, 0);
         adv(0.1f);
         // Names are case-sensitive: "idle" is not "Idle". Both failed calls leave the current
         // entry, its time and the queued "Hi" as they were.
         s.setAnimation(1, "idle", false);
         s.addAnimation(1, "Nope", false, 0);
     },
     "Idle", true, [](auto&) { return 0.1f; }},
    {"TracksAreIndependent",
     [](auto& s, auto&, auto& adv) {
         s.setAnimation(1, "Idle", false);
         s.setAnimation(0, "Hi", true);
         adv(0.2f);
         // Clearing track 0 must not touch the entry on track 1, which has its own time and queue.
         s.clearTrack(0);
     },
     "Idle", false, [](auto&) { return 0.2f; }},
};

class QueueRuleTable : public QueueRules, public ::testing::WithParamInterface<QueueCase> {};

// Runs the row's script on a fresh state, then checks the current name, what is queued and the
// track time, all on track 1.
TEST_P(QueueRuleTable, Holds)
{
    const QueueCase& c = GetParam();
    LogCapture log;
    // The table lies outside the fixture and cannot reach its members, so the duration lookup and
    // the frame stepping are passed in as functions.
    std::function<float(const char*)> d = [this](const char* n) { return dur(n); };
    std::function<void(float)> adv = [this](float s) { advance(s); };
    c.script(*state, d, adv);
    EXPECT_EQ(current(), c.current);
    EXPECT_EQ(state->hasQueued(1), c.queued);
    ASSERT_NE(state->getCurrent(1), nullptr);
    // The tolerance leaves room for the rounding that builds up when hundreds of 1/60 s steps are
    // summed in float.
    EXPECT_NEAR(state->getCurrent(1)->getTrackTime(), c.trackTime(d), 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cat, QueueRuleTable, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(QueueRules, SeveralShortEntriesPassingInOneUpdateLandOnTheRightOne)
{
    state->setAnimation(1, "Idle", false);
    state->addAnimation(1, "Idle_EB", false, 0);
    state->addAnimation(1, "Normal_Idle", false, 0);
    state->addAnimation(1, "Hi", false, 0);
    std::vector<std::string> started;
    // Set after the first setAnimation, whose start has already been reported by then. That is why
    // "Idle" is missing from the expected list.
    state->setStartListener([&](TrackEntry* e) { started.push_back(e->getAnimation()->getName()); });
    // One update crosses two entry ends. The time left over must be carried from entry to entry,
    // which puts "Normal_Idle" at 0.3 with "Hi" still waiting.
    state->update(dur("Idle") + dur("Idle_EB") + 0.3f);
    EXPECT_EQ(current(), "Normal_Idle");
    EXPECT_NEAR(state->getCurrent(1)->getTrackTime(), 0.3f, 1e-4f);
    EXPECT_TRUE(state->hasQueued(1));
    EXPECT_EQ(started, (std::vector<std::string>{"Idle_EB", "Normal_Idle"}));
}

TEST_F(QueueRules, EndedNonLoopingHoldsItsLastPose)
{
    state->setAnimation(1, "Idle", false);
    advance(dur("Idle") * 0.5f);
    state->apply(*skeleton);
    float midPose = skeleton->findBone("Body")->rotation;
    advance(dur("Idle") * 2);
    ASSERT_TRUE(state->getCurrent(1)->isComplete());
    // The track time is now 2.5 durations, but the animation time stops at the duration, so apply
    // keeps giving the last pose.
    EXPECT_FLOAT_EQ(state->getCurrent(1)->getAnimationTime(), dur("Idle"));
    state->apply(*skeleton);
    // The placeholder sways the body to 4 degrees at mid-time and back to 0 at the end.
    EXPECT_NEAR(midPose, 4.0f, 1e-3f);
    EXPECT_NEAR(skeleton->findBone("Body")->rotation, 0.0f, 1e-3f);
}

TEST_F(QueueRules, ClearingTracksKeepsThePose)
{
    state->setAnimation(1, "Idle", false);
    advance(dur("Idle") * 0.5f);
    state->apply(*skeleton);
    float pose = skeleton->findBone("Body")->rotation;
    // A pose near 0 could not be told from a reset one, so the body must be visibly turned before
    // the tracks are cleared.
    ASSERT_GT(pose, 1.0f);
    state->clearTracks();
    EXPECT_EQ(state->getCurrent(1), nullptr);
    // With no track left, apply returns false and writes nothing to the bones. It does not put
    // them back to the setup pose.
    EXPECT_FALSE(state->apply(*skeleton));
    EXPECT_FLOAT_EQ(skeleton->findBone("Body")->rotation, pose);
}

TEST_F(QueueRules, UnknownAnimationLogsOnce)
{
    LogCapture log;
    EXPECT_EQ(state->setAnimation(1, "idle", false), nullptr);
    EXPECT_EQ(state->setAnimation(1, "idle", false), nullptr);
    EXPECT_EQ(state->addAnimation(1, "idle", false, 0), nullptr);
    // Setting and adding share one record of names already reported, so three failed calls leave a
    // single line.
    EXPECT_EQ(log.count("animation 'idle' not found"), 1);
    EXPECT_EQ(state->getCurrent(1), nullptr);
}

TEST_F(QueueRules, PickerSeesNothingQueuedOnceTheBundleIsOnItsLastEntry)
{
    // A bundle of set + two queued entries: queued until the last one is current.
    state->setAnimation(1, "Hi", false);
    state->addAnimation(1, "Normal_Idle_EB", false, 0);
    state->addAnimation(1, "Normal_Idle", false, 0);
    float firstTwo = dur("Hi") + dur("Normal_Idle_EB");
    int framesQueued = 0;
    while (state->hasQueued(1)) {
        state->update(kFrame);
        ++framesQueued;
        // Turns a queue that never drains into a failed test instead of an endless loop.
        ASSERT_LT(framesQueued, 10000);
    }
    EXPECT_EQ(current(), "Normal_Idle");
    // Frame sums in float may land one frame either way of the exact boundary.
    EXPECT_NEAR(framesQueued, firstTwo / kFrame, 1.5);
}

TEST_F(QueueRules, ListenersSeeStartEndAndComplete)
{
    std::vector<std::string> events;
    auto name = [](TrackEntry* e) { return e->getAnimation()->getName(); };
    state->setStartListener([&](TrackEntry* e) { events.push_back("start " + name(e)); });
    state->setEndListener([&](TrackEntry* e) { events.push_back("end " + name(e)); });
    state->setCompleteListener([&](TrackEntry* e) { events.push_back("complete " + name(e)); });
    state->setAnimation(1, "Idle", false);
    state->addAnimation(1, "Hi", false, 0);
    advance(dur("Idle") + dur("Hi") + 0.1f);
    // The order is fixed: an entry completes before it ends, and it ends before the next one
    // starts. "Hi" completes but has no end, because it stays current with nothing behind it.
    EXPECT_EQ(events, (std::vector<std::string>{"start Idle", "complete Idle", "end Idle", "start Hi", "complete Hi"}));
}

TEST_F(QueueRules, ListenerMaySetAnimationsItself)
{
    // The listener replaces the current entry while update is still working on that track, so
    // update has to cope with the entry changing under it. The name check keeps the looping "Hi"
    // from setting itself again at the end of its cycles.
    state->setCompleteListener([&](TrackEntry* e) {
        if (e->getAnimation()->getName() == "Idle")
            state->setAnimation(1, "Hi", true);
    });
    state->setAnimation(1, "Idle", false);
    advance(dur("Idle") + 0.1f);
    EXPECT_EQ(current(), "Hi");
    EXPECT_TRUE(state->getCurrent(1)->getLoop());
}

TEST_F(QueueRules, TimeScaleSpeedsUpTracksButNotDurations)
{
    state->setTimeScale(2);
    state->setAnimation(1, "Idle", false);
    // One step of 0.25 at scale 2 moves the track by 0.5, while the duration stays in unscaled
    // seconds.
    state->update(0.25f);
    EXPECT_NEAR(state->getCurrent(1)->getTrackTime(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(state->getCurrent(1)->getDuration(), dur("Idle"));
}

// The timing tests depend on this: if two animations had equal lengths, a wrong entry in the queue
// could still produce the right numbers.
TEST_F(QueueRules, EveryCatAnimationHasADistinctNonZeroDuration)
{
    std::vector<float> seen;
    for (const auto& a : data->animations) {
        EXPECT_GT(a->duration, 0.0f) << a->name;
        for (float other : seen)
            EXPECT_GT(std::fabs(other - a->duration), 1e-4f) << a->name;
        seen.push_back(a->duration);
    }
    EXPECT_GT(seen.size(), 100u);
}

} // namespace

namespace {

TEST(AnimationEvents, FireOncePerPassIncludingLoops)
{
    // The first key has no "int" and takes the event's default of 7, while the second gives its
    // own 8. The recorded numbers therefore tell which key fired.
    auto data = skeleton_test::readJson(R"({
      "bones": [{"name": "root"}],
      "events": {"step": {"int": 7}},
      "animations": {"walk": {
        "bones": {"root": {"rotate": [{"time": 0}, {"time": 1, "angle": 10}]}},
        "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "step", "int": 8}]
      }}
    })");
    ASSERT_TRUE(data);
    AnimationState state(data.get());
    std::vector<int> seen;
    state.setEventListener([&](TrackEntry*, const EventData& e, const EventKey& k) {
        EXPECT_EQ(e.name, "step");
        seen.push_back(k.intValue);
    });
    int completes = 0;
    state.setCompleteListener([&](TrackEntry*) { ++completes; });
    state.setAnimation(0, "walk", true);
    // 90 steps make 1.5 s of a one-second loop. Events are passed at 0.25, 0.75 and 1.25, giving
    // 7, 8, 7, and the loop completes once, at 1. The next event would be at 1.75.
    for (int i = 0; i < 90; ++i)
        state.update(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 7}));
    EXPECT_EQ(completes, 1);
    // This test uses no fixture, so it empties the pool itself.
    AutoreleasePool::getInstance().clear();
}

} // namespace

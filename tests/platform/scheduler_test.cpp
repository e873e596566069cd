// Scheduler: update order, timer timing, re-scheduling, self-removal, the
// non-sticky pause, and functions queued from other threads.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"
#include "platform/action.h"
#include "platform/actions.h"
#include "platform/event.h"
#include "platform/scheduler.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Writes its name to a log shared with the test whenever it is updated, so the log shows the order
// across nodes. The log is not owned and must outlive the node.
class UpdateRecorder : public Node {
public:
    static UpdateRecorder* create(std::vector<std::string>* log, const std::string& name)
    {
        auto* n = new UpdateRecorder();
        n->init();
        n->_log = log;
        n->setName(name);
        n->autorelease();
        return n;
    }
    void update(float dt) override
    {
        _log->push_back(getName());
        lastDt = dt;
    }
    float lastDt = -1;

private:
    std::vector<std::string>* _log = nullptr;
};

} // namespace

// Each test gets a fresh running scene. Time passes only through advance, one sixtieth of a second
// per frame, so a delay of 0.5 s is 30 frames.
class SchedulerTest : public HarnessTest {
protected:
    void SetUp() override
    {
        // The harness must be set up before a scene can be run in it.
        HarnessTest::SetUp();
        scene = run(Scene::create());
    }
    Node* addNode()
    {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    Scheduler* scheduler() const { return Director::getInstance()->getScheduler(); }
    // Frame numbers (1-based) on which `count` went up, over `frames` frames.
    std::vector<int> firingFrames(const int& count, int frames)
    {
        std::vector<int> result;
        for (int f = 1; f <= frames; ++f) {
            int before = count;
            advance(1);
            // Adds the frame once for each step of the counter, so a timer that fires twice in one
            // frame shows up as a repeated number.
            for (int i = before; i < count; ++i)
                result.push_back(f);
        }
        return result;
    }
    Scene* scene = nullptr;
};

// Lower priorities run first, negative ones before 0, and equal ones keep the order in which they
// were registered: b and e at -5, a and c at 0, then d at 10.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationOrder)
{
    std::vector<std::string> log;
    struct Entry {
        const char* name;
        int priority;
    };
    for (Entry e : {Entry{"a", 0}, Entry{"b", -5}, Entry{"c", 0}, Entry{"d", 10}, Entry{"e", -5}}) {
        UpdateRecorder* n = UpdateRecorder::create(&log, e.name);
        scene->addChild(n);
        n->scheduleUpdateWithPriority(e.priority);
    }
    advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "e", "a", "c", "d"}));
}

// The timers alternate between two nodes to show that the order is one for the whole scheduler,
// not grouped by node.
TEST_F(SchedulerTest, TimersRunInRegistrationOrderAfterUpdates)
{
    std::vector<std::string> log;
    UpdateRecorder* n = UpdateRecorder::create(&log, "update");
    scene->addChild(n);
    Node* other = addNode();
    other->schedule([&](float) { log.push_back("t1"); }, "t1");
    n->schedule([&](float) { log.push_back("t2"); }, "t2");
    other->schedule([&](float) { log.push_back("t3"); }, "t3");
    n->scheduleUpdate(); // registered last, still runs before every timer
    advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "t1", "t2", "t3"}));
}

// repeat counts the runs after the first, so 2 means three runs in all. An interval of 0 means
// every frame. A delay replaces the wait before the first run; without one, a timer with an
// interval waits a full interval first.
struct TimingCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

// Has to stay in the same namespace as TimingCase, or gtest won't find it and prints the raw bytes
// of the case instead.
void PrintTo(const TimingCase& c, std::ostream* out)
{
    *out << c.name;
}

class TimerTimingTest : public SchedulerTest, public ::testing::WithParamInterface<TimingCase> {};

// Counts frames at 60 a second. A delay of 0.5 s followed by an interval of 0.25 s with one repeat
// fires on frames 30 and 45 and then stays silent, though the test runs on to frame 80.
TEST_P(TimerTimingTest, FiresOnTheFramesItsTimeIsReached)
{
    const TimingCase& c = GetParam();
    int count = 0;
    addNode()->schedule([&](float) { ++count; }, c.interval, c.repeat, c.delay, "timer");
    EXPECT_EQ(firingFrames(count, c.frames), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Timing, TimerTimingTest,
    ::testing::Values(TimingCase{"one_shot_0_5", 0, 0, 0.5f, 40, {30}},
                      TimingCase{"one_shot_1_0", 0, 0, 1.0f, 70, {60}},
                      TimingCase{"one_shot_0_2", 0, 0, 0.2f, 20, {12}},
                      TimingCase{"one_shot_0_7", 0, 0, 0.7f, 50, {42}},
                      TimingCase{"one_shot_one_frame", 0, 0, 1.0f / 60, 5, {1}},
                      TimingCase{"one_shot_no_delay_fires_next_frame", 0, 0, 0, 5, {1}},
                      TimingCase{"every_frame_forever", 0, CC_REPEAT_FOREVER, 0, 4, {1, 2, 3, 4}},
                      TimingCase{"every_0_2_forever", 0.2f, CC_REPEAT_FOREVER, 0, 40, {12, 24, 36}},
                      TimingCase{"every_0_1_repeat_2_runs_three_times", 0.1f, 2, 0, 40, {6, 12, 18}},
                      TimingCase{"delay_0_5_then_every_0_25_repeat_1", 0.25f, 1, 0.5f, 80, {30, 45}},
                      TimingCase{"every_frame_after_a_delay", 0, 2, 0.1f, 12, {6, 7, 8}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// The second callback adds 100 instead of 1, so the total shows which callback ran as well as how
// often.
TEST_F(SchedulerTest, ReschedulingKeepsThePendingDelay)
{
    int fired = 0;
    Node* n = addNode();
    n->scheduleOnce([&](float) { ++fired; }, 0.5f, "navigate");
    advance(15);
    n->scheduleOnce([&](float) { fired += 100; }, 0.5f, "navigate"); // the first one's timing holds
    // 15 + 14 = 29 frames, one short of the first call's 0.5 s. If the second call restarted the
    // wait, nothing would fire until frame 45.
    advance(14);
    EXPECT_EQ(fired, 0);
    advance(1);
    EXPECT_EQ(fired, 1) << "fires 0.5 s after the first call, with the first callback";
    advance(30);
    EXPECT_EQ(fired, 1) << "one schedule only";
    EXPECT_TRUE(scheduler()->validate());
}

// Scheduling a key that is already running shortens or lengthens its interval but keeps the time
// it has gathered.
TEST_F(SchedulerTest, ReschedulingChangesOnlyTheInterval)
{
    int count = 0;
    Node* n = addNode();
    n->schedule([&](float) { ++count; }, 0.5f, "tick");
    advance(30);
    EXPECT_EQ(count, 1);
    advance(6); // 0.1 s into the next interval
    n->schedule([&](float) { ++count; }, 0.25f, "tick");
    // 6 + 8 = 14 frames are 0.233 s, just short of the new 0.25 s. The next frame makes 15.
    advance(8);
    EXPECT_EQ(count, 1);
    advance(1); // 0.1 + 0.15 s: the new interval, elapsed time kept
    EXPECT_EQ(count, 2);
    EXPECT_EQ(scheduler()->entryCount(), 1u);
}

TEST_F(SchedulerTest, SelectorTimersFollowTheSameRules)
{
    class Ticker : public Node {
    public:
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    auto* t = new Ticker();
    t->init();
    t->autorelease();
    scene->addChild(t);
    t->scheduleOnce(schedule_selector(Ticker::tick), 0.5f);
    advance(10);
    t->scheduleOnce(schedule_selector(Ticker::tick), 0.5f);
    EXPECT_TRUE(t->isScheduled(schedule_selector(Ticker::tick)));
    // 30 frames since the first call. Had the second call restarted the delay, the tick would come
    // only at frame 40.
    advance(20);
    EXPECT_EQ(t->ticks, 1);
    // A one-shot drops its own entry once it has run.
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));
}

// The entry is dropped while its own callback is running, so the scheduler must not go on using it
// after the call returns.
TEST_F(SchedulerTest, ACallbackMayUnscheduleItself)
{
    int count = 0;
    Node* n = addNode();
    n->schedule(
        [&, n](float) {
            ++count;
            n->unschedule("self");
        },
        "self");
    advance(5);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(n->isScheduled("self"));
    EXPECT_TRUE(scheduler()->validate());
}

// The counters live in the test, not in the node, so they can still be read once the node is gone.
TEST_F(SchedulerTest, ACallbackMayRemoveAndFreeItsNodeAndNothingOfItRunsAfter)
{
    int later = 0;
    int updates = 0;
    class Counting : public Node {
    public:
        int* updates = nullptr;
        void update(float) override { ++*updates; }
    };
    auto* n = new Counting();
    n->init();
    n->autorelease();
    n->updates = &updates;
    scene->addChild(n);
    n->scheduleUpdate();
    // 0.1 s is frame 6. Updates run before timers, so that frame's update still counts and the
    // total is 6, not 5.
    n->scheduleOnce([n](float) { n->removeFromParent(); }, 0.1f, "leave");
    n->schedule([&](float) { ++later; }, 0.5f, "later");
    advance(60);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(scheduler()->entryCount(), 0u);
    EXPECT_TRUE(scheduler()->validate());
}

TEST_F(SchedulerTest, UnscheduleUpdateAndAllCallbacks)
{
    std::vector<std::string> log;
    UpdateRecorder* n = UpdateRecorder::create(&log, "u");
    scene->addChild(n);
    n->scheduleUpdate();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "a");
    advance(1);
    n->unscheduleUpdate();
    advance(1);
    EXPECT_EQ(log.size(), 1u);
    // The update is gone but the node's timer still ran on the second frame: the two are dropped
    // separately.
    EXPECT_EQ(ticks, 2);
    n->unscheduleAllCallbacks();
    advance(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, QueuedFunctionsFromAnotherThreadRunAtTheStartOfTheNextFrame)
{
    std::vector<std::string> log;
    Node* n = addNode();
    n->schedule([&](float) { log.push_back("timer"); }, "t");
    std::thread worker([&] {
        scheduler()->performFunctionInCocosThread([&] { log.push_back("queued"); });
    });
    // Joining first makes sure the function is in the queue before the frame starts. The empty log
    // then shows that it did not run on the worker thread.
    worker.join();
    EXPECT_TRUE(log.empty());
    advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "timer"}));
}

// ---- non-sticky pause ---------------------------------------------------------------------------

// One category of what a node registers: add one entry that bumps a counter
// when it runs, drop them all, and make them run once (a frame or a tap).
struct PauseCategory {
    const char* name;
    std::function<void(Node*, int*)> add;
    std::function<void(Node*)> dropAll;
};

// A case as a test line names it.
void PrintTo(const PauseCategory& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// The four kinds of entry that a node's pause affects, each with its own way in and out, so that
// the pause tests are written once and run for all of them. The counter is kept as a raw pointer
// and must outlive the entries.
std::vector<PauseCategory> pauseCategories()
{
    return {
        {"timers",
         [](Node* n, int* counter) {
             // Each timer needs its own key. Under a key already in use the scheduler would keep
             // the first callback, and the second counter would never move.
             static int serial = 0;
             n->schedule([counter](float) { ++*counter; }, "t" + std::to_string(serial++));
         },
         [](Node* n) { n->unscheduleAllCallbacks(); }},
        {"update",
         [](Node* n, int* counter) {
             // An update has no callback to hold the counter, so it travels in the node's user
             // data. A second add therefore replaces the first counter.
             n->setUserData(counter);
             n->scheduleUpdate();
         },
         [](Node* n) { n->unscheduleUpdate(); }},
        {"listeners",
         [](Node* n, int* counter) {
             auto* l = EventListenerTouchOneByOne::create();
             l->onTouchBegan = [counter](Touch*, Event*) {
                 ++*counter;
                 // Returning false turns the touch down after counting it, so one tap counts once
                 // for this listener.
                 return false;
             };
             n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
         },
         [](Node* n) { n->getEventDispatcher()->removeEventListenersForTarget(n); }},
        {"actions",
         [](Node* n, int* counter) {
             // The one-frame delay gives the loop a length. The call alone takes no time, so a
             // loop of nothing else would not be paced by frames.
             n->runAction(RepeatForever::create(
                 Sequence::create(CallFunc::create([counter] { ++*counter; }),
                                  DelayTime::create(plumtuft::test::kFrameTime))));
         },
         [](Node* n) { n->stopAllActions(); }},
    };
}

// Reads its counter from the user data, which only the update category sets; with none set, an
// update does nothing.
class CountingUpdateNode : public Node {
public:
    static CountingUpdateNode* create()
    {
        auto* n = new CountingUpdateNode();
        n->init();
        n->setContentSize(Size(1024, 768));
        n->autorelease();
        return n;
    }
    void update(float) override
    {
        if (int* counter = static_cast<int*>(getUserData()))
            ++*counter;
    }
};

class NonStickyPauseTest : public SchedulerTest, public ::testing::WithParamInterface<PauseCategory> {
protected:
    // Runs one frame with a tap, so every category gets a chance to run once.
    void step() { tap(Vec2(500, 400)); }
    Node* node = nullptr;
    void SetUp() override
    {
        // The scene has to exist before the node is added to it.
        SchedulerTest::SetUp();
        node = CountingUpdateNode::create();
        scene->addChild(node);
    }
};

// A pause acts on the entries there are. With none, it leaves no mark on the node that could hold
// back what is added afterwards.
TEST_P(NonStickyPauseTest, PausingANodeWithNothingRegisteredDoesNotPauseLaterEntries)
{
    int count = 0;
    node->pause();
    GetParam().add(node, &count);
    step();
    EXPECT_GT(count, 0) << GetParam().name;
}

TEST_P(NonStickyPauseTest, EntriesAddedWhilePausedEntriesExistJoinThemPaused)
{
    int first = 0, second = 0;
    GetParam().add(node, &first);
    step();
    ASSERT_GT(first, 0) << GetParam().name;
    node->pause();
    // Cleared after the pause, so anything counted from here on ran while paused. The step before
    // it shows that the entry did run at first.
    first = 0;
    // A second add would redirect the node's only update to the other counter and say nothing
    // about joining.
    if (std::string(GetParam().name) != "update") // one update per node
        GetParam().add(node, &second);
    step();
    step();
    EXPECT_EQ(first, 0) << GetParam().name;
    EXPECT_EQ(second, 0) << GetParam().name;
    // One resume must wake both the entry that was paused and the one that joined it later.
    node->resume();
    step();
    EXPECT_GT(first, 0) << GetParam().name;
    if (std::string(GetParam().name) != "update") {
        EXPECT_GT(second, 0) << GetParam().name;
    }
}

// The paused state lasts only as long as paused entries do. Dropping them ends it without a
// resume, so the new entry runs on the next step.
TEST_P(NonStickyPauseTest, OnceThePausedEntriesAreGoneNewOnesRunNormally)
{
    int first = 0, later = 0;
    GetParam().add(node, &first);
    node->pause();
    GetParam().dropAll(node);
    GetParam().add(node, &later);
    step();
    EXPECT_EQ(first, 0) << GetParam().name;
    EXPECT_GT(later, 0) << GetParam().name;
}

// The entry sits on the child while pause and resume are called on the parent, so only the
// recursive forms can reach it.
TEST_P(NonStickyPauseTest, PauseRecursiveFreezesChildrenAndResumeRecursiveThaws)
{
    int count = 0;
    Node* child = CountingUpdateNode::create();
    node->addChild(child);
    GetParam().add(child, &count);
    step();
    ASSERT_GT(count, 0);
    node->pauseRecursive();
    count = 0;
    step();
    EXPECT_EQ(count, 0) << GetParam().name;
    node->resumeRecursive();
    step();
    EXPECT_GT(count, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Categories, NonStickyPauseTest, ::testing::ValuesIn(pauseCategories()),
                         [](const ::testing::TestParamInfo<PauseCategory>& info) {
                             // gtest takes this as part of the test's name, so category names may
                             // hold only letters, digits and underscores and must differ from one
                             // another.
                             return std::string(info.param.name);
                         });

// Mixes the cases: y is scheduled while x is paused and joins it, then another node's timer
// removes a with both still paused.
TEST_F(SchedulerTest, ValidateHoldsAfterPausingReschedulingAndRemoval)
{
    Node* a = addNode();
    Node* b = addNode();
    a->schedule([](float) {}, 0.1f, "x");
    b->scheduleOnce([a](float) { a->removeFromParent(); }, 0.05f, "kill");
    a->pause();
    a->schedule([](float) {}, 0.2f, "y");
    EXPECT_TRUE(scheduler()->isTargetPaused(a));
    EXPECT_TRUE(scheduler()->validate());
    // The removal comes at 0.05 s, which is frame 3, so the remaining frames run over the
    // scheduler's lists after the entries have gone.
    advance(10);
    EXPECT_FALSE(scheduler()->isScheduled("x", a));
    EXPECT_TRUE(scheduler()->validate());
}

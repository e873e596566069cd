// The action manager: order, counts, tags, stop semantics, pause, and safety
// against changes made from inside a step.
#include <algorithm>

#include "platform/node.h"
#include "tests/platform/action_test_support.h"

namespace lumen::action_testing {
namespace {

using ::testing::ElementsAre;

// The starts alternate between the nodes, but the steps are grouped: a got its first action before
// b, so all of a's actions step before any of b's. Within a node the order of starting is kept.
TEST_F(ActionTest, ActionsOfOneNodeStepInTheOrderStarted)
{
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(mark("a1"));
    b->runAction(mark("b1"));
    a->runAction(mark("a2"));
    b->runAction(mark("b2"));
    a->runAction(mark("a3"));
    frames(1);
    EXPECT_THAT(log, ElementsAre("f1 a1", "f1 a2", "f1 a3", "f1 b1", "f1 b2"));
}

TEST_F(ActionTest, CountIncludesAnActionUntilItsLastStepHasRun)
{
    Node* node = addNode();
    std::vector<std::size_t> seen;
    // The delay ends on frame 7, and the callback is the sequence's last part. It must still count
    // its own sequence, which gives 2 with the endless action; the count drops to 1 only once that
    // step has returned.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         seen.push_back(node->getNumberOfRunningActions());
                                     }),
                                     nullptr));
    node->runAction(RepeatForever::create(DelayTime::create(0.05f)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(1);
    EXPECT_THAT(seen, ElementsAre(2u));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Ten more seconds show that an endless action keeps its place through many rounds and is
    // counted once, not once per round.
    frames(600);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, CountIsPerNodeNotItsChildren)
{
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    // The child's action is booked under the child alone, so code that waits for a parent to
    // become idle does not wait for its children.
    child->runAction(DelayTime::create(1));
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TagsFindAndStopActions)
{
    Node* node = addNode();
    auto* first = Probe::create(1, "first", &log, &frame);
    auto* second = Probe::create(1, "second", &log, &frame);
    auto* third = Probe::create(1, "third", &log, &frame);
    first->setTag(7);
    second->setTag(7);
    third->setTag(8);
    node->runAction(first);
    node->runAction(second);
    node->runAction(third);
    // With two actions under the same tag, the lookup gives the one started first.
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(8), third);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(manager()->getNumberOfRunningActionsByTag(node, 7), 2u);
    // Running a probe writes a start line at once, so the log is emptied before the stop calls are
    // checked.
    log.clear();

    // Stops a single action, the oldest with this tag. The second one keeps running and is what
    // the next lookup finds.
    node->stopActionByTag(7);
    EXPECT_THAT(log, ElementsAre("f0 first:stop"));
    EXPECT_EQ(node->getActionByTag(7), second);
    node->runAction(Probe::create(1, "fourth", &log, &frame));
    // An action without a tag of its own carries -1. The fourth probe is the only one left like
    // that, so the lookup finds it and moves it into group 7.
    node->getActionByTag(-1)->setTag(7);
    log.clear();
    node->stopAllActionsByTag(7);
    // Stop calls come in the order the actions were started. The third probe has tag 8 and is the
    // one that stays.
    EXPECT_THAT(log, ElementsAre("f0 second:stop", "f0 fourth:stop"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(manager()->validate());
}

TEST_F(ActionTest, WhoGetsStop)
{
    struct Row {
        const char* how;
        std::function<void(Node*, Action*)> end;
        bool stopped;
    };
    // An action gets its stop call when it finishes or is stopped singly, by pointer or by tag.
    // The bulk removals drop it silently, so an action that restores something in its stop leaves
    // the node as it is in those cases.
    const Row rows[] = {
        {"finishing", [this](Node*, Action*) { frames(61); }, true},
        {"stopAction", [](Node* n, Action* a) { n->stopAction(a); }, true},
        {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(3); }, true},
        {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }, false},
        {"removeFromParent", [](Node* n, Action*) { n->removeFromParent(); }, false},
        {"manager removeAllActions", [this](Node*, Action*) { manager()->removeAllActions(); }, false},
    };
    for (const Row& row : rows) {
        // All rows share one log, so a stop line left from the previous row would make this one
        // look stopped.
        log.clear();
        Node* node = addNode();
        auto* probe = Probe::create(1, "p", &log, &frame);
        probe->setTag(3);
        node->runAction(probe);
        frames(1);
        row.end(node, probe);
        bool stopped = std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.ends_with("p:stop");
        });
        EXPECT_EQ(stopped, row.stopped) << row.how;
        EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u) << row.how;
        EXPECT_TRUE(manager()->validate()) << row.how;
    }
}

TEST_F(ActionTest, TheNodeHoldsItsRunningActions)
{
    Node* node = addNode();
    RefPtr<Action> action = DelayTime::create(0.5f);
    // Taken before running, when both this RefPtr and the pool hold the action. Comparing with
    // before + 1 checks the node's share without depending on the pool.
    unsigned before = action->getReferenceCount();
    node->runAction(action);
    EXPECT_EQ(action->getReferenceCount(), before + 1);
    framesUntilIdle(node);
    EXPECT_EQ(action->getReferenceCount(), 1u);  // only ours: the pool drained and the node let go
}

TEST_F(ActionTest, TheManagerKeepsANodeAliveWhileItHasActions)
{
    // Read before anything is created, so that the final comparison covers the node together with
    // its actions.
    long baseline = Ref::liveCount();
    Node* node = Node::create();
    node->runAction(RepeatForever::create(DelayTime::create(0.5f)));
    frames(2);  // the pool has drained: only the manager holds the node
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_GT(Ref::liveCount(), baseline);
    // Dropping the last action also drops the manager's hold on the node, which frees it
    // immediately, with no frame in between. The pointer must not be used after this line.
    node->stopAllActions();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(ActionTest, ANodeRemovedWithoutCleanupHoldsItsActionsUntilItIsBack)
{
    RefPtr<Node> node = addNode();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(31);
    // The move stands still at its halfway point while the node is outside the scene, yet it stays
    // counted. After the return it goes on from 30 and needs just 30 more frames, without a new
    // first step.
    node->removeFromParentAndCleanup(false);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(ActionTest, PauseHoldsTheActionsTheNodeHasNow)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // One step without time and ten frames of movement at 1 unit each put x at 10.
    frames(11);
    node->pause();
    EXPECT_TRUE(manager()->isTargetPaused(node));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // Added while the node still has paused actions: joins them paused.
    node->runAction(MoveBy::create(1, Vec2(0, 60)));
    frames(30);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    node->resume();
    // The first move goes on from 10 to 11 in this frame, while the second only takes its step
    // without time. Thirty frames later they are at 41 and 30.
    frames(1);  // the new move's first step
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 41, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(ActionTest, PauseIsNotStickyForANodeWithoutActions)
{
    Node* node = addNode();
    // The pause is kept with the node's actions in the manager. With none there is nothing to
    // mark, so the call has no effect on what is run later.
    node->pause();
    EXPECT_FALSE(manager()->isTargetPaused(node));
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    framesUntilIdle(node);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(ActionTest, ANewActionAfterThePausedOnesAreGoneRunsNormally)
{
    Node* node = addNode();
    node->runAction(DelayTime::create(5));
    node->pause();
    // Removing the paused actions also removes the paused state. The new move then ends on frame
    // 31, the normal time for 0.5 s, without a call to resume.
    node->stopAllActions();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    EXPECT_EQ(framesUntilIdle(node), 31);
}

TEST_F(ActionTest, NodeNotYetInTheSceneStartsWhenItEnters)
{
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // An action on a node outside the scene is held, and these frames do not count towards its
    // time. Once the node enters, the move still needs its first step and the full 30 frames.
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(1);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(ActionTest, AnActionStoppingItselfGoesNoFurther)
{
    Node* node = addNode();
    Action* sequence = nullptr;
    // The lambda captures the variable by reference because the pointer is assigned only after the
    // sequence has been built. Stopping it from inside must keep "b" from running in the same
    // step, while the node's other action still gets its turn.
    sequence = Sequence::create(mark("a"), CallFunc::create([&] { node->stopAction(sequence); }), mark("b"), nullptr);
    node->runAction(sequence);
    node->runAction(mark("other"));
    frames(2);
    EXPECT_THAT(log, ElementsAre("f1 a", "f1 other"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(manager()->validate());
}

TEST_F(ActionTest, StoppingAllActionsFromInsideAStep)
{
    Node* node = addNode();
    // Unlike stopping only itself, this also takes away "later", which was started but has not
    // stepped in this frame. The second frame shows that neither mark comes back.
    node->runAction(Sequence::create(mark("a"), CallFunc::create([&] { node->stopAllActions(); }), mark("b"), nullptr));
    node->runAction(mark("later"));
    frames(2);
    EXPECT_THAT(log, ElementsAre("f1 a"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(manager()->validate());
}

TEST_F(ActionTest, RemovingItsNodeWithCleanupFromInsideAStep)
{
    Node* node = addNode();
    Node* other = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
    // The removing action has one action before it and one behind it in the node's list, so the
    // manager has to cope with losing both while it steps through them. The other node must still
    // be reached in the same frame.
    node->runAction(Sequence::create(CallFunc::create([&] { node->removeFromParent(); }), mark("b"), nullptr));
    node->runAction(mark("never"));
    other->runAction(mark("other"));
    frames(3);  // the node is freed at the end of the first frame
    EXPECT_THAT(log, ElementsAre("f1 other"));
    EXPECT_EQ(manager()->getTargetCount(), 0u);
    EXPECT_TRUE(manager()->validate());
}

TEST_F(ActionTest, RemovingAnotherNodeFromInsideAStep)
{
    Node* first = addNode();
    Node* second = addNode();
    // first got its action earlier and so steps earlier. By the time the loop would reach second,
    // its entry is gone, and neither of its marks may run, not even once.
    first->runAction(CallFunc::create([&] { second->removeFromParent(); }));
    second->runAction(mark("second"));
    second->runAction(RepeatForever::create(Sequence::create(mark("forever"), nullptr)));
    frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager()->getTargetCount(), 0u);
}

// Targets step in the order they got their first action; an action added from
// inside a step steps in the same frame unless its target was already passed.
TEST_F(ActionTest, AnActionAddedDuringAStepStepsWhenTheLoopReachesIt)
{
    Node* passed = addNode();
    Node* node = addNode();
    Node* ahead = addNode();
    Node* idle = addNode();
    Node* fresh = nullptr;
    // The long delays give passed and ahead their places in the stepping order, one before and one
    // behind node. idle has no action, so it gets its place at the end, when the callback runs one
    // on it.
    passed->runAction(DelayTime::create(10));
    node->runAction(CallFunc::create([&] {
        node->runAction(mark("same node"));
        passed->runAction(mark("node passed"));
        ahead->runAction(mark("node ahead"));
        idle->runAction(mark("node without actions"));
        fresh = Node::create();
        scene->addChild(fresh);
        fresh->runAction(mark("new node"));
    }));
    ahead->runAction(DelayTime::create(10));
    frames(1);
    EXPECT_THAT(log, ElementsAre("f1 same node", "f1 node ahead", "f1 node without actions", "f1 new node"));
    // The mark on the passed node was not lost, only late: its first step comes in frame 2, as the
    // fifth line in the log.
    frames(1);
    EXPECT_EQ(log.back(), "f2 node passed");
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(manager()->validate());
}

// A callback that starts a tween on its own node every 0.1 s, each from the
// value of that moment (a filling basin): the tween's first step (elapsed 0)
// comes in the callback's own frame, so the newest tween has run 5 of the 6
// frames when the next callback reads the value.
TEST_F(ActionTest, ATweenStartedByACallbackStepsInTheCallbacksFrame)
{
    Node* node = addNode();
    node->setScale(0);
    std::vector<float> seen;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                              seen.push_back(node->getScale());
                                              // Several of these tweens overlap, each writing an
                                              // absolute scale. The newest steps last and so
                                              // decides the value: 0.1 * 5 / 30 at the second
                                              // callback, then that plus another 0.1 * 5 / 30 at
                                              // the third.
                                              node->runAction(ScaleTo::create(0.5f, node->getScale() + 0.1f));
                                          }))));
    frames(19);  // the callbacks come in frames 7, 13 and 19
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0);
    EXPECT_NEAR(seen[1], 0.1f * 5 / 30, 1e-5);
    EXPECT_NEAR(seen[2], 0.2f * 5 / 30, 1e-5);
    node->stopAllActions();
}

TEST_F(ActionTest, ACustomStartThatRunsAnotherActionOnItsTarget)
{
    // Like the game's image change: its start runs a separate sequence on the target.
    class Launch : public ActionInterval {
    public:
        Launch(EventLog* log, const int* frame) : _log(log), _frame(frame) { initWithDuration(0.5f); }
        Launch* clone() const override { return nullptr; }
        Launch* reverse() const override { return nullptr; }
        void startWithTarget(Node* target) override
        {
            ActionInterval::startWithTarget(target);
            // The callback runs after the launch itself has ended, so it gets copies of the two
            // pointers and does not capture this object.
            EventLog* log = _log;
            const int* frame = _frame;
            target->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([log, frame] {
                                                   log->push_back("f" + std::to_string(*frame) + " swap");
                                               }),
                                               nullptr));
        }

    private:
        EventLog* _log;
        const int* _frame;
    };
    Node* node = addNode();
    auto* launch = new Launch(&log, &frame);
    launch->autorelease();
    // Both marks fall on frame 46. "done" comes first because the outer sequence was started
    // before the launched one, and a node's actions step in that order.
    node->runAction(Sequence::create(DelayTime::create(0.25f), launch, mark("done"), nullptr));
    frames(60);
    // Launched at frame 16 (0.25 s), its own sequence steps from frame 16 too:
    // the swap comes in the frame the launch ends.
    EXPECT_THAT(log, ElementsAre("f46 done", "f46 swap"));
}

TEST_F(ActionTest, CustomZeroDurationActionActsOnceInASequence)
{
    class SetTag : public ActionInterval {
    public:
        explicit SetTag(int tag) : _tag(tag) { initWithDuration(0); }
        SetTag* clone() const override { return nullptr; }
        SetTag* reverse() const override { return nullptr; }
        void startWithTarget(Node* target) override
        {
            ActionInterval::startWithTarget(target);
            target->setTag(_tag);
        }
        void update(float t) override { updates.push_back(t); }
        // Collects each t received. The expected single 1 shows that a part without duration gets
        // one update and no update at 0 before it.
        std::vector<float> updates;

    private:
        int _tag;
    };
    Node* node = addNode();
    auto* setTag = new SetTag(10);
    setTag->autorelease();
    node->runAction(Sequence::create(DelayTime::create(1), setTag, DelayTime::create(1), nullptr));
    frames(60);
    EXPECT_EQ(node->getTag(), -1);
    frames(1);
    EXPECT_EQ(node->getTag(), 10);
    // Read while the sequence is still running. Once it ends, nothing here holds the action any
    // more.
    EXPECT_THAT(setTag->updates, ElementsAre(1.0f));
    // framesUntilIdle gives the fixture's frame number, not the frames it stepped itself: 61 had
    // already passed, and 2 s end on frame 121.
    EXPECT_EQ(framesUntilIdle(node), 121);
}

TEST_F(ActionTest, ManyNodesComeAndGoWithoutLosingTrack)
{
    std::vector<Node*> nodes;
    for (int i = 0; i < 200; ++i) {
        Node* node = addNode();
        // The delays range from 0 to 0.16 s, so the marks finish on different frames up to frame
        // 11, while nodes are being removed. Every third node also gets an endless move, which
        // outlasts the loop.
        node->runAction(Sequence::create(DelayTime::create(0.01f * static_cast<float>(i % 17)), mark("x"), nullptr));
        if (i % 3 == 0)
            node->runAction(RepeatForever::create(MoveBy::create(0.3f, Vec2(1, 1))));
        nodes.push_back(node);
    }
    for (int f = 0; f < 20; ++f) {
        frames(1);
        // Pass f visits the indices f, f + 20, f + 40 and so on, so after 20 passes each node has
        // been visited once and those with an even index are gone.
        for (std::size_t i = f; i < nodes.size(); i += 20)
            if (nodes[i] && i % 2 == 0) {
                nodes[i]->removeFromParent();
                // Removal can free the node, so the slot is cleared and the final count skips it.
                nodes[i] = nullptr;
            }
        ASSERT_TRUE(manager()->validate());
    }
    std::size_t forever = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] && i % 3 == 0)
            ++forever;
    // By now the delayed marks have ended. What remains is one endless move for each odd index
    // divisible by 3, from 3 to 195, which is 33.
    EXPECT_EQ(manager()->getNumberOfRunningActions(), forever);
}

} // namespace
} // namespace lumen::action_testing

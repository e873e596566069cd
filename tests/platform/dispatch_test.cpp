// Event dispatcher: delivery order, claiming and swallowing, the enabled
// switch, pausing and removal, changes during dispatch, keys and tilt.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/layer.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// What one listener does with a began, and what it saw.
struct Probe {
    // Written before the dot in each journal entry, so "front" gives "front.began".
    std::string name;
    // The value onTouchBegan returns: true claims the touch, and only a claimant is sent its moves
    // and its end.
    bool claims = false;
    // Swallowing takes effect only together with a claim. A listener that swallows but declines
    // still lets the began through to those behind it.
    bool swallows = false;
};

} // namespace

// Fixture for the tests below. Its listeners append "name.phase" strings to one shared journal, so
// comparing the journal with a list checks both who was called and in which order.
class DispatchTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The nodes of a test hang under this scene, and it has to be the running one before
        // touches are sent.
        scene = run(Scene::create());
    }

    // Adds a named child. z orders it among its siblings, while globalZ outranks the tree order
    // altogether when it differs between nodes. The parent is set last, after the name and the
    // global z.
    Node* node(Node* parent, const std::string& name, int z = 0, float globalZ = 0)
    {
        Node* n = Node::create();
        n->setName(name);
        n->setGlobalZOrder(globalZ);
        parent->addChild(n, z);
        return n;
    }

    // Registers a listener that journals all four touch phases and answers began with
    // probe.claims. Its place in the order comes from where n stands in the scene graph, not from
    // when it was registered.
    EventListenerTouchOneByOne* listen(Node* n, const Probe& probe)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(probe.swallows);
        // Copied so that the closures own their values: the short form below passes a temporary
        // Probe, which is gone by the time a touch arrives.
        std::string name = probe.name;
        bool claims = probe.claims;
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ".began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + ".cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }

    // Short form that journals under the node's own name and never swallows.
    EventListenerTouchOneByOne* listen(Node* n, bool claims = false) { return listen(n, {n->getName(), claims}); }

    // Registers a listener ordered by number instead of by node. It journals began only, so a
    // claim made through it leaves no moved or ended entry.
    EventListenerTouchOneByOne* listenFixed(const std::string& name, int priority, bool claims = false)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ".began");
            return claims;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }

    // One complete touch moving right from x 100 through 110 to 120. A claimant journals three
    // entries for it, a listener that declines just its began.
    void gesture()
    {
        touchDown(Vec2(100, 100));
        touchMove(Vec2(110, 100));
        touchUp(Vec2(120, 100));
    }

    Scene* scene = nullptr;
    // Grows in call order for the whole test. Tests that check a second round clear it in between.
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

// The siblings share z 0, so arrival decides: the one added last is drawn on top and hears the
// touch first. All three decline, which lets the began travel the whole way down.
TEST_F(DispatchTest, LaterSiblingsComeFirst)
{
    listen(node(scene, "first"));
    listen(node(scene, "second"));
    listen(node(scene, "third"));
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"third.began", "second.began", "first.began"}));
}

TEST_F(DispatchTest, ChildrenInFrontComeBeforeTheirParentAndChildrenBehindAfter)
{
    Node* parent = node(scene, "parent");
    listen(parent);
    // A negative local z draws this child before its parent, which puts its listener after the
    // parent's. At z 0 a child already counts as in front of the parent.
    listen(node(parent, "behind", -1));
    listen(node(parent, "level", 0));
    listen(node(parent, "front", 3));
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"front.began", "level.began", "parent.began", "behind.began"}));
}

TEST_F(DispatchTest, HigherLocalZSiblingComesFirstWhateverItsArrival)
{
    // Added first on purpose. If arrival decided, "bottom" would lead.
    listen(node(scene, "top", 10));
    listen(node(scene, "bottom", 0));
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"top.began", "bottom.began"}));
}

TEST_F(DispatchTest, GlobalZComesBeforeTreeOrder)
{
    listen(node(scene, "raised", 0, 500));
    // Local z 5 beats its siblings, but its global z is 0, so both nodes at 500 still come before
    // it.
    listen(node(scene, "later", 5));
    // The holder's local z of -3 draws its whole subtree before "raised" at 0. That tree order
    // settles the tie between the two nodes that share global z 500.
    Node* deep = node(node(scene, "holder", -3), "deepRaised", 0, 500);
    listen(deep);
    touchDown(Vec2(1, 1));
    // Among global z 500 the later drawn (raised) is in front.
    EXPECT_EQ(journal, (Journal{"raised.began", "deepRaised.began", "later.began"}));
}

TEST_F(DispatchTest, FixedPrioritiesWrapTheSceneGraph)
{
    // Registered out of order on purpose. Fixed priorities run in ascending order, with negative
    // ones before the scene graph and positive ones after it: -10, -1, graph, 5.
    listenFixed("after", 5);
    listen(node(scene, "graph"));
    listenFixed("before", -10);
    listenFixed("justBefore", -1);
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"before.began", "justBefore.began", "graph.began", "after.began"}));
}

// One row of the claiming table: how the two listeners behave, and the full journal one gesture
// must leave.
struct ClaimCase {
    const char* name;
    Probe front, back;
    Journal expected;
};

// A case as a test line names it.
void PrintTo(const ClaimCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// Adds the table parameter to the fixture, so each row runs with a fresh scene and an empty
// journal.
class ClaimingTest : public DispatchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimingTest, OnlyClaimantsSeeTheRestAndASwallowStopsTheBegan)
{
    const ClaimCase& c = GetParam();
    // The back node is added first, so the front one is the later sibling and hears each event
    // first.
    Node* backNode = node(scene, "back");
    Node* frontNode = node(scene, "front");
    listen(backNode, c.back);
    listen(frontNode, c.front);
    gesture();
    EXPECT_EQ(journal, c.expected);
}

// The rows vary claiming and swallowing for both listeners. When both claim, each phase goes to
// front and then back before the next phase starts. The lambda at the end turns the row name into
// the test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ClaimingTest,
    ::testing::Values(
        ClaimCase{"nobody_claims", {"front", false, false}, {"back", false, false}, {"front.began", "back.began"}},
        ClaimCase{"front_claims_without_swallowing",
                  {"front", true, false},
                  {"back", false, false},
                  {"front.began", "back.began", "front.moved", "front.ended"}},
        ClaimCase{"front_claims_and_swallows",
                  {"front", true, true},
                  {"back", true, false},
                  {"front.began", "front.moved", "front.ended"}},
        ClaimCase{"a_swallower_that_does_not_claim_lets_it_through",
                  {"front", false, true},
                  {"back", true, false},
                  {"front.began", "back.began", "back.moved", "back.ended"}},
        ClaimCase{"both_claim",
                  {"front", true, false},
                  {"back", true, false},
                  {"front.began", "back.began", "front.moved", "back.moved", "front.ended", "back.ended"}},
        ClaimCase{"back_swallows_only_what_reaches_it",
                  {"front", true, false},
                  {"back", true, true},
                  {"front.began", "back.began", "front.moved", "back.moved", "front.ended", "back.ended"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, SwallowCanBeSwitchedOnLater)
{
    listen(node(scene, "back"), true);
    auto* front = listen(node(scene, "front"), true);
    // Set after registration, so the dispatcher has to read the flag when the touch arrives. The
    // back listener would claim too, but the began no longer reaches it.
    front->setSwallowTouches(true);
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"front.began"}));
}

TEST_F(DispatchTest, DisabledListenersGetNothingAndHiddenNodesStillGetTouches)
{
    Node* hidden = node(scene, "hidden");
    // Visibility does not filter touches. A listener that should ignore them on a hidden node has
    // to check that itself.
    hidden->setVisible(false);
    listen(hidden);
    // This node is the later sibling, so its entry would come first if the enabled flag were
    // ignored.
    auto* off = listen(node(scene, "off"));
    off->setEnabled(false);
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"hidden.began"}));
}

TEST_F(DispatchTest, ListenersPauseWithTheirNodeAndGoAtCleanup)
{
    Node* n = node(scene, "n");
    listen(n);
    // Pausing the node silences its listener but keeps it registered, which is why resume alone is
    // enough to hear the next touch.
    n->pause();
    touchDown(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    n->resume();
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"n.began"}));
    // Removal with cleanup also unregisters the node's listeners, so the count drops to zero
    // without an explicit call.
    n->removeFromParent();
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
    EXPECT_TRUE(dispatcher()->validate());
}

TEST_F(DispatchTest, ANodeRemovedWithoutCleanupHearsNothingUntilItIsBack)
{
    Node* n = node(scene, "n");
    listen(n);
    // Keeps the node alive while it has no parent, so that it can be added again below.
    RefPtr<Node> hold(n);
    n->removeFromParentAndCleanup(false);
    touchDown(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    // Coming back into the running scene is enough to wake the listener. It was never registered a
    // second time.
    scene->addChild(n);
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"n.began"}));
}

TEST_F(DispatchTest, RemovingListenersDuringDispatchIsSafeAndTakesEffectAtOnce)
{
    Node* a = node(scene, "a");
    Node* b = node(scene, "b");
    listen(a);
    auto* lb = EventListenerTouchOneByOne::create();
    // b is the later sibling, so this runs before a's listener. It removes both while the
    // dispatcher is still walking through them.
    lb->onTouchBegan = [this, a, &lb](Touch*, Event*) {
        journal.push_back("b.began");
        // The closure goes on to use its captures after this call, so the listener has to outlive
        // its own removal until the callback returns.
        dispatcher()->removeEventListener(lb); // itself
        a->removeFromParent();                 // and the one behind
        // A claim by a listener that has just removed itself must not count, or the touchUp below
        // would add "b.ended".
        return true;
    };
    lb->onTouchEnded = [this](Touch*, Event*) { journal.push_back("b.ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    touchDown(Vec2(1, 1));
    touchUp(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"b.began"}));
    EXPECT_TRUE(dispatcher()->validate());
}

TEST_F(DispatchTest, ListenersAddedDuringDispatchHearTheNextEvent)
{
    Node* a = node(scene, "a");
    Node* b = node(scene, "b");
    auto* adder = EventListenerTouchOneByOne::create();
    // The new listener belongs to a, which lies behind b. The running event would still get to it
    // if additions took effect at once, so its absence from the first journal is the proof that
    // they wait.
    adder->onTouchBegan = [this, a](Touch*, Event*) {
        journal.push_back("adder.began");
        // Keeps a to a single listener although this callback runs for both touches.
        if (dispatcher()->getListenersForTarget(a).empty())
            listen(a);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, b);
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"adder.began"}));
    journal.clear();
    touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"adder.began", "a.began"}));
}

TEST_F(DispatchTest, WhileOffNothingIsDeliveredAndNothingIsKeptForLater)
{
    listen(node(scene, "n"), true);
    dispatcher()->setEnabled(false);
    gesture();
    back();
    EXPECT_TRUE(journal.empty());
    dispatcher()->setEnabled(true);
    // Gives events that were held back a chance to arrive. The journal must stay empty, because
    // input sent while off is dropped and not queued.
    advance(2);
    EXPECT_TRUE(journal.empty());
    gesture();
    EXPECT_EQ(journal, (Journal{"n.began", "n.moved", "n.ended"}));
}

TEST_F(DispatchTest, TheFlagIsReadWhenEachEventStarts)
{
    // The began switches input off: the end queued in the same frame is dropped.
    auto* l = listen(node(scene, "n"), true);
    // Replaces only the began callback. The logging onTouchEnded from listen stays, so a delivered
    // end would show up as "n.ended".
    l->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("n.began");
        dispatcher()->setEnabled(false);
        return true;
    };
    // Queues the began and the end together, so the flag changes between two events of the same
    // frame.
    tap(Vec2(5, 5));
    EXPECT_EQ(journal, (Journal{"n.began"}));
}

TEST_F(DispatchTest, TheEnabledObserverFiresOnRealChangesOnly)
{
    std::vector<bool> changes;
    dispatcher()->setEnabledObserver([&](bool on) { changes.push_back(on); });
    // The dispatcher starts enabled, so this call changes nothing and is not reported. Of the four
    // calls, only the second and the last flip the state, giving false, true.
    dispatcher()->setEnabled(true);
    dispatcher()->setEnabled(false);
    dispatcher()->setEnabled(false);
    dispatcher()->setEnabled(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(DispatchTest, ATouchCarriesItsLocationsAndId)
{
    std::vector<Touch*> seen;
    Vec2 start, previous, location, view;
    int id = -1;
    auto* l = EventListenerTouchOneByOne::create();
    // Without this claim the moves below would never reach onTouchMoved.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Overwrites the values on each move, so the checks see the second one: previous is where the
    // first move ended, while start still holds the began position.
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
        view = t->getLocationInView();
        id = t->getID();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node(scene, "n"));
    touchDown(Vec2(100, 700), 3);
    touchMove(Vec2(150, 650), 3);
    touchMove(Vec2(200, 600), 3);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(start, Vec2(100, 700));
    EXPECT_EQ(previous, Vec2(150, 650));
    EXPECT_EQ(location, Vec2(200, 600));
    EXPECT_EQ(view, Vec2(200, 168)); // window pixels, y down
}

TEST_F(DispatchTest, TheGlViewConvertsWindowPixelsToDesignSpace)
{
    GLView* view = Director::getInstance()->getOpenGLView();
    // Twice the 1024 by 768 design size, so each design unit covers two pixels. Window y runs down
    // and design y up: design (512, 384) becomes x 512 * 2 = 1024 and y (768 - 384) * 2 = 768.
    view->setFrameSize(2048, 1536);
    EXPECT_EQ(view->convertViewToGL(Vec2(0, 0)), Vec2(0, 768));
    EXPECT_EQ(view->convertViewToGL(Vec2(2048, 1536)), Vec2(1024, 0));
    EXPECT_EQ(view->convertGLToView(Vec2(512, 384)), Vec2(1024, 768));
}

TEST_F(DispatchTest, TheBackKeyReachesKeyboardListenersInOrder)
{
    class KeyLayer : public Layer {
    public:
        // A local class cannot reach the fixture's members, so it gets a pointer to the journal.
        // It must be set before a key arrives.
        std::vector<std::string>* journal = nullptr;
        void onKeyPressed(EventKeyboard::KeyCode code, Event*) override
        {
            if (code == EventKeyboard::KeyCode::KEY_BACK)
                journal->push_back("layer.pressed");
        }
        void onKeyReleased(EventKeyboard::KeyCode code, Event*) override
        {
            if (code == EventKeyboard::KeyCode::KEY_BACK)
                journal->push_back("layer.released");
        }
    };
    auto* layer = new KeyLayer();
    layer->init();
    layer->autorelease();
    layer->journal = &journal;
    scene->addChild(layer);
    layer->setKeyboardEnabled(true);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    // Sits on a child in front of the layer, so it hears the release first. It has no pressed
    // callback, and the press simply goes on to the layer. Keys are not claimed: both get the
    // release.
    auto* front = EventListenerKeyboard::create();
    front->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { journal.push_back("front.released"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(front, node(layer, "front", 1));
    back();
    EXPECT_EQ(journal, (Journal{"layer.pressed", "front.released", "layer.released"}));
    journal.clear();
    // Silences the layer's own listener only. The one on its child stays registered.
    layer->setKeyboardEnabled(false);
    back();
    EXPECT_EQ(journal, (Journal{"front.released"}));
}

TEST_F(DispatchTest, TiltReachesListenersOnlyWhileTheAccelerometerIsOn)
{
    int tilts = 0;
    double lastX = 0;
    auto* l = EventListenerAcceleration::create([&](Acceleration* acc, Event*) {
        ++tilts;
        lastX = acc->x;
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node(scene, "n"));
    // Sent while the accelerometer is off. It is dropped rather than stored, so after the second
    // tilt the count is 1 and not 2.
    tilt(0.5, 0, 0);
    EXPECT_EQ(tilts, 0);
    Device::setAccelerometerEnabled(true);
    tilt(0.25, 0, 0);
    EXPECT_EQ(tilts, 1);
    EXPECT_DOUBLE_EQ(lastX, 0.25);
}

TEST_F(DispatchTest, AReusedTouchIdStartsWithNoClaimants)
{
    // Claims the first touch, which leaves its id among the listener's claimed touches.
    auto* l = listen(node(scene, "n"), true);
    l->setEnabled(true);
    touchDown(Vec2(1, 1));
    l->setEnabled(false); // the end never reaches it
    touchUp(Vec2(1, 1));
    l->setEnabled(true);
    // The new began declines, but the logging onTouchMoved stays in place. If the claim from the
    // first touch survived, the move below would add "n.moved".
    l->onTouchBegan = [this](Touch*, Event*) {
        journal.push_back("n.declines");
        return false;
    };
    journal.clear();
    touchDown(Vec2(1, 1));
    touchMove(Vec2(2, 2));
    EXPECT_EQ(journal, (Journal{"n.declines"}));
    // The new began has to clear the old claim, since the end that would normally do so was
    // missed.
    EXPECT_TRUE(l->claimedTouches.empty());
}

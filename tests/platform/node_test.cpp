// Scene graph: child order, tags and names, removal, life cycle, geometry.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/layer.h"
#include "platform/renderer.h"
#include "platform/scheduler.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// A node that records its life-cycle calls into a shared journal.
class JournalNode : public Node {
public:
    // The node comes back autoreleased: it has to be given a parent or held by a RefPtr before the
    // pool drains. The journal is set before that, since the life-cycle methods use it without a
    // null check.
    static JournalNode* create(std::vector<std::string>* journal, const std::string& name)
    {
        auto* n = new JournalNode();
        n->init();
        n->_journal = journal;
        n->setName(name);
        n->autorelease();
        return n;
    }
    // The base call enters the children first, so a child's entry precedes its parent's. The hook
    // comes last, when this node has already entered and been recorded.
    void onEnter() override
    {
        Node::onEnter();
        _journal->push_back(getName() + ".enter");
        if (onEnterHook)
            onEnterHook(this);
    }
    void onExit() override
    {
        Node::onExit();
        _journal->push_back(getName() + ".exit");
    }
    void cleanup() override
    {
        Node::cleanup();
        _journal->push_back(getName() + ".cleanup");
    }
    // Records the order of drawing and submits nothing.
    void draw(Renderer*, const AffineTransform&) override { _journal->push_back(getName() + ".draw"); }
    // Reports the end of the node through a flag, because the pointer itself can't be inspected
    // once the node is gone. The flag must outlive the node.
    ~JournalNode() override
    {
        if (destroyed)
            *destroyed = true;
    }
    std::function<void(JournalNode*)> onEnterHook;
    bool* destroyed = nullptr;

private:
    // Not owned; the vector must outlive the node, whose exit and cleanup may come late in a test.
    std::vector<std::string>* _journal = nullptr;
};

// Keeps the order of the list, so one comparison checks both the membership and the order of the
// children.
std::vector<std::string> namesOf(const std::vector<Node*>& nodes)
{
    std::vector<std::string> names;
    for (Node* n : nodes)
        names.push_back(n->getName());
    return names;
}

// Lets visit() run where only the order of draw() calls matters.
class NullRenderer : public Renderer {
public:
    void addTriangles(float, Texture2D*, const BlendFunc&, const Vertex*, int, const uint16_t*, int) override {}
};

} // namespace

class SceneGraphTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The scene is already running, so a node added to it enters at once.
        scene = run(Scene::create());
    }
    // The scene owns the returned node, so the raw pointer is good until the node is removed.
    Node* named(const std::string& name, int z = 0)
    {
        Node* n = Node::create();
        n->setName(name);
        scene->addChild(n, z);
        return n;
    }
    Scene* scene = nullptr;
    std::vector<std::string> journal; // outlives the nodes that write to it
};

TEST_F(SceneGraphTest, ChildrenAreOrderedByLocalZThenArrival)
{
    named("a", 1);
    named("b", -1);
    named("c", 0);
    named("d", 1);
    named("e", 0);
    // Sorted by z: "b" at -1, then "c" and "e" at 0, then "a" and "d" at 1, with equals in the
    // order they were added.
    EXPECT_EQ(namesOf(scene->getChildren()), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
    EXPECT_TRUE(scene->validate());
}

TEST_F(SceneGraphTest, ReorderingMovesAChildBehindItsNewEquals)
{
    Node* a = named("a", 0);
    named("b", 0);
    named("c", 1);
    // "a" was added before "c", yet it joins z 1 as the newcomer and goes behind it. Keeping its
    // first arrival rank would give b, a, c.
    a->setLocalZOrder(1);
    EXPECT_EQ(namesOf(scene->getChildren()), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(scene->validate());
}

TEST_F(SceneGraphTest, TagsDefaultToMinusOneAndFindChildrenByTagAndName)
{
    Node* plain = named("plain");
    EXPECT_EQ(plain->getTag(), -1);
    Node* tagged = Node::create();
    // The third argument can be a tag, as here, or a name, as below.
    scene->addChild(tagged, 5, 2373);
    Node* byName = Node::create();
    scene->addChild(byName, 0, std::string("popup"));
    EXPECT_EQ(scene->getChildByTag(2373), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 5);
    EXPECT_EQ(scene->getChildByName("popup"), byName);
    EXPECT_EQ(scene->getChildByTag(999), nullptr);
    scene->removeChildByTag(2373);
    EXPECT_EQ(scene->getChildByTag(2373), nullptr);
}

TEST_F(SceneGraphTest, RemovalWithCleanupDropsTimersButWithoutCleanupKeepsThem)
{
    int cleaned = 0, kept = 0;
    Node* a = named("a");
    Node* b = named("b");
    a->schedule([&](float) { ++cleaned; }, "tick");
    b->schedule([&](float) { ++kept; }, "tick");
    // Removal drops the scene's reference, and both nodes are used afterwards, so the test has to
    // hold them itself.
    RefPtr<Node> holdA(a), holdB(b);
    a->removeFromParentAndCleanup(true);
    b->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_TRUE(b->isScheduled("tick"));
    EXPECT_FALSE(b->isRunning());
    advance(3);
    EXPECT_EQ(cleaned, 0);
    EXPECT_EQ(kept, 0); // paused while out of the tree
    // Returning to the running scene resumes the kept timer. It counts 3 for the next three frames
    // and does not catch up on those it missed.
    scene->addChild(b);
    advance(3);
    EXPECT_EQ(kept, 3);
}

TEST_F(SceneGraphTest, LifeCycleRunsOnEnterExitAndCleanupRecursively)
{
    JournalNode* parent = JournalNode::create(&journal, "parent");
    parent->addChild(JournalNode::create(&journal, "child"));
    scene->addChild(parent);
    // Nothing enters while the parent is outside the scene; adding it then brings in the whole
    // subtree, child first.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.enter", "parent.enter"}));
    journal.clear();
    parent->removeFromParent();
    // The whole subtree exits before any cleanup starts, so a cleanup can rely on its node having
    // stopped running.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.exit", "parent.exit", "child.cleanup", "parent.cleanup"}));
}

TEST_F(SceneGraphTest, AChildMayRemoveASiblingWhileTheParentEntersThem)
{
    Node* holder = Node::create();
    JournalNode* first = JournalNode::create(&journal, "first");
    JournalNode* second = JournalNode::create(&journal, "second");
    bool secondFreed = false;
    second->destroyed = &secondFreed;
    // Runs while the holder is still going through its children, and takes out one that has not
    // been reached. The walk must neither enter the removed node nor trip over the shortened list.
    first->onEnterHook = [second](JournalNode*) { second->removeFromParent(); };
    holder->addChild(first);
    holder->addChild(second);
    scene->addChild(holder);
    // Gives the autorelease pool a chance to drain; until then it may still hold the removed node.
    advance(1);
    EXPECT_TRUE(secondFreed);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second.enter"), 0);
    EXPECT_TRUE(scene->validate());
}

TEST_F(SceneGraphTest, ANodeMayRemoveItselfFromItsOwnTimer)
{
    JournalNode* node = JournalNode::create(&journal, "self");
    bool freed = false;
    node->destroyed = &freed;
    int otherRuns = 0;
    // Both timers are set before the node enters the scene and fall due in the same frame. This
    // one is registered first, so removing the node has to cancel the other in the middle of the
    // scheduler's pass.
    node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.0f, "leave");
    node->schedule([&](float) { ++otherRuns; }, "other");
    scene->addChild(node);
    advance(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(otherRuns, 0); // registered later: never ran after its node went
    advance(2);
    EXPECT_EQ(otherRuns, 0);
    // Timers were dropped during a pass, so the scheduler's own records are checked too.
    EXPECT_TRUE(Director::getInstance()->getScheduler()->validate());
}

TEST_F(SceneGraphTest, RemoveAllChildrenIsSafeWhenAnExitRemovesASibling)
{
    // Removes a sibling from the parent that is being emptied, changing the child list while it is
    // in use.
    class Remover : public Node {
    public:
        Node* victim = nullptr;
        void onExit() override
        {
            Node::onExit();
            if (victim)
                victim->removeFromParent();
        }
    };
    auto* remover = new Remover();
    remover->init();
    remover->autorelease();
    Node* victim = Node::create();
    remover->victim = victim;
    // Added ahead of the victim at the same z, so a forward walk still has the victim to come when
    // this node exits.
    scene->addChild(remover);
    scene->addChild(victim);
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(scene->validate());
}

TEST_F(SceneGraphTest, VisitDrawsNegativeChildrenThenSelfThenTheRest)
{
    JournalNode* parent = JournalNode::create(&journal, "parent");
    parent->addChild(JournalNode::create(&journal, "front"), 1);
    parent->addChild(JournalNode::create(&journal, "back"), -1);
    parent->addChild(JournalNode::create(&journal, "level"), 0);
    JournalNode* hidden = JournalNode::create(&journal, "hidden");
    // Visibility is tested by absence: "hidden.draw" must not show up in the journal.
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    scene->addChild(parent);
    // Adding the parent wrote enter entries, which would otherwise precede the draws.
    journal.clear();
    NullRenderer renderer;
    scene->visit(&renderer, AffineTransform::IDENTITY);
    // Children below z 0 come before the parent's own draw. A child at exactly 0 comes after it,
    // so "level" follows "parent".
    EXPECT_EQ(journal, (std::vector<std::string>{"back.draw", "parent.draw", "level.draw", "front.draw"}));
}

TEST_F(SceneGraphTest, OpacityIsReadBackExactlyAndDoesNotCascade)
{
    Node* parent = named("parent");
    Node* child = Node::create();
    parent->addChild(child);
    // The value must return unchanged, so storage that rounds through another scale could show up
    // as an off-by-one.
    for (int value : {254, 250, 125, 0, 255}) {
        parent->setOpacity(static_cast<uint8_t>(value));
        EXPECT_EQ(parent->getOpacity(), value);
        EXPECT_EQ(child->getOpacity(), 255);
    }
}

TEST_F(SceneGraphTest, UniformScaleGetterReturnsXWhenTheyDiffer)
{
    Node* n = named("n");
    n->setScale(0.8f, 1.2f);
    EXPECT_FLOAT_EQ(n->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.2f);
}

// ---- geometry ----------------------------------------------------------------------

struct BoxCase {
    // Serves as failure text and, with punctuation replaced, as the test name, so it must be set
    // and unique.
    const char* name;
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    float rotation;
    float skewX;
    // When true, the position places the lower left corner instead of the anchor, but scaling and
    // rotation still turn about the anchor.
    bool ignoreAnchor;
    Rect expected;
};

// A case as a test line names it.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// Needs no scene: the box is worked out in the parent's space from the node's own properties.
class BoundingBoxTest : public HarnessTest, public ::testing::WithParamInterface<BoxCase> {};

// With X scale -2, width 100 and anchor 50 at x 200, the edges land at 200 + 100 = 300 and 200 -
// 100 = 100, so the box must reorder them. For the squeezed layer the left edge is 512 + 0.8 * (0
// - 512) = 102.4. Turning 90 clockwise sends (x, y) to (y, -x), so a 100 x 50 box about its corner
// reaches down to -100.
TEST_P(BoundingBoxTest, IsTheAxisAlignedBoxOfTheContentInTheParentsSpace)
{
    const BoxCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setSkewX(c.skewX);
    n->addChild(Node::create()); // children are not part of the box
    // Far larger than any case, so a box that took children in would fail at once.
    n->getChildren()[0]->setContentSize(Size(5000, 5000));
    Rect box = n->getBoundingBox();
    // The tolerance absorbs float rounding from the sines and cosines of the rotated cases.
    EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3) << c.name;
    EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3) << c.name;
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.name;
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.name;
}

// Worked by hand: x' = position + scale * (x - anchor) (rotated where given).
INSTANTIATE_TEST_SUITE_P(
    Geometry, BoundingBoxTest,
    ::testing::Values(
        BoxCase{"centred anchor", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, 0, false, {150, 75, 100, 50}},
        BoxCase{"lower-left anchor, scale 2", {100, 50}, {0, 0}, {10, 20}, 2, 2, 0, 0, false, {10, 20, 200, 100}},
        BoxCase{"upper-right anchor", {100, 50}, {1, 1}, {200, 100}, 1, 1, 0, 0, false, {100, 50, 100, 50}},
        BoxCase{"negative X scale mirrors about the anchor", {100, 50}, {0.5f, 0.5f}, {200, 100}, -2, 1, 0, 0,
                false, {100, 75, 200, 50}},
        BoxCase{"negative scale with a corner anchor", {100, 50}, {0, 0}, {200, 100}, -1, -1, 0, 0, false,
                {100, 50, 100, 50}},
        BoxCase{"rotation 90 swaps the sides", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 90, 0, false,
                {175, 50, 50, 100}},
        BoxCase{"rotation 90 clockwise about a corner", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, 0, false,
                {0, -100, 50, 100}},
        BoxCase{"rotation 45 of a square", {100, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45, 0, false,
                {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
        BoxCase{"scale 0 collapses to the position", {100, 50}, {0.5f, 0.5f}, {200, 100}, 0, 0, 0, 0, false,
                {200, 100, 0, 0}},
        BoxCase{"skew X 45 leans the top right", {100, 100}, {0, 0}, {0, 0}, 1, 1, 0, 45, false, {0, 0, 200, 100}},
        BoxCase{"layer squeezed to X 0.8 stays centred", {1024, 768}, {0.5f, 0.5f}, {0, 0}, 0.8f, 1, 0, 0, true,
                {102.4f, 0, 819.2f, 768}},
        BoxCase{"squeezed layer moved left by 44", {1024, 768}, {0.5f, 0.5f}, {-44, 0}, 0.8f, 1, 0, 0, true,
                {58.4f, 0, 819.2f, 768}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) {
        std::string name = info.param.name;
        // Test names allow no spaces or commas: "upper-right anchor" becomes "upper_right_anchor".
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(SceneGraphTest, LayersAndScenesFillTheWindowAndTurnAboutItsCentre)
{
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // The casts give both pointers one type, which the braced list needs.
    for (Node* n : {static_cast<Node*>(scene), static_cast<Node*>(layer)}) {
        EXPECT_EQ(n->getContentSize(), Size(1024, 768));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(n->getPosition(), Vec2::ZERO);
    }
    layer->setRotation(180);
    // Half a turn about (512, 384) sends the lower left corner to the upper right one.
    Vec2 corner = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 1024, 1e-3);
    EXPECT_NEAR(corner.y, 768, 1e-3);
}

TEST_F(SceneGraphTest, WorldAndNodeConversionsGoThroughTheWholeParentChain)
{
    Layer* layer = Layer::create();
    layer->setScaleX(0.8f);
    scene->addChild(layer);
    Node* child = Node::create();
    child->setPosition(100, 100);
    child->setScale(2);
    layer->addChild(child);
    // The child maps (10, 5) to (100 + 2 * 10, 100 + 2 * 5) = (120, 110). The layer then squeezes
    // x about 512, giving 512 + 0.8 * (120 - 512) = 198.4, and leaves y at 110.
    Vec2 world = child->convertToWorldSpace(Vec2(10, 5));
    EXPECT_NEAR(world.x, 512 + 0.8f * (100 + 20 - 512), 1e-3); // 198.4
    EXPECT_NEAR(world.y, 110, 1e-3);
    // The way back must undo both transforms and return the starting point.
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
    // Measured from the anchor, which for this node without a size is its position: 512 + 0.8 *
    // (100 - 512) = 182.4.
    Vec2 ar = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(ar.x, 512 + 0.8f * (100 - 512), 1e-3);
}

TEST_F(SceneGraphTest, ConversionsUnderALayerAtScaleZeroDoNotCrash)
{
    Layer* layer = Layer::create();
    // Scale 0 makes the layer's transform impossible to invert, which is what the conversions to
    // node space below depend on.
    layer->setScale(0);
    scene->addChild(layer);
    Node* child = Node::create();
    child->setPosition(300, 200);
    layer->addChild(child);
    // Everything under the layer collapses onto the window centre.
    Vec2 world = child->convertToWorldSpace(Vec2(40, 40));
    EXPECT_NEAR(world.x, 512, 1e-3);
    EXPECT_NEAR(world.y, 384, 1e-3);
    Vec2 local = child->convertToNodeSpace(Vec2(100, 100));
    // No exact value is expected, since no single local point matches. The result only has to be
    // finite, not infinity or NaN.
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
    Vec2 ar = child->convertToNodeSpaceAR(Vec2(512, 384));
    EXPECT_TRUE(std::isfinite(ar.x) && std::isfinite(ar.y));
    EXPECT_EQ(layer->getBoundingBox().size, Size(0, 0));
}

TEST_F(SceneGraphTest, UserObjectIsRetainedWithTheNode)
{
    Node* holder = named("holder");
    Node* object = Node::create();
    // The object is not a child, so this reference alone has to keep it alive.
    holder->setUserObject(object);
    advance(1); // the pool drains; only the holder keeps the object
    // The pool has let go of the creation reference, which leaves the holder's. Had the holder not
    // retained it, the object would already be gone.
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(holder->getUserObject(), object);
}

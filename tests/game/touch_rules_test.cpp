// The touch rules every scene's binding keeps: a dragged thing follows the one
// finger that took it, a lock while it is held ends the drag once, and a
// cancelled touch ends like a lift.
#include <string>
#include <vector>

#include "common/TouchBinding.h"
#include "harness/harness.h"
#include "platform/layer.h"

namespace {

using namespace lumen;
using plumtuft::test::HarnessTest;
using Journal = std::vector<std::string>;

// A layer that takes hold of its thing on a touch began left of x 500.
class Holder : public Layer {
public:
    static Holder* create(Journal* journal, bool swallow)
    {
        auto* layer = new Holder();
        layer->init();
        layer->autorelease();
        layer->_journal = journal;
        BindTouches(layer, swallow, {[layer] { return layer->Held; }});
        return layer;
    }
    bool onTouchesBegan(Touch* touch, Event*)
    {
        note("began", touch);
        Held = Held || touch->getLocation().x < 500;
        return true;
    }
    void onTouchesMoved(Touch* touch, Event*) { note("moved", touch); }
    void onTouchesEnded(Touch* touch, Event*)
    {
        note("ended", touch);
        Held = false;
    }
    bool Held = false;

private:
    void note(const char* phase, Touch* touch)
    {
        _journal->push_back(std::string(phase) + "(" + std::to_string(touch->getID()) + ")@" +
                            std::to_string(int(touch->getLocation().x)));
    }
    Journal* _journal = nullptr;
};

class TouchRulesTest : public HarnessTest {
public:
    // The holder over a layer that claims every touch and notes its begans.
    void build(bool swallow)
    {
        scene = run(Scene::create());
        Node* below = Node::create();
        scene->addChild(below);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            journal.push_back("below.began(" + std::to_string(touch->getID()) + ")");
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        holder = Holder::create(&journal, swallow);
        scene->addChild(holder);
    }
    Scene* scene = nullptr;
    Holder* holder = nullptr;
    Journal journal;
};

// What happens while finger 0 holds the thing (it went down at x 100 and moved to x 200).
struct RuleCase {
    const char* name;
    bool swallow;
    void (*whileHeld)(TouchRulesTest&);
    Journal expected;  // from the moment the thing was held
    bool heldAfter;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class TouchRuleTest : public TouchRulesTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TouchRuleTest, WhileAThingIsHeld)
{
    const RuleCase& c = GetParam();
    build(c.swallow);
    touchDown(Vec2(100, 300), 0);
    touchMove(Vec2(200, 300), 0);
    ASSERT_TRUE(holder->Held);
    journal.clear();
    c.whileHeld(*this);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(holder->Held, c.heldAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Binding, TouchRuleTest,
    ::testing::Values(
        // A second finger passes on to the layer below and is never heard, even
        // on the thing's side of the screen; the first finger still drags.
        RuleCase{"SecondFinger", false,
                 [](TouchRulesTest& t) {
                     t.touchDown(Vec2(300, 300), 1);
                     t.touchMove(Vec2(320, 300), 1);
                     t.touchUp(Vec2(320, 300), 1);
                     t.touchMove(Vec2(250, 300), 0);
                 },
                 {"below.began(1)", "moved(0)@250"}, true},
        // A swallowing holder (a popup) still keeps the second finger from what lies beneath.
        RuleCase{"SecondFingerOnAPopup", true,
                 [](TouchRulesTest& t) {
                     t.touchDown(Vec2(300, 300), 1);
                     t.touchUp(Vec2(300, 300), 1);
                     t.touchMove(Vec2(250, 300), 0);
                 },
                 {"moved(0)@250"}, true},
        // A lock taken between events ends the drag once, where the finger last was.
        RuleCase{"LockWhileHeld", false,
                 [](TouchRulesTest& t) {
                     t.dispatcher()->setEnabled(false);
                     t.advance();
                     t.dispatcher()->setEnabled(true);
                     t.touchMove(Vec2(260, 300), 0);
                     t.touchUp(Vec2(260, 300), 0);
                 },
                 {"ended(0)@200"}, false},
        // A second finger's began that locks input: the holding finger ends at the lock.
        RuleCase{"LockFromASecondFinger", false,
                 [](TouchRulesTest& t) {
                     Node* button = Node::create();
                     t.scene->addChild(button, 5);
                     auto* locks = EventListenerTouchOneByOne::create();
                     locks->onTouchBegan = [&t](Touch*, Event*) {
                         t.journal.push_back("button.began");
                         t.dispatcher()->setEnabled(false);
                         return true;
                     };
                     t.dispatcher()->addEventListenerWithSceneGraphPriority(locks, button);
                     t.touchDown(Vec2(700, 300), 1);
                 },
                 {"button.began", "below.began(1)", "ended(0)@200"}, false},
        // A cancel ends like a lift at the touch's last point.
        RuleCase{"Cancel", false, [](TouchRulesTest& t) { t.touchCancel(Vec2(210, 300), 0); },
                 {"ended(0)@210"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchRulesTest, ATouchClaimedBeforeTheHoldIsNotHeardUntilTheThingIsLetGo)
{
    build(false);
    touchDown(Vec2(700, 300), 1);  // holds nothing
    touchDown(Vec2(100, 300), 0);
    ASSERT_TRUE(holder->Held);
    journal.clear();
    touchUp(Vec2(700, 300), 1);
    EXPECT_TRUE(holder->Held) << "the other finger's lift does not end the drag";
    touchUp(Vec2(100, 300), 0);
    EXPECT_FALSE(holder->Held);
    touchDown(Vec2(700, 300), 1);
    EXPECT_EQ(journal, (Journal{"ended(0)@100", "began(1)@700", "below.began(1)"}))
        << "once let go, new touches are heard again";
}

} // namespace

// Input switched off while fingers are down: the claimed touches but the one
// whose handler switched it off are cancelled once the step that switched it
// off is done, at their last point, and nothing more of them is delivered.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/director.h"
#include "platform/scheduler.h"
#include "platform/transition.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

using Journal = std::vector<std::string>;

// Fixture with one running scene and a layer; the listeners write each phase they hear into
// `journal`, so a test checks delivery, order and count in a single comparison of strings.
class InputOffTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        scene = run(Scene::create());
        layer = Node::create();
        scene->addChild(layer);
    }

    // A claiming listener that writes "name.phase(id)" and, for a cancel, the point.
    EventListenerTouchOneByOne* listen(const std::string& name, Node* on = nullptr)
    {
        auto* l = EventListenerTouchOneByOne::create();
        // `note` copies `name`, and the handlers copy `note`: they run long after listen() has
        // returned, when its reference parameter may be gone.
        auto note = [this, name](const char* phase, Touch* t) {
            journal.push_back(name + "." + phase + "(" + std::to_string(t->getID()) + ")");
        };
        l->onTouchBegan = [this, note](Touch* t, Event*) {
            note("began", t);
            // The began is written first and the touch is still claimed, so a cancel of the
            // locking finger itself would show up in the journal.
            if (t->getID() == lockingFinger)
                dispatcher()->setEnabled(false);
            return true;
        };
        l->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        l->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        l->onTouchCancelled = [this, note](Touch* t, Event*) {
            note("cancelled", t);
            cancelPoint = t->getLocation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, on ? on : layer);
        return l;
    }

    Scene* scene = nullptr;
    Node* layer = nullptr;
    // Read when a touch begins, so a test sets it just before that touch; -1 matches no finger
    // used here.
    int lockingFinger = -1;
    Journal journal;
    Vec2 cancelPoint;
};

// How input goes off while finger 0 is held (claimed by "a" and "b").
enum class Lock { SecondFingersBegan, Timer, OutsideAFrame, Transition, ListenersOwnDisable };

struct LockCase {
    const char* name;
    Lock lock;
    // Compared whole, so an extra, missing or reordered entry fails the case.
    Journal afterLock;  // the journal from the moment finger 0 was held
    bool heldFingerEndsLater;  // finger 0's own lift, once input is back, still arrives
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class InputOffCaseTest : public InputOffTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(InputOffCaseTest, HeldTouchesEndOnceAndOnlyOnce)
{
    const LockCase& c = GetParam();
    // Kept because one case switches off this listener alone; b needs no handle.
    EventListenerTouchOneByOne* a = listen("a");
    listen("b");
    touchDown(Vec2(100, 100), 0);
    touchMove(Vec2(140, 120), 0);
    // Drops the began and moved entries of finger 0, so `afterLock` holds just what the lock
    // brings about.
    journal.clear();
    switch (c.lock) {
    case Lock::SecondFingersBegan:
        // Finger 1 locks from inside a's began handler. b still hears that began, and after it
        // only finger 0 is cancelled: four entries, none of them "cancelled(1)".
        lockingFinger = 1;
        touchDown(Vec2(500, 500), 1);
        break;
    case Lock::Timer:
        director()->getScheduler()->schedule([this](float) { dispatcher()->setEnabled(false); }, this, 0, 0, 0,
                                             false, "lock");
        advance();
        break;
    case Lock::OutsideAFrame:
        // No frame is running and no advance() follows, so the cancels must be in the journal by
        // the time this call returns.
        dispatcher()->setEnabled(false);
        break;
    case Lock::Transition:
        // The test never touches the dispatcher here: starting the fade has to bring the cancels,
        // and within one frame of its 1 s.
        director()->replaceScene(TransitionFade::create(1.0f, Scene::create()));
        advance();
        break;
    case Lock::ListenersOwnDisable:
        // The dispatcher stays on, so finger 0 is not cancelled, and both listeners hear its move
        // and lift once a is back on.
        a->setEnabled(false);
        break;
    }
    EXPECT_EQ(journal, c.afterLock);
    if (c.lock == Lock::Transition)
        return;  // the held finger's scene is gone
    dispatcher()->setEnabled(true);
    a->setEnabled(true);
    journal.clear();
    // The same move and lift in every remaining case: four entries if the finger is still held,
    // none if it was cancelled.
    touchMove(Vec2(150, 130), 0);
    touchUp(Vec2(150, 130), 0);
    if (c.heldFingerEndsLater)
        EXPECT_EQ(journal, (Journal{"a.moved(0)", "b.moved(0)", "a.ended(0)", "b.ended(0)"}));
    else
        EXPECT_TRUE(journal.empty()) << "a cancelled touch's later moves and lift are dropped";
}

// a and b listen on one node, a registered first: a hears first.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, InputOffCaseTest,
    ::testing::Values(
        LockCase{"SecondFingersBegan", Lock::SecondFingersBegan,
                 {"a.began(1)", "b.began(1)", "a.cancelled(0)", "b.cancelled(0)"}, false},
        LockCase{"Timer", Lock::Timer, {"a.cancelled(0)", "b.cancelled(0)"}, false},
        LockCase{"OutsideAFrame", Lock::OutsideAFrame, {"a.cancelled(0)", "b.cancelled(0)"}, false},
        LockCase{"Transition", Lock::Transition, {"a.cancelled(0)", "b.cancelled(0)"}, false},
        LockCase{"ListenersOwnDisable", Lock::ListenersOwnDisable, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputOffTest, TheLockingTouchIsNotCancelledAndItsLiftArrivesOnceInputIsBack)
{
    listen("a");
    touchDown(Vec2(100, 100), 3);
    lockingFinger = 4;
    touchDown(Vec2(300, 300), 4);
    dispatcher()->setEnabled(true);
    touchUp(Vec2(300, 300), 4);
    touchUp(Vec2(100, 100), 3);
    // Finger 4 locked from its own began, so finger 3 alone is cancelled. Finger 3 is lifted after
    // input is back, yet adds nothing, as its cancel already ended it.
    EXPECT_EQ(journal, (Journal{"a.began(3)", "a.began(4)", "a.cancelled(3)", "a.ended(4)"}));
}

TEST_F(InputOffTest, ATouchLiftedWhileInputIsOffIsNotCancelledByALaterLock)
{
    listen("a");
    lockingFinger = 1;
    touchDown(Vec2(100, 100), 1);
    touchUp(Vec2(100, 100), 1);  // dropped, and no one's any more
    lockingFinger = -1;
    dispatcher()->setEnabled(true);
    touchDown(Vec2(200, 200), 0);
    journal.clear();
    dispatcher()->setEnabled(false);
    // If finger 1 were still counted as held after its dropped lift, "a.cancelled(1)" would stand
    // here too.
    EXPECT_EQ(journal, (Journal{"a.cancelled(0)"}));
}

TEST_F(InputOffTest, TheCancelComesInTheSameFrameAtTheTouchsLastPoint)
{
    listen("a");
    touchDown(Vec2(100, 100), 0);
    touchMove(Vec2(180, 160), 0);
    // Taken before advance() and compared with the count seen inside the callback. The callback
    // notes the frame of the lock; the cancel is tied to it by being in the journal after a single
    // advance().
    const unsigned frame = director()->getTotalFrames();
    unsigned cancelFrame = 0;
    director()->getScheduler()->schedule(
        [this, &cancelFrame](float) {
            dispatcher()->setEnabled(false);
            EXPECT_TRUE(journal.back() == "a.moved(0)") << "not inside the step that switched input off";
            cancelFrame = director()->getTotalFrames();
        },
        this, 0, 0, 0, false, "lock");
    advance();
    EXPECT_EQ(journal.back(), "a.cancelled(0)");
    EXPECT_EQ(cancelFrame, frame);
    EXPECT_EQ(cancelPoint, Vec2(180, 160));
}

TEST_F(InputOffTest, AListenerRemovedByAnEarlierCancelHearsNoCancel)
{
    EventListenerTouchOneByOne* b = listen("b");
    // a sits on a child of b's node, which puts it ahead of b although b was added first. The test
    // needs that order: a's cancel handler must run while b's is still due.
    Node* front = Node::create();
    layer->addChild(front);
    EventListenerTouchOneByOne* a = listen("a", front);
    // Replaces the handler listen() set, hence the entry without an id. It removes b in the middle
    // of the delivery.
    a->onTouchCancelled = [this, b](Touch*, Event*) {
        journal.push_back("a.cancelled");
        dispatcher()->removeEventListener(b);
    };
    touchDown(Vec2(100, 100), 0);
    journal.clear();
    dispatcher()->setEnabled(false);
    EXPECT_EQ(journal, (Journal{"a.cancelled"}));
    EXPECT_TRUE(dispatcher()->validate());
}

} // namespace

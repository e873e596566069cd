// Eases: exact ends, the standard curves, wrapping, clone and reverse.
#include <cmath>
#include <typeinfo>

#include "tests/platform/action_test_support.h"

namespace lumen::action_testing {
namespace {

using EaseMaker = std::function<ActionEase*(ActionInterval*)>;

// Holds a maker rather than a finished ease, so the test can wrap a new probe for each row and
// look inside it.
struct NamedEase {
    const char* name;
    EaseMaker make;
};

// Several classes take an extra number, a rate or a period; the lambdas hide that, so one loop can
// treat all rows alike. A new ease class is covered by adding a row.
const NamedEase kEases[] = {
    {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); }},
    {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.5f); }},
    {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }},
    {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
    {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
    {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
    {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
    {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
    {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
    {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
    {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); }},
    {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
    {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
    {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
    {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
    {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
    {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
};

TEST_F(ActionTest, EveryEaseStartsAtZeroAndEndsAtExactlyOne)
{
    for (const NamedEase& e : kEases) {
        log.clear();
        Node* node = addNode();
        // The RefPtr keeps the probe alive after the node has dropped the finished ease, since
        // lastT is still read then.
        RefPtr<Probe> probe = Probe::create(0.5f, "p", &log, &frame);
        ActionEase* ease = e.make(probe);
        ASSERT_NE(ease, nullptr) << e.name;
        EXPECT_EQ(ease->getInnerAction(), probe.get()) << e.name;
        EXPECT_FLOAT_EQ(ease->getDuration(), 0.5f) << e.name;
        node->runAction(ease);
        // The first frame starts an action at t = 0, and time counts from the next one. At 60
        // frames a second, the 30 frames after it make up the 0.5 s.
        frames(1);
        EXPECT_EQ(probe->lastT, 0.0f) << e.name;
        frames(30);
        // Compared without tolerance: an ease that stopped at 0.9999 would leave its target just
        // short of the end.
        EXPECT_EQ(probe->lastT, 1.0f) << e.name;
        // The stop must come on the frame that reached 1, not one later.
        EXPECT_EQ(log.back(), "f" + std::to_string(frame) + " p:stop") << e.name;
    }
}

TEST_F(ActionTest, EaseCurvesFollowTheStandardFormulas)
{
    struct Row {
        const char* name;
        float (*curve)(float);
        float t;
        float expected;
    };
    // Expected values are worked out from the formulas by hand. Back in at 0.5 is 0.25 * (1.35079
    // - 1.70158), about -0.088, so it first runs backwards. Bounce in mirrors bounce out, 1 -
    // 0.765625 = 0.234375, and bounce in-out at 0.25 is half of that. Expo in is 2^-5 less a small
    // 0.001 that the other two expo curves do not have.
    const Row rows[] = {
        {"sine in", tween::sineEaseIn, 0.5f, 1 - std::sqrt(0.5f)},
        {"sine out", tween::sineEaseOut, 0.5f, std::sqrt(0.5f)},
        {"sine in-out", tween::sineEaseInOut, 0.25f, 0.5f * (1 - std::sqrt(0.5f))},
        {"back in", tween::backEaseIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"back out", tween::backEaseOut, 0.5f, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {"back in-out", tween::backEaseInOut, 0.25f, 0.25f * (3.5949095f * 0.5f - 2.5949095f) / 2},
        {"bounce out", tween::bounceEaseOut, 0.5f, 0.765625f},
        {"bounce in", tween::bounceEaseIn, 0.5f, 0.234375f},
        {"bounce in-out", tween::bounceEaseInOut, 0.25f, 0.1171875f},
        {"bounce out last arc", tween::bounceEaseOut, 0.95f, 7.5625f * std::pow(0.95f - 2.625f / 2.75f, 2.0f) + 0.984375f},
        {"expo in", tween::expoEaseIn, 0.5f, 0.03125f - 0.001f},
        {"expo out", tween::expoEaseOut, 0.5f, 0.96875f},
        {"expo in-out", tween::expoEaseInOut, 0.25f, 0.015625f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.curve(row.t), row.expected, 1e-5) << row.name;

    struct RateRow {
        const char* name;
        float (*curve)(float, float);
        // For the elastic rows, rate holds the period.
        float t, rate, expected;
    };
    // Ease in is t^rate and ease out is t^(1/rate), so 0.25 with rate 2 gives 0.5. In-out joins
    // two halves at 0.5: 0.5 * 0.5^2 = 0.125 at a quarter, and 1 - 0.125 = 0.875 at three
    // quarters.
    const RateRow rateRows[] = {
        {"in", tween::easeIn, 0.5f, 2, 0.25f},
        {"out", tween::easeOut, 0.25f, 2, 0.5f},
        {"in-out first half", tween::easeInOut, 0.25f, 2, 0.125f},
        {"in-out second half", tween::easeInOut, 0.75f, 2, 0.875f},
        // 2^-5 * sin((0.5 - 0.075) * 2 pi / 0.3) + 1 = 1 + 0.5 / 32
        {"elastic out", tween::elasticEaseOut, 0.5f, 0.3f, 1.015625f},
        {"elastic in", tween::elasticEaseIn, 0.5f, 0.3f, -0.015625f},
    };
    for (const RateRow& row : rateRows)
        EXPECT_NEAR(row.curve(row.t, row.rate), row.expected, 1e-5) << row.name;
}

// The formulas alone do not all reach their ends: expo in would give 1 - 0.001 = 0.999 at t = 1.
// The comparisons are therefore exact, and a curve that needs it must treat 0 and 1 as special
// cases.
TEST_F(ActionTest, EaseCurvesPassTheirEndsExactly)
{
    float (*curves[])(float) = {tween::sineEaseIn,    tween::sineEaseOut,    tween::sineEaseInOut, tween::backEaseIn,
                                tween::backEaseOut,   tween::backEaseInOut,  tween::bounceEaseIn,  tween::bounceEaseOut,
                                tween::bounceEaseInOut, tween::expoEaseIn,   tween::expoEaseOut,   tween::expoEaseInOut};
    for (auto curve : curves) {
        EXPECT_EQ(curve(0), 0.0f);
        EXPECT_EQ(curve(1), 1.0f);
    }
    for (auto curve : {tween::elasticEaseIn, tween::elasticEaseOut, tween::elasticEaseInOut}) {
        EXPECT_EQ(curve(0, 0.3f), 0.0f);
        EXPECT_EQ(curve(1, 0.3f), 1.0f);
    }
    for (auto curve : {tween::easeIn, tween::easeOut, tween::easeInOut}) {
        EXPECT_EQ(curve(0, 3), 0.0f);
        EXPECT_EQ(curve(1, 3), 1.0f);
    }
}

TEST_F(ActionTest, EasedMoveFollowsTheCurve)
{
    Node* node = addNode();
    node->runAction(EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2));
    // One starting frame and 30 more put t at 0.5; with rate 2 that is 0.5^2 = 0.25 of the way, or
    // 25.
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, BackOutOvershootsItsTarget)
{
    Node* node = addNode();
    node->runAction(EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))));
    float highest = 0;
    // These 60 frames stop at t = 59/60, so the highest point seen belongs to the curve and not to
    // the final step.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, node->getPositionX());
    }
    // The curve peaks near t = 0.58 at about 1.1 times the distance, which makes 110. The
    // tolerance allows for the peak falling between two frames.
    EXPECT_NEAR(highest, 110, 0.5);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, EaseCloneAndReverse)
{
    struct Row {
        const char* name;
        ActionEase* ease;
        // A plain function pointer, so each row can name the class that its own dynamic_cast looks
        // for.
        bool (*reverseKind)(Action*);
    };
    auto* move = MoveBy::create(1, Vec2(10, 0));
    // In and out turn into each other when reversed, while in-out is symmetric and stays its own
    // kind. All rows wrap the same move, which lets the loop tell a copied inner action from a
    // shared one.
    const Row rows[] = {
        {"in", EaseIn::create(move, 2), [](Action* a) { return dynamic_cast<EaseOut*>(a) != nullptr; }},
        {"sine in", EaseSineIn::create(move), [](Action* a) { return dynamic_cast<EaseSineOut*>(a) != nullptr; }},
        {"back out", EaseBackOut::create(move), [](Action* a) { return dynamic_cast<EaseBackIn*>(a) != nullptr; }},
        {"elastic in", EaseElasticIn::create(move, 0.4f),
         [](Action* a) { return dynamic_cast<EaseElasticOut*>(a) != nullptr; }},
        {"bounce in-out", EaseBounceInOut::create(move),
         [](Action* a) { return dynamic_cast<EaseBounceInOut*>(a) != nullptr; }},
        {"expo out", EaseExponentialOut::create(move),
         [](Action* a) { return dynamic_cast<EaseExponentialIn*>(a) != nullptr; }},
    };
    for (const Row& row : rows) {
        ActionEase* copy = row.ease->clone();
        // Fatal, because typeid on a dereferenced null pointer throws.
        ASSERT_NE(copy, nullptr) << row.name;
        EXPECT_EQ(typeid(*copy), typeid(*row.ease)) << row.name;
        // The copy must own a separate inner action; sharing one would let two running eases
        // disturb each other's state.
        EXPECT_NE(copy->getInnerAction(), move) << row.name;
        ActionEase* back = row.ease->reverse();
        ASSERT_NE(back, nullptr) << row.name;
        EXPECT_TRUE(row.reverseKind(back)) << row.name;
        // reverse() has to reverse the inner action too, and a reversed MoveBy is again a MoveBy.
        auto* innerBack = dynamic_cast<MoveBy*>(back->getInnerAction());
        ASSERT_NE(innerBack, nullptr) << row.name;
    }
    auto* elastic = EaseElasticIn::create(move, 0.4f);
    // The period and the rate must survive cloning, or the copy would follow a different curve.
    EXPECT_FLOAT_EQ(static_cast<EaseElastic*>(elastic->clone())->getPeriod(), 0.4f);
    EXPECT_FLOAT_EQ(EaseIn::create(move, 3)->clone()->getRate(), 3);
    // MoveTo has no reverse, as it does not know where it will start, so the ease around it
    // returns null as well. A null inner action likewise yields no ease.
    EXPECT_EQ(EaseIn::create(MoveTo::create(1, Vec2::ZERO), 2)->reverse(), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

TEST_F(ActionTest, GameDerivedEaseOverridesTheCurve)
{
    // A curve that ignores time and stays at one half, which makes it plain whether the override
    // is used.
    class Halfway : public ActionEase {
    public:
        Halfway* clone() const override { return nullptr; }
        Halfway* reverse() const override { return nullptr; }
        float ease(float) const override { return 0.5f; }
    };
    Node* node = addNode();
    // Halfway has no create(), so construction, initialisation and autorelease are done here by
    // hand, in that order.
    auto* ease = new Halfway();
    ease->initWithAction(MoveBy::create(1, Vec2(80, 0)));
    ease->autorelease();
    node->runAction(ease);
    frames(20);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    frames(41);
    // The curve still says 0.5 at the end, yet the move finishes at 80, so the last step does not
    // go through ease().
    EXPECT_EQ(node->getPositionX(), 80);
}

TEST_F(ActionTest, SpeedRunsItsActionFasterOrSlower)
{
    Node* node = addNode();
    auto* speed = Speed::create(MoveBy::create(1, Vec2(60, 0)), 0.5f);
    node->runAction(speed);
    // 60 counted frames at speed 0.5 advance the inner action by half a second, so it is at 30 of
    // 60.
    frames(61);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // The new speed applies only to the time still to come: 15 frames at speed 2 are the missing
    // half second, and the position does not jump.
    speed->setSpeed(2);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    // The wrapper has to end together with its inner action, although 1.25 s have passed for an
    // action of 1 s.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace lumen::action_testing

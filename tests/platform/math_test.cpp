/*
 * Pins down the edge rules of the 2D maths: rectangles that include their borders, the order in
 * which transforms combine, the inverse of a transform that has none, and clamping of NaN. The
 * rectangle tests run over tables of cases, one test per row, with the row's label as its name.
 * The other tests compare with results worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math.h"

namespace lumen {
namespace {

// Hit tests all over the game rely on a touch exactly on an edge counting.
struct PointCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits or underscores.
    const char* label;
    Vec2 point;
    bool inside;
};

// A case as a test line names it.
void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << (c.label ? c.label : "null");
}

class RectContainsTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(RectContainsTest, EdgesAndCornersCountAsInside)
{
    // Spans x from 10 to 110 and y from 20 to 70, with y growing upwards: the cases call 70 the
    // top.
    const Rect rect(10, 20, 100, 50);
    EXPECT_EQ(rect.containsPoint(GetParam().point), GetParam().inside);
}

// The near misses lie 0.01 outside, far more than the rounding of a float at this size, so they
// test the rule and not the precision.
INSTANTIATE_TEST_SUITE_P(Points, RectContainsTest,
                         ::testing::Values(PointCase{"Centre", {60, 45}, true},
                                           PointCase{"LowerLeftCorner", {10, 20}, true},
                                           PointCase{"UpperRightCorner", {110, 70}, true},
                                           PointCase{"LeftEdge", {10, 40}, true},
                                           PointCase{"TopEdge", {50, 70}, true},
                                           PointCase{"JustLeft", {9.99f, 40}, false},
                                           PointCase{"JustAbove", {50, 70.01f}, false},
                                           PointCase{"JustRight", {110.01f, 40}, false},
                                           PointCase{"JustBelow", {50, 19.99f}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct OverlapCase {
    const char* label;
    Rect other;
    bool intersects;
};

// A case as a test line names it.
void PrintTo(const OverlapCase& c, std::ostream* os)
{
    *os << (c.label ? c.label : "null");
}

class RectIntersectsTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(RectIntersectsTest, TouchingEdgesCountAsIntersecting)
{
    const Rect rect(0, 0, 10, 10);
    EXPECT_EQ(rect.intersectsRect(GetParam().other), GetParam().intersects);
    // Asked both ways round, since the answer must not depend on which rectangle is the receiver.
    EXPECT_EQ(GetParam().other.intersectsRect(rect), GetParam().intersects);
}

// A rectangle of no size still meets the edge it lies on. In the last case the top is at -5.01 + 5
// = -0.01, just below the other's bottom.
INSTANTIATE_TEST_SUITE_P(Rects, RectIntersectsTest,
                         ::testing::Values(OverlapCase{"Overlapping", {5, 5, 10, 10}, true},
                                           OverlapCase{"Inside", {2, 2, 1, 1}, true},
                                           OverlapCase{"SharingTheRightEdge", {10, 0, 5, 10}, true},
                                           OverlapCase{"SharingOnlyACorner", {10, 10, 5, 5}, true},
                                           OverlapCase{"ZeroSizeOnTheEdge", {10, 5, 0, 0}, true},
                                           OverlapCase{"JustApartOnX", {10.01f, 0, 5, 10}, false},
                                           OverlapCase{"JustApartOnY", {0, -5.01f, 10, 5}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Vec2Test, DistanceLengthAndArithmetic)
{
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5);
    EXPECT_EQ(Vec2(1, 2) + Vec2(3, 4), Vec2(4, 6));
    EXPECT_EQ(Vec2(1, 2) - Vec2(3, 5), Vec2(-2, -3));
    EXPECT_EQ(Vec2(1, -2) * 3, Vec2(3, -6));
    EXPECT_EQ(2 * Vec2(1, -2), Vec2(2, -4));
}

TEST(AffineTransformTest, ComposesFirstThenSecondAndInvertsBack)
{
    const AffineTransform scaleTwo{2, 0, 0, 2, 0, 0};
    const AffineTransform moveBy{1, 0, 0, 1, 10, 5};
    // The right operand acts first: (1, 1) is scaled to (2, 2), then moved to (12, 7). The other
    // way round it is moved to (11, 6), then scaled to (22, 12).
    EXPECT_EQ((moveBy * scaleTwo).apply({1, 1}), Vec2(12, 7));
    EXPECT_EQ((scaleTwo * moveBy).apply({1, 1}), Vec2(22, 12));
    AffineTransform both = moveBy * scaleTwo;
    // Forwards (3, -4) becomes (6, -8) and then (16, -3); the inverse has to undo the move before
    // the scale.
    EXPECT_EQ(both.inverse().apply(both.apply({3, -4})), Vec2(3, -4));
}

TEST(AffineTransformTest, SingularInverseSendsEveryPointWhereNoBoxLies)
{
    // Both have the determinant 0 and so no true inverse; one loses both axes, the other only y.
    const AffineTransform squashed{0, 0, 0, 0, 7, 8};
    const AffineTransform flattened{1, 0, 0, 0, 7, 8}; // scaled to 0 in y only
    for (const AffineTransform& t : {squashed, flattened}) {
        for (Vec2 p : {Vec2(5, 5), Vec2(0, 0), Vec2(7, 8)}) {
            Vec2 q = t.inverse().apply(p);
            // The answer must lie beyond 1e30 in x or y and still be finite. An inverse of all
            // zeros would send every point to (0, 0), which even the empty rectangle at the origin
            // contains, as its edges count.
            EXPECT_FALSE(Rect(-1e30f, -1e30f, 2e30f, 2e30f).containsPoint(q)) << q.x << ", " << q.y;
            EXPECT_FALSE(Rect(0, 0, 0, 0).containsPoint(q));
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        }
    }
}

TEST(AffineTransformTest, BoxOfARectIsTheAxisAlignedBoxOfItsCorners)
{
    // Maps (x, y) to (y, -x), so the corner (20, 10) goes to (10, -20). The box then spans 0 to 10
    // in x and -20 to 0 in y, and its origin is the lower left corner again, not the image of the
    // old one.
    const AffineTransform quarterTurn{0, -1, 1, 0, 0, 0}; // 90 degrees clockwise
    EXPECT_EQ(RectApplyAffineTransform(Rect(0, 0, 20, 10), quarterTurn), Rect(0, -20, 10, 20));
}

} // namespace
} // namespace lumen

TEST(ClampTest, KeepsWithinTheBoundsAndTakesNanToTheLowerOne)
{
    EXPECT_EQ(lumen::clampf(5.0f, 0.0f, 100.0f), 5.0f);
    EXPECT_EQ(lumen::clampf(-1.0f, 0.0f, 100.0f), 0.0f);
    EXPECT_EQ(lumen::clampf(101.0f, 0.0f, 100.0f), 100.0f);
    // Every ordered comparison with NaN is false, so a clamp that only asks "too low?" and "too
    // high?" would pass it through; the lower bound is required instead.
    EXPECT_EQ(lumen::clampf(std::nanf(""), 0.0f, 100.0f), 0.0f);
    EXPECT_EQ(lumen::clampf(-std::numeric_limits<float>::infinity(), 0.0f, 100.0f), 0.0f);
}

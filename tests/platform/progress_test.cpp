/*
 * Checks how ProgressTimer turns a percentage into visible geometry. A timer wraps a sprite, is
 * given a percentage and is either asked for its visible box or visited with a RecordingRenderer,
 * whose vertices are then measured. Bars are set up through a shared helper, while the radial
 * tests use the timer as created, without setting a type. Anchoring at the bottom left puts the
 * sprite's corner on the timer's position, so expected coordinates can be read straight from the
 * sprite's size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "node_test_support.h"
#include "platform/progress_timer.h"

namespace lumen {
namespace {

using testing_support::NodeTest;
using testing_support::RecordingRenderer;

class ProgressTest : public NodeTest {
protected:
    // The sprite is 3 by 5, small enough to work out drawn corners by hand. The percentage is left
    // at its starting value of 0, so a caller has to set one before anything shows.
    ProgressTimer* bar(const Vec2& midpoint, const Vec2& rate)
    {
        ProgressTimer* timer = ProgressTimer::create(Sprite::create("rgb_3x5.png"));
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        return timer;
    }

    // Adds up the triangles of the index list, each as half the absolute cross product of two of
    // its sides. The absolute value makes the winding irrelevant, but it also means overlapping
    // triangles count twice, so a matching total rules out overlap only together with the right
    // outline.
    static float area(const testing_support::Submission& s)
    {
        float total = 0;
        // Written as i + 2 < size because size is unsigned: size - 2 would wrap round for an empty
        // list.
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const Vertex& a = s.vertices[s.indices[i]];
            const Vertex& b = s.vertices[s.indices[i + 1]];
            const Vertex& c = s.vertices[s.indices[i + 2]];
            total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return total;
    }
};

struct ClampCase {
    float set, expected;
};

// A case as a test line names it.
void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << "set " << c.set << ", expected " << c.expected;
}

class ProgressClampTest : public ProgressTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ProgressClampTest, PercentageIsKeptWithin0To100)
{
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("rgb_3x5.png"));
    timer->setPercentage(GetParam().set);
    EXPECT_EQ(timer->getPercentage(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ProgressClampTest,
                         ::testing::Values(ClampCase{150, 100}, ClampCase{100, 100}, ClampCase{42.5f, 42.5f},
                                           ClampCase{0, 0}, ClampCase{-5, 0}, ClampCase{120, 100}));

TEST_F(ProgressTest, StartsEmptyWithTheSpriteSize)
{
    Sprite* sprite = Sprite::create("test_listed_missing.png");
    ProgressTimer* timer = ProgressTimer::create(sprite);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->getSprite(), sprite);
    EXPECT_EQ(timer->getContentSize(), Size(120, 45));
    RecordingRenderer renderer;
    timer->visit(&renderer, AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.submissions.empty()) << "nothing shows at 0 %";
}

// The visible box is in fractions of the sprite, from 0 to 1 with the origin at the bottom left,
// not in points.
struct BarCase {
    Vec2 midpoint, rate;
    float percentage;
    Rect visible;
};

// A case as a test line names it.
void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << "midpoint (" << c.midpoint.x << ", " << c.midpoint.y << "), rate (" << c.rate.x << ", " << c.rate.y << "), percentage " << c.percentage;
}

class ProgressBarTest : public ProgressTest, public ::testing::WithParamInterface<BarCase> {};

// On an axis with rate 1 the box's size is the percentage and its origin is midpoint * (1 - size);
// an axis with rate 0 stays full. Midpoint 0.5 at 50 % gives 0.5 * 0.5 = 0.25, and midpoint 1 at
// 25 % gives 0.75, which is how a bar comes to grow from the right.
TEST_P(ProgressBarTest, VisibleBoxFollowsMidpointRateAndPercentage)
{
    const auto& c = GetParam();
    ProgressTimer* timer = bar(c.midpoint, c.rate);
    timer->setPercentage(c.percentage);
    Rect box = timer->getBarRect();
    EXPECT_NEAR(box.origin.x, c.visible.origin.x, 1e-5);
    EXPECT_NEAR(box.origin.y, c.visible.origin.y, 1e-5);
    EXPECT_NEAR(box.size.width, c.visible.size.width, 1e-5);
    EXPECT_NEAR(box.size.height, c.visible.size.height, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressBarTest,
    ::testing::Values(BarCase{{0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}},      // left to right
                      BarCase{{0, 0}, {0, 1}, 30, {0, 0, 1, 0.3f}},      // bottom to top
                      BarCase{{0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
                      BarCase{{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}}, // right to left
                      BarCase{{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},
                      BarCase{{0, 1}, {0, 1}, 40, {0, 0.6f, 1, 0.4f}},   // top to bottom
                      BarCase{{0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}}));

TEST_F(ProgressTest, BarDrawsTheCroppedPartOfTheSprite)
{
    ProgressTimer* timer = bar({0, 0}, {1, 0});
    timer->setPercentage(50);
    timer->setPosition(100, 10);
    timer->setOpacity(200);
    RecordingRenderer renderer;
    timer->visit(&renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.submissions.size(), 1u);
    const auto& s = renderer.submissions[0];
    EXPECT_EQ(s.texture, timer->getSprite()->getTexture());
    ASSERT_EQ(s.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(s.vertices[0].x, 100);
    EXPECT_FLOAT_EQ(s.vertices[0].y, 10);
    // Half of the 3 wide sprite is 1.5, added to the position's 100. The height is not cropped, so
    // the top is 10 + 5 = 15.
    EXPECT_FLOAT_EQ(s.vertices[3].x, 101.5f);
    EXPECT_FLOAT_EQ(s.vertices[3].y, 15);
    // Vertex 1 is the bottom right corner. Had u stayed at 1, the whole picture would be squeezed
    // into half the width.
    EXPECT_FLOAT_EQ(s.vertices[1].u, 0.5f) << "texture cropped like the quad";
    EXPECT_FLOAT_EQ(s.vertices[0].u, 0);
    EXPECT_EQ(s.vertices[0].color.a, 200) << "opacity reaches the sprite";
    EXPECT_EQ(timer->getSprite()->getOpacity(), 200);
}

// The shares are whole quarters on purpose. By symmetry each quarter turn of a rectangle covers a
// quarter of its area, 1350 of 5400 here, whereas at angles in between area and angle need not
// agree.
TEST_F(ProgressTest, RadialCoversItsShareOfTheSprite)
{
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("test_listed_missing.png"));
    timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    float full = 120 * 45;
    for (float percentage : {25.0f, 50.0f, 100.0f}) {
        timer->setPercentage(percentage);
        RecordingRenderer renderer;
        timer->visit(&renderer, AffineTransform::IDENTITY);
        ASSERT_EQ(renderer.submissions.size(), 1u);
        EXPECT_NEAR(area(renderer.submissions[0]), full * percentage / 100, 1.0) << percentage;
    }
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelve)
{
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("test_listed_missing.png"));
    timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    timer->setPercentage(25);
    RecordingRenderer renderer;
    timer->visit(&renderer, AffineTransform::IDENTITY);
    // The sprite is 120 by 45, so its centre is (60, 22.5). A sweep the other way would put the
    // first quarter on the left, and a start elsewhere would put part of it below the centre.
    for (const auto& v : renderer.submissions.at(0).vertices) {
        EXPECT_GE(v.x, 60 - 1e-3) << "a quarter lies right of the centre";
        EXPECT_GE(v.y, 22.5 - 1e-3) << "and above it";
    }
}

} // namespace
} // namespace lumen

/*
 * Pins down the random generator and the Clock. The generator is compared call by call with a
 * std::mt19937 given the same seed, so a change in the numbers, or in how many a call uses up,
 * shows at once. Both keep global state: a random test seeds before it draws, and the clock tests
 * put the real clock back when they end.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace lumen;

namespace {

std::vector<uint32_t> draw(int n)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(randomU32());
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence)
{
    seedRandom(1234);
    auto first = draw(100);
    seedRandom(1234);
    EXPECT_EQ(draw(100), first);
    seedRandom(1235);
    EXPECT_NE(draw(100), first);
}

TEST(RandomTest, IsTheMersenneTwisterSeededWithTheSeed)
{
    seedRandom(42);
    std::mt19937 reference(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(randomU32(), reference());
}

// Both seeds have 1 in their low 32 bits and differ only above them, so a seed cut to 32 bits
// would give equal sequences.
TEST(RandomTest, WideSeedsUseBothHalves)
{
    seedRandom(0x100000001ull);
    auto a = draw(5);
    seedRandom(0x200000001ull);
    EXPECT_NE(draw(5), a);
}

TEST(RandomTest, Random01IsTheIntegerOverTwoToThe32)
{
    seedRandom(7);
    std::mt19937 reference(7);
    for (int i = 0; i < 1000; ++i) {
        float f = random01();
        EXPECT_FLOAT_EQ(f, static_cast<float>(reference() / 4294967296.0));
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

// Near 2^32 floats lie 256 apart, so 0xFFFFFF7F still rounds down, to 0.99999994, while 0xFFFFFFC0
// and 0xFFFFFFFF would round up to 1. The result has to be held at the largest float below 1.
TEST(RandomTest, UnitFloatNeverReachesOne)
{
    const std::pair<uint32_t, float> cases[] = {
        {0u, 0.0f},
        {0x80000000u, 0.5f},
        {0x40000000u, 0.25f},
        {0xFFFFFF7Fu, 0.99999994f},
        {0xFFFFFFC0u, 0.99999994f},
        {0xFFFFFFFFu, 0.99999994f},
    };
    for (const auto& [r, f] : cases) {
        EXPECT_EQ(unitFloatFromU32(r), f) << r;
        EXPECT_LT(unitFloatFromU32(r), 1.0f) << r;
    }
}

TEST(RandomTest, RandomIntStaysInsideItsInclusiveRangeAndReachesBothEnds)
{
    seedRandom(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = randomInt(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(randomInt(5, 5), 5);
    // With the ends reversed the first argument comes back.
    EXPECT_EQ(randomInt(5, 2), 5);
}

TEST(RandomTest, RandomIntIsTheIntegerModuloTheCount)
{
    seedRandom(5);
    std::mt19937 reference(5);
    // The range 10 to 19 holds 10 values, so each result is 10 plus the remainder by 10. The two
    // generators stay in step only if a call draws exactly one number.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(randomInt(10, 19), static_cast<int>(10 + reference() % 10));
}

class ClockTest : public ::testing::Test {
protected:
    // The set time is static and would otherwise leak into later tests.
    void TearDown() override { Clock::reset(); }
};

TEST_F(ClockTest, SetDayIsSeenAtNoon)
{
    Clock::setToday(2024, 2, 29);
    std::tm t = Clock::localTime();
    // std::tm counts years from 1900 and months from 0, so 2024 is 124 and February is 1.
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mon, 1);
    EXPECT_EQ(t.tm_mday, 29);
    EXPECT_EQ(t.tm_hour, 12);
    EXPECT_EQ(t.tm_min, 0);
    EXPECT_EQ(Clock::dayOfMonth(), 29);
    EXPECT_TRUE(Clock::isSet());
}

TEST_F(ClockTest, SetNowUsesThatInstant)
{
    std::tm want{};
    want.tm_year = 120;
    want.tm_mon = 11;
    want.tm_mday = 31;
    want.tm_hour = 23;
    want.tm_min = 59;
    // -1 lets mktime work out whether summer time applies.
    want.tm_isdst = -1;
    std::time_t t = std::mktime(&want);
    Clock::setNow(t);
    EXPECT_EQ(Clock::now(), t);
    EXPECT_EQ(Clock::dayOfMonth(), 31);
    EXPECT_EQ(Clock::localTime().tm_min, 59);
}

TEST_F(ClockTest, ResetGoesBackToTheRealClock)
{
    Clock::setToday(2001, 1, 1);
    Clock::reset();
    EXPECT_FALSE(Clock::isSet());
    std::time_t real = std::time(nullptr);
    // The two clock readings are taken at different moments, so a small difference is allowed.
    EXPECT_LE(std::abs(static_cast<long>(Clock::now() - real)), 2);
    std::tm local{};
    localtime_r(&real, &local);
    EXPECT_EQ(Clock::dayOfMonth(), local.tm_mday);
}

} // namespace

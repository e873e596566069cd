/*
 * Draws all random numbers from one function-local Mersenne Twister, and answers time queries from
 * either the system clock or a stored instant. The float and range helpers go through randomU32,
 * so a run repeats only when the draws come in the same order as well as from the same seed.
 */
#include "platform/random.h"

#include <random>

namespace lumen {

namespace {

std::mt19937& generator()
{
    static std::mt19937 engine(1u);
    return engine;
}

bool gClockSet = false;
std::time_t gClockTime = 0;

} // namespace

void seedRandom(uint64_t seed)
{
    // A 32-bit seed seeds the engine directly (seed 1 is the default state);
    // a wider one goes through seed_seq so both halves matter.
    if (seed <= 0xFFFFFFFFu) {
        generator().seed(static_cast<uint32_t>(seed));
        return;
    }
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    generator().seed(seq);
}

uint32_t randomU32() { return static_cast<uint32_t>(generator()()); }

float random01() { return unitFloatFromU32(randomU32()); }

float unitFloatFromU32(uint32_t r)
{
    float f = static_cast<float>(r / 4294967296.0);
    return f < 1.0f ? f : 0.99999994f;
}

int randomInt(int lo, int hi)
{
    // An empty or one-value range returns without drawing, so the sequence does not advance.
    if (hi <= lo)
        return lo;
    // Widened to 64 bits so the full int range gives 2^32 instead of overflowing. For -2..3 the
    // span is 6, and a draw of 10 gives -2 + 4 = 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(randomU32() % span));
}

void Clock::setToday(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // Leaves it to mktime to decide whether daylight saving applies on that date.
    t.tm_isdst = -1;
    gClockTime = std::mktime(&t);
    gClockSet = true;
}

void Clock::setNow(std::time_t t)
{
    gClockTime = t;
    gClockSet = true;
}

void Clock::reset() { gClockSet = false; }

bool Clock::isSet() { return gClockSet; }

std::time_t Clock::now() { return gClockSet ? gClockTime : std::time(nullptr); }

std::tm Clock::localTime()
{
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

int Clock::dayOfMonth() { return localTime().tm_mday; }

} // namespace lumen

// The game's one random source and its clock, both settable for tests.
//
// The source is std::mt19937 (32-bit Mersenne Twister), seeded with 1 until
// seedRandom is called, so every run with the same seed draws the same numbers.
#pragma once

#include <cstdint>
#include <ctime>

namespace lumen {

void seedRandom(uint64_t seed);
// A uniform 32-bit integer.
uint32_t randomU32();
// randomU32() / 2^32, in [0, 1).
float random01();
// r / 2^32 as a float in [0, 1): the top 128 values of r, which would round
// up to 1.0f, give the largest float below 1 instead.
float unitFloatFromU32(uint32_t r);
// lo..hi inclusive, as lo + randomU32() % (hi - lo + 1); lo when hi <= lo.
int randomInt(int lo, int hi);

// Local time as the game sees it: the real clock, or a day set by the host
// (--today) or a test.
class Clock {
public:
    // The game sees this day at 12:00:00 local time.
    static void setToday(int year, int month, int day);
    // The game sees this instant (converted to local time).
    static void setNow(std::time_t t);
    // Back to the real clock.
    static void reset();
    static bool isSet();
    static std::tm localTime();
    // 1..31.
    static int dayOfMonth();
    // The set or real time as seconds since the epoch.
    static std::time_t now();
};

} // namespace lumen

// The insects' endless wander: flight after flight to a random point of a
// box. Each flight's action carries tag 120, so starting a flight replaces
// the one in progress, and the last step of a flight starts the next.
#pragma once

#include <functional>

#include "common/GameCommon.h"

constexpr int kWanderActionTag = 120;
constexpr int kWanderingTag = 101;

// One insect's wander.
struct Wander {
    Vec2 origin;          // the box's lower-left corner: a target is origin + size x (u, v)
    Vec2 size;
    float towardScaleX;   // scale X when the target's x is at or beyond the insect's (y decides a tie)
    float awayScaleX;     // scale X otherwise
    float secondsPerUnit; // a flight lasts distance x (secondsPerUnit + perUnitSpread x w) seconds
    float perUnitSpread;
    bool closedSpread;    // w is random / (2^32 - 1), reaching 1; otherwise random / 2^32
};

// One flight of `insect`: the flight in progress stops, the insect faces the
// new target, takes tag 101 and flies there, then `next` runs (the game's own
// flight operation, which calls this again).
void WanderFlight(Node* insect, const Wander& wander, const std::function<void()>& next);

// The round the launch games (swing-jump, turtle-slide) share: a character
// flies over a plain World_Layer that moves the opposite way, so it keeps its
// place on the screen while the ground passes; its landing is judged against
// a target, lighting the next of three stars; the third star wins and
// cross-fades to the result screen; a retry puts everything back some time
// after the landing. Each game keeps its own launch physics and states.
#pragma once

#include <functional>

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

constexpr int kLaunchStars = 3;

// When a game's retry follows a landing.
struct LaunchRetry {
    float delay = 2.0f;    // s after the verdict
    bool afterWin = false; // the winning landing is followed by one too
};

// The plain World_Layer at (0, 0), z 0, added to the game.
Layer* AddWorldLayer(Node* game);

// The world's move that keeps a character flying `flightX` sideways in its
// place on the screen: a MoveBy of (-flightX, 0) over `seconds`.
MoveBy* WorldFollowing(float flightX, float seconds);

// The three slots of "MiniGame15_star2.png" at (67, 708), (167, 708) and
// (267, 708), z 10.
StarRow LaunchStarRow(Sprite** slots);
void BuildLaunchStars(Node* game, Sprite** slots);

// A landing's verdict. On target: "Star Collect.mp3" and the next slot shows
// "MiniGame15_star.png" at once; the third star wins: the burst,
// levelcompleted, "you won.mp3" 1 s later and `complete` once after 1 s.
// Then `retry` runs once after retry.delay, unless this landing won and the
// game retries no winner. Returns whether this landing won.
bool JudgeLanding(MiniGameFrame* game, Sprite** slots, int& count, bool onTarget, const LaunchRetry& retry,
                  const std::function<void()>& retryStep, const std::function<void()>& complete);

// Scenery that the menu and several mini-games share: the bird that crosses
// the sky, the passing cloud, the drifting clouds and the swaying tree.
#pragma once

#include "common/GameCommon.h"

// The band a crossing bird flies in: y = baseY + random % spread.
struct BirdFlight {
    float baseY = 550;
    unsigned spread = 151;
    bool scaleWithSx = true; // the flight's scale X is +-0.8 sx; false: +-0.8 alone
};

// The flying bird "Common_Bird_Anim1.png" at pos, z, scale (scale sx, scale sy),
// flapping through frames 1..9 at 0.1 s a frame for ever. Tag 1 (idle),
// opacity 255 (next flight leftwards). Its flights set scale X alone (0.8 sx).
Sprite* CreateCrossingBird(Node* parent, const Vec2& pos, int z, float scale = 0.8f);

// One step of the bird (every 0.5 s): when idle (tag not 10) it starts the
// next flight, alternately right to left (opacity 255) and left to right,
// 2000 units in 15 + 5u s, and is idle again (tag 1) at its end.
void MoveBird(Sprite* bird, const BirdFlight& flight);

// The band a passing cloud starts in: y = baseY + spread u.
struct CloudPass {
    float baseY = 570;
    float spread = 160;
};

// A new "MainScreen_cloud.png" at (1200, y), z 0, scale 0.6 + 0.4v, that
// moves by (-1300, 0) in 15 s and removes itself.
void SendCloud(Node* parent, const CloudPass& pass);

// Cloud number `index` (0, 1, 2) of a drifting three: for ever, wait
// 3 + 3 index s, move in 20 s to 1400 units left of `start`, jump back, wait
// 0.5 (index + 1) s.
void DriftCloud(Node* cloud, const Vec2& start, int index);

// For ever: rotate by +3 degrees in 1.5 s, -6 in 2.5 s, +3 in 1.5 s.
void SwayTree(Node* tree);

// For ever (4294967295 rounds of 2.4 s) the water's wobble on a sprite made at
// scale (baseScaleX sx, baseScaleY sy): skew to ((baseScaleX + skew1) sx, 1.1 sy)
// while squeezing by 0.01 u, skew to ((baseScaleX + skew2) sx, 1.1 sy) while
// stretching by 0.01 u, then back to no skew and the made scale; 0.8 s each.
void WaterWobble(Sprite* sprite, float baseScaleX, float skew1, float skew2, float baseScaleY = 1);

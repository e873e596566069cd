// The way back from the hospital hall and the mini-game menu to the room of
// the home the player came from.
#pragma once

#include <functional>

#include "common/GameCommon.h"

// Replaces the running scene, moving in from the right in 0.5 s, with a new
// scene of room `level`: 1 bathroom, 2 kitchen, 3 living room, 4 bedroom.
// Any other value does nothing.
void ReplaceWithRoom(int level);

// The back button "Setting_prev.png" at (70 - I5_Width, 710), z 100, on
// `layer`, with its touch: a tap inside it (once; its tag becomes 10) switches
// input off, plays the tap-button sound, pulses the button to 1.1 and back in
// 0.1 s each way and then calls `navigation`.
Sprite* AddBackButton(Layer* layer, std::function<void()> navigation);

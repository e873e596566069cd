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
// `layer`, at the design scale, with no touch of its own.
Sprite* CreateBackButton(Layer* layer);

// The back button's press, for a scene's own touch handler to test first:
// when `point` (in the button's parent space) is inside the button and it is
// not pressed yet, switches input off, tags the button 10 (pressed, once),
// plays the tap-button sound, pulses it to 1.1 and back in 0.1 s each way and
// then calls `navigation`, and returns true: the handler ends that touch.
// Otherwise returns false and does nothing.
bool PressBackButton(Sprite* button, const Vec2& point, std::function<void()> navigation);

// CreateBackButton with a listener of its own that presses it.
Sprite* AddBackButton(Layer* layer, std::function<void()> navigation);

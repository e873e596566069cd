// Soap bubbles of the bathroom and the hand wash: one drifts off its spot,
// grows and bursts; a burst hides it and leaves a "Bubble_Blast" behind.
#pragma once

#include <string>

#include "common/GameCommon.h"

// A bubble of `image` at `at` on `layer` (z `z`): it grows from a random size
// while drifting up to 100 units each way for 2 to 3 s, then bursts and
// removes itself. Returns it.
Sprite* AddDriftingSoapBubble(Node* layer, const std::string& image, const Vec2& at, int z);

// Hides the bubble and bursts "Bubble_Blast.plist" where it was, on `layer`.
void PopSoapBubble(Node* layer, Sprite* bubble);

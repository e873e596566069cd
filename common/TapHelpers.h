// The two standard tap sounds and the press pulses run on a tapped node.
#pragma once

namespace lumen {
class Node;
}

// Plays "Other button.mp3" once (pitch 1, pan 0, gain 1).
void TapSound();
// Plays "Tap Button.mp3" once (pitch 1, pan 0, gain 1).
void TapButtonSound();

// Runs on the node a back-out eased pulse: scale to 1.1 u in 0.2 s, back to u
// in 0.2 s (u = DesignScale()). The node ends at scale u. Running actions are
// left alone.
void TapEffect(lumen::Node* node);
// The same pulse without an ease.
void ScaleInOutEffectOnce(lumen::Node* node);

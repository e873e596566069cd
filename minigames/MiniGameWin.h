// The steps of a mini-game's win, each called by the game at its own moment:
// the burst, the "you won" voice, and the way to the result screen.
#pragma once

#include "common/GameCommon.h"

// "Sparkle 4.mp3" and the particle system "eventPartical1.plist" at the
// window centre (512, 384), at the design scale, added to `game` at z 10000.
void WinBurst(Node* game);

// After `delay` s, "you won.mp3" as a 1.3 s SoundAction run on `game`.
void YouWonAfter(Node* game, float delay);

// After `delay` s (run on `runner`) the result screen replaces the running
// scene: at once, or through a 0.6 s cross-fade.
void ResultScreenAfter(Node* runner, float delay, bool crossFade);

// The result screen replaces the running scene now: at once, or through a
// 0.6 s cross-fade.
void ShowResultScreen(bool crossFade);

class ParticleSetup;
// The game's burst layer (a ParticleSetup) added to `game` at z; its bursts
// are fired with ParticleSetup::ResetParticle.
ParticleSetup* AddBurstLayer(Node* game, int z);

// A full-window layer that fires one celebratory particle burst, with its
// sound, a given time after it is asked to.
#pragma once

#include <cstdint>

#include "common/GameCommon.h"

class ParticleSetup : public Layer {
public:
    // A new scene holding one burst layer.
    static Scene* createScene();
    CREATE_FUNC(ParticleSetup)
    ParticleSetup() = default;
    ~ParticleSetup() override;
    // Only the layer's own set-up: no children, touch or update.
    bool init() override;

    // Keeps the kind and the point and fires the burst once, delay seconds
    // later. Asking again before it fires changes the kind and point but not
    // the time of the pending burst. Removing the layer first cancels it.
    void ResetParticle(bool phaseComplete, Vec2 point, float delay);
    // Fires the pending burst: phase complete plays "particle.mp3" with
    // "PhaseCompleteParticle.plist" at the window's top centre (z 9990); a
    // sparkle plays "Sparkle 4.mp3" with "eventPartical1.plist" at the point
    // (z 10000). Each burst stays in the layer after it has finished.
    void ResetTimer(float dt);

    int32_t IsPhaseComplete = 0;
    Vec2 BurstPoint;
};

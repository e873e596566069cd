// The round-fade scene transition: a round mask closes over the outgoing
// scene to the window centre and opens again on the incoming one.
#pragma once

#include "platform/math.h"
#include "platform/transition.h"

class TransitionRoundFade : public lumen::TransitionScene {
public:
    // The mask image (a black square with a small clear hole in the middle),
    // and the tag it carries as a child of the transition.
    static constexpr const char* kMaskFile = "RoundFadeMask.png";
    static constexpr unsigned kMaskTag = 0xFADEFADE;
    static constexpr float kMaskOpenScale = 17.0f;

    // A transition of `duration` seconds to `scene`, colour black; the caller
    // hands it to the director's replaceScene. Input is off for the whole
    // duration; at the half the outgoing scene hides and the incoming shows.
    static TransitionRoundFade* create(float duration, lumen::Scene* scene);
    // The same with a colour, which is stored and not used.
    static TransitionRoundFade* create(float duration, lumen::Scene* scene, const lumen::Color3B& color);
    ~TransitionRoundFade() override;

    void onEnter() override;
    // Removes the mask (without cleanup) after the engine's exit.
    void onExit() override;
    using lumen::TransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, lumen::Scene* scene, const lumen::Color3B& color);

    const lumen::Color4B& getColor4B() const { return _color; }

protected:
    TransitionRoundFade() = default;

private:
    lumen::Color4B _color;
};

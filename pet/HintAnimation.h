// A layer of pointing hints: a blinking or sliding indicator, a pulsing ring,
// a bouncing or sliding arrow. A hint sprite not in use waits parked far off
// screen; starting a hint on a sprite stops that sprite's previous hint.
// Positions are in the layer's own space (its parent's).
#pragma once

#include "common/GameCommon.h"

class HintAnimation : public Layer {
public:
    // A new scene holding one hint layer.
    static Scene* scene();
    HintAnimation() = default;
    ~HintAnimation() override;
    // Builds the four hint sprites, all parked.
    bool init() override;

    // The arrow, turned by rotation, waits delay s, jumps to pos and moves 15
    // units toward direction (0 down, 1 up, 2 right, 3 left, 4 to 7 the
    // diagonals; any other value stands still) and back, 0.5 s each way, for
    // as long as the room lasts.
    void ShowArrowHint(Vec2 pos, float rotation, float delay, int direction);
    // Stops every hint sprite and parks it; rotations and scales stay.
    void HideHint();
    // Stops the arrow and parks it.
    void HideArrowHint();
    // The indicator blinks at pos, repeats times (1.5 s a blink), keeping its scale.
    void BlinkHint(Vec2 pos, int repeats);
    // The ring pulses at pos without end, shown once delay s have passed.
    void RoundHint(Vec2 pos, float delay);
    // RoundHint at half the size: the ring starts at u / 2 and pulses
    // between 0.15 u and 0.4 u.
    void RoundHint_small(Vec2 pos, float delay);
    // Stops the ring and parks it.
    void HideRoundHint();
    // The indicator slides from (x1 + 50, y1) to (x2 + 50, y2) in seconds s,
    // repeats times with a 0.2 s pause, after delay s; then it parks.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats, int seconds);
    // The arrow, turned by rotation, slides from (fromX, fromY) to (toX, toY)
    // in seconds s, repeats times with a 0.2 s pause, after delay s; then it
    // parks. A repeat count of -1 lasts as long as the room.
    void OneWayArrowHint(float delay, float rotation, float fromX, float fromY, float toX, float toY, int repeats,
                         int seconds);
    // The indicator slides from (x1 + 50, y1) to (x2 + 50, y2) and back,
    // seconds s each way, repeats times, after delay s; then it parks.
    // Timings chosen here: no pause at either end, and the 50 shift is the one-way slide's.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats, int seconds);
    // The arrow, turned by rotation, slides from (fromX, fromY) to (toX, toY)
    // and back, seconds s each way, repeats times, after delay s; then it parks.
    // Timings chosen here: no pause at either end.
    void TwoWayArrowHint(float delay, float rotation, float fromX, float fromY, float toX, float toY, int repeats,
                         int seconds);
    // The arrow, turned by rotation, waits delay s, is shown at pos and runs,
    // for as long as the room lasts, by (-85, 30), (85, 20), (85, -20) and back to pos.
    // Timings chosen here: 0.5 s a leg, also for the leg back (2 s a round).
    void RoundWayArrowHint(Vec2 pos, float rotation, float delay);
    // The hand, or the arrow, waits delay s, is shown at pos and pulses
    // between 0.8 u and u, 0.5 s each way, for as long as the room lasts.
    // Timings chosen here: it is set to u at once and shrinks first.
    void ShowTapHintHand(Vec2 pos, float delay);
    void ShowTapHintArrow(Vec2 pos, float delay);
    // BlinkHint that waits delay s first and blinks faster, keeping the scale.
    // Timings chosen here: fade in 0.3 s, wait 0.5 s, fade out 0.2 s, wait 0.2 s (1.2 s a blink).
    void BlinkHint(Vec2 pos, int repeats, float delay);
    // An endless pulse of any node between u and 1.1 u, 0.3 s each way, and its stop.
    void setScalingEffect(Node* node);
    void StopScalingEffect(Node* node);

    Sprite* Img_Indicator = nullptr;
    Sprite* Img_Round = nullptr;
    Sprite* Img_Hand = nullptr;
    Sprite* Img_Arrow = nullptr;

private:
    // The ring's hint with every scale multiplied by size.
    void pulseRing(Vec2 pos, float delay, float size);
    // The indicator, stopped, unturned and at pos, runs blink.
    void startBlink(Vec2 pos, Action* blink);
    // The indicator, stopped, unturned and at from, runs slide.
    void slideIndicator(Vec2 from, Action* slide);
    // The arrow, stopped, turned, shown and at from, runs slide.
    void slideArrow(float rotation, Vec2 from, Action* slide);
    // sprite, stopped and at scale u, pulses at pos after delay.
    void pulseTap(Sprite* sprite, Vec2 pos, float delay);
};

// The x-ray machine, first step of the x-ray treatment: the cat waits
// beside the machine; the player slides the film in and flips the switch.
// The machine hums and shakes, its dials spin and lamps flicker, the cat
// looks worried, sparks flash, and 3.6 s after the switch a white flash and
// the round fade lead to the x-ray picture. No done flag of its own.
// Built on the treatment-room frame (cat layer, no tool panel).
//
// The machine's whole state is the film's opacity: 255 out (at rest,
// wiggling), 254 in the machine, 253 while the machine runs. Input is locked
// for 1 s after every film tap.
#pragma once

#include "hospital/TreatmentRoom.h"

class Hospital_XrayMachineView : public TreatmentRoom {
public:
    // A new scene holding one new machine room; empty when it fails to build.
    static Scene* createScene();
    CREATE_FUNC(Hospital_XrayMachineView)

    ~Hospital_XrayMachineView() override;
    bool init() override;
    bool onTouchesBegan(Touch* touch, Event* event) override;
    void onTouchesMoved(Touch* touch, Event* event) override;
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The machine show; its end step changes the scene.
    void StartXray();
    // Stops the layer's actions and replaces the running scene through the
    // 0.6 s round fade with the x-ray picture.
    void callXray();

    static constexpr int kFrames = 4;
    static constexpr int kLights = 3;
    static constexpr float kShowSeconds = 3.6f;

    Sprite* Img_Frame[kFrames] = {};
    Sprite* Img_Front_Machine = nullptr;
    Sprite* Img_Film = nullptr;         // opacity 255 out, 254 in, 253 running
    Sprite* Img_Switch = nullptr;
    Sprite* Img_Light[kLights] = {};
    Sprite* Img_Circle[2] = {};
    Sprite* Img_Spark = nullptr;
    Sprite* Img_White = nullptr;

protected:
    Hospital_XrayMachineView();

private:
    // The touch-down chain; each returns whether it acted.
    bool TapFilm(const Vec2& p);
    bool TapSwitch(const Vec2& p);
    void WiggleFilm();
    void WiggleSwitch();
    // One step of a dial's spin, which queues the next; dial 2 also flickers the lamps.
    void SpinDial(int dial);
    void FlashSpark();
    void EndShow();
};

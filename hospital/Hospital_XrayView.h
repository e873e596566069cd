// The x-ray picture: the cat as a flat silhouette of body-part sprites with
// its sixteen bones drawn on top. Nine bones are broken, each with a pulsing
// ring; five accepted taps mend one, and a bar beside the picture rises 11.11
// for every mend. One second after a mend leaves the bar above 97 the cat
// cheers, `Is_Hospital_View_Done[2]` is set, input goes off and the hall
// follows 2 s later in its return mode. A switch fades the bones and rings
// away behind a veil and back; with the x-ray off bone taps are not taken.
//
// Opened by the x-ray machine through the round fade. Built on the
// treatment-room frame (no cat layer, no tool panel).
//
// Each broken bone's taps and mended state are kept in `Bone_Taps`, apart
// from its drawn opacity, so the switch's fades leave them alone. A bone's
// running actions (its pulse, or the switch's fade) are its tap cool-down;
// the switch's opacity says whether the x-ray is on (255) or off (254).
#pragma once

#include "hospital/TreatmentRoom.h"

class Hospital_XrayView : public TreatmentRoom {
public:
    // A new scene holding one new x-ray picture; empty when it fails to build.
    static Scene* createScene();
    CREATE_FUNC(Hospital_XrayView)

    ~Hospital_XrayView() override;
    bool init() override;
    bool onTouchesBegan(Touch* touch, Event* event) override;
    void onTouchesMoved(Touch* touch, Event* event) override;
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Builds the silhouette and the bones in Body_Layer and Head_Layer.
    void CreateCat();
    // One tap on a broken bone: `bone` counts the tap and pulses, `target`
    // takes the `mended` image on the fifth; the ring of `Ring_Index` (set
    // first) hides then. A mended bone, or one still pulsing, ignores the tap.
    void RepairSkeleton(Sprite* bone, const std::string& mended, Sprite* target);
    // The cheer and the way back to the hall (once).
    void Happy();

    static constexpr int kBrokenBones = 9;
    static constexpr int kBones = 16;
    static constexpr int kTapsToMend = 5;
    static constexpr float kMendStep = 11.11f;

    Sprite* Img_Switch = nullptr;        // opacity 255: x-ray on; 254: off
    Sprite* Img_Bar_Frame = nullptr;
    ProgressTimer* Progress_Bar = nullptr;
    Layer* Body_Layer = nullptr;
    Layer* Head_Layer = nullptr;
    Sprite* Img_Tail = nullptr;
    Sprite* Img_Hand[2] = {};
    Sprite* Img_Leg[2] = {};
    Sprite* Img_Face = nullptr;
    Sprite* Img_Ear[2] = {};
    Sprite* Img_Bone[kBones] = {};             // every bone, broken or not, in build order
    Sprite* Img_Broken[kBrokenBones] = {};     // the broken bones, in hit-test order
    Sprite* Img_Hit[kBrokenBones] = {};        // the sprite whose box each broken bone is hit through
    int Bone_Taps[kBrokenBones] = {};          // accepted taps; kTapsToMend once mended
    Sprite* Img_Sheet = nullptr;
    Sprite* Img_Ring[kBrokenBones] = {};
    int Ring_Index = 0;
    float Bar_Target = 0;                      // the percentage the bar is heading for
    bool Treatment_Done = false;

    bool IsOn() const { return Img_Switch->getOpacity() == 255; }
    bool IsMended(int bone) const { return Bone_Taps[bone] >= kTapsToMend; }

protected:
    Hospital_XrayView();

private:
    void StartIdleMotions();
    // The touch-down chain; each returns whether it took the touch.
    bool ToggleSwitch(const Vec2& p);
    void TapBones(const Vec2& p);
    void CheckCompletion();
};

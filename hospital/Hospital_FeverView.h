// The fever treatment: the cat lies in bed, flushed, with sore eyes, four
// pimples and a germ on its skin. A panel on the right holds six tools in
// two sets of three:
//   1 thermometer, 2 ice bag, 3 medicine (three pills)   in this order
//   4 eye drops (both eyes), 5 cream (four pimples),
//   6 germ zapper (opens the germ zoom view)              in any order
// A tool out of turn, or one whose job is done, makes the cat refuse (it is
// still carried). Each finished tool is counted; the sixth sets
// `Is_Hospital_View_Done[4]`, the cat cheers and the hall follows 1 s later.
//
// The germ zoom view is part of this scene: four germs wander in a layer
// that grows from scale 0; the zapper's beam tip hits them, 49 hits kill a
// germ, and half a second after the fourth kill the view closes and the
// zapper counts as finished. The looping laser sound stops on release, when
// the view closes and when the room leaves the stage.
//
// Built on the treatment-room frame. The cat's illness lives in its slots'
// alpha; its opacity 254 means a scripted animation plays. A germ's tag 100
// means a dash on its next leg; its action tag 120 is the current leg.
#pragma once

#include "hospital/TreatmentRoom.h"

class Hospital_FeverView : public TreatmentRoom {
public:
    // A new scene holding one new fever room; empty when it fails to build.
    static Scene* createScene();
    CREATE_FUNC(Hospital_FeverView)

    ~Hospital_FeverView() override;
    bool init() override;
    // Leaving the stage stops the laser, even while the zapper is held.
    void onExit() override;
    bool onTouchesBegan(Touch* touch, Event* event) override;
    void onTouchesMoved(Touch* touch, Event* event) override;
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The target points, the panel and tools, the cream tip and the zoom view.
    void CreateTool();
    // Counts a finished tool; the sixth completes the treatment.
    void ToolCompleted();
    // Swaps the first set of tools for the second.
    void PannelChnage(float dt);
    // Input on, and the back button shown again.
    void Touch_Enable(float dt) override;
    // Starts a germ's next leg; each leg ends by starting the next.
    void ApplyPath(Sprite* germ);
    // Closes the zoom view after the fourth kill and counts the zapper.
    void GermDone(float dt);

    static constexpr int kTools = 6;
    static constexpr int kZapper = 11;  // Current_Tool while the zoom view's zapper is held
    static constexpr int kGerms = 4;
    static constexpr int kHitsToKill = 49;
    static constexpr int kDead = 51;

    Layer* Blanket_Layer = nullptr;
    Sprite* Img_Blanket = nullptr;
    Sprite* Img_Paw[2] = {};
    Sprite* Img_Gauge = nullptr;          // scale 0 while not in use
    Sprite* Img_Gauge_Overlay = nullptr;
    ProgressTimer* Gauge_Bar = nullptr;
    Sprite* Img_Eye_Drop = nullptr;       // the drop that falls from the eye dropper
    Sprite* Img_Cream_Tip = nullptr;      // the cream's tip, tested against the pimples
    int Tools_Done = 0;
    int Pimple_Done[4] = {};
    int Pills_Taken = 0;
    int Drops_Given = 0;
    int Pimples_Cleared = 0;
    int Completed_Count = 0;
    Vec2 Mouth_Point;
    Vec2 Eye_Point[2];
    Vec2 Pimple_Point[4];

    // ---- the germ zoom view -------------------------------------------------------
    Layer* Zoom_Layer = nullptr;          // scale 0 while closed
    Sprite* Img_Zoom_Sheet = nullptr;
    Sprite* Img_Germ[kGerms] = {};
    Sprite* Img_Germ_Spot = nullptr;      // the germ drawn on the cat: the zapper tool's target
    Sprite* Img_Zapper = nullptr;
    Sprite* Img_Beam = nullptr;
    ParticleSystemQuad* Prtcl_Zap = nullptr;
    int Germ_Hits[kGerms] = {};           // 0 untouched, 1 to 48 hit, 51 dead
    int Germs_Killed = 0;
    int Zoom_State = 0;                   // 0 not opened yet, 1 open, 2 done
    unsigned Laser_Sound_Id = 0;
    Vec2 Zoom_Point;                      // the last touch down, in the zoom layer's coordinates

    // The slot of pimple k (0 to 3).
    static const char* PimpleSlot(int k);

protected:
    Hospital_FeverView();

private:
    void BuildCat();
    void BuildBlanket();
    void BuildGauge();
    void BuildZoomView();

    // Whether the cat refuses tool k now (out of turn, or its job done).
    bool Refused(int k) const;
    void TakeTool(int k, const Vec2& p);
    Sprite* Use() const { return Img_Use_Tool[Current_Tool]; }
    // The tools' work on one move; the box is the tool's at its new place.
    void Thermometer(const Rect& box);
    void IceBag(const Rect& box);
    void Medicine(const Rect& box);
    void EyeDrops(const Rect& box);
    void Cream(const Rect& box);
    void Zapper(const Rect& box);
    void SetMedicineIcon(int image);

    // The zoom view's touches.
    void OpenZoom();
    void ZoomTouchBegan(const Vec2& p);
    void ZoomTouchMoved(const Vec2& zoomPoint);
    void ZoomRelease();
    void KillGerm(int k);
    void StopLaser();
};

// The dentist: the cat, large and seen from below, opens its mouth whenever
// a tool comes near. Five tools, each with its own dirt in the mouth:
//   1 plucker  four pieces of debris, carried out of the mouth one by one
//   2 scraper  four bits of tartar, 21 strokes each in its own direction
//   3 pliers   two bad teeth, pulled 31 strokes; a healthy tooth grows in
//   4 drill    three cavities, 50 frames of drilling each
//   5 brush    five patches of plaque, 50 brushing moves each
// Every visit one of tools 1 and 2 and one of tools 4 and 5 start done (their
// icons dimmed), so the player does three jobs. When all five are done the
// cat cheers, `Is_Hospital_View_Done[1]` is set and the hall follows 2 s
// later in its return mode. Built on the treatment-room frame.
//
// Counters live in the dirt sprites: tartar and teeth count strokes in their
// tag; a gripped tooth has opacity 250 and a pulled one 200; cavities and
// plaque count down in their opacity.
#pragma once

#include <cstdint>

#include "hospital/TreatmentRoom.h"

class SkeletonSprite;

class Hospital_TeethView : public TreatmentRoom {
public:
    // A new scene holding one new teeth room; empty when it fails to build.
    static Scene* createScene();
    CREATE_FUNC(Hospital_TeethView)

    ~Hospital_TeethView() override;
    // Hides the banner and sets the running scene's vertical scale to 1;
    // drills; runs the completion once all five jobs are done.
    void update(float dt) override;
    bool init() override;
    bool onTouchesBegan(Touch* touch, Event* event) override;
    void onTouchesMoved(Touch* touch, Event* event) override;
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Ends the tool's use: the jobs re-evaluated, the mouth closed, the tool
    // sent home (what it holds let go). Also called the moment a job is
    // finished, while the finger is still down.
    void ToolTouchEnd();

    static constexpr int kTools = 5;

    unsigned Tool_Sound_Id = 0;
    bool Tool_Done[kTools + 1] = {};  // entries 1 to 5
    bool Said_No = false;             // the cat has refused during this drag
    bool Tool_In_Use = false;         // the tool in hand has moved since it was picked
    bool Treatment_Done = false;
    Vec2 Tooth_Home[3];               // entries 1 and 2
    ParticleSystemQuad* Prtcl_Brush = nullptr;
    ParticleSystemQuad* Prtcl_Drill = nullptr;  // its running delay spaces the drill sound
    Sprite* Img_Tool_Tip = nullptr;
    SkeletonSprite* Img_Open_Mouth = nullptr;
    Sprite* Img_Nose = nullptr;
    Sprite* Img_Mouth_Inner = nullptr;
    Sprite* Img_Picked = nullptr;     // tag 10 while the plucker or the pliers hold something, else 1
    Sprite* Img_Tool1_Dirt[4] = {};   // debris
    Sprite* Img_Tool2_Dirt[4] = {};   // tartar
    Sprite* Img_Tool3_Dirt[2] = {};   // bad teeth
    Sprite* Img_Tool4_Dirt[3] = {};   // cavities
    Sprite* Img_Tool5_Dirt[5] = {};   // plaque
    Sprite* Img_New_Tooth[2] = {};

    // ---- mouth geometry, in the cat layer's coordinates --------------------------
    // Where a mouth dirt sprite is tested: its place in the mouth (teeth and
    // cavities with their own shifts).
    Vec2 DebrisPoint(Sprite* dirt) const;
    Vec2 ToothPoint(Sprite* tooth) const;
    Vec2 CavityPoint(Sprite* cavity) const;
    // The rectangle that opens the mouth (grow 100) or that the plucker
    // carries a piece out of (grow 0).
    Rect MouthArea(float grow) const;

protected:
    Hospital_TeethView();

private:
    void DrawPresetJobs();
    void BuildMouth();
    void BuildTools();

    // The mouth opens or closes; the rule that chooses, with the refusal.
    void OpenMouth();
    void CloseMouth();
    void MouthRule(int tool);
    bool MouthShown() const;
    void UpdateJobs();
    bool JobDone(int tool) const;

    // Places the tool in hand and the tip; returns the tip.
    Vec2 PlaceTool(int tool, const Vec2& p);
    // The tools' work on one move; each works one piece at most.
    void Pluck(const Vec2& tip);
    void Scrape(const Vec2& tip, const Vec2& previous, const Vec2& current);
    void Pull(const Vec2& previous, const Vec2& current);
    void Brush(const Vec2& tip);
    void Drill();
    void DropPicked();
    void ReleaseTooth();
    void StopDrill();
    void CompleteOnce();

    // A point in the mouth image's space taken into the cat layer's.
    Vec2 MouthToCatLayer(const Vec2& p) const;
    Vec2 MouthOrigin() const;
};

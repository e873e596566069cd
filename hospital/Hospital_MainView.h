// The hospital hall: the scene of the sick need. Built in one of two modes:
// - arrival (no treatment done flag set): the sick cat walks in from the
//   left; after 5.5 s its thought bubble shows the ailment of
//   `Which_Hospital_Popup` and the treatment panel slides down; the matching
//   panel item opens that treatment (no transition);
// - return (a treatment has just set its done flag): the need moves on, the
//   healed cat walks in from the right and five dust blobs wait to be dragged
//   into the bin.
// In both modes the back button leads to the room of `Which_Level`, the door
// opens and closes and the wall frames bounce when tapped.
//
// Input is off for the first 1.1 s, after the back press and for 0.5 s after
// each dust drop. State kept in nodes: the door's opacity is 255 closed and
// 250 open; a running action on the door or a frame is its cool-down.
#pragma once

#include "common/GameCommon.h"

class HintAnimation;
class HUDLayer;
class ParticleSetup;

class Hospital_MainView : public SceneBase {
public:
    // A new scene holding one new hall; empty when the hall fails to build.
    static Scene* createScene();
    CREATE_FUNC(Hospital_MainView)

    ~Hospital_MainView() override;
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // The back button's action: out of the hospital (`IsHospitalView`
    // cleared), moving in the room of `Which_Level` (1 to 4; else nothing).
    static void NaviGation();
    // Clears the done flags 1 to 4 and opens the treatment of `Selected_Item`
    // (1 teeth, 2 x-ray machine, 3 tail, 4 fever) without a transition; a
    // treatment not built yet, or any other value, changes nothing.
    void replaceLevel();
    // Plays an effect with no file: nothing is heard (1 s after init).
    void Start_Vocal(float dt);
    // "otherbutton.mp3"; nothing calls it.
    void Tap_Sound();
    // An effect with no file; nothing calls it.
    void Entry_Sound();

    static constexpr int kDustCount = 5;
    static constexpr int kPanelItems = 4;
    static constexpr int kFrames = 3;

    HintAnimation* Hint_Layer = nullptr;
    ParticleSetup* Particle_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Sprite* Action_Node = nullptr;
    Sprite* Img_Bg = nullptr;
    Vec2 Touch_Point;
    Vec2 Dust_Home[kDustCount + 1];  // entries 1 to 5
    int Dragged_Dust = 0;            // 1 to 5 while a blob is dragged
    int Selected_Item = 0;
    Sprite* Img_Panel = nullptr;
    Sprite* Img_Panel_Item[kPanelItems] = {};
    Sprite* Img_Frame[kFrames] = {};
    Sprite* Img_Door = nullptr;
    Sprite* Img_Dustbin = nullptr;
    Sprite* Img_Dust[kDustCount] = {};
    Sprite* Img_Plant[2] = {};
    Sprite* Img_Chair = nullptr;
    Sprite* Img_Char_Popup = nullptr;
    Sprite* Img_Char_Popup_Item = nullptr;
    Sprite* Btn_Back = nullptr;

protected:
    Hospital_MainView() = default;

private:
    // Whether any treatment (entries 1 to 4) has just been finished.
    static bool ReturnsFromTreatment();
    void BuildCat();
    void StartReturn();
    void StartArrival();
    void BuildScenery();
    void BuildPanel();
    void BindInput();

    // The touch-down chain; each returns whether it acted.
    bool TapDoor(const Vec2& p);
    bool TapPanelItem(const Vec2& panelPoint);
    bool PickDust(const Vec2& p);
    bool TapFrame(const Vec2& p);
    void RefuseItem();
    void DropDust();
};

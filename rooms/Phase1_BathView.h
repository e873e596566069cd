// The bathroom, the room of the toilet need and the first room the player
// reaches: a toilet with its flush chain, a tub with a hand shower, a basin
// that opens the hand wash, a medicine cupboard that shows the feeding table
// with bottles, a light switch, a paper roll, a mirror, a shampoo bottle that
// blows bubbles, and six tools the finger carries.
//
// What other scenes and layers may rely on:
// - init sets Which_Level to 1; the room never leaves by itself and its back
//   key does nothing.
// - Two-state props keep their state in opacity: the light (Img_Switch 255 on,
//   254 off), the cupboard (Img_Cupboard 255 closed, 254 open), the tub
//   (Img_Tub_Back 255 empty, 254 cat in the tub); the flush chain, the paper
//   and the mirror read 254 while their cool-down runs.
// - Shampoo bubbles are the room's children tagged Next_Bubble_Tag's earlier
//   values (100 up); a tag is never given twice in one visit. Spent bubbles
//   and bursts remove themselves, so the room's size stays bounded.
// - Releasing a tool switches input off for 0.3 s; closing the hand wash for
//   1 s. The room switches input on when it starts (a lock pending in the
//   scene it replaced died with that scene's timers).
// - Leaving the screen stops the looping tool or shower sound.
#pragma once

#include <cstdint>

#include "common/GameCommon.h"
#include "kitchen/FoodTableRoom.h"

class Common_DirtView;
class FoodTableView;
class HintAnimation;
class HUDLayer;
class UILayer;

class Phase1_BathView : public Layer, public FoodTableRoom {
public:
    static constexpr int kFirstBubbleTag = 100;
    static constexpr int kDrops = 20;

    // The tool in the finger (Held_Tool).
    enum Tool : int32_t { kNoTool = 0, kToiletBrush, kComb, kSoap, kTowel, kShower, kSinkBrush };

    // A new scene holding one new Phase1_BathView.
    static Scene* createScene();
    CREATE_FUNC(Phase1_BathView)

    ~Phase1_BathView() override;

    // The feeding table's view of the room.
    HUDLayer* TableCat() const override { return Hud_Layer; }
    UILayer* TableTopBar() const override { return Ui_Layer; }
    Sprite* TableBackground() const override { return Img_Bg; }
    // Empty and never scheduled.
    void update(float dt) override;
    // Builds the room: hints, the shared layers, the props, the drops on the
    // cat, the key and touch listeners, the squeeze.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // The room's ordered chain of hit tests; claims every touch unless the
    // hand wash is open.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // The held tool follows the finger.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stops the tool sound, releases the tool, then the drop tests (toilet,
    // tub, floor) and the idle-timer rule. A cancelled touch ends here too.
    virtual void onTouchesEnded(Touch* touch, Event* event);
    // Input on: the room starts with input switched on.
    void onEnterTransitionDidFinish() override;
    // Stops the looping tool or shower sound when the room leaves the screen.
    void onExit() override;

    // Adds the (empty) back-key listener; run once 1 s after init.
    void EnabledKeyBack(float dt);
    // The shelf popup in bottle mode over the feeding table (z 1000, tag 222);
    // run once 1 s after a tap on the medicine bottle.
    void ShowTable(float dt);
    // The toilet visit; run once 0.3 s after the cat is set on the toilet.
    void Starttoilet(float dt);
    // What a touch on the basin opens: the basin's hint parked, Is_HandWash_Open
    // set, the tap sound, a new hand wash added at z 500.
    void OpenHandWash();
    // The hand wash closed: input off for 1 s, Is_HandWash_Open cleared 0.5 s later.
    void HandWahsClose();
    // Switches the event dispatcher back on.
    void Touch_Enable(float dt);
    // The cat at the feeding table: busy (tag 10), x 500, mood "Idel_Kitchen".
    void character_At_Table();
    // The cat back from the table: free (tag 100), mood "idel".
    void character_Normal();
    // One tick of the idle timer: the 20th turns the cat at the table sad.
    void is_Characte_Sad(float dt);

    // ---- shared layers --------------------------------------------------------
    HintAnimation* Hint_Toilet = nullptr;
    HintAnimation* Hint_Basin = nullptr;
    HintAnimation* Hint_Tub = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    UILayer* Ui_Layer = nullptr;
    // The feeding table with bottles. The shelf popup and the hand wash remove
    // themselves when they close, so the room keeps no pointer to either.
    FoodTableView* Food_Table = nullptr;

    // ---- props, in the order init makes them --------------------------------------
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Window = nullptr;
    Sprite* Img_Shelf = nullptr;
    Sprite* Img_Shampoo = nullptr;
    Sprite* Img_Cleaning_Stand = nullptr;
    Sprite* Img_Toilet_Brush = nullptr;
    Sprite* Img_Toilet = nullptr;
    Sprite* Img_Toilet_Front = nullptr;
    Sprite* Img_Flush_Chain = nullptr;
    Sprite* Img_Tissue = nullptr;
    Sprite* Img_Comb_Stand = nullptr;
    Sprite* Img_Comb = nullptr;
    Sprite* Img_Mirror = nullptr;
    Sprite* Img_Basin = nullptr;
    Sprite* Img_Sink_Item = nullptr;
    Sprite* Img_Cupboard = nullptr;
    Sprite* Img_Shower = nullptr;
    Sprite* Img_Switch = nullptr;
    Sprite* Img_Dark = nullptr;
    Sprite* Img_Towel = nullptr;
    Sprite* Img_Towel_Use = nullptr;
    Sprite* Img_Paper = nullptr;
    Sprite* Img_Medicine = nullptr;
    ParticleSystemQuad* Prtcl_Shower = nullptr;
    ParticleSystemQuad* Prtcl_Stink = nullptr;
    Sprite* Img_Tub_Back = nullptr;
    Sprite* Img_Tub_Front = nullptr;
    Sprite* Img_Soap = nullptr;
    Sprite* Img_Sink_Brush = nullptr;
    Sprite* Img_Drop[kDrops] = {};

    // ---- state ----------------------------------------------------------------------
    Vec2 Touch_Pos;
    int32_t Held_Tool = kNoTool;
    Vec2 Tool_Home_Pos;
    int32_t Tool_Home_Z = 0;
    int32_t Next_Bubble_Tag = kFirstBubbleTag;
    bool Is_Toilet_Needed = false;
    bool Is_Toilet_Used = false;
    Vec2 Cat_Home_Pos;
    unsigned Tool_Sound_Id = 0;
    int32_t Sad_Count = 0;
    bool Is_HandWash_Open = false;

protected:
    Phase1_BathView() = default;

private:
    void buildHints();
    void buildProps();
    void buildDrops();
    SkeletonAnimation* cat() const;
    Vec2 touchInRoom(Touch* touch) const;
    bool holds(Node* node, const Vec2& point) const;
    // Input off now and on again `seconds` later (a pending switch-on is replaced).
    void lockInput(float seconds);
    // The cat plays `name` once through the cat layer, for its own duration.
    void playCat(const std::string& name);

    // ---- touch begin, in order; each returns whether it took (consumed) the touch --
    bool topBarIsLeaving() const;
    void leaveTubByTouch();
    bool cleanDirt();
    bool popShampooBubble();
    void pressShampoo();
    bool pickUpSinkBrush();
    void pullFlushChain();
    void tapPaper();
    bool tapMedicine();
    void tapCupboard();
    void tapLightSwitch();
    void tapMirror();
    void tapBasin();
    bool tapShower();

    // ---- tools ------------------------------------------------------------------------
    void pickUp(Tool tool);
    void carryTool();
    void releaseTool();
    void scrubToilet();
    void brushCat();
    void latherCat();
    void moveShower(bool atPickUp);
    void washCat();

    // ---- touch end ----------------------------------------------------------------------
    void renewIdleTimer();
    bool dropOnToilet();
    bool enterTub();
    bool leaveTubAtFloor();
    void finishToiletVisit();

    // ---- bubbles --------------------------------------------------------------------------
    void makeShampooBubble();
    void makeSoapBubble(const Vec2& at);
};

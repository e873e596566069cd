// The bedroom: the room of the sleepy need. The player puts the cat to bed
// (a tap on the bed, or the cat dropped onto it), steps the window to its last
// view and switches the lamp off; while the top bar's kitchen meter shows more
// than 50 the cat in bed then falls asleep and every frame of sleep offers
// 0.008 to the bedroom meter (3). A thought bubble over the bed shows what is
// still missing. The lamp, the window and the alarm clock wake the cat; small
// props answer taps; the cupboard opens to show the wardrobe button.
//
// State kept in node properties: Img_Window's tag is its picture (1..9) and
// its opacity the stepping direction (255 up, 250 down); the drawer, the lamp
// and the cupboard are 255 closed / off and 250 open / on; Img_Bed_Part1's
// tag 10 means the cat is in bed (the bed cat shown, the cat hidden); the bed
// cat's tag 10 means it plays a tap reaction; a node's running action is its
// cool-down, and the bed cat's is the length of its current animation.
#pragma once

#include <cstdint>

#include "common/GameCommon.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class ParticleSetup;
class UILayer;

class SleepingView : public SceneBase {
public:
    static constexpr int kLastWindow = 9;

    // A new scene holding one new SleepingView.
    static Scene* createScene();
    CREATE_FUNC(SleepingView)

    ~SleepingView() override;
    // Builds the room; Which_Level 4. False only when the layer cannot start.
    bool init() override;
    // Input comes on when the room starts: a lock left by the scene it replaced
    // died with that scene's timers.
    void onEnterTransitionDidFinish() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Top-bar guard, dirt, the cat, the props, the bed; always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Holding the cat takes it out of bed.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // A lifted cat let go over the bed, above y 400, goes to bed. A cancelled
    // touch ends the same way.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Every frame: the fall-asleep rule, the thought bubble, the bed cat's idles.
    void char_Random_Anim(float dt);
    // Offers 0.008 to meter 3; every frame while the cat sleeps.
    void increaseprogress(float dt);
    // Switches Key_Listener on; once, 2 s after init.
    // Plays an effect with an empty name (nothing); once, 1 s after init.
    void Start_Vocal(float dt);
    // Opens the wardrobe over the room (z 10000, tag 2373).
    void OpenWardrobe();

    // Operations nothing in the game calls.
    void changeCharacter();
    void Tap_Sound();
    void Entry_Sound();

    // "Sv_Room_Window" as the room reads it: a value outside 1..9 reads as 1.
    static int StoredWindow();

    UILayer* Ui_Layer = nullptr;
    HintAnimation* Hint_Layer = nullptr;
    HintAnimation* Hint_Layer2 = nullptr;
    ParticleSetup* Particle_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    Vec2 Touch_Pos;
    SkeletonAnimation* Bed_Cat_Skeleton = nullptr;
    uint32_t Bed_Cat_Sound_Id = 0;
    bool Is_Asleep = false;
    bool Is_Dragged = false;
    Sprite* Img_Thought = nullptr;
    Sprite* Img_Thought_Icon = nullptr;
    ParticleSystemQuad* Prtcl_Sleeping = nullptr;
    Sprite* Img_Dark = nullptr;

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Window = nullptr;
    Sprite* Img_Side_Table_Shadow = nullptr;
    Sprite* Img_Side_Table = nullptr;
    Sprite* Img_Side_Drawer = nullptr;
    Sprite* Img_Side_Pot = nullptr;
    Sprite* Img_Lamp = nullptr;
    Sprite* Img_Toy = nullptr;
    Sprite* Img_Night_Table = nullptr;
    Sprite* Img_Book = nullptr;
    Sprite* Img_Alarm_Clock = nullptr;
    Sprite* Img_Alarm_Scale = nullptr;
    Sprite* Img_Bed_Shadow = nullptr;
    Sprite* Img_Bed_Part1 = nullptr;
    Sprite* Img_Bed_Part3 = nullptr;
    Sprite* Img_Bed_Part2 = nullptr;
    Sprite* Img_Bed_Part4 = nullptr;
    Sprite* Img_Frame1 = nullptr;
    Sprite* Img_Frame2 = nullptr;
    Sprite* Img_Clothes_Cupboard = nullptr;
    Sprite* Img_Clothes_Cupboard2 = nullptr;
    Sprite* Img_Clothes_Cupboard_Door = nullptr;
    Sprite* Btn_Wardrobe = nullptr;

protected:
    SleepingView() = default;

private:
    void buildBedCat();
    void buildProps();
    void listen();

    // Terms of the room's rules.
    bool InBed() const;
    bool LampOn() const;
    float KitchenMeter() const;
    // The darkness sheet (or the lamp's glow) by the lamp and the window.
    void ApplyDarkness();
    void CloseBubble(float seconds);
    void StopSleepEffects();
    void WakeBedCat();
    void BedCatVoice(const std::string& file);
    // The bed cat plays `name` once on track 1 and waits its length.
    void BedCatPlays(const std::string& name);

    // The every-frame rules, in their order.
    void FallAsleepRule();
    void ThoughtBubbleRule();
    void BedCatIdles();

    // The touch chain.
    bool TopBarBusy() const;
    bool TapDirt(const Vec2& p);
    bool TouchOnCat(const Vec2& p) const;
    bool TapProp(const Vec2& p);
    void TapBed(const Vec2& p);

    // The props' effects.
    void TapWindow();
    void TapDrawer();
    void JumpProp(Sprite* prop);
    void TapPot();
    void TapToy();
    void TapBook();
    void TapAlarmScale();
    void TapLamp();
    void TapAlarmClock();
    void TapFrame1();
    void TapFrame2();
    void TapWardrobeButton();
    void TapCupboard();

    // The cat and the bed.
    void PutToBedByTap();
    void TapBedCat();
    void TakeOutOfBed(const Vec2& p);
    void DragOutOfBed();
    void DropIntoBed();
};

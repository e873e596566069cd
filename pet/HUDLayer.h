// The cat layer: the player's cat ("Cat.json") with its shadow, the need
// bubble above it and a hint layer for the bubble's first-ever arrow. Every
// room of the home, the wardrobe and the hospital scenes build one and drive
// the cat through its members.
//
// What rooms may rely on:
// - All the cat's animations run on track 1. While the cat's opacity is 255
//   and nothing waits behind track 1's current animation (and the tree
//   decoration is closed) the idle picker gives it a new bundle of the mood
//   `CurrentState`; opacity 254 keeps the picker away and makes a touch on
//   the cat a floor tap.
// - The cat's own touch handling applies only while its tag is 100.
// - The bubble (`Img_Popup`) pops every few seconds while its opacity is 255;
//   254 silences it. Its scale is its visibility (0 hidden, 2 shown).
// - The layer's own tag is 10 while the cat refuses the living-room sofa,
//   then 1.
//
// Creation: `new HUDLayer()`, `init()`, `autorelease()`, then add it to the
// room (or `HUDLayer::create()`, which does the same three steps).
#pragma once

#include <cstdint>
#include <string>

#include "common/GameCommon.h"

class HintAnimation;
class HUDSofaRoom;

class HUDLayer : public SceneBase {
public:
    // A new scene holding one new cat layer (nothing in the game uses it).
    static Scene* createScene();
    CREATE_FUNC(HUDLayer)

    // Builds the cat at (456, 100), scale 0.4, tag 100, skin "1", playing
    // "Idle" on track 1, with its shadow, the hidden bubble showing the icon of
    // the stored need, and the hint layer; `CurrentState` "idel"; the outfit.
    HUDLayer();
    ~HUDLayer() override;
    // Never scheduled.
    void update(float dt) override;
    // Mood from the stored need (0 "fever", 1 "toilet", 2 "hungry", else
    // "sad"); starts the per-frame picker, the first bubble after 5 s, the back
    // key after 1 s and the cat's touch listener (which does not swallow).
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // ---- construction and outfit (HUDLayer.cpp) -------------------------------
    // Stores the mood; the picker follows it on its next frame.
    void setCurrentState(std::string state);
    // Hides every outfit, illness and dirt slot, then shows the outfit saved in
    // "Character_Dressup_Item1".."5" (default eyes while item 5 is 0 or 1; item
    // 4 names the skin).
    void setDressup();
    // Hides every outfit, illness and dirt slot; shows "Dirt" again while
    // "IsBath" is set and `RunningLevel` is not 100.
    void HideDressup();
    // After delay s: cat opacity 254, tracks cleared, `name` looping on track
    // 1; duration s later: tracks cleared, opacity 255. Runs on the layer, so
    // stopping the cat's actions does not cut it.
    void RunAnimation(float delay, float duration, std::string name);
    // Seconds of the cat's animation of exactly that name; 0 when it has none.
    float getAnimationDuration(std::string name);
    // Adds the (empty) back-key listener; run once 1 s after init.
    void Eye_Rotation_Began();
    void Eye_Rotation_Move(float dt);
    void Eye_Rotation_End();
    void Tap_Sound();
    void Entry_Sound();
    void Start_Vocal();

    // ---- the need bubble (HUDLayerBubble.cpp) -----------------------------------
    // Pops the bubble with the stored need's icon (a need outside 0..5 is
    // stored as 0 first) and hides it 3 s later, unless silenced or the tree
    // decoration is open. The first call ever also shows the arrow hint.
    void ShowPopup();
    // Hides the bubble with a short puff; pops it again 3 s later unless silenced.
    void HidePopup();
    // A need was met: the need moves on by one (5 and above wrap to 0), the
    // mood follows, the bubble stays silent for 7 s and pops 10.1 s later.
    void ChangePopup();
    // Leaves the room for the room that meets the stored need.
    void Navigation();

    // ---- moods (HUDLayerMoods.cpp) ------------------------------------------------
    // The per-frame picker: a new bundle of the mood when the cat is free.
    void PlayAnimation(float dt);
    // Walks the cat to a random spot on the other half of the room.
    void IdelWalk();

    // ---- members, as rooms reach them -----------------------------------------------
    HintAnimation* Hint_Layer = nullptr;
    Sprite* Tap_Cooldown = nullptr;
    Vec2 Touch_Pos;
    Vec2 Drag_Offset;
    Vec2 Touch_Start;
    Sprite* Img_Shadow = nullptr;
    float Floor_Y = 100;
    Sprite* Img_Popup = nullptr;
    Sprite* Img_Popup_Icon = nullptr;
    std::string Popup_Icon_Name[20];
    Sprite* Tap_Timer = nullptr;
    int32_t Touch_State = 0;
    int32_t Sofa_Jump_Count = 0;
    uint32_t Cat_Sound_Id = 0;
    std::string Saved_State;
    SkeletonAnimation* Cat_Skeleton = nullptr;

private:
    // The need as an index into the icon table: outside 0..5 counts as 0.
    static int FoldNeed(int need);
    void ShowPopupTimer(float dt);
    void HidePopupTimer(float dt);
    void SchedulePopup(float delay);
    void CancelPopup();
    void ShowIllness(int need);
    // Whether the touch at P hit the shown bubble (and left the room).
    bool TapBubble(const Vec2& p);

    // Sofa play: the room's sofa members when the cat stands in the living
    // room and the room has them; null elsewhere.
    HUDSofaRoom* SofaRoom() const;
    static bool InLivingRoom();
    void StartSofaBout();
    void SofaJump();
    void SofaFallOff(float duration);
    void BounceSofa(float delay, float seconds, unsigned times);
    bool TouchSofa(const Vec2& p, bool& claimed);
    bool TouchCat(const Vec2& p);
    void TouchFloor(const Vec2& p);
    void WalkTo(const Vec2& p);
    void LiftCat(const Vec2& p);
    bool DropOnSofa();
    void TapCat(const Vec2& p);
    void DropCat();
    void EndTapReaction();
    void Voice(const std::string& file);
    void StopVoice();
};

// The frame every treatment room of the hospital is built on: a full-window
// layer with a background, the patient cat, a back button to the hall, a
// panel of tools on the right edge that the player drags onto the cat, the
// cat's refusal and the completion that sets the room's done flag and returns
// to the hall. A room describes itself once as a `TreatmentRoomValues` table
// and derives from `TreatmentRoom`; its own objects and rules stay in its file.
//
// How a room uses it (see Hospital_TeethView for a whole room):
//
//   const TreatmentTool kTools[] = {{icon, use image, home, use offset, tip offset, tip box}, ...};
//   const TreatmentRoomValues kRoom = {.className = "Hospital_FooView", .doneEntry = 4, ...};
//   (a static table: the room keeps a reference to it)
//
//   Hospital_FooView::Hospital_FooView() : TreatmentRoom(kRoom) {}
//   bool Hospital_FooView::init()
//   {
//       if (!InitFrame())            // base layer init and the screen name
//           return false;
//       AddBurstLayer(z); AddHintLayer(z);   // where the room has them
//       AddCat();                    // the cat layer, when the room shows the living cat
//       ... the room's own objects ...
//       AddBackground();
//       AddToolPanel();              // panel, icons, parked use images, the slide-in
//       FinishFrame();               // back button, timers, key and touch listeners, squeeze
//       return true;
//   }
//
// and in its touch handlers, a short chain:
//   began: Touch_Point = ...; if (PressBack(Touch_Point)) return true; PickTool(Touch_Point); ...
//   moved: tip = FollowFinger(Current_Tool, Touch_Point); ... test the room's spots in TipBox(tip) ...
//   ended: ReturnTool();
// and, when its last job is done, CompleteTreatment().
//
// Tools are numbered 1 to the room's tool count; the per-tool arrays below
// are indexed by that number (entry 0 is never used). State lives in nodes:
// `Btn_Back` has tag 10 once pressed; an icon's opacity 255 means it can be
// picked; a node's running actions are its cool-down.
#pragma once

#include <span>

#include "common/GameCommon.h"

class HintAnimation;
class HUDLayer;
class ParticleSetup;

// One tool of a room's panel. Positions and offsets are design units.
struct TreatmentTool {
    const char* icon;      // the panel image
    const char* useImage;  // the image that follows the finger; null: the icon itself is dragged
    Vec2 home;             // where the icon rests once the panel is in (I5_Width is added to x)
    Vec2 useOffset;        // the use image's place relative to the touch point
    Vec2 tipOffset;        // the working end ("tip") relative to the use image
    Size tipBox;           // the box round the tip that the room's spots are tested against
};

// The patient, for rooms that show the living cat through a cat layer.
struct TreatmentCat {
    bool catLayer;      // false: the room draws its own cat and builds no cat layer
    int z;
    int tag;            // any tag but 100 keeps the cat layer's own petting and dragging off
    const char* mood;   // HUDLayer::setCurrentState
    float scale;
    Vec2 position;      // not scaled
};

struct TreatmentPanel {
    const char* image;  // null: the room has no panel sprite
    Vec2 position;      // I5_Width is added to x
    float slideX;       // the panel and icons are built this much further right and slide in; 0: they stand still
    float slideDelay;   // seconds before the slide
    float slideSeconds;
    const char* slideSound = nullptr;  // played for slideSoundSeconds as the panel slides; null: silent
    float slideSoundSeconds = 0;
};

// What a release does with the tool in hand.
struct TreatmentRelease {
    float seconds;      // the use image's flight home; the icon is shown again after the same time
    bool park;          // after the flight: true parks the use image far away, false hides it
    const char* sound;  // played on release; null: silent
    float inputLock;    // input off for this long after a release; 0: no lock
};

// The cat's refusal of a tool used out of turn or whose job is done.
struct TreatmentRefusal {
    const char* animation;  // played once on track 1
    const char* voice;
    bool holdsCat;          // the cat also runs a delay of the animation's length (busy)
    bool fadesBack = false;  // the cat runs a FadeIn over the animation's length, back to 255
};

enum class HallTransition { None, CrossFade };

struct TreatmentCompletion {
    const char* animation;   // HUDLayer::RunAnimation(0, animationSeconds, animation); null: none
    float animationSeconds;
    const char* voice;       // null: none
    float burstDelay;        // the phase-complete burst at the window centre after this delay; < 0: none
    bool inputOff;           // input switched off for the rest of the visit
    float hallDelay;         // seconds until the new hall replaces the room
    HallTransition transition;  // None, or a 0.6 s cross-fade
};

// Everything that differs between rooms in the shared parts.
struct TreatmentRoomValues {
    const char* className;       // the screen name is "Plumtuft : " + className
    int doneEntry;               // the `Is_Hospital_View_Done` entry completion sets; 0: none
    const char* background;
    float backgroundSqueezeX;    // Img_Bg's X scale (times sx) while the layer is squeezed
    float keyBackDelay;          // the back key is enabled this long after init
    TreatmentCat cat;
    TreatmentPanel panel;
    std::span<const TreatmentTool> tools;  // tool k is entry k - 1
    TreatmentRelease release;
    TreatmentRefusal refusal;
    TreatmentCompletion completion;
};

class TreatmentRoom : public SceneBase {
public:
    static constexpr int kMaxTools = 6;

    ~TreatmentRoom() override;
    // Empty in every room.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Bound to a one-by-one touch listener that does not swallow; a cancelled
    // touch ends like a lifted one. The defaults are the frame's own chain:
    // began: store the point, the back press, the tool pick; moved: the tool
    // follows the finger (back button hidden); ended: the tool goes home.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Plays an effect with no file: nothing is heard (1 s after init).
    void Start_Vocal(float dt);
    // The input lock and switch are the scene base's (LockInput, Touch_Enable,
    // Touch_Disable); a room may do more when input comes back by overriding
    // Touch_Enable.

    // "otherbutton.mp3" and an effect with no file.
    void Tap_Sound();
    void Entry_Sound();

    Sprite* Img_Bg = nullptr;
    Vec2 Touch_Point;            // the last touch, in the layer's coordinates
    Sprite* Btn_Back = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    int Current_Tool = 0;        // 1 to the tool count; 0 none
    HintAnimation* Hint_Layer = nullptr;     // null unless AddHintLayer
    ParticleSetup* Particle_Layer = nullptr;  // null unless AddBurstLayer
    Sprite* Img_Panel = nullptr;
    Sprite* Img_Panel_Tool[kMaxTools + 1] = {};  // the icons, by tool number
    Sprite* Img_Use_Tool[kMaxTools + 1] = {};    // the images that follow the finger, by tool number
    Vec2 Tool_Home[kMaxTools + 1];               // the icons' resting places, by tool number

protected:
    explicit TreatmentRoom(const TreatmentRoomValues& values);
    const TreatmentRoomValues& Values() const { return _values; }
    int ToolCount() const { return static_cast<int>(_values.tools.size()); }
    const TreatmentTool& Tool(int k) const { return _values.tools[std::size_t(k - 1)]; }

    // ---- building, in init order -------------------------------------------------
    // The base layer's init and the screen name; false when the layer fails.
    bool InitFrame();
    void AddBurstLayer(int z);
    void AddHintLayer(int z);
    // Img_Bg at the window centre with the design scale, z 0.
    void AddBackground();
    // The cat layer (constructor, init) with the bubble silenced for the
    // visit, the cat's tag, mood, scale and position, and the outfit on.
    void AddCat();
    // The panel sprite (z 0), each icon (z 10) at its home and each use image
    // (z 11) parked; built slideX to the right and slid in when the room slides.
    void AddToolPanel();
    // The back button, Start_Vocal after 1 s, the back key (made disabled,
    // enabled after keyBackDelay), the touch listener and the wide-screen squeeze.
    void FinishFrame();

    // ---- touches -------------------------------------------------------------------
    // The back press: when `p` is on the button and it is not pressed yet,
    // input off, the press pulse, then the hall replaces the room (no
    // transition, no done flag: the hall opens in arrival mode). True when it took the touch.
    bool PressBack(const Vec2& p);
    // Tests the icons in tool order; the first that holds `p` and CanPickTool
    // allows becomes Current_Tool, with the tap sound and the hint hidden.
    // Returns the tool picked, or 0.
    int PickTool(const Vec2& p);
    // By default an icon can be picked while its opacity is 255.
    virtual bool CanPickTool(int k) const;
    // Hides tool k's icon, places its use image at p + its use offset and
    // returns the tip there.
    Vec2 FollowFinger(int k, const Vec2& p);
    // Tool k's tip where its use image (or its icon, for a tool dragged by its icon) stands now.
    Vec2 ToolTip(int k) const;
    // The tip box of tool k centred on `tip`.
    Rect TipBox(int k, const Vec2& tip) const;
    // The release: the tool in hand flies home and is parked or hidden, its
    // icon shows again after the release time, the release sound, the back
    // button shown, the release lock; Current_Tool 0. Nothing without a tool.
    void ReturnTool();
    // The cat's refusal (cat layer rooms): opacity 254, tracks cleared, the
    // refusal animation once on track 1, its voice, and the busy delay when set.
    void Refuse();
    // Sets the room's done flag and runs the completion of its values: the
    // cat cheers, the burst, and the hall after the delay.
    void CompleteTreatment();

private:
    void BindTouches();
    const TreatmentRoomValues& _values;
};

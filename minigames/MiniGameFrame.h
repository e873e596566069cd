// The frame every mini-game shares: the base layer of the twenty games.
//
// A game gives its differences from the frame as one values row
// (MiniGameValues) and fills in a few hooks; the frame's init runs the
// games' common order itself:
//   1 the base layer, 2 the screen name, 3 the promotion calls, 4-5 the top
//   bar (placed for wide screens), 6 the game's objects (buildGame), 7 the
//   squeeze (squeezedSprites), 8 the schedules (Start_Vocal, scheduleGame,
//   the key-back enabling), 9 the key listener, 10 the touch listener,
//   11 input on.
// A game whose own order interleaves these steps does its extra work in
// beforeStep/afterStep. The frame keeps the members every game has
// (Ui_Layer, Key_Listener, Touch_Listener, Touch_Pos) and the looping
// effects a game starts, which it stops however the game is left.
#pragma once

#include <vector>

#include "common/GameCommon.h"
#include "common/SceneBase.h"

class UILayer;

// Where a game puts its top bar while isIphone5.
struct TopBarPlacement {
    float shiftLeft = 0;    // design units the bar moves left
    float scaleXFactor = 0; // the bar's scale X becomes sx x this (or this alone, below); 0 keeps it
    bool factorAlone = false; // the scale X is the factor itself, not sx x the factor
};

// How a game's Key_Listener comes about.
enum class KeyBackMode {
    MadeDisabled, // made disabled in init (step 9), enabled by EnableKeyBack after keyBackDelay
    MadeWhenDue,  // made, enabled, by EnabledKeyBack when it runs, keyBackDelay after init
    None,         // no listener at all (the game's own rules make one, if any)
};

// One game's differences from the frame, with the frame's defaults.
struct MiniGameValues {
    const char* screenName = "";         // the analytics text, exactly
    bool hidePromotions = true;          // the home-screen promotion and more-apps calls are made
    TopBarPlacement topBar{44, 0.8f};    // step 5
    float squeezeWiden = 0;              // step 7: above 0, while isIphone5 the layer's scale X becomes
                                         // 0.8 and each squeezedSprites() sprite's scale X this
    const char* vocal = nullptr;         // Start_Vocal's effect; null: none
    float vocalDelay = 1.0f;             // Start_Vocal runs this long after init; below 0: never scheduled
    KeyBackMode keyBack = KeyBackMode::MadeDisabled;
    float keyBackDelay = 2.0f;
    bool swallow = false;                // Touch_Listener swallows its touches
    bool inputOnAtEnd = true;            // step 11: the event dispatcher switched on
    const char* tapSound = "otherbutton.mp3"; // Tap_Sound's effect
};

// The steps of init a game may hook before or after.
enum class InitStep { ScreenName, Promotions, TopBar, Objects, Squeeze, Schedules, KeyListener, TouchListener, InputOn };

class MiniGameFrame : public SceneBase {
public:
    ~MiniGameFrame() override;
    // Runs the common order from values() and the hooks. A game does not override it.
    bool init() override;
    // The back key does nothing in any mini-game.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Stops the looping effects the game registered.
    void onExit() override;

    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it; a cancelled touch ends here too.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // The game's values row (the frame's defaults unless the game gives its own).
    virtual const MiniGameValues& values() const;

    // ---- template operations ----------------------------------------------
    // Plays values().vocal, or nothing when the game has none.
    virtual void Start_Vocal(float dt = 0);
    // Enables Key_Listener, or makes it (enabled) when the game made none.
    void EnableKeyBack();
    void EnabledKeyBack() { EnableKeyBack(); }
    void DisableKeyBack();
    // Touch_Listener on or off.
    void EnableTouch();
    void DisableTouch();
    // Touch_Enable and Touch_Disable (the dispatcher forms) are the scene base's.
    // Touch_Listener off now and on again t s later (a pending switch-on is replaced).
    void Touch_Method(float t);
    // Touch_Listener off for 0.4 s while s glides (ease back out, 0.3 s) to target, then hides.
    void Touch_End_MovingSprite(Sprite* s, Vec2 target);
    void Tap_Sound();
    void Button_Sound();
    void Entry_Sound();
    // A one-shot effect at the frame's volume.
    static unsigned PlayEffect(const std::string& file);

    // Plays the effect looping and keeps its id until the game stops it or leaves.
    unsigned StartLoopingEffect(const std::string& file);
    // Stops one looping effect the game started.
    void StopLoopingEffect(unsigned id);
    const std::vector<unsigned>& loopingEffects() const { return _loops; }

    // ---- the top bar while a finger drags ---------------------------------
    // Hides the top bar for the drag in progress; the frame shows it again at
    // the drag's end (lift or cancel), whatever the game's end handler does.
    void HideTopBarForDrag();

    UILayer* Ui_Layer = nullptr;
    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    Vec2 Touch_Pos;

protected:
    MiniGameFrame() = default;

    // ---- hooks --------------------------------------------------------------
    // Step 6: the background, objects and star row.
    virtual void buildGame() {}
    // Whether a finger drags one of the game's things: that finger alone is
    // heard until it lets go (the others pass on to what lies beneath).
    virtual bool HoldsDrag() const { return false; }
    // Step 7: the sprites widened back while the layer is squeezed.
    virtual std::vector<Sprite*> squeezedSprites() { return {}; }
    // Step 8, after Start_Vocal is scheduled: the game's own schedules.
    virtual void scheduleGame() {}
    // Around every step, for games whose order interleaves the frame's.
    virtual void beforeStep(InitStep) {}
    virtual void afterStep(InitStep) {}

    // ---- building blocks (init uses them; screens outside the games too) --
    // The analytics screen name.
    void ReportScreen(const char* name);
    // Tells the host: no home-screen promotion, no more-apps button.
    void HidePromotions();
    // The top bar at z 1000 showing only its home button, placed for wide screens.
    void AddTopBar(const TopBarPlacement& place);
    // While isIphone5: the game layer to X 0.8 and the background widened back.
    void SqueezeGame(Sprite* bg, float bgScaleX);
    // Key_Listener bound to onKeyReleased, registered, enabled or not.
    void MakeKeyListener(bool enabled);
    // Touch_Listener bound to the three touch operations (a cancel ends like
    // an end), registered with the layer.
    void MakeTouchListener(bool swallow = false);
    // Switches the engine's event dispatcher on.
    void SwitchInputOn();
    // The touch in the layer's own space (a squeezed layer still hits its nodes).
    Vec2 TouchInLayer(Touch* touch) const;

private:
    void runStep(InitStep step);
    void stopLoops();
    // The bound listener's end: the game's handler, then the bar shown again.
    void touchEnded(Touch* touch, Event* event);

    std::vector<unsigned> _loops;
    bool _barHiddenForDrag = false;
};

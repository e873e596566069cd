// The frame every mini-game shares: the base layer of the twenty games.
//
// A game derives from MiniGameFrame and calls the blocks below from its own
// init, in its own order (the frame never calls them itself):
//   ReportScreen, HidePromotions, AddTopBar, [its objects], SqueezeGame,
//   [its schedules], MakeKeyListener, MakeTouchListener, SwitchInputOn.
// The frame keeps the members every game has (Ui_Layer, Key_Listener,
// Touch_Listener, Touch_Pos) and the looping effects a game starts, which it
// stops when the game's layer leaves the stage, however the game is left.
#pragma once

#include <vector>

#include "common/GameCommon.h"

class UILayer;

// Where a game puts its top bar while isIphone5.
struct TopBarPlacement {
    float shiftLeft = 0;    // design units the bar moves left
    float scaleXFactor = 0; // the bar's scale X becomes sx x this; 0 keeps it
};

class MiniGameFrame : public Layer {
public:
    ~MiniGameFrame() override;
    // The back key does nothing in any mini-game.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Stops the looping effects the game registered.
    void onExit() override;

    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it; a cancelled touch ends here too.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Enables Key_Listener, or makes it (enabled) when the game made none.
    void EnableKeyBack();

    // Plays the effect looping and keeps its id until the game stops it or leaves.
    unsigned StartLoopingEffect(const std::string& file);
    // Stops one looping effect the game started.
    void StopLoopingEffect(unsigned id);
    const std::vector<unsigned>& loopingEffects() const { return _loops; }

    UILayer* Ui_Layer = nullptr;
    EventListenerKeyboard* Key_Listener = nullptr;
    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    Vec2 Touch_Pos;

protected:
    MiniGameFrame() = default;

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
    std::vector<unsigned> _loops;
};

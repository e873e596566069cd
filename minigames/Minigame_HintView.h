// The instruction popup the menu opens over itself: the game's text and
// spoken instruction, a close button back to the menu and a play button that
// starts the game. Deaf for its first 2.5 s (touches reach the locked menu);
// then it swallows every touch until a button is pressed. Close unlocks the
// menu and stops listening at once, and leaves 0.2 s later.
#pragma once

#include "common/GameCommon.h"

class MinigameLevel_Screen;

class Minigame_HintView : public SceneBase {
public:
    // A popup for the game in Which_Minigame_Selected, over `menu`.
    static Minigame_HintView* create(MinigameLevel_Screen* menu);

    ~Minigame_HintView() override;
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Close, then play; always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // 2 s after init: the back-key listener is enabled.
    // 2.5 s after init: the touch listener is enabled.
    void Touch_Enable(float dt);

    Sprite* Img_Sheet = nullptr;
    Sprite* Img_Panel = nullptr;
    Label* Lbl_Story = nullptr;
    Label* Lbl_Title = nullptr;
    Sprite* Btn_Close = nullptr;
    Sprite* Btn_Play = nullptr;
    unsigned Voice_Id = 0;
    Vec2 Touch_Pos;
    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    // The menu beneath, which made the popup (it outlives it).
    MinigameLevel_Screen* Menu = nullptr;

protected:
    Minigame_HintView() = default;

private:
    void buildLayout();
    void speakAfterOpening();
    void registerListeners();
    bool isPressed() const;
    bool tapClose();
    bool tapPlay();
};

// The leave-this-activity confirmation that the top bar's home button opens:
// a dim sheet, a board asking "Are You Sure You Want To Exit?", "Yes" and "No",
// and a more-apps button.
//
// The top bar adds it to itself and calls PauseMethod, which freezes the room or
// mini-game beneath (its layer, the top bar and every child: callbacks, actions
// and listeners) and keeps only the popup itself running. "No" resumes the
// activity and removes the popup; "Yes" resumes it, asks the host for an
// interstitial and fades (0.1 s) to the level screen, or to the mini-game menu
// when isMiniGameLevelScreen is set. While open it hides the banner and shows
// the rectangle ad. Each button acts 0.4 s after its tap.
#pragma once

#include "common/GameCommon.h"

class ExitPopUp : public SceneBase {
public:
    CREATE_FUNC(ExitPopUp)
    ~ExitPopUp() override;
    // Keeps "No" beside the more-apps button until the button shows, then stops.
    void update(float dt) override;
    // Builds the popup and tells the host: no promotion, no more-apps button,
    // rectangle ad on, banner off.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Tests "Yes" then "No"; always claims (and swallows) the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Stores the point in Touch_Pos.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Freezes the top bar and the activity beneath, resumes the popup alone,
    // adds the more-apps button (MoreBTNExit) and starts update. Call once,
    // right after adding the popup to the top bar.
    void PauseMethod();
    // Unfreezes everything PauseMethod froze, the popup included.
    void ResumeMethod();
    // Pauses (or resumes) the node's callbacks, actions and listeners, then its
    // children's, depth first in child order.
    void pauseRecursive(Node* node, bool pause);
    // Enables the (empty) back-key listener; run once 1 s after init.

    Layer* Popup_Panel = nullptr;
    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    Vec2 Touch_Pos;
    Sprite* Img_Exit_Bg = nullptr;
    Sprite* Img_Exit_Popup = nullptr;
    Sprite* Btn_Yes = nullptr;
    Sprite* Btn_No = nullptr;

protected:
    ExitPopUp() = default;

private:
    Sprite* makeButton(const char* text, const Vec2& pos);
    void registerListeners();
    // Whether the point (popup space) lies in the button, tested in the panel's space.
    bool hits(Sprite* button, const Vec2& point) const;
    void press(Sprite* button, void (ExitPopUp::*action)());
    void onYes();
    void onNo();
    void reopenTouches();

    // The more-apps layer this popup made (compared with MoreBTNExit only).
    MoreAppBTNCommon* _moreApps = nullptr;
};

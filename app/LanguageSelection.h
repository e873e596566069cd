// The language popup: eleven language buttons and a close button over a dim
// sheet. Choosing a language stores it ("IsLocalAppLanguage",
// "MyMultiLanguageID") and rebuilds the title screen 0.3 s later; closing
// removes the popup 0.3 s later. Either press disables the buttons at once,
// so a second tap in that time is ignored. The backdrop takes the taps that
// miss the buttons, so nothing beneath the popup receives them.
#pragma once

#include <array>

#include "common/GameCommon.h"

class LanguageSelection : public SceneBase {
public:
    static constexpr int kLanguages = 11;
    static constexpr int kBackdropTag = 1000;
    static constexpr int kCloseTag = 1001;

    // The language id each button (by tag 0..10) stores; 13 is English.
    static constexpr std::array<int, kLanguages> kLanguageIds = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};
    // Each button's place in design units: rows of four, four and three.
    static const std::array<Vec2, kLanguages> kButtonPositions;

    // The new popup, or null when init fails.
    CREATE_FUNC(LanguageSelection);

    ~LanguageSelection() override;
    // Builds the popup; the buttons only when the window is wider than high.
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Store the touch point only; no listener calls them.
    bool onTouchesBegan(Touch* touch, Event* event);
    void onTouchesEnded(Touch* touch, Event* event);
    void onTouchesMoved(Touch* touch, Event* event);

    // The close and language buttons' action, by the sender's tag.
    void Button_TouchMethod(Ref* sender);
    // Replaces the running scene with a fresh title screen, no transition.
    void navigate();
    // Shows the host's more-apps button (and, once a title screen was built,
    // its home-screen promotion), then removes the popup.
    void removeFromParentTHIS();

    Menu* Language_Menu = nullptr;
    Size Win_Size;
    MenuItemImage* Btn_Backdrop = nullptr;
    MenuItemImage* Btn_Close = nullptr;
    std::array<MenuItemImage*, kLanguages> Btn_Lang{};
    Vec2 Touch_Pos;

protected:
    LanguageSelection() = default;

private:
    void buildBackdrop();
    void buildButtons();
    void pulse(Node* button);
    void after(float seconds, void (LanguageSelection::*step)());
    void chooseLanguage(int tag);
};

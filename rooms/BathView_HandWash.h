// The hand wash: the bathroom basin's close-up, free play with the cat's two
// paws, the faucet, the drain, a soap that lathers the paws, a brush stand
// that spins and a rubber duck that floats on a full basin. Nothing is scored
// or saved; it ends with its close button.
//
// What the bathroom may rely on:
// - It is the bathroom's child (z 500) and swallows every touch while open.
// - The banner is hidden (isBannerAdHide true) from init until it closes;
//   closing shows it again, stops the water and calls the parent bathroom's
//   HandWahsClose, then the popup removes itself in the next frame
//   (it swallows that touch too).
// - A popup that leaves the screen without its close (its scene replaced)
//   does the same bookkeeping on the way out, once: water stopped, banner
//   shown, the flag cleared.
// - Opacity keeps its states: the faucet 255 off / 254 on; the water 255 once
//   the faucet was turned off (a drain may start), 254 otherwise; the duck
//   255 at home or held, 254 floating.
#pragma once

#include <cstdint>

#include "common/GameCommon.h"

class BathView_HandWash : public SceneBase {
public:
    // What the finger holds (Held_Item).
    enum Item : int32_t { kNothing = 0, kLeftPaw, kRightPaw, kSoap, kDuck };
    // The drifting duck's action.
    static constexpr int kDriftTag = 120;

    CREATE_FUNC(BathView_HandWash)
    ~BathView_HandWash() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // Hides the banner and builds the basin, paws, duck, stand, faucet, soap,
    // splash, stream and close button.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Close, or (holding nothing) the first of duck, paws, soap, stand, faucet, drain.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // The held paw (clamped to its side), soap (lathering) or duck follows.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Lets go: paws stay, the soap goes home, the duck floats or goes home.
    virtual void onTouchesEnded(Touch* touch, Event* event);
    // Leaving without the close still stops the water and shows the banner.
    void onExit() override;

    // One drift of s to a random point over the basin, 25 units a second,
    // turning as it goes (action tag 120).
    void ApplyPath(Sprite* s);
    // Adds the (empty) back-key listener; run once 1 s after init.

    Sprite* Img_Wash_Bg = nullptr;
    Sprite* Img_Water = nullptr;
    Sprite* Img_Paw_Left = nullptr;
    Sprite* Img_Paw_Right = nullptr;
    Sprite* Img_Duck = nullptr;
    Sprite* Img_Duck_Shadow = nullptr;
    Sprite* Img_Stand = nullptr;
    Sprite* Img_Stand_Brush = nullptr;
    Sprite* Img_Faucet = nullptr;
    Sprite* Img_Wash_Soap = nullptr;
    Sprite* Img_Soap_Shadow = nullptr;
    ParticleSystemQuad* Prtcl_Splash = nullptr;
    Sprite* Img_Stream = nullptr;
    Sprite* Btn_Close = nullptr;

    Vec2 Touch_Pos;
    int32_t Held_Item = kNothing;
    Vec2 Drag_Offset;
    unsigned Water_Sound_Id = 0;

protected:
    BathView_HandWash() = default;

private:
    void buildSprites();
    bool holds(Node* node) const;

    void close();
    // The close's bookkeeping: water stopped, banner shown, flag cleared; once.
    void endVisit();
    bool takeDuck();
    bool takePaw(Sprite* paw, Item item);
    bool takeSoap();
    bool spinStand();
    bool turnFaucet();
    bool drainBasin();
    void fillStep();
    void drainStep();
    void sendDuckHome();
    void movePaw(Sprite* paw, float minX, float maxX);
    void latherPaws();

    // The close's bookkeeping has run.
    bool Is_Closed = false;
};

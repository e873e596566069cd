// The mini-game menu: the twenty games three to a page on seven pages, the
// paging buttons, a back button to the room the player came from, and the
// scenery (bird, clouds, swaying trees). An icon opens the game's instruction
// popup, whose play starts the game through the dispatch.
//
// Input is off for the first 1.1 s and the menu's own taps wait until 2 s
// (the background's delay action). An icon tap locks the menu (the
// background's tag 10) until the popup's close unlocks it. The page shown,
// Level_Counter, outlives the scene.
#pragma once

#include "common/GameCommon.h"

class ParticleSetup;

class MinigameLevel_Screen : public SceneBase {
public:
    static constexpr int kGames = 20;
    static constexpr int kLastPage = 6;

    // A new scene holding one new menu.
    static Scene* createScene();
    CREATE_FUNC(MinigameLevel_Screen)

    ~MinigameLevel_Screen() override;
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Back, next, prev, then the icons; always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Shows page Level_Counter (the old page shrinks away as it grows in, 0.1 s
    // later) and dims the paging button that has no page beyond it.
    void changeLevel();
    // Every 0.5 s: the bird's next flight when it is idle.
    void moveBird(float dt);
    // Once at start, then every 6 s: one cloud across the sky.
    void GenerateCloudAnimation(float dt);
    // Back to the room of Which_Level_From_Minigame.
    static void NaviGation();
    // The dispatch of Which_Minigame_Selected (the popup's play).
    void redirect_To_Minigame();

    ParticleSetup* Particle_Layer = nullptr;
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Title = nullptr;
    Sprite* Img_Bird = nullptr;
    Sprite* Img_Tree[2] = {};
    Sprite* Img_Level[kGames] = {};
    Vec2 Slot_Pos[3];
    Sprite* Btn_Next = nullptr;
    Sprite* Btn_Prev = nullptr;
    Sprite* Btn_Back = nullptr;
    Vec2 Touch_Pos;

protected:
    MinigameLevel_Screen() = default;

private:
    void buildScenery();
    void buildIcons();
    void buildPagingButtons();
    void registerListeners();
    void lockInputWhileOpening();

    bool isLocked() const;
    bool tapNext();
    bool tapPrev();
    bool tapIcon();
    // The page button's pulse and page turn, when the button is active and idle.
    bool turnPage(Sprite* button, int step);
};

// The title screen: the hub the splash opens and the level screen returns to.
// It shows the title, the dressed cat on an endless idle playlist, the
// butterflies, the bee, clouds and birds, the music and effects switches and
// the play button, which leads to the level screen through the round fade.
//
// Busy states live in the nodes: the layer's own running actions block the
// title tap (the first 4 s, then 2 s after each title sound), the cat's
// running actions block the cat tap, and an open popup with tag 2373 (the
// language popup) makes the screen decline every touch.
#pragma once

#include <string>
#include <vector>

#include "common/GameCommon.h"

class MainScreen : public SceneBase {
public:
    // The tag an open popup carries on the screen; while one exists no touch is taken.
    static constexpr int kPopupTag = 2373;
    static constexpr const char* kPrivacyPolicyUrl = "https://www.quillfen.com/privacy-policy.html";

    // A new scene holding one new title-screen layer.
    static Scene* createScene();
    CREATE_FUNC(MainScreen);

    ~MainScreen() override;
    void update(float dt) override;
    // Builds the screen; false only when the layer set-up fails.
    bool init() override;
    // The back key calls the host's demoClass::getInstance(); other keys are ignored.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // The screen's taps; false (not taken) only while a popup with tag 2373 is open.
    bool onTouchesBegan(Touch* touch, Event* event);
    void onTouchesMoved(Touch* touch, Event* event);
    void onTouchesEnded(Touch* touch, Event* event);

    // A cloud drifting right to left (at init and every 6 s).
    void GenerateCloudAnimation(float dt);
    // A bird flapping across the sky, from either side (at init and every 10 s).
    void AddBird(float dt);
    // Queues the idle playlist on the cat's track 1 whenever nothing waits there.
    void RandomAnimation(float dt);
    // The title sound after a 2 s cool-down on the layer (0.5 s after init).
    void Start_Vocal(float dt);
    // The language button's action: the language popup at z 1000 with tag 2373.
    void openLanguagePopup();

    Label* Lbl_Privacy = nullptr;
    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    Vec2 Touch_Pos;
    SkeletonAnimation* Cat_Skeleton = nullptr;
    SkeletonAnimation* Butterfly_1 = nullptr;
    SkeletonAnimation* Butterfly_2 = nullptr;
    Sprite* Img_Cat_Shadow = nullptr;
    Sprite* Img_Bg = nullptr;
    Sprite* Btn_Language = nullptr;
    Sprite* Btn_Share = nullptr;
    Sprite* Btn_Effects = nullptr;
    Sprite* Btn_Play = nullptr;
    Sprite* Img_Play_Shadow = nullptr;
    Sprite* Img_Title = nullptr;
    Sprite* Btn_Music = nullptr;
    Sprite* Img_Bee = nullptr;
    Sprite* Img_Bee_Blink = nullptr;
    std::vector<std::string> Idle_Playlist;
    FrameAnimation* Bird_Animation = nullptr;

protected:
    MainScreen() = default;

private:
    void buildSprites();
    void buildCat();
    void buildButterflies();
    void buildBee();
    void runOpeningActions();
    void dressCat();
    void listen();
    void addPrivacyLink();
    void addMoreAppsButton();

    void pressPlay();
    void toggleEffects();
    void share();
    void petCat();
    void toggleMusic();
    void bounceTitle();
    void pulse(Node* button);
    void setUpMusicSwitch();
};

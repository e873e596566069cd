// The burger-dough popup: a bowl and three tools. Flour first, then water,
// then the blender's blade held over the bowl until the bar is full; each
// step changes the dough's look. A full bar leaves the raw burger in the
// kitchen, opens the oven 2 s later and removes the popup 1.5 s after.
//
// The order is kept only by the tools' opacities: 255 ready, 250 used; a
// pouring tool, and the blender while it mixes, carry tag 10. The popup is a
// child of the kitchen and reaches its cupboard, bowls, burger and oven
// through a checked cast of its parent: under another parent it changes
// nothing there. Its listener swallows every touch.
#pragma once

#include "common/GameCommon.h"

class KitchenView;
class ParticleSetup;

class Kitchen_BurgurView : public SceneBase {
public:
    static constexpr int kTools = 3;

    // A new scene holding one popup (nothing uses it).
    static Scene* createScene();
    CREATE_FUNC(Kitchen_BurgurView)
    ~Kitchen_BurgurView() override;
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // One mixing step a frame: 0.8 % more, the dough's layers cross-fade.
    void increase_Progress(float dt);
    void flour_Tool_Reset();
    void flour_Tool_Used();
    void jug_Tool_Reset();
    void jug_Tool_Used();
    void remove_Burger_Popup();
    void close_Burger_Popup();
    void Start_Vocal(float dt);
    void Tap_Sound();
    void Entry_Sound();

    // The kitchen it belongs to, or null.
    KitchenView* Kitchen() const;

    ParticleSetup* Burst_Layer = nullptr;
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Bowl_Back = nullptr;
    Sprite* Img_Bowl_Front = nullptr;
    Sprite* Img_Dough_Flour = nullptr;
    Sprite* Img_Dough_Water = nullptr;
    Sprite* Img_Dough_Mixing = nullptr;
    Sprite* Img_Dough_Mixed = nullptr;
    // 1 flour, 2 jug, 3 blender (index - 1).
    Sprite* Img_Tool[kTools] = {};
    Sprite* Img_Tool_Shadow[kTools] = {};
    Vec2 Tool_Home_Pos[kTools];
    Sprite* Img_Progress_Frame = nullptr;
    ProgressTimer* Mix_Progress = nullptr;
    ParticleSystemQuad* Prtcl_Flour = nullptr;
    ParticleSystemQuad* Prtcl_Mixture = nullptr;
    Sprite* Img_Water_Pour = nullptr;
    Sprite* Btn_Close = nullptr;
    // 0 none, else the tool in the finger.
    int Selected_Tool = 0;
    // Mixing steps taken; the bar shows 0.8 % a step.
    int Mix_Steps = 0;
    unsigned Blender_Sound_Id = 0;
    Vec2 Touch_Pos;

protected:
    Kitchen_BurgurView() = default;

private:
    bool tapClose();
    bool pickTool();
    bool isUsed(int tool) const;
    bool isReady(int tool) const;
    bool inPourArea() const;
    void pourFlour();
    void pourWater();
    void mix();
    void stopMixing();
    void doughReady();
};

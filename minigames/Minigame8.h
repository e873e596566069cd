// Mini-game 7 of the menu, the fuses: three fuses hang side by side; a runner
// lights each one whose foot it passes, and a flame climbs it. Tapping a flame
// puts it out until the runner next passes that fuse and a spark relights it.
// A fuse burnt past 99 % sets off a blast and the game starts afresh. The
// seventeenth put-out wins, and so does outlasting the runner, which shrinks
// every frame. There is no star row.
#pragma once

#include "minigames/MiniGameFrame.h"

class ParticleSetup;

class Minigame8 : public MiniGameFrame {
public:
    static constexpr int kFuses = 3;
    static constexpr int kWinningPutOuts = 17;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame8)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame8() override;
    // The runner, the lighting, the blast, the wins and the shrinking.
    void update(float dt) override;
    // Puts out the first visible flame under the touch.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Shows the top bar again.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Every frame once the first spark has arrived: burns every fuse that is ready.
    void StarMethodCall(float dt);

    ParticleSetup* Particle_Layer = nullptr;
    ParticleSystemQuad* Prtcl_Tap = nullptr;
    SkeletonAnimation* Skl_Runner = nullptr;
    Vec2 Fire_Start[kFuses];
    Vec2 Flame_Pos[kFuses];
    Sprite* Img_Spark[kFuses] = {};
    bool Is_Put_Out[kFuses] = {};
    bool Is_Game_Over = false;
    int Burn_Time[kFuses] = {};
    Sprite* Img_Flame[kFuses] = {};
    Sprite* Img_Fuse_Base[kFuses] = {};
    Sprite* Img_Fuse_Foot[kFuses] = {};
    ProgressTimer* Fuse_Burnt[kFuses] = {};
    ProgressTimer* Fuse_Unburnt[kFuses] = {};
    int Put_Out_Count = 0;
    int Prev_Target_Index = 0;
    bool Is_Running = false;
    int Target_Index = 0;
    int Target_X = 0;
    Sprite* Img_Bg = nullptr;
    ParticleSystemQuad* Prtcl_Fire_Blast = nullptr;
    int Relight_Index = 0;
    bool First_Lit[kFuses] = {};

protected:
    Minigame8() = default;
    void buildGame() override;
    void afterStep(InitStep step) override;

private:
    void buildFuses();
    void buildRunner();
    void runStep();
    void lightStep(int i);
    void relight(int i);
    void burn(int i);
    bool isIdle(int i) const;
    void blastStep();
    void shrinkStep();
    void putOut(int i);
    void win();
};

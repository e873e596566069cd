// Mini-game 12 of the menu, the frog: fifteen mosquitoes wander over a pond;
// a tap above the frog shoots its tongue toward the tapped point, and a
// mosquito the tongue's tip meets is swallowed. The fifteenth wins. No star
// row, no time limit, no loss.
#pragma once

#include "minigames/MiniGameFrame.h"

class MiniGame13 : public MiniGameFrame {
public:
    static constexpr int kMosquitoes = 15;
    static constexpr int kLeaves = 5;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame13)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame13() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // A tap above the pond shoots the tongue at it; always claims the touch.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Stores and logs the point and shows the top bar.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The pond, the mosquitoes, the frog and its tongue.
    void Create_PlayArea();
    // One flight of a mosquito to a random point; the next starts at its end.
    void ApplyPath(Node* mosquito);
    // Every frame until the win: the tongue's tip swallows what it meets.
    void IntersectWithDummy(float dt);
    // 1 s after the win: the result screen through a cross-fade.
    void LevelDone(float dt);

    SkeletonAnimation* Frog_Skeleton = nullptr;
    Sprite* Img_Tongue = nullptr;
    Sprite* Img_Tongue_Tip = nullptr;
    SkeletonAnimation* Mosquito_Skeleton[kMosquitoes] = {};
    int Caught_Count = 0;
    unsigned Flies_Sound_Id = 0;

    // The pond sprites widened back while the layer is squeezed.
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Grass = nullptr;
    Sprite* Img_Water = nullptr;

protected:
    MiniGame13() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override;
    void scheduleGame() override;

private:
    void buildPond();
    void buildMosquitoes();
    void shootTongue(const Vec2& at);
    void swallow(SkeletonAnimation* mosquito);
    void win();
};

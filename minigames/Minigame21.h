// Mini-game 18 of the menu, dig the wanted object: three objects pop out of
// three holes and sink back; a thought bubble shows which one the cat wants.
// The player carries a shovel to a hole and taps it to dig: the wanted object
// fills the next of five stars. Five right digs win; a wrong dig only makes the
// cat sad or angry.
#pragma once

#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class ParticleSetup;

class Minigame21 : public MiniGameFrame {
public:
    static constexpr int kHoles = 3;
    static constexpr int kStars = 5;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame21)
    const MiniGameValues& values() const override { return Values; }

    ~Minigame21() override;
    // Every frame: the carried shovel, the cat's idle playlist.
    void update(float dt) override;
    // Takes the shovel, taps the cat, or digs a hole.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Drops the shovel where the finger lifts.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // A turn: the shuffle, the pop-up, the bubble.
    void Random_Popup(float dt);
    // Redraws until the three buried objects differ.
    void random_array_check();
    void PlayAnim();
    void HappyAnimation(float dt);
    void SadAnimation(float dt);
    void setDressup();
    void HideDressup();

    int Object_Number[kHoles] = {};
    Vec2 Cloud_Start[kHoles];
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Cloud[kHoles] = {};
    Sprite* Img_Tree = nullptr; // its opacity is the turn-ready flag: 255 ready to dig, 254 busy
    Sprite* Img_Tree2 = nullptr;
    Sprite* Img_DigBack[kHoles] = {};
    Sprite* Img_DigClose[kHoles] = {};
    Sprite* Img_UpPart[kHoles] = {};
    Sprite* Img_MoveItem = nullptr;
    Sprite* Img_Item[kHoles] = {};
    Sprite* Img_Star[kStars] = {};
    Sprite* Img_Thinking = nullptr;
    Sprite* Img_Thinking_Item = nullptr;
    Rect Dig_Rect[kHoles];
    bool Is_Carrying = false;
    int Wanted_Number = 0;
    int Star_Count = 0;
    std::vector<Vec2> Item_Pos;
    ParticleSetup* Particle_Layer = nullptr;
    SkeletonAnimation* Skl_Cat = nullptr;

protected:
    Minigame21() = default;
    void buildGame() override;
    void scheduleGame() override;
    void afterStep(InitStep step) override;

private:
    void buildScenery();
    void buildHoles();
    void buildCat();
    StarRow starRow();
    void carryShovel();
    bool tapCat();
    // Digs hole k (0-based) when the touch, the turn and the shovel's blade allow.
    bool tryDig(int k);
    void dig(int k);
    void win();
};

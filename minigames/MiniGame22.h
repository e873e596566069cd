// Mini-game 19 of the menu, bubble-pop: a big pickle blows a wave of bubbles
// every 6 s; the player drags a small pickle along the floor under them and
// every bubble that meets its body pops. A wave popped whole lights the next
// of five stars; a wave left 5 s clears them all. The fifth star wins.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"
#include "minigames/TaggedSpawns.h"

class MiniGame22 : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kFirstBubbleTag = 100;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame22)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame22() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // A double tap jumps; a touch on the small pickle starts a drag.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The dragged pickle follows the finger along the floor, facing it.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Ends the drag and shows the top bar.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The scenery, the two pickles, the pop burst, the star row and the waves.
    void Create_PlayArea();
    // At init and every 6 s: a wave of 3 to 5 bubbles.
    void BobblesMove(float dt);
    // Every frame: at most one bubble on the small pickle's body pops.
    void Intersect(float dt);
    // Every frame: a wave popped whole lights a star.
    void Viewcompleted(float dt);
    // 5 s after a wave starts, unless it was rewarded: every star goes out.
    void removestar(float dt);
    // The small pickle's jump on a double tap.
    void JumpFnc();

    Sprite* Img_Bg = nullptr;
    SkeletonAnimation* Skl_Pickle_Big = nullptr;
    SkeletonAnimation* Skl_Pickle_Small = nullptr;
    Sprite* Img_Pickle_Hand = nullptr;
    ParticleSystemQuad* Prtcl_Bubble = nullptr;
    Sprite* Img_Star[kStars] = {};
    int Star_Count = 0;
    int Wave_Size = 1;
    int Popped_Count = 0;
    int Next_Bubble_Tag = kFirstBubbleTag;
    int Tap_State = 0;
    bool Is_Dragging = false;
    Vec2 Pickle_Last_Pos;

protected:
    MiniGame22() = default;
    void buildGame() override;
    void scheduleGame() override;

private:
    void buildScenery();
    void buildPickles();
    void buildStars();
    StarRow starRow();
    void pop(Sprite* bubble);
    void win();

    TaggedSpawns _bubbles;
};

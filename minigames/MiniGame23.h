// Mini-game 20 of the menu, line sum: each turn shows a target bar of 1 to 7
// segments and three coloured bars below it; the player taps one bar, or two
// one after the other, whose segments add up to the target. A right answer
// lights the next of five stars and the cat cheers; a wrong pair only gets a
// "no". Either way a new turn follows. The fifth star wins.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class MiniGame23 : public MiniGameFrame {
public:
    static constexpr int kStars = 5;
    static constexpr int kSegments = 7;
    static constexpr int kAnswerSegments = 14;
    // Only the first five places of each bar take taps.
    static constexpr int kTappablePlaces = 5;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame23)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame23() override;
    // Empty and never scheduled.
    void update(float dt) override;
    // A tap on a bar chooses it.
    bool onTouchesBegan(Touch* touch, Event* event) override;

    // The trees, answer box, star row and cat.
    void Create_PlayArea();
    // 1 s after init: the intro, and the instruction 3.88 s after it.
    void Start_Vocal(float dt) override;
    // A turn: the target and the three bars drawn anew.
    void randomLines();
    // Every frame: the answer row equals the target.
    void ViewCompleted(float dt);
    // Every frame: two bars chosen that miss the target.
    void ViewNotDone(float dt);
    // 0.5 s after a result: every segment hidden.
    void HideLines();
    // 0.5 s after the win: the result screen.
    void ViewCallFunction(float dt);

    Sprite* Img_Bg = nullptr;
    SkeletonAnimation* Skl_Cat = nullptr;
    Sprite* Img_Star[kStars] = {};
    Sprite* Img_Target_Line[kSegments] = {};
    Sprite* Img_Answer_Line[kAnswerSegments] = {};
    Sprite* Img_Line_A[kSegments] = {};
    Sprite* Img_Line_B[kSegments] = {};
    Sprite* Img_Line_C[kSegments] = {};
    int Target_Length = 0;
    int Length_A = 0;
    int Length_B = 0;
    int Length_C = 0;
    int First_Length = 0;
    int Tap_Count = 0;
    int Line_Sum = 0;
    int Star_Count = 0;

protected:
    MiniGame23() = default;
    void buildGame() override;
    void scheduleGame() override;

private:
    // One choice bar: its segments, image, row height and length.
    struct Bar {
        Sprite** segments;
        const char* file;
        float y;
        int* length;
    };
    Bar bar(int index);
    StarRow starRow();
    // The bar (0 A, 1 B, 2 C) a tap at the point chooses, -1 for none.
    int barAt(const Vec2& point);
    void choose(int index);
    // A result: the lines cleared 0.5 s later, the next turn 0.8 s later.
    void endTurn();
    void win();
};

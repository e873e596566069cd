// Mini-game 9 of the menu, swing-jump: the cat swings a little higher with
// every swing; a tap makes it leap off, the further the swing is turned
// forward the longer the leap. A leap that lands beyond the board earns a
// star; three stars win. A miss costs nothing: the cat is back on the swing
// two seconds later and the board moves.
#pragma once

#include "minigames/MiniGameFrame.h"

class MiniGame10 : public MiniGameFrame {
public:
    static constexpr int kStars = 3;
    static constexpr int kMaxAmplitude = 80;
    static constexpr int kSwingActionTag = 120;

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame10)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame10() override;
    // Empty.
    void update(float dt) override;
    // The leap, while the cat sits ready; any touch anywhere. Always claims it.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Shows the top bar (which nothing here hides) and logs the touch.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // One swing with a growing amplitude (1, 5, 9 ... then 80).
    void getSwing();
    // One swing with a shrinking amplitude, from the tap until the retry.
    void SlowSwing();
    // 0.1 s after the landing: a star when the cat came down beyond the board.
    void CheckForStar();
    // 2 s after a check that did not win: the cat back on the swing, a new board place.
    void Retry();
    // Every frame: the shadow's x under the cat.
    void setShadow(float dt);
    // 1 s after the win: the result screen, cross-faded, then "you won.mp3".
    void ViewComplete();

    Layer* World_Layer = nullptr;
    Sprite* Img_Swing = nullptr;
    SkeletonAnimation* Cat_Seated = nullptr;   // opacity 255 ready, 254 a leap is under way
    SkeletonAnimation* Cat_Leaping = nullptr;
    Sprite* Img_Board = nullptr;
    Sprite* Img_Shadow = nullptr;
    Sprite* Img_Star[kStars] = {};
    int Star_Count = 0;
    int Swing_Amplitude = 0;
    unsigned Swing_Sound_Id = 0;

protected:
    MiniGame10() = default;
    void buildGame() override;
    void beforeStep(InitStep step) override;

private:
    void buildScene();
    void placeBoard();
    // The seated cat's place in the world's space.
    Vec2 seatInWorld() const;
    // The leap's flight from swing angle r; returns the seconds to the landing.
    float leap(float r);
    void land();
};

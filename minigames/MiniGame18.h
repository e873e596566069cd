// Mini-game 15 of the menu, turtle-slide: the player drags the turtle up and
// to the right, stretching the slide and its legs; on release it slides down
// and is launched to the left, the further the more the slide was stretched,
// while the view follows it. A turtle that comes down on the carpet earns a
// star; three stars win. Every flight ends in a reset two seconds after it;
// the arrow at the left edge pans the view to the carpet and back.
#pragma once

#include "minigames/MiniGameFrame.h"

class MiniGame18 : public MiniGameFrame {
public:
    static constexpr int kStars = 3;
    enum State { Ready = 0, Dragging = 1, Busy = 2 };

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame18)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame18() override;
    // Empty.
    void update(float dt) override;
    // While ready: the arrow's pan, or a grab of the turtle. Always claims the touch.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Stretches the slide toward the held turtle.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // The launch, when the turtle was held.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // At the end of a flight: a star when the turtle is on the carpet.
    void CheckLayer();
    // 2 s after every flight: the turtle, slide and view back, the carpet moved.
    void Retry();
    // 1 s after the win: the result screen, cross-faded.
    void ViewComplete();

    Layer* World_Layer = nullptr;
    Sprite* Img_Slide = nullptr;
    Sprite* Img_Slide_Leg[2] = {};   // [0] the back leg, [1] the front leg
    SkeletonAnimation* Turtle_Skeleton = nullptr;
    Sprite* Img_Speech = nullptr;
    Label* Lbl_Speech = nullptr;
    Sprite* Img_Carpet = nullptr;
    Sprite* Img_Hint_Arrow = nullptr;
    int Game_State = Ready;
    Sprite* Img_Star[kStars] = {};
    int Star_Count = 0;

protected:
    MiniGame18() = default;
    void buildGame() override;

private:
    void buildWorld();
    void buildTurtle();
    void buildArrow();
    void placeCarpet();
    // The slide, its legs and the turtle at rest.
    void restSlide();
    bool tapArrow(const Vec2& p);
    bool grabTurtle(const Vec2& w);
    void stretchTo(Vec2 w);
    void launch();
    void land();
};

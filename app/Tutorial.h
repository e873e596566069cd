// The four-page how-to-play scene the level screen opens on the very first
// play. A strip of four pictures slides under a board with a title, a page
// heading and a message; the cat, in the player's outfit, drops in with a
// need bubble whose icon follows the page. Previous and next turn the pages,
// close goes to the bathroom through the round fade. The back key does nothing.
//
// Page_Index (0..3) is the only state; the opacities of Btn_Prev and Btn_Next
// mirror it (150 at the ends, 255 otherwise) and gate their taps.
#pragma once

#include <array>
#include <string>

#include "common/GameCommon.h"

class Tutorial : public SceneBase {
public:
    static constexpr int kPages = 4;
    static constexpr uint8_t kUsable = 255;
    static constexpr uint8_t kGreyed = 150;

    // A new scene holding one new tutorial layer on page 1.
    static Scene* createScene();
    CREATE_FUNC(Tutorial);

    ~Tutorial() override;
    void update(float dt) override;
    // Builds the screen; false only when the layer set-up fails.
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Previous, next and close; always true.
    bool onTouchesBegan(Touch* touch, Event* event);
    void onTouchesMoved(Touch* touch, Event* event);
    void onTouchesEnded(Touch* touch, Event* event);

    // Dresses the cat: skin "1", the plain cat with the default eyes, then the
    // outfit keys "Character_Dressup_Item1".."Item5" (dress, cap, bow, fur, eyes).
    void HideDressup(SkeletonAnimation* skeleton);
    // Turns the touch listener back on (0.5 s after a page turn).
    void EnableTouch(float dt);

    // The heading and message keys of a page number (1..4): "Txt%d" and "msg%d".
    static std::string HeadingKey(int pageNumber);
    static std::string MessageKey(int pageNumber);

    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    Vec2 Touch_Pos;
    Layer* Page_Strip = nullptr;
    std::array<Sprite*, kPages> Img_Page{};
    Sprite* Img_Board = nullptr;
    Sprite* Btn_Next = nullptr;
    Sprite* Btn_Prev = nullptr;
    Sprite* Btn_Close = nullptr;
    Label* Lbl_Title = nullptr;
    Label* Lbl_Heading = nullptr;
    Label* Lbl_Message = nullptr;
    SkeletonAnimation* Cat_Skeleton = nullptr;
    int Page_Index = 0;
    Sprite* Img_Bubble = nullptr;
    Sprite* Img_Bubble_Icon = nullptr;
    Sprite* Img_Board_Bg = nullptr;
    std::array<std::string, kPages> Page_Icon;

protected:
    Tutorial() = default;

private:
    void buildPages();
    void buildBoard();
    void buildCat();
    void buildLabels();
    void listen();

    void turnBack();
    void turnForward();
    void close();
    void popButton(Sprite* button);
    void showPageTexts(int pageNumber);
    void slideStrip(float dx);
};

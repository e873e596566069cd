// The tail treatment: the cat's hind part and tail, in the cat's fur
// colour, stuck with splinters (wood, glass, thorns) and with four wounds.
// The panel slides in with tweezers, which pull splinters one at a time into
// a tray, and cotton, which rubs the wounds clean. A cotton release that
// finds every wound clean swaps the panel to three bandages; any bandage
// dropped left of x 800 is applied: the tail wags, `Is_Hospital_View_Done[3]`
// is set with a burst, and the hall cross-fades in 2 s after the drop. The
// splinters are optional. Built on the treatment-room frame (own cat
// sprites, no refusal).
//
// State in nodes: a splinter's tag is 0 in the tail, 10 while held, 20 once
// gone; the tweezers' tag is 10 while holding, 1 otherwise; a wound's opacity
// falls from 255 to 0 as it is cleaned; the background's running action is
// the cotton sound's cool-down.
#pragma once

#include "hospital/TreatmentRoom.h"

class Hospital_TailView : public TreatmentRoom {
public:
    // A new scene holding one new tail room; empty when it fails to build.
    static Scene* createScene();
    CREATE_FUNC(Hospital_TailView)

    ~Hospital_TailView() override;
    bool init() override;
    bool onTouchesBegan(Touch* touch, Event* event) override;
    void onTouchesMoved(Touch* touch, Event* event) override;
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Swaps the tweezers and the cotton for the three bandages.
    void changePanel_Item(float dt);

    // The fur of the stored outfit key: below 1 reads as 1; above 9 (only a
    // damaged store) is kept and draws the missing picture's placeholder.
    static int FurOf(int stored);
    // The tail's and the hind part's pictures for fur `fur`.
    static std::string TailImage(int fur);
    static std::string BodyImage(int fur);

    static constexpr int kPieces = 13;
    static constexpr int kPickable = 9;  // pieces 9 to 12 are the spots under some of them
    static constexpr int kWounds = 4;
    enum Tool { kTweezers = 1, kCotton, kBandage1, kBandage2, kBandage3 };

    Sprite* Img_Tail_Body = nullptr;
    Sprite* Img_Tail = nullptr;
    Sprite* Img_Piece[kPieces] = {};
    Sprite* Img_Wound[kWounds] = {};
    Sprite* Img_Bandage = nullptr;
    Sprite* Img_Carried = nullptr;
    Sprite* Img_Tweezers = nullptr;   // the frame's in-hand image of tool 1
    Sprite* Img_Tray = nullptr;

    // A piece's or a wound's place in world coordinates.
    static Vec2 WorldOf(Node* node);

protected:
    Hospital_TailView();

private:
    void BuildTail(int fur);
    void Tweeze();
    void Rub();
    void ReleaseTweezers();
    void ApplyBandage(int k);
    bool AllWoundsClean() const;
};

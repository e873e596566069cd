// Mini-game 17 of the menu, the jigsaw: the finished picture shows for half a
// second, then its twelve pieces fly to a column at the left. The player drags
// pieces and joined groups; a group dropped with one of its pieces beside its
// true neighbour in another group joins that group, in its place in the
// picture. One group of all twelve slides into the picture's place and wins.
// There are no stars and nothing is lost.
#pragma once

#include "minigames/JigsawSprite.h"
#include "minigames/MiniGameFrame.h"

class ParticleSetup;

class Minigame20_RockingRabbit : public MiniGameFrame {
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 4;
    static constexpr int kPieces = kRows * kColumns;
    static constexpr int kBaseZ = 19;

    // The ids of one piece's sides.
    struct Edges {
        int left, top, right, bottom;
    };
    // The cut's ids of the piece in row r, column c (from 0): a side shared with
    // an earlier neighbour takes its id, the others the next counter values.
    static Edges EdgeIds(int r, int c);

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(Minigame20_RockingRabbit)
    const MiniGameValues& values() const override { return Values; }

    // Lets go of the pieces the game holds on to.
    ~Minigame20_RockingRabbit() override;
    // Picks the group under the finger.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // Drags the picked group, inside the finger's bands.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Drops it: the join with a neighbour's group.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // Makes the pieces and their holders and scatters them.
    void Cut_Sprite();
    // After a join: a holder of all twelve wins.
    void Check_View_Done();

    ParticleSetup* Particle_Layer = nullptr;
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Hint = nullptr;
    Sprite* Img_Full_Picture = nullptr;
    Vec2 Slot_Position[kRows][kColumns];
    Sprite* Img_Picture[kRows][kColumns] = {};
    JigsawSprite* Img_Piece[kRows][kColumns] = {};
    Layer* Piece_Holder[kPieces] = {};
    int Holder_Count = 0;
    int Is_Dragging = 0;
    int Drag_Index = -1;
    Vec2 Last_Touch;

protected:
    Minigame20_RockingRabbit() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override { return {Img_Bg}; }

private:
    // A holder's z-order: smaller groups above larger ones.
    int holderZ(Layer* holder) const;
    void orderHolders();
    // The holder the dragged one joins, or -1.
    int findJoin() const;
    void join(int into);
};

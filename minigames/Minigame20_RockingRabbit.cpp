/*
 * Plays a jigsaw in which every piece sits in a holder layer and keeps its finished-picture
 * position inside it, so a group's whole displacement is its holder's position. Cut_Sprite makes
 * one holder per piece and sends it off; the touch handlers move a holder, and on release findJoin
 * looks for matching dots in other holders. A join moves the pieces from one holder to another,
 * which lines them up without any arithmetic. When one holder has all the pieces, moving it to (0,
 * 0) completes the picture.
 */
#include "minigames/Minigame20_RockingRabbit.h"

#include <cstdio>

#include "minigames/CommonScreen.h"
#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

const Vec2 kParked(100000, 100000);
constexpr int kPieceZ = 3;
constexpr float kColumnX = 160;
constexpr float kBandLeft = 150;
constexpr float kBandRight = 900;
constexpr float kBandBottom = 50;
constexpr float kBandTop = 700;

// Where each piece's centre stands in the finished picture, over the white board.
const Vec2 kSlots[Minigame20_RockingRabbit::kRows][Minigame20_RockingRabbit::kColumns] = {
    {{446, 506}, {611, 535}, {741, 509}, {863, 543}},
    {{449, 383}, {576, 376}, {740, 383}, {899, 385}},
    {{413, 261}, {574, 228}, {743, 261}, {865, 223}},
};

void play(const char* file)
{
    MiniGameFrame::PlayEffect(file);
}

// The dot's box in the game layer: its size at its own scale, centred on its place.
Rect dotBox(Node* game, Node* dot)
{
    Node* piece = dot->getParent();
    Vec2 centre = game->convertToNodeSpace(piece->convertToWorldSpace(dot->getPosition()));
    Size size = dot->getContentSize();
    float w = size.width * dot->getScaleX();
    float h = size.height * dot->getScaleY();
    return Rect(centre.x - w / 2, centre.y - h / 2, w, h);
}

} // namespace

const MiniGameValues Minigame20_RockingRabbit::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft: Minigame20_RockingRabbit";
    v.hidePromotions = false;
    v.topBar = {132, 0};
    v.squeezeWiden = 1.3f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* Minigame20_RockingRabbit::createScene()
{
    return MakeScene<Minigame20_RockingRabbit>();
}

// Replays the numbering row by row up to the wanted piece, so the left and upper neighbours are
// already known. (0,0) gets left 2, top 1, right 3, bottom 4; (0,1) takes 3 as its left and adds
// top 5, bottom 6, right 7. Outer sides get ids of their own, which no other piece shares. Indices
// outside the grid give all zeros.
Minigame20_RockingRabbit::Edges Minigame20_RockingRabbit::EdgeIds(int r, int c)
{
    Edges ids[kRows][kColumns];
    int n = 1;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            Edges& e = ids[row][col];
            if (row == 0 && col == 0) {
                e = {n + 1, n, n + 2, n + 3};
                n += 4;
            } else if (row == 0) {
                e = {ids[row][col - 1].right, n, n + 2, n + 1};
                n += 3;
            } else if (col == 0) {
                e = {n, ids[row - 1][col].bottom, n + 1, n + 2};
                n += 3;
            } else {
                e = {ids[row][col - 1].right, ids[row - 1][col].bottom, n, n + 1};
                n += 2;
            }
            if (row == r && col == c)
                return e;
        }
    }
    return {0, 0, 0, 0};
}

Minigame20_RockingRabbit::~Minigame20_RockingRabbit()
{
    // Each piece was held once more so it could move between holders.
    for (auto& row : Img_Piece)
        for (JigsawSprite*& piece : row)
            if (piece) {
                piece->release();
                piece = nullptr;
            }
}

// The picture sprites must exist before Cut_Sprite, which takes each piece's texture and position
// from them. Holder_Count stays at twelve during play, as emptied holders remain in the array.
void Minigame20_RockingRabbit::buildGame()
{
    Particle_Layer = AddBurstLayer(this, 100);
    Img_Bg = createSprite(this, "Minigame20_BG.png", Vec2(512, 384));
    createSprite(this, "Minigame20_White_Part1.png", Vec2(655, 380));
    createSprite(this, "Minigame20_White_Part2.png", Vec2(655, 380));
    Img_Hint = createSprite(this, "Minigame20_Hint.png", Vec2(155, 640));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            Slot_Position[r][c] = kSlots[r][c];
    No_Of_Columns = kColumns;
    No_Of_Rows = kRows;
    Holder_Count = kPieces;
    Img_Full_Picture = createSprite(this, getFormatedString("Original_Image_%d.png", 1), Vec2(655, 295), 1);
    Img_Full_Picture->setBlendFunc(BlendFunc{GL_DST_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_});
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            char file[64];
            std::snprintf(file, sizeof file, "Puzzle_%d %d_r_%d_c_%d.png", No_Of_Rows, No_Of_Columns, r + 1, c + 1);
            Sprite* picture = Sprite::create(file);
            picture->setPosition(Slot_Position[r][c]);
            addChild(picture, 2);
            Img_Picture[r][c] = picture;
        }
    Cut_Sprite();
}

void Minigame20_RockingRabbit::Cut_Sprite()
{
    float sx = DesignScaleX();
    float sy = DesignScaleY();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Counts from 1 along the rows: row 2, column 3 gives 4 * 2 + 3 + 1 = 12, kept in
            // Piece_Holder[11].
            int k = kColumns * r + c + 1;
            Layer* holder = Layer::create();
            holder->setPosition(Vec2(0, 0));
            addChild(holder, kBaseZ);
            Piece_Holder[k - 1] = holder;
            Edges e = EdgeIds(r, c);
            JigsawSprite* piece =
                JigsawSprite::create(Img_Picture[r][c]->getTexture(), e.left, e.top, e.right, e.bottom);
            piece->setScaleX(sx);
            piece->setScaleY(sy);
            piece->setPosition(Img_Picture[r][c]->getPosition());
            holder->addChild(piece, kPieceZ);
            // This extra reference keeps the piece alive in join between leaving one holder and
            // entering the next; the destructor gives it back.
            piece->retain();
            piece->setTag(k);
            Img_Piece[r][c] = piece;
        }
    for (int i = kPieces - 1; i >= 0; --i) {
        Layer* holder = Piece_Holder[i];
        log("%zd", holder->getChildrenCount());
        Vec2 p = holder->getChildren().front()->getPosition();
        float x = 0 * random01();
        float d = 400 * random01() - 200;
        // The target is an offset for the holder, so the piece's own position is subtracted. The
        // piece at (446, 506) gets x 160 - 446 = -286 and so appears at x 160, with its y at 384 +
        // d.
        Vec2 target(560 - p.x - 400 + x, 384 - p.y + d);
        holder->setLocalZOrder(kBaseZ);
        holder->runAction(Sequence::create(DelayTime::create(0.5f),
                                           EaseBackInOut::create(MoveTo::create(1, target)), nullptr));
    }
    Img_Bg->runAction(
        Sequence::create(DelayTime::create(0.7f), SoundAction::create("Objects Break.mp3", 0.68f, 0), nullptr));
    // The pieces stand exactly where these pictures were until their flight starts, so hiding the
    // pictures now leaves the image whole for that half second.
    for (auto& row : Img_Picture)
        for (Sprite* picture : row)
            picture->setVisible(false);
    Img_Full_Picture->setVisible(false);
    // The flights end at 0.5 + 1 = 1.5 s, so this call comes well after the last MoveTo has let go
    // of its holder.
    scheduleOnce([this](float) { Touch_Enable(); }, 3.0f, "Touch_Enable");
}

// A single piece gets 12 - 1 + 19 = 30 and a group of five 26, so small groups are not buried
// under large ones. A dragged holder gets 31, above every holder with pieces in it.
int Minigame20_RockingRabbit::holderZ(Layer* holder) const
{
    return Holder_Count - int(holder->getChildrenCount()) + kBaseZ;
}

void Minigame20_RockingRabbit::orderHolders()
{
    for (Layer* holder : Piece_Holder)
        holder->setLocalZOrder(holderZ(holder));
}

bool Minigame20_RockingRabbit::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    Last_Touch = Touch_Pos;
    Vec2 world = convertToWorldSpace(Touch_Pos);
    // Bounding boxes are in holder space, so the finger is converted for each holder. The first
    // hit in array order is taken, and emptied holders have no pieces to hit.
    for (int i = 0; i < Holder_Count; ++i) {
        Layer* holder = Piece_Holder[i];
        Vec2 inHolder = holder->convertToNodeSpace(world);
        for (Node* piece : holder->getChildren()) {
            if (!boxHoldsPoint(piece->getBoundingBox(), inHolder))
                continue;
            play("Puzzle Tap.mp3");
            Drag_Index = i;
            Is_Dragging = 1;
            holder->setLocalZOrder(Holder_Count + kBaseZ);
            return true;
        }
    }
    return true;
}

// The axes are checked apart, so a finger outside one band can still drag along the other.
// Last_Touch follows even when a move is dropped: for x going 890, 910, 895 the holder stays put
// at 910 and then moves by -15.
void Minigame20_RockingRabbit::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (Is_Dragging != 1)
        return;
    HideTopBarForDrag();
    Vec2 t = Touch_Pos;
    Layer* holder = Piece_Holder[Drag_Index];
    Vec2 moved = holder->getPosition() + (t - Last_Touch);
    if (t.x >= kBandLeft && t.x <= kBandRight)
        holder->setPositionX(moved.x);
    if (t.y >= kBandBottom && t.y <= kBandTop)
        holder->setPositionY(moved.y);
    Last_Touch = t;
}

// Compares each dot of the dragged group with those of the other groups. Equal tags alone are not
// enough: the boxes must also overlap on screen, which means the two sides were dropped close
// together. The first match ends the search, so one drop joins one group.
int Minigame20_RockingRabbit::findJoin() const
{
    Node* game = const_cast<Minigame20_RockingRabbit*>(this);
    for (Node* piece : Piece_Holder[Drag_Index]->getChildren())
        for (Node* dot : piece->getChildren())
            for (int g = 0; g < Holder_Count; ++g) {
                if (g == Drag_Index)
                    continue;
                for (Node* other : Piece_Holder[g]->getChildren())
                    for (Node* otherDot : other->getChildren())
                        if (dot->getTag() == otherDot->getTag() &&
                            dotBox(game, dot).intersectsRect(dotBox(game, otherDot)))
                            return g;
            }
    return -1;
}

void Minigame20_RockingRabbit::join(int into)
{
    Layer* from = Piece_Holder[Drag_Index];
    Layer* to = Piece_Holder[into];
    // The pieces keep their places in the picture, so they land beside their neighbours.
    std::vector<Node*> pieces(from->getChildren().begin(), from->getChildren().end());
    // Works on a copy, since removing a piece changes the holder's own child list during the loop.
    for (Node* piece : pieces) {
        piece->removeFromParentAndCleanup(false);
        to->addChild(piece, kPieceZ);
    }
    from->stopAllActions();
    // The empty holder stays in Piece_Holder, out of view; with no children it can't be picked or
    // matched again.
    from->setPosition(kParked);
    play("Puzzle Put.mp3");
    Check_View_Done();
    orderHolders();
}

void Minigame20_RockingRabbit::onTouchesEnded(Touch* touch, Event* event)
{
    Touch_Pos = TouchInLayer(touch);
    Ui_Layer->setVisible(true);
    if (Is_Dragging == 1) {
        int into = findJoin();
        if (into >= 0)
            join(into);
        // Needed even without a join, to bring the dropped holder down from its dragging height.
        // Drag_Index is reset only after findJoin and join have used it.
        orderHolders();
        Is_Dragging = 0;
        Drag_Index = -1;
    }
    MiniGameFrame::onTouchesEnded(touch, event);
}

// Stops at the first complete holder. It glides to the origin in 0.5 s, which leaves another half
// second to see the picture before the scene changes.
void Minigame20_RockingRabbit::Check_View_Done()
{
    for (Layer* holder : Piece_Holder) {
        if (int(holder->getChildrenCount()) != No_Of_Rows * No_Of_Columns)
            continue;
        Img_Hint->setOpacity(100);
        holder->stopAllActions();
        holder->runAction(MoveTo::create(0.5f, Vec2(0, 0)));
        if (Particle_Layer)
            Particle_Layer->ResetParticle(true, Vec2(512, 384), 0);
        runAction(Sequence::create(DelayTime::create(1), CallFunc::create([] {
                                       play("you won.mp3");
                                       Director::getInstance()->replaceScene(CommonScreen::createScene());
                                   }),
                                   nullptr));
        return;
    }
}

// The jigsaw and its piece sprite: the edge ids and dots, the cut and scatter,
// picking and dragging groups in the finger's bands, the joins, the win, and
// the pieces let go with the game.
#include <array>

#include "minigames/JigsawSprite.h"
#include "minigames/Minigame20_RockingRabbit.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;
using Jigsaw = Minigame20_RockingRabbit;

// ---- the piece sprite ------------------------------------------------------------

class JigsawSpriteTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the empty scene then gives the pieces a running parent
        // without starting the game.
        MiniGamesTest::SetUp();
        run(Scene::create());
    }
    void TearDown() override
    {
        // The grid size is global and decides the dot scale, so it goes back to 0 here; otherwise
        // one test's grid would still be set in the next.
        No_Of_Rows = 0;
        No_Of_Columns = 0;
        MiniGamesTest::TearDown();
    }
    // Makes a piece from a picture's texture and hands it to the running scene, which keeps it
    // alive for the test. The grid globals must be set before the call when the dot scale matters.
    // A null texture is tested through JigsawSprite::create directly, since a null piece cannot be
    // added to a scene.
    JigsawSprite* piece(int left, int top, int right, int bottom)
    {
        Sprite* picture = Sprite::create("Puzzle_3 4_r_1_c_1.png");
        JigsawSprite* made = JigsawSprite::create(picture->getTexture(), left, top, right, bottom);
        runningScene()->addChild(made);
        return made;
    }
};

TEST_F(JigsawSpriteTest, FourHiddenDotsTaggedWithTheSideIdsAtTheSidesMiddles)
{
    No_Of_Rows = 3;
    No_Of_Columns = 4;
    JigsawSprite* p = piece(2, 1, 3, 4);
    ASSERT_NE(p, nullptr);
    Size s = p->getContentSize();
    // Expected dots in the order left, top, right, bottom, each 50 in from its side. The y axis
    // points up, so the top dot is at height - 50 and the bottom one at 50.
    const struct {
        int tag;
        Vec2 at;
    } dots[4] = {{2, {50, s.height / 2}}, {1, {s.width / 2, s.height - 50}}, {3, {s.width - 50, s.height / 2}},
                 {4, {s.width / 2, 50}}};
    ASSERT_EQ(p->getChildrenCount(), 4u);
    // The index walks the table in step with the children, so the test also fixes the order in
    // which the dots are added.
    int i = 0;
    for (Node* dot : p->getChildren()) {
        EXPECT_EQ(dot->getTag(), dots[i].tag) << i;
        EXPECT_EQ(dot->getPosition(), dots[i].at) << i;
        EXPECT_FALSE(dot->isVisible()) << i;
        EXPECT_EQ(dot->getLocalZOrder(), 1);
        auto* label = dynamic_cast<Label*>(dot->getChildByTag(1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(dots[i].tag));
        ++i;
    }
    EXPECT_EQ(p->getLEFT_Tag(), 2);
    EXPECT_EQ(p->getTOP_Tag(), 1);
    EXPECT_EQ(p->getRIGHT_Tag(), 3);
    EXPECT_EQ(p->getBOTTOM_Tag(), 4);
}

struct DotScaleCase {
    int rows, columns;
    float scale;
};

void PrintTo(const DotScaleCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << c.rows << " x " << c.columns << " scale " << c.scale;
}

class JigsawDotScaleTest : public JigsawSpriteTest, public ::testing::WithParamInterface<DotScaleCase> {};

// The cases show that neither number decides alone: 2 rows give 1.0 with 3 columns but 1.5 with 4,
// and 4 columns give 1.0 with 3 rows but 1.5 with 2. An unset grid of 0 x 0 gives 1.5 as well.
TEST_P(JigsawDotScaleTest, TheDotScaleFollowsTheGrid)
{
    No_Of_Rows = GetParam().rows;
    No_Of_Columns = GetParam().columns;
    // The loop may run over the children of a piece without a variable of its own, because the
    // scene holds the piece.
    for (Node* dot : piece(1, 2, 3, 4)->getChildren())
        EXPECT_FLOAT_EQ(dot->getScale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Jigsaw, JigsawDotScaleTest,
                         ::testing::Values(DotScaleCase{3, 4, 1.0f}, DotScaleCase{2, 3, 1.0f}, DotScaleCase{2, 4, 1.5f},
                                           DotScaleCase{0, 0, 1.5f}),
                         [](const auto& info) {
                             return std::to_string(info.param.rows) + "x" + std::to_string(info.param.columns);
                         });

// The setter changes only the stored id. The dot was tagged when the piece was made, so it is
// still found under 1 and not under 7.
TEST_F(JigsawSpriteTest, ASetterLeavesTheDotsTagAndNoTextureMakesNoPiece)
{
    JigsawSprite* p = piece(2, 1, 3, 4);
    p->setTOP_Tag(7);
    EXPECT_EQ(p->getTOP_Tag(), 7);
    EXPECT_NE(p->getChildByTag(1), nullptr) << "the top dot keeps its tag";
    EXPECT_EQ(p->getChildByTag(7), nullptr);
    EXPECT_EQ(JigsawSprite::create(nullptr, 1, 2, 3, 4), nullptr);
}

// ---- the game ----------------------------------------------------------------------

class JigsawTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Jigsaw>(17);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use game
        // without checking it again.
        ASSERT_NE(game, nullptr);
        advanceSeconds(1.6); // the pieces have flown to their column
    }

    // Piece k (1..12), its holder and its place in the picture.
    JigsawSprite* piece(int k) const { return game->Img_Piece[(k - 1) / 4][(k - 1) % 4]; }
    // The holder piece k starts in. After a join the piece sits in another holder, so code that
    // needs the current one asks for the piece's parent.
    Layer* holder(int k) const { return game->Piece_Holder[k - 1]; }
    // Row (k - 1) / 4 and column (k - 1) % 4: piece 7 is in row 1, column 2.
    Vec2 slot(int k) const { return game->Slot_Position[(k - 1) / 4][(k - 1) % 4]; }
    // Where piece k stands in the game layer.
    Vec2 at(int k) const { return piece(k)->getParent()->getPosition() + piece(k)->getPosition(); }
    // Tests reckon in the game layer's coordinates while touches are given on the screen, so each
    // point goes through here first.
    Vec2 screen(const Vec2& inGame) const { return game->convertToWorldSpace(inGame); }
    // Puts piece k's holder so that the piece stands at p (the test's own set-up).
    void place(int k, const Vec2& p) { holder(k)->setPosition(p - slot(k)); }
    // Drags the group of piece k by the piece so that its holder ends at holder `h`'s place.
    void dropOnto(int k, const Vec2& holderAt)
    {
        // The finger moves by the same vector as the holder has to: from (100, 100) to a goal of
        // (300, 250) it travels (200, 150). Using the piece's parent instead of holder(k) makes
        // this work for a joined group too.
        Vec2 from = at(k);
        drag(screen(from), screen(from + holderAt - piece(k)->getParent()->getPosition()), 0.3);
    }

    // Owned by its scene, so it must not be used once that scene has been replaced.
    Jigsaw* game = nullptr;
};

TEST_F(JigsawTest, TheEdgeIdsOfTheCut)
{
    // Each entry is left, top, right, bottom. Neighbours share the id of their common edge: piece
    // 1 has 3 on its right and piece 2 has 3 on its left, piece 1 has 4 below and piece 5 has 4
    // above. The 31 edges of the grid carry the ids 1 to 31, each edge its own.
    const int expected[3][4][4] = {
        {{2, 1, 3, 4}, {3, 5, 7, 6}, {7, 8, 10, 9}, {10, 11, 13, 12}},
        {{14, 4, 15, 16}, {15, 6, 17, 18}, {17, 9, 19, 20}, {19, 12, 21, 22}},
        {{23, 16, 24, 25}, {24, 18, 26, 27}, {26, 20, 28, 29}, {28, 22, 30, 31}},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            Jigsaw::Edges e = Jigsaw::EdgeIds(r, c);
            // The extra parentheses are needed because the macro would otherwise split its
            // arguments at the commas inside the braces.
            EXPECT_EQ((std::array<int, 4>{e.left, e.top, e.right, e.bottom}),
                      (std::array<int, 4>{expected[r][c][0], expected[r][c][1], expected[r][c][2], expected[r][c][3]}))
                << r << "," << c;
            JigsawSprite* p = game->Img_Piece[r][c];
            EXPECT_EQ(p->getLEFT_Tag(), e.left);
            EXPECT_EQ(p->getTag(), 4 * r + c + 1);
        }
}

TEST_F(JigsawTest, TheCutScattersTheTwelvePiecesToAColumnAtX160)
{
    EXPECT_FALSE(game->Img_Full_Picture->isVisible());
    EXPECT_EQ(game->Img_Full_Picture->getBlendFunc(), (BlendFunc{GL_DST_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_}));
    EXPECT_EQ(audioLog().effectsPlayed("Objects Break.mp3"), 1);
    for (int k = 1; k <= Jigsaw::kPieces; ++k) {
        // The column is 160 across and runs 200 up and down from 384. Only the holders were moved
        // there, which is why each piece still has its slot position inside its holder.
        EXPECT_NEAR(at(k).x, 160, 0.01) << k;
        EXPECT_GE(at(k).y, 184) << k;
        EXPECT_LE(at(k).y, 584) << k;
        EXPECT_EQ(piece(k)->getPosition(), slot(k)) << "a piece keeps its slot in its holder";
        EXPECT_FALSE(game->Img_Picture[(k - 1) / 4][(k - 1) % 4]->isVisible());
        EXPECT_EQ(holder(k)->getLocalZOrder(), 19);
    }
}

TEST_F(JigsawTest, PieceSixLeftOnPieceFivesRightJoinsInItsPlace)
{
    place(5, Vec2(300, 300));
    place(6, Vec2(600, 600));
    dropOnto(6, holder(5)->getPosition() + Vec2(10, -8)); // a little off: the dots still meet
    EXPECT_EQ(audioLog().effectsPlayed("Puzzle Put.mp3"), 1);
    EXPECT_EQ(piece(6)->getParent(), holder(5));
    EXPECT_EQ(piece(6)->getPosition(), slot(6));
    // The drop was off by (10, -8), yet the distance between the pieces is now exact: joining
    // snaps the piece to its slot in the new holder.
    EXPECT_EQ(at(6) - at(5), slot(6) - slot(5)) << "right of piece 5 as in the picture";
    EXPECT_EQ(holder(6)->getChildrenCount(), 0u);
    // The emptied holder is parked far off the screen, where no later drop can meet it.
    EXPECT_EQ(holder(6)->getPosition(), Vec2(100000, 100000));
    // A resting holder's order is 12 minus its pieces plus 19, so larger groups lie lower: one
    // piece gives 30, two give 29, all twelve give 19. A held one is at 31, and the emptied holder
    // keeps that value.
    EXPECT_EQ(holder(5)->getLocalZOrder(), 12 - 2 + 19);
    EXPECT_EQ(holder(6)->getLocalZOrder(), 31);
    EXPECT_EQ(game->Is_Dragging, 0);
    EXPECT_EQ(game->Drag_Index, -1);
}

// Closeness is not enough, as the ids must match too: piece 5 has 15 on its right, piece 7 has 17
// on its left, and the two share no other id.
TEST_F(JigsawTest, ANonNeighbourNeverJoinsHoweverClose)
{
    place(5, Vec2(300, 300));
    place(7, Vec2(600, 600));
    // Piece 7 dropped just where piece 6 belongs: its dots carry other ids.
    dropOnto(7, holder(5)->getPosition() + slot(6) - slot(7));
    EXPECT_EQ(audioLog().effectsPlayed("Puzzle Put.mp3"), 0);
    EXPECT_EQ(piece(7)->getParent(), holder(7));
    EXPECT_EQ(holder(7)->getLocalZOrder(), 30);
}

TEST_F(JigsawTest, ADropTouchingTwoGroupsJoinsOnlyTheFirst)
{
    place(5, Vec2(300, 300));
    // Leaves a gap exactly one piece wide. Piece 6 fits both sides, with id 15 towards piece 5 and
    // id 17 towards piece 7. Placing by hand is no drop, so nothing joins yet.
    place(7, Vec2(300, 300) + slot(7) - slot(5));
    place(6, Vec2(700, 650));
    dropOnto(6, holder(5)->getPosition());
    EXPECT_EQ(audioLog().effectsPlayed("Puzzle Put.mp3"), 1);
    EXPECT_EQ(piece(6)->getParent(), holder(5));
    EXPECT_EQ(piece(7)->getParent(), holder(7)) << "joins on a later drop";
    dropOnto(7, holder(5)->getPosition());
    EXPECT_EQ(piece(7)->getParent(), holder(5));
    EXPECT_EQ(audioLog().effectsPlayed("Puzzle Put.mp3"), 2);
}

TEST_F(JigsawTest, TheGroupFollowsTheFingerOnlyInsideItsBands)
{
    place(1, Vec2(500, 400));
    Vec2 start = holder(1)->getPosition();
    touchDown(screen(Vec2(500, 400)));
    EXPECT_EQ(audioLog().effectsPlayed("Puzzle Tap.mp3"), 1);
    EXPECT_EQ(holder(1)->getLocalZOrder(), 31);
    touchMove(screen(Vec2(880, 400)));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_FLOAT_EQ(holder(1)->getPositionX(), start.x + 380);
    touchMove(screen(Vec2(950, 420))); // beyond x 900: no horizontal following
    // The axes are checked separately: x 950 is outside its band and is ignored, while the 20
    // upwards still counts.
    EXPECT_FLOAT_EQ(holder(1)->getPositionX(), start.x + 380);
    EXPECT_FLOAT_EQ(holder(1)->getPositionY(), start.y + 20);
    touchMove(screen(Vec2(850, 420))); // back inside: no jump, the offset stays
    // The holder follows the finger's steps and not its total distance: 380 plus (850 - 950) is
    // 280. The 70 travelled from 880 to 950 was dropped and is not made up.
    EXPECT_FLOAT_EQ(holder(1)->getPositionX(), start.x + 280);
    touchMove(screen(Vec2(850, 720))); // above y 700
    EXPECT_FLOAT_EQ(holder(1)->getPositionY(), start.y + 20);
    touchUp(screen(Vec2(850, 720)));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_EQ(holder(1)->getLocalZOrder(), 30);

    // A touch on no piece picks nothing.
    drag(screen(Vec2(950, 100)), screen(Vec2(700, 150)), 0.2);
    EXPECT_EQ(audioLog().effectsPlayed("Puzzle Tap.mp3"), 1);
    EXPECT_TRUE(game->Ui_Layer->isVisible());
}

TEST_F(JigsawTest, TwelveInOneHolderWinAndTheResultFollowsASecondLater)
{
    // The group grows at the picture's place; each next piece is picked from the column,
    // where no lower holder lies over it.
    place(1, slot(1));
    // Counting upwards gives each new piece a neighbour in the group: the one to its left, or at
    // the start of a row the one above, as piece 5 meets piece 1 through id 4.
    for (int k = 2; k <= Jigsaw::kPieces; ++k) {
        place(k, Vec2(160, 384));
        dropOnto(k, holder(1)->getPosition());
        ASSERT_EQ(piece(k)->getParent(), holder(1)) << k;
        if (k < Jigsaw::kPieces) {
            ASSERT_TRUE(sceneIs<Jigsaw>());
        }
    }
    EXPECT_EQ(holder(1)->getChildrenCount(), 12u);
    EXPECT_EQ(holder(1)->getLocalZOrder(), 19);
    EXPECT_EQ(game->Img_Hint->getOpacity(), 100);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    // The waits bracket the one-second delay: 0.5 + 0.4 = 0.9 s still shows the game, and 0.15 s
    // more shows the result.
    advanceSeconds(0.5);
    EXPECT_EQ(holder(1)->getPosition(), Vec2(0, 0)) << "every piece at its slot: the picture";
    EXPECT_EQ(at(12), slot(12));
    EXPECT_TRUE(dispatcher()->isEnabled()) << "input stays on";
    advanceSeconds(0.4);
    EXPECT_TRUE(sceneIs<Jigsaw>());
    advanceSeconds(0.15);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_EQ(transitions(), 0);
}

// The pieces the game holds on to go with it: the harness's leak check after
// each of these tests holds only when the game lets them go.
TEST_F(JigsawTest, NoPieceOutlivesTheGame)
{
    EXPECT_EQ(piece(1)->getReferenceCount(), 2u) << "its holder and the game";
    Director::getInstance()->replaceScene(Scene::create());
    // The director swaps scenes on a following frame, so the old game is only destroyed once
    // frames have run.
    advance(2);
}

} // namespace

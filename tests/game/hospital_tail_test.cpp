// The tail room: the panel's entry, the tweezers and the tray, the cotton on
// the wounds, the bandages and the cross-fade back to the hall, and the fur.
#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_TailView.h"
#include "hospital_test_support.h"

namespace {

using hospital_test::HospitalTest;
using Tool = Hospital_TailView::Tool;

const Vec2 kFromTouch(-30, 40);  // every tool in hand sits this far from the finger

class TailTest : public HospitalTest {
protected:
    void open()
    {
        run(Hospital_TailView::createScene());
        room = topLayer<Hospital_TailView>();
        ASSERT_NE(room, nullptr);
        advanceSeconds(0.8);  // the panel is in
    }
    void SetUp() override
    {
        HospitalTest::SetUp();
        open();
    }

    Vec2 screen(const Vec2& p) const { return room->convertToWorldSpace(p); }
    // The layer point whose world place is `world`.
    Vec2 layerPoint(const Vec2& world) const { return room->convertToNodeSpace(world); }
    void pick(int tool) { touchDown(centreOnScreen(room->Img_Panel_Tool[tool])); }
    // The finger that puts the tool's place at `at` (layer coordinates).
    void toolTo(const Vec2& at) { touchMove(screen(at - kFromTouch)); }

    // Tweezers whose grip box meets piece k: the grip is (x - 80, y, 40, 40)
    // from the tweezers' place, compared with the piece's world place.
    Vec2 gripOn(int k) const
    {
        const Vec2 w = Hospital_TailView::WorldOf(room->Img_Piece[k]);
        return Vec2(w.x + 60, w.y - 20);
    }
    // Tweezers that put the carried piece over the tray.
    Vec2 overTray() const
    {
        const Vec2 tray = room->Img_Tray->getPosition();
        return tray + Vec2(100, 4);  // the carried piece 40 above the tray's place
    }
    // The cotton on wound k (the pad's box and the cotton's box both meet it).
    Vec2 cottonOn(int k) const { return Hospital_TailView::WorldOf(room->Img_Wound[k]) + Vec2(0, -30); }
    void rubWound(int k, int moves)
    {
        for (int m = 0; m < moves; ++m)
            toolTo(cottonOn(k) + Vec2(m % 2, 0));
    }
    void cleanWounds()
    {
        pick(Tool::kCotton);
        for (int k = 0; k < 4; ++k)
            rubWound(k, 124);
        touchUp(screen(cottonOn(3) - kFromTouch));
        advanceSeconds(1.3);  // input back; the bandages are in 1 s after the swap began
    }

    Hospital_TailView* room = nullptr;
};

TEST_F(TailTest, ThePanelSlidesInWithTheTweezersAndTheCottonOnly)
{
    EXPECT_EQ(audioLog().effectsPlayed("tool entry.mp3"), 1);
    EXPECT_FLOAT_EQ(room->Img_Panel->getPositionX(), 955 + I5_Width);
    EXPECT_EQ(room->Img_Panel_Tool[1]->getPosition(), Vec2(961 + I5_Width, 478));
    EXPECT_EQ(room->Img_Panel_Tool[2]->getPosition(), Vec2(955 + I5_Width, 315));
    for (int k = 3; k <= 5; ++k)
        EXPECT_GT(room->Img_Panel_Tool[k]->getPositionX(), 1500) << k;
    EXPECT_FALSE(room->Img_Bandage->isVisible());
    EXPECT_TRUE(inputOn());
}

TEST_F(TailTest, TheTweezersPickOnePieceAMoveOnlyWhenEmpty)
{
    pick(Tool::kTweezers);
    EXPECT_EQ(room->Img_Tray->getNumberOfRunningActions(), 1);
    EXPECT_FALSE(room->Img_Panel_Tool[1]->isVisible());
    toolTo(gripOn(0));
    EXPECT_EQ(room->Img_Piece[0]->getTag(), 10);
    EXPECT_FALSE(room->Img_Piece[0]->isVisible());
    EXPECT_EQ(room->Img_Tweezers->getTag(), 10);
    EXPECT_EQ(audioLog().effectsPlayed("Wood Pieses Pick.mp3"), 1);
    // Holding one, another under the grip stays.
    toolTo(gripOn(1));
    EXPECT_EQ(room->Img_Piece[1]->getTag(), 0);
    advanceSeconds(0.4);  // the tray is out
    toolTo(overTray());
    EXPECT_EQ(room->Img_Piece[0]->getTag(), 20);
    EXPECT_EQ(room->Img_Tweezers->getTag(), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Wood Pieses Put In Plate.mp3"), 1);
    EXPECT_EQ(room->Img_Tray->getChildrenCount(), 1u);
    // A glass splinter: its own sound, and its spot fades.
    toolTo(gripOn(5));
    EXPECT_EQ(audioLog().effectsPlayed("Glass Pieces Pick.mp3"), 1);
    advanceSeconds(1.1);
    EXPECT_EQ(room->Img_Piece[9]->getOpacity(), 0);
}

TEST_F(TailTest, TheSpotsUnderTheSplintersCanNeverBePicked)
{
    // With the splinters gone, the grip over each spot takes nothing.
    for (int k = 0; k < 9; ++k)
        room->Img_Piece[k]->setTag(20);
    pick(Tool::kTweezers);
    for (int k = 9; k < 13; ++k) {
        toolTo(gripOn(k));
        EXPECT_EQ(room->Img_Piece[k]->getTag(), 0) << k;
        EXPECT_EQ(room->Img_Tweezers->getTag(), 1) << k;
    }
}

TEST_F(TailTest, APieceDroppedFromTheTweezersIsGoneForGood)
{
    pick(Tool::kTweezers);
    toolTo(gripOn(0));
    ASSERT_EQ(room->Img_Piece[0]->getTag(), 10);
    // From the next move the carried piece rides beside the tweezers.
    toolTo(gripOn(0) + Vec2(1, 0));
    const Vec2 carried = room->Img_Carried->getPosition();
    EXPECT_EQ(carried, room->Img_Tweezers->getPosition() + Vec2(-100, 36));
    touchUp(screen(gripOn(0) - kFromTouch));
    EXPECT_EQ(room->Img_Piece[0]->getTag(), 20);
    EXPECT_EQ(room->Img_Tweezers->getTag(), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 1);
    advanceSeconds(0.6);
    EXPECT_EQ(room->Img_Carried->getPosition(), carried - Vec2(0, 1300));  // fallen off the screen
    EXPECT_EQ(room->Img_Tray->getChildrenCount(), 0u);
    EXPECT_TRUE(room->Img_Panel_Tool[1]->isVisible());
    pick(Tool::kTweezers);
    toolTo(gripOn(0));
    EXPECT_EQ(room->Img_Piece[0]->getTag(), 20);
    EXPECT_EQ(audioLog().effectsPlayed("Wood Pieses Pick.mp3"), 1);
}

TEST_F(TailTest, AWoundTakesAHundredAndTwentyFourCottonMovesWithTheSoundEveryHalfSecond)
{
    pick(Tool::kCotton);
    rubWound(0, 123);
    EXPECT_EQ(room->Img_Wound[0]->getOpacity(), 9);
    rubWound(0, 1);
    EXPECT_EQ(room->Img_Wound[0]->getOpacity(), 0);
    // 123 moves at one a frame: a 0.5 s sound takes 31 frames from its start
    // (its first step is at elapsed 0), so it starts at moves 1, 32, 63 and 94.
    EXPECT_EQ(audioLog().effectsPlayed("Cotton rub.mp3"), 4);
    advance();  // the sparkle fires on the next frame
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    rubWound(0, 3);  // a clean wound takes no more rubbing
    EXPECT_EQ(room->Img_Wound[0]->getOpacity(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    // An earlier cotton release changes nothing.
    touchUp(screen(cottonOn(0) - kFromTouch));
    advanceSeconds(1.3);
    EXPECT_GT(room->Img_Panel_Tool[3]->getPositionX(), 1500);
    EXPECT_TRUE(inputOn());
}

TEST_F(TailTest, TheBandagesComeInOnACottonReleaseWithEveryWoundClean)
{
    pick(Tool::kCotton);
    for (int k = 0; k < 4; ++k)
        rubWound(k, 124);
    EXPECT_GT(room->Img_Panel_Tool[3]->getPositionX(), 1500);  // not before the release
    touchUp(screen(cottonOn(3) - kFromTouch));
    EXPECT_FALSE(inputOn());
    advanceSeconds(1.25);
    EXPECT_TRUE(inputOn());
    for (int k = 3; k <= 5; ++k)
        EXPECT_EQ(room->Img_Panel_Tool[k]->getPosition(), room->Tool_Home[k]) << k;
    EXPECT_GT(room->Img_Panel_Tool[1]->getPositionX(), 1500);
    EXPECT_GT(room->Img_Panel_Tool[2]->getPositionX(), 1500);
}

TEST_F(TailTest, ABandageDroppedRightOfTheLineFliesBack)
{
    cleanWounds();
    pick(Tool::kBandage2);
    toolTo(Vec2(850, 300));
    touchUp(screen(Vec2(850, 300) - kFromTouch));
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 2);
    advanceSeconds(0.25);
    EXPECT_EQ(room->Img_Panel_Tool[Tool::kBandage2]->getPosition(), room->Tool_Home[Tool::kBandage2]);
    EXPECT_FALSE(Is_Hospital_View_Done[3]);
}

TEST_F(TailTest, ABandageDroppedLeftOfTheLineFinishesTheTreatment)
{
    cleanWounds();
    pick(Tool::kBandage3);
    toolTo(Vec2(700, 650));  // nowhere near the tail: applied all the same
    touchUp(screen(Vec2(700, 650) - kFromTouch));
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.35);
    EXPECT_TRUE(room->Img_Bandage->isVisible());
    EXPECT_NE(room->Img_Bandage->getFileName().find("TailView_Tool3_Use3.png"), std::string::npos);
    EXPECT_EQ(audioLog().effectsPlayed("Bandage Apply.mp3"), 1);
    EXPECT_FALSE(Is_Hospital_View_Done[3]);
    advanceSeconds(0.2);
    EXPECT_TRUE(Is_Hospital_View_Done[3]);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    advanceSeconds(0.4);
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.1);
    EXPECT_TRUE(inputOn());
    EXPECT_GT(room->Img_Panel_Tool[Tool::kBandage1]->getPositionX(), 1500);
    advanceSeconds(0.9);
    EXPECT_FALSE(inTransition());
    advanceSeconds(0.15);
    EXPECT_TRUE(inTransition());
    advanceSeconds(0.7);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(need(), 1);
}

// Input is back 1 s after the bandage, so the back button can cut the ending
// short; around the cross-fade's start (2 s) the visit still ends in one
// hall with input on.
class TailBackTimingTest : public TailTest, public ::testing::WithParamInterface<int> {};

TEST_P(TailBackTimingTest, ABackPressAroundTheCrossFadeEndsInOneHallWithInputOn)
{
    cleanWounds();
    pick(Tool::kBandage1);
    toolTo(Vec2(500, 400));
    touchUp(screen(Vec2(500, 400) - kFromTouch));
    advance(GetParam());
    tap(centreOnScreen(room->Btn_Back));
    advanceSeconds(3.0);
    EXPECT_FALSE(inTransition());
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(Is_Hospital_View_Done[3]);
}

// Frames after the drop: 1.2 s to 2.2 s.
INSTANTIATE_TEST_SUITE_P(Frames, TailBackTimingTest, ::testing::Values(72, 118, 119, 120, 121, 122, 132));

class TailEntryTest : public HospitalTest {};

TEST_F(TailEntryTest, TheIconsWaitSevenHundredRightOfTheirDesignPlaceAndTheFirstTwoMoveIn)
{
    run(Hospital_TailView::createScene());
    auto* room = topLayer<Hospital_TailView>();
    ASSERT_NE(room, nullptr);
    const Vec2 design[] = {{}, {961, 478}, {955, 315}, {970, 510}, {970, 390}, {970, 270}};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(room->Img_Panel_Tool[k]->getPosition(), design[k] + Vec2(700, 0)) << k;
    EXPECT_FLOAT_EQ(room->Img_Panel->getPositionX(), 955 + 700 + I5_Width);
    EXPECT_EQ(room->Img_Tweezers->getPosition(), Vec2(20000, 20000));
    EXPECT_EQ(room->Img_Tray->getPosition(), Vec2(325, 1210));
    advanceSeconds(0.75);
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(room->Img_Panel_Tool[k]->getPosition(), room->Tool_Home[k]) << k;
    for (int k = 3; k <= 5; ++k)
        EXPECT_EQ(room->Img_Panel_Tool[k]->getPosition(), design[k] + Vec2(700, 0)) << k;
    EXPECT_FLOAT_EQ(room->Img_Panel->getPositionX(), 955 + I5_Width);
}

class TailFurTest : public HospitalTest {};

TEST_F(TailFurTest, TheFurKeyChoosesThePicturesBelowOneReadingOne)
{
    struct Case {
        int stored;
        const char* tail;
        const char* body;
    };
    const Case cases[] = {
        {0, "Hospital_TailView_Tail_Char1_Part2.png", "Hospital_TailView_Tail_Char1_Part1.png"},
        {-5, "Hospital_TailView_Tail_Char1_Part2.png", "Hospital_TailView_Tail_Char1_Part1.png"},
        {1, "Hospital_TailView_Tail_Char1_Part2.png", "Hospital_TailView_Tail_Char1_Part1.png"},
        {9, "Hospital_TailView_Tail_Char9_Part2.png", "Hospital_TailView_Tail_Char9_Part1.png"},
        // Only a damaged store holds more than 9: kept, and drawn as the missing picture's placeholder.
        {12, "Hospital_TailView_Tail_Char12_Part2.png", "Hospital_TailView_Tail_Char12_Part1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings()->setIntegerForKey("Character_Dressup_Item4", c.stored);
        Scene* scene = Hospital_TailView::createScene();
        auto* built = dynamic_cast<Hospital_TailView*>(scene->getTopLayer());
        ASSERT_NE(built, nullptr);
        EXPECT_NE(built->Img_Tail->getFileName().find(c.tail), std::string::npos) << built->Img_Tail->getFileName();
        EXPECT_NE(built->Img_Tail_Body->getFileName().find(c.body), std::string::npos);
        run(scene);
        advance();
    }
}

} // namespace

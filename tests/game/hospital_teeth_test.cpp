// The teeth room and the treatment-room frame it is built on: the presets,
// each tool's work on its dirt, the refusal, the release and the completion.
#include <algorithm>
#include <functional>

#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_TeethView.h"
#include "hospital_test_support.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"

namespace {

using hospital_test::HospitalTest;

enum { kPlucker = 1, kScraper, kPliers, kDrill, kBrush };

// The dirt's places in the open mouth, as the room's design lays them out.
const Vec2 kDebrisAt[] = {{155, 85}, {80, 75}, {200, 140}, {225, 100}};
const Vec2 kNewToothAt[] = {{143, 5}, {215, 210}};
const Vec2 kCavityAt[] = {{120, 150}, {240, 195}, {177, 65}};
const Vec2 kPlaqueAt[] = {{221, 71}, {254, 72}, {182, 172}, {154, 164}, {81, 155}};

// Where the finger goes, relative to the tool's tip, for each tool (the use
// image's offset from the touch plus the tip's offset from the use image).
const Vec2 kTipFromTouch[] = {{}, {-160, 80}, {-130, 85}, {-140, 140}, {0, -75}, {-200, -10}};

class TeethTest : public HospitalTest {
protected:
    // Opens the room with the random source seeded and lets the panel slide in.
    void open(uint64_t randomSeed = 1)
    {
        seed(randomSeed);
        run(Hospital_TeethView::createScene());
        room = topLayer<Hospital_TeethView>();
        cat = room->Hud_Layer->Cat_Skeleton;
        advanceSeconds(1.0);
    }

    // Opens with a seed whose presets leave the given tools to do: the room's
    // first two draws choose them.
    void openWith(int firstTool, int lastTool)
    {
        for (uint64_t s = 1; s < 64; ++s) {
            seed(s);
            const int first = 1 + int(randomU32() % 2);
            const int last = 4 + int(randomU32() % 2);
            if (first != firstTool && last != lastTool) {
                open(s);
                return;
            }
        }
        FAIL() << "no seed leaves tools " << firstTool << " and " << lastTool;
    }

    Vec2 screen(const Vec2& p) const { return room->convertToWorldSpace(p); }
    Vec2 fingerFor(int tool, const Vec2& tip) const { return tip - kTipFromTouch[tool]; }

    void pick(int tool) { touchDown(centreOnScreen(room->Img_Panel_Tool[tool])); }
    void tipTo(int tool, const Vec2& tip) { touchMove(screen(fingerFor(tool, tip))); }
    // Picks the tool, brings its tip to `tip` and opens the mouth there (two moves).
    void bringTo(int tool, const std::function<Vec2()>& tip)
    {
        pick(tool);
        tipTo(tool, tip());
        tipTo(tool, tip());
    }

    // The dirt's points worked out from the mouth geometry and the dirt's places in the
    // open mouth, not read back from the room: the mouth's reference point is the bone
    // "eye open shadow" at (b.x - (w / 2 + 25), b.y + h / 2 - 95), w x h the open mouth.
    Vec2 inMouth(const Vec2& p) const
    {
        Bone* bone = cat->findBone("eye open shadow");
        const Size mouth = room->Img_Open_Mouth->getContentSize();
        const Vec2 reference(bone->getWorldX() - (mouth.width / 2 + 25), bone->getWorldY() + mouth.height / 2 - 95);
        return room->Hud_Layer->convertToNodeSpace(cat->convertToWorldSpace(reference + p));
    }
    Vec2 debris(int k) const { return inMouth(kDebrisAt[k - 1]); }
    // The tartar and the bad teeth move as they are worked: where they stand now.
    Vec2 tartar(int k) const { return inMouth(room->Img_Tool2_Dirt[k - 1]->getPosition()); }
    Vec2 tooth(int t) const { return inMouth(room->Img_Tool3_Dirt[t - 1]->getPosition() + Vec2(15, -20)); }
    Vec2 newTooth(int t) const { return inMouth(kNewToothAt[t - 1] + Vec2(15, -20)); }
    Vec2 cavity(int k) const { return inMouth(kCavityAt[k - 1] + Vec2(0, -170)); }
    Vec2 plaque(int k) const { return inMouth(kPlaqueAt[k - 1]); }
    // A point of the plucker's tip just outside the unenlarged mouth.
    Vec2 outOfMouth() const { return Vec2(room->MouthArea(0).getMidX(), room->MouthArea(0).getMinY() - 40); }

    // ---- whole jobs, as a player's strokes -----------------------------------------------
    void pluckAll()
    {
        pick(kPlucker);
        for (int k = 1; k <= 4; ++k) {
            tipTo(kPlucker, debris(k));
            tipTo(kPlucker, debris(k));
            if (room->Current_Tool == 0)
                break;
            tipTo(kPlucker, outOfMouth());
            advanceSeconds(0.7);  // the piece falls out of sight
        }
        touchUp(screen(fingerFor(kPlucker, outOfMouth())));
    }

    void scrapeAll()
    {
        pick(kScraper);
        for (int k = 1; k <= 4 && room->Current_Tool != 0; ++k) {
            const float way = k <= 2 ? 1.0f : -1.0f;
            tipTo(kScraper, tartar(k) - Vec2(0, 3 * way));
            tipTo(kScraper, tartar(k) - Vec2(0, 2 * way));
            for (int stroke = 0; stroke < 40 && room->Img_Tool2_Dirt[k - 1]->getTag() < 21; ++stroke)
                tipTo(kScraper, tartar(k) + Vec2(0, way));
        }
        touchUp(Vec2(500, 700));
    }

    void pullTooth(int t)
    {
        const float way = t == 1 ? 2.0f : -2.0f;
        bringTo(kPliers, [this, t] { return tooth(t); });
        Vec2 finger = fingerFor(kPliers, tooth(t));
        for (int stroke = 0; stroke < 31; ++stroke) {
            finger.y += way;
            touchMove(screen(finger));
        }
        touchUp(screen(finger));
    }

    void drillAll()
    {
        bringTo(kDrill, [this] { return cavity(1); });
        for (int k = 1; k <= 3 && room->Current_Tool != 0; ++k) {
            tipTo(kDrill, cavity(k));
            for (int frame = 0; frame < 60 && room->Img_Tool4_Dirt[k - 1]->getOpacity() > 0; ++frame)
                advance();
        }
        touchUp(Vec2(500, 700));
    }

    void brushAll()
    {
        bringTo(kBrush, [this] { return plaque(1); });
        for (int k = 1; k <= 5 && room->Current_Tool != 0; ++k)
            for (int move = 0; move < 60 && room->Img_Tool5_Dirt[k - 1]->getOpacity() > 0; ++move)
                tipTo(kBrush, plaque(k) + Vec2(move % 2, 0));
        touchUp(Vec2(500, 700));
    }

    Hospital_TeethView* room = nullptr;
    SkeletonAnimation* cat = nullptr;
};

// ---- presets and the arrow -------------------------------------------------------------------

TEST_F(TeethTest, PresetsDimOneOfTheFirstTwoAndOneOfTheLastTwoAndTheArrowStartsAtTheFirstLeft)
{
    bool seen[6] = {};
    for (uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        seed(s);
        Scene* scene = Hospital_TeethView::createScene();
        auto* built = dynamic_cast<Hospital_TeethView*>(scene->getTopLayer());
        ASSERT_NE(built, nullptr);
        EXPECT_NE(built->Tool_Done[1], built->Tool_Done[2]);
        EXPECT_NE(built->Tool_Done[4], built->Tool_Done[5]);
        EXPECT_FALSE(built->Tool_Done[3]);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(built->Img_Panel_Tool[k]->getOpacity(), built->Tool_Done[k] ? 100 : 255) << k;
            seen[k] = seen[k] || built->Tool_Done[k];
        }
        // A preset job's dirt is shrunk away but stays visible.
        Sprite* presetDirt = built->Tool_Done[1] ? built->Img_Tool1_Dirt[0] : built->Img_Tool2_Dirt[0];
        EXPECT_FLOAT_EQ(presetDirt->getScale(), 0);
        EXPECT_TRUE(presetDirt->isVisible());

        const int first = built->Tool_Done[1] ? 2 : 1;
        Sprite* arrow = built->Hint_Layer->Img_Arrow;
        EXPECT_FLOAT_EQ(arrow->getRotation(), -180);
        EXPECT_EQ(built->Hint_Layer->getName(), "111");
        EXPECT_EQ(arrow->getPosition(), built->Tool_Home[first]);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[4] && seen[5]);
    advance();
}

TEST_F(TeethTest, RoomOpensWithThePanelSlidingInAndInputOn)
{
    seed(1);
    run(Hospital_TeethView::createScene());
    room = topLayer<Hospital_TeethView>();
    EXPECT_TRUE(inputOn());
    EXPECT_FLOAT_EQ(room->Img_Panel_Tool[3]->getPositionX(), room->Tool_Home[3].x + 800);
    advanceSeconds(0.85);
    EXPECT_FLOAT_EQ(room->Img_Panel_Tool[3]->getPositionX(), room->Tool_Home[3].x);
    EXPECT_FLOAT_EQ(room->Img_Panel->getPositionX(), 935 + I5_Width);
    EXPECT_EQ(room->Hud_Layer->Cat_Skeleton->getTag(), 10);
    EXPECT_EQ(room->Hud_Layer->Img_Popup->getOpacity(), 254);
    EXPECT_FLOAT_EQ(slotAlpha(room->Hud_Layer->Cat_Skeleton, "apron"), 1);
    EXPECT_TRUE(isBannerAdHide);
    EXPECT_GT(hostCallCount("adhide"), 0);
}

// ---- the frame: back, release --------------------------------------------------------------

TEST_F(TeethTest, BackOpensTheHallOnceInArrivalMode)
{
    open();
    tap(centreOnScreen(room->Btn_Back));
    tap(centreOnScreen(room->Btn_Back));
    advanceSeconds(0.3);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(scenesOf<Hospital_MainView>(), 1);
    auto* hall = topLayer<Hospital_MainView>();
    EXPECT_LT(hall->Hud_Layer->Cat_Skeleton->getPositionX(), 0);  // walking in from the left
    EXPECT_FALSE(hall->Img_Dust[0]->isVisible());
    EXPECT_EQ(need(), 0);
}

TEST_F(TeethTest, ToolReleasedAwayFromTheCatGoesHomeAndItsIconReturnsAfterTheReleaseTime)
{
    open();
    pick(kPliers);
    EXPECT_EQ(room->Current_Tool, kPliers);
    EXPECT_GE(room->Hint_Layer->Img_Arrow->getPositionX(), 10000);  // parked
    touchMove(Vec2(700, 650));
    EXPECT_FALSE(room->Img_Panel_Tool[kPliers]->isVisible());
    EXPECT_FALSE(room->Btn_Back->isVisible());
    touchUp(Vec2(700, 650));
    EXPECT_EQ(room->Current_Tool, 0);
    EXPECT_TRUE(room->Btn_Back->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 1);
    advanceSeconds(0.15);
    EXPECT_FALSE(room->Img_Panel_Tool[kPliers]->isVisible());
    advanceSeconds(0.05);
    EXPECT_TRUE(room->Img_Panel_Tool[kPliers]->isVisible());
    EXPECT_GT(room->Img_Use_Tool[kPliers]->getPositionX(), 10000);
    pick(kPliers);
    EXPECT_EQ(room->Current_Tool, kPliers);
}

TEST_F(TeethTest, CancelledDragSendsTheToolHome)
{
    open();
    pick(kPliers);
    touchMove(Vec2(700, 650));
    touchCancel(Vec2(700, 650));
    EXPECT_EQ(room->Current_Tool, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 1);
}

TEST_F(TeethTest, DimmedIconCannotBePicked)
{
    open();
    const int dimmed = room->Tool_Done[1] ? 1 : 2;
    pick(dimmed);
    EXPECT_EQ(room->Current_Tool, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 0);
}

// ---- the mouth and the refusal ---------------------------------------------------------------

TEST_F(TeethTest, MouthOpensNearTheCatAndClosesAway)
{
    open();
    bringTo(kPliers, [this] { return tooth(2) + Vec2(0, 60); });
    EXPECT_TRUE(room->Img_Open_Mouth->isVisible());
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_EQ(trackOne(cat), "Teeth_View_Open_Mouth");
    EXPECT_FLOAT_EQ(slotAlpha(cat, "Char1_nose"), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Teeth_View_Open_Mouth.mp3"), 1);
    touchMove(Vec2(900, 700));
    touchMove(Vec2(900, 700));
    EXPECT_FALSE(room->Img_Open_Mouth->isVisible());
    EXPECT_EQ(cat->getOpacity(), 255);
    EXPECT_FLOAT_EQ(slotAlpha(cat, "Char1_nose"), 1);
}

// Far from the mouth the cat is left to its idle picker: a move does not clear it again.
TEST_F(TeethTest, ToolDraggedFarFromTheMouthLeavesTheCatsIdleAndItsVoiceAlone)
{
    open();
    pick(kPliers);
    auto effectStarts = [this] {
        int count = 0;
        for (const AudioCall& call : audioLog().calls())
            count += call.kind == "playEffect";
        return count;
    };
    const int before = effectStarts();
    // Right of the mouth, between it and the panel: the pliers' image stays clear of it.
    for (int frame = 0; frame < 60; ++frame) {
        touchMove(screen(Vec2(800 + frame, 400)));
        ASSERT_FALSE(room->Img_Use_Tool[kPliers]->getBoundingBox().intersectsRect(room->MouthArea(100)));
    }
    EXPECT_LE(effectStarts() - before, 2) << "a new idle, and its voice, at every move";
    EXPECT_EQ(cat->getOpacity(), 255);
    EXPECT_FALSE(room->Img_Open_Mouth->isVisible());
}

// A dimmed tool cannot be picked; a tool whose job the player finished can, and is refused.
TEST_F(TeethTest, ToolWhoseJobIsDoneGetsOneNoPerDrag)
{
    open();
    pullTooth(1);
    advanceSeconds(0.3);
    pullTooth(2);
    ASSERT_TRUE(room->Tool_Done[kPliers]);
    advanceSeconds(0.3);
    auto intoMouth = [this] { return newTooth(2); };
    bringTo(kPliers, intoMouth);
    EXPECT_FALSE(room->Img_Open_Mouth->isVisible());
    EXPECT_EQ(trackOne(cat), "No");
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_TRUE(room->Said_No);
    touchMove(Vec2(1000, 740));
    touchMove(Vec2(1000, 740));
    tipTo(kPliers, intoMouth());
    tipTo(kPliers, intoMouth());
    EXPECT_EQ(audioLog().effectsPlayed("Cat_No.mp3"), 1);
    touchUp(Vec2(1000, 740));
    EXPECT_FALSE(room->Said_No);
    advanceSeconds(0.3);
    bringTo(kPliers, intoMouth);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_No.mp3"), 2);
}

// ---- the tools ----------------------------------------------------------------------------------

TEST_F(TeethTest, TartarNeedsTwentyOneStrokesInItsOwnDirection)
{
    openWith(kScraper, kDrill);
    Sprite* bit = room->Img_Tool2_Dirt[0];  // comes off upwards
    // Opened above the bit, out of the tip's reach: the opening move is no stroke.
    bringTo(kScraper, [this] { return tartar(1) + Vec2(0, 30); });
    // Downward strokes do not count.
    for (int stroke = 0; stroke < 8; ++stroke)
        tipTo(kScraper, tartar(1) + Vec2(0, 8 - 2 * stroke));
    EXPECT_EQ(bit->getTag(), 0);
    for (int stroke = 1; stroke <= 20; ++stroke)
        tipTo(kScraper, tartar(1) + Vec2(0, 1));
    EXPECT_EQ(bit->getTag(), 20);
    EXPECT_EQ(bit->getNumberOfRunningActions(), 0u);
    tipTo(kScraper, tartar(1) + Vec2(0, 1));
    EXPECT_EQ(bit->getTag(), 21);
    EXPECT_GT(bit->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audioLog().effectsPlayed("Dust Remove with Mashine.mp3"), 1);

    // A downward bit counts only downward strokes.
    Sprite* low = room->Img_Tool2_Dirt[2];
    tipTo(kScraper, tartar(3) - Vec2(0, 8));
    for (int stroke = 0; stroke < 5; ++stroke)
        tipTo(kScraper, tartar(3) - Vec2(0, 6 - 2 * stroke));
    EXPECT_EQ(low->getTag(), 0);
    tipTo(kScraper, tartar(3) + Vec2(0, 6));
    tipTo(kScraper, tartar(3) - Vec2(0, 1));
    EXPECT_EQ(low->getTag(), 1);
}

TEST_F(TeethTest, ToothComesOutAfterThirtyOneNetPullsAndARegripStartsFromOne)
{
    open();
    Sprite* bad = room->Img_Tool3_Dirt[0];
    bringTo(kPliers, [this] { return tooth(1); });
    EXPECT_EQ(bad->getOpacity(), 250);
    EXPECT_EQ(room->Img_Picked->getTag(), 10);
    EXPECT_EQ(trackOne(cat), "Teeth_View_Open_Mouth_eye_vibrate");
    Vec2 finger = fingerFor(kPliers, tooth(1));
    for (int stroke = 0; stroke < 10; ++stroke) {
        finger.y += 2;
        touchMove(screen(finger));
    }
    EXPECT_EQ(bad->getTag(), 10);
    EXPECT_FLOAT_EQ(bad->getPositionY(), room->Tooth_Home[1].y + 10);
    touchUp(screen(finger));
    EXPECT_EQ(bad->getPosition(), room->Tooth_Home[1]);
    EXPECT_EQ(bad->getTag(), 1);
    EXPECT_EQ(bad->getOpacity(), 255);
    EXPECT_EQ(room->Img_Picked->getTag(), 1);

    advanceSeconds(0.3);
    bringTo(kPliers, [this] { return tooth(1); });
    finger = fingerFor(kPliers, tooth(1));
    for (int stroke = 0; stroke < 29; ++stroke) {
        finger.y += 2;
        touchMove(screen(finger));
    }
    EXPECT_EQ(bad->getOpacity(), 250);
    finger.y += 2;
    touchMove(screen(finger));
    EXPECT_EQ(bad->getOpacity(), 200);
    EXPECT_EQ(audioLog().effectsPlayed("Teeth Pick with plier.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(room->Img_New_Tooth[0]->getScaleY(), 1);
}

TEST_F(TeethTest, GrippedToothGoesAtMostOneUnitPastHomeAndKeepsTheMouthOpen)
{
    open();
    Sprite* bad = room->Img_Tool3_Dirt[1];  // pulled downwards
    bringTo(kPliers, [this] { return tooth(2); });
    ASSERT_EQ(bad->getOpacity(), 250);
    Vec2 finger = fingerFor(kPliers, tooth(2));
    for (int stroke = 0; stroke < 5; ++stroke) {
        finger.y += 3;
        touchMove(screen(finger));
    }
    EXPECT_FLOAT_EQ(bad->getPositionY(), room->Tooth_Home[2].y + 1);
    // Far from the mouth, the busy cat keeps it open.
    touchMove(Vec2(1000, 740));
    EXPECT_TRUE(room->Img_Open_Mouth->isVisible());
}

TEST_F(TeethTest, CavityNeedsFiftyFramesOfDrilling)
{
    openWith(kScraper, kDrill);
    // Long enough to be still playing when the last hole is done.
    audioLog().setEffectDuration("Teeth machine Hole Remove.mp3", 10);
    Sprite* hole = room->Img_Tool4_Dirt[0];
    bringTo(kDrill, [this] { return cavity(1); });
    EXPECT_TRUE(room->Img_Open_Mouth->isVisible());
    EXPECT_EQ(hole->getOpacity(), 250);  // the opening move's own frame drills once
    EXPECT_EQ(audioLog().effectsPlayed("Teeth machine Hole Remove.mp3"), 1);
    advance(48);
    EXPECT_EQ(hole->getOpacity(), 10);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 0);
    advance();
    EXPECT_EQ(hole->getOpacity(), 0);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    // Nothing left under the tip: the dust, its sound and the sound's throttle stop.
    EXPECT_GT(room->Prtcl_Drill->getPositionX(), 10000);
    EXPECT_EQ(room->Prtcl_Drill->getNumberOfRunningActions(), 0u);
    const std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), room->Tool_Sound_Id), 0) << "the drill still sounds";
}

// The hole kept open by the test itself: the sound starts again only 3.73 s on.
TEST_F(TeethTest, DrillSoundRepeatsAtMostEvery373Seconds)
{
    openWith(kScraper, kDrill);
    Sprite* hole = room->Img_Tool4_Dirt[0];
    bringTo(kDrill, [this] { return cavity(1); });
    for (int frame = 1; frame < 224; ++frame) {  // 3.72 s in all
        hole->setOpacity(255);
        advance();
    }
    EXPECT_EQ(audioLog().effectsPlayed("Teeth machine Hole Remove.mp3"), 1);
    hole->setOpacity(255);
    advance(2);
    EXPECT_EQ(audioLog().effectsPlayed("Teeth machine Hole Remove.mp3"), 2);
}

TEST_F(TeethTest, PlaqueNeedsFiftyBrushMoves)
{
    openWith(kScraper, kBrush);
    Sprite* patch = room->Img_Tool5_Dirt[0];
    bringTo(kBrush, [this] { return plaque(1); });
    EXPECT_EQ(patch->getOpacity(), 250);
    for (int move = 0; move < 48; ++move)
        tipTo(kBrush, plaque(1) + Vec2(move % 2, 0));
    EXPECT_EQ(patch->getOpacity(), 10);
    tipTo(kBrush, plaque(1));
    EXPECT_EQ(patch->getOpacity(), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Teeth brush.mp3"), 1);
}

TEST_F(TeethTest, LastDebrisSendsThePluckerHomeWithTheFingerDown)
{
    openWith(kPlucker, kDrill);
    pick(kPlucker);
    for (int k = 1; k <= 3; ++k) {
        tipTo(kPlucker, debris(k));
        tipTo(kPlucker, debris(k));
        ASSERT_EQ(room->Img_Picked->getTag(), 10) << k;
        EXPECT_FALSE(room->Img_Tool1_Dirt[k - 1]->isVisible());
        tipTo(kPlucker, outOfMouth());
        EXPECT_EQ(room->Img_Picked->getTag(), 1);
        advanceSeconds(0.7);
    }
    tipTo(kPlucker, debris(4));
    tipTo(kPlucker, debris(4));
    EXPECT_TRUE(room->Tool_Done[kPlucker]);
    EXPECT_EQ(room->Current_Tool, 0);
    EXPECT_EQ(room->Img_Picked->getTag(), 1);
    EXPECT_GT(room->Img_Picked->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(room->Img_Open_Mouth->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Dust pick plucker.mp3"), 4);
    touchUp(Vec2(500, 700));
    EXPECT_EQ(audioLog().effectsPlayed("Tool back.mp3"), 1);
}

// ---- completion -----------------------------------------------------------------------------------

TEST_F(TeethTest, CompletionRunsOnceAndTheHallFollowsInReturnMode)
{
    open();
    for (int k = 1; k <= 5; ++k)
        room->Tool_Done[k] = true;
    advance();
    EXPECT_TRUE(room->Treatment_Done);
    EXPECT_TRUE(Is_Hospital_View_Done[1]);
    advance();  // the cheer starts on the cat layer's next action step
    EXPECT_EQ(trackOne(cat), "Happy_1");
    EXPECT_EQ(cat->getOpacity(), 254);
    advanceSeconds(0.35);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    advanceSeconds(1.4);
    EXPECT_TRUE(sceneIs<Hospital_TeethView>());
    EXPECT_EQ(trackOne(cat), "Happy_1");
    advanceSeconds(0.2);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(transitions(), 0);
    EXPECT_EQ(need(), 1);
    EXPECT_TRUE(topLayer<Hospital_MainView>()->Img_Dust[0]->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
}

struct PlayCase {
    const char* name;
    int first;  // plucker or scraper
    int last;   // drill or brush
};

// A case as a test line names it.
void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

const PlayCase kPlays[] = {
    {"pluck_pull_drill", kPlucker, kDrill},
    {"pluck_pull_brush", kPlucker, kBrush},
    {"scrape_pull_drill", kScraper, kDrill},
    {"scrape_pull_brush", kScraper, kBrush},
};

class TeethPlayTest : public TeethTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(TeethPlayTest, ThreeJobsByStrokesHealTheCat)
{
    const PlayCase& c = GetParam();
    openWith(c.first, c.last);
    if (c.first == kPlucker)
        pluckAll();
    else
        scrapeAll();
    EXPECT_TRUE(room->Tool_Done[c.first]);
    advanceSeconds(0.3);
    pullTooth(1);
    advanceSeconds(0.3);
    pullTooth(2);
    EXPECT_TRUE(room->Tool_Done[kPliers]);
    advanceSeconds(0.3);
    if (c.last == kDrill)
        drillAll();
    else
        brushAll();
    EXPECT_TRUE(room->Tool_Done[c.last]);
    advance();
    EXPECT_TRUE(Is_Hospital_View_Done[1]);
    advanceSeconds(2.1);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(need(), 1);
}

INSTANTIATE_TEST_SUITE_P(Teeth, TeethPlayTest, ::testing::ValuesIn(kPlays),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

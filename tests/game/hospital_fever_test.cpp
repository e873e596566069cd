// The fever room: the strict first set, the gauge, the panel swap, the eye
// drops, the cream, the release, the completion, and the germ zoom view with
// its zapper and laser.
#include "hospital/Hospital_FeverView.h"
#include "hospital/Hospital_MainView.h"
#include "hospital_test_support.h"
#include "pet/HUDLayer.h"

namespace {

using hospital_test::HospitalTest;

// These numbers index the room's tool images as well as kUseOffset. 1 to 3 form the first set and
// 4 to 6 the second; Current_Tool is 0 when nothing is in hand.
enum { kThermometer = 1, kIceBag, kMedicine, kEyeDrops, kCream, kZapperTool };

// The in-hand image's place from the finger, by tool.
const Vec2 kUseOffset[] = {{}, {-50, 80}, {0, 80}, {0, 80}, {0, -80}, {0, 80}, {0, 80}};
// Where the tools work, as the room's design places them (not read back from the room).
const Vec2 kMouth(591, 380);
// In the order the room treats them: drops on the first place fade the slot "right-eye", drops on
// the second fade "left-eye".
const Vec2 kEye[] = {{646, 607}, {456, 568}};
// Same order as Pimple_Done. Rubbing the first place fades the slot "Fever/pimple".
const Vec2 kPimple[] = {{375, 349}, {558, 268}, {351, 524}, {731, 431}};

// Opens the fever room and drives it by touch. A gesture is built from pick, bringTo and touchUp;
// the helpers below chain such gestures to bring the room to a later stage, with waits long enough
// for input to come back.
class FeverTest : public HospitalTest {
protected:
    void SetUp() override
    {
        HospitalTest::SetUp();
        run(Hospital_FeverView::createScene());
        room = topLayer<Hospital_FeverView>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use room
        // without checking it again.
        ASSERT_NE(room, nullptr);
        cat = room->Hud_Layer->Cat_Skeleton;
    }

    // Touches are given in screen coordinates, while the targets above are in the room's own.
    Vec2 screen(const Vec2& p) const { return room->convertToWorldSpace(p); }
    // Leaves the finger down, so the caller has to move or lift it afterwards.
    void pick(int tool) { touchDown(centreOnScreen(room->Img_Panel_Tool[tool])); }
    // The finger so that the tool in hand is centred on `target`.
    void bringTo(int tool, const Vec2& target) { touchMove(screen(target - kUseOffset[tool])); }
    // A whole drag. For the thermometer on the mouth the finger goes to (591, 380) - (-50, 80) =
    // (641, 300). The tool does its work during the move; the release just ends the touch.
    void useOn(int tool, const Vec2& target)
    {
        pick(tool);
        bringTo(tool, target);
        touchUp(screen(target - kUseOffset[tool]));
    }
    float gauge() const { return room->Gauge_Bar->getPercentage(); }
    // The log keeps counting through a test, so callers compare with the value from before the
    // step.
    int refusals() { return audioLog().effectsPlayed("Cat_Fever_Sad_NO.mp3"); }

    // Gives the three tools in the one order the room accepts; out of turn they would be refused.
    // Each wait outlasts the time for which the tool before it keeps input off.
    void finishFirstSet()
    {
        useOn(kThermometer, kMouth);
        advanceSeconds(3.4);
        useOn(kIceBag, Vec2(540, 627));
        advanceSeconds(3.4);
        for (int pill = 0; pill < 3; ++pill) {
            useOn(kMedicine, kMouth);
            advanceSeconds(0.6);
        }
        advanceSeconds(0.8);  // the swap: out in 0.3 s, the second set in 0.5 s more
    }

    void giveDrops()
    {
        for (int eye = 0; eye < 2; ++eye) {
            useOn(kEyeDrops, kEye[eye]);
            advanceSeconds(2.2);
        }
    }

    // The finger for the cream's tip (the top-left corner of the cream) on `p`.
    Vec2 creamFinger(const Vec2& p) const
    {
        // The cream's centre lies half its width right of the tip and half its height below it.
        // Taking away the offset of (0, -80) then puts the finger 80 above that centre.
        const Size cream = room->Img_Use_Tool[kCream]->getContentSize();
        return p + Vec2(cream.width / 2, -cream.height / 2) - kUseOffset[kCream];
    }
    // Each move counts once towards clearing the pimple. The x value switches between 0 and 1, so
    // that no two moves in a row are at the same point.
    void rubPimple(int k, int moves)
    {
        for (int m = 0; m < moves; ++m)
            touchMove(screen(creamFinger(kPimple[k]) + Vec2(m % 2, 0)));
    }
    // One hold of the cream serves all four pimples. The hand is already empty when the fourth one
    // clears, but the finger still has to be lifted before the next pick.
    void clearPimples()
    {
        pick(kCream);
        for (int k = 0; k < 4; ++k)
            rubPimple(k, 82);
        touchUp(screen(creamFinger(kPimple[3])));
        advanceSeconds(0.6);
    }

    // ---- the zoom view ---------------------------------------------------------------
    void openZoom()
    {
        // The second set has to be on the panel already, so finishFirstSet comes first. After the
        // wait the zoom layer is at full scale, which the set-up of the zoom tests asserts.
        pick(kZapperTool);
        bringTo(kZapperTool, Vec2(297, 557));
        touchUp(screen(Vec2(297, 557) - kUseOffset[kZapperTool]));
        advanceSeconds(0.6);
    }
    // The layer grows from scale 0, so its points map to the right screen places only once it has
    // opened fully.
    Vec2 zoomScreen(const Vec2& p) const { return room->Zoom_Layer->convertToWorldSpace(p); }
    // Holds still every germ, at the given places.
    void pinGerms(std::initializer_list<Vec2> places)
    {
        // Places go to the germs by number, so a shorter list leaves the later germs wandering.
        // The actions are stopped first, or a germ's path would carry it off the new place.
        int k = 0;
        for (const Vec2& p : places) {
            room->Img_Germ[k]->stopAllActions();
            room->Img_Germ[k]->setPosition(p);
            ++k;
        }
    }
    // Leaves the finger down with the beam on and the laser sounding, until a touchUp or the
    // fourth kill.
    void holdZapper() { touchDown(zoomScreen(room->Img_Zapper->getPosition())); }
    // One move of the held zapper with the beam's tip on `tip` (zoom coordinates).
    void tipOn(const Vec2& tip) { touchMove(zoomScreen(tip + Vec2(170, -135))); }
    // Each move with the tip on the germ is one hit, and 49 hits kill. The germ's place is read
    // again before every move.
    void zapGerm(int k, int hits)
    {
        for (int h = 0; h < hits; ++h)
            tipOn(room->Img_Germ[k]->getPosition());
    }

    // Both objects belong to the running scene, so they must not be read once a test has left the
    // room.
    Hospital_FeverView* room = nullptr;
    SkeletonAnimation* cat = nullptr;
};

TEST_F(FeverTest, OpensWithTheFirstSetOnThePanelAndTheIllnessShown)
{
    EXPECT_EQ(cat->getTag(), 101);
    EXPECT_FLOAT_EQ(cat->getScale(), 1.2f);
    EXPECT_EQ(room->Hud_Layer->Img_Popup->getOpacity(), 254);
    for (const char* slot : {"Fever/red-part", "left-eye", "right-eye", "Fever/pimple", "Fever/pimple6"})
        EXPECT_FLOAT_EQ(slotAlpha(cat, slot), 1) << slot;
    // All six tools exist from the start. The second set is kept out of sight by a scale of 0, as
    // are the gauge and the zoom view.
    for (int k = 1; k <= 6; ++k)
        EXPECT_FLOAT_EQ(room->Img_Panel_Tool[k]->getScale(), k <= 3 ? 1 : 0) << k;
    EXPECT_FLOAT_EQ(room->Img_Gauge->getScale(), 0);
    EXPECT_FLOAT_EQ(room->Zoom_Layer->getScale(), 0);
}

// The refusal comes on the pick, before the tool reaches anything. The tool can still be carried,
// but even on its own target it does not raise Tools_Done.
TEST_F(FeverTest, ToolsOfTheFirstSetOutOfTurnAreRefusedAndDoNothing)
{
    struct Case {
        int tool;
        Vec2 target;
    };
    for (const Case& c : {Case{kIceBag, Vec2(540, 627)}, Case{kMedicine, Vec2(591, 380)}}) {
        SCOPED_TRACE(c.tool);
        const int before = refusals();
        pick(c.tool);
        EXPECT_EQ(refusals(), before + 1);
        EXPECT_EQ(trackOne(cat), "Fever_Sad_NO");
        // 254 marks a refusal that is still showing; once its fade is over the value is 255 again.
        EXPECT_EQ(cat->getOpacity(), 254);
        EXPECT_EQ(room->Current_Tool, c.tool);  // still carried
        bringTo(c.tool, c.target);
        EXPECT_EQ(room->Tools_Done, 0);
        touchUp(screen(c.target));
        // Just past the 0.3 s flight home, when the image in hand gives way to the one on the
        // panel.
        advanceSeconds(0.35);
        EXPECT_FALSE(room->Img_Use_Tool[c.tool]->isVisible());
        EXPECT_TRUE(room->Img_Panel_Tool[c.tool]->isVisible());
        advanceSeconds(3);
        EXPECT_EQ(cat->getOpacity(), 255);  // the refusal's fade brings it back
    }
    // After its use the thermometer is refused too and no longer works.
    useOn(kThermometer, kMouth);
    advanceSeconds(3.4);
    const int before = refusals();
    useOn(kThermometer, kMouth);
    EXPECT_EQ(refusals(), before + 1);
    EXPECT_EQ(room->Tools_Done, 1);
}

// Five readings share the scale: the thermometer fills it to 100, then the ice bag and the three
// pills take 25 each. The redness goes with it, at 0.8 after the ice bag and 0 after the last
// pill.
TEST_F(FeverTest, TheGaugeReadsDownFromAHundredInQuartersAndThePanelSwapsAfterTheThirdPill)
{
    useOn(kThermometer, kMouth);
    EXPECT_FALSE(inputOn());
    advanceSeconds(3.4);
    EXPECT_NEAR(gauge(), 100, 0.01f);
    EXPECT_FLOAT_EQ(room->Img_Gauge->getScale(), 1);
    EXPECT_TRUE(inputOn());
    useOn(kIceBag, Vec2(540, 627));
    advanceSeconds(3.4);
    EXPECT_NEAR(gauge(), 75, 0.01f);
    EXPECT_NEAR(slotAlpha(cat, "Fever/red-part"), 0.8f, 1e-4f);
    EXPECT_NE(room->Img_Panel_Tool[kMedicine]->getFileName().find("FeverView_UseToolMed_1.png"), std::string::npos);
    const float expected[] = {50, 25, 0};
    for (int pill = 0; pill < 3; ++pill) {
        pick(kMedicine);
        // The bottle stays on the panel, one pill short.
        EXPECT_TRUE(room->Img_Panel_Tool[kMedicine]->isVisible());
        // The picture number is pill + 2: the full bottle is number 1, so the first pick changes
        // it to number 2 and the third to number 4. This happens on the pick, before the pill is
        // given.
        EXPECT_NE(room->Img_Panel_Tool[kMedicine]->getFileName().find(
                      getFormatedString("FeverView_UseToolMed_%d.png", pill + 2)),
                  std::string::npos);
        bringTo(kMedicine, kMouth);
        // The pill counts when it reaches the mouth, while the finger is still down.
        EXPECT_EQ(room->Pills_Taken, pill + 1);
        touchUp(screen(kMouth));
        advanceSeconds(0.55);
        EXPECT_NEAR(gauge(), expected[pill], 0.01f) << pill;
    }
    EXPECT_FLOAT_EQ(slotAlpha(cat, "Fever/red-part"), 0);
    EXPECT_FLOAT_EQ(room->Img_Panel_Tool[kEyeDrops]->getScale(), 0);  // 0.55 s: the swap has just begun
    // 1.25 s after the last pill the gauge is gone, and 0.2 s later the second set stands at full
    // scale.
    advanceSeconds(0.7);
    EXPECT_FLOAT_EQ(room->Img_Gauge->getScale(), 0);
    advanceSeconds(0.2);
    for (int k = 1; k <= 6; ++k)
        EXPECT_FLOAT_EQ(room->Img_Panel_Tool[k]->getScale(), k <= 3 ? 0 : 1) << k;
    EXPECT_EQ(room->Tools_Done, 3);
    EXPECT_EQ(room->Completed_Count, 3);
}

// Two clocks start at the release: the flight of about 0.3 s and the input rest of 0.5 s. Samples
// at 0.25, 0.35 and 0.55 s fall on either side of both ends.
TEST_F(FeverTest, ReleasedToolsFlyBackInAThirdOfASecondWithInputOffForHalf)
{
    pick(kThermometer);
    bringTo(kThermometer, Vec2(300, 600));
    touchUp(screen(Vec2(300, 600)));
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(room->Btn_Back->isVisible());
    advanceSeconds(0.25);
    EXPECT_TRUE(room->Img_Use_Tool[kThermometer]->isVisible());
    EXPECT_FALSE(room->Img_Panel_Tool[kThermometer]->isVisible());
    advanceSeconds(0.1);
    EXPECT_FALSE(room->Img_Use_Tool[kThermometer]->isVisible());
    EXPECT_TRUE(room->Img_Panel_Tool[kThermometer]->isVisible());
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.2);
    EXPECT_TRUE(inputOn());
    // Only the thermometer hangs to the side; the drops hang below the finger.
    EXPECT_EQ(kUseOffset[kThermometer], Vec2(-50, 80));
}

TEST_F(FeverTest, TheEyeDropsTreatTheFirstEyeFirstThreeDropsEach)
{
    finishFirstSet();
    pick(kEyeDrops);
    bringTo(kEyeDrops, kEye[1]);  // the second eye first: nothing
    EXPECT_EQ(room->Drops_Given, 0);
    bringTo(kEyeDrops, kEye[0]);
    // One touch of the eye starts all three drops. The first counts at once and the bottle is set
    // right on the eye; the others follow with time alone.
    EXPECT_EQ(room->Drops_Given, 1);
    EXPECT_EQ(room->Img_Use_Tool[kEyeDrops]->getPosition(), kEye[0]);
    advanceSeconds(0.75);
    EXPECT_NEAR(slotAlpha(cat, "right-eye"), 0.68f, 1e-4f);
    advanceSeconds(1.5);
    EXPECT_NEAR(slotAlpha(cat, "right-eye"), 0.04f, 1e-4f);
    EXPECT_FLOAT_EQ(slotAlpha(cat, "left-eye"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Eye drop.mp3"), 3);
    touchUp(screen(kEye[0]));
    advanceSeconds(0.1);
    useOn(kEyeDrops, kEye[1]);
    advanceSeconds(2.2);
    EXPECT_NEAR(slotAlpha(cat, "left-eye"), 0.04f, 1e-4f);
    EXPECT_EQ(room->Completed_Count, 4);
    // With both eyes treated the tool counts as finished, so even picking it up is refused.
    const int before = refusals();
    pick(kEyeDrops);
    EXPECT_EQ(refusals(), before + 1);
}

// A move takes 0.01 off the slot, so 81 moves leave 0.19; the 82nd clears the pimple and drops the
// slot straight to 0. The sounds begin at frames 0, 18, 36, 54 and 72, which makes five.
TEST_F(FeverTest, EightyTwoCreamMovesClearAPimpleWithTheSoundAtMostEveryThirdOfASecond)
{
    finishFirstSet();
    pick(kCream);
    rubPimple(0, 81);
    EXPECT_FALSE(room->Pimple_Done[0]);
    EXPECT_LT(slotAlpha(cat, "Fever/pimple"), 0.2f);
    EXPECT_GT(slotAlpha(cat, "Fever/pimple"), 0.18f);
    rubPimple(0, 1);
    EXPECT_TRUE(room->Pimple_Done[0]);
    EXPECT_FLOAT_EQ(slotAlpha(cat, "Fever/pimple"), 0);
    // 81 moves at one a frame: 1.35 s, one sound per 0.3 s (18 frames) begun.
    EXPECT_EQ(audioLog().effectsPlayed("Cream Put.mp3"), 5);
    EXPECT_EQ(room->Pimples_Cleared, 1);
    for (int k = 1; k < 4; ++k)
        rubPimple(k, 82);
    EXPECT_EQ(room->Pimples_Cleared, 4);
    // Clearing the last pimple takes the cream out of the hand while the finger is still down.
    EXPECT_EQ(room->Current_Tool, 0);
    EXPECT_EQ(room->Completed_Count, 4);
}

// Kept as it was made: every cream move over a pimple starts a spray of its
// own; a finished spray removes itself.
TEST_F(FeverTest, EachCreamMoveSpraysAnewAndFinishedSpraysLeave)
{
    // Counts just the particle systems that remove themselves when finished, so a lasting effect
    // in the room would not disturb the number.
    auto sprays = [this] {
        int count = 0;
        for (Node* child : room->getChildren())
            if (auto* system = dynamic_cast<ParticleSystem*>(child))
                count += system->isAutoRemoveOnFinish() ? 1 : 0;
        return count;
    };
    finishFirstSet();
    ASSERT_EQ(sprays(), 0);
    pick(kCream);
    rubPimple(0, 10);
    EXPECT_EQ(sprays(), 10);
    touchUp(screen(creamFinger(kPimple[0])));
    advanceSeconds(10);
    EXPECT_EQ(sprays(), 0);
    // Ten moves at 0.01 each leave 0.9, which confirms that all ten sprays came from moves that
    // worked on the pimple.
    EXPECT_NEAR(slotAlpha(cat, "Fever/pimple"), 0.9f, 1e-4f);
}

// The second set is done in the order cream, germs, drops, so the second eye completes the sixth
// tool. The room is marked done at once, but the change of scene waits one second.
TEST_F(FeverTest, TheLastToolsHallComesOneSecondLaterWhileInputIsStillOff)
{
    finishFirstSet();
    clearPimples();
    openZoom();
    pinGerms({{400, 400}, {500, 400}, {600, 400}, {400, 550}});
    holdZapper();
    for (int k = 0; k < 4; ++k)
        zapGerm(k, 49);
    // The view starts to close 0.5 s after the fourth kill. The finger is lifted while it closes,
    // and the second wait covers the rest of the closing before the next tool is picked.
    advanceSeconds(0.6);
    touchUp(Vec2(600, 300));
    advanceSeconds(0.6);
    useOn(kEyeDrops, kEye[0]);
    advanceSeconds(2.2);
    pick(kEyeDrops);
    bringTo(kEyeDrops, kEye[1]);  // the sixth finished tool; input off for 2.1 s
    EXPECT_TRUE(Is_Hospital_View_Done[4]);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Happy_1.mp3"), 1);
    EXPECT_EQ(trackOne(cat), "Fever_Happy_Idle");
    EXPECT_FALSE(inputOn());
    // 0.95 s and then 1.05 s bracket the one second. The finger is still down and input still off,
    // and neither may hold up the change to the hall.
    advanceSeconds(0.95);
    EXPECT_TRUE(topLayer<Hospital_FeverView>() != nullptr);
    advanceSeconds(0.1);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(need(), 1);
}

// ---- the germ zoom view ------------------------------------------------------------------

class FeverZoomTest : public FeverTest {
protected:
    void SetUp() override
    {
        FeverTest::SetUp();
        finishFirstSet();
        openZoom();
        // 1 while the view is open; it becomes 2 when the view closes after the fourth kill.
        ASSERT_EQ(room->Zoom_State, 1);
        ASSERT_FLOAT_EQ(room->Zoom_Layer->getScale(), 1);
    }
};

TEST_F(FeverZoomTest, TheViewOpensOverThePanelWithTheGermsWandering)
{
    EXPECT_TRUE(room->Img_Zoom_Sheet->isVisible());
    // Tag 120 marks the action that moves a germ along its path, so finding it shows that the germ
    // is wandering.
    for (Sprite* germ : room->Img_Germ)
        EXPECT_NE(germ->getActionByTag(120), nullptr);
    // The panel is not tested while the view is open.
    pick(kCream);
    EXPECT_EQ(room->Current_Tool, 0);
}

// A tap frightens a germ but does no harm; hits come from the beam alone. The germ is pinned first
// and then given a path by ApplyPath, so it starts from a known place with a path under way.
TEST_F(FeverZoomTest, ATappedGermDashesWithoutAHitAndInputRestsHalfASecond)
{
    pinGerms({{400, 400}});
    room->ApplyPath(room->Img_Germ[0]);
    const Vec2 at = room->Img_Germ[0]->getPosition();
    tap(zoomScreen(at));
    EXPECT_EQ(room->Germ_Hits[0], 0);
    EXPECT_NE(room->Img_Germ[0]->getActionByTag(120), nullptr);  // a new leg, a dash
    EXPECT_EQ(room->Img_Germ[0]->getTag(), 101);                  // the leg after it strolls
    // A dash covers 125 units a second (a stroll about 33): over 0.1 s at
    // least 8, unless the dash is shorter than that.
    advanceSeconds(0.1);
    // A dash makes about 12.5 units in 0.1 s and a stroll about 3.3, so 8 tells them apart.
    EXPECT_GT(room->Img_Germ[0]->getPosition().distance(at), 8);
    EXPECT_GT(audioLog().effectsPlayed("Tap Button.mp3"), 0);
    EXPECT_FALSE(inputOn());
    // At 0.45 s input is still off, at 0.55 s it is on, which brackets the half second.
    advanceSeconds(0.35);
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.1);
    EXPECT_TRUE(inputOn());
}

// The other three germs are pinned far away, so the hits counted for germ 0 come from the moves
// aimed at it.
TEST_F(FeverZoomTest, TheBeamsTipDecidesAndTheFortyNinthHitKills)
{
    pinGerms({{400, 450}, {700, 600}, {700, 600}, {700, 600}});
    holdZapper();
    EXPECT_EQ(room->Current_Tool, Hospital_FeverView::kZapper);
    EXPECT_TRUE(room->Img_Beam->isVisible());
    EXPECT_EQ(audioLog().effectsPlayed("Laser gun.mp3"), 1);
    // The finger on the germ: the tip is 170 left and 135 above it, so no hit.
    touchMove(zoomScreen(Vec2(400, 450)));
    EXPECT_EQ(room->Germ_Hits[0], 0);
    // The zapper never rises above 540 - 180.
    touchMove(zoomScreen(Vec2(300, 700)));
    EXPECT_FLOAT_EQ(room->Img_Zapper->getPositionY(), 360);
    zapGerm(0, 48);
    EXPECT_EQ(room->Germ_Hits[0], 48);
    EXPECT_EQ(audioLog().effectsPlayed("Germs kill.mp3"), 0);
    zapGerm(0, 1);
    // The killing hit takes the counter from 48 to 51, so after a kill Germ_Hits is not the number
    // of hits.
    EXPECT_EQ(room->Germ_Hits[0], 51);
    EXPECT_EQ(room->Germs_Killed, 1);
    EXPECT_EQ(audioLog().effectsPlayed("Germs kill.mp3"), 1);
    // A dead germ takes no more hits.
    zapGerm(0, 3);
    EXPECT_EQ(room->Germ_Hits[0], 51);
}

// One move gives one hit, even with two germs under the tip; the search stops at the first one
// found.
TEST_F(FeverZoomTest, WhereGermsOverlapTheLowerNumberTakesTheHit)
{
    pinGerms({{500, 500}, {500, 500}, {700, 400}, {700, 400}});
    holdZapper();
    tipOn(Vec2(500, 500));
    EXPECT_EQ(room->Germ_Hits[0], 1);
    EXPECT_EQ(room->Germ_Hits[1], 0);
}

// The fourth kill turns input off at once, with the view still open and the laser still sounding.
// At 0.5 s the laser stops and the closing begins, and by 1.05 s the layer is at scale 0 with
// input back on.
TEST_F(FeverZoomTest, TheFourthKillClosesTheViewHalfASecondLaterAndStopsTheLaser)
{
    pinGerms({{400, 400}, {500, 400}, {600, 400}, {400, 550}});
    holdZapper();
    for (int k = 0; k < 4; ++k)
        zapGerm(k, 49);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(room->Zoom_State, 1);
    EXPECT_FALSE(audioLog().playingEffects().empty());
    advanceSeconds(0.5);
    EXPECT_EQ(room->Zoom_State, 2);
    for (unsigned id : audioLog().playingEffects())
        EXPECT_NE(id, room->Laser_Sound_Id);
    EXPECT_EQ(room->Laser_Sound_Id, 0u);
    EXPECT_FALSE(room->Img_Germ_Spot->isVisible());
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(room->Zoom_Layer->getScale(), 0);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(room->Completed_Count, 4);
    // The finger has been down since holdZapper, through the whole closing, and is lifted only now
    // so that the zapper tool can be picked again and refused.
    touchUp(Vec2(600, 300));
    advanceSeconds(0.6);
    const int before = refusals();
    pick(kZapperTool);
    EXPECT_EQ(refusals(), before + 1);
}

TEST_F(FeverZoomTest, ReleasingTheZapperStopsTheLaserAndSendsItHome)
{
    holdZapper();
    // The id is kept from before the release, so the check below still knows which sound to look
    // for if the room clears its own field.
    const unsigned laser = room->Laser_Sound_Id;
    ASSERT_NE(laser, 0u);
    touchMove(zoomScreen(Vec2(600, 400)));
    touchUp(zoomScreen(Vec2(600, 400)));
    EXPECT_FALSE(room->Img_Beam->isVisible());
    EXPECT_FALSE(inputOn());
    // Kept in one local list, so that begin and end belong to the same container.
    const std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), laser), 0);
    advanceSeconds(0.35);
    // The zapper's resting place in the zoom view, reached within 0.35 s; input comes back later,
    // between 0.35 and 0.55 s.
    EXPECT_EQ(room->Img_Zapper->getPosition(), Vec2(742, 22));
    advanceSeconds(0.2);
    EXPECT_TRUE(inputOn());
}

// A tap on a germ turns input off for half a second, and here the zapper's finger lifts right
// after such a tap. That release must still stop the laser and empty the hand, or the sound would
// go on with nothing held.
TEST_F(FeverZoomTest, ASecondFingerOnAGermDuringTheSweepLeavesNoLaserOnceTheFingersAreUp)
{
    pinGerms({{400, 400}, {700, 600}, {700, 600}, {700, 600}});
    holdZapper();
    const unsigned laser = room->Laser_Sound_Id;
    ASSERT_NE(laser, 0u);
    touchMove(zoomScreen(Vec2(600, 300)));
    // The last argument is the number of the finger, so this touch runs beside the one that holds
    // the zapper.
    tap(zoomScreen(room->Img_Germ[0]->getPosition()), 1);
    touchUp(zoomScreen(Vec2(600, 300)));
    advanceSeconds(1.0);
    EXPECT_EQ(room->Current_Tool, 0);
    EXPECT_FALSE(room->Img_Beam->isVisible());
    const std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), laser), 0) << "no laser with no finger down";
    EXPECT_TRUE(inputOn());
}

// A hidden button still has a place that can be tapped. While the zapper is held, such a tap must
// not leave the room, and the zapper must stay in hand.
TEST_F(FeverZoomTest, ASecondFingerOnTheBackButtonWhileTheZapperIsHeldLeavesNeither)
{
    holdZapper();
    const unsigned laser = room->Laser_Sound_Id;
    ASSERT_NE(laser, 0u);
    touchMove(zoomScreen(Vec2(600, 300)));
    ASSERT_FALSE(room->Btn_Back->isVisible()) << "hidden while the zapper is dragged";
    tap(centreOnScreen(room->Btn_Back), 1);
    advanceSeconds(0.3);
    EXPECT_TRUE(sceneIs<Hospital_FeverView>()) << "the held zapper keeps the hidden button from the second finger";
    EXPECT_EQ(room->Current_Tool, Hospital_FeverView::kZapper);
    touchUp(zoomScreen(Vec2(600, 300)));
    const std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), laser), 0);
    // Outlasts the half second of input rest after the release. The same tap with the same 0.3 s
    // wait now leaves the room, which shows that the first one was turned away because of the hold
    // and not because it missed.
    advanceSeconds(0.6);
    tap(centreOnScreen(room->Btn_Back));
    advanceSeconds(0.3);
    EXPECT_TRUE(sceneIs<Hospital_MainView>());
}

} // namespace

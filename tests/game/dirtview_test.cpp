// The daily dirt overlay: spots shown by the day's keys, cleaned one at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/GameCommon.h"
#include "harness/harness.h"
#include "pet/Common_DirtView.h"

using plumtuft::test::HarnessTest;

namespace {

// Tests an overlay of dirt spots that are shown by boolean settings keys and that clear those keys
// when cleaned. A test stores keys, calls build to put a fresh overlay into a scene for one room,
// then looks at the sprites or calls CleanDirtAt. Which_Level has to be set before the overlay is
// created, as build does, because it picks the room whose keys are read. Spots 1 to 5 are smudges
// and spot 6 is a sheet over the whole room, which is cleaned only where no visible smudge takes
// the hit.
class DirtViewTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        ResetGlobalsForTest();
    }

    // The globals are reset after the base teardown, so values changed while it runs are put back
    // as well.
    void TearDown() override
    {
        HarnessTest::TearDown();
        ResetGlobalsForTest();
    }

    // The digits are joined with no separator: room 3, spot 4 gives "IsDayChangedLevel34". This
    // stays unambiguous because both numbers have one digit.
    static std::string key(int room, int spot)
    {
        char text[48];
        std::snprintf(text, sizeof text, "IsDayChangedLevel%d%d", room, spot);
        return text;
    }

    // Marks 5 x 6 = 30 spots dirty, so a test can also see that other rooms are left alone. Call
    // it before build so that the new overlay finds the keys.
    void newDay()
    {
        for (int room = 1; room <= 5; ++room)
            for (int spot = 1; spot <= 6; ++spot)
                settings()->setBoolForKey(key(room, spot), true);
    }

    Common_DirtView* build(int room)
    {
        Which_Level = room;
        Scene* scene = Scene::create();
        roomLayer = Layer::create();
        scene->addChild(roomLayer);
        overlay = Common_DirtView::create();
        roomLayer->addChild(overlay, 4);
        // The first build in a test starts the scene; a later one replaces it, and the switch
        // needs a frame to take effect. Sprites taken from the earlier overlay must not be used
        // after that.
        if (runningScene()) {
            director()->replaceScene(scene);
            advance(1);
        } else {
            run(scene);
        }
        return overlay;
    }

    // Takes 1 to 6. The smudges sit one lower in their array, and the sheet is a member of its
    // own.
    Sprite* spot(int n) const { return n == 6 ? overlay->Img_Dirt_Sheet : overlay->Img_Dirt[n - 1]; }

    Layer* roomLayer = nullptr;
    Common_DirtView* overlay = nullptr;
};

TEST_F(DirtViewTest, ANewDayShowsAllFiveSmudgesAndTheSheet)
{
    newDay();
    build(2);
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(spot(n)->isVisible()) << "spot " << n;
}

TEST_F(DirtViewTest, EachSpotFollowsItsOwnKeyAndAMissingKeyIsClean)
{
    settings()->setBoolForKey(key(3, 1), true);
    settings()->setBoolForKey(key(3, 4), true);
    settings()->setBoolForKey(key(3, 6), true);
    settings()->setBoolForKey(key(3, 2), false);
    settings()->setBoolForKey(key(2, 3), true);  // another room's key
    build(3);
    // Spot 2 is off by its stored false, spots 3 and 5 because room 3 has no key for them. The key
    // of room 2, spot 3 must not count here.
    const bool expected[] = {true, false, false, true, false, true};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(spot(n)->isVisible(), expected[n - 1]) << "spot " << n;
}

// Expected look of one smudge. Spot 5 reuses the picture of spot 4 but is mirrored, untinted and
// opaque, hence the separate columns for tint and flip.
struct SmudgeRow {
    int spot;
    const char* image;
    Vec2 pos;
    uint8_t opacity;
    bool black;
    bool mirrored;
};

TEST_F(DirtViewTest, SmudgesUseTheirImagesPlacesAndTints)
{
    newDay();
    build(1);
    const SmudgeRow rows[] = {
        {1, "Common_DirtView_Dirt1.png", {370, 690}, 100, true, false},
        {2, "Common_DirtView_Dirt2.png", {1000, 800}, 100, true, false},
        {3, "Common_DirtView_Dirt3.png", {945, 270}, 100, true, false},
        {4, "Common_DirtView_Dirt4.png", {188, 140}, 100, true, false},
        {5, "Common_DirtView_Dirt4.png", {785, 150}, 255, false, true},
    };
    for (const SmudgeRow& row : rows) {
        Sprite* s = spot(row.spot);
        EXPECT_EQ(s->getFileName(), row.image) << "spot " << row.spot;
        EXPECT_EQ(s->getPosition(), row.pos) << "spot " << row.spot;
        EXPECT_EQ(s->getOpacity(), row.opacity) << "spot " << row.spot;
        EXPECT_EQ(s->getColor() == Color3B::BLACK, row.black) << "spot " << row.spot;
        EXPECT_EQ(s->isFlippedX(), row.mirrored) << "spot " << row.spot;
        EXPECT_EQ(s->getLocalZOrder(), 0);
    }
    EXPECT_EQ(spot(5)->getColor(), Color3B::WHITE);
    // Later spots draw above earlier ones: the sheet first, then 1 to 5.
    EXPECT_EQ(overlay->getChildren().front(), overlay->Img_Dirt_Sheet);
}

TEST_F(DirtViewTest, TheSheetDimsTheWholeRoom)
{
    newDay();
    build(4);
    Sprite* sheet = overlay->Img_Dirt_Sheet;
    EXPECT_EQ(sheet->getFileName(), "PopUp_Bg.png");
    EXPECT_EQ(sheet->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(sheet->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(sheet->getScaleY(), 1.0f);
    EXPECT_EQ(sheet->getOpacity(), 100);
}

TEST_F(DirtViewTest, TheCleaningPuffWaitsParkedAndStopped)
{
    build(2);
    ParticleSystemQuad* puff = overlay->Prtcl_Dirt;
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->getParent(), overlay);
    // Parked far off the screen until a cleaning moves it to the spot and starts it.
    EXPECT_EQ(puff->getPosition(), Vec2(100000, 100000));
    EXPECT_FALSE(puff->isActive());
}

TEST_F(DirtViewTest, CleaningASmudgeHidesItWritesItsKeyAndPuffsThere)
{
    newDay();
    build(2);
    // This point lies on smudge 1 and on the sheet. One call cleans one spot, and the smudge goes
    // first.
    EXPECT_TRUE(overlay->CleanDirtAt(Vec2(370, 690)));
    EXPECT_FALSE(spot(1)->isVisible());
    EXPECT_FALSE(settings()->getBoolForKey(key(2, 1)));
    EXPECT_TRUE(settings()->getBoolForKey(key(2, 6))) << "the sheet under it stays";
    EXPECT_EQ(overlay->Prtcl_Dirt->getPosition(), Vec2(370, 690));
    EXPECT_TRUE(overlay->Prtcl_Dirt->isActive());
}

TEST_F(DirtViewTest, ATouchMissingTheSmudgesCleansOnlyTheSheet)
{
    newDay();
    build(2);
    EXPECT_TRUE(overlay->CleanDirtAt(Vec2(600, 450)));
    EXPECT_FALSE(spot(6)->isVisible());
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(spot(n)->isVisible());
    EXPECT_FALSE(settings()->getBoolForKey(key(2, 6)));
    // The sheet was the only spot under this point, so the call now returns false although five
    // smudges are still visible elsewhere.
    EXPECT_FALSE(overlay->CleanDirtAt(Vec2(600, 450))) << "nothing left there";
}

TEST_F(DirtViewTest, HiddenSpotsAreSkipped)
{
    newDay();
    build(2);
    overlay->CleanDirtAt(Vec2(370, 690));
    // Smudge 1 is hidden and no longer takes the hit, so the same point falls through to the sheet
    // and the call still returns true.
    EXPECT_TRUE(overlay->CleanDirtAt(Vec2(370, 690)));
    EXPECT_FALSE(spot(6)->isVisible()) << "the second tap there cleans the sheet";
}

TEST_F(DirtViewTest, CleanedSpotsStayCleanInTheNextVisitOfThatRoomOnly)
{
    newDay();
    build(2);
    overlay->CleanDirtAt(Vec2(370, 690));
    overlay->CleanDirtAt(Vec2(945, 270));
    // A new overlay for the same room reads the keys that the two cleanings wrote: 5 - 2 = 3
    // smudges remain.
    build(2);
    int shown = 0;
    for (int n = 1; n <= 5; ++n)
        shown += spot(n)->isVisible();
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(spot(6)->isVisible());
    build(3);
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(spot(n)->isVisible()) << "room 3 keeps its own dirt";
}

TEST_F(DirtViewTest, CleaningFormsTheKeyWithTheCurrentRoomAtTheTap)
{
    newDay();
    build(2);
    // Changed after the overlay was built for room 2. The key is formed at the tap, so room 4's
    // key is cleared while room 2's stays true; code that changes Which_Level under a live overlay
    // cleans the wrong room's key.
    Which_Level = 4;
    EXPECT_TRUE(overlay->CleanDirtAt(Vec2(945, 270)));
    EXPECT_FALSE(settings()->getBoolForKey(key(4, 3)));
    EXPECT_TRUE(settings()->getBoolForKey(key(2, 3)));
}

TEST_F(DirtViewTest, TapsReachTheRoomBelow)
{
    newDay();
    build(2);
    int roomTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&roomTouches](Touch*, Event*) {
        ++roomTouches;
        return true;
    };
    // The listener hangs on the room layer beneath the overlay, so a count of 1 shows that the
    // overlay let the touch through. The overlay only records the place; cleaning is left to
    // whoever calls CleanDirtAt.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, roomLayer);
    tap(Vec2(370, 690));
    EXPECT_EQ(roomTouches, 1);
    EXPECT_EQ(overlay->Touch_Pos, Vec2(370, 690));
    EXPECT_TRUE(spot(1)->isVisible()) << "the overlay itself cleans nothing";
    EXPECT_EQ(logCount("Vec2(POSX*370,POSY*690)"), 1);
}

TEST_F(DirtViewTest, TheBackKeyListenerComesOnAfterTwoSeconds)
{
    build(1);
    EXPECT_FALSE(overlay->Key_Listener->isEnabled());
    // The extra 0.1 s keeps frame rounding from deciding whether the two seconds are over.
    advanceSeconds(2.1);
    EXPECT_TRUE(overlay->Key_Listener->isEnabled());
}

} // namespace

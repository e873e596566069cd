// The burger-dough popup: the order of flour, water and blender, the pour
// locks, the mixing bar, the end and the close button before and after it.
#include "kitchen_test_support.h"

namespace {

using kitchen_test::KitchenTest;

// Every test starts with the popup open over a kitchen whose bowls are already set out. Once a
// step has closed the popup, its pointer may no longer be valid, so the tests look for it by type
// among the room's children instead of reading the member.
class BurgerPopupTest : public KitchenTest {
protected:
    // A fatal failure inside SetUp makes gtest skip the test body, so the tests can use the popup
    // without a null check of their own.
    void SetUp() override
    {
        KitchenTest::SetUp();
        setNeed(2);
        room = openKitchen();
        popup = setOutTheBowls(room);
        ASSERT_NE(popup, nullptr);
    }

    // Converts on each call, so a touch point follows the popup's current position and scale
    // instead of a screen position fixed in advance.
    Vec2 inPopup(const Vec2& p) const { return popup->convertToWorldSpace(p); }
    Vec2 bowl() const { return inPopup(Vec2(535, 260)); }
    Vec2 blade() const { return inPopup(Vec2(535, 360)); }
    // Tools are numbered from 1, in step with Selected_Tool where 0 means none is held: 1 is the
    // flour, 2 the water jug, 3 the blender. The array starts at 0, so tool(0) would read before
    // it.
    Sprite* tool(int t) const { return popup->Img_Tool[t - 1]; }

    // The wait outlasts the whole pour: the flour counts as used after 2.4 s and is home after
    // about 2.6 s, so at 2.7 s another tool can be picked.
    void pourFlour()
    {
        drag(onNode(tool(1)), bowl(), 0.1);
        advanceSeconds(2.7);
    }
    // Works only after pourFlour(), because the jug pours nothing into a bowl without flour. After
    // 3.2 s the blender can be picked.
    void pourWater()
    {
        drag(onNode(tool(2)), bowl(), 0.1);
        advanceSeconds(3.2);
    }

    KitchenView* room = nullptr;
    Kitchen_BurgurView* popup = nullptr;
};

TEST_F(BurgerPopupTest, OpensOverTheKitchenWithAnEmptyBowl)
{
    EXPECT_EQ(popup->getParent(), room);
    EXPECT_EQ(popup->Kitchen(), room);
    EXPECT_FLOAT_EQ(popup->Mix_Progress->getPercentage(), 0);
    EXPECT_FALSE(popup->Mix_Progress->isVisible());
    // The dough stages are shown and hidden through opacity, while the bar uses visibility, so an
    // empty bowl means that all four stages are at 0.
    for (Sprite* dough : {popup->Img_Dough_Flour, popup->Img_Dough_Water, popup->Img_Dough_Mixing,
                          popup->Img_Dough_Mixed})
        EXPECT_EQ(dough->getOpacity(), 0);
    // Opacity doubles as the tool's state: 255 is unused and 250 is used, a difference of five
    // steps that the eye hardly notices.
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(tool(t)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(popup->Img_Bg->getScaleX(), 1.3f);
}

TEST_F(BurgerPopupTest, JugAndBlenderDoNothingBeforeTheFlour)
{
    for (int t : {2, 3}) {
        SCOPED_TRACE(t);
        Vec2 home = tool(t)->getPosition();
        // Each tool is taken to the spot where it would work if the flour were in, so a refusal
        // can only come from the order and not from a missed target.
        drag(onNode(tool(t)), t == 2 ? bowl() : blade(), 0.2);
        EXPECT_EQ(tool(t)->getOpacity(), 255);
        // A tool that has begun to pour carries tag 10, so any other value shows that the drop was
        // refused.
        EXPECT_NE(tool(t)->getTag(), 10);
        advanceSeconds(0.3);
        EXPECT_EQ(tool(t)->getPosition(), home) << "back home on release";
        EXPECT_FLOAT_EQ(tool(t)->getRotation(), 0);
    }
    EXPECT_FLOAT_EQ(popup->Mix_Progress->getPercentage(), 0);
    EXPECT_EQ(popup->Img_Dough_Water->getOpacity(), 0);
    EXPECT_FALSE(popup->Mix_Progress->isVisible()) << "the bar shows only once both pours are made";
}

TEST_F(BurgerPopupTest, APourLetsGoAndLocksTheOtherToolsUntilItCountsAsUsed)
{
    Vec2 jugHome = tool(2)->getPosition();
    drag(onNode(tool(1)), bowl(), 0.1);
    EXPECT_EQ(popup->Selected_Tool, 0) << "the finger lets go at once";
    EXPECT_EQ(tool(1)->getTag(), 10);
    EXPECT_EQ(played("Flour pour.mp3"), 1);
    advanceSeconds(1.0);
    // This drag falls inside the pour. With its 0.1 s the clock runs 1.0 + 0.1 + 1.3 = 2.4 s up to
    // the opacity check, and the last 0.4 s then goes past the return at about 2.6 s.
    drag(onNode(tool(2)), bowl(), 0.1);
    EXPECT_EQ(tool(2)->getPosition(), jugHome) << "no tool can be picked while the flour pours";
    advanceSeconds(1.3);
    EXPECT_EQ(tool(1)->getOpacity(), 250) << "used 2.4 s after the pour began";
    EXPECT_EQ(popup->Img_Dough_Flour->getOpacity(), 255);
    advanceSeconds(0.4);
    EXPECT_EQ(tool(1)->getPosition(), popup->Tool_Home_Pos[0]) << "home about 2.6 s after the pour";
    EXPECT_EQ(tool(1)->getFileName(), "KV_Popup_Floor_Tool_On_Bg.png");
}

TEST_F(BurgerPopupTest, AUsedFlourCanBePickedAgainButPoursNothing)
{
    pourFlour();
    // The first pour has already logged its sound; without clearing, the count of 0 below would
    // fail.
    audioLog().clear();
    drag(onNode(tool(1)), bowl(), 0.2);
    EXPECT_EQ(played("Flour pour.mp3"), 0);
    EXPECT_EQ(played("Tool back.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_EQ(tool(1)->getPosition(), popup->Tool_Home_Pos[0]);
}

TEST_F(BurgerPopupTest, WaterAfterFlourThenTheBarShowsWhenTheBlenderIsPicked)
{
    pourFlour();
    drag(onNode(tool(2)), bowl(), 0.1);
    EXPECT_EQ(played("Water pour in bowl.mp3"), 1);
    EXPECT_TRUE(popup->Img_Water_Pour->isVisible());
    // 2.9 s and the later 0.3 s add up to the 3.2 s of pourWater(), split here to see the dough
    // change before the blender is touched.
    advanceSeconds(2.9);
    EXPECT_EQ(tool(2)->getOpacity(), 250);
    EXPECT_EQ(popup->Img_Dough_Flour->getOpacity(), 0);
    EXPECT_EQ(popup->Img_Dough_Water->getOpacity(), 255);
    EXPECT_FALSE(popup->Img_Water_Pour->isVisible());
    advanceSeconds(0.3);
    // Picking the blender up is enough to show the bar; it has not been moved to the bowl yet.
    touchDown(onNode(tool(3)));
    EXPECT_TRUE(popup->Mix_Progress->isVisible());
    EXPECT_TRUE(popup->Img_Progress_Frame->isVisible());
    advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(tool(3)->getRotation(), -135);
    touchUp(onNode(tool(3)));
}

TEST_F(BurgerPopupTest, TheBarIsFullAtFrame125AndLiftingTheFingerFreezesIt)
{
    pourFlour();
    pourWater();
    touchDown(onNode(tool(3)));
    touchMove(blade());
    EXPECT_EQ(played("Hand Blender Sound.mp3"), 1);
    // One step a frame from the frame after the blade reached the bowl.
    advance(50);
    float held = popup->Mix_Progress->getPercentage();
    // 50 frames at 0.8 give 40. The tolerance is far smaller than one step, so a frame too many or
    // too few still fails.
    EXPECT_NEAR(held, 40, 0.01) << "0.8 % a frame";
    touchUp(blade());
    advance(30);
    EXPECT_FLOAT_EQ(popup->Mix_Progress->getPercentage(), held) << "the bar keeps what it reached";
    EXPECT_FALSE(popup->isScheduled(schedule_selector(Kitchen_BurgurView::increase_Progress)));

    // Mixing goes on from there: 125 frames in all.
    advanceSeconds(0.3);
    touchDown(onNode(tool(3)));
    touchMove(blade());
    // 75 frames are left after the first 50. After 74 of them the bar stands at 99.2, so the
    // kitchen must not have its raw burger yet; the single frame after that brings 100.
    advance(74);
    EXPECT_LT(popup->Mix_Progress->getPercentage(), 100);
    EXPECT_FALSE(room->Img_Burger_Raw->isVisible());
    advance();
    EXPECT_FLOAT_EQ(popup->Mix_Progress->getPercentage(), 100);
    EXPECT_TRUE(room->Img_Burger_Raw->isVisible()) << "the dough is ready";
    EXPECT_EQ(popup->Img_Dough_Mixed->getOpacity(), 255);
    EXPECT_EQ(popup->Img_Dough_Water->getOpacity(), 0);
    touchUp(blade());
}

TEST_F(BurgerPopupTest, ReadyDoughLeavesTheRawBurgerAndOpensTheOvenTwoSecondsLater)
{
    makeDough(popup);
    EXPECT_TRUE(room->Img_Burger_Raw->isVisible());
    EXPECT_EQ(room->Img_Burger_Raw->getLocalZOrder(), 15);
    // The bowls are not removed but parked far outside the view. The loop variable hides the
    // fixture's bowl() inside this loop.
    for (Sprite* bowl : room->Img_Table_Item)
        EXPECT_EQ(bowl->getPosition(), Vec2(100000, 100000));
    // The checks fall at 0.6, 1.6 and 2.1 s after the dough is ready, on either side of the
    // popup's removal at 1.5 s and just past the oven's opening at 2 s.
    advanceSeconds(0.6);
    EXPECT_EQ(played("Sparkle 4.mp3"), 1);
    EXPECT_NE(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr);
    advanceSeconds(1.0);
    EXPECT_EQ(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr) << "removed 1.5 s after the end";
    EXPECT_EQ(room->Img_Oven->getOpacity(), 255);
    advanceSeconds(0.5);
    EXPECT_EQ(room->Img_Oven->getOpacity(), 250);
    EXPECT_EQ(played("Oven Door Open.mp3"), 1);
}

TEST_F(BurgerPopupTest, ClosingEarlyPutsTheBowlsBackButLeavesTheCatAtTheTable)
{
    pourFlour();
    audioLog().clear();
    tap(onNode(popup->Btn_Close));
    EXPECT_EQ(popup->Btn_Close->getTag(), 10);
    EXPECT_EQ(room->Img_CupBoard->getOpacity(), 255);
    for (int k = 0; k < KitchenView::kBowls; ++k) {
        EXPECT_TRUE(room->Img_CupBoard_Item[k]->isVisible());
        EXPECT_EQ(room->Img_Table_Item[k]->getTag(), 1);
    }
    // The log was cleared after the pour, so this covers the close alone.
    EXPECT_EQ(played("Kitchen Door Close.mp3"), 0) << "no sound plays";
    EXPECT_EQ(slotAlpha(room->Hud_Layer, "Chef_Cap"), 0);
    EXPECT_EQ(room->Hud_Layer->Cat_Skeleton->getTag(), 10);
    // Closing takes a moment: the button is tagged at once, but the popup leaves the room only
    // within this quarter second.
    advanceSeconds(0.25);
    EXPECT_EQ(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr);
}

TEST_F(BurgerPopupTest, ClosingAfterTheEndShowsThePlateAndOpensTheOvenTwice)
{
    makeDough(popup);
    // Counted from the ready dough, the close comes at 0.5 s, its oven opening at 1.0 s and the
    // end's own at 2.0 s. The counts are read at 1.1 and 2.1 s. The popup is gone by the first
    // reading, so the second opening must not depend on it still being in the room.
    advanceSeconds(0.5);
    audioLog().clear();
    tap(onNode(popup->Btn_Close));
    EXPECT_TRUE(room->Img_Burger_Plate->isVisible());
    EXPECT_TRUE(room->Img_Burger_Raw->isVisible());
    advanceSeconds(0.6);
    EXPECT_EQ(played("Oven Door Open.mp3"), 1) << "the close's own opening, 0.5 s later";
    EXPECT_EQ(plumtuft::test::findByType<Kitchen_BurgurView>(room), nullptr);
    advanceSeconds(1.0);
    EXPECT_EQ(played("Oven Door Open.mp3"), 2) << "and the end's, 2 s after the dough was ready";
}

TEST_F(BurgerPopupTest, SwallowsTouchesSoTheKitchenBelowIsLeftAlone)
{
    tap(onNode(room->Img_Oven));
    // An opened oven would show 250, as it does after the dough is done.
    EXPECT_EQ(room->Img_Oven->getOpacity(), 255);
}

TEST_F(BurgerPopupTest, CancelledTouchLetsGoOfTheBlender)
{
    pourFlour();
    pourWater();
    touchDown(onNode(tool(3)));
    touchMove(blade());
    // Mixing has to be running before the cancel, or the check that the step is no longer
    // scheduled would prove nothing.
    advance(10);
    touchCancel(blade());
    EXPECT_EQ(popup->Selected_Tool, 0);
    EXPECT_EQ(tool(3)->getTag(), 1);
    EXPECT_FALSE(popup->isScheduled(schedule_selector(Kitchen_BurgurView::increase_Progress)));
}

// A separate fixture without the popup SetUp, since this test builds its own scene with no kitchen
// in it.
class BurgerPopupAloneTest : public KitchenTest {};

TEST_F(BurgerPopupAloneTest, UnderAnotherParentTheEndReachesNoKitchen)
{
    Scene* scene = Scene::create();
    Layer* stranger = Layer::create();
    scene->addChild(stranger);
    run(scene);
    Kitchen_BurgurView* popup = Kitchen_BurgurView::create();
    stranger->addChild(popup);
    advance();
    EXPECT_EQ(popup->Kitchen(), nullptr);
    // The end of mixing normally changes the room; with Kitchen() null it has to skip that and
    // still fill the bar.
    makeDough(popup);
    EXPECT_FLOAT_EQ(popup->Mix_Progress->getPercentage(), 100);
    advanceSeconds(1.6);
    // The popup was the only child, so a count of 0 at 1.6 s shows that it removes itself at 1.5 s
    // even without a kitchen.
    EXPECT_EQ(stranger->getChildrenCount(), 0u);
}

} // namespace

// The wardrobe over the bedroom: opening, categories and pages, choosing an
// item (key, sparkle, reaction, outfit), the stored choice, closing, and the
// global it must not leave behind.
#include "bedroom_test_support.h"
#include "kitchen/KitchenView.h"
#include "pet/ParticleSetup.h"
#include "rooms/Phase1_BathView.h"

namespace {

using bedroom_test::BedroomTest;

// Drives the wardrobe popup with simulated taps over a bedroom and checks the outcome in settings,
// globals, sprite opacity and scale, skeleton slots and the audio log. The open helper builds the
// room and then the wardrobe, so an outfit meant to be found on opening has to be stored first.
// Choosing an item writes its category's key, dresses the wardrobe's own cat and sets RunningLevel
// to 100; closing or leaving the room sets it to -1. The parameterized fixtures derive from this
// one and repeat a check for several categories or stored values.
class DressupTest : public BedroomTest {
protected:
    DressupView* open()
    {
        openRoom();
        view = openWardrobe();
        return view;
    }

    // Items and categories are numbered from 1, as in the settings keys and image names, while the
    // arrays start at 0. Passing 0 would read before the array.
    Sprite* item(int i) const { return view->Img_Wardrobe_Item[i - 1]; }
    Sprite* category(int k) const { return view->Btn_Category[k - 1]; }
    // Item slots whose scale puts them on the page: all nine, since one left
    // over from another category would be drawn as well.
    std::vector<int> itemsOnPage() const
    {
        std::vector<int> shown;
        // Any scale above 0 counts, so an item that is still growing, or was left half grown, is
        // listed too.
        for (int i = 1; i <= DressupView::kItemSlots; ++i)
            if (item(i)->getScale() > 0)
                shown.push_back(i);
        return shown;
    }
    void tapCategory(int k)
    {
        tapOn(category(k));
        advanceSeconds(0.2);
    }
    void tapItem(int i)
    {
        tapOn(item(i));
        advance();
    }
    // Waits out the button's pulse, because a press during it is ignored. That is why two calls in
    // a row turn two pages.
    void nextPage()
    {
        tapOn(view->Btn_Wardrobe_Next);
        advanceSeconds(0.25);
    }
    int outfit(int k) { return settings()->getIntegerForKey(("Character_Dressup_Item" + std::to_string(k)).c_str()); }
    // Store a value before its category is shown, since the dimmed item is picked at that moment.
    // 0 means that nothing is chosen.
    void setOutfit(int k, int value)
    {
        settings()->setIntegerForKey(("Character_Dressup_Item" + std::to_string(k)).c_str(), value);
        settings()->flush();
    }
    // Where the sparkle of category k bursts: the bone on the wardrobe's cat plus the offset.
    Vec2 sparklePoint(const char* bone, const Vec2& offset) const
    {
        SkeletonAnimation* wardrobeCat = view->Hud_Layer->Cat_Skeleton;
        Bone* found = wardrobeCat->findBone(bone);
        EXPECT_NE(found, nullptr) << bone;
        // The bone's values are in the skeleton's space, so they go through scene space into the
        // wardrobe's space, where the offset is added. An animated bone keeps moving, so the
        // result is good only for the current frame.
        Vec2 world = wardrobeCat->convertToWorldSpace(Vec2(found->getWorldX(), found->getWorldY()));
        return view->convertToNodeSpace(world) + offset;
    }

    DressupView* view = nullptr;
};

TEST_F(DressupTest, OpensOverTheRoomOnTheEyesWithTheFirstPageAndItsOwnQuietCat)
{
    // With item 2 stored, the opacity check below has something to catch: opening does not dim the
    // stored item, while tapping a category does.
    setOutfit(5, 2);
    open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), 10000);
    EXPECT_EQ(view->Current_Category, 5);
    EXPECT_EQ(view->Category_Item_Count, 8);
    EXPECT_EQ(view->Wardrobe_Page, 0);
    EXPECT_EQ(category(5)->getOpacity(), 250);
    EXPECT_EQ(category(5)->getFileName(), "Dressup_Main_Panel_Tool_sel_5.png");
    EXPECT_EQ(category(1)->getFileName(), "Dressup_Main_Panel_Tool1.png");
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(item(9)->getScale(), 0);
    EXPECT_EQ(item(1)->getFileName(), "Dressup_Panel_Item5_1.png");
    // Category 5 has eight items, so slot 9 keeps a picture of category 4 and is kept off the page
    // by its scale of 0.
    EXPECT_EQ(item(9)->getFileName(), "Dressup_Panel_Item4_9.png");
    EXPECT_EQ(item(2)->getOpacity(), 255) << "no item is dimmed on opening";
    // 150 marks a page button with nowhere to go, 255 one that can turn the page.
    EXPECT_EQ(view->Btn_Wardrobe_Prev->getOpacity(), 150);
    EXPECT_EQ(view->Btn_Wardrobe_Next->getOpacity(), 255);
    EXPECT_FLOAT_EQ(view->Img_Wardrobe_Bg->getScaleX(), 1.3f);

    HUDLayer* own = view->Hud_Layer;
    EXPECT_EQ(own->getParent(), view);
    EXPECT_EQ(own->getLocalZOrder(), 10);
    EXPECT_EQ(own->Cat_Skeleton->getTag(), 101);
    EXPECT_EQ(own->Img_Popup->getOpacity(), 254);
    EXPECT_EQ(own->Cat_Skeleton->getPosition(), Vec2(220, 200));
    EXPECT_EQ(CurrentState, "Cloth_View_Idel");
}

TEST_F(DressupTest, CatSaysHiAfterOneSecondWithItsVoiceForTwoSeconds)
{
    open();
    SkeletonAnimation* wardrobeCat = view->Hud_Layer->Cat_Skeleton;
    EXPECT_NE(animation(wardrobeCat), "Hi");
    EXPECT_EQ(played("Cat_Hi.mp3"), 0);
    advanceSeconds(1.0);
    EXPECT_EQ(animation(wardrobeCat), "Hi");
    EXPECT_EQ(played("Cat_Hi.mp3"), 1);
    unsigned voice = 0;
    double started = 0;
    // Keeps the id and time of the last matching play call. The stop is then found by that id,
    // since other effects may be stopped as well.
    for (const AudioCall& call : audioLog().calls())
        if (call.kind == "playEffect" && call.file.find("Cat_Hi.mp3") != std::string::npos) {
            voice = call.id;
            started = call.time;
        }
    advanceSeconds(2.1);
    double stopped = -1;
    for (const AudioCall& call : audioLog().calls())
        if (call.kind == "stopEffect" && call.id == voice)
            stopped = call.time;
    // If no stop was logged, stopped is still -1 and the difference is negative, so the check
    // fails. The tolerance is one and a half frames, 0.025 s.
    EXPECT_NEAR(stopped - started, 2.0, 1.5 / 60);
}

TEST_F(DressupTest, SwallowsEveryTouchSoTheRoomBeneathSeesNone)
{
    open();
    int window = settings()->getIntegerForKey("Sv_Room_Window");
    // The window sprite lies under the popup at the tapped point. A touch that leaked through
    // would show as a changed key or a running action.
    tapOn(room->Img_Window);
    advance();
    EXPECT_EQ(settings()->getIntegerForKey("Sv_Room_Window"), window);
    EXPECT_EQ(room->Img_Window->getNumberOfRunningActions(), 0u);
}

// One category and the items its third page should show. At three items a page, eight items end on
// {7, 8} and the nine of category 4 on {7, 8, 9}.
struct PagesCase {
    int category;
    std::vector<int> lastPage;
};

// A case as a test line names it.
void PrintTo(const PagesCase& c, std::ostream* os)
{
    *os << "category " << c.category;
}

class DressupPagesTest : public DressupTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(DressupPagesTest, CategoryShowsItsPicturesAndPagesEndOnItsLastItems)
{
    const PagesCase& c = GetParam();
    open();
    // Category 5 is already up on opening and a tap on it would be ignored, so it is reached by
    // way of category 1.
    tapCategory(c.category == 5 ? 1 : c.category);
    if (c.category == 5)
        tapCategory(5);
    EXPECT_EQ(view->Current_Category, c.category);
    EXPECT_EQ(category(c.category)->getOpacity(), 250);
    EXPECT_EQ(category(c.category)->getFileName(),
              "Dressup_Main_Panel_Tool_sel_" + std::to_string(c.category) + ".png");
    EXPECT_EQ(item(2)->getFileName(), "Dressup_Panel_Item" + std::to_string(c.category) + "_2.png");
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{1, 2, 3}));
    nextPage();
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(view->Btn_Wardrobe_Prev->getOpacity(), 255);
    nextPage();
    EXPECT_EQ(itemsOnPage(), c.lastPage);
    EXPECT_EQ(view->Wardrobe_Page, 2);
    EXPECT_EQ(view->Btn_Wardrobe_Next->getOpacity(), 150);
    nextPage();
    EXPECT_EQ(itemsOnPage(), c.lastPage) << "the next button at its end is ignored";
}

INSTANTIATE_TEST_SUITE_P(Categories, DressupPagesTest,
                         ::testing::Values(PagesCase{1, {7, 8}}, PagesCase{2, {7, 8}}, PagesCase{3, {7, 8}},
                                           PagesCase{4, {7, 8, 9}}, PagesCase{5, {7, 8}}));

TEST_F(DressupTest, TwoTapsOnAPageButtonInsideItsPulseTurnOnePage)
{
    open();
    nextPage();
    nextPage();
    ASSERT_EQ(view->Wardrobe_Page, 2);
    // The second tap comes three frames after the first, inside the pulse. Starting from page 2,
    // two turns would end on page 0, so page 1 shows that one was dropped.
    tapOn(view->Btn_Wardrobe_Prev);
    advance(3);
    tapOn(view->Btn_Wardrobe_Prev);
    advanceSeconds(0.3);
    EXPECT_EQ(view->Wardrobe_Page, 1);
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(view->Btn_Wardrobe_Prev->getTag(), 1);
}

class DressupCategoryTest : public DressupTest, public ::testing::WithParamInterface<int> {
protected:
    // Lets category 5 be used as a parameter like the others, without a tap that would do nothing.
    void showCategory(int k)
    {
        if (k != view->Current_Category)
            tapCategory(k);
    }
};

TEST_P(DressupCategoryTest, PagesTurnedBackAtOnceShowOnlyTheLastPagesItems)
{
    const int k = GetParam();
    open();
    showCategory(k);
    // The previous button is tapped two frames later, while items 4 to 6 are growing. If that grow
    // ran on, it would finish after page 0 is back and leave six items showing.
    tapOn(view->Btn_Wardrobe_Next);
    advance(2);
    tapOn(view->Btn_Wardrobe_Prev);
    advanceSeconds(0.3);
    EXPECT_EQ(view->Wardrobe_Page, 0);
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{1, 2, 3})) << "the interrupted grow of items 4..6 stays undone";

    nextPage();
    // The same interruption one page further: from page 1 to page 2 and back after two frames, now
    // with the last page's items in mid-grow.
    tapOn(view->Btn_Wardrobe_Next);
    advance(2);
    tapOn(view->Btn_Wardrobe_Prev);
    advanceSeconds(0.3);
    EXPECT_EQ(view->Wardrobe_Page, 1);
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{4, 5, 6})) << "the interrupted grow of the last page stays undone";
}

// Range leaves out its upper end, so the + 1 brings in the last category.
INSTANTIATE_TEST_SUITE_P(Categories, DressupCategoryTest, ::testing::Range(1, DressupView::kCategories + 1));

// A suite of its own, so that its parameter list can leave out fur, the category the test starts
// from.
class DressupAfterFurTest : public DressupCategoryTest {};

// Fur's last page is still growing in when another category is shown.
TEST_P(DressupAfterFurTest, CategoryShownWhileFursLastPageGrowsShowsOnlyItsOwnItems)
{
    const int k = GetParam();
    open();
    tapCategory(DressupView::kFurCategory);
    tapOn(view->Btn_Wardrobe_Next);
    advanceSeconds(0.3);
    tapOn(view->Btn_Wardrobe_Next);
    // Fur's page 1 had 0.3 s to settle, but its last page gets only two frames. Item 9 matters
    // most: the other categories end at item 8, so a grow still running on it would show a slot
    // beyond their own items.
    advance(2);
    tapOn(category(k));
    advanceSeconds(0.3);
    EXPECT_EQ(view->Current_Category, k);
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{1, 2, 3}));
    nextPage();
    nextPage();
    EXPECT_EQ(itemsOnPage(), (std::vector<int>{7, 8})) << "fur's ninth item stays off the page";
}

INSTANTIATE_TEST_SUITE_P(Categories, DressupAfterFurTest, ::testing::Values(1, 2, 3, 5));

TEST_F(DressupTest, ChoiceStoresTheItemDimsItDressesTheCatAndReactsOnce)
{
    open();
    advanceSeconds(3.5);  // past the greeting
    tapItem(2);
    EXPECT_EQ(outfit(5), 2);
    EXPECT_EQ(RunningLevel, 100);
    EXPECT_EQ(item(2)->getOpacity(), 250);
    EXPECT_EQ(item(1)->getOpacity(), 255);
    SkeletonAnimation* wardrobeCat = view->Hud_Layer->Cat_Skeleton;
    EXPECT_FLOAT_EQ(slotAlpha(wardrobeCat, "Dressup/Eye/2"), 1);
    EXPECT_FLOAT_EQ(slotAlpha(wardrobeCat, "Dressup/Eye/1"), 0);
    EXPECT_EQ(played("Cat_Cloth_View_Happy.mp3"), 1);
    EXPECT_EQ(view->Hud_Layer->Cat_Sound_Id, lastPlayed("Cat_Cloth_View_Happy.mp3"));
    advance();
    EXPECT_EQ(animation(wardrobeCat), "Cloth_View_Happy");

    // Inside the cool-down: dressed and sparkled, no second reaction.
    advanceSeconds(1.0);
    tapItem(3);
    EXPECT_EQ(outfit(5), 3);
    EXPECT_FLOAT_EQ(slotAlpha(wardrobeCat, "Dressup/Eye/3"), 1);
    EXPECT_EQ(played("Cat_Cloth_View_Happy.mp3"), 1);
    advanceSeconds(0.1);
    // Two choices gave two sparkles but only one voice: the cool-down holds back the reaction, not
    // the dressing or the sparkle.
    EXPECT_EQ(played("Sparkle 4.mp3"), 2);

    // After it, a choice reacts again.
    advanceSeconds(GetAnimationDuration(wardrobeCat, "Cloth_View_Happy"));
    tapItem(1);
    EXPECT_EQ(played("Cat_Cloth_View_Happy.mp3"), 2);
}

// The bone a category's sparkle starts from and the offset added to it, measured in the wardrobe's
// space.
struct SparkleCase {
    int category;
    const char* bone;
    Vec2 offset;
};

// A case as a test line names it.
void PrintTo(const SparkleCase& c, std::ostream* os)
{
    *os << "category " << c.category << ", bone " << (c.bone ? c.bone : "null") << ", offset (" << c.offset.x << ", " << c.offset.y << ")";
}

class DressupSparkleTest : public DressupTest, public ::testing::WithParamInterface<SparkleCase> {};

TEST_P(DressupSparkleTest, SparkleBurstsAtTheCategorysPartOfTheCat)
{
    const SparkleCase& c = GetParam();
    open();
    if (c.category != 5)
        tapCategory(c.category);
    advanceSeconds(0.2);
    // Worked out just before the tap, because the bone moves with the cat's animation and a later
    // reading could miss the 0.01 tolerance.
    Vec2 expected = sparklePoint(c.bone, c.offset);
    tapItem(1);
    EXPECT_EQ(outfit(c.category), 1);
    ParticleSetup* burst = view->Burst_Layer;
    EXPECT_EQ(burst->IsPhaseComplete, 0);
    EXPECT_NEAR(burst->BurstPoint.x, expected.x, 0.01);
    EXPECT_NEAR(burst->BurstPoint.y, expected.y, 0.01);
}

// Categories 1 and 4 share a point by the body. Categories 2 and 5 share the eye bone, with 2
// placed 100 higher.
INSTANTIATE_TEST_SUITE_P(Categories, DressupSparkleTest,
                         ::testing::Values(SparkleCase{1, "Body", Vec2(50, 40)},
                                           SparkleCase{2, "eye open shadow", Vec2(0, 100)},
                                           SparkleCase{3, "Tail", Vec2(-50, 40)},
                                           SparkleCase{4, "Body", Vec2(50, 40)},
                                           SparkleCase{5, "eye open shadow", Vec2(0, 0)}));

TEST_F(DressupTest, TheStoredChoiceIsDimmedWhenItsCategoryShowsAndIgnored)
{
    setOutfit(2, 3);
    open();
    tapCategory(2);
    EXPECT_EQ(item(3)->getOpacity(), 250);
    EXPECT_EQ(item(2)->getOpacity(), 255);
    // Item 3 is already the stored choice, so the tap gives no voice and leaves RunningLevel at 0,
    // where a real choice would make it 100.
    tapItem(3);
    EXPECT_EQ(played("Cat_Cloth_View_Happy.mp3"), 0);
    EXPECT_EQ(RunningLevel, 0) << "an ignored tap dresses nothing";
    tapCategory(2);
    EXPECT_EQ(view->Current_Category, 2) << "the category shown is not tappable";
}

// The number stored before opening and the item then expected at opacity 250.
struct BadKeyCase {
    int category;
    int stored;
    int dimmed;  // 0: none
};

// A case as a test line names it.
void PrintTo(const BadKeyCase& c, std::ostream* os)
{
    *os << "category " << c.category << ", stored " << c.stored << ", dimmed " << c.dimmed;
}

class DressupBadKeyTest : public DressupTest, public ::testing::WithParamInterface<BadKeyCase> {};

// A key outside the category's items dims nothing (it used to index past the nine item sprites).
TEST_P(DressupBadKeyTest, OnlyAnItemOfTheCategoryIsDimmed)
{
    const BadKeyCase& c = GetParam();
    setOutfit(c.category, c.stored);
    open();
    // The cases use categories 1 to 4, so this tap always switches; category 5 is up already and
    // would ignore it.
    tapCategory(c.category);
    for (int i = 1; i <= DressupView::kItemSlots; ++i)
        EXPECT_EQ(item(i)->getOpacity(), i == c.dimmed ? 250 : 255) << "item " << i;
    // The buttons keep their first-page look, which shows that the stored number dimmed no sprite
    // outside the items either.
    EXPECT_EQ(view->Btn_Wardrobe_Prev->getOpacity(), 150);
    EXPECT_EQ(view->Btn_Wardrobe_Next->getOpacity(), 255);
    EXPECT_EQ(view->Btn_Wardrobe_Close->getOpacity(), 255);
}

// The values sit around the limits: 9 is an item of category 4 but one past the end of category 1,
// 10 is past every category, and 8 is the last item of category 3. A negative and a very large
// number cover the far ends.
INSTANTIATE_TEST_SUITE_P(Keys, DressupBadKeyTest,
                         ::testing::Values(BadKeyCase{1, 12, 0}, BadKeyCase{1, 9, 0}, BadKeyCase{2, -3, 0},
                                           BadKeyCase{3, 1000000, 0}, BadKeyCase{4, 9, 9}, BadKeyCase{4, 10, 0},
                                           BadKeyCase{3, 8, 8}));

TEST_F(DressupTest, CloseDressesTheRoomsCatsAndRemovesThePopupAfterItsPulse)
{
    open();
    tapCategory(4);
    // Fur and dress reach a cat in different ways: fur item 3 becomes the skin named "3", dress
    // item 2 shows a slot. Choosing both lets the close be checked for each.
    tapItem(3);
    tapCategory(1);
    tapItem(2);
    ASSERT_EQ(RunningLevel, 100);
    // Compared as a difference, since earlier taps may have played the same sound.
    int taps = played("Other button.mp3");
    tapOn(view->Btn_Wardrobe_Close);
    // The global and the room's cats are updated at the press itself; only the popup's removal
    // waits for the pulse.
    EXPECT_EQ(RunningLevel, -1);
    EXPECT_EQ(skinOf(cat), "3");
    EXPECT_FLOAT_EQ(slotAlpha(cat, "Dressup/Dress/2"), 1);
    EXPECT_EQ(skinOf(bedCat), "3");
    EXPECT_EQ(view->Btn_Wardrobe_Close->getTag(), 10);
    tapOn(view->Btn_Wardrobe_Close);
    EXPECT_EQ(played("Other button.mp3"), taps + 1) << "a second press is ignored";
    // Still inside the pulse, so the popup must be there; another 0.1 s reaches its end.
    advanceSeconds(0.1);
    EXPECT_NE(wardrobe(), nullptr);
    advanceSeconds(0.1);
    EXPECT_EQ(wardrobe(), nullptr);
    EXPECT_EQ(CurrentState, "Cloth_View_Idel") << "the mood is left as the wardrobe set it";
}

TEST_F(DressupTest, CloseWithNoFurChosenLeavesTheBedCatsSkin)
{
    settings()->setIntegerForKey("Character_Dressup_Item4", 0);
    open();
    // Set by hand after opening, so that a close which applied the empty fur choice would visibly
    // change the skin.
    bedCat->setSkin("5");
    tapOn(view->Btn_Wardrobe_Close);
    advanceSeconds(0.3);
    EXPECT_EQ(skinOf(bedCat), "5");
    EXPECT_EQ(wardrobe(), nullptr);
}

// The close's pulse runs 0.2 s before the wardrobe goes; an item tapped in it
// used to dress the cat after the room was given the outfit, and leave
// RunningLevel 100 behind (the dirty cat shown clean everywhere).
TEST_F(DressupTest, AnItemTappedWhileTheCloseButtonPulsesIsIgnored)
{
    settings()->setBoolForKey("IsBath", true);
    open();
    advanceSeconds(2.5);
    tapOn(view->Btn_Wardrobe_Close);
    // 0.15 s of the 0.2 s pulse: the wardrobe is closing but still present, which the assertion
    // confirms before the item is tapped.
    advanceSeconds(0.15);
    ASSERT_NE(wardrobe(), nullptr);
    tapItem(2);
    EXPECT_EQ(outfit(5), 0) << "no choice stored";
    EXPECT_EQ(played("Cat_Cloth_View_Happy.mp3"), 0);
    advanceSeconds(0.2);
    ASSERT_EQ(wardrobe(), nullptr);
    EXPECT_EQ(RunningLevel, -1);
}

// A wardrobe that leaves with its room (a need button pressed with the
// wardrobe button) must not keep the cat's dirt hidden in every later room.
TEST_F(DressupTest, LeavingWithTheRoomEndsTheDressingForLaterRooms)
{
    // Makes the cat dirty, which the "Dirt" slot check at the end depends on.
    settings()->setBoolForKey("IsBath", true);
    open();
    tapItem(2);
    ASSERT_EQ(RunningLevel, 100);
    // The close button is never pressed here, so the reset to -1 has to come from the wardrobe
    // leaving with its scene.
    director()->replaceScene(Phase1_BathView::createScene());
    advance(2);
    EXPECT_EQ(RunningLevel, -1);
    director()->replaceScene(KitchenView::createScene());
    advance(2);
    auto* kitchen = topLayer<KitchenView>();
    ASSERT_NE(kitchen, nullptr);
    // The kitchen's cat is built after the reset, so its dirt shows at full alpha; with
    // RunningLevel still at 100 it would look clean.
    EXPECT_FLOAT_EQ(slotAlpha(kitchen->Hud_Layer->Cat_Skeleton, "Dirt"), 1);
}

} // namespace

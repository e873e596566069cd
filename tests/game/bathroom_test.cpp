// The bathroom: its layout, the order a touch is tested in, the six tools,
// the toilet visit, the tub and shower, the shampoo and soap bubbles, the
// small props, the idle timer, and the three ways it used to leave sound,
// banner or input behind.
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "bathroom_fixture.h"
#include "kitchen/FoodSelectionPopup.h"
#include "kitchen/FoodTableView.h"
#include "kitchen/KitchenView.h"
#include "rooms/LivingRoom.h"
#include "pet/Common_DirtView.h"
#include "pet/HintAnimation.h"

namespace {

using bathroom_test::BathroomTest;

// Drives a running bathroom with simulated touches and time, then reads back its sprites, the
// stored settings and the logged sounds. Opening stores the need and runs the scene, so other
// settings the room reads while it is built must be stored before that. Sprite opacity doubles as
// state here: 255 is a prop at rest and 254 one in use or cooling down, so an opacity check is
// often a check of behaviour. The cat's tag works the same way, with 100 for a free cat. Time is
// counted in frames where a limit is tested to the frame, and in seconds elsewhere.
constexpr int kFramesPerSecond = 60;

// ---- layout ------------------------------------------------------------------------------

TEST_F(BathroomTest, BuildsItsPropsAtTheirPlacesWithTheLightOnAndTheCupboardShut)
{
    // Opening gives null when the top layer is not the bathroom, and the lines below read the
    // room's members, so the test must stop here in that case.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(Which_Level, 1);
    struct Place {
        Sprite* sprite;
        Vec2 pos;
        int z;
    };
    // The z orders form layers: the fronts of the toilet and the tub are at 2, so whatever is
    // moved to 1, such as the scrubbing brush or the cat's layer in the tub, is drawn behind them
    // but over the props at 0. The shampoo's x is 62 - 132 = -70, left of the room's own origin.
    const Place places[] = {
        {room->Img_Shampoo, {62.0f - 132, 596}, 0},   {room->Img_Toilet_Front, {265, 366}, 2},
        {room->Img_Flush_Chain, {351, 777}, 0},       {room->Img_Comb, {394, 557}, 0},
        {room->Img_Basin, {504, 385}, 0},             {room->Img_Shower, {883, 588}, 0},
        {room->Img_Dark, {512, 384}, 101},            {room->Img_Tub_Back, {843, 302}, 0},
        {room->Img_Tub_Front, {851, 280}, 2},         {room->Img_Soap, {972, 338}, 2},
        {room->Img_Sink_Brush, {972, 338}, 100},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.sprite->getPosition(), p.pos) << p.sprite->getFileName();
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z) << p.sprite->getFileName();
    }
    EXPECT_EQ(room->Img_Switch->getFileName(), "BathView_Switchon.png");
    EXPECT_EQ(room->Img_Switch->getOpacity(), 255);
    EXPECT_EQ(room->Img_Dark->getOpacity(), 0);
    EXPECT_EQ(room->Img_Cupboard->getOpacity(), 255);
    // The medicine is hidden by its scale, not by its visible flag; at scale 0 its box is empty,
    // so a touch there reaches the cupboard.
    EXPECT_FLOAT_EQ(room->Img_Medicine->getScale(), 0);
    EXPECT_FALSE(room->Img_Towel_Use->isVisible());
    EXPECT_FALSE(room->Img_Sink_Brush->isVisible());
    EXPECT_FLOAT_EQ(room->Img_Tub_Front->getScaleX(), 1.08f);
    EXPECT_FLOAT_EQ(room->Img_Tub_Front->getScaleY(), 1.1f);
    // The position of a node is where its anchor lies, and it turns about that point. With the
    // anchor at the top middle, the chain hangs from (351, 777) and swings from there.
    EXPECT_EQ(room->Img_Flush_Chain->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(room->Img_Shower->getAnchorPoint(), Vec2(0.5f, 0.1f));
    EXPECT_FALSE(room->Prtcl_Shower->isActive());
    EXPECT_FALSE(room->Prtcl_Stink->isActive());
    for (Sprite* drop : room->Img_Drop) {
        // As children of the cat the drops move and scale with it, so they need no placing of
        // their own when it enters or leaves the tub.
        EXPECT_EQ(drop->getParent(), cat);
        EXPECT_FALSE(drop->isVisible());
        EXPECT_EQ(drop->getLocalZOrder(), 100);
    }
    EXPECT_EQ(room->Hud_Layer->getLocalZOrder(), 100);
    EXPECT_EQ(room->Dirt_Layer->getLocalZOrder(), 99);
    EXPECT_EQ(room->Ui_Layer->getLocalZOrder(), 110);
    // The bubble counter starts at 100, and the bubble tests below work out their expected tags
    // from that number.
    EXPECT_EQ(room->Next_Bubble_Tag, 100);
    // Stops the test before the two reads by index; further host calls after the first two are
    // allowed.
    ASSERT_GE(hostCalls.size(), 2u);
    EXPECT_EQ(hostCalls[0], "mainScreenFalse");
    EXPECT_EQ(hostCalls[1], "hideMore");
}

struct HintCase {
    const char* name;
    int need;
    // The value of isVisitedBathroom before the room opens; 0 stands for a first visit.
    int visited;
    bool toiletNeeded;
    float toiletHintScale;
    // Expected for the tub's hint as well, since the basin and the tub both follow the visited
    // flag, while the toilet's hint follows the need.
    float basinHintScale;
};

// A case as a test line names it.
void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class BathroomHints : public BathroomTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(BathroomHints, FirstVisitAndToiletNeedShowTheirHintsAtHalfSize)
{
    const HintCase& c = GetParam();
    // Must be set before opening, because the room reads it while it is built and leaves it at 1,
    // as the last check shows.
    isVisitedBathroom = c.visited;
    open(c.need);
    EXPECT_EQ(room->Is_Toilet_Needed, c.toiletNeeded);
    EXPECT_FLOAT_EQ(room->Hint_Toilet->getScale(), c.toiletHintScale);
    EXPECT_FLOAT_EQ(room->Hint_Basin->getScale(), c.basinHintScale);
    EXPECT_FLOAT_EQ(room->Hint_Tub->getScale(), c.basinHintScale);
    EXPECT_EQ(room->Hint_Basin->Img_Indicator->isFlippedY(), c.visited == 0);
    EXPECT_EQ(isVisitedBathroom, 1);
}

// The four rows keep the two inputs apart: need 1 alone halves the toilet's hint, and a first
// visit alone halves the other two. In the last row neither applies and the scales stay at 1.
INSTANTIATE_TEST_SUITE_P(Bathroom, BathroomHints,
                         ::testing::Values(HintCase{"first_visit_toilet_need", 1, 0, true, 0.5f, 0.5f},
                                           HintCase{"later_visit_toilet_need", 1, 1, true, 0.5f, 1},
                                           HintCase{"first_visit_hungry", 2, 0, false, 1, 0.5f},
                                           HintCase{"later_visit_sick", 0, 1, false, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the order a touch is tested in ---------------------------------------------------------

struct OrderCase {
    const char* name;
    int need;
    // Runs before the room exists, for settings it reads while it is built; null when there is
    // nothing to store.
    std::function<void(BathroomTest&)> before;
    // Runs one second after the room has opened, with an empty sound log.
    std::function<void(BathroomTest&)> touch;
    std::function<void(BathroomTest&)> check;
};

// A case as a test line names it.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class BathroomTouchOrder : public BathroomTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(BathroomTouchOrder, EarlierTestsDecideTheTouch)
{
    const OrderCase& c = GetParam();
    if (c.before)
        c.before(*this);
    ASSERT_NE(open(c.need), nullptr);
    advanceSeconds(1.0);
    // Sounds made while the room opened are dropped, so a check that nothing was played looks only
    // at what the touch caused.
    audioLog().clear();
    c.touch(*this);
    c.check(*this);
}

Touch* touchAt(const Vec2& window)
{
    // Makes a touch for calling the room's handler directly, which shows the handler's return
    // value; a tap sent through the window does not. The touch is autoreleased, so it must be used
    // before the pool is next emptied and must not be kept. No other finger in these tests has the
    // id 7.
    auto* touch = new Touch();
    touch->autorelease();
    touch->setTouchInfo(7, window, Director::getInstance()->getOpenGLView()->convertGLToView(window));
    return touch;
}

// The lambdas reach the room only through the fixture's public helpers and members. The later
// cases place sprites or set an opacity by hand to reach a state directly, without playing through
// the touches that lead to it.
const OrderCase kOrderCases[] = {
    {"smudge_over_the_flush_chain_is_cleaned_and_the_chain_not_pulled", 1,
     [](BathroomTest& t) { t.settings()->setBoolForKey("IsDayChangedLevel11", true); },
     [](BathroomTest& t) { t.tapRoom(Vec2(351, 700)); },
     [](BathroomTest& t) {
         // The flag stored before opening puts a smudge over the chain. One tap clears the smudge
         // and the flag, while the chain stays at rest and silent, so the touch went no further
         // than the first match. Reading with a default of true makes a missing key fail the
         // check, so false must really have been stored.
         auto& s = t;
         EXPECT_FALSE(s.room->Dirt_Layer->Img_Dirt[0]->isVisible());
         EXPECT_FALSE(s.settings()->getBoolForKey("IsDayChangedLevel11", true));
         EXPECT_EQ(s.audioLog().effectsPlayed("Toilet Flush.mp3"), 0);
         EXPECT_EQ(s.room->Img_Flush_Chain->getOpacity(), 255);
     }},
    {"open_hand_wash_the_room_claims_no_touch", 1, nullptr,
     [](BathroomTest& t) {
         // The tap on the basin has to open the hand wash first, or the refused touch would prove
         // nothing. A failing ASSERT leaves only this lambda; the case's check still runs.
         auto& s = t;
         s.tapRoom(Vec2(504, 430));
         ASSERT_NE(s.handWash(), nullptr);
         Touch* touch = touchAt(s.at(s.room->Img_Switch));
         EXPECT_FALSE(s.room->onTouchesBegan(touch, nullptr));
     },
     [](BathroomTest& t) {
         auto& s = t;
         EXPECT_EQ(s.room->Img_Switch->getOpacity(), 255) << "the light stays on";
         EXPECT_TRUE(s.room->Is_HandWash_Open);
     }},
    {"comb_over_soap_picks_up_the_comb_only", 1,
     nullptr,
     [](BathroomTest& t) {
         // Moves the soap onto the comb's spot, so that both lie under the same touch and the
         // order of the tests decides.
         auto& s = t;
         s.room->Img_Soap->setPosition(Vec2(394, 500));
         s.downRoom(Vec2(394, 500));
     },
     [](BathroomTest& t) {
         auto& s = t;
         EXPECT_EQ(s.room->Held_Tool, Phase1_BathView::kComb);
         EXPECT_EQ(s.room->Img_Soap->getLocalZOrder(), 2) << "the soap stays put";
         EXPECT_EQ(s.room->Img_Comb->getLocalZOrder(), 101);
     }},
    {"basin_under_the_cat_opens_no_hand_wash", 1,
     nullptr,
     [](BathroomTest& t) {
         // The cat's position is at its feet, so standing at (504, 300) its body covers the
         // basin's centre, 85 units higher.
         auto& s = t;
         s.cat->setPosition(Vec2(504, 300));
         s.tapRoom(Vec2(504, 385));
     },
     [](BathroomTest& t) {
         auto& s = t;
         EXPECT_EQ(s.handWash(), nullptr);
         EXPECT_FALSE(s.room->Is_HandWash_Open);
     }},
    {"medicine_at_scale_0_is_not_hit_the_cupboard_behind_it_opens", 1, nullptr,
     [](BathroomTest& t) { t.tapRoom(Vec2(701, 709)); },
     [](BathroomTest& t) {
         // The tap opened the cupboard, and no shelf was scheduled. Waiting 1.5 s goes past the 1
         // s delay after which a tap on the medicine would have brought up the shelf.
         auto& s = t;
         EXPECT_EQ(s.room->Img_Cupboard->getOpacity(), 254);
         EXPECT_FALSE(s.room->isScheduled(schedule_selector(Phase1_BathView::ShowTable)));
         s.advanceSeconds(1.5);
         EXPECT_EQ(s.findByType<FoodSelectionPopup>(s.room), nullptr) << "no shelf";
     }},
    {"cupboard_does_nothing_while_the_cat_is_in_the_tub", 2, nullptr,
     [](BathroomTest& t) {
         // The opacity of the tub's back is what tells the room that the cat is bathing, so
         // setting it to 254 is enough and the cat need not be carried there.
         auto& s = t;
         s.room->Img_Tub_Back->setOpacity(254);
         s.tapRoom(s.room->Img_Cupboard->getPosition());
     },
     [](BathroomTest& t) {
         auto& s = t;
         EXPECT_EQ(s.room->Img_Cupboard->getOpacity(), 255);
         EXPECT_EQ(s.audioLog().effectsPlayed("Tap Button.mp3"), 0);
     }},
    {"while_the_hospital_button_pulses_nothing_acts_but_the_end_runs_the_drop_tests", 1, nullptr,
     [](BathroomTest& t) {
         // The first tap starts the hospital button's pulse. The cat is then put on the toilet by
         // hand, so that the end of the next tap finds it there with the toilet still needed.
         auto& s = t;
         s.tapRoom(s.room->Ui_Layer->Btn_Hospital->getPosition());
         s.cat->setPosition(s.room->Img_Toilet_Front->getPosition());
         s.tapRoom(s.room->Img_Switch->getPosition());
     },
     [](BathroomTest& t) {
         // The two halves of the second tap are treated differently: its start is ignored, so the
         // light stays on, but its end still looks at where the cat stands and begins the toilet
         // visit, which gives the tag 101.
         auto& s = t;
         EXPECT_EQ(s.room->Img_Switch->getOpacity(), 255) << "the light did not switch";
         EXPECT_EQ(s.cat->getTag(), 101) << "the cat was set on the toilet";
         EXPECT_FALSE(s.inputOn());
     }},
};

INSTANTIATE_TEST_SUITE_P(Bathroom, BathroomTouchOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the six tools -------------------------------------------------------------------------

struct ToolCase {
    const char* name;
    Phase1_BathView::Tool tool;
    // Pointers to members, because the table is built before a room exists; the test applies such
    // a pointer to the open room with ->*.
    Sprite* Phase1_BathView::*grab;     // what the finger touches
    // The same sprite as the one touched, except for the towel and the sink brush, where a second,
    // hidden sprite is shown in the hand and the touched one stays in place.
    Sprite* Phase1_BathView::*carried;  // what it carries
    Vec2 grabPoint;
    // Not used for the shower, whose position is limited and worked out in the test.
    Vec2 carryOffset;  // from the touch while the finger moves
    // The z order the tool has to get back once it is home; only the soap rests at 2.
    int homeZ;
};

// A case as a test line names it.
void PrintTo(const ToolCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

const ToolCase kTools[] = {
    {"toilet_brush", Phase1_BathView::kToiletBrush, &Phase1_BathView::Img_Toilet_Brush,
     &Phase1_BathView::Img_Toilet_Brush, {146, 400}, {0, 0}, 0},
    {"comb", Phase1_BathView::kComb, &Phase1_BathView::Img_Comb, &Phase1_BathView::Img_Comb, {394, 500}, {-80, 40}, 0},
    {"soap", Phase1_BathView::kSoap, &Phase1_BathView::Img_Soap, &Phase1_BathView::Img_Soap, {972, 338}, {0, 40}, 2},
    {"towel", Phase1_BathView::kTowel, &Phase1_BathView::Img_Towel, &Phase1_BathView::Img_Towel_Use, {639, 485},
     {0, 80}, 0},
    {"sink_brush", Phase1_BathView::kSinkBrush, &Phase1_BathView::Img_Sink_Item, &Phase1_BathView::Img_Sink_Brush,
     {443, 494}, {-40, -40}, 0},
    {"shower", Phase1_BathView::kShower, &Phase1_BathView::Img_Shower, &Phase1_BathView::Img_Shower, {883, 650},
     {0, 0}, 0},
};

class BathroomTools : public BathroomTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(BathroomTools, PickUpCarryAndReleaseHomeWithAShortInputLock)
{
    const ToolCase& c = GetParam();
    open(2);
    advanceSeconds(1.0);
    Sprite* carried = room->*c.carried;
    // The sink brush starts hidden at a place of its own, (972, 338), and goes home to the item it
    // is taken from, so its home cannot be read from the carried sprite as with the other tools.
    const Vec2 home = c.tool == Phase1_BathView::kSinkBrush ? room->Img_Sink_Item->getPosition()
                                                             : carried->getPosition();
    downRoom(c.grabPoint);
    ASSERT_EQ(room->Held_Tool, c.tool);
    EXPECT_EQ(room->Tool_Home_Pos, home);
    EXPECT_TRUE(carried->isVisible());
    // Well away from the cat, the toilet and the tub.
    const Vec2 to(600, 600);
    moveRoom(to);
    // The shower may not go left of x 730, so a finger at 600 leaves it there with the finger's y.
    // The others follow with their offset: the comb, for example, goes to (600 - 80, 600 + 40) =
    // (520, 640).
    const Vec2 expected = c.tool == Phase1_BathView::kShower ? Vec2(730, 600) : to + c.carryOffset;
    EXPECT_EQ(carried->getPosition(), expected);

    upRoom(to);
    EXPECT_EQ(room->Held_Tool, Phase1_BathView::kNoTool);
    EXPECT_FALSE(inputOn()) << "released: input off";
    // The top bar is locked too: a need button does not answer.
    tapRoom(room->Ui_Layer->Btn_Need[1]->getPosition(), 1);
    // The target stays 0 because the tap, made by a second finger, came while input was off and
    // chose no room.
    EXPECT_EQ(room->Ui_Layer->Navigation_Target, 0);

    // 0.3 s is 18 frames; 16 pass here and the next one ends the lock, so the check is exact to
    // the frame.
    advance(int(0.3 * kFramesPerSecond) - 2);
    EXPECT_FALSE(inputOn()) << "still locked a frame before 0.3 s";
    advance(1);
    EXPECT_TRUE(inputOn()) << "0.3 s after the release";
    EXPECT_EQ(carried->getPosition(), home);
    EXPECT_EQ(carried->getLocalZOrder(), c.homeZ);
}

INSTANTIATE_TEST_SUITE_P(Bathroom, BathroomTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathroomTest, ToolsInTheHandShowTheirInUseImagesAndPutBackTheirRestingOnes)
{
    // Need 2 keeps the toilet out of play: with it the room opens with the toilet not needed, so
    // the tools can be tried without starting a visit.
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(394, 500));
    EXPECT_EQ(room->Img_Comb->getFileName(), "BathView_combUse.png");
    upRoom(Vec2(394, 500));
    // The comb gets its resting image back at the release, while it is still on its way home; the
    // towel and the sink brush are checked once they have arrived.
    EXPECT_EQ(room->Img_Comb->getFileName(), "BathView_brush.png");
    // Outlasts the 0.3 s input lock of the release; without the wait the next pick-up would be
    // ignored.
    advanceSeconds(0.4);

    downRoom(Vec2(639, 485));
    EXPECT_EQ(room->Img_Towel->getFileName(), "BathView_towel-empty.png");
    upRoom(Vec2(639, 485));
    advanceSeconds(0.4);
    EXPECT_FALSE(room->Img_Towel_Use->isVisible());
    EXPECT_EQ(room->Img_Towel->getFileName(), "BathView_tub_towel.png");

    downRoom(Vec2(443, 494));
    EXPECT_EQ(room->Img_Sink_Item->getFileName(), "BathView_Sink-Brush.png");
    upRoom(Vec2(443, 494));
    advanceSeconds(0.4);
    EXPECT_FALSE(room->Img_Sink_Brush->isVisible());
    EXPECT_EQ(room->Img_Sink_Item->getFileName(), "BathView_wash_item.png");
}

TEST_F(BathroomTest, ACancelledTouchTakesTheToolHomeAndLocksInputLikeARelease)
{
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(394, 500));
    moveRoom(Vec2(600, 600));
    // A cancel comes in place of a touch end, so the room has to do the same clean-up for it, or
    // the comb would stay in the air and count as held.
    touchCancel(at(Vec2(600, 600)));
    EXPECT_EQ(room->Held_Tool, Phase1_BathView::kNoTool);
    EXPECT_FALSE(inputOn());
    advanceSeconds(0.4);
    EXPECT_EQ(room->Img_Comb->getPosition(), Vec2(394, 557));
}

TEST_F(BathroomTest, ToiletBrushScrubsBehindTheBowlsFrontWithASoundAtMostEverySecond)
{
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(146, 400));
    moveRoom(Vec2(180, 420));
    // Over the bowl x is kept from 230 to 290 and y is fixed at the toilet's 366 + 90 = 456,
    // whatever the finger's height. Fingers at 180, 350 and 250 therefore give 230, 290 and 250.
    EXPECT_EQ(room->Img_Toilet_Brush->getPosition(), Vec2(230, 366 + 90)) << "left of 210 is held at 230";
    // One below the bowl's front, which is at 2, so the front covers the brush's lower part.
    EXPECT_EQ(room->Img_Toilet_Brush->getLocalZOrder(), 1);
    moveRoom(Vec2(350, 420));
    EXPECT_EQ(room->Img_Toilet_Brush->getPosition(), Vec2(290, 456));
    moveRoom(Vec2(250, 420));
    EXPECT_EQ(room->Img_Toilet_Brush->getPosition(), Vec2(250, 456));
    // Three moves in quick succession give one sound; the next is allowed after a second.
    EXPECT_EQ(audioLog().effectsPlayed("Toilet Cleaning Brush.mp3"), 1);
    advanceSeconds(1.0);
    moveRoom(Vec2(260, 420));
    EXPECT_EQ(audioLog().effectsPlayed("Toilet Cleaning Brush.mp3"), 2);
}

TEST_F(BathroomTest, CombWorksOnlyOnTheCatsRightHalfWithAFifthOfASecondBetweenStrokes)
{
    open(2);
    advanceSeconds(1.0);
    // The cat's position is the middle of its feet, so an x offset below 0 is its left half and
    // +150 is up on its body.
    const Vec2 c = cat->getPosition();
    downRoom(Vec2(394, 500));
    moveRoom(c + Vec2(-40, 150));
    EXPECT_EQ(audioLog().effectsPlayed("Towel.mp3"), 0) << "left half";
    moveRoom(c + Vec2(40, 150));
    EXPECT_EQ(audioLog().effectsPlayed("Towel.mp3"), 1);
    // The comb's opacity is its cooldown flag: while it is 254, the stroke at +45 makes no sound,
    // and 0.2 s later the one at +50 does.
    EXPECT_EQ(room->Img_Comb->getOpacity(), 254);
    moveRoom(c + Vec2(45, 150));
    EXPECT_EQ(audioLog().effectsPlayed("Towel.mp3"), 1) << "cooling down";
    advanceSeconds(0.2);
    moveRoom(c + Vec2(50, 150));
    EXPECT_EQ(audioLog().effectsPlayed("Towel.mp3"), 2);
}

// ---- the toilet ------------------------------------------------------------------------------

float visitSeconds(HUDLayer* hud)
{
    // Adds up the lengths of the playing animation and those queued after it on track 1. It gives
    // the whole visit only when called just after the visit has started: entries that have
    // finished are no longer in the chain, and before the start the queue is not filled. An empty
    // track gives 0.
    SkeletonAnimation* cat = hud->Cat_Skeleton;
    float seconds = 0;
    for (TrackEntry* entry = cat->getCurrent(1); entry; entry = entry->getNext())
        seconds += hud->getAnimationDuration(entry->getAnimation()->getName());
    return seconds;
}

TEST_F(BathroomTest, CatSetOnTheToiletUsesItMovesTheNeedOnAndFillsTheMetersAfterTheVisit)
{
    open(1);
    advanceSeconds(1.0);
    const Vec2 home = cat->getPosition();
    dragCatTo(room->Img_Toilet_Front->getPosition());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(cat->getTag(), 101);
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_FALSE(room->Is_Toilet_Needed);
    // The hint is not removed but moved far outside the room, so its pointer stays valid.
    EXPECT_EQ(room->Hint_Toilet->getPosition(), Vec2(100000, 100000));

    // 17 of the 18 frames of 0.3 s pass with the need unchanged; the next frame starts the visit
    // and stores need 2.
    advance(int(0.3 * kFramesPerSecond) - 1);
    EXPECT_EQ(need(), 1);
    advance(1);
    EXPECT_EQ(need(), 2) << "the need moves on as the visit starts, 0.3 s after the drop";
    EXPECT_TRUE(room->Is_Toilet_Used);
    EXPECT_EQ(cat->getPosition(), Vec2(295, 386));
    EXPECT_FLOAT_EQ(cat->getScale(), 0.3f);
    const float seconds = visitSeconds(room->Hud_Layer);
    // Longer than the fixed 2 s of a visit without animations, so this test cannot pass on that
    // fallback length by accident.
    EXPECT_GT(seconds, 2.0f);
    EXPECT_EQ(cat->getCurrent(1)->getAnimation()->getName(), "Toilet_Idle_EB");

    // Rounded to the nearest frame, because a cut-off fraction would put the checks around the end
    // one frame early.
    const int visitFrames = int(std::lround(seconds * kFramesPerSecond));
    // Stops two frames short of the end and then runs three, which leaves one frame of tolerance
    // on either side while still showing that the meters do not fill during the visit.
    advance(visitFrames - 2);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("SubProgress1"), 0);
    EXPECT_FALSE(inputOn()) << "every touch is ignored during the visit";
    advance(3);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("SubProgress1"), 20);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("MainProgress"), 20);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(cat->getPosition(), home);
    EXPECT_FLOAT_EQ(cat->getScale(), 0.4f);
    EXPECT_EQ(cat->getTag(), 100);
    EXPECT_EQ(cat->getOpacity(), 255);
    // The stink goes on after the visit; it is the flush that stops it.
    EXPECT_TRUE(room->Prtcl_Stink->isActive());
}

TEST_F(BathroomTest, VisitLastsTwoSecondsWhenTheCatHasNoToiletAnimations)
{
    // The placeholder cat without any of the visit's animations, found before the real one.
    std::ifstream in(std::string(PLUMTUFT_GENERATED_ASSETS) + "/Cat.json");
    ASSERT_TRUE(in.good());
    nlohmann::json skeleton = nlohmann::json::parse(in);
    // Erasing makes the iterator invalid and returns the next one, so the loop steps forward by
    // itself only when nothing was erased.
    for (auto it = skeleton["animations"].begin(); it != skeleton["animations"].end();) {
        if (it.key().rfind("Toilet", 0) == 0)
            it = skeleton["animations"].erase(it);
        else
            ++it;
    }
    std::ofstream(writableDir() + "/Cat.json") << skeleton.dump();
    // The second argument puts the folder at the front of the search order, so the trimmed
    // skeleton is found before the usual one.
    FileUtils::getInstance()->addSearchPath(writableDir(), true);
    // Paths that were already looked up are cached; without this the old Cat.json could still be
    // used.
    FileUtils::getInstance()->purgeCachedEntries();

    open(1);
    // Confirms the set-up: length 0 means that the animation is gone and that the fallback is what
    // gets measured.
    ASSERT_FLOAT_EQ(room->Hud_Layer->getAnimationDuration("Toilet_Idle_EB"), 0);
    advanceSeconds(1.0);
    dragCatTo(room->Img_Toilet_Front->getPosition());
    advanceSeconds(0.3);
    EXPECT_EQ(need(), 2);
    // 118 frames and then 3 more surround the 120 frames of a 2 s visit.
    advance(2 * kFramesPerSecond - 2);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("SubProgress1"), 0);
    advance(3);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("SubProgress1"), 20);
    EXPECT_TRUE(inputOn());
}

TEST_F(BathroomTest, CatThatDoesNotNeedTheToiletIsNotSetOnIt)
{
    open(2);
    advanceSeconds(1.0);
    dragCatTo(room->Img_Toilet_Front->getPosition());
    // Goes past the 0.3 s after which a visit would have started, so the unchanged tag, need and
    // flag show that none was pending.
    advanceSeconds(0.5);
    EXPECT_EQ(cat->getTag(), 100);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(need(), 2);
    EXPECT_FALSE(room->Is_Toilet_Used);
}

TEST_F(BathroomTest, NeedThatBecomesToiletDuringTheVisitDoesNotOpenTheToilet)
{
    open(2);
    // Changes only the stored value after the room has opened. The drop is judged by what the room
    // found at its opening, so the toilet stays closed although the stored need is now 1.
    setNeed(1);
    advanceSeconds(1.0);
    dragCatTo(room->Img_Toilet_Front->getPosition());
    advanceSeconds(0.5);
    EXPECT_EQ(cat->getTag(), 100);
    EXPECT_EQ(need(), 1);
}

TEST_F(BathroomTest, FlushWithoutUseSwingsAndSoundsButTheCatDoesNotReact)
{
    open(2);
    advanceSeconds(1.0);
    tapRoom(Vec2(351, 700));
    EXPECT_EQ(audioLog().effectsPlayed("Toilet Flush.mp3"), 1);
    EXPECT_EQ(room->Img_Flush_Chain->getOpacity(), 254);
    EXPECT_NE(cat->getOpacity(), 254) << "no reaction";
    // The chain's cooldown is 1.2 s: this second pull comes after about 1.0 s and is ignored, and
    // a further 0.3 s makes about 1.3 s, when the chain is at rest again.
    advanceSeconds(1.0);
    tapRoom(Vec2(351, 700));
    EXPECT_EQ(audioLog().effectsPlayed("Toilet Flush.mp3"), 1) << "a second pull within 1.2 s is ignored";
    advanceSeconds(0.3);
    EXPECT_EQ(room->Img_Flush_Chain->getOpacity(), 255);
    EXPECT_EQ(room->Img_Flush_Chain->getPosition(), Vec2(351, 777)) << "the swing ends where it began";
    tapRoom(Vec2(351, 700));
    EXPECT_EQ(audioLog().effectsPlayed("Toilet Flush.mp3"), 2);
}

TEST_F(BathroomTest, FlushAfterTheVisitStopsTheStinkAndMakesTheCatHappyOnce)
{
    open(1);
    advanceSeconds(1.0);
    dragCatTo(room->Img_Toilet_Front->getPosition());
    // Just past the 0.3 s start, so the visit's animations are queued when the next line measures
    // them; the extra 0.1 s there carries the test beyond the end.
    advanceSeconds(0.35);
    advanceSeconds(visitSeconds(room->Hud_Layer) + 0.1);
    ASSERT_TRUE(inputOn());
    tapRoom(Vec2(351, 700));
    EXPECT_FALSE(room->Is_Toilet_Used);
    EXPECT_FALSE(room->Prtcl_Stink->isActive());
    // The reaction is read one frame after the tap, once the cat's new animation is on the track.
    advance();
    EXPECT_EQ(cat->getCurrent(1)->getAnimation()->getName(), "Happy_1");
    // Waits out the chain's 1.2 s, so that the second flush is accepted and the missing reaction
    // is not just an ignored tap.
    advanceSeconds(1.3);
    // Empties the tracks, so that an animation found below could only come from the second flush.
    cat->clearTracks();
    tapRoom(Vec2(351, 700));
    advance();
    EXPECT_EQ(cat->getCurrent(1), nullptr) << "the second flush gives no reaction";
}

// ---- the tub and the shower ------------------------------------------------------------------

struct TubCase {
    const char* name;
    int need;
    // Written into the room after it has opened, so that the room's flag can be tested apart from
    // the stored need.
    bool toiletStillNeeded;
    bool tubOccupied;
    // 100 is a free cat and 10 one that is busy, as when it stands at the table.
    int catTag;
    bool enters;
};

// A case as a test line names it.
void PrintTo(const TubCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class BathroomTubGate : public BathroomTest, public ::testing::WithParamInterface<TubCase> {};

TEST_P(BathroomTubGate, CatSetInTheTubEntersOnlyPastTheToiletNeed)
{
    const TubCase& c = GetParam();
    open(c.need);
    advanceSeconds(1.0);
    room->Is_Toilet_Needed = c.toiletStillNeeded;
    if (c.tubOccupied)
        room->Img_Tub_Back->setOpacity(254);
    cat->setTag(c.catTag);
    // The cat is put in place directly, so the tap on the next line, well away from it, only
    // supplies the touch end at which the room looks for a cat over the tub.
    cat->setPosition(room->Img_Tub_Back->getPosition());
    tapRoom(Vec2(600, 250));
    // The cat's layer tells where it is: 1 puts it between the tub's back at 0 and its front at 2,
    // and 100 is its usual place over the room.
    EXPECT_EQ(room->Hud_Layer->getLocalZOrder(), c.enters ? 1 : 100);
    if (!c.enters)
        return;
    EXPECT_EQ(room->Img_Tub_Back->getOpacity(), 254);
    EXPECT_EQ(cat->getPosition(), Vec2(870, 250));
    EXPECT_FLOAT_EQ(cat->getScale(), 0.3f);
    EXPECT_EQ(room->Hud_Layer->Img_Popup->getOpacity(), 254) << "the bubble is silenced";
    EXPECT_EQ(CurrentState, "Cloth_View_Idel");
    EXPECT_EQ(room->Hint_Tub->getPosition(), Vec2(100000, 100000));
    EXPECT_FLOAT_EQ(cat->findSlot("Dressup/Eye/1")->getColor().a, 1);
}

// The hungry cat is the one that gets in. Each of the last three rows changes a single condition
// from it: the toilet flag, the occupied tub, or the cat's tag. A failing row therefore names the
// condition that was not respected.
INSTANTIATE_TEST_SUITE_P(
    Bathroom, BathroomTubGate,
    ::testing::Values(TubCase{"sick", 0, false, false, 100, false}, TubCase{"toilet_need", 1, true, false, 100, false},
                      TubCase{"hungry", 2, false, false, 100, true},
                      TubCase{"toilet_still_needed", 2, true, false, 100, false},
                      TubCase{"tub_occupied", 2, false, true, 100, false},
                      TubCase{"cat_busy", 2, false, false, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

class BathroomTub : public BathroomTest {
protected:
    // Opens the room with need 2, so that the toilet does not bar the way, and drags the cat into
    // the tub. The ASSERT returns only from this helper, so after a failure the calling test goes
    // on.
    void openWithCatInTub(bool dirty)
    {
        // True means that the cat is dirty and false that it is washed. It is stored before
        // opening so that the room builds the cat with the right dirt.
        settings()->setBoolForKey("IsBath", dirty);
        open(2);
        advanceSeconds(1.0);
        dragCatTo(room->Img_Tub_Back->getPosition());
        ASSERT_EQ(room->Img_Tub_Back->getOpacity(), 254);
        advanceSeconds(0.4);
    }
};

TEST_F(BathroomTub, ShowerIsHeldRightOfTheTubAndAboveItsRim)
{
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(883, 650));
    moveRoom(Vec2(500, 300));
    // The finger at (500, 300) lies beyond both limits, so the shower stays at x 730 and y 475;
    // the spray comes from 20 units below it.
    EXPECT_EQ(room->Img_Shower->getPosition(), Vec2(730, 475));
    EXPECT_EQ(room->Prtcl_Shower->getPosition(), Vec2(730, 455));
    EXPECT_TRUE(room->Prtcl_Shower->isActive());
    EXPECT_EQ(room->Img_Shower->getLocalZOrder(), 1);
    EXPECT_EQ(loopsOf("Shower.mp3").size(), 1u);
    upRoom(Vec2(500, 300));
    EXPECT_TRUE(loopsOf("Shower.mp3").empty()) << "the loop stops at the touch end";
    EXPECT_FALSE(room->Prtcl_Shower->isActive());
}

TEST_F(BathroomTub, TenShowerMovesWashADirtyCatCleanAndTheDropsFall)
{
    openWithCatInTub(true);
    EXPECT_FLOAT_EQ(dirtAlpha(), 1);
    downRoom(Vec2(883, 650));
    // x 870 is where the cat sits, and the heights from 601 to 609 are above the shower's lower
    // limit of 475, so the shower follows the finger without being held back. Each move counts as
    // one step of washing.
    for (int move = 1; move <= 9; ++move)
        moveRoom(Vec2(870, 600 + move));
    EXPECT_GT(dirtAlpha(), 0);
    EXPECT_TRUE(settings()->getBoolForKey("IsBath"));
    EXPECT_FALSE(room->Img_Drop[0]->isVisible());
    moveRoom(Vec2(870, 610));
    EXPECT_FLOAT_EQ(dirtAlpha(), 0) << "clean at the tenth move";
    // The default of true makes a missing key fail, so the room must have stored false.
    EXPECT_FALSE(settings()->getBoolForKey("IsBath", true));
    for (Sprite* drop : room->Img_Drop)
        EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(cat->getCurrent(1)->getAnimation()->getName(), "Bath_Enjoy_3");

    // Puts the stored value back by hand to show that a further move on a clean cat writes it
    // again.
    settings()->setBoolForKey("IsBath", true);
    moveRoom(Vec2(870, 611));
    EXPECT_FALSE(settings()->getBoolForKey("IsBath", true)) << "written false at every move on a clean cat";
}

TEST_F(BathroomTub, ShowerOverTheTubWithNoCatOnlySprays)
{
    settings()->setBoolForKey("IsBath", true);
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(883, 650));
    // Two moves more than a wash takes, so the flag would have changed if an empty tub counted.
    for (int move = 1; move <= 12; ++move)
        moveRoom(Vec2(870, 600 + move));
    EXPECT_TRUE(settings()->getBoolForKey("IsBath"));
}

TEST_F(BathroomTub, TouchOnTheCatInTheTubTakesItOutKeepingItsTubSizeAndHidingTheDrops)
{
    openWithCatInTub(false);
    downRoom(Vec2(883, 650));
    moveRoom(Vec2(870, 601));
    upRoom(Vec2(870, 601));
    advanceSeconds(4.0);  // the cat enjoys the shower, then is free to be taken up
    ASSERT_TRUE(room->Img_Drop[0]->isVisible());
    const Vec2 onCat = cat->getPosition() + Vec2(0, 60);
    downRoom(onCat);
    EXPECT_EQ(room->Hud_Layer->getLocalZOrder(), 100);
    EXPECT_EQ(room->Img_Tub_Back->getOpacity(), 255);
    // Taking the cat up does not give it back its usual 0.4; the tub's 0.3 stays while it is
    // carried.
    EXPECT_FLOAT_EQ(cat->getScale(), 0.3f);
    for (Sprite* drop : room->Img_Drop)
        EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(logCount("MultiTAP....."), 1);
    // Let go where it is, the cat drops back into the tub; carried out, it stays out.
    moveRoom(onCat + Vec2(-10, 30));
    moveRoom(Vec2(500, 250));
    upRoom(Vec2(500, 250));
    EXPECT_EQ(room->Img_Tub_Back->getOpacity(), 255);
    EXPECT_EQ(room->Hud_Layer->getLocalZOrder(), 100);
}

TEST_F(BathroomTub, TouchEndBelowTheTubPutsTheCatOnTheFloorAndLeavesTheDrops)
{
    openWithCatInTub(false);
    downRoom(Vec2(883, 650));
    moveRoom(Vec2(870, 601));
    // The finger still holds the shower, not the cat. Letting go at this height, below the tub, is
    // what makes the room set the cat down on the floor at the finger's x.
    moveRoom(Vec2(700, 150));
    upRoom(Vec2(700, 150));
    EXPECT_EQ(room->Hud_Layer->getLocalZOrder(), 100);
    EXPECT_EQ(room->Img_Tub_Back->getOpacity(), 255);
    // Unlike a cat taken out by the finger, this one is back at its usual size at once, and its
    // drops stay visible.
    EXPECT_FLOAT_EQ(cat->getScale(), 0.4f);
    EXPECT_EQ(cat->getPosition(), Vec2(700, room->Hud_Layer->Floor_Y));
    EXPECT_TRUE(room->Img_Drop[0]->isVisible());
    EXPECT_EQ(room->Hud_Layer->Img_Popup->getOpacity(), 254) << "the bubble stays silent for the visit";
}

TEST_F(BathroomTub, WashingShortOfCleanIsLostWhenTheCatLeavesTheTub)
{
    openWithCatInTub(true);
    downRoom(Vec2(883, 650));
    // Four of the ten moves needed. The fading dirt is not stored on the way, so leaving the tub
    // brings it back to full and the flag still says dirty.
    for (int move = 1; move <= 4; ++move)
        moveRoom(Vec2(870, 600 + move));
    moveRoom(Vec2(700, 150));
    upRoom(Vec2(700, 150));
    EXPECT_FLOAT_EQ(dirtAlpha(), 1);
    EXPECT_TRUE(settings()->getBoolForKey("IsBath"));
}

// ---- bubbles ---------------------------------------------------------------------------------

TEST_F(BathroomTest, ShampooPressBlowsNineteenToTwentyFourBubblesWithFreshTagsEveryTwoSeconds)
{
    open(2);
    advanceSeconds(1.0);
    std::set<int> tags;
    int next = 100;
    for (int press = 0; press < 6; ++press) {
        // A fixed seed for each press, 11 to 16, makes the random number of bubbles the same on
        // every run.
        seed(uint64_t(press) + 11);
        const int before = room->Next_Bubble_Tag;
        EXPECT_EQ(before, next);
        tapRoom(room->Img_Shampoo->getPosition());
        // Tags are handed out one after another, so the counter's growth is the number of bubbles
        // made, even if some have already gone.
        const int made = room->Next_Bubble_Tag - before;
        EXPECT_GE(made, 19);
        EXPECT_LE(made, 24);
        for (Sprite* bubble : shampooBubbles())
            tags.insert(bubble->getTag());
        EXPECT_EQ(room->Img_Shampoo->getFileName(), "BathView_Bottle-press.png");
        // 1.9 s and then another 0.15 s lie on either side of the 2 s cooldown: the tap between
        // them makes no bubble, and afterwards the bottle's resting image is back.
        advanceSeconds(1.9);
        tapRoom(room->Img_Shampoo->getPosition());
        EXPECT_EQ(room->Next_Bubble_Tag, before + made) << "pressed again within 2 s";
        advanceSeconds(0.15);
        EXPECT_EQ(room->Img_Shampoo->getFileName(), "BathView_bottle.png");
        next = room->Next_Bubble_Tag;
    }
    // A set keeps a repeated tag once, so its size equals the counter's growth only if no tag was
    // used twice.
    EXPECT_EQ(int(tags.size()), next - 100) << "every tag given once";
}

TEST_F(BathroomTest, TapPopsTheFirstShownBubbleUnderTheFingerInTagOrder)
{
    open(2);
    advanceSeconds(1.0);
    tapRoom(room->Img_Shampoo->getPosition());
    advanceSeconds(2.5);
    Sprite* target = nullptr;
    // Picks the shown bubble with the lowest tag that is more than 10 wide, so that its middle is
    // a usable point to tap.
    for (Sprite* bubble : shampooBubbles()) {
        Rect box = bubble->getBoundingBox();
        if (bubble->isVisible() && box.size.width > 10 && (!target || bubble->getTag() < target->getTag()))
            target = bubble;
    }
    ASSERT_NE(target, nullptr);
    const Rect box = target->getBoundingBox();
    const Vec2 point(box.getMidX(), box.getMidY());
    // Worked out again for the chosen point, because a small bubble passed over above may have a
    // lower tag and lie under the same point; that one has to pop first.
    int expected = -1;
    for (Sprite* bubble : shampooBubbles())
        if (bubble->isVisible() && boxHoldsPoint(bubble->getBoundingBox(), point) &&
            (expected < 0 || bubble->getTag() < expected))
            expected = bubble->getTag();
    const std::size_t before = shampooBubbles().size();
    // Holds the count of all the room's children. It is the same after the tap because one bubble
    // leaves and one burst is added.
    const int bursts = int(room->getChildrenCount());
    tapRoom(point);
    EXPECT_EQ(shampooBubbles().size(), before - 1);
    EXPECT_EQ(room->getChildByTag(expected), nullptr) << "the lowest tag under the finger popped";
    EXPECT_EQ(int(room->getChildrenCount()), bursts) << "a burst took the bubble's place";
}

TEST_F(BathroomTest, SpentBubblesAndBurstsLeaveTheRoomSoItsSizeStaysBounded)
{
    open(2);
    advanceSeconds(1.0);
    const std::size_t baseline = room->getChildrenCount();
    // Soap strokes over the cat, then presses of the bottle.
    downRoom(Vec2(972, 338));
    const Vec2 c = cat->getPosition();
    // 120 strokes sweep from 20 left of the cat's middle to 19 right of it, so they stay over its
    // body and each adds a bubble.
    for (int move = 0; move < 120; ++move)
        moveRoom(c + Vec2(float(move % 40) - 20, 100));
    upRoom(c + Vec2(0, 100));
    EXPECT_GT(room->getChildrenCount(), baseline + 100) << "a bubble at every stroke";
    advanceSeconds(0.5);
    for (int press = 0; press < 8; ++press) {
        tapRoom(room->Img_Shampoo->getPosition());
        // Longer than the bottle's 2 s cooldown, so that all eight presses count.
        advanceSeconds(2.1);
    }
    advanceSeconds(10.0);
    EXPECT_EQ(room->getChildrenCount(), baseline);
    // Eight presses use at least 8 * 19 = 152 tags. A counter past 252 shows that the room is back
    // at its first size because the bubbles left, not because none were made.
    EXPECT_GT(room->Next_Bubble_Tag, 100 + 8 * 19);
}

TEST_F(BathroomTest, SoapMakesABubbleAtEveryMoveOverTheCatButItsSoundAtMostEveryHalfSecond)
{
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(972, 338));
    const std::size_t before = room->getChildrenCount();
    const Vec2 c = cat->getPosition();
    for (int move = 0; move < 30; ++move)
        moveRoom(c + Vec2(float(move), 100));
    // Each move gives exactly one bubble, while the 30 moves together stay within the half second
    // that one sound covers; the short wait below lets the second sound through.
    EXPECT_EQ(room->getChildrenCount(), before + 30);
    EXPECT_EQ(audioLog().effectsPlayed("Soap rub.mp3"), 1);
    advanceSeconds(0.1);
    moveRoom(c + Vec2(0, 100));
    EXPECT_EQ(audioLog().effectsPlayed("Soap rub.mp3"), 2);
}

// ---- light, paper, mirror, idle timer -----------------------------------------------------------

TEST_F(BathroomTest, LightSwitchDarkensTheRoomAndTheCatAnswers)
{
    open(2);
    advanceSeconds(1.0);
    tapRoom(room->Img_Switch->getPosition());
    EXPECT_EQ(room->Img_Switch->getOpacity(), 254);
    EXPECT_EQ(room->Img_Switch->getFileName(), "BathView_switchof.png");
    EXPECT_EQ(room->Img_Dark->getOpacity(), 255);
    // The cat's answer is on its track one frame after the tap. It is picked from two animations,
    // so either name is accepted.
    advance();
    const std::string off = cat->getCurrent(1)->getAnimation()->getName();
    EXPECT_TRUE(off == "Angry_3" || off == "Angry_Look_Around") << off;
    tapRoom(room->Img_Switch->getPosition());
    EXPECT_EQ(room->Img_Switch->getOpacity(), 255);
    EXPECT_EQ(room->Img_Dark->getOpacity(), 0);
    advance();
    const std::string on = cat->getCurrent(1)->getAnimation()->getName();
    EXPECT_TRUE(on == "Hi" || on == "Bath_Idle_Eye_Close") << on;
}

TEST_F(BathroomTest, PaperSheetAlwaysComesBackToTheRoll)
{
    open(2);
    advanceSeconds(1.0);
    // Repeated so that a sheet that came to rest a little off the roll, or stayed marked as
    // flying, would show in a later round.
    for (int round = 0; round < 3; ++round) {
        tapRoom(Vec2(404, 393));
        EXPECT_EQ(room->Img_Paper->getOpacity(), 254);
        advanceSeconds(0.4);
        tapRoom(Vec2(404, 393));  // mid-flight: ignored
        advanceSeconds(0.5);
        EXPECT_EQ(room->Img_Paper->getPosition(), Vec2(404, 393));
        EXPECT_EQ(room->Img_Paper->getOpacity(), 255);
        EXPECT_FALSE(room->Img_Paper->isVisible());
    }
    // Six taps but three sounds: the tap made during each flight is refused before its sound is
    // played.
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 3);
}

TEST_F(BathroomTest, MirrorCoolsDownForOnePointTwoSeconds)
{
    open(2);
    advanceSeconds(1.0);
    tapRoom(Vec2(509, 650));
    EXPECT_EQ(room->Img_Mirror->getOpacity(), 254);
    // 1.1 s and then 0.15 s more, 1.25 s in all, lie on either side of the mirror's 1.2 s.
    advanceSeconds(1.1);
    EXPECT_EQ(room->Img_Mirror->getOpacity(), 254);
    advanceSeconds(0.15);
    EXPECT_EQ(room->Img_Mirror->getOpacity(), 255);
}

TEST_F(BathroomTest, CatAtTheTableTurnsSadAfterTwentySecondsWithoutATouch)
{
    open(2);
    advanceSeconds(1.0);
    tapRoom(room->Img_Cupboard->getPosition());
    // The open cupboard brings the cat to the table, where it counts as busy; the idle timer is
    // tested in this state.
    ASSERT_EQ(cat->getTag(), 10);
    EXPECT_EQ(cat->getPositionX(), 500);
    EXPECT_EQ(CurrentState, "Idel_Kitchen");
    advanceSeconds(10.0);
    tapRoom(Vec2(600, 250));  // any accepted touch starts the count again
    // By now 29.5 s have passed since the cupboard opened but only 19.5 s since the last touch, so
    // the cat is not yet sad. One more second makes 20.5 s and passes the limit.
    advanceSeconds(19.5);
    EXPECT_EQ(CurrentState, "Idel_Kitchen");
    advanceSeconds(1.0);
    EXPECT_EQ(CurrentState, "sad");

    // A second tap closes the cupboard, which frees the cat and takes the medicine back to scale
    // 0, where it cannot be touched.
    tapRoom(room->Img_Cupboard->getPosition());
    EXPECT_EQ(cat->getTag(), 100);
    EXPECT_EQ(CurrentState, "idel");
    EXPECT_FLOAT_EQ(room->Img_Medicine->getScale(), 0);
}

// ---- the cupboard of bottles -------------------------------------------------------------------

TEST_F(BathroomTest, CupboardShowsTheFeedingTableWithBottlesAndTheMedicineOpensTheShelf)
{
    open(2);
    ASSERT_NE(room->Food_Table, nullptr);
    EXPECT_EQ(room->Food_Table->getParent(), room);
    EXPECT_EQ(room->Food_Table->getLocalZOrder(), 101);
    EXPECT_FALSE(Is_Food_View_Table) << "bottle mode";
    advanceSeconds(1.0);
    tapRoom(room->Img_Cupboard->getPosition());
    EXPECT_EQ(room->Img_Cupboard->getFileName(), "BathView_Doctor-Cupboard-open.png");
    EXPECT_TRUE(room->Food_Table->Is_Table_Shown);
    // Gives the medicine time to grow to its half size; before that it has little or no box to
    // tap.
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(room->Img_Medicine->getScale(), 0.5f);

    tapRoom(room->Img_Medicine->getPosition());
    EXPECT_EQ(room->Img_Cupboard->getOpacity(), 254) << "the medicine takes the touch, the cupboard stays open";
    // 58 frames without a shelf and 2 more with it place its opening at the 60 frames of one
    // second.
    advance(kFramesPerSecond - 2);
    EXPECT_EQ(findByType<FoodSelectionPopup>(room), nullptr);
    advance(2);
    FoodSelectionPopup* shelf = findByType<FoodSelectionPopup>(room);
    ASSERT_NE(shelf, nullptr) << "1 s after the tap";
    // The shelf belongs to the feeding table, not directly to the room, so it has to be searched
    // for through the whole tree.
    EXPECT_EQ(shelf->getParent(), room->Food_Table);
    EXPECT_EQ(shelf->getLocalZOrder(), 1000);
    EXPECT_EQ(shelf->getTag(), 222);
    EXPECT_EQ(shelf->Shelf_Item_Total, 14);
}

TEST_F(BathroomTest, ShelfStillOpensWhenTheCupboardClosesWithinItsSecond)
{
    open(2);
    advanceSeconds(1.0);
    tapRoom(room->Img_Cupboard->getPosition());
    advanceSeconds(0.6);
    tapRoom(room->Img_Medicine->getPosition());
    // Closes the cupboard 0.3 s into the shelf's one-second delay. Closing does not cancel the
    // delay, so the shelf is there after a further 0.8 s, 1.1 s after the tap on the medicine.
    advanceSeconds(0.3);
    tapRoom(room->Img_Cupboard->getPosition());
    EXPECT_FALSE(room->Food_Table->Is_Table_Shown);
    EXPECT_EQ(cat->getTag(), 100);
    advanceSeconds(0.8);
    EXPECT_NE(findByType<FoodSelectionPopup>(room), nullptr);
}

TEST_F(BathroomTest, TappedBottleOfTheFifthKindFillsMetersOneToFourWhateverTheNeed)
{
    // Stored before opening, so that the table is filled with this one bottle.
    settings()->setIntegerForKey("Bottle_Item_5", 1);
    open(0);
    advanceSeconds(1.0);
    tapRoom(room->Img_Cupboard->getPosition());
    advanceSeconds(1.0);
    ASSERT_EQ(room->Food_Table->Table_Item_Count, 1);
    // Its plate on the left slot; the shown table stands 10 up.
    tapRoom(Vec2(320, 230));
    EXPECT_EQ(settings()->getIntegerForKey("Bottle_Item_5"), 0);
    // The key is built from the number, SubProgress1 to SubProgress4. The need is 0 here, so the
    // filling does not depend on which need is current.
    for (int meter = 1; meter <= 4; ++meter)
        EXPECT_FLOAT_EQ(settings()->getFloatForKey(getFormatedString("SubProgress%d", meter)), 100)
            << "meter " << meter;
}

// ---- faults that left sound, banner or input behind ------------------------------------------------

TEST_F(BathroomTest, ShowerLoopStopsWhenANeedButtonLeavesTheRoomWhileItIsHeld)
{
    open(2);
    advanceSeconds(1.0);
    downRoom(Vec2(883, 650), 0);
    ASSERT_EQ(loopsOf("Shower.mp3").size(), 1u);
    // The second finger stays down: a need button acts as it is touched.
    downRoom(room->Ui_Layer->Btn_Need[2]->getPosition(), 1);
    // The second finger's touch must not have taken the shower from the first, or the loop would
    // have ended by a normal release and not by the room's leaving.
    ASSERT_EQ(room->Held_Tool, Phase1_BathView::kShower);
    // Long enough for the change of room to finish, so the loop is looked for when the living room
    // is already running.
    advanceSeconds(1.2);
    EXPECT_TRUE(sceneIs<LivingRoom>());
    EXPECT_TRUE(loopsOf("Shower.mp3").empty()) << "the room stopped its loop as it left";
}

TEST_F(BathroomTest, RoomSwitchesInputOnWhenALockDiedWithTheSceneBefore)
{
    open(1);
    advanceSeconds(5.7);
    ASSERT_FLOAT_EQ(room->Hud_Layer->Img_Popup->getScale(), 2) << "the bubble is up";
    downRoom(Vec2(883, 650), 0);
    SkeletonAnimation* oldCat = cat;
    // The bubble's position is given in the cat's space. It goes to the window and from there into
    // the layer's space, so that it takes in the cat's place and scale.
    Vec2 corner = room->Hud_Layer->convertToNodeSpace(oldCat->convertToWorldSpace(room->Hud_Layer->Img_Popup->getPosition()));
    std::vector<bool> switched;
    // Records each switch of the input in order; the final state alone would not show that it was
    // ever turned off. The observer holds a reference to a local vector, so it must be taken off
    // before the test ends.
    dispatcher()->setEnabledObserver([&switched](bool on) { switched.push_back(on); });
    // The bubble's tap leaves the room; in the same frame the shower's finger lets go,
    // which locks input in the room that is leaving, whose timers die with it.
    sameFrame({{Phase::Down, corner + Vec2(65, 50), 1}, {Phase::Up, Vec2(883, 650), 0}});
    advanceSeconds(0.5);
    dispatcher()->setEnabledObserver(nullptr);
    Phase1_BathView* next = topLayer<Phase1_BathView>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, room);
    // Exactly two switches are allowed: off by the release in the old room and on by the new one.
    // A timer of the old room that still fired would add a third.
    EXPECT_EQ(switched, (std::vector<bool>{false, true})) << "locked by the release, on again as the new room starts";
    EXPECT_TRUE(inputOn());
}

TEST_F(BathroomTest, RoomEnteredThroughATransitionWithInputOffStartsWithInputOn)
{
    open(2);
    dispatcher()->setEnabled(false);
    director()->replaceScene(TransitionMoveInR::create(0.5f, Phase1_BathView::createScene()));
    // Outlasts the 0.5 s transition, so the bathroom itself is the running scene and not the
    // transition that wraps it.
    advanceSeconds(0.6);
    EXPECT_TRUE(sceneIs<Phase1_BathView>());
    EXPECT_TRUE(inputOn());
}

} // namespace

/*
 * Runs the kitchen room: it builds the props, answers taps and lets the player drag bowls, dust
 * heaps and burgers to the table, bin, oven or cat. onTouchesBegan() stores Touch_Pos and offers
 * the touch to the tap and pick-up methods in a fixed order. A pick-up is remembered in Drag_Item,
 * Drag_Dust or a burger's tag, and onTouchesMoved() and onTouchesEnded() choose the matching drag
 * or drop from these. Sprites carry the room's state themselves: opacity tells open from closed
 * and a running action blocks further taps. Opening the fridge closes the cupboard and the other
 * way round.
 */
#include "kitchen/KitchenView.h"
#include "common/TouchBinding.h"

#include <algorithm>

#include "kitchen/FoodSelectionPopup.h"
#include "kitchen/FoodTableView.h"
#include "kitchen/Kitchen_BurgurView.h"
#include "pet/Common_DirtView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/UILayer.h"
#include "common/RoomLayers.h"

namespace {

// Opacity doubles as the open or closed state of the fridge, cupboard, oven, counter doors and
// light switch. 255 and 250 look almost alike on screen, so the state needs no field of its own,
// but fading one of these sprites would change its state.
constexpr uint8_t kClosed = 255;
constexpr uint8_t kOpen = 250;
// The meaning depends on the sprite: on a burger the busy tag means held by the finger, on a table
// bowl it means set down on the table, and on the cat it means standing at a table.
constexpr int kBusyTag = 10;
constexpr int kFreeTag = 1;
constexpr int kCatFreeTag = 100;
// A coordinate far outside the room, where no touch can land. Table bowls are parked there as well
// as replaced by their cupboard twins, because pickUpTableBowl() tests only their boxes and not
// whether they are visible.
constexpr float kParked = 100000;
constexpr int kShelfZ = 1000;
constexpr int kBurgerPopupZ = 100000;
constexpr int kBurgerPopupTag = 2373;
constexpr float kCatBoxAboveY = 180;
// Counted by is_Characte_Sad(), which is scheduled once a second, so the cat turns sad after about
// 20 seconds without a touch.
constexpr int kSadAfterTicks = 20;
const Vec2 kCookingTableIn(512, 80);
const Vec2 kCookingTableOut(512, -800);

// A point at the oven, which keeps to the window's left edge.
Vec2 ovenPos(float x, float y)
{
    return EdgePosition(Vec2(x, y), PropEdge::Left);
}

UserDefault* store()
{
    return UserDefault::getInstance();
}

int storedNeed()
{
    // An unset key reads as 0. The greeting and the baked burger treat values below 2 as a
    // refusal, while a dust heap held at the mouth is turned down only for 1.
    return store()->getIntegerForKey("PopupFlag");
}

bool isBusy(Node* node)
{
    // Besides real movement, a bare DelayTime is run on a sprite to lock it for a while, so any
    // action added to a tappable sprite also blocks its taps until it ends.
    return node->getNumberOfRunningActions() > 0;
}

bool isOpen(Node* prop)
{
    return prop->getOpacity() <= kOpen;
}

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file);
}

bool boxesMeet(Node* a, Node* b)
{
    Rect first = a->getBoundingBox(), second = b->getBoundingBox();
    // intersectsRect() also accepts a box without area that lies inside the other one, so sprites
    // scaled to 0 have to be ruled out first. The boxes are in parent coordinates, which means
    // both nodes must share a parent.
    return first.size.width > 0 && first.size.height > 0 && second.size.width > 0 && second.size.height > 0 &&
           first.intersectsRect(second);
}

} // namespace

Scene* KitchenView::createScene()
{
    return MakeScene<KitchenView>();
}

KitchenView::~KitchenView() = default;

bool KitchenView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: KitchenView");
    // Has to be set before FoodTableView::create() below, which picks its food mode from this
    // value.
    Which_Level = 2;
    AddSharedLayers(this, {
        {&Ui_Layer, 100},
        {&Hud_Layer, 5},
        {&Dirt_Layer, 4},
    });
    Img_Bg = createSprite(this, "KitchenView_Bg.png", Vec2(512, 384));
    // Added after the background, at its z-order, so they draw over it.
    AddSharedLayers(this, {
        {&Hint_Fridge, {}},
        {&Hint_CupBoard, {}},
    });
    showFirstVisitHints();
    buildProps();
    scheduleOnce(schedule_selector(KitchenView::Start_Vocal), 1.0f);
    registerInput();
    Food_Table = FoodTableView::create();
    addChild(Food_Table, 20);
    SqueezeRoom(this, Img_Bg, 1.3f * DesignScaleX());
    return true;
}

void KitchenView::onEnterTransitionDidFinish()
{
    SceneBase::onEnterTransitionDidFinish();
    SwitchInputOnAtStart();
}

void KitchenView::showFirstVisitHints()
{
    // The flag is set at the end of this method, so later entries to the kitchen skip the hints
    // for as long as it keeps its value.
    if (isVisitedKitchen != 0)
        return;
    const std::pair<HintAnimation*, Vec2> hints[] = {
        {Hint_Fridge, Vec2(718 + I5_Width, 470)},
        {Hint_CupBoard, Vec2(382, 650)},
    };
    for (const auto& [hint, at] : hints) {
        hint->BlinkHint(at, 100000);
        hint->Img_Indicator->setRotation(90);
        hint->Img_Indicator->setScale(0.5f);
        hint->Img_Indicator->setFlippedY(true);
    }
    isVisitedKitchen = 1;
}

void KitchenView::buildProps()
{
    // Up to the oven's body; z-0 props draw in this order.
    const PropRow front[] = {
        {&Img_Light_Switch, "LV_Room_Light_Switch_On.png", {25, 600}, PropEdge::Left},
        {&Img_Fridge, "KitchenView_Fridge.png", {885, 450}, PropEdge::Right},
        {&Img_Fridge_Bag, "KitchenView_Fridge_Bag_Part1.png", {885, 350}, PropEdge::Right},
        {&Img_Fridge_Door_Up, "KitchenView_Fridge_Door_Up_Close.png", {881, 460}, PropEdge::Right, 2},
        {&Img_Fridge_Door_Down, "KitchenView_Fridge_Door_Down_Close.png", {882, 462}, PropEdge::Right, 2},
        {&Btn_Fridge_Food, "Kitchen_Food_Btn.png", {865, 595}, PropEdge::Right, 2},
        // The cupboard: each bowl right after its body part, the doors over them.
        {&Img_CupBoard, "KitchenView_CupBoard_Part1.png", {575, 655}},
        {&Img_CupBoard_Item[0], "KitchenView_CupBoard_Item1.png", {490, 630}},
        {&Img_CupBoard_Door_Left, "KitchenView_CupBoard_Part2.png", {514, 661}, PropEdge::None, 2},
        {&Img_CupBoard_Item[1], "KitchenView_CupBoard_Item2.png", {540, 635}},
        {&Img_CupBoard_Door_Right, "KitchenView_CupBoard_Part3.png", {624, 662}, PropEdge::None, 2},
        {&Img_CupBoard_Item[2], "KitchenView_CupBoard_Item3.png", {600, 638}},
        {&Img_CupBoard_Item[3], "KitchenView_CupBoard_Item4.png", {647, 650}},
        {&Img_BgItem, "KitchenView_BgItem2.png", {300, 735}},
        {&Img_Jar[0], "KitchenView_Self_item1.png", {90, 605}},
        {&Img_Jar[1], "KitchenView_Self_item2.png", {130, 605}},
        {&Img_Jar[2], "KitchenView_Self_item3.png", {170, 605}},
        {&Img_Shelf, "KitchenView_Self.png", {130, 595}},
        {&Img_Platform, "KitchenView_BgItem_Platform.png", {245, 320}, PropEdge::Left},
        {&Img_Platform_Door[0], "KitchenView_BgItem_Platform_Door_Close2.png", {480, 299}, PropEdge::Left},
        {&Img_Platform_Door[1], "KitchenView_BgItem_Platform_Door_Close.png", {357, 299}, PropEdge::Left},
        {&Img_Platform_Door[2], "KitchenView_BgItem_Platform_Door_Close.png", {237, 298}, PropEdge::Left},
        {&Img_Platform_Door[3], "KitchenView_BgItem_Platform_Door_Close.png", {8, 298}, PropEdge::Left},
        {&Img_Platform_Door[4], "KitchenView_BgItem_Platform_Door_Close.png", {121, 299}, PropEdge::Left},
        {&Img_Dustbin_Back, "KitchenView_Dustbin_Part1.png", {675, 310}},
        {&Img_Dustbin_Front, "KitchenView_Dustbin_Part2.png", {675, 310}, PropEdge::None, 2},
        {&Img_Oven, "KitvhenView_Oven_Part1.png", {120, 295}, PropEdge::Left},
    };
    const PropRow ovenPanel[] = {
        {&Img_Oven_Door, "KitvhenView_Oven_Part2.png", {120, 267}, PropEdge::Left, 2},
        {&Img_Oven_Panel, "KitvhenView_Oven_Part4.png", {95, 360}, PropEdge::Left},
    };
    const PropRow back[] = {
        {&Img_Oven_Lamp, "KitvhenView_Oven_Part6.png", {155, 360}, PropEdge::Left},
        {&Img_Burger_Cooked, "KitvhenView_Oven_Part9.png", {125, 270}, PropEdge::Left},
        {&Img_Burger_Raw, "KitvhenView_Oven_Part7.png", {540, 180}, PropEdge::Left, 15},
        {&Img_Platform_Item[0], "KitchenView_On_Platform_Item1.png", {65, 435}, PropEdge::Left},
        {&Img_Platform_Item[1], "KitchenView_On_Platform_Item2.png", {150, 405}, PropEdge::Left},
        {&Img_Platform_Item[2], "KitchenView_On_Platform_Item3.png", {250, 395}, PropEdge::Left},
        {&Img_Platform_Item[3], "KitchenView_On_Platform_Item4.png", {355, 395}, PropEdge::Left},
        {&Img_Platform_Item[4], "KitchenView_On_Platform_Item5.png", {480, 405}, PropEdge::Left},
        {&Img_Dust[0], "Hospital_MV_Dust4.png", {265, 120}, PropEdge::None, 3},
        {&Img_Dust[1], "Hospital_MV_Dust2.png", {740, 140}, PropEdge::None, 3},
        {&Img_Cooking_Table, "Food_Table1.png", {512, -800}, PropEdge::None, 10},
    };
    // Children with equal z draw in the order they were added, so the rows are split in three to
    // let the steam and the timer join at the right depth. Moving a row entry can change what
    // covers what.
    BuildProps(this, front);
    Prtcl_Steam = AddParticle(this, "Prtcl_Steam_Oven.plist", ovenPos(120, 295), true, false, 0);
    Prtcl_Steam->setTag(kFreeTag);
    BuildProps(this, ovenPanel);
    Oven_Timer = ProgressTimer::create(Sprite::create("KitvhenView_Oven_Part5.png"));
    // The bar fills from left to right: midpoint x 0 fixes the left end, and change rate (1, 0)
    // lets only the width grow. At 50 percent the left half shows at full height.
    Oven_Timer->setType(ProgressTimer::Type::BAR);
    Oven_Timer->setMidpoint(Vec2(0, 1));
    Oven_Timer->setBarChangeRate(Vec2(1, 0));
    Oven_Timer->setAnchorPoint(Vec2(0, 0.5f));
    Oven_Timer->setPosition(ovenPos(68, 360));
    Oven_Timer->setScale(DesignScaleX(), DesignScaleY());
    // Added between the panel and the lamp, so at z 0 it draws over the first and under the
    // second.
    addChild(Oven_Timer);
    Oven_Timer->setPercentage(0);
    BuildProps(this, back);

    // The button exists from the start but has no size until openFridge() scales it up.
    Btn_Fridge_Food->setScale(0);
    // With the anchor at the bottom centre, the y of 605 from the prop row becomes the height at
    // which the jars stand, not their middle.
    for (Sprite* jar : Img_Jar)
        jar->setAnchorPoint(Vec2(0.5f, 0));
    Img_Burger_Cooked->setVisible(false);
    Img_Burger_Raw->setVisible(false);
    // dropDust() uses the y of these places as the floor line, wherever along the room a heap is
    // let go.
    for (int k = 0; k < kDustHeaps; ++k)
        Dust_Home_Pos[k] = Img_Dust[k]->getPosition();
    // Written by dropDust() once both heaps are in the bin. Hidden heaps also fail the visibility
    // test in pickUpDust(), so they can't be grabbed.
    if (store()->getBoolForKey("KitchenViewDirt"))
        for (Sprite* dust : Img_Dust)
            dust->setVisible(false);

    // A child of the cooking table, so it slides in and out with it and its position is relative
    // to the table.
    Img_Burger_Plate = createSprite(Img_Cooking_Table, "KitvhenView_Oven_BurgerPlate.png", Vec2(350, 210), 10);
    Img_Burger_Plate->setVisible(false);
    // Room coordinates that fit the table only in its slid-in place. The bowls are children of the
    // room, not of the table, so they don't move with it and ResetCupBoard() has to park them when
    // it leaves.
    const Vec2 tableSlots[kBowls] = {{285, 200}, {460, 215}, {605, 215}, {745, 225}};
    for (int k = 0; k < kBowls; ++k) {
        Table_Slot_Pos[k] = tableSlots[k];
        Img_Table_Item[k] = createSprite(this, getFormatedString("Kv_Popup_On_Table_Item%d.png", k + 1),
                                         Vec2(kParked, kParked), 15);
        Img_Table_Item[k]->setTag(kFreeTag);
        // As a child at z -1 the shadow follows its bowl and draws beneath it. It is shown only
        // once the bowl has reached its slot.
        Sprite* shadow = createSprite(Img_Table_Item[k], "KV_Bowl_Shadow.png",
                                      Vec2(Img_Table_Item[k]->getContentSize().width / 2, 10), -1);
        shadow->setVisible(false);
        shadow->setScale(0.5f);
        Img_Table_Item_Shadow[k] = shadow;
    }
    // At z 1000 the dark sheet covers the room and the top bar. The light switch under it still
    // works because taps are matched against sprite boxes, not against what is drawn on top.
    Img_Dark = createSprite(this, "PopUp_Bg.png", Vec2(512, 384), 1000);
    Img_Dark->setVisible(false);
    Img_Dark->setScale(1.5f * DesignScale());
    Img_Dark->setOpacity(200);
}

void KitchenView::registerInput()
{
    AddBackKey();
    EnableBackKeyAfter(2.0f);

    // The predicate is true while a bowl, a dust heap or either burger is held. onTouchesMoved()
    // and onTouchesEnded() choose by the same conditions, so a new kind of drag has to be added in
    // all three places.
    BindTouches(this, false, {[this] {
                    return Drag_Item > 0 || Drag_Dust > 0 || Img_Burger_Raw->getTag() == kBusyTag ||
                           Img_Burger_Cooked->getTag() == kBusyTag;
                }});
}

void KitchenView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// ---- small operations -----------------------------------------------------------

void KitchenView::table_In_Effect()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // "Cap" is also part of the name "Dressup/Cap", so the worn caps are hidden after this call,
    // not before it.
    ShowSlotSubStr(cat, "Cap");
    HideSlotSubStr(cat, "Dressup/Cap");
    Img_Cooking_Table->runAction(MoveTo::create(0.5f, kCookingTableIn));
}

void KitchenView::table_Out_Effect()
{
    Img_Cooking_Table->runAction(MoveTo::create(0.5f, kCookingTableOut));
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // Hides first and then puts back the one cap the cat wears. A stored 3 shows slot
    // "Dressup/Cap/3", while 0 or an unset key leaves the cat without a cap.
    HideSlotSubStr(cat, "Cap");
    int cap = store()->getIntegerForKey("Character_Dressup_Item2");
    if (cap > 0)
        ShowSlot(cat, getFormatedString("Dressup/Cap/%d", cap));
}

void KitchenView::character_At_Table()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // Stopping the cat's actions can cut off the one that ends the eating mark of opacity 254 set
    // in dropCookedBurger(), so 255 is restored by hand. Clearing the tracks means a greeting
    // animation must be started after this method, as greetAtTable() does.
    cat->stopAllActions();
    cat->setOpacity(255);
    cat->clearTracks();
    // Any tag other than kCatFreeTag makes onTouchesEnded() start the wait for the sad mood.
    // character_Normal() sets the free tag again.
    cat->setTag(kBusyTag);
    cat->setPositionX(500);
    if (storedNeed() > 1)
        Hud_Layer->setCurrentState("Idel_Kitchen");
    cat->setScaleX(0.4f);
}

void KitchenView::character_Normal()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
    cat->setTag(kCatFreeTag);
    Hud_Layer->setCurrentState("idel");
}

void KitchenView::is_Characte_Sad(float)
{
    // Ticks 1 to 19 only count; the 20th shows the sad state, resets the count and stops the
    // timer. A new wait starts with the next touch end while the cat is at a table.
    if (++Sad_Count < kSadAfterTicks)
        return;
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
    Hud_Layer->setCurrentState("sad");
    Sad_Count = 0;
    unschedule(schedule_selector(KitchenView::is_Characte_Sad));
}

void KitchenView::oven_Door_Open(float delay)
{
    play("Cat_Happy_2.mp3");
    Hud_Layer->RunAnimation(1, Hud_Layer->getAnimationDuration("Happy_2"), "Happy_2");
    // The wait runs on Img_Bg, the node whose actions also serve as the hover timer, so
    // hoverTimerRuns() is true until the door has opened.
    Img_Bg->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] { oven_Door_Opened(); })));
}

void KitchenView::oven_Door_Opened()
{
    play("Oven Door Open.mp3");
    Img_Oven_Door->setTexture("KitvhenView_Oven_Part3.png");
    // The opacity is what the other methods read as open; the texture alone would change only the
    // look.
    Img_Oven->setOpacity(kOpen);
}

void KitchenView::oven_Lamp_On()
{
    Img_Oven_Lamp->setTexture("KitvhenView_Oven_Part8.png");
}

void KitchenView::oven_Lamp_Off()
{
    Img_Oven_Lamp->setTexture("KitvhenView_Oven_Part6.png");
}

void KitchenView::open_Burger_Popup()
{
    // If the popup can't be created, nothing is added and the room stays as it is.
    if (Kitchen_BurgurView* popup = Kitchen_BurgurView::create())
        addChild(popup, kBurgerPopupZ, kBurgerPopupTag);
}

void KitchenView::ResetCupBoard(bool withSound)
{
    // Puts the cupboard and table back to their starting state: shelf bowls visible, table bowls
    // parked and untagged, doors shut, raw burger hidden, table sliding out. The tags must be
    // cleared, or bowls from the last round would count as set down in dropBowl(). The cat's pose
    // is left to the caller.
    Img_Burger_Plate->setVisible(false);
    for (int k = 0; k < kBowls; ++k) {
        Img_CupBoard_Item[k]->setVisible(true);
        Img_Table_Item[k]->setPosition(Vec2(kParked, kParked));
        Img_Table_Item_Shadow[k]->setVisible(false);
        Img_Table_Item[k]->setTag(kFreeTag);
    }
    if (withSound)
        play("Kitchen Door Close.mp3");
    Img_CupBoard_Door_Left->setTexture("KitchenView_CupBoard_Part2.png");
    Img_CupBoard_Door_Right->setTexture("KitchenView_CupBoard_Part3.png");
    Img_CupBoard->setOpacity(kClosed);
    Img_Burger_Raw->setVisible(false);
    table_Out_Effect();
}





void KitchenView::Start_Vocal(float)
{
    play("");
}

void KitchenView::Tap_Sound()
{
    play("otherbutton.mp3");
}

void KitchenView::Entry_Sound()
{
    play("");
}

// ---- touch began ------------------------------------------------------------------


bool KitchenView::topBarIsPressing() const
{
    // A running action on one of these top bar buttons makes onTouchesBegan() drop the touch
    // before any kitchen prop sees it.
    return isBusy(Ui_Layer->Btn_Hospital) || isBusy(Ui_Layer->Btn_Mini);
}

bool KitchenView::cleanDirt()
{
    return Dirt_Layer && Dirt_Layer->CleanDirtAt(Touch_Pos);
}

bool KitchenView::touchOnCat() const
{
    Vec2 cat = Hud_Layer->Cat_Skeleton->getPosition();
    // The box is 200 wide around the cat's x and 250 high from its y, cut off at the lower edge.
    // For a cat at (500, 150) it spans x 400 to 600 and y 150 to 400, but only touches above y 180
    // count.
    return boxHoldsPoint(Rect(cat.x - 100, cat.y, 200, 250), Touch_Pos) && Touch_Pos.y > kCatBoxAboveY;
}

void KitchenView::playAnimation(const std::string& name)
{
    Hud_Layer->RunAnimation(0, Hud_Layer->getAnimationDuration(name), name);
}

void KitchenView::greetAtTable()
{
    // Comes first because it clears the cat's tracks and would wipe out a greeting already
    // playing.
    character_At_Table();
    if (storedNeed() < 2) {
        play("Cat_No.mp3");
        playAnimation("No");
    } else {
        play("Cat_Happy_2.mp3");
        playAnimation("Happy_2");
    }
}

bool KitchenView::tapFoodButton()
{
    if (!boxHoldsPoint(Btn_Fridge_Food->getBoundingBox(), Touch_Pos) || isBusy(Btn_Fridge_Food))
        return false;
    TapButtonSound();
    Btn_Fridge_Food->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    Food_Table->OpenShelf(kShelfZ);
    return true;
}

void KitchenView::openFridge()
{
    Hint_Fridge->setPosition(Vec2(kParked, kParked));
    play("Fridge Open.mp3");
    Img_Fridge_Door_Down->setTexture("KitchenView_Fridge_Door_Down_Open.png");
    Img_Fridge_Door_Up->setTexture("KitchenView_Fridge_Door_Up_Open.png");
    Btn_Fridge_Food->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    Img_Fridge->setOpacity(kOpen);
    // The fridge and the cupboard each bring their own table up from the bottom, so an open
    // cupboard is reset before the food table appears. That also puts the cat's cap back, and the
    // table pose is applied last by greetAtTable().
    if (isOpen(Img_CupBoard))
        ResetCupBoard(true);
    Food_Table->showFoodTable();
    greetAtTable();
}

void KitchenView::closeFridge()
{
    // The cat's pose isn't touched here, because it depends on the caller: tapFridge() returns the
    // cat to normal, while tapCupBoard() goes on to greet at the other table.
    play("Fridge Close.mp3");
    Img_Fridge_Door_Down->setTexture("KitchenView_Fridge_Door_Down_Close.png");
    Img_Fridge_Door_Up->setTexture("KitchenView_Fridge_Door_Up_Close.png");
    Btn_Fridge_Food->runAction(ScaleTo::create(0.1f, 0));
    Img_Fridge->setOpacity(kClosed);
    Food_Table->hideFoodTable();
}

bool KitchenView::tapFridge()
{
    if (!boxHoldsPoint(Img_Fridge->getBoundingBox(), Touch_Pos) || isBusy(Img_Fridge))
        return false;
    if (!isOpen(Img_Fridge)) {
        openFridge();
        return true;
    }
    closeFridge();
    character_Normal();
    // Does nothing but keep the fridge busy, so it can't be opened again for half a second after
    // closing.
    Img_Fridge->runAction(DelayTime::create(0.5f));
    return true;
}

void KitchenView::pickUpBowl(int k)
{
    TapButtonSound();
    // The shelf bowl and the table bowl are two sprites standing for one item: the first is hidden
    // and the second takes its place under the finger. When the bowl is lifted from the table, the
    // shelf one is already hidden.
    Img_CupBoard_Item[k - 1]->setVisible(false);
    Sprite* bowl = Img_Table_Item[k - 1];
    bowl->setPosition(Touch_Pos + Vec2(0, 40));
    Img_Table_Item_Shadow[k - 1]->setVisible(false);
    // Counts from 1, since 0 means that nothing is held; the sprite arrays are read at k - 1.
    Drag_Item = k;
    bowl->setLocalZOrder(20);
}

bool KitchenView::tapCupBoard()
{
    if (!boxHoldsPoint(Img_CupBoard->getBoundingBox(), Touch_Pos) || isBusy(Img_CupBoard))
        return false;
    Hint_CupBoard->setPosition(Vec2(kParked, kParked));
    // Bowls lie inside the cupboard's box, so they are tried before the tap is taken as a wish to
    // close the doors. Bowls already taken out are invisible and are passed over.
    if (isOpen(Img_CupBoard)) {
        for (int k = 1; k <= kBowls; ++k) {
            Sprite* bowl = Img_CupBoard_Item[k - 1];
            if (bowl->isVisible() && boxHoldsPoint(bowl->getBoundingBox(), Touch_Pos)) {
                pickUpBowl(k);
                return true;
            }
        }
    }
    Img_Burger_Plate->setVisible(false);
    if (isOpen(Img_CupBoard)) {
        ResetCupBoard(true);
        character_Normal();
        Img_CupBoard->runAction(DelayTime::create(0.5f));
        return true;
    }
    play("Kitchen Door Open.mp3");
    Img_CupBoard_Door_Left->setTexture("KitchenView_CupBoard_Part4.png");
    Img_CupBoard_Door_Right->setTexture("KitchenView_CupBoard_Part5.png");
    Img_CupBoard->setOpacity(kOpen);
    table_In_Effect();
    // The fridge must be closed before greetAtTable() below poses the cat for the cooking table.
    if (isOpen(Img_Fridge))
        closeFridge();
    greetAtTable();
    return true;
}

bool KitchenView::tapLightSwitch()
{
    if (!boxHoldsPoint(Img_Light_Switch->getBoundingBox(), Touch_Pos) || isBusy(Img_Light_Switch))
        return false;
    // Holds the state before the tap: true means the light was on, so this tap shows the dark
    // sheet and picks one of the two animations for the dark. The low bit of the random number
    // makes the choice.
    bool on = Img_Light_Switch->getOpacity() == kClosed;
    play(on ? "light off.mp3" : "light on.mp3");
    Img_Dark->setVisible(on);
    Img_Light_Switch->setOpacity(on ? kOpen : kClosed);
    const char* const inTheDark[] = {"Angry_3", "Angry_Look_Around"};
    const char* const inTheLight[] = {"Hi", "Bath_Idle_Eye_Close"};
    unsigned choice = randomU32() & 1;
    playAnimation(on ? inTheDark[choice] : inTheLight[choice]);
    Img_Light_Switch->runAction(DelayTime::create(0.5f));
    return true;
}

bool KitchenView::tapJar()
{
    // A tap on jar 1 makes jars 1, 2 and 0 hop after 0, 0.2 and 0.4 seconds. The last hop ends at
    // 0.9 seconds, and the closing half-second wait keeps the tapped jar busy until 1.0, so a new
    // round can't start while a jar is still in the air.
    for (int j = 0; j < kJars; ++j) {
        Sprite* jar = Img_Jar[j];
        if (!boxHoldsPoint(jar->getBoundingBox(), Touch_Pos) || isBusy(jar))
            continue;
        TapButtonSound();
        // The tapped jar hops, then the next two in turn.
        for (int step = 0; step < kJars; ++step)
            Img_Jar[(j + step) % kJars]->runAction(Sequence::create(DelayTime::create(0.2f * step),
                                                                    JumpBy::create(0.5f, Vec2::ZERO, 30, 1),
                                                                    DelayTime::create(0.5f)));
        return true;
    }
    return false;
}

bool KitchenView::tapCounterItem()
{
    for (Sprite* item : Img_Platform_Item) {
        // An item in mid-hop is skipped, so a second jump can't be added to the first.
        if (!boxHoldsPoint(item->getBoundingBox(), Touch_Pos) || isBusy(item))
            continue;
        TapButtonSound();
        item->runAction(JumpBy::create(0.5f, Vec2::ZERO, 30, 1));
        return true;
    }
    return false;
}

bool KitchenView::pickUpDust()
{
    for (int k = 1; k <= kDustHeaps; ++k) {
        Sprite* dust = Img_Dust[k - 1];
        if (!dust->isVisible() || isBusy(dust) || !boxHoldsPoint(dust->getBoundingBox(), Touch_Pos))
            continue;
        TapButtonSound();
        Drag_Dust = k;
        return true;
    }
    return false;
}

bool KitchenView::pickUpCookedBurger()
{
    Sprite* burger = Img_Burger_Cooked;
    // The burger can be taken only while the oven counts as open. With a closed oven the touch
    // goes on to tapOven(), which opens the door.
    if (!burger->isVisible() || isBusy(burger) || !isOpen(Img_Oven) ||
        !boxHoldsPoint(burger->getBoundingBox(), Touch_Pos))
        return false;
    TapButtonSound();
    burger->setTag(kBusyTag);
    burger->setLocalZOrder(20);
    return true;
}

bool KitchenView::tapOven()
{
    if (!boxHoldsPoint(Img_Oven->getBoundingBox(), Touch_Pos) || isBusy(Img_Oven))
        return false;
    if (!isOpen(Img_Oven)) {
        play("Oven Door Open.mp3");
        Img_Oven_Door->setTexture("KitvhenView_Oven_Part3.png");
        Img_Oven->setOpacity(kOpen);
    } else {
        play("Oven Door Close.mp3");
        Img_Oven_Door->setTexture("KitvhenView_Oven_Part2.png");
        Img_Oven->setOpacity(kClosed);
    }
    Img_Oven->runAction(DelayTime::create(0.5f));
    return true;
}

bool KitchenView::pickUpRawBurger()
{
    Sprite* burger = Img_Burger_Raw;
    if (!burger->isVisible() || isBusy(burger) || !boxHoldsPoint(burger->getBoundingBox(), Touch_Pos))
        return false;
    // Keeps the burger busy for two seconds from the grab, so a quick drop can't be followed at
    // once by another pick-up. The drag itself depends on the tag, not on this action.
    burger->runAction(DelayTime::create(2.0f));
    TapButtonSound();
    burger->setTag(kBusyTag);
    burger->setLocalZOrder(20);
    return true;
}

bool KitchenView::pickUpTableBowl()
{
    // With the cupboard shut the table bowls are parked, so there is nothing to look for.
    if (!isOpen(Img_CupBoard))
        return false;
    for (int k = 1; k <= kBowls; ++k) {
        Sprite* bowl = Img_Table_Item[k - 1];
        if (!boxHoldsPoint(bowl->getBoundingBox(), Touch_Pos) || isBusy(bowl))
            continue;
        pickUpBowl(k);
        return true;
    }
    return false;
}

void KitchenView::tapCounterDoor()
{
    // The fifth door is never tested: it stays shut.
    for (int d = 0; d < kDoors - 1; ++d) {
        Sprite* door = Img_Platform_Door[d];
        if (!boxHoldsPoint(door->getBoundingBox(), Touch_Pos))
            continue;
        bool closed = door->getOpacity() == kClosed;
        play(closed ? "Kitchen Door Open.mp3" : "Kitchen Door Close.mp3");
        // Door 0 has its own pair of textures, while the other doors tested here share one.
        if (d == 0)
            door->setTexture(closed ? "KitchenView_BgItem_Platform_Door_Open2.png"
                                    : "KitchenView_BgItem_Platform_Door_Close2.png");
        else
            door->setTexture(closed ? "KitchenView_BgItem_Platform_Door_Open.png"
                                    : "KitchenView_BgItem_Platform_Door_Close.png");
        door->setOpacity(closed ? kOpen : kClosed);
        return;
    }
}

bool KitchenView::onTouchesBegan(Touch* touch, Event*)
{
    // Stored before anything else, because the hit tests below read Touch_Pos instead of taking
    // the point as an argument.
    Touch_Pos = TouchPoint(touch);
    if (topBarIsPressing())
        return true;
    log("===BEGAN");
    if (cleanDirt())
        return true;
    // Ends the wait for the sad mood while a finger is down; onTouchesEnded() starts it afresh.
    // Touches taken by the top bar or the dirt layer return earlier and leave it running.
    unschedule(schedule_selector(KitchenView::is_Characte_Sad));
    if (touchOnCat())
        return true;
    // The first method to return true ends the chain, so the order decides who wins where boxes
    // overlap. The food button is asked before the fridge it sits on, so that pressing it opens
    // the shelf and doesn't close the fridge.
    if (tapFoodButton() || tapFridge() || tapCupBoard() || tapLightSwitch() || tapJar() || tapCounterItem())
        return true;
    // A dust heap or the baked burger is picked up and a counter door under it still toggles.
    if (pickUpDust() || pickUpCookedBurger()) {
        tapCounterDoor();
        return true;
    }
    // The oven is asked only after the baked burger inside it, otherwise each attempt to take the
    // burger out would shut the door.
    if (tapOven() || pickUpRawBurger() || pickUpTableBowl())
        return true;
    tapCounterDoor();
    return true;
}

// ---- drags ----------------------------------------------------------------------------

Vec2 KitchenView::mouthInRoom() const
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // Brings the bone positions up to the current pose before they are read. They are in the
    // skeleton's own space, so they go through world space into the room's.
    cat->updateWorldTransform();
    Bone* mouth = cat->findBone("bone2");
    // Without the bone the parked point is returned, which is far from any touch, so
    // mouthAtFinger() is false.
    if (!mouth)
        return Vec2(kParked, kParked);
    return convertToNodeSpace(cat->convertToWorldSpace(Vec2(mouth->getWorldX(), mouth->getWorldY())));
}

bool KitchenView::mouthAtFinger() const
{
    // The box reaches 50 to either side, 50 below and 100 above the finger: a touch at (500, 400)
    // accepts a mouth from (450, 350) to (550, 500). The extra height suits held items, which are
    // drawn 40 or 80 above the finger.
    return boxHoldsPoint(Rect(Touch_Pos.x - 50, Touch_Pos.y - 50, 100, 150), mouthInRoom());
}

bool KitchenView::hoverTimerRuns() const
{
    // A DelayTime on the background serves as the timer, so that starting or stopping it doesn't
    // disturb the cat's own actions.
    return isBusy(Img_Bg);
}

void KitchenView::stopHover(bool stopCat)
{
    // Ends the hover timer in either case. With stopCat false the cat's animation plays on; with
    // true its actions are stopped too, which is why the opacity is set back to 255 below.
    Img_Bg->stopAllActions();
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    if (stopCat) {
        cat->stopAllActions();
        cat->clearTracks();
    }
    cat->setOpacity(255);
}

void KitchenView::dragBowl(int k)
{
    // The top bar is hidden for the length of a drag and shown again in onTouchesEnded().
    Ui_Layer->setVisible(false);
    Img_Table_Item[k - 1]->setPosition(Touch_Pos + Vec2(0, 40));
}

void KitchenView::dragDust(int k)
{
    Ui_Layer->setVisible(false);
    if (mouthAtFinger() && storedNeed() != 1) {
        // Move events arrive many times a second, so the timer keeps the ten-second animation from
        // starting over at each of them.
        if (!hoverTimerRuns()) {
            Hud_Layer->RunAnimation(0, 10, "Eat_Idle");
            Img_Bg->runAction(DelayTime::create(10));
        }
    } else if (hoverTimerRuns()) {
        stopHover(true);
        Hud_Layer->RunAnimation(0, 10, "No");
        Img_Bg->runAction(DelayTime::create(10));
    }
    Sprite* dust = Img_Dust[k - 1];
    // Above the bin's front at z 2, so a held heap is drawn before the bin. dropDust() lowers it
    // when it falls in.
    dust->setLocalZOrder(6);
    dust->setPosition(Touch_Pos + Vec2(0, 80));
}

void KitchenView::dragRawBurger()
{
    log("===Move1");
    Ui_Layer->setVisible(false);
    Img_Burger_Raw->setPosition(Touch_Pos + Vec2(0, 40));
    if (isOpen(Img_Oven))
        return;
    // A closed oven only looks open while the raw burger is over it. The texture is swapped but
    // the opacity stays, so the oven still counts as closed and the door shuts again when the
    // burger moves away.
    bool overOven = boxesMeet(Img_Burger_Raw, Img_Oven);
    Img_Oven_Door->setTexture(overOven ? "KitvhenView_Oven_Part3.png" : "KitvhenView_Oven_Part2.png");
}

void KitchenView::dragCookedBurger()
{
    Ui_Layer->setVisible(false);
    Img_Burger_Cooked->setPosition(Touch_Pos + Vec2(0, 40));
    if (mouthAtFinger()) {
        // While the timer runs, the reaction already chosen goes on. Leaving the mouth stops it,
        // so coming back starts a new one.
        if (hoverTimerRuns())
            return;
        if (storedNeed() < 2)
            playAnimation("No");
        else
            Hud_Layer->RunAnimation(0, 10, "Eat_Idle");
        Img_Bg->runAction(DelayTime::create(10));
    } else if (hoverTimerRuns()) {
        stopHover(true);
    }
}

void KitchenView::onTouchesMoved(Touch* touch, Event*)
{
    log("===MOVE");
    Touch_Pos = TouchPoint(touch);
    Hint_Fridge->setLocalZOrder(-1);
    Hint_CupBoard->setLocalZOrder(-1);
    if (Drag_Item > 0)
        dragBowl(Drag_Item);
    else if (Drag_Dust > 0)
        dragDust(Drag_Dust);
    else if (Img_Burger_Raw->getTag() == kBusyTag)
        dragRawBurger();
    else if (Img_Burger_Cooked->getTag() == kBusyTag)
        dragCookedBurger();
}

// ---- drops ----------------------------------------------------------------------------

void KitchenView::dropBowl(int k)
{
    Sprite* bowl = Img_Table_Item[k - 1];
    bowl->setLocalZOrder(15);
    // Anywhere on the table will do: the bowl moves to its own slot, not to the place where it was
    // let go.
    if (boxesMeet(bowl, Img_Cooking_Table)) {
        bowl->runAction(MoveTo::create(0.2f, Table_Slot_Pos[k - 1]));
        Img_Table_Item_Shadow[k - 1]->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
        // Must come before the check below, so that the bowl just set down is counted with the
        // others.
        bowl->setTag(kBusyTag);
        bool allSet = std::all_of(std::begin(Img_Table_Item), std::end(Img_Table_Item),
                                  [](Sprite* item) { return item->getTag() == kBusyTag; });
        if (allSet) {
            // The lock of one second outlasts the 0.3 seconds before the popup opens, so no touch
            // can lift a bowl or close the cupboard in between.
            LockInput(1.0f);
            runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { open_Burger_Popup(); })));
        }
    } else {
        bowl->setTag(kFreeTag);
        play("Tool back.mp3");
        // The bowl flies to its place on the shelf and is parked there in the same instant that
        // the shelf bowl appears, both after 0.2 seconds, so the change of sprites isn't seen.
        bowl->runAction(Sequence::create(MoveTo::create(0.2f, Img_CupBoard_Item[k - 1]->getPosition()),
                                         Place::create(Vec2(kParked, kParked))));
        Img_CupBoard_Item[k - 1]->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    }
    Drag_Item = 0;
}

void KitchenView::dropDust(int k)
{
    Sprite* dust = Img_Dust[k - 1];
    if (hoverTimerRuns())
        stopHover(false);
    if (boxesMeet(dust, Img_Dustbin_Back)) {
        play("Cat_Happy_6.mp3");
        playAnimation("Happy_6");
        // Marks the heap as binned. When both heaps carry this mark, the check below saves the
        // room as clean for later visits.
        dust->setOpacity(kOpen);
        Vec2 bin = Img_Dustbin_Back->getPosition();
        // The heap first jumps to a point 100 above the bin, still in front of it. Then z 1 puts
        // it between the bin's back at z 0 and its front at z 2, so it seems to sink inside while
        // it shrinks.
        dust->runAction(Sequence::create(JumpTo::create(0.3f, bin + Vec2(0, 100), 100, 1), ZorderLocal::create(1),
                                         Spawn::create(MoveTo::create(0.2f, bin), ScaleTo::create(0.2f, 0))));
        if (Img_Dust[0]->getOpacity() == kOpen && Img_Dust[1]->getOpacity() == kOpen) {
            store()->setBoolForKey("KitchenViewDirt", true);
            store()->flush();
        }
    } else if (mouthAtFinger()) {
        SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
        cat->stopAllActions();
        cat->clearTracks();
        const std::string spit = "Eat_Page_and_dust_Sad";
        float d = Hud_Layer->getAnimationDuration(spit);
        Hud_Layer->RunAnimation(0, d, spit);
        // The heap lands below the cat at its own old floor height, not at the height of the
        // mouth.
        Vec2 floor(cat->getPositionX(), Dust_Home_Pos[k - 1].y);
        // The heap shrinks into the mouth, waits, then is thrown out as the animation nears its
        // end. For an animation of 2 seconds that is 0.2 to fly in, 1.4 to wait and 0.3 to land,
        // 1.9 in all. A duration under 0.6 would make the wait negative, so it is held at 0.
        dust->runAction(Sequence::create(
            Spawn::create(MoveTo::create(0.2f, mouthInRoom()), ScaleTo::create(0.1f, 0)),
            DelayTime::create(std::max(0.0f, d - 0.6f)),
            Spawn::create(JumpTo::create(0.3f, floor, 100, 1), ScaleTo::create(0.3f, DesignScaleX(), DesignScaleY()))));
    } else {
        play("Tool back.mp3");
        dust->setLocalZOrder(5);
        // Keeps the finger's x but drops to the heap's old height, so heaps can be moved sideways
        // yet always lie on the floor.
        dust->runAction(MoveTo::create(0.2f, Vec2(Touch_Pos.x, Dust_Home_Pos[k - 1].y)));
    }
    Drag_Dust = 0;
}

void KitchenView::dropRawBurger()
{
    Sprite* raw = Img_Burger_Raw;
    if (boxesMeet(raw, Img_Oven)) {
        raw->setPosition(Vec2(kParked, kParked));
        // The baked burger starts in the oven whatever became of an earlier one.
        Img_Burger_Cooked->setPosition(ovenPos(125, 270));
        // An eaten burger was left at the mouth with scale 0, so position, scale and visibility
        // are all set again for the next one.
        Img_Burger_Cooked->setScale(DesignScaleX(), DesignScaleY());
        Img_Burger_Cooked->setVisible(true);
        play("Oven Door Close.mp3");
        Img_Oven_Door->setTexture("KitvhenView_Oven_Part2.png");
        Img_Oven->setOpacity(kOpen);
        Prtcl_Steam->setTag(kBusyTag);
        // Bar and lamp both run for one second. The bar then stays full until the cat eats the
        // burger, which sets it back to 0.
        Oven_Timer->runAction(ProgressTo::create(1.0f, 100));
        Img_Oven_Lamp->runAction(Sequence::create(CallFunc::create([this] { oven_Lamp_On(); }),
                                                  DelayTime::create(1.0f),
                                                  CallFunc::create([this] { oven_Lamp_Off(); })));
    } else {
        raw->setLocalZOrder(15);
        play("Tool back.mp3");
        raw->runAction(MoveTo::create(0.2f, ovenPos(540, 180)));
    }
    // Releases the drag on either path, otherwise the next touch would move the burger again.
    raw->setTag(kFreeTag);
}

void KitchenView::dropCookedBurger()
{
    Sprite* burger = Img_Burger_Cooked;
    // Has to run before the feeding below, because it clears the cat's tracks and would cut off
    // the eating animation.
    if (hoverTimerRuns())
        stopHover(true);
    if (mouthAtFinger() && storedNeed() >= 2) {
        Ui_Layer->AddLevelProgress(10, 2);
        Ui_Layer->AddMainProgress(10);
        Oven_Timer->setPercentage(0);
        Prtcl_Steam->setTag(kFreeTag);
        SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
        cat->stopAllActions();
        cat->clearTracks();
        // Marks the cat as eating for the length of the animation; the action below then sets 255
        // again. The difference of one step can't be seen.
        cat->setOpacity(254);
        cat->setAnimation(1, "Eat_Happy", false);
        play("Cat_Eat_Happy.mp3");
        cat->runAction(Sequence::create(DelayTime::create(Hud_Layer->getAnimationDuration("Eat_Happy")),
                                        FadeTo::create(0, 255)));
        // The burger stays visible at scale 0, and dropRawBurger() restores it when another one is
        // baked.
        burger->runAction(Spawn::create(MoveTo::create(0.2f, mouthInRoom()), ScaleTo::create(0.2f, 0)));
    } else {
        play("Tool back.mp3");
        burger->setLocalZOrder(1);
        burger->runAction(MoveTo::create(0.2f, ovenPos(125, 270)));
    }
    burger->setTag(kFreeTag);
    // Runs beside the movement above and keeps the burger from being picked up for two seconds, on
    // both paths.
    burger->runAction(DelayTime::create(2.0f));
}

void KitchenView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    log("===END");
    // Undoes the z of -1 from onTouchesMoved(), which keeps the hints behind the props during a
    // drag.
    Hint_Fridge->setLocalZOrder(1);
    Hint_CupBoard->setLocalZOrder(1);
    Ui_Layer->setVisible(true);
    // Only a cat at a table gets impatient. The count starts from 0 at each touch end, so the full
    // wait runs from the last touch.
    if (Hud_Layer->Cat_Skeleton->getTag() != kCatFreeTag) {
        Sad_Count = 0;
        schedule(schedule_selector(KitchenView::is_Characte_Sad), 1.0f);
    }
    // The order of tests matches onTouchesMoved(), so the item that followed the finger is the one
    // dropped.
    if (Drag_Item > 0)
        dropBowl(Drag_Item);
    else if (Drag_Dust > 0)
        dropDust(Drag_Dust);
    else if (Img_Burger_Raw->getTag() == kBusyTag)
        dropRawBurger();
    else if (Img_Burger_Cooked->getTag() == kBusyTag)
        dropCookedBurger();
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

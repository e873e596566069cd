/*
 * Builds a strip of plates from the saved stock counts, shows up to three at a time and lets the
 * player feed the cat by tapping an item or dragging it to the mouth. Four parallel arrays share
 * the index k and hold the stocked kinds; the kind itself travels as the item's tag, and
 * Carousel_Start names the entry on the left slot. A touch picks an entry into Held_Item, moves
 * drag it, and its end either feeds it or sends it back. Feeding lowers the stock, raises the
 * meters and, on the last unit, takes the entry out and closes the gap. createFoods rebuilds
 * everything from the store and resets the carousel and the held item.
 */
#include "kitchen/FoodTableView.h"
#include "common/TouchBinding.h"

#include <climits>
#include <cstdlib>

#include "kitchen/FoodEffects.h"
#include "kitchen/FoodSelectionPopup.h"
#include "common/InputLock.h"
#include "kitchen/FoodTableRoom.h"
#include "pet/HUDLayer.h"
#include "pet/UILayer.h"

namespace {

constexpr int kBathroom = 1;
constexpr int kKitchen = 2;
constexpr float kHiddenY = -320;
constexpr float kHiddenScale = 1.5f;
// Far outside the screen. Nodes parked here can't be seen or hit, yet keep their parent and can be
// brought back by position alone.
constexpr float kParked = 100000;
constexpr float kLeftOff = -600;
constexpr float kItemY = 164;
constexpr float kTapSlack = 15;
constexpr int kShelfZ = 10000;
constexpr int kShelfTag = 222;
// Three entries fit on the slots, so only from the fourth on is there something to scroll to.
constexpr int kArrowsFrom = 4;
const Vec2 kSlotSpots[FoodTableView::kSlots] = {{309, 164}, {510, 164}, {712, 164}};
const Vec2 kAddButtons[FoodTableView::kSlots] = {{307, 160}, {508, 160}, {710, 160}};
const Vec2 kFlyTarget(546, 322);
constexpr float kSlotMatch = 10;

UserDefault* store()
{
    return UserDefault::getInstance();
}

// In the kitchen, a dragged item is accepted only when this is 2 or more. A key never written
// reads as 0, which refuses the drop; a tap doesn't consult it.
int storedNeed()
{
    return store()->getIntegerForKey("PopupFlag");
}

float windowWidth()
{
    return Director::getInstance()->getWinSize().width;
}

// The box of the node in its parent's space holds the point given in `space`.
bool holds(Node* node, Node* space, const Vec2& p)
{
    // The bounding box is in the parent's coordinates, so the point goes through world space
    // first. This keeps the test right while the parent layer is still sliding or scaled.
    Vec2 local = node->getParent()->convertToNodeSpace(space->convertToWorldSpace(p));
    return boxHoldsPoint(node->getBoundingBox(), local);
}

// The point is not the centre: `left` and `below` are the distances to the box's left and bottom
// edges. With (50, 0, 150, 150) around x = 309 the box runs from 259 to 409 and upwards from the
// point.
Rect boxAround(const Vec2& p, float left, float below, float width, float height)
{
    return Rect(p.x - left, p.y - below, width, height);
}

// Running actions double as state here: a delay on the room's background means a mouth animation
// is under way, and one on the add button means its press is still playing out.
bool isBusy(Node* node)
{
    return node->getNumberOfRunningActions() > 0;
}

} // namespace

FoodTableView::~FoodTableView() = default;

bool FoodTableView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: FoodTableView");
    // Any other level leaves the flag as it was. It must be settled before the add buttons and
    // createFoods, which choose their images and stock keys by it.
    if (Which_Level == kBathroom)
        Is_Food_View_Table = false;
    else if (Which_Level == kKitchen)
        Is_Food_View_Table = true;

    Table_Layer = Layer::create();
    Table_Layer->setScale(kHiddenScale);
    Table_Layer->setPositionY(kHiddenY);
    addChild(Table_Layer, 2);
    Img_Table = createSprite(Table_Layer, "Food_Table1.png", Vec2(512, 80), 2);
    Btn_Table_Next = createSprite(Table_Layer, "Food_Selection_Next_Button.png", Vec2(850, 190), 10);
    Btn_Table_Prev = createSprite(Table_Layer, "Food_Selection_Prev_Button.png", Vec2(170, 190), 10);
    // Opacity is also the arrows' on/off switch: tapArrow reacts only at 255.
    for (Sprite* arrow : {Btn_Table_Next, Btn_Table_Prev})
        arrow->setOpacity(0);

    Plates_Layer = Layer::create();
    Plates_Layer->setScale(kHiddenScale);
    Plates_Layer->setPositionY(kHiddenY);
    addChild(Plates_Layer, 2);
    const char* addImage = Is_Food_View_Table ? "Kitchen_Food_Btn.png" : "Bath_Bottle_Btn.png";
    for (int s = 0; s < kSlots; ++s) {
        Img_Slot_Plate[s] = createSprite(Plates_Layer, "KitchenView_Plate.png", kSlotSpots[s]);
        // The home spot is kept apart because createFoods moves the slot plates themselves; the
        // carousel goes on placing items by these saved values.
        Slot_Pos[s] = Img_Slot_Plate[s]->getPosition();
    }
    for (int s = 0; s < kSlots; ++s)
        Btn_Add[s] = createSprite(Plates_Layer, addImage, kAddButtons[s]);

    Img_Fly_Item = Sprite::create("Food_Selection_Food1.png");
    Img_Fly_Item->setScale(DesignScale());
    Img_Fly_Item->setPosition(Vec2(kParked, kParked));
    addChild(Img_Fly_Item, 100);

    // Needs the slots, add buttons and arrows made above, since it positions and shows or hides
    // them.
    createFoods();
    schedule(schedule_selector(FoodTableView::IdelEffect), 8.0f);
    scheduleOnce(schedule_selector(FoodTableView::Start_Vocal), 1.0f);

    Key_Listener = BindBackKey(this);
    scheduleOnce(schedule_selector(FoodTableView::EnabledKeyBack), 2.0f);

    BindTouches(this, false);
    return true;
}

void FoodTableView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// ---- the room ---------------------------------------------------------------

FoodTableRoom* FoodTableView::Room() const
{
    // The level is tested before the cast, so a room under any other level counts as none. The
    // cast also gives null for an unrelated parent or before the table has one, and the callers
    // skip their room effects on null.
    if (Which_Level != kKitchen && Which_Level != kBathroom)
        return nullptr;
    return dynamic_cast<FoodTableRoom*>(getParent());
}

HUDLayer* FoodTableView::RoomCat() const
{
    FoodTableRoom* room = Room();
    return room ? room->TableCat() : nullptr;
}

UILayer* FoodTableView::RoomTopBar() const
{
    FoodTableRoom* room = Room();
    return room ? room->TableTopBar() : nullptr;
}

Sprite* FoodTableView::RoomBackground() const
{
    FoodTableRoom* room = Room();
    return room ? room->TableBackground() : nullptr;
}

Sprite* FoodTableView::RoomFridgeBag() const
{
    FoodTableRoom* room = Room();
    return room && Which_Level == kKitchen ? room->TableFridgeBag() : nullptr;
}

// ---- showing and building -----------------------------------------------------

void FoodTableView::slide(Layer* layer, float shownY, bool in)
{
    // A slide still running the other way would land the table where it no longer belongs.
    layer->stopAllActions();
    // Both directions pass through (0, 5) at scale 1. Showing takes 0.2 + 0.3 + 0.3 = 0.8 s,
    // hiding 0.6 s. Hiding does not restore the enlarged scale, so later showings only move.
    auto* halfway = Spawn::create(MoveTo::create(0.3f, Vec2(0, 5)), ScaleTo::create(0.3f, 1.0f));
    if (in)
        layer->runAction(Sequence::create(DelayTime::create(0.2f), halfway, MoveTo::create(0.3f, Vec2(0, shownY))));
    else
        layer->runAction(Sequence::create(halfway, MoveTo::create(0.3f, Vec2(0, kHiddenY))));
}

void FoodTableView::showFoodTable()
{
    // Set before the slide has run, so the table takes touches while still moving in.
    Is_Table_Shown = true;
    slide(Table_Layer, 0, true);
    slide(Plates_Layer, 10, true);
}

void FoodTableView::hideFoodTable()
{
    // Cleared at once, so touches are ignored from the start of the slide out.
    Is_Table_Shown = false;
    slide(Table_Layer, 0, false);
    slide(Plates_Layer, 10, false);
}

void FoodTableView::removeItemPlates()
{
    // Removing a plate takes its item, badge and label along, as they are its children. The arrays
    // hold plain pointers and must be cleared afterwards.
    for (int k = 0; k < Table_Item_Count; ++k)
        Img_Item_Plate[k]->removeFromParent();
    // Emptied plates left the list; they would otherwise stay over later plates.
    for (Sprite* plate : Emptied_Plates)
        plate->removeFromParent();
    Emptied_Plates.clear();
    for (int k = 0; k < kMaxItems; ++k) {
        Img_Item_Plate[k] = nullptr;
        Img_Item[k] = nullptr;
        Img_Item_Badge[k] = nullptr;
        Lbl_Item_Count[k] = nullptr;
    }
}

void FoodTableView::createFoods()
{
    // Must run before the count is zeroed, because it uses the old count to find the plates to
    // remove.
    removeItemPlates();
    Table_Item_Count = 0;
    Kind_Total = KindTotal(Is_Food_View_Table);
    Carousel_Start = 0;
    // A finger that held an item of the old list holds nothing of the new one.
    Held_Item = -1;

    float sx = DesignScaleX(), sy = DesignScaleY();
    // Kinds without stock are skipped, so index and kind differ: stock in kinds 2, 5 and 9 gives
    // entries 0, 1 and 2 with tags 2, 5 and 9.
    for (int kind = 1; kind <= Kind_Total && Table_Item_Count < kMaxItems; ++kind) {
        int stock = store()->getIntegerForKey(StockKey(Is_Food_View_Table, kind).c_str());
        if (stock <= 0)
            continue;
        int k = Table_Item_Count;
        Sprite* plate = createSprite(Plates_Layer, "KitchenView_Plate.png", Vec2::ZERO);
        Size size = plate->getContentSize();
        Item_Home_Pos = Vec2(size.width / 2, size.height / 2 - 20);

        Sprite* item = createSprite(plate, ItemImage(Is_Food_View_Table, kind), Item_Home_Pos, 4);
        item->setScale(sx, sy);
        // The anchor sits near the bottom edge, so the item stands on its position and the idle
        // pulse grows mostly upwards.
        item->setAnchorPoint(Vec2(0.5f, 0.05f));
        // The only link from an entry back to its kind; feeding, the meters and the picture swaps
        // all read it.
        item->setTag(kind);

        Sprite* badge = createSprite(plate, "KitchenView_round.png", Item_Home_Pos, 4);
        badge->setScale(sx, sy);
        Size badgeSize = badge->getContentSize();
        // This text is more than display: feed reads the remaining count from it, so it has to
        // stay in step with the saved stock.
        Label* count = Label::createWithSystemFont(std::to_string(stock), "Arial Rounded Mt Bold", 23);
        count->setColor(Color3B::BLACK);
        count->setPosition(Vec2(badgeSize.width / 2, badgeSize.height - 20));
        badge->addChild(count);

        Img_Item_Plate[k] = plate;
        Img_Item[k] = item;
        Img_Item_Badge[k] = badge;
        Lbl_Item_Count[k] = count;
        ++Table_Item_Count;
    }

    // The first three entries take the slots; the others wait beyond the right edge until the
    // carousel brings them in.
    float offRight = 1.3f * windowWidth();
    for (int k = 0; k < Table_Item_Count; ++k)
        Img_Item_Plate[k]->setPosition(k < kSlots ? Vec2(Slot_Pos[k].x, kItemY) : Vec2(offRight, kItemY));

    // Empty plates stand in for missing entries: two beside a single item, one beside two, none
    // from three on. With no entries they stay as they are.
    switch (Table_Item_Count) {
    case 0:
        break;
    case 1:
        Img_Slot_Plate[0]->setVisible(false);
        Img_Slot_Plate[1]->setVisible(true);
        Img_Slot_Plate[1]->setPosition(Vec2(385, kItemY));
        Img_Slot_Plate[2]->setVisible(true);
        Img_Slot_Plate[2]->setPosition(Vec2(587, kItemY));
        break;
    case 2:
        Img_Slot_Plate[0]->setVisible(false);
        Img_Slot_Plate[1]->setVisible(false);
        Img_Slot_Plate[2]->setVisible(true);
        Img_Slot_Plate[2]->setPosition(Vec2(587, kItemY));
        break;
    default:
        for (Sprite* slot : Img_Slot_Plate)
            slot->setVisible(false);
        break;
    }

    // All add buttons are put away first, and only the middle one returns, when the table is
    // empty. Parking matters as well as hiding, since tapAddButton tests the box and not the
    // visibility.
    for (Sprite* button : Btn_Add) {
        button->setPosition(Vec2(kParked, kParked));
        button->setVisible(false);
    }
    if (Table_Item_Count == 0) {
        Btn_Add[1]->setPosition(kAddButtons[1]);
        Btn_Add[1]->setVisible(true);
    }
    uint8_t arrows = Table_Item_Count < kArrowsFrom ? 0 : 255;
    Btn_Table_Next->setOpacity(arrows);
    Btn_Table_Prev->setOpacity(arrows);
    // During init the table has no parent yet, so the fridge bag could not be found. The delay
    // leaves time for the table to be added to its room.
    scheduleOnce([this](float) { change_Fridge_Box(); }, 1.0f, "change_Fridge_Box");
}

void FoodTableView::change_Fridge_Box()
{
    Sprite* bag = RoomFridgeBag();
    if (!bag)
        return;
    // The middle add button is visible exactly when the table has run empty, so it serves as the
    // test for which bag picture to show.
    bag->setTexture(Btn_Add[1]->isVisible() ? "KitchenView_Fridge_Bag_Part1.png" : "KitchenView_Fridge_Bag_Part3.png");
}

void FoodTableView::ApplyFoodCounter()
{
    // Run after a removal has lowered the count: going from four entries to three switches the
    // arrows off.
    if (Table_Item_Count < kArrowsFrom) {
        Btn_Table_Next->setOpacity(0);
        Btn_Table_Prev->setOpacity(0);
        // Emptied plates may still stand on the layer, at order 5 or less; the buttons go above
        // them.
        for (Sprite* button : Btn_Add)
            button->setLocalZOrder(10);
    } else {
        Btn_Table_Next->setOpacity(255);
        Btn_Table_Prev->setOpacity(255);
    }
    if (Table_Item_Count == 0) {
        Btn_Add[1]->setPosition(kAddButtons[1]);
        Btn_Add[1]->setVisible(true);
        if (Sprite* bag = RoomFridgeBag())
            bag->setTexture("KitchenView_Fridge_Bag_Part1.png");
    }
}

// ---- the carousel -------------------------------------------------------------

void FoodTableView::placeOnSlot(int k, int slot)
{
    Sprite* plate = Img_Item_Plate[k];
    if (plate->getPositionX() <= kLeftOff)
        plate->setPositionX(1.6f * windowWidth());
    plate->setPosition(Vec2(Slot_Pos[slot].x, kItemY));
}

void FoodTableView::placeWindow()
{
    int n = Table_Item_Count;
    if (n == 0)
        return;
    // Marks the entries that belong on the slots, so the second loop can tell them from leftovers.
    // With 5 entries and a start of 4, entries 4, 0 and 1 take the slots, and 2 and 3 leave if
    // they are on screen.
    bool inWindow[kMaxItems] = {};
    for (int slot = 0; slot < kSlots && slot < n; ++slot) {
        int k = (Carousel_Start + slot) % n;
        inWindow[k] = true;
        placeOnSlot(k, slot);
    }
    // Whatever is left on screen goes off to the right.
    float offRight = 1.6f * windowWidth();
    for (int k = 0; k < n; ++k) {
        float x = Img_Item_Plate[k]->getPositionX();
        // Plates already off either side are left alone; the left parking spot is exactly kLeftOff
        // and so fails the first comparison.
        if (!inWindow[k] && x > kLeftOff && x < offRight)
            Img_Item_Plate[k]->setPosition(Vec2(offRight, kItemY));
    }
}

void FoodTableView::NextAction()
{
    int n = Table_Item_Count;
    if (n == 0)
        return;
    // The leftmost plate must leave before the start moves on. With 4 entries and a start of 3,
    // plate 3 goes out left and 0, 1 and 2 take the slots. The arrows need at least four entries,
    // so the leaving plate is not among those placed next.
    Img_Item_Plate[Carousel_Start % n]->setPosition(Vec2(kLeftOff, kItemY));
    Carousel_Start = (Carousel_Start + 1) % n;
    for (int slot = 0; slot < kSlots; ++slot)
        placeOnSlot((Carousel_Start + slot) % n, slot);
    TapSound();
    ScaleInOutEffectOnce(Btn_Table_Next);
    LockInput(this, 0.5f);
}

void FoodTableView::PrevAction()
{
    int n = Table_Item_Count;
    if (n == 0)
        return;
    // Mirrors NextAction: the plate on the right slot, two after the start, leaves to the right.
    Img_Item_Plate[(Carousel_Start + 2) % n]->setPosition(Vec2(1.6f * windowWidth(), kItemY));
    // Adding n first keeps the remainder from going negative: with 5 entries, a start of 0 becomes
    // 4 and not -1.
    Carousel_Start = (Carousel_Start + n - 1) % n;
    for (int slot = 0; slot < kSlots; ++slot) {
        Sprite* plate = Img_Item_Plate[(Carousel_Start + slot) % n];
        if (plate->getPositionX() >= 1.6f * windowWidth())
            plate->setPositionX(kLeftOff);
        plate->setPosition(Vec2(Slot_Pos[slot].x, kItemY));
    }
    TapSound();
    ScaleInOutEffectOnce(Btn_Table_Prev);
    LockInput(this, 0.5f);
}

void FoodTableView::IdelEffect(float)
{
    // The pulses run along the strip a second apart: entry 0 starts after 0.1 s, entry 2 after 2.1
    // s. Each entry's running actions are stopped first, so this must not fire during a drag.
    for (int k = 0; k < Table_Item_Count; ++k) {
        Sprite* item = Img_Item[k];
        item->stopAllActions();
        item->runAction(Sequence::create(DelayTime::create(k + 0.1f), ScaleTo::create(0.2f, 1.1f),
                                         ScaleTo::create(0.2f, 1.0f)));
    }
}

// ---- touches --------------------------------------------------------------------

bool FoodTableView::holdsItem() const
{
    // Checks the upper bound as well as -1, so an index left from a longer list never reaches the
    // arrays.
    return Held_Item >= 0 && Held_Item < Table_Item_Count;
}

bool FoodTableView::tapArrow(const Vec2& p)
{
    if (Btn_Table_Next->getOpacity() == 255 && holds(Btn_Table_Next, this, p)) {
        NextAction();
        return true;
    }
    if (Btn_Table_Prev->getOpacity() == 255 && holds(Btn_Table_Prev, this, p)) {
        PrevAction();
        return true;
    }
    return false;
}

bool FoodTableView::pickUpItem(const Vec2& p)
{
    // Plate positions are in the plates layer's space, which is shifted and scaled against this
    // one.
    Vec2 onPlates = Plates_Layer->convertToNodeSpace(convertToWorldSpace(p));
    for (int k = 0; k < Table_Item_Count; ++k) {
        Sprite* plate = Img_Item_Plate[k];
        if (!boxHoldsPoint(boxAround(plate->getPosition(), 50, 0, 150, 150), onPlates))
            continue;
        TapButtonSound();
        Held_Item = k;
        // Recomputed from the held plate, because returnHeldItem and feed send the item back to
        // this spot within that plate.
        Size size = plate->getContentSize();
        Item_Home_Pos = Vec2(size.width / 2, size.height / 2 - 20);
        // The pulse stops an item's actions and would cut into the drag, the return or the refill.
        unschedule(schedule_selector(FoodTableView::IdelEffect));
        // The kitchen shows a different picture while the item is held; returnHeldItem puts the
        // usual one back.
        if (Which_Level == kKitchen)
            Img_Item[k]->setTexture(getFormatedString("Food_Selection_Food_WS%d.png", Img_Item[k]->getTag()));
        return true;
    }
    return false;
}

void FoodTableView::tapAddButton(const Vec2& p)
{
    Sprite* button = Btn_Add[1];
    // The busy test ignores further taps until the press sequence has ended and opened the shelf.
    if (button->getOpacity() != 255 || isBusy(button) || !holds(button, this, p))
        return;
    TapButtonSound();
    button->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                       DelayTime::create(1.0f), CallFunc::create([this] { open_Food_Popup(); })));
}

void FoodTableView::open_Food_Popup()
{
    OpenShelf(kShelfZ);
}

FoodSelectionPopup* FoodTableView::OpenShelf(int z)
{
    // A pending opening (the add button's, 1.2 s after its tap) finds the
    // fridge's shelf already open: two shelves would stack, the lower one
    // stranded under the top bar the upper one shows again on its close.
    if (getChildByTag(kShelfTag))
        return nullptr;
    FoodSelectionPopup* shelf = FoodSelectionPopup::create();
    if (shelf)
        addChild(shelf, z, kShelfTag);
    // Null means either that a shelf was already open or that none could be created, so a caller
    // must check before using it.
    return shelf;
}

bool FoodTableView::onTouchesBegan(Touch* touch, Event*)
{
    // The touch is claimed even while the table is hidden, so the move and end handlers repeat the
    // check themselves.
    if (!Is_Table_Shown)
        return true;
    // The starting point is kept for the end of the touch, where the distance from it separates a
    // tap from a drag.
    Touch_Point = Touch_Begin = convertToNodeSpace(touch->getLocation());
    tapArrow(Touch_Point);
    if (pickUpItem(Touch_Point))
        return true;
    tapAddButton(Touch_Point);
    return true;
}

void FoodTableView::readMouth()
{
    HUDLayer* hud = RoomCat();
    // Without a cat the last known mouth position stays in use.
    if (!hud || !hud->Cat_Skeleton)
        return;
    SkeletonAnimation* cat = hud->Cat_Skeleton;
    // Brings the bones' world values up to the current pose before the mouth is read.
    cat->updateWorldTransform();
    Bone* mouth = cat->findBone("bone2");
    if (!mouth)
        return;
    // From the skeleton's space through the world into this layer's, so that the result can be
    // compared with Touch_Point.
    Mouth_Pos = convertToNodeSpace(cat->convertToWorldSpace(Vec2(mouth->getWorldX(), mouth->getWorldY())));
}

void FoodTableView::hoverAtMouth()
{
    HUDLayer* hud = RoomCat();
    Sprite* bg = RoomBackground();
    if (!hud || !bg)
        return;
    SkeletonAnimation* cat = hud->Cat_Skeleton;
    bool kitchen = Which_Level == kKitchen;
    // Both boxes reach from 50 below the finger to 100 above it, as the item is drawn above the
    // finger. The kitchen's spans 50 to each side, the bathroom's 80 to the left and 70 to the
    // right.
    Rect box = kitchen ? boxAround(Touch_Point, 50, 50, 100, 150) : boxAround(Touch_Point, 80, 50, 150, 150);
    bool hovering = boxHoldsPoint(box, Mouth_Pos) && (!kitchen || storedNeed() > 1);
    if (hovering) {
        // The background's 10 s delay is the timer for the open mouth. While it runs, further
        // moves don't restart the animation.
        if (!isBusy(bg)) {
            hud->RunAnimation(0, 10, "Eat_Idle");
            bg->runAction(DelayTime::create(10));
        }
        return;
    }
    // With no timer running, no mouth animation is there to end.
    if (!isBusy(bg))
        return;
    bg->stopAllActions();
    cat->stopAllActions();
    cat->clearTracks();
    cat->setOpacity(255);
    if (kitchen) {
        hud->RunAnimation(0, 3, "No");
        bg->runAction(DelayTime::create(3));
    }
}

void FoodTableView::onTouchesMoved(Touch* touch, Event*)
{
    if (!Is_Table_Shown || !holdsItem())
        return;
    Touch_Point = convertToNodeSpace(touch->getLocation());
    Sprite* plate = Img_Item_Plate[Held_Item];
    Sprite* item = Img_Item[Held_Item];
    // The item is a child of its plate, so the touch is converted into the plate's space. It hangs
    // 100 above the finger, which would otherwise cover it.
    item->setPosition(plate->convertToNodeSpace(touch->getLocation()) + Vec2(0, 100));
    item->setLocalZOrder(10);
    plate->setLocalZOrder(5);
    // Three levels are raised because order counts only among siblings: the item within its plate,
    // the plate among the plates, and the whole layer above the table.
    Plates_Layer->setLocalZOrder(60);
    readMouth();
    hoverAtMouth();
}

bool FoodTableView::isFoodIntersects()
{
    // A finger at (500, 300) accepts a mouth with x from 450 to 550 and y from 250 to 400.
    return boxHoldsPoint(boxAround(Touch_Point, 50, 50, 100, 150), Mouth_Pos);
}

void FoodTableView::onTouchesEnded(Touch* touch, Event*)
{
    if (!Is_Table_Shown || !holdsItem())
        return;
    Touch_Point = convertToNodeSpace(touch->getLocation());
    Img_Item_Plate[Held_Item]->setLocalZOrder(3);
    readMouth();
    Sprite* bg = RoomBackground();
    // Ends the hover animation and its timer before feeding or returning starts something of its
    // own.
    if (bg && isBusy(bg)) {
        if (HUDLayer* hud = RoomCat()) {
            hud->Cat_Skeleton->stopAllActions();
            hud->Cat_Skeleton->clearTracks();
            hud->Cat_Skeleton->setOpacity(255);
        }
        bg->stopAllActions();
    }
    // A tap stays less than 15 from the start on both axes: (10, -12) is a tap, (10, -16) a drag.
    Vec2 moved = Touch_Point - Touch_Begin;
    bool tap = moved.x > -kTapSlack && moved.x < kTapSlack && moved.y > -kTapSlack && moved.y < kTapSlack;
    // Only a drop has to meet the mouth and, in the kitchen, the stored flag; a tap feeds right
    // away.
    bool drop = !tap && isFoodIntersects() && (Which_Level != kKitchen || storedNeed() >= 2);
    if (tap || drop)
        feed(Held_Item);
    else
        returnHeldItem();
}

void FoodTableView::returnHeldItem()
{
    // Fetched before Held_Item is cleared, since it is found through that index.
    Sprite* item = Img_Item[Held_Item];
    if (Which_Level == kKitchen)
        item->setTexture(ItemImage(true, item->getTag()));
    Held_Item = -1;
    item->stopAllActions();
    item->runAction(MoveTo::create(0.25f, Item_Home_Pos));
    item->setLocalZOrder(1);
    Plates_Layer->setLocalZOrder(2);
    // Input stays off as long as the item needs to glide home, so it can't be grabbed halfway.
    LockInput(this, 0.25f);
}

// ---- feeding --------------------------------------------------------------------

void FoodTableView::flyToMouth(int kind)
{
    Img_Fly_Item->stopAllActions();
    Img_Fly_Item->setPosition(Touch_Point);
    Img_Fly_Item->setTexture(ItemImage(Is_Food_View_Table, kind));
    // The copy shrinks to nothing in 0.2 s on its way to a fixed point, then instant steps park it
    // and restore its scale for the next flight.
    Img_Fly_Item->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.2f, kFlyTarget), ScaleTo::create(0.2f, 0)),
        Spawn::create(MoveTo::create(0, Vec2(kParked, kParked)), ScaleTo::create(0, DesignScaleX(), DesignScaleY()))));
}

void FoodTableView::feed(int k)
{
    Sprite* item = Img_Item[k];
    Label* count = Lbl_Item_Count[k];
    int kind = item->getTag();
    int left = std::atoi(count->getString().c_str());

    if (HUDLayer* hud = RoomCat()) {
        SkeletonAnimation* cat = hud->Cat_Skeleton;
        cat->stopAllActions();
        cat->clearTracks();
        // The action below brings back 255 once the clip's length has passed. Stopping the cat's
        // actions cancels that step, which is why the touch handlers set 255 themselves when they
        // do so.
        cat->setOpacity(254);
        cat->setAnimation(1, "Eat_Happy", false);
        cat->runAction(Sequence::create(DelayTime::create(hud->getAnimationDuration("Eat_Happy")),
                                        FadeTo::create(0, 255)));
    }
    SimpleAudioEngine::getInstance()->playEffect("Cat_Eat_Happy.mp3");

    std::string key = StockKey(Is_Food_View_Table, kind);
    DecreaseFood(key);
    Held_Item = -1;
    count->stopAllActions();
    if (left <= 1) {
        count->setString("0");
        LockInput(this, 0.4f);
        // Has to precede removeFromList, because the effect is looked up through the entry's item.
        addPercentage(k);
        item->stopAllActions();
        item->setPosition(Vec2(kParked, kParked));
        flyToMouth(kind);
        Img_Item_Badge[k]->setVisible(false);
        count->setVisible(false);
        // Read before the removal, after which index k belongs to the next entry or to none.
        Vec2 freedAt = Img_Item_Plate[k]->getPosition();
        // From four entries on another plate fills the gap, so the emptied one is hidden; with
        // fewer it stays visible. The count here still includes the entry being used up.
        if (Table_Item_Count >= kArrowsFrom)
            Img_Item_Plate[k]->setVisible(false);
        // The order matters: the arrows and the arrangement both work from the reduced count.
        removeFromList(k);
        ApplyFoodCounter();
        ArrangeFood(freedAt);
        LockInput(this, 0.5f);
        return;
    }
    addPercentage(k);
    item->stopAllActions();
    item->setPosition(Vec2(kParked, kParked));
    flyToMouth(kind);
    count->setString(std::to_string(left - 1));
    // The item stays away for 0.3 s, longer than the copy's 0.2 s flight, then appears at home as
    // the next unit.
    item->runAction(Sequence::create(MoveTo::create(0, Vec2(Plates_Layer->getPositionX() + 1538, 300)),
                                     DelayTime::create(0.3f), MoveTo::create(0, Item_Home_Pos),
                                     ZorderLocal::create(1)));
    Plates_Layer->setLocalZOrder(2);
    LockInput(this, 0.5f);
}

void FoodTableView::removeFromList(int k)
{
    // The plate remains a child of the layer after leaving the arrays; this list is how the next
    // rebuild finds it.
    Emptied_Plates.push_back(Img_Item_Plate[k]);
    for (int j = k; j + 1 < Table_Item_Count; ++j) {
        Img_Item_Plate[j] = Img_Item_Plate[j + 1];
        Img_Item[j] = Img_Item[j + 1];
        Img_Item_Badge[j] = Img_Item_Badge[j + 1];
        Lbl_Item_Count[j] = Lbl_Item_Count[j + 1];
    }
    --Table_Item_Count;
    int last = Table_Item_Count;
    Img_Item_Plate[last] = nullptr;
    Img_Item[last] = nullptr;
    Img_Item_Badge[last] = nullptr;
    Lbl_Item_Count[last] = nullptr;
    // The window keeps its first kind where it can: a removal before it shifts it back by one.
    if (k < Carousel_Start)
        --Carousel_Start;
    // Wraps a start that has fallen off the end: removing entry 4 of 5 with the start at 4 gives 4
    // % 4 = 0. Removing entry 2 instead has already moved the start to 3, still the same kind.
    Carousel_Start = Table_Item_Count > 0 ? Carousel_Start % Table_Item_Count : 0;
}

void FoodTableView::ArrangeFood(Vec2 freedAt)
{
    int n = Table_Item_Count;
    // Three entries fit exactly, so the window goes back to the beginning and the list fills the
    // slots in order.
    if (n == 3) {
        Carousel_Start = 0;
        placeWindow();
        return;
    }
    // With fewer than three left, the remaining items keep their places and an empty plate shows
    // on the slot that was freed.
    if (n < kArrowsFrom) {
        for (int s = 0; s < kSlots; ++s) {
            Vec2 d = Slot_Pos[s] - freedAt;
            if (d.x > -kSlotMatch && d.x < kSlotMatch && d.y > -kSlotMatch && d.y < kSlotMatch)
                Img_Slot_Plate[s]->setVisible(true);
        }
        return;
    }
    placeWindow();
}

void FoodTableView::DecreaseFood(const std::string& key)
{
    int stock = store()->getIntegerForKey(key.c_str());
    // Subtracting one from the smallest int would overflow, which is undefined. A stock of 0 does
    // become -1; createFoods treats both as none.
    if (stock == INT_MIN)
        return;
    store()->setIntegerForKey(key.c_str(), stock - 1);
    // Written out at once, so a used unit doesn't return if the app is ended.
    store()->flush();
}

void FoodTableView::addPercentage(int k)
{
    UILayer* bar = RoomTopBar();
    // Without a top bar the meters stay put, though feed still uses up the unit.
    if (!bar || !Img_Item[k])
        return;
    const FoodEffect& effect = CurrentFoodEffect(Img_Item[k]->getTag());
    float amount = static_cast<float>(effect.amount);
    float second = static_cast<float>(effect.second);
    if (Which_Level == kKitchen) {
        if (effect.amount >= 1) {
            // The main progress gets the first amount while Level_Progress[1] is below 100 and the
            // second amount after that. The percentage is read after the meter call above.
            bar->AddLevelProgress(amount, 2);
            bar->AddMainProgress(bar->Level_Progress[1]->getPercentage() < 100 ? amount : second);
        }
        if (effect.second >= 1 && effect.type >= 2 && effect.type <= 4) {
            // Maps type 2 to meter 1, 3 to 3 and 4 to 4. The two leading zeros only fill the
            // index, as the range check keeps types 0 and 1 out.
            const int meterOfType[] = {0, 0, 1, 3, 4};
            bar->AddLevelProgress(second, meterOfType[effect.type]);
        }
        return;
    }
    if (Which_Level != kBathroom)
        return;
    if (effect.amount >= 1) {
        // Type 5 raises all four meters by the same amount; types 1 to 4 name their meter
        // directly.
        if (effect.type == 5) {
            for (int meter = 1; meter <= 4; ++meter)
                bar->AddLevelProgress(amount, meter);
        } else if (effect.type >= 1 && effect.type <= 4) {
            bar->AddLevelProgress(amount, effect.type);
        }
        // Checked after the meters were raised. Three readings of 79 add 100 to the main progress;
        // a single one at 80 makes it 2.
        bool allLow = bar->Level_Progress[1]->getPercentage() < 80 && bar->Level_Progress[2]->getPercentage() < 80 &&
                      bar->Level_Progress[3]->getPercentage() < 80;
        bar->AddMainProgress(allLow ? 100 : 2);
    } else if (effect.amount < 0 && effect.type >= 1 && effect.type <= 4) {
        // A negative amount lowers its one meter and leaves the main progress alone. An amount of
        // 0 changes nothing.
        bar->AddLevelProgress(amount, effect.type);
    }
}

void FoodTableView::Start_Vocal(float)
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

void FoodTableView::EnabledKeyBack(float)
{
    Key_Listener->setEnabled(true);
}

void FoodTableView::Touch_Enable(float)
{
    // The dispatcher is shared, so this turns events on for every listener and not just for this
    // layer.
    getEventDispatcher()->setEnabled(true);
}

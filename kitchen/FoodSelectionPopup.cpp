/*
 * Shows the shelves of foods or bottles and adds one to the saved stock for each item tapped.
 * init() builds every item of the mode at once and reveals the first page; turnPage() then only
 * shrinks and grows what is there. A touch is offered to the page buttons, the items, the close
 * button and the bag in that order. The count is saved at the tap itself, and the flight into the
 * bag is only for show. Is_Food_View_Table is read again at many steps, so it must not change
 * while the popup is open.
 */
#include "kitchen/FoodSelectionPopup.h"
#include "common/TouchBinding.h"

#include <climits>
#include <cstdlib>

#include "kitchen/FoodEffects.h"
#include "kitchen/FoodTableView.h"
#include "common/InputLock.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

constexpr int kBathroom = 1;
constexpr int kKitchen = 2;
// A page button wears this tag while its tap animation runs, which makes it deaf to further taps.
constexpr int kPulsingTag = 10;
constexpr int kFreeTag = 1;
// The opacity of a page button is also its state: tapPageButton accepts only a fully opaque one,
// so fading a button for looks would disable it.
constexpr uint8_t kUsable = 255;
constexpr uint8_t kAtEnd = 150;
constexpr float kBagMinX = 140;
constexpr float kBagMaxX = 880;
const char* const kValueFont = "Arial Rounded MT Bold";
const Vec2 kBurstPoint(468, 131);

// Where the j-th item of any page stands: two rows of five.
Vec2 shelfSpot(int j)
{
    // Spot 7 is column 2 of the lower row: x = 125 + 380 = 505, y = 190. Items are anchored at
    // their bottom centre, so y is where they stand.
    int column = j % 5;
    return Vec2(125 + 190 * column, j < 5 ? 470 : 190);
}

std::string percentText(const char* sign, int value)
{
    // Only positive values need a sign passed in; a negative one brings its own minus, so -50 with
    // an empty sign gives "-50%".
    return sign + std::to_string(value) + "%";
}

Label* valueLabel(Node* bubble, const std::string& text, float size, const Vec2& at, const Color3B& color)
{
    Label* label = Label::createWithSystemFont(text, kValueFont, size);
    label->setColor(color);
    label->setPosition(at);
    bubble->addChild(label);
    return label;
}

bool holds(Node* node, const Vec2& p)
{
    // The bounding box is in the parent's coordinates, so this fits direct children of the popup
    // and points already converted to its space.
    return boxHoldsPoint(node->getBoundingBox(), p);
}

} // namespace

FoodSelectionPopup::~FoodSelectionPopup() = default;

bool FoodSelectionPopup::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: FoodSelectionPopup");
    Shelf_Page = 0;
    float sx = DesignScaleX(), sy = DesignScaleY();

    Burst_Layer = ParticleSetup::create();
    addChild(Burst_Layer, 100);

    Img_Shelf_Bg = createSprite(this, "Food_Selection_Bg.png", Vec2(512, 384));
    Img_Shelf_Top = createSprite(this, "Food_Selection_Wood_Shelf.png", Vec2(512, 480));
    Img_Shelf_Bottom = createSprite(this, "Food_Selection_Wood_Shelf.png", Vec2(512, 200));
    for (Sprite* wide : {Img_Shelf_Bg, Img_Shelf_Top, Img_Shelf_Bottom})
        wide->setScale(1.3f * sx, sy);

    bool foods = Is_Food_View_Table;
    Shelf_Item_Total = KindTotal(foods);
    int* copies = foods ? cntFood : cntBottle;
    for (int kind = 1; kind <= Shelf_Item_Total; ++kind) {
        // The counts are indexed by kind from 1, but the sprite and label arrays from kind - 1.
        // The saved value replaces whatever count was in memory.
        copies[kind] = UserDefault::getInstance()->getIntegerForKey(StockKey(foods, kind).c_str());
        Sprite* item = createSprite(this, ItemImage(foods, kind), shelfSpot((kind - 1) % kPageSize));
        item->setAnchorPoint(Vec2(0.5f, 0));
        // Items of all pages share the same spots. Scale 0 hides those not on show and also leaves
        // them no area to tap, which tapItem relies on as it tries every kind.
        item->setScale(0);
        Img_Shelf_Item[kind - 1] = item;
        if (foods)
            buildFoodBubble(kind);
        else
            buildBottleBubble(kind);
    }

    for (int kind = 1; kind <= kPageSize && kind <= Shelf_Item_Total; ++kind) {
        Img_Shelf_Item[kind - 1]->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.3f, sx, sy)));
        if (foods)
            Img_Value_Bubble[kind - 1]->runAction(Sequence::create(DelayTime::create(0.4f), Show::create()));
    }

    Btn_Page_Next = createSprite(this, "Food_Selection_Next_Button.png", Vec2(970 + I5_Width, 384));
    Btn_Page_Prev = createSprite(this, "Food_Selection_Prev_Button.png", Vec2(50 - I5_Width, 384));
    // The first page has nothing before it, so this button starts out disabled.
    Btn_Page_Prev->setOpacity(kAtEnd);

    // The bag is two sprites with room between them: a flying copy at depth 1 passes in front of
    // the back and behind the front at depth 2. Both start off to the right and slide in.
    Img_Bag_Back = createSprite(this, "Food_Table_Bag_Dummy2.png", Vec2(1512, 100));
    Img_Bag_Front = createSprite(this, "Food_Table_Bag_Dummy.png", Vec2(1512, 100), 2);
    Img_Bag_Back->setAnchorPoint(Vec2(0.5f, 0));
    Img_Bag_Front->setAnchorPoint(Vec2(0.5f, 0));
    Img_Bag_Back->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.3f, Vec2(512, -200))));
    Img_Bag_Front->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.3f, Vec2(512, -190))));

    scheduleOnce(schedule_selector(FoodSelectionPopup::Start_Vocal), 0.2f);
    Btn_Close = createSprite(this, "Setting_prev.png", Vec2(70 - I5_Width, 710), 100);
    Btn_Close->setScale(DesignScale());

    Key_Listener = BindBackKey(this);
    scheduleOnce(schedule_selector(FoodSelectionPopup::EnabledKeyBack), 2.0f);

    BindTouches(this, true);
    LockInput(this, 1.5f);
    return true;
}

void FoodSelectionPopup::buildFoodBubble(int kind)
{
    const FoodEffect& effect = FoodEffectOf(true, kind);
    Sprite* item = Img_Shelf_Item[kind - 1];
    // The bubble hangs on the popup, not on the item, so it does not shrink with it and has to be
    // hidden and shown separately, here and in turnPage().
    Vec2 at = item->getPosition() + Vec2(0, 120);
    Sprite* bubble = createSprite(this, getFormatedString("Food_Selection_Popup%d.png", effect.type), at, 1);
    bubble->setVisible(false);
    Size size = bubble->getContentSize();
    float x = size.width / 2 + 20;
    Lbl_Value_Main[kind - 1] = valueLabel(bubble, percentText("+", effect.amount), 20,
                                          Vec2(x, size.height / 2 + 25), Color3B::BLUE);
    Lbl_Value_Second[kind - 1] = valueLabel(bubble, percentText("+", effect.second), 20,
                                            Vec2(x, size.height / 2 - 10), Color3B::BLUE);
    // With nothing for a second meter the main value moves down to the middle, from 25 to 5 above
    // centre. Kind 1 shows just "+10%", kind 2 "+10%" over "+2%".
    if (effect.second < 1) {
        Lbl_Value_Main[kind - 1]->setPosition(Vec2(x, size.height / 2 + 5));
        Lbl_Value_Second[kind - 1]->setVisible(false);
    }
    Img_Value_Bubble[kind - 1] = bubble;
}

void FoodSelectionPopup::buildBottleBubble(int kind)
{
    const FoodEffect& effect = FoodEffectOf(false, kind);
    Sprite* item = Img_Shelf_Item[kind - 1];
    Size itemSize = item->getContentSize();
    Img_Bottle_Shadow[kind - 1] =
        createSprite(item, "Bottle_Selection_Bottle_Shadow.png", Vec2(itemSize.width - 40, 10), -1);
    // Shadow and bubble are children of the item and scale with it, so bottles need none of the
    // separate showing and hiding that food bubbles get.
    Sprite* bubble = createSprite(item, getFormatedString("Bottle_Selection_Popup%d.png", effect.type),
                                  Vec2(itemSize.width, itemSize.height), 1);
    Size size = bubble->getContentSize();
    // The text is read back for the colour, and atoi stops at the percent sign: "100%" gives 100
    // and blue, "-50%" gives red.
    Label* main = valueLabel(bubble, percentText("", effect.amount), 20, Vec2(size.width / 2 + 20, size.height / 2 + 5),
                             Color3B::BLUE);
    // The colour follows the amount as the label shows it.
    main->setColor(std::atoi(main->getString().c_str()) > 99 ? Color3B::BLUE : Color3B::RED);
    // This bottle acts on four meters, so the main label moves to the top and three more repeat
    // its amount below. Lbl_All_Meters has room for one such bubble; a second bottle of type 5
    // would overwrite its pointers.
    if (effect.type == 5) {
        float x = size.width / 2 + 15;
        main->setSystemFontSize(15);
        main->setPosition(Vec2(x, size.height - 20));
        const float rows[3] = {size.height / 2 + 25, size.height / 2, size.height / 2 - 25};
        for (int m = 0; m < 3; ++m)
            Lbl_All_Meters[m] = valueLabel(bubble, percentText("", effect.amount), 15, Vec2(x, rows[m]), main->getColor());
    }
    Img_Value_Bubble[kind - 1] = bubble;
    Lbl_Value_Main[kind - 1] = main;
}

void FoodSelectionPopup::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// ---- the room -------------------------------------------------------------------

FoodTableView* FoodSelectionPopup::OwnerTable() const
{
    // Null when the popup's parent is some other node; callers test for it and skip the table's
    // part.
    return dynamic_cast<FoodTableView*>(getParent());
}

UILayer* FoodSelectionPopup::RoomTopBar() const
{
    FoodTableView* table = OwnerTable();
    return table ? table->RoomTopBar() : nullptr;
}

void FoodSelectionPopup::Start_Vocal(float)
{
    // Clears the room's top bar away while the shelves are open; close_Food_Popup() brings it
    // back.
    if (UILayer* bar = RoomTopBar()) {
        bar->setVisible(false);
        bar->hideButton();
    }
}

// ---- touches --------------------------------------------------------------------

int FoodSelectionPopup::pageCount() const
{
    // Rounds up so that a part-filled page counts: at ten to a page, 14 bottles make (14 + 9) / 10
    // = 2 pages.
    return (Shelf_Item_Total + kPageSize - 1) / kPageSize;
}

bool FoodSelectionPopup::tapPageButton(Sprite* button, Sprite* other, int step)
{
    if (!holds(button, Shelf_Touch) || button->getTag() == kPulsingTag || button->getOpacity() != kUsable)
        return false;
    TapSound();
    float sx = DesignScaleX(), sy = DesignScaleY();
    button->setTag(kPulsingTag);
    // The tag is released as the last step, after 0.3 s, so a quick second tap cannot start
    // another pulse from a half-grown button.
    button->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f * sx, 1.1f * sy), ScaleTo::create(0.15f, sx, sy),
                                       TagChange::create(kFreeTag)));
    // A step one way always opens the way back. turnPage() only dims buttons, so the brightening
    // has to happen here.
    other->setOpacity(kUsable);
    turnPage(step);
    LockInput(this, 0.3f);
    return true;
}

void FoodSelectionPopup::turnPage(int step)
{
    int page = Shelf_Page + step;
    if (page < 0 || page >= pageCount())
        return;
    bool foods = Is_Food_View_Table;
    for (int i = 0; i < Shelf_Item_Total; ++i) {
        // Every item shrinks for 0.1 s, and those of the new page wait that long before they grow.
        // Without the delay the two scalings would fight over the same sprite and old and new
        // items would overlap.
        Img_Shelf_Item[i]->runAction(ScaleTo::create(0.1f, 0));
        if (foods)
            Img_Value_Bubble[i]->setVisible(false);
    }
    float sx = DesignScaleX(), sy = DesignScaleY();
    // The second bound ends a short last page: with 14 bottles at ten to a page, page 1 covers
    // indices 10 to 13.
    for (int i = page * kPageSize; i < (page + 1) * kPageSize && i < Shelf_Item_Total; ++i) {
        Img_Shelf_Item[i]->runAction(Sequence::create(DelayTime::create(0.1f), ScaleTo::create(0.1f, sx, sy)));
        if (foods)
            Img_Value_Bubble[i]->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
    }
    Shelf_Page = page;
    if (page == pageCount() - 1)
        Btn_Page_Next->setOpacity(kAtEnd);
    if (page == 0)
        Btn_Page_Prev->setOpacity(kAtEnd);
}

bool FoodSelectionPopup::tapItem(const Vec2& p)
{
    bool foods = Is_Food_View_Table;
    for (int kind = 1; kind <= Shelf_Item_Total; ++kind) {
        Sprite* item = Img_Shelf_Item[kind - 1];
        if (!holds(item, p))
            continue;
        TapButtonSound();
        // A copy flies while the original stays on the shelf to be tapped again. It aims at where
        // the bag is now and does not follow a later drag.
        Sprite* copy = createSprite(this, ItemImage(foods, kind), item->getPosition(), 1);
        copy->setAnchorPoint(Vec2(0.5f, 0));
        copy->runAction(Sequence::create(JumpTo::create(0.5f, Img_Bag_Back->getPosition(), 200, 1),
                                         CallFunc::create([this, kind] { createItemInFoodBag(kind); }),
                                         RemoveSelf::create()));
        // Counted now rather than on landing, so closing the popup in mid-flight loses nothing.
        addFood(kind);
        return true;
    }
    return false;
}

bool FoodSelectionPopup::tapClose(const Vec2& p)
{
    // The button's own animation is the guard: while it runs, a second tap cannot rebuild the
    // table's foods or close the popup again.
    if (!holds(Btn_Close, p) || Btn_Close->getNumberOfRunningActions() > 0)
        return false;
    TapSound();
    if (FoodTableView* table = OwnerTable())
        table->createFoods();
    float scale = Btn_Close->getScale();
    Btn_Close->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f * scale), ScaleTo::create(0.1f, scale),
                                          CallFunc::create([this] { close_Food_Popup(); })));
    return true;
}

bool FoodSelectionPopup::tapBag(const Vec2& p)
{
    if (!holds(Img_Bag_Back, p))
        return false;
    TapButtonSound();
    Is_Bag_Dragged = 1;
    return true;
}

bool FoodSelectionPopup::onTouchesBegan(Touch* touch, Event*)
{
    // Converted to the popup's space once, since the hit tests below compare it with the boxes of
    // its children.
    Shelf_Touch = convertToNodeSpace(touch->getLocation());
    if (tapPageButton(Btn_Page_Next, Btn_Page_Prev, +1) || tapPageButton(Btn_Page_Prev, Btn_Page_Next, -1))
        return true;
    if (tapItem(Shelf_Touch) || tapClose(Shelf_Touch))
        return true;
    tapBag(Shelf_Touch);
    return true;
}

void FoodSelectionPopup::onTouchesMoved(Touch* touch, Event*)
{
    Shelf_Touch = convertToNodeSpace(touch->getLocation());
    // Beyond the limits the move is ignored, so a bag pulled too far stays at its last allowed
    // place. Only x changes, and both halves get the same value to stay together.
    if (Is_Bag_Dragged != 1 || Shelf_Touch.x < kBagMinX || Shelf_Touch.x > kBagMaxX)
        return;
    Img_Bag_Back->setPositionX(Shelf_Touch.x);
    Img_Bag_Front->setPositionX(Shelf_Touch.x);
}

void FoodSelectionPopup::onTouchesEnded(Touch* touch, Event*)
{
    Shelf_Touch = convertToNodeSpace(touch->getLocation());
    Is_Bag_Dragged = 0;
}

// ---- stocking and closing -------------------------------------------------------------

void FoodSelectionPopup::addFood(int kind)
{
    int* copies = Is_Food_View_Table ? cntFood : cntBottle;
    std::string key = StockKey(Is_Food_View_Table, kind);
    UserDefault* store = UserDefault::getInstance();
    // No cap on the stock, but a count at the int maximum stays there.
    if (copies[kind] < INT_MAX)
        ++copies[kind];
    // Written and flushed at each tap, so the stock survives the app being ended while the popup
    // is open.
    store->setIntegerForKey(key.c_str(), copies[kind]);
    store->flush();
    log("key %s val %d", key.c_str(), copies[kind]);
}

void FoodSelectionPopup::createItemInFoodBag(int kind)
{
    // A shift of 0 to 50 lands the item at x 120 to 170, so repeated ones do not cover each other
    // exactly. Depth -1 under the bag's front lets that front hide the lower part.
    int r = static_cast<int>(randomU32() % 51);
    createSprite(Img_Bag_Front, ItemImage(Is_Food_View_Table, kind), Vec2(120 + r, 370), -1);
    Burst_Layer->ResetParticle(false, kBurstPoint, 0);
}

void FoodSelectionPopup::close_Food_Popup()
{
    // Undoes what Start_Vocal did.
    if (UILayer* bar = RoomTopBar()) {
        bar->setVisible(true);
        bar->showButton();
    }
    if (Which_Level == kKitchen)
        if (FoodTableView* table = OwnerTable())
            table->change_Fridge_Box();
    // Comes last: the calls above find the table through getParent(), and removal may destroy this
    // popup.
    removeFromParent();
}

void FoodSelectionPopup::EnabledKeyBack(float)
{
    // Runs 2 s after init(), so the back key does not act on a popup that is still coming in.
    Key_Listener->setEnabled(true);
}

void FoodSelectionPopup::Touch_Enable(float)
{
    // Switches the whole dispatcher on, so other listeners get their events again too, not just
    // this popup.
    getEventDispatcher()->setEnabled(true);
}

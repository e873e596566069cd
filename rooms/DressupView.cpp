/*
 * Turns taps into a page, a category or an item of clothing, and shows each choice at once on a
 * cat of its own. All categories share nine item sprites at three places: changing category swaps
 * their pictures, changing page only their scales. A choice goes into the store before the cat is
 * dressed, and closing has the bedroom dress its own cats again. Opacities and tags decide which
 * taps count, so the order in which they are set and tested matters.
 */
#include "rooms/DressupView.h"

#include <algorithm>
#include <cstdio>

#include "common/TouchBinding.h"
#include "pet/HUDLayer.h"
#include "pet/ParticleSetup.h"
#include "rooms/SleepingView.h"

namespace {

constexpr int kBurstZ = 1000;
constexpr int kCatZ = 10;
constexpr int kCatBusyTag = 101;
constexpr int kPressedTag = 10;
constexpr int kFreeTag = 1;
// The tap tests ask for exactly 255, so 250 blocks a button or an item while it looks almost
// unchanged. A fade on one of them would block it too.
constexpr uint8_t kChosen = 250;
constexpr uint8_t kFree = 255;
constexpr uint8_t kAtEnd = 150;
constexpr float kPulse = 0.1f;
constexpr float kGrow = 0.1f;
constexpr float kBgWiden = 1.3f;
const Vec2 kCatPosition(220, 200);

// Per category (index k - 1): the bone of the wardrobe's cat the sparkle bursts at, and its offset.
struct SparkleSpot {
    const char* bone;
    Vec2 offset;
};
const SparkleSpot kSparkle[DressupView::kCategories] = {
    {"Body", Vec2(50, 40)},           // dress
    {"eye open shadow", Vec2(0, 100)}, // cap
    {"Tail", Vec2(-50, 40)},          // bow
    {"Body", Vec2(50, 40)},           // fur
    {"eye open shadow", Vec2(0, 0)},  // eyes
};

// The category buttons, right to left (index k - 1).
const Vec2 kCategoryPosition[DressupView::kCategories] = {
    Vec2(960, 210), Vec2(845, 210), Vec2(730, 210), Vec2(615, 210), Vec2(500, 210),
};
// The three places of a page, left to right.
const float kItemColumn[DressupView::kPageItems] = {570, 720, 870};
constexpr float kItemRow = 400;

UserDefault* store()
{
    return UserDefault::getInstance();
}

std::string outfitKey(int category)
{
    return getFormatedString("Character_Dressup_Item%d", category);
}

// Only fur has a ninth item.
const char* const kNinthFurPicture = "Dressup_Panel_Item4_9.png";

// Slot 9 gets the fur picture whatever the category, because buildPanel fills all nine slots while
// the category is 5, which has eight items. Category 5, item 8 gives "Dressup_Panel_Item5_8.png".
std::string itemPicture(int category, int item)
{
    if (item == DressupView::kItemSlots)
        return kNinthFurPicture;
    char name[40];
    std::snprintf(name, sizeof name, "Dressup_Panel_Item%d_%d.png", category, item);
    return name;
}

// A pulse to factor times (x, y) and back, 0.1 s each way.
FiniteTimeAction* pulse(float x, float y)
{
    return Sequence::create(ScaleTo::create(kPulse, 1.1f * x, 1.1f * y), ScaleTo::create(kPulse, x, y));
}

// The box and the point must both be in this layer's space. An item at scale 0 shrinks to a point,
// which is how taps pass over items of other pages at the same place.
bool hit(Node* node, const Vec2& p)
{
    return boxHoldsPoint(node->getBoundingBox(), p);
}

} // namespace

DressupView::~DressupView() = default;

int DressupView::ItemCount(int category)
{
    return category == kFurCategory ? 9 : 8;
}

bool DressupView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: DressupView");
    // Set before buildPanel, which reads the category for its pictures and its marked button.
    Current_Category = 5;
    Category_Item_Count = ItemCount(Current_Category);
    Wardrobe_Page = 0;

    Burst_Layer = ParticleSetup::create();
    addChild(Burst_Layer, kBurstZ);
    buildCat();
    buildPanel();

    scheduleOnce(schedule_selector(DressupView::Start_Vocal), 1.0f);
    listen();
    return true;
}

void DressupView::buildCat()
{
    Hud_Layer = new HUDLayer();
    Hud_Layer->init();
    Hud_Layer->autorelease();
    addChild(Hud_Layer, kCatZ);
    // The skeleton is taken only after the layer's init. The layer is autoreleased, and addChild
    // is what keeps it alive.
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->setTag(kCatBusyTag);
    Hud_Layer->Img_Popup->setOpacity(254);
    cat->clearTracks();
    Hud_Layer->setCurrentState("Cloth_View_Idel");
    cat->setPosition(kCatPosition);
    HideSlotSubStr(cat, "Dirt");
    Hud_Layer->RunAnimation(1, Hud_Layer->getAnimationDuration("Hi"), "Hi");
    cat->runAction(Sequence::create(DelayTime::create(1), SoundAction::create("Cat_Hi.mp3", 2, 0)));
}

void DressupView::buildPanel()
{
    const float sx = DesignScaleX(), u = DesignScale();
    Img_Wardrobe_Bg = createSprite(this, "Dressup_Bg.png", Vec2(512, 384));
    Img_Wardrobe_Panel = createSprite(this, "Dressup_Bg_Part.png", Vec2(512, 384));
    Img_Wardrobe_Shadow = createSprite(this, "Dressup_Bg_Shadow.png", Vec2(280, 450));
    // Widened to fill the bedroom's 0.8 squeeze.
    if (isIphone5) {
        Img_Wardrobe_Bg->setScaleX(kBgWiden * sx);
        Img_Wardrobe_Panel->setScaleX(kBgWiden * sx);
    }

    for (int k = 1; k <= kCategories; ++k) {
        Btn_Category[k - 1] =
            createSprite(this, getFormatedString("Dressup_Main_Panel_Tool%d.png", k), kCategoryPosition[k - 1]);
        Btn_Category[k - 1]->setScale(u);
    }
    // The first category is not opened through ShowCategory, so its button gets the selected
    // picture and the untappable opacity here.
    Resetbutton(Current_Category);
    Btn_Category[Current_Category - 1]->setOpacity(kChosen);

    for (int item = 1; item <= kItemSlots; ++item) {
        std::string picture = itemPicture(Current_Category, item);
        // The places repeat every three items: item 5 gives (5 - 1) % 3 = 1, so x 720, the same
        // place as items 2 and 8. Items above 3 start at scale 0 to match page 0.
        Vec2 at(kItemColumn[(item - 1) % kPageItems], kItemRow);
        Sprite* sprite = createSprite(this, picture, at);
        if (item > kPageItems)
            sprite->setScale(0);
        Img_Wardrobe_Item[item - 1] = sprite;
    }

    Btn_Wardrobe_Next = createSprite(this, "Dressup_Panel_Next.png", Vec2(980, 380));
    Btn_Wardrobe_Prev = createSprite(this, "Dressup_Panel_Prev.png", Vec2(470, 380));
    Btn_Wardrobe_Prev->setOpacity(kAtEnd);
    Btn_Wardrobe_Close = createSprite(this, "Setting_prev.png", Vec2(70 - I5_Width, 710));
    Btn_Wardrobe_Close->setScale(u);
}

void DressupView::listen()
{
    AddBackKey();
    EnableBackKeyAfter(2.0f);
    BindTouches(this, true);
}

void DressupView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void DressupView::onExit()
{
    SceneBase::onExit();
    // However it leaves, the dressing ends: 100 would keep the dirty cat shown clean.
    RunningLevel = -1;
}

void DressupView::Start_Vocal(float)
{
    SimpleAudioEngine::getInstance()->playEffect("");
}


// Sets all plain pictures first, since the loop would otherwise overwrite the selected one. k must
// be 1 to 5.
void DressupView::Resetbutton(int k)
{
    for (int i = 1; i <= kCategories; ++i)
        Btn_Category[i - 1]->setTexture(getFormatedString("Dressup_Main_Panel_Tool%d.png", i));
    Btn_Category[k - 1]->setTexture(getFormatedString("Dressup_Main_Panel_Tool_sel_%d.png", k));
}

// ---- touches -----------------------------------------------------------------

bool DressupView::onTouchesBegan(Touch* touch, Event*)
{
    Vec2 p = convertTouchToNodeSpace(touch);
    Touch_Pos = p;
    // Closing: the outfit is already given to the room; a choice now would outlive the wardrobe.
    if (Btn_Wardrobe_Close->getTag() == kPressedTag)
        return true;
    if (TapClose(p) || TapNextPage(p) || TapPrevPage(p))
        return true;
    // TapItem still runs after a category change, but the items are then at scale 0 until their
    // grow's first step, so the same tap finds none to choose.
    TapCategory(p);
    TapItem(p);
    return true;
}

void DressupView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
}

void DressupView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
}

bool DressupView::TapClose(const Vec2& p)
{
    if (!hit(Btn_Wardrobe_Close, p) || Btn_Wardrobe_Close->getTag() == kPressedTag)
        return false;
    CloseWardrobe();
    return true;
}

bool DressupView::TapNextPage(const Vec2& p)
{
    return TapPageButton(Btn_Wardrobe_Next, p, std::min(Wardrobe_Page + 1, kLastPage));
}

bool DressupView::TapPrevPage(const Vec2& p)
{
    return TapPageButton(Btn_Wardrobe_Prev, p, std::max(Wardrobe_Page - 1, 0));
}

// The tag admits one page turn per pulse of 0.2 s, and the opacity stops a button at its end. Each
// button has its own tag, so the other one stays usable meanwhile.
bool DressupView::TapPageButton(Sprite* button, const Vec2& p, int page)
{
    if (!hit(button, p) || button->getTag() == kPressedTag || button->getOpacity() != kFree)
        return false;
    PulsePageButton(button);
    ShowPage(page);
    return true;
}

void DressupView::TapCategory(const Vec2& p)
{
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = Btn_Category[k - 1];
        if (hit(button, p) && button->getOpacity() == kFree) {
            ShowCategory(k);
            return;
        }
    }
}

// The count ends the search at item 8 except for fur. The item already worn is at 250 and is
// skipped, so tapping it again does nothing.
void DressupView::TapItem(const Vec2& p)
{
    for (int item = 1; item <= Category_Item_Count; ++item) {
        if (hit(Item(item), p) && Item(item)->getOpacity() == kFree) {
            ChooseItem(item);
            return;
        }
    }
}

// ---- what the taps do ------------------------------------------------------------

void DressupView::CloseWardrobe()
{
    RunningLevel = -1;
    // Under any other parent the cast gives null and only the popup's own closing runs.
    if (auto* room = dynamic_cast<SleepingView*>(getParent())) {
        room->Hud_Layer->setDressup();
        // A fur never chosen reads as 0 and leaves the bed cat's skin alone. The skins are named
        // by number, so fur 3 is skin "3".
        int fur = store()->getIntegerForKey(outfitKey(kFurCategory).c_str());
        if (fur >= 1)
            room->Bed_Cat_Skeleton->setSkin(getFormatedString("%d", fur));
    }
    TapSound();
    const float u = DesignScale();
    // Set before the pulse, so that onTouchesBegan ignores taps during the 0.2 s until the popup
    // is removed.
    Btn_Wardrobe_Close->setTag(kPressedTag);
    Btn_Wardrobe_Close->runAction(
        Sequence::create(pulse(u, u), CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}

void DressupView::ShowCategory(int k)
{
    // Every slot, the ninth too: a grow still running would bring fur's ninth item into another category.
    HideItems(kItemSlots);
    // The count has to change before the loops below and ShowPage, which all run up to it.
    Category_Item_Count = ItemCount(k);
    for (int item = 1; item <= Category_Item_Count; ++item)
        Item(item)->setOpacity(kFree);

    for (Sprite* button : Btn_Category)
        button->setOpacity(kFree);
    Btn_Category[k - 1]->setOpacity(kChosen);
    Resetbutton(k);

    // Only a stored value the category has is an item to dim; anything else
    // in the key (a bad write, an older count) dims nothing.
    int stored = store()->getIntegerForKey(outfitKey(k).c_str());
    if (stored >= 1 && stored <= Category_Item_Count)
        Item(stored)->setOpacity(kChosen);

    TapButtonSound();
    const float u = DesignScale();
    Btn_Category[k - 1]->runAction(pulse(u, u));
    Current_Category = k;

    // The pictures are swapped while the items are at scale 0, so the change is not seen. Outside
    // fur the ninth slot is left alone and keeps its fur picture.
    for (int item = 1; item <= Category_Item_Count; ++item)
        Item(item)->setTexture(itemPicture(k, item));
    ShowPage(0);
}

void DressupView::ChooseItem(int item)
{
    RunningLevel = 100;
    for (int i = 1; i <= Category_Item_Count; ++i)
        Item(i)->setOpacity(kFree);
    Item(item)->setOpacity(kChosen);
    const float u = DesignScale();
    Item(item)->runAction(pulse(u, u));

    // setDressup is told no item, so the choice is stored before it is called.
    store()->setIntegerForKey(outfitKey(Current_Category).c_str(), item);
    store()->flush();

    Sparkle();
    // While a reaction runs, further choices still sparkle and dress the cat but do not restart
    // its animation or sound.
    if (Img_Wardrobe_Bg->getNumberOfRunningActions() == 0)
        React();
    Hud_Layer->setDressup();
}

// Hiding comes first because it stops the items' actions and would cancel the new grows. Page 1
// shows items 4 to 6; page 2 starts at 7 and ends at the category's count, 8 or for fur 9.
void DressupView::ShowPage(int page)
{
    HideItems(Category_Item_Count);
    const int first = 1 + page * kPageItems;
    ShowItems(first, page == kLastPage ? Category_Item_Count : first + kPageItems - 1);
    Btn_Wardrobe_Prev->setOpacity(page == 0 ? kAtEnd : kFree);
    Btn_Wardrobe_Next->setOpacity(page == kLastPage ? kAtEnd : kFree);
    Wardrobe_Page = page;
}

void DressupView::ShowItems(int first, int last)
{
    const float sx = DesignScaleX(), sy = DesignScaleY();
    for (int item = first; item <= last; ++item)
        Item(item)->runAction(ScaleTo::create(kGrow, sx, sy));
}

void DressupView::HideItems(int count)
{
    // A grow or pulse still running would bring an item of another page back.
    for (int item = 1; item <= count; ++item) {
        Item(item)->stopAllActions();
        Item(item)->setScale(0);
    }
}

// The tag is set at once and returns to kFreeTag after the pulse. ShowPage changes only the
// button's opacity, so the pulse runs on through the page turn.
void DressupView::PulsePageButton(Sprite* button)
{
    TapSound();
    button->setTag(kPressedTag);
    button->runAction(Sequence::create(pulse(DesignScaleX(), DesignScaleY()), TagChange::create(kFreeTag)));
}

// Takes the bone's place from the skeleton's space through the world into this layer's, then adds
// the category's offset: a tail at (200, 150) here puts the bow's sparkle at (150, 190). If the
// bone is not found, the offset alone is the point.
void DressupView::Sparkle()
{
    const SparkleSpot& spot = kSparkle[Current_Category - 1];
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    Vec2 point = spot.offset;
    if (Bone* bone = cat->findBone(spot.bone))
        point += convertToNodeSpace(cat->convertToWorldSpace(Vec2(bone->getWorldX(), bone->getWorldY())));
    Burst_Layer->ResetParticle(false, point, 0);
}

// An empty delay as long as the animation runs on the background, and ChooseItem takes it as a
// sign that the cat is still reacting. The old tracks are cleared before the new animation starts.
void DressupView::React()
{
    float happy = Hud_Layer->getAnimationDuration("Cloth_View_Happy");
    Img_Wardrobe_Bg->runAction(DelayTime::create(happy));
    Hud_Layer->Cat_Sound_Id =
        SimpleAudioEngine::getInstance()->playEffect("Cat_Cloth_View_Happy.mp3", false, 1.0f, 0.0f, 1.0f);
    Hud_Layer->Cat_Skeleton->clearTracks();
    Hud_Layer->RunAnimation(0, happy, "Cloth_View_Happy");
}

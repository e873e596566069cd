// The shelf the player stocks the feeding table from: two wooden shelves of
// items, ten a page, each with a bubble showing what feeding it does, and a
// bag at the bottom. A tap on an item throws a copy into the bag and adds one
// to its stock key; the close button rebuilds the table from the keys.
//
// It works in the table's mode (40 foods or 14 bottles) and is always a child
// of the room's FoodTableView (tag 222), whose parent is the room Which_Level
// names: under any other parent it neither hides the top bar nor rebuilds a
// table. Its listener swallows every touch: nothing below it sees one.
#pragma once

#include "common/GameCommon.h"

class FoodTableView;
class ParticleSetup;
class UILayer;

class FoodSelectionPopup : public SceneBase {
public:
    static constexpr int kMaxShelfItems = 40;
    static constexpr int kPageSize = 10;

    CREATE_FUNC(FoodSelectionPopup)
    ~FoodSelectionPopup() override;
    // Builds the shelf on page 0 with input off for 1.5 s.
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Hides the room's top bar (0.2 s after opening).
    void Start_Vocal(float dt);
    // One more unit of the kind, saved under its stock key.
    void addFood(int kind);
    // A picture of the kind drops into the bag, with a sparkle.
    void createItemInFoodBag(int kind);
    // The top bar back, the fridge bag refreshed, the popup gone.
    void close_Food_Popup();

    // The table and the room's top bar it works for; null under another parent.
    FoodTableView* OwnerTable() const;
    UILayer* RoomTopBar() const;

    ParticleSetup* Burst_Layer = nullptr;
    Sprite* Img_Shelf_Bg = nullptr;
    Sprite* Img_Shelf_Top = nullptr;
    Sprite* Img_Shelf_Bottom = nullptr;
    int Shelf_Item_Total = 0;
    // Index kind - 1. Hidden items have scale 0.
    Sprite* Img_Shelf_Item[kMaxShelfItems] = {};
    Sprite* Img_Bottle_Shadow[kMaxShelfItems] = {};
    Sprite* Img_Value_Bubble[kMaxShelfItems] = {};
    Label* Lbl_Value_Main[kMaxShelfItems] = {};
    Label* Lbl_Value_Second[kMaxShelfItems] = {};
    Label* Lbl_All_Meters[3] = {};
    // Usable at opacity 255 (150 at the end of the pages) and while not tagged 10 (pulsing).
    Sprite* Btn_Page_Next = nullptr;
    Sprite* Btn_Page_Prev = nullptr;
    Sprite* Btn_Close = nullptr;
    Sprite* Img_Bag_Back = nullptr;
    Sprite* Img_Bag_Front = nullptr;
    int Shelf_Page = 0;
    int Is_Bag_Dragged = 0;
    Vec2 Shelf_Touch;

protected:
    FoodSelectionPopup() = default;

private:
    void buildFoodBubble(int kind);
    void buildBottleBubble(int kind);
    bool tapPageButton(Sprite* button, Sprite* other, int step);
    void turnPage(int step);
    bool tapItem(const Vec2& p);
    bool tapClose(const Vec2& p);
    bool tapBag(const Vec2& p);
    int pageCount() const;
};

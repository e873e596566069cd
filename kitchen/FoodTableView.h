// The feeding table: slides up from the bottom of a room with a plate for
// every stocked kind, three plates on three slots of a circular carousel.
// Dragging an item to the cat's mouth (or tapping it) feeds the cat one unit:
// the stock key falls by one and the room's top bar rises by the kind's
// effect. An empty table shows one "add" button that opens the shelf.
//
// The kitchen (Which_Level 2) uses it with foods, the bathroom (1) with
// bottles; the mode is picked from Which_Level when the table is built. The
// room sets Which_Level first and adds the table as its own direct child. The
// table reaches the room's cat layer, top bar, background (its hover timer
// runs there) and, in the kitchen, fridge bag through its parent's
// FoodTableRoom side: under any other parent those effects are skipped.
//
// Every touch is taken and ignored while the table is hidden; the listener
// does not swallow, so the room sees the same touches.
#pragma once

#include "common/GameCommon.h"

class FoodSelectionPopup;
class FoodTableRoom;
class HUDLayer;
class UILayer;

class FoodTableView : public Layer {
public:
    static constexpr int kMaxItems = 100;
    static constexpr int kSlots = 3;

    CREATE_FUNC(FoodTableView)
    ~FoodTableView() override;
    // Picks the mode, builds the hidden table (layers at y -320, scale 1.5)
    // and its plates from the stock keys; starts the 8 s idle wave.
    bool init() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Slides the table in (0.2 s wait, 0.6 s move) and takes touches.
    void showFoodTable();
    // Slides the table out (0.6 s) and ignores touches.
    void hideFoodTable();
    // Rebuilds the plates from the stock keys, the carousel at its first kind.
    void createFoods();
    // Kitchen only: the fridge bag looks empty while the table is.
    void change_Fridge_Box();
    // Arrows and add button after a kind ran out.
    void ApplyFoodCounter();
    // Refills the slots after the kind whose plate stood at `freedAt` left the list.
    void ArrangeFood(Vec2 freedAt);
    // The stock key, one lower (saved at once).
    void DecreaseFood(const std::string& key);
    // The effect of the item at list position k on the room's top bar.
    void addPercentage(int k);
    // Carousel turns: one kind to the left, one kind to the right.
    void NextAction();
    void PrevAction();
    // The items nod one after the other.
    void IdelEffect(float dt);
    // Whether the mouth lies in the drop box around the touch.
    bool isFoodIntersects();
    void open_Food_Popup();
    // Opens the shelf over the table at z (tag 222), one at a time: while a
    // shelf is open, its closing pulse included, nothing opens (null).
    FoodSelectionPopup* OpenShelf(int z);
    void Start_Vocal(float dt);
    void EnabledKeyBack(float dt);
    void Touch_Enable(float dt);

    // The room's layers the table drives; null where the parent is not a
    // room of the table or Which_Level names no such room.
    FoodTableRoom* Room() const;
    HUDLayer* RoomCat() const;
    UILayer* RoomTopBar() const;
    Sprite* RoomBackground() const;
    Sprite* RoomFridgeBag() const;

    Layer* Table_Layer = nullptr;
    Layer* Plates_Layer = nullptr;
    Sprite* Img_Table = nullptr;
    Sprite* Btn_Table_Next = nullptr;
    Sprite* Btn_Table_Prev = nullptr;
    Sprite* Img_Slot_Plate[kSlots] = {};
    Sprite* Btn_Add[kSlots] = {};
    Vec2 Slot_Pos[kSlots];
    // List position k holds the k-th stocked kind in kind order; the item's
    // tag is its kind number.
    Sprite* Img_Item_Plate[kMaxItems] = {};
    Sprite* Img_Item[kMaxItems] = {};
    Sprite* Img_Item_Badge[kMaxItems] = {};
    Label* Lbl_Item_Count[kMaxItems] = {};
    int Table_Item_Count = 0;
    int Kind_Total = 0;
    int Carousel_Start = 0;
    // The list position held by the finger, -1 for none.
    int Held_Item = -1;
    bool Is_Table_Shown = false;
    Vec2 Touch_Point;
    Vec2 Touch_Begin;
    Vec2 Item_Home_Pos;
    Vec2 Mouth_Pos;
    Sprite* Img_Fly_Item = nullptr;
    EventListenerKeyboard* Key_Listener = nullptr;

protected:
    FoodTableView() = default;

private:
    bool holdsItem() const;
    bool tapArrow(const Vec2& p);
    bool pickUpItem(const Vec2& p);
    void tapAddButton(const Vec2& p);
    void hoverAtMouth();
    void feed(int k);
    void returnHeldItem();
    void flyToMouth(int kind);
    void removeFromList(int k);
    // The three consecutive list positions from Carousel_Start (circular) on the slots.
    void placeWindow();
    void placeOnSlot(int k, int slot);
    void removeItemPlates();
    void readMouth();
    void slide(Layer* layer, float shownY, bool in);

    // Plates that left the list but stay on the table until the next rebuild.
    std::vector<Sprite*> Emptied_Plates;
};

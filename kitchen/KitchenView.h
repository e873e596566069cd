// The kitchen: the room of the home that meets the hungry need. A fridge
// whose opening brings the feeding table and a food button for the shelf; a
// cupboard whose opening brings a cooking table for four bowls (the fourth
// opens the burger-dough popup); an oven that bakes the raw burger; a light
// switch; jars and counter items that hop; counter doors; two dust heaps for
// the bin; the daily dirt overlay and the cat on its own layer.
//
// State lives in the props: the fridge, cupboard, oven, light switch and
// counter doors are closed or off at opacity 255 and open or on at 250; a prop
// running an action ignores taps; a bowl on the cooking table, a burger in the
// finger and a burger in the oven (the steam particle) carry tag 10. The
// background runs the hover timers and a pending oven-door opening, so
// stopping its actions stops all three.
//
// Input: one listener that does not swallow (the feeding table and the dirt
// overlay see the same touches); a cancelled touch ends like a lifted one.
#pragma once

#include "common/GameCommon.h"
#include "kitchen/FoodTableRoom.h"

class Common_DirtView;
class FoodTableView;
class HintAnimation;
class HUDLayer;
class UILayer;

class KitchenView : public Layer, public FoodTableRoom {
public:
    static constexpr int kJars = 3;
    static constexpr int kBowls = 4;
    static constexpr int kDoors = 5;
    static constexpr int kCounterItems = 5;
    static constexpr int kDustHeaps = 2;

    // A new scene holding one new KitchenView.
    static Scene* createScene();
    CREATE_FUNC(KitchenView)

    ~KitchenView() override;

    // The feeding table's view of the room.
    HUDLayer* TableCat() const override { return Hud_Layer; }
    UILayer* TableTopBar() const override { return Ui_Layer; }
    Sprite* TableBackground() const override { return Img_Bg; }
    Sprite* TableFridgeBag() const override { return Img_Fridge_Bag; }
    // Names room 2, builds the shared layers, the props and the feeding table.
    bool init() override;
    // Input on: a lock left pending by the scene this one replaced died with it.
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // The chef's cap on and the cooking table in (0.5 s).
    void table_In_Effect();
    // The cooking table out (0.5 s) and the saved cap back on.
    void table_Out_Effect();
    // The cat stands at the table: stopped, tag 10, x 500.
    void character_At_Table();
    // The cat is free again: tag 100, mood "idel".
    void character_Normal();
    // 1 s tick after a touch; the 20th makes the cat sad.
    void is_Characte_Sad(float dt);
    // The cat cheers and the oven door opens `delay` s later.
    void oven_Door_Open(float delay);
    void oven_Door_Opened();
    void oven_Lamp_On();
    void oven_Lamp_Off();
    // Adds the burger-dough popup (z 100000, tag 2373).
    void open_Burger_Popup();
    // The bowls back on the shelf, the cupboard closed, the cooking table out
    // and the raw burger hidden; "Kitchen Door Close.mp3" when withSound.
    void ResetCupBoard(bool withSound);
    void Touch_Enable(float dt);
    void Touch_Disable();
    void EnabledKeyBack(float dt);
    void DisableKeyBack();
    void Start_Vocal(float dt);
    void Tap_Sound();
    void Entry_Sound();

    UILayer* Ui_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    HintAnimation* Hint_Fridge = nullptr;
    HintAnimation* Hint_CupBoard = nullptr;
    FoodTableView* Food_Table = nullptr;
    EventListenerKeyboard* Key_Listener = nullptr;
    Vec2 Touch_Pos;
    // 0 nothing; with the cupboard open 1..4 a bowl; with it closed 1..2 a dust heap.
    int Drag_Item = 0;
    // The dust heap the finger holds, 0 none; a heap is a heap whatever the cupboard's state.
    int Drag_Dust = 0;
    int Sad_Count = 0;
    Vec2 Dust_Home_Pos[kDustHeaps];
    Vec2 Table_Slot_Pos[kBowls];

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Light_Switch = nullptr;
    Sprite* Img_Fridge = nullptr;
    Sprite* Img_Fridge_Bag = nullptr;
    Sprite* Img_Fridge_Door_Up = nullptr;
    Sprite* Img_Fridge_Door_Down = nullptr;
    Sprite* Btn_Fridge_Food = nullptr;
    Sprite* Img_CupBoard = nullptr;
    Sprite* Img_CupBoard_Item[kBowls] = {};
    Sprite* Img_CupBoard_Door_Left = nullptr;
    Sprite* Img_CupBoard_Door_Right = nullptr;
    Sprite* Img_BgItem = nullptr;
    Sprite* Img_Jar[kJars] = {};
    Sprite* Img_Shelf = nullptr;
    Sprite* Img_Platform = nullptr;
    Sprite* Img_Platform_Door[kDoors] = {};
    Sprite* Img_Dustbin_Back = nullptr;
    Sprite* Img_Dustbin_Front = nullptr;
    Sprite* Img_Oven = nullptr;
    ParticleSystemQuad* Prtcl_Steam = nullptr;
    Sprite* Img_Oven_Door = nullptr;
    Sprite* Img_Oven_Panel = nullptr;
    ProgressTimer* Oven_Timer = nullptr;
    Sprite* Img_Oven_Lamp = nullptr;
    Sprite* Img_Burger_Cooked = nullptr;
    Sprite* Img_Burger_Raw = nullptr;
    Sprite* Img_Platform_Item[kCounterItems] = {};
    Sprite* Img_Dust[kDustHeaps] = {};
    Sprite* Img_Cooking_Table = nullptr;
    Sprite* Img_Burger_Plate = nullptr;
    Sprite* Img_Table_Item[kBowls] = {};
    Sprite* Img_Table_Item_Shadow[kBowls] = {};
    Sprite* Img_Dark = nullptr;

protected:
    KitchenView() = default;

private:
    void buildProps();
    void showFirstVisitHints();
    void registerInput();
    Vec2 touchInRoom(Touch* touch) const;
    Vec2 mouthInRoom() const;
    bool mouthAtFinger() const;
    bool hoverTimerRuns() const;

    // onTouchesBegan's hit tests, in order; each returns whether it took the touch.
    bool topBarIsPressing() const;
    bool cleanDirt();
    bool touchOnCat() const;
    bool tapFoodButton();
    bool tapFridge();
    bool tapCupBoard();
    bool tapLightSwitch();
    bool tapJar();
    bool tapCounterItem();
    bool pickUpDust();
    bool pickUpCookedBurger();
    bool tapOven();
    bool pickUpRawBurger();
    bool pickUpTableBowl();
    void tapCounterDoor();

    void openFridge();
    void closeFridge();
    void greetAtTable();
    void pickUpBowl(int k);
    void playAnimation(const std::string& name);

    // onTouchesMoved and onTouchesEnded by what the finger holds.
    void dragBowl(int k);
    void dragDust(int k);
    void dragRawBurger();
    void dragCookedBurger();
    void dropBowl(int k);
    void dropDust(int k);
    void dropRawBurger();
    void dropCookedBurger();
    void stopHover(bool stopCat);
};

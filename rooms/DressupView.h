// The wardrobe: a full-window popup over the bedroom with its own cat layer on
// the left and, on a panel at the right, five category buttons and the items
// of the chosen category, three a page. A chosen item is put on at once and
// stored in "Character_Dressup_Item<category>" (1 dress, 2 cap, 3 bow, 4 fur
// skin, 5 eyes; 0 = never chosen); the close button dresses the bedroom's cats
// again and removes the popup.
//
// State kept in node properties: a category button or an item at opacity 250
// is the one shown or stored (not tappable), 255 tappable; an item at scale 0
// is not on the current page; a page button at opacity 150 is at its end and
// with tag 10 still pulsing; the close button's tag 10 means it was pressed;
// Img_Wardrobe_Bg's running action is the cat's reaction cool-down.
//
// The bedroom adds it at z-order 10000 with tag 2373; its touch listener
// swallows every touch, so nothing beneath it sees one.
#pragma once

#include <cstdint>

#include "common/GameCommon.h"

class HUDLayer;
class ParticleSetup;

class DressupView : public SceneBase {
public:
    static constexpr int kCategories = 5;
    static constexpr int kItemSlots = 9;
    static constexpr int kPageItems = 3;
    // Pages 0, 1 and 2; the last holds the items from 7 on.
    static constexpr int kLastPage = 2;
    static constexpr int kFurCategory = 4;

    CREATE_FUNC(DressupView)
    ~DressupView() override;
    // Builds the popup over whatever room holds it; always true.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Close, next page, previous page, category (then on to the item), item.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Each stores the point in Touch_Pos.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);
    // A wardrobe that leaves without its close button (its room replaced
    // under it) still ends the cat's dressing: RunningLevel -1.
    void onExit() override;

    // Items of a category: 9 for fur, 8 for the others.
    static int ItemCount(int category);
    // The category buttons' plain images, button k's selected one.
    void Resetbutton(int k);
    // Plays an effect with an empty name (nothing); once, 1 s after init.
    void Start_Vocal(float dt);
    // Switches the (empty) back-key listener on; once, 2 s after init.

    ParticleSetup* Burst_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Sprite* Img_Wardrobe_Bg = nullptr;
    Sprite* Img_Wardrobe_Panel = nullptr;
    Sprite* Img_Wardrobe_Shadow = nullptr;
    Sprite* Btn_Category[kCategories] = {};
    Sprite* Img_Wardrobe_Item[kItemSlots] = {};
    Sprite* Btn_Wardrobe_Next = nullptr;
    Sprite* Btn_Wardrobe_Prev = nullptr;
    Sprite* Btn_Wardrobe_Close = nullptr;
    Vec2 Touch_Pos;
    int32_t Current_Category = 5;
    int32_t Category_Item_Count = 8;
    int32_t Wardrobe_Page = 0;

protected:
    DressupView() = default;

private:
    void buildCat();
    void buildPanel();
    void listen();

    bool TapClose(const Vec2& p);
    bool TapNextPage(const Vec2& p);
    bool TapPrevPage(const Vec2& p);
    // A free page button (not pulsing, not at its end) pulses and turns to page.
    bool TapPageButton(Sprite* button, const Vec2& p, int page);
    void TapCategory(const Vec2& p);
    void TapItem(const Vec2& p);

    void CloseWardrobe();
    void ShowCategory(int k);
    void ChooseItem(int item);
    // Page 0..kLastPage of the category: its items grow in, the others leave,
    // and the page buttons at an end of the pages are dimmed.
    void ShowPage(int page);
    // Items first..last (1-based, within the category) grow onto the page.
    void ShowItems(int first, int last);
    // Items 1 .. count leave the page at once, their grows and pulses stopped.
    void HideItems(int count);
    // The page button is pressed: pulsing (tag 10) until its pulse ends.
    void PulsePageButton(Sprite* button);
    // The sparkle at the category's part of the cat.
    void Sparkle();
    void React();
    Sprite* Item(int item) const { return Img_Wardrobe_Item[item - 1]; }
};

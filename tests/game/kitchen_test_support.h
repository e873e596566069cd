// Shared set-up of the kitchen, feeding-table, shelf and dough-popup tests:
// the screens fixture, stock and meter keys written before a room is built,
// and points on screen of the nodes a player would touch.
#pragma once

#include <string>

#include "kitchen/FoodSelectionPopup.h"
#include "kitchen/FoodTableView.h"
#include "kitchen/KitchenView.h"
#include "kitchen/Kitchen_BurgurView.h"
#include "pet/Common_DirtView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/UILayer.h"
#include "rooms/Phase1_BathView.h"
#include "screens_fixture.h"

namespace kitchen_test {

class KitchenTest : public screens_test::ScreensTest {
protected:
    void stockFood(int kind, int count) { setInt("Food_Item_" + std::to_string(kind), count); }
    void stockBottle(int kind, int count) { setInt("Bottle_Item_" + std::to_string(kind), count); }
    int food(int kind) const { return getInt("Food_Item_" + std::to_string(kind)); }
    int bottle(int kind) const { return getInt("Bottle_Item_" + std::to_string(kind)); }
    void setNeed(int need) { setInt("PopupFlag", need); }
    int need() const { return getInt("PopupFlag"); }
    void setMeter(int meter, float value)
    {
        settings()->setFloatForKey(("SubProgress" + std::to_string(meter)).c_str(), value);
        settings()->flush();
    }
    float meter(int m) const { return settings()->getFloatForKey(("SubProgress" + std::to_string(m)).c_str()); }
    float mainBar() const { return settings()->getFloatForKey("MainProgress"); }

    void setInt(const std::string& key, int value)
    {
        settings()->setIntegerForKey(key.c_str(), value);
        settings()->flush();
    }
    int getInt(const std::string& key) const { return settings()->getIntegerForKey(key.c_str()); }

    // The kitchen as the game opens it, one frame in.
    KitchenView* openKitchen()
    {
        run(KitchenView::createScene());
        advance();
        return topLayer<KitchenView>();
    }

    // The stand-in bathroom with a feeding table added the way the bathroom adds it.
    FoodTableView* openBathroomTable(Phase1_BathView** bath = nullptr)
    {
        run(Phase1_BathView::createScene());
        advance();
        Phase1_BathView* room = topLayer<Phase1_BathView>();
        FoodTableView* table = FoodTableView::create();
        room->addChild(table, 101);
        if (bath)
            *bath = room;
        return table;
    }

    // The table slid in and settled.
    void showTable(FoodTableView* table)
    {
        table->showFoodTable();
        advanceSeconds(1.0);
    }

    // The centre of the item at list position k, on screen.
    static Vec2 onItem(FoodTableView* table, int k) { return centreOnScreen(table->Img_Item[k]); }

    // The kinds on slots 1, 2 and 3, from the plates' positions (0 where a slot is empty).
    static std::vector<int> kindsOnSlots(FoodTableView* table)
    {
        std::vector<int> kinds(FoodTableView::kSlots, 0);
        for (int k = 0; k < table->Table_Item_Count; ++k)
            for (int s = 0; s < FoodTableView::kSlots; ++s)
                if (table->Img_Item_Plate[k]->getPosition().distance(table->Slot_Pos[s]) < 1)
                    kinds[s] = table->Img_Item[k]->getTag();
        return kinds;
    }

    // Whether every list item stands on a slot or off screen (left of 0 or right of the window).
    static bool othersOffScreen(FoodTableView* table)
    {
        for (int k = 0; k < table->Table_Item_Count; ++k) {
            Vec2 p = table->Img_Item_Plate[k]->getPosition();
            bool onSlot = false;
            for (const Vec2& slot : table->Slot_Pos)
                onSlot = onSlot || p.distance(slot) < 1;
            if (!onSlot && p.x > -100 && p.x < 1100)
                return false;
        }
        return true;
    }

    // A point of the kitchen layer's own space, on screen (the room is squeezed).
    static Vec2 inRoom(KitchenView* room, const Vec2& p) { return room->convertToWorldSpace(p); }
    // The centre of a node's box, for a node of the kitchen layer or any node below it.
    static Vec2 onNode(Node* node) { return centreOnScreen(node); }

    // The cat's animation on track 1, "" when none.
    static std::string catAnimation(HUDLayer* hud)
    {
        TrackEntry* entry = hud->Cat_Skeleton->getCurrent(1);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
    }
    static float slotAlpha(HUDLayer* hud, const std::string& slot)
    {
        Slot* found = hud->Cat_Skeleton->findSlot(slot);
        return found ? found->getColor().a : -1;
    }
    int played(const std::string& effect) { return audioLog().effectsPlayed(effect); }

    // Opens the cupboard and sets the four bowls on the cooking table; the
    // dough popup opens 0.3 s after the fourth. Returns it once its lock is over.
    Kitchen_BurgurView* setOutTheBowls(KitchenView* room)
    {
        tap(onNode(room->Img_CupBoard));
        advanceSeconds(0.6);
        for (int k = 0; k < KitchenView::kBowls; ++k) {
            drag(onNode(room->Img_CupBoard_Item[k]), inRoom(room, Vec2(300 + 150 * k, 100)), 0.1);
            advanceSeconds(0.3);
        }
        advanceSeconds(1.0);
        return plumtuft::test::findByType<Kitchen_BurgurView>(room);
    }

    // Flour, then water, then the blender held over the bowl until the bar is full.
    void makeDough(Kitchen_BurgurView* popup)
    {
        Vec2 bowl = popup->convertToWorldSpace(Vec2(535, 260));
        drag(onNode(popup->Img_Tool[0]), bowl, 0.1);
        advanceSeconds(2.7);
        drag(onNode(popup->Img_Tool[1]), bowl, 0.1);
        advanceSeconds(3.2);
        Vec2 blade = popup->convertToWorldSpace(Vec2(535, 360));
        touchDown(onNode(popup->Img_Tool[2]));
        touchMove(blade);
        advance(130);
        touchUp(blade);
    }

    // The mouth of the cat on screen.
    static Vec2 mouthOnScreen(HUDLayer* hud)
    {
        SkeletonAnimation* cat = hud->Cat_Skeleton;
        cat->updateWorldTransform();
        Bone* mouth = cat->findBone("bone2");
        return cat->convertToWorldSpace(Vec2(mouth->getWorldX(), mouth->getWorldY()));
    }
};

} // namespace kitchen_test

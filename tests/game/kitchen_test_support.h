// Shared set-up of the kitchen, feeding-table, shelf and dough-popup tests:
// the screens fixture, stock and meter keys written before a room is built,
// and points on screen of the nodes a player would touch.
#pragma once

#include <string>

#include "kitchen/FoodSelectionPopup.h"
#include "kitchen/FoodTableView.h"
#include "kitchen/KitchenView.h"
#include "kitchen/Kitchen_BurgurView.h"
#include "pet/HUDLayer.h"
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

// Shared set-up of the bedroom and wardrobe tests: the screens fixture with a
// bedroom opened from chosen keys, touches given in the room's own space, and
// small readers of skeleton animations, slots and skins.
#pragma once

#include <string>

#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/UILayer.h"
#include "rooms/DressupView.h"
#include "rooms/SleepingView.h"
#include "screens_fixture.h"

namespace bedroom_test {

class BedroomTest : public screens_test::ScreensTest {
protected:
    // Opens the bedroom with the kitchen meter, the window key and the need set first.
    SleepingView* openRoom(float kitchenMeter = 80, int window = 1, int need = 3)
    {
        settings()->setFloatForKey("SubProgress2", kitchenMeter);
        settings()->setIntegerForKey("Sv_Room_Window", window);
        settings()->setIntegerForKey("PopupFlag", need);
        settings()->flush();
        run(SleepingView::createScene());
        advance();
        room = topLayer<SleepingView>();
        hud = room->Hud_Layer;
        cat = hud->Cat_Skeleton;
        bedCat = room->Bed_Cat_Skeleton;
        return room;
    }

    // A point of the room's own space, in window coordinates.
    Vec2 screen(const Vec2& inRoom) const { return room->convertToWorldSpace(inRoom); }
    void tapRoom(const Vec2& inRoom) { tap(screen(inRoom)); }
    void tapOn(Node* node) { tap(centreOnScreen(node)); }

    // A point on the bed's frame, clear of the cat's boxes where it stands at opening.
    static Vec2 onBed() { return Vec2(300, 430); }
    void putToBed()
    {
        tapRoom(onBed());
        advance();
    }
    // The bed cat asleep: in bed with the window at 9 and the lamp off (meter 2 above 50).
    void fallAsleep()
    {
        putToBed();
        advance();
        ASSERT_TRUE(room->Is_Asleep);
    }

    // The wardrobe, opened the way the room opens it.
    DressupView* openWardrobe()
    {
        room->OpenWardrobe();
        advance();
        return wardrobe();
    }
    DressupView* wardrobe() const { return dynamic_cast<DressupView*>(room->getChildByTag(2373)); }

    static std::string animation(SkeletonAnimation* skeleton)
    {
        TrackEntry* entry = skeleton->getCurrent(1);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
    }
    static float slotAlpha(SkeletonAnimation* skeleton, const std::string& slot)
    {
        Slot* found = skeleton->findSlot(slot);
        EXPECT_NE(found, nullptr) << slot;
        return found ? found->getColor().a : -1;
    }
    static std::string skinOf(SkeletonAnimation* skeleton)
    {
        const Skin* skin = skeleton->getSkeleton()->getSkin();
        return skin ? skin->name : "";
    }
    float duration(const std::string& name) const { return GetAnimationDuration(bedCat, name); }
    int played(const std::string& effect) { return audioLog().effectsPlayed(effect); }
    // The id of the last play of the effect (0 when none).
    unsigned lastPlayed(const std::string& effect)
    {
        unsigned id = 0;
        for (const AudioCall& call : audioLog().calls())
            if (call.kind == "playEffect" && call.file.size() >= effect.size() &&
                call.file.compare(call.file.size() - effect.size(), effect.size(), effect) == 0)
                id = call.id;
        return id;
    }
    float savedMeter(int meter) { return settings()->getFloatForKey(("SubProgress" + std::to_string(meter)).c_str()); }

    SleepingView* room = nullptr;
    HUDLayer* hud = nullptr;
    SkeletonAnimation* cat = nullptr;
    SkeletonAnimation* bedCat = nullptr;
};

} // namespace bedroom_test

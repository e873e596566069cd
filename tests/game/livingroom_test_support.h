// Shared set-up of the living-room, ball and tree-decoration tests: the room
// running as the scene, touches given in the room's own (squeezed) space, and
// the cat parked at the right with its own touch handling off, so taps reach
// the props unless a test puts the cat in the way.
#pragma once

#include <string>

#include "pet/HUDLayer.h"
#include "pet/UILayer.h"
#include "platform/render/image.h"
#include "rooms/LivingRoom.h"
#include "rooms/Tree_DecorationView.h"
#include "screens_fixture.h"

namespace living_test {

class LivingRoomTest : public screens_test::ScreensTest {
protected:
    void TearDown() override
    {
        room = nullptr;
        screens_test::ScreensTest::TearDown();
    }

    // Runs a new living room and one frame; the cat stands aside.
    LivingRoom* open()
    {
        run(LivingRoom::createScene());
        advance();
        room = topLayer<LivingRoom>();
        catAside();
        return room;
    }

    // A fresh room in place of the running one (a new visit).
    LivingRoom* reopen()
    {
        director()->replaceScene(LivingRoom::createScene());
        advance();
        room = topLayer<LivingRoom>();
        catAside();
        return room;
    }

    void catAside()
    {
        SkeletonAnimation* cat = room->Hud_Layer->Cat_Skeleton;
        cat->setPosition(Vec2(850, 100));
        cat->setTag(0);
    }

    // A point of the room's space where the window shows it.
    Vec2 onScreen(const Vec2& inRoom) const { return room->convertToWorldSpace(inRoom); }
    Vec2 onScreen(Node* node) const
    {
        const Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    void tapRoom(const Vec2& inRoom, int id = 0) { tap(onScreen(inRoom), id); }
    void tapNode(Node* node, int id = 0) { tap(onScreen(node), id); }

    void setNeed(int need)
    {
        settings()->setIntegerForKey("PopupFlag", need);
        settings()->flush();
    }
    int storedInt(const std::string& key) { return settings()->getIntegerForKey(key.c_str()); }
    std::string storedString(const std::string& key) { return settings()->getStringForKey(key.c_str()); }
    int played(const std::string& effect) { return audioLog().effectsPlayed(effect); }

    // The cat's animation on track 1 ("" when none).
    std::string catAnimation() const
    {
        TrackEntry* entry = room->Hud_Layer->Cat_Skeleton->getCurrent(1);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
    }

    static bool busy(Node* node) { return node->getNumberOfRunningActions() > 0; }

    // Opens the tree decoration the way a tap on the tree does.
    Tree_DecorationView* openTree()
    {
        tapRoom(Vec2(700, 420));
        return room->Tree_Layer;
    }

    std::string picturePath() const { return Tree_DecorationView::PicturePath(); }

    LivingRoom* room = nullptr;
};

} // namespace living_test

// Shared set-up of the bathroom and hand-wash tests: the screens fixture, a
// running bathroom, points given in the room's own space (the room is
// squeezed to 0.8 about the window centre, so they differ from the window's),
// the cat dragged by the finger, and several fingers in one frame.
#pragma once

#include <string>
#include <vector>

#include "pet/HUDLayer.h"
#include "pet/UILayer.h"
#include "rooms/BathView_HandWash.h"
#include "rooms/Phase1_BathView.h"
#include "screens_fixture.h"

namespace bathroom_test {

// Its helpers are public so that table-driven cases can drive it from plain functions.
class BathroomTest : public screens_test::ScreensTest {
public:
    // The bathroom with the stored need, running, one frame on.
    Phase1_BathView* open(int need = 1)
    {
        setNeed(need);
        run(Phase1_BathView::createScene());
        advance();
        room = topLayer<Phase1_BathView>();
        cat = room ? room->Hud_Layer->Cat_Skeleton : nullptr;
        return room;
    }

    void setNeed(int need)
    {
        settings()->setIntegerForKey("PopupFlag", need);
        settings()->flush();
    }
    int need() const { return settings()->getIntegerForKey("PopupFlag"); }

    // A point of the room's space in window coordinates.
    Vec2 at(const Vec2& roomPoint) const { return room->convertToWorldSpace(roomPoint); }
    Vec2 at(Node* node) const { return at(node->getPosition()); }

    void tapRoom(const Vec2& p, int id = 0) { tap(at(p), id); }
    void downRoom(const Vec2& p, int id = 0) { touchDown(at(p), id); }
    void moveRoom(const Vec2& p, int id = 0) { touchMove(at(p), id); }
    void upRoom(const Vec2& p, int id = 0) { touchUp(at(p), id); }

    // Touch events queued for one frame, dispatched in the order given.
    enum class Phase { Down, Move, Up };
    struct Finger {
        Phase phase;
        Vec2 roomPoint;
        int id;
    };
    void sameFrame(const std::vector<Finger>& fingers)
    {
        GLView* view = director()->getOpenGLView();
        for (const Finger& f : fingers) {
            Vec2 p = at(f.roomPoint);
            switch (f.phase) {
            case Phase::Down: view->handleTouchBeginGL(f.id, p); break;
            case Phase::Move: view->handleTouchMoveGL(f.id, p); break;
            case Phase::Up: view->handleTouchEndGL(f.id, p); break;
            }
        }
        advance();
    }

    // The finger takes the cat up by its middle and lets it go with its feet at `feet`.
    void dragCatTo(const Vec2& feet)
    {
        const Vec2 start = cat->getPosition();
        downRoom(start + Vec2(0, 50));
        moveRoom(start + Vec2(0, 80));  // lifts it, 80 units above its feet
        moveRoom(feet + Vec2(0, 80));
        upRoom(feet + Vec2(0, 80));
    }

    bool inputOn() const { return dispatcher()->isEnabled(); }
    float dirtAlpha() const { return cat->findSlot("Dirt")->getColor().a; }

    // Children of the room with a shampoo-bubble tag.
    std::vector<Sprite*> shampooBubbles() const
    {
        std::vector<Sprite*> found;
        for (Node* child : room->getChildren())
            if (child->getTag() >= Phase1_BathView::kFirstBubbleTag && child->getTag() < room->Next_Bubble_Tag)
                found.push_back(dynamic_cast<Sprite*>(child));
        return found;
    }

    // Ids of the looping effects of that file that still play.
    std::vector<unsigned> loopsOf(const std::string& file)
    {
        std::vector<unsigned> ids;
        const auto& calls = audioLog().calls();
        for (unsigned id : audioLog().playingEffects())
            for (const AudioCall& call : calls)
                if (call.kind == "playEffect" && call.id == id && call.loop &&
                    call.file.size() >= file.size() && call.file.compare(call.file.size() - file.size(), file.size(), file) == 0)
                    ids.push_back(id);
        return ids;
    }

    BathView_HandWash* handWash() const { return room ? findByType<BathView_HandWash>(room) : nullptr; }

    Phase1_BathView* room = nullptr;
    SkeletonAnimation* cat = nullptr;

    template <class T>
    static T* findByType(Node* root)
    {
        return plumtuft::test::findByType<T>(root);
    }
};

} // namespace bathroom_test

// Shared set-up of the hospital tests: the screens fixture (placeholder
// skeletons, host calls, scenes seen) with the need stored, and small readers
// of the cat's slots and animations.
#pragma once

#include <string>

#include "common/GameCommon.h"
#include "screens_fixture.h"

namespace hospital_test {

class HospitalTest : public screens_test::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        settings()->setIntegerForKey("PopupFlag", 0);
        Which_Level = 1;
    }

    static float slotAlpha(SkeletonAnimation* skeleton, const std::string& name)
    {
        Slot* slot = skeleton->findSlot(name);
        return slot ? slot->getColor().a : -1;
    }

    // The animation playing on track 1 ("" when none).
    static std::string trackOne(SkeletonAnimation* skeleton)
    {
        TrackEntry* entry = skeleton->getCurrent(1);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
    }

    int need() const { return settings()->getIntegerForKey("PopupFlag"); }
    bool inputOn() const { return dispatcher()->isEnabled(); }

    // A point of a node's parent space, in window coordinates.
    static Vec2 screenPoint(Node* space, const Vec2& p) { return space->convertToWorldSpace(p); }
};

} // namespace hospital_test

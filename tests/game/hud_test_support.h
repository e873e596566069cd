// Shared set-up of the cat-layer tests: a running scene with a room layer that
// holds one cat layer, the placeholder "Cat.json" on the search path, globals
// at their start values, and small readers of the cat's animations and slots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Globals.h"
#include "common/GameCommon.h"
#include "harness/harness.h"
#include "pet/HUDLayer.h"
#include "pet/HUDLayerSofaRoom.h"

namespace hud_test {

// A stand-in for the living room: a layer with the sofa members the cat layer
// reaches. The sofa sits where the living room puts it (anchor at its bottom
// centre) with a known size, the pillows on it.
class SofaTestRoom : public Layer, public HUDSofaRoom {
public:
    CREATE_FUNC(SofaTestRoom)
    bool init() override
    {
        if (!Layer::init())
            return false;
        Img_Sofa[0] = part(Vec2(78, 166), Size(320, 180), Vec2(0.5f, 0));
        Img_Sofa[1] = part(Vec2(-18, 281), Size(100, 80), Vec2(0.5f, 0.5f));
        Img_Sofa[2] = part(Vec2(138, 281), Size(100, 80), Vec2(0.5f, 0.5f));
        Prtcl_Music = ParticleSystemQuad::create();
        addChild(Prtcl_Music);
        return true;
    }

private:
    Sprite* part(const Vec2& pos, const Size& size, const Vec2& anchor)
    {
        Sprite* sprite = Sprite::create();
        sprite->setContentSize(size);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(pos);
        addChild(sprite, 1);
        return sprite;
    }
};

// A living room that has not built its sofa (the members stay null).
class BareSofaRoom : public Layer, public HUDSofaRoom {
public:
    CREATE_FUNC(BareSofaRoom)
};

class HudTest : public plumtuft::test::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        ResetGlobalsForTest();
        FileUtils::getInstance()->addSearchPath(PLUMTUFT_GENERATED_ASSETS);
        FileUtils::getInstance()->purgeCachedEntries();
    }

    void TearDown() override
    {
        ResetGlobalsForTest();
        HarnessTest::TearDown();
    }

    // Runs a scene holding `parent` (a plain layer when null) and adds a new cat layer to it at z 5.
    HUDLayer* openRoom(Layer* parent = nullptr)
    {
        scene = Scene::create();
        room = parent ? parent : Layer::create();
        scene->addChild(room);
        run(scene);
        hud = new HUDLayer();
        hud->init();
        hud->autorelease();
        room->addChild(hud, 5);
        cat = hud->Cat_Skeleton;
        return hud;
    }

    void setNeed(int need)
    {
        settings()->setIntegerForKey("PopupFlag", need);
        settings()->flush();
    }
    int need() { return settings()->getIntegerForKey("PopupFlag"); }

    // The animation playing on track 1 ("" when none) and the ones queued behind it.
    std::string current() const
    {
        TrackEntry* entry = cat->getCurrent(1);
        return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
    }
    std::vector<std::string> queued() const
    {
        std::vector<std::string> names;
        TrackEntry* entry = cat->getCurrent(1);
        for (entry = entry ? entry->getNext() : nullptr; entry; entry = entry->getNext())
            names.push_back(entry->getAnimation()->getName());
        return names;
    }
    float slotAlpha(const std::string& slot) const
    {
        Slot* found = cat->findSlot(slot);
        EXPECT_NE(found, nullptr) << slot;
        return found ? found->getColor().a : -1;
    }
    std::string skin() const
    {
        const Skin* s = cat->getSkeleton()->getSkin();
        return s ? s->name : "";
    }
    std::string icon() const { return hud->Img_Popup_Icon->getFileName(); }
    int particlesOnCat() const
    {
        int count = 0;
        for (Node* child : cat->getChildren())
            count += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return count;
    }
    int played(const std::string& effect) { return audioLog().effectsPlayed(effect); }

    // The smallest seed whose first draw r gives r % modulus == value.
    static uint64_t seedFor(uint32_t modulus, uint32_t value)
    {
        for (uint64_t seed = 1;; ++seed) {
            seedRandom(seed);
            if (randomU32() % modulus == value)
                return seed;
        }
    }

    // The cat's centre for touches on it: inside its 200 x 300 box above its feet.
    Vec2 onCat() const { return cat->getPosition() + Vec2(0, 150); }
    // The middle of the bubble's hit box (the cat faces right).
    Vec2 onBubble() const
    {
        Vec2 corner = hud->convertToNodeSpace(cat->convertToWorldSpace(hud->Img_Popup->getPosition()));
        return corner + Vec2(65, 50);
    }

    Scene* scene = nullptr;
    Layer* room = nullptr;
    HUDLayer* hud = nullptr;
    SkeletonAnimation* cat = nullptr;
};

} // namespace hud_test

// The bone-following sprite riding on an animated skeleton.
#include <gtest/gtest.h>

#include "common/SkeletonSprite.h"
#include "harness/harness.h"
#include "platform/layer.h"
#include "platform/scene.h"
#include "tests/game/common_test_skeleton.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Checks how a sprite parented to an animated skeleton takes its position, scale and rotation from
// a named bone. SetUp writes a skeleton to disk, puts it into a running scene and starts its
// looping animation; the tests then make a sprite, usually attach it to the bone, and step frames.
// Expected places are mostly read from the live bone instead of being written out, because the
// bone moves between frames.
class SkeletonSpriteTest : public HarnessTest {
protected:
    void SetUp() override
    {
        common_test::forgetCachedSkeletons();
        HarnessTest::SetUp();
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        run(scene);
        auto files = common_test::writeSkeleton(writableDir(), "mouth");
        skeleton = SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1);
        skeleton->setPosition(Vec2(400, 300));
        layer->addChild(skeleton);
        // "Idle" moves the bone by (+100, +50) over one second, looping.
        skeleton->setAnimation(0, "Idle", true);
        // Bone world values are in the skeleton node's own space, the same space its child sprites
        // are placed in, so the tests compare them directly without adding (400, 300).
        bone = skeleton->findBone("eye open shadow");
    }

    // Turns scale and rotation following off so that only the position is under test. Nothing is
    // added to the skeleton here, because create already makes the sprite its child.
    SkeletonSprite* makeSprite()
    {
        SkeletonSprite* sprite = SkeletonSprite::create("indcator.png", skeleton);
        sprite->CanUpdateScaling(false);
        sprite->CanUpdateRotation(false);
        return sprite;
    }

    SkeletonAnimation* skeleton = nullptr;
    Bone* bone = nullptr;
};

TEST_F(SkeletonSpriteTest, IsAChildOfTheSkeletonAtZZero)
{
    SkeletonSprite* sprite = makeSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), skeleton);
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    EXPECT_EQ(sprite->getSkeletonNode(), skeleton);
    EXPECT_EQ(sprite->getFileName(), "indcator.png");
    EXPECT_EQ(SkeletonSprite::create("", skeleton), nullptr);
}

TEST_F(SkeletonSpriteTest, SitsAtTheBonePlusItsOffsetInEveryFrameWhileTheBoneMoves)
{
    SkeletonSprite* sprite = makeSprite();
    sprite->AttachBone("eye open shadow", -25, 95);
    EXPECT_EQ(sprite->GetBone(), bone);
    advance(1);
    Vec2 start(bone->getWorldX(), bone->getWorldY());
    // One frame has passed before start is read, so these 40 frames measure 40 / 60 s of travel,
    // about (66.7, 33.3). With 41 frames in all the one-second loop never wraps, which would throw
    // the bone back.
    for (int frame = 0; frame < 40; ++frame) {
        advance(1);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), bone->getWorldX() - 25) << frame;
        EXPECT_FLOAT_EQ(sprite->getPositionY(), bone->getWorldY() + 95) << frame;
    }
    // The bone did move: about 40 / 60 of (100, 50).
    EXPECT_NEAR(bone->getWorldX() - start.x, 100.0f * 40 / 60, 2.0f);
    EXPECT_NEAR(bone->getWorldY() - start.y, 50.0f * 40 / 60, 1.0f);
}

TEST_F(SkeletonSpriteTest, StaysAtItsPlaceBeforeABoneIsAttached)
{
    SkeletonSprite* sprite = makeSprite();
    sprite->setPosition(Vec2(3, 4));
    advance(20);
    EXPECT_EQ(sprite->getPosition(), Vec2(3, 4));
}

TEST_F(SkeletonSpriteTest, UnknownBoneLeavesTheSpriteWhereItIs)
{
    SkeletonSprite* sprite = makeSprite();
    sprite->setPosition(Vec2(3, 4));
    // The offset must not be applied on its own: with no bone found the sprite stays at (3, 4) and
    // does not go to (10, 10) or (13, 14).
    sprite->AttachBone("no such bone", 10, 10);
    advance(20);
    EXPECT_EQ(sprite->getPosition(), Vec2(3, 4));
    EXPECT_EQ(sprite->GetBone(), nullptr);
}

TEST_F(SkeletonSpriteTest, WithPositionFollowingOffKeepsThePositionItHad)
{
    SkeletonSprite* sprite = makeSprite();
    sprite->AttachBone("eye open shadow", 0, 0);
    advance(10);
    sprite->CanUpdatePosition(false);
    Vec2 held = sprite->getPosition();
    advance(20);
    EXPECT_EQ(sprite->getPosition(), held);
    // With a zero offset the sprite would sit exactly on the bone, so this shows that the bone
    // moved on and the sprite did not.
    EXPECT_NE(Vec2(bone->getWorldX(), bone->getWorldY()), held);
}

TEST_F(SkeletonSpriteTest, ScaleAndRotationFollowingTakeTheBonesWorldValuesWhenOn)
{
    SkeletonSprite* sprite = SkeletonSprite::create("indcator.png", skeleton);
    // The bone is set up turned 30 degrees counter-clockwise with X scale 2.
    sprite->AttachBone("eye open shadow", 0, 0, 0.5f, 0, 10);
    advance(2);
    // The offsets are added to the bone's values: 2 + 0.5 across and 1 + 0 down. The angle changes
    // sign because nodes turn clockwise for positive degrees, giving -30 + 10 = -20.
    EXPECT_NEAR(sprite->getScaleX(), 2.5f, 1e-4f);
    EXPECT_NEAR(sprite->getScaleY(), 1.0f, 1e-4f);
    EXPECT_NEAR(sprite->getRotation(), -30.0f + 10.0f, 1e-3f);
}

TEST_F(SkeletonSpriteTest, StoredOnlySettingsChangeNothing)
{
    SkeletonSprite* sprite = makeSprite();
    sprite->AttachBone("eye open shadow", 1, 2);
    sprite->SetForcedVisibility(true);
    // "Idle" is the animation playing, yet the sprite must stay visible.
    sprite->ExcludedAnimationInList("Idle");
    sprite->SetTrack(4);
    advance(3);
    EXPECT_TRUE(sprite->GetForcedVisibility());
    EXPECT_EQ(sprite->GetExcludedAnimations(), std::vector<std::string>{"Idle"});
    EXPECT_EQ(sprite->GetTrack(), 4);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FLOAT_EQ(sprite->getPositionX(), bone->getWorldX() + 1);
    EXPECT_FLOAT_EQ(sprite->GetOffsetY(), 2);
}

} // namespace

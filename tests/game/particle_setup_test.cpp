// The burst layer: one burst with its sound after the asked delay.
#include <gtest/gtest.h>

#include <vector>

#include "harness/harness.h"
#include "pet/ParticleSetup.h"

using plumtuft::test::HarnessTest;

namespace {

// Asks the burst layer for bursts through ResetParticle, which takes the kind, the point and the
// delay, and then looks at the particle systems among its children and at the sound log. A request
// does not burst at once: it waits for its delay, and even a delay of 0 needs the next frame.
// While one request waits, another changes what will burst but not when. Finished systems stay as
// children, so their number is the number of bursts so far.
class ParticleSetupTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        scene = Scene::create();
        bursts = ParticleSetup::create();
        scene->addChild(bursts, 50);
        run(scene);
    }

    // Collects only the direct children that are particle systems, in the layer's child order;
    // empty until the first burst.
    std::vector<ParticleSystemQuad*> systems()
    {
        std::vector<ParticleSystemQuad*> found;
        for (Node* child : bursts->getChildren())
            if (auto* system = dynamic_cast<ParticleSystemQuad*>(child))
                found.push_back(system);
        return found;
    }

    Scene* scene = nullptr;
    ParticleSetup* bursts = nullptr;
};

TEST_F(ParticleSetupTest, StartsEmptyWithoutTouchOrUpdate)
{
    EXPECT_EQ(bursts->getChildrenCount(), 0u);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(bursts));
}

TEST_F(ParticleSetupTest, PhaseCompleteBurstsAtTheTopCentreOnTheNextFrameIgnoringThePoint)
{
    bursts->ResetParticle(true, Vec2(5, 5), 0);
    EXPECT_TRUE(systems().empty());
    advance(1);
    ASSERT_EQ(systems().size(), 1u);
    ParticleSystemQuad* burst = systems()[0];
    // The top centre of a 1024 x 768 design, not the (5, 5) that was passed.
    EXPECT_EQ(burst->getPosition(), Vec2(512, 768));
    EXPECT_EQ(burst->getLocalZOrder(), 9990);
    EXPECT_FLOAT_EQ(burst->getScaleX(), 1);
    EXPECT_FLOAT_EQ(burst->getScaleY(), 1);
    EXPECT_FALSE(burst->isAutoRemoveOnFinish());
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 0);
    EXPECT_EQ(audioLog().calls()[0].loop, false);
}

TEST_F(ParticleSetupTest, SparkleBurstsAtThePointHalfASecondLater)
{
    bursts->ResetParticle(false, Vec2(512, 384), 0.5f);
    // Just short of the half second; the 0.1 after it crosses the mark.
    advanceSeconds(0.45);
    EXPECT_TRUE(systems().empty());
    EXPECT_TRUE(audioLog().calls().empty());
    advanceSeconds(0.1);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->getPosition(), Vec2(512, 384));
    EXPECT_EQ(systems()[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 0);
    // A few frames let the system emit before its particles are counted.
    advance(3);
    EXPECT_GT(systems()[0]->getParticleCount(), 0);
}

TEST_F(ParticleSetupTest, AskingAgainBeforeTheBurstChangesItsKindButNotItsTime)
{
    bursts->ResetParticle(false, Vec2(100, 100), 0.5f);
    advanceSeconds(0.2);
    // Asked at 0.2 seconds with a delay of 2, yet the burst is there by 0.55: the first request's
    // time of 0.5 stands.
    bursts->ResetParticle(true, Vec2(200, 200), 2.0f);
    advanceSeconds(0.35);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->getPosition(), Vec2(512, 768));
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    // Goes past 2.2 seconds, when a second timer would have fired, to show that there is none.
    advanceSeconds(3);
    EXPECT_EQ(systems().size(), 1u);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 0);
}

TEST_F(ParticleSetupTest, BurstsStayAsFinishedSystemsThatCostNothingPerFrame)
{
    bursts->ResetParticle(false, Vec2(300, 300), 0);
    // The first burst must have happened before the second request, which would otherwise only
    // change the waiting one.
    advance(2);
    bursts->ResetParticle(true, Vec2(0, 0), 0);
    advance(2);
    ASSERT_EQ(systems().size(), 2u);
    advanceSeconds(6);
    ASSERT_EQ(systems().size(), 2u);
    for (ParticleSystemQuad* system : systems()) {
        EXPECT_TRUE(system->isFinished());
        // No scheduled update means that a finished system takes no work per frame although it is
        // still a child.
        EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(system));
    }
}

TEST_F(ParticleSetupTest, RemovingTheLayerBeforeTheDelayCancelsTheBurst)
{
    bursts->ResetParticle(true, Vec2(0, 0), 1.0f);
    advanceSeconds(0.5);
    // Removed at 0.5 of 1 second; the test then runs on to 1.5, well past the time of the burst.
    bursts->removeFromParent();
    advanceSeconds(1);
    EXPECT_TRUE(audioLog().calls().empty());
}

TEST_F(ParticleSetupTest, BurstTakesTheDesignFactorsOfTheWindow)
{
    // Twice the 1024 x 768 design on both axes, so the factors are 2 and the burst moves from
    // (512, 768) to (1024, 1536).
    director()->getOpenGLView()->setDesignResolutionSize(2048, 1536, ResolutionPolicy::EXACT_FIT);
    bursts->ResetParticle(true, Vec2(0, 0), 0);
    advance(1);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->getPosition(), Vec2(1024, 1536));
    EXPECT_FLOAT_EQ(systems()[0]->getScaleX(), 2);
    EXPECT_FLOAT_EQ(systems()[0]->getScaleY(), 2);
}

TEST_F(ParticleSetupTest, CreateSceneWrapsOneBurstLayer)
{
    Scene* wrapped = ParticleSetup::createScene();
    ASSERT_EQ(wrapped->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ParticleSetup*>(wrapped->getChildren()[0]), nullptr);
}

} // namespace

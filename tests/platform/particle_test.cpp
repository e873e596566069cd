/*
 * Runs ParticleSystemQuad through whole frames at 60 a second. A system is built from a plist or a
 * ValueMap, added to the scene so that frames reach it, stepped with frames(n), and then asked for
 * its live count, particle positions or drawn quads. Expected counts are elapsed time times
 * emission rate, rounded down, less what the cap or a particle's lifespan takes away. The life
 * cycle tests also ask the scheduler, because a system with nothing left to do has to give up its
 * own update. Tests that only read settings never add the system to a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "node_test_support.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/scheduler.h"

namespace lumen {
namespace {

using testing_support::NodeTest;
using testing_support::RecordingRenderer;

// test_steady.plist: 100 particles at most, for ever, 8 a second, each living
// 10 s, standing still, size 10. test_short.plist: 0.5 s of 20 a second,
// each living 0.25 s.
class ParticleTest : public NodeTest {
protected:
    // The pointer handed back is not an owning one. A test that expects the system to leave its
    // parent must take a RefPtr first.
    ParticleSystemQuad* addSystem(const std::string& file)
    {
        ParticleSystemQuad* system = ParticleSystemQuad::create(file);
        scene->addChild(system);
        return system;
    }
    // Asks the scheduler, not the system, so a finished system that is still called each frame is
    // noticed even when its own state looks right.
    bool updateScheduled(Node* node) const
    {
        return Director::getInstance()->getScheduler()->isUpdateScheduled(node);
    }
};

// Nothing is added to a scene or stepped here: create alone has to fill in the settings, load the
// texture and leave the system active.
TEST_F(ParticleTest, ReadsTheDescription)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create("test_steady.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 100);
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(system->getEmissionRate(), 8);
    EXPECT_EQ(system->getLife(), 10);
    EXPECT_EQ(system->getStartSize(), 10);
    EXPECT_EQ(system->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA_, GL_ONE_}));
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(system->getStartColor(), Color4F(1, 0.5f, 0.25f, 1));
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, EmitsAtItsRateFrameByFrame)
{
    ParticleSystemQuad* system = addSystem("test_steady.plist");
    EXPECT_EQ(system->getParticleCount(), 0);
    frames(50); // 0.833 s at 8 a second
    // One frame is worth only 8 / 60 = 0.133 of a particle, so the fraction has to be carried from
    // frame to frame. Fifty frames add up to 6.67, of which 6 are whole.
    EXPECT_EQ(system->getParticleCount(), 6);
    frames(60); // 1.833 s in all
    // 110 frames add up to 14.67. The first 6 still count, since a particle lives 10 s.
    EXPECT_EQ(system->getParticleCount(), 14);
}

TEST_F(ParticleTest, NeverHoldsMoreThanItsTotal)
{
    ParticleSystemQuad* system = addSystem("test_steady.plist");
    system->setTotalParticles(3);
    // Two seconds at 8 a second would give 16 particles and none dies within 10 s, so only the cap
    // of 3 can hold the count down.
    frames(120);
    EXPECT_EQ(system->getParticleCount(), 3);
    EXPECT_TRUE(system->isFull());
}

TEST_F(ParticleTest, EmissionRateDefaultsToTotalOverLifespan)
{
    // There is no emissionRate key, so the rate is derived: 20 particles / 2 s = 10 a second.
    // There is no texture key either, which leaves the texture null instead of giving a
    // placeholder.
    ValueMap description{{"maxParticles", Value(20)}, {"particleLifespan", Value(2.0)}, {"duration", Value(-1.0)}};
    ParticleSystemQuad* system = ParticleSystemQuad::create(description);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmissionRate(), 10);
    EXPECT_EQ(system->getTexture(), nullptr);
}

TEST_F(ParticleTest, FiniteSystemWithAutoRemoveLeavesItsParentWhenFinished)
{
    // The scene drops the system when it finishes, and this reference keeps it alive for the
    // checks made after that.
    RefPtr<ParticleSystemQuad> system(addSystem("test_short.plist"));
    system->setAutoRemoveOnFinish(true);
    // 20 frames are 0.33 s, still inside the 0.5 s of emission.
    frames(20);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);
    frames(12); // 0.53 s: no longer emitting, particles still alive
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);
    // 52 frames in all are 0.87 s. The last particle is born by 0.5 s and is gone by 0.75 s, so
    // removal must have happened by now, and not before the particles were gone.
    frames(20); // every particle has lived its 0.25 s
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_FALSE(updateScheduled(system.get()));
}

TEST_F(ParticleTest, FinishedSystemWithoutAutoRemoveStaysAndIsNoLongerUpdated)
{
    ParticleSystemQuad* system = addSystem("test_short.plist");
    EXPECT_TRUE(updateScheduled(system));
    frames(60);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_FALSE(updateScheduled(system)) << "a finished system costs nothing per frame";
    // The elapsed time stands still from here on, which shows that no update reaches the system
    // even though it is still in the scene.
    float elapsed = system->getElapsed();
    frames(10);
    EXPECT_EQ(system->getElapsed(), elapsed);
}

TEST_F(ParticleTest, StoppedSystemEmitsNothingUntilReset)
{
    ParticleSystemQuad* system = addSystem("test_steady.plist");
    // Auto-remove is on to show that it does not apply to a system stopped by hand, even one with
    // no particles left to wait for.
    system->setAutoRemoveOnFinish(true);
    system->stopSystem();
    frames(60);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), scene) << "a stopped system stays, ready to be reset";
    EXPECT_FALSE(updateScheduled(system));
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    frames(50);
    // The same 6 as a fresh system gives after 50 frames: the 60 frames spent stopped are not made
    // up for, or there would be 8 more.
    EXPECT_EQ(system->getParticleCount(), 6);
}

TEST_F(ParticleTest, StoppingLetsLiveParticlesPlayOut)
{
    ParticleSystemQuad* system = addSystem("test_short.plist");
    // Without this the 0.5 s duration would run out at frame 30, and the test could not tell that
    // from the effect of stopSystem.
    system->setDuration(ParticleSystem::DURATION_INFINITY);
    frames(30);
    int live = system->getParticleCount();
    ASSERT_GT(live, 0);
    system->stopSystem();
    frames(1);
    // A particle may die in this frame but none may be born, hence at most the former count.
    EXPECT_LE(system->getParticleCount(), live);
    // 21 frames since the stop are 0.35 s, longer than the 0.25 s a particle lives.
    frames(20);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FALSE(updateScheduled(system));
}

TEST_F(ParticleTest, ResetDropsLiveParticlesAndStartsAgain)
{
    ParticleSystemQuad* system = addSystem("test_steady.plist");
    frames(50);
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getElapsed(), 0);
    frames(50);
    // The reset also drops the carried fraction. The first 50 frames leave 0.67 of a particle
    // over, and with the next 6.67 that would make 7.
    EXPECT_EQ(system->getParticleCount(), 6);
}

// A file that can't be found still gives an object that callers can add, step and draw. Two
// systems ask for the same name to show that the message comes once for the name, not once for
// each system.
TEST_F(ParticleTest, MissingDescriptionGivesAnEmptySystemAndLogsOnce)
{
    ParticleSystemQuad* a = addSystem("NoSuchParticle.plist");
    ParticleSystemQuad* b = addSystem("NoSuchParticle.plist");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    frames(30);
    EXPECT_EQ(a->getParticleCount(), 0);
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(updateScheduled(a));
    EXPECT_EQ(logCount("NoSuchParticle.plist"), 1);
    RecordingRenderer renderer;
    // Visited by hand with a recording renderer, so the test sees what would be drawn: no
    // submission at all, not an empty one.
    a->visit(&renderer, AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.submissions.empty());
}

TEST_F(ParticleTest, PlaceholderBurstsInTheAssetsAreFoundByNameAndFinish)
{
    for (const char* name : {"PhaseCompleteParticle.plist", "eventPartical1.plist", "Prtcl_Dirt_View.plist",
                             "ProgresseventPartical.plist"}) {
        ParticleSystemQuad* system = addSystem(name);
        ASSERT_NE(system->getTexture(), nullptr) << name;
        EXPECT_FALSE(system->getTexture()->isPlaceholder()) << name;
        // Checked early at 0.17 s for live particles and again at 2.17 s, by which time the burst
        // must have finished by itself.
        frames(10);
        EXPECT_GT(system->getParticleCount(), 0) << name;
        frames(120);
        EXPECT_TRUE(system->isFinished()) << name;
    }
    // Checked after the loop, so one count covers the four names.
    EXPECT_EQ(logCount("particle description"), 0);
}

TEST_F(ParticleTest, EmbeddedTextureDataIsDecoded)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create("test_embedded.plist");
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_FALSE(system->getTexture()->isPlaceholder());
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    // The decoded image goes into the texture cache under this key, and the lookup must give the
    // very texture the system uses, not a second copy.
    EXPECT_EQ(cache()->getTextureForKey("embedded_only_dot.png"), system->getTexture());
}

// A texture that is named but can't be loaded gives a placeholder, so the particles still have
// something to draw with.
TEST_F(ParticleTest, MissingTextureFileGivesThePlaceholder)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create("test_radius.plist");
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_TRUE(system->getTexture()->isPlaceholder());
    EXPECT_EQ(system->getTexture()->getContentSize(), Size(32, 32));
}

TEST_F(ParticleTest, DrawsOneQuadPerParticleWithSizeAndColour)
{
    ParticleSystemQuad* system = addSystem("test_steady.plist");
    system->setPosition(200, 100);
    frames(50);
    RecordingRenderer renderer;
    system->visit(&renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.quadCount(), 6u);
    const auto& s = renderer.submissions[0];
    EXPECT_EQ(s.texture, system->getTexture());
    EXPECT_EQ(s.blend, system->getBlendFunc());
    // Vertex 0 is the bottom left corner and vertex 3 the top right, so their difference is the
    // particle's size and their mean is its centre.
    const Vertex& bl = s.vertices[0];
    const Vertex& tr = s.vertices[3];
    EXPECT_NEAR(tr.x - bl.x, 10, 1e-3);
    EXPECT_NEAR(tr.y - bl.y, 10, 1e-3);
    EXPECT_NEAR((tr.x + bl.x) / 2, 200, 1e-3) << "still particles sit on the emitter";
    EXPECT_EQ(bl.color.r, 255);
    // 0.5 * 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(bl.color.g, 128, 1);
    EXPECT_LT(bl.color.a, 255) << "alpha fades towards the finish colour";
}

struct PositionTypeCase {
    ParticleSystem::PositionType type;
    Vec2 shiftAfterEmitterMoves; // of a live particle, in the emitter's space
};

// A case as a test line names it.
void PrintTo(const PositionTypeCase& c, std::ostream* os)
{
    *os << "type " << int(c.type) << ", shiftAfterEmitterMoves (" << c.shiftAfterEmitterMoves.x << ", " << c.shiftAfterEmitterMoves.y << ")";
}

class ParticlePositionTypeTest : public ParticleTest, public ::testing::WithParamInterface<PositionTypeCase> {};

// The emitter moves inside its holder and the holder moves inside the scene, by different amounts
// on different axes, so each type leaves its own mark on the shift.
TEST_P(ParticlePositionTypeTest, LiveParticlesStayWhereTheirTypeKeepsThem)
{
    Node* holder = Node::create();
    scene->addChild(holder);
    ParticleSystemQuad* system = ParticleSystemQuad::create("test_steady.plist");
    system->setPositionType(GetParam().type);
    holder->addChild(system);
    // 10 frames at 8 a second add up to 1.33, so exactly one particle is alive.
    frames(10);
    ASSERT_EQ(system->getParticleCount(), 1);
    Vec2 before = system->getParticlePosition(0);
    system->setPosition(system->getPosition() + Vec2(100, 0));
    holder->setPosition(Vec2(0, 50));
    // No frame runs between the two readings and the particle stands still, so the shift comes
    // from the two moves alone.
    Vec2 shift = system->getParticlePosition(0) - before;
    EXPECT_NEAR(shift.x, GetParam().shiftAfterEmitterMoves.x, 1e-3);
    EXPECT_NEAR(shift.y, GetParam().shiftAfterEmitterMoves.y, 1e-3);
}

// FREE stays put in the world, so the emitter sees both moves reversed: (-100, -50). RELATIVE
// stays put in the holder and rides along with it, leaving (-100, 0). GROUPED goes wherever the
// emitter goes.
INSTANTIATE_TEST_SUITE_P(Types, ParticlePositionTypeTest,
                         ::testing::Values(PositionTypeCase{ParticleSystem::PositionType::FREE, {-100, -50}},
                                           PositionTypeCase{ParticleSystem::PositionType::RELATIVE, {-100, 0}},
                                           PositionTypeCase{ParticleSystem::PositionType::GROUPED, {0, 0}}));

TEST_F(ParticleTest, GravityAndSpeedMoveParticles)
{
    // At 100 a second the first frame is already worth 1.67 particles, so the single one allowed
    // is born at once and moves for the whole 60 frames.
    ValueMap description{{"maxParticles", Value(1)},       {"particleLifespan", Value(5.0)},
                         {"emissionRate", Value(100.0)},    {"duration", Value(-1.0)},
                         {"speed", Value(60.0)},            {"angle", Value(0.0)},
                         {"gravityy", Value(-120.0)},       {"startParticleSize", Value(4.0)},
                         {"finishParticleSize", Value(-1.0)}};
    ParticleSystemQuad* system = ParticleSystemQuad::create(description);
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    scene->addChild(system);
    frames(60);
    ASSERT_EQ(system->getParticleCount(), 1);
    Vec2 p = system->getParticlePosition(0);
    EXPECT_NEAR(p.x, 60, 1e-3) << "one second at 60 a second to the right";
    // Stepping 120 / 60 = 2 of speed per frame gives 61 or 59 after 60 frames, depending on
    // whether speed or position is stepped first. The tolerance of 1.5 takes both.
    EXPECT_NEAR(p.y, -60, 1.5) << "and about half of 120 t^2 down";
}

TEST_F(ParticleTest, RadiusModeCirclesTheSourceAtTheRadius)
{
    ParticleSystemQuad* system = addSystem("test_radius.plist");
    // GROUPED measures from the emitter, so the length of a particle's position is its distance
    // from the source.
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    frames(30);
    ASSERT_GT(system->getParticleCount(), 0);
    for (int i = 0; i < system->getParticleCount(); ++i)
        EXPECT_NEAR(system->getParticlePosition(i).length(), 50, 1e-3);
}

TEST_F(ParticleTest, SameSeedSameParticles)
{
    ValueMap description{{"maxParticles", Value(50)},        {"particleLifespan", Value(3.0)},
                         {"particleLifespanVariance", Value(1.0)},
                         {"emissionRate", Value(30.0)},       {"speed", Value(40.0)},
                         {"speedVariance", Value(20.0)},      {"angle", Value(90.0)},
                         {"angleVariance", Value(180.0)},     {"sourcePositionVariancex", Value(30.0)},
                         {"startParticleSize", Value(8.0)},   {"startParticleSizeVariance", Value(4.0)}};
    auto run = [&] {
        // Seeded inside run, so both runs start from the same point of the shared generator.
        seedRandom(42);
        ParticleSystemQuad* system = ParticleSystemQuad::create(description);
        system->setPositionType(ParticleSystem::PositionType::GROUPED);
        scene->addChild(system);
        frames(30);
        std::vector<float> out;
        for (int i = 0; i < system->getParticleCount(); ++i)
            out.insert(out.end(), {system->getParticlePosition(i).x, system->getParticlePosition(i).y,
                                   system->getParticleSize(i)});
        // Left in the scene, the first system would go on emitting during the second run and take
        // numbers from the same generator.
        system->removeFromParent();
        return out;
    };
    auto first = run();
    // Two empty runs would also compare equal, so the first must hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

} // namespace
} // namespace lumen

/*
 * Plays a sound and adds a particle system some time after being asked. ResetParticle stores the
 * request in the two public fields and schedules ResetTimer, which reads them when it fires, so
 * their values at that moment decide the kind and place of the burst.
 */
#include "pet/ParticleSetup.h"

#include "common/DesignSpace.h"

namespace {

constexpr int kPhaseCompleteZ = 9990;
constexpr int kSparkleZ = 10000;
constexpr int kSparkleSound = 4;

} // namespace

Scene* ParticleSetup::createScene()
{
    return MakeScene<ParticleSetup>();
}

ParticleSetup::~ParticleSetup() = default;

bool ParticleSetup::init()
{
    return Layer::init();
}

void ParticleSetup::ResetParticle(bool phaseComplete, Vec2 point, float delay)
{
    IsPhaseComplete = phaseComplete ? 1 : 0;
    BurstPoint = point;
    scheduleOnce(schedule_selector(ParticleSetup::ResetTimer), delay);
}

void ParticleSetup::ResetTimer(float)
{
    auto* audio = SimpleAudioEngine::getInstance();
    Size win = Director::getInstance()->getWinSize();
    ParticleSystemQuad* burst = nullptr;
    int z = 0;
    if (IsPhaseComplete) {
        audio->playEffect("particle.mp3", false, 1.0f, 0.0f, 1.0f);
        burst = ParticleSystemQuad::create("PhaseCompleteParticle.plist");
        // In a 1024 by 768 window this is (512, 768).
        burst->setPosition(Vec2(win.width / 2, win.height));
        z = kPhaseCompleteZ;
    } else {
        audio->playEffect(getFormatedString("Sparkle %d.mp3", kSparkleSound), false, 1.0f, 0.0f, 1.0f);
        burst = ParticleSystemQuad::create("eventPartical1.plist");
        burst->setPosition(BurstPoint);
        z = kSparkleZ;
    }
    // Width and height are scaled separately, so the burst stretches with the window's
    // proportions.
    burst->setScaleX(DesignScaleX());
    burst->setScaleY(DesignScaleY());
    addChild(burst, z);
}

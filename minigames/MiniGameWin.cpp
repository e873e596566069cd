/*
 * Plays a win's sound and particles at once, and its voice and scene change after a delay. The
 * delays are actions on the node passed in, so they are lost if that node is removed first.
 * ResultScreenAfter ends in ShowResultScreen, which can also be called directly.
 */
#include "minigames/MiniGameWin.h"

#include "minigames/CommonScreen.h"
#include "pet/ParticleSetup.h"

namespace {

constexpr int kBurstZ = 10000;
constexpr int kSparkleSound = 4;
constexpr float kYouWonLength = 1.3f;
constexpr float kCrossFade = 0.6f;

} // namespace

void WinBurst(Node* game)
{
    SimpleAudioEngine::getInstance()->playEffect(getFormatedString("Sparkle %d.mp3", kSparkleSound), false, 1.0f,
                                                 0.0f, 1.0f);
    ParticleSystemQuad* burst = ParticleSystemQuad::create("eventPartical1.plist");
    // Null when the plist cannot be loaded: the sound has already started and the win goes on
    // without particles.
    if (!burst)
        return;
    burst->setPosition(Vec2(512 * DesignScaleX(), 384 * DesignScaleY()));
    burst->setScaleX(DesignScaleX());
    burst->setScaleY(DesignScaleY());
    game->addChild(burst, kBurstZ);
    burst->resetSystem();
}

void YouWonAfter(Node* game, float delay)
{
    game->runAction(
        Sequence::create(DelayTime::create(delay), SoundAction::create("you won.mp3", kYouWonLength, 0), nullptr));
}

void ResultScreenAfter(Node* runner, float delay, bool crossFade)
{
    runner->runAction(Sequence::create(DelayTime::create(delay),
                                       CallFunc::create([crossFade] { ShowResultScreen(crossFade); }), nullptr));
}

void ShowResultScreen(bool crossFade)
{
    Scene* result = CommonScreen::createScene();
    Director* director = Director::getInstance();
    // The old scene stays alive during the cross-fade, so a game's onExit, which stops its loops,
    // comes only when the 0.6 s are over.
    if (crossFade)
        director->replaceScene(TransitionCrossFade::create(kCrossFade, result));
    else
        director->replaceScene(result);
}

ParticleSetup* AddBurstLayer(Node* game, int z)
{
    ParticleSetup* layer = ParticleSetup::create();
    // The parent keeps the layer alive, so the returned pointer holds only while it stays a child;
    // it is null if creation failed.
    if (layer)
        game->addChild(layer, z);
    return layer;
}

/*
 * Checks the sound engine in two parts. The first gives the shared engine a recording backend
 * whose clock is a plain variable, so a test moves time by assignment and then compares the
 * recorded calls, the playing ids and the observer's text lines. The second part bypasses the
 * engine and drives the SDL mixer backend directly, with one tone file and paths that do not
 * exist. The engine, the search paths and the log sink are shared by the whole process, so the
 * fixtures set them up before a test and put them back or end them afterwards.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_sdl.h"
#include "platform/files.h"
#include "platform/log.h"

using namespace lumen;

namespace {

// The engine is given pointers into this fixture: the backend's address and an observer that
// captures `this`. Both must be dropped before the fixture is destroyed, which is why TearDown
// ends the engine.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The search paths belong to the process, so they are kept here and restored in TearDown
        // for later tests.
        _savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({PLUMTUFT_TEST_DATA});
        engine->setBackend(&backend);
        engine->setObserver([this](const std::string& kind, const std::string& details) {
            // A call without details leaves only its kind, such as "effect-stop-all"; one with
            // details reads like "music-volume 0.5".
            trace.push_back(details.empty() ? kind : kind + " " + details);
        });
    }
    void TearDown() override
    {
        SimpleAudioEngine::end();
        FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }
    double now = 0;
    // The clock reads `now` afresh whenever the backend asks, so assigning `now` is enough to let
    // effects run out.
    RecordingAudioBackend backend{[this] { return now; }};
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    std::vector<std::string> trace;
    std::vector<std::string> _savedPaths;
};

TEST_F(AudioTest, EveryCallIsRecordedWithItsTime)
{
    // The times 0.5, 1.25 and 2 are exact in binary, so the recorded doubles can be compared with
    // plain equality.
    now = 0.5;
    engine->playBackgroundMusic("Level Screen.mp3", true);
    now = 1.25;
    unsigned id = engine->playEffect("Other button.mp3");
    now = 2;
    engine->stopEffect(id);
    engine->setEffectsVolume(0.5f);
    // An ASSERT, because the checks below index entries 0 to 3 and must not run on a shorter list.
    ASSERT_EQ(backend.calls().size(), 4u);
    const auto& c = backend.calls();
    EXPECT_EQ(c[0].kind, "playMusic");
    EXPECT_EQ(c[0].file, "Level Screen.mp3");
    EXPECT_TRUE(c[0].loop);
    EXPECT_EQ(c[0].time, 0.5);
    EXPECT_EQ(c[1].kind, "playEffect");
    EXPECT_EQ(c[1].id, id);
    EXPECT_FALSE(c[1].loop);
    EXPECT_EQ(c[1].value, 1.0f);
    EXPECT_EQ(c[1].time, 1.25);
    EXPECT_EQ(c[2].kind, "stopEffect");
    EXPECT_EQ(c[2].id, id);
    EXPECT_EQ(c[3].kind, "setEffectsVolume");
    EXPECT_EQ(c[3].value, 0.5f);
    backend.clear();
    EXPECT_TRUE(backend.calls().empty());
}

// Two plays of one file need separate ids so that either can be stopped alone, and 0 is kept for
// "nothing was played".
TEST_F(AudioTest, EffectIdsAreNeverZeroAndDistinct)
{
    unsigned a = engine->playEffect("Bubble.mp3");
    unsigned b = engine->playEffect("Bubble.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend.effectsPlayed("Bubble.mp3"), 2);
}

TEST_F(AudioTest, StoppingZeroUnknownOrFinishedIdsIsHarmless)
{
    unsigned id = engine->playEffect("Tap.mp3");
    unsigned loop = engine->playEffect("Shower.mp3", true);
    now = 5; // Tap.mp3 (1 s) has finished
    engine->stopEffect(0);
    engine->stopEffect(987654);
    engine->stopEffect(id);
    engine->stopEffect(id);
    engine->pauseEffect(0);
    engine->resumeEffect(424242);
    // Comparing the whole list shows that the stray calls above neither ended the looping effect
    // nor brought the finished one back.
    EXPECT_EQ(backend.playingEffects(), std::vector<unsigned>{loop});
    EXPECT_TRUE(engine->isEffectPlaying(loop));
    EXPECT_FALSE(engine->isEffectPlaying(0));
}

// An empty name is dropped before it reaches either the backend or the observer, and the caller
// gets id 0.
TEST_F(AudioTest, EmptyNamePlaysNothingAndRecordsNothing)
{
    EXPECT_EQ(engine->playEffect(""), 0u);
    engine->playBackgroundMusic("");
    engine->preloadEffect("");
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_TRUE(trace.empty());
}

// Volume zero mutes but does not stop: the effect gets a real id and counts as playing, so code
// waiting for it to end behaves the same with sound off.
TEST_F(AudioTest, EffectsStillPlayAtVolumeZero)
{
    engine->setEffectsVolume(0);
    unsigned id = engine->playEffect("PLUMTUFT.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(engine->isEffectPlaying(id));
    EXPECT_EQ(backend.effectsVolume(), 0.0f);
    EXPECT_EQ(engine->getEffectsVolume(), 0.0f);
}

TEST_F(AudioTest, MusicAtVolumeZeroKeepsPlaying)
{
    engine->playBackgroundMusic("Level Screen.mp3", true);
    engine->setBackgroundMusicVolume(0);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(backend.currentMusic(), "Level Screen.mp3");
}

// Values outside the range move to the nearest end: 3 becomes 1 and -1 becomes 0.
TEST_F(AudioTest, VolumesAreClampedToZeroToOne)
{
    engine->setBackgroundMusicVolume(3);
    engine->setEffectsVolume(-1);
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(engine->getEffectsVolume(), 0.0f);
}

// With the recording backend a missing sound behaves like a present one, so tests of game logic do
// not depend on the sound files.
TEST_F(AudioTest, MissingFileStillGetsALiveId)
{
    unsigned id = engine->playEffect("No Such Sound.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(engine->isEffectPlaying(id));
}

TEST_F(AudioTest, NamesResolveThroughTheSearchPaths)
{
    engine->playEffect("tone_250ms.wav");
    ASSERT_EQ(backend.calls().size(), 1u);
    // The backend receives the resolved path, while effectsPlayed() and the observer line work
    // with the short name the caller used.
    EXPECT_EQ(backend.calls()[0].file, std::string(PLUMTUFT_TEST_DATA) + "/tone_250ms.wav");
    EXPECT_EQ(backend.effectsPlayed("tone_250ms.wav"), 1);
    // The literal id 1 holds because this is the first effect played after the fixture's set-up.
    EXPECT_EQ(trace.at(0), "effect 1 \"tone_250ms.wav\" loop=0");
}

TEST_F(AudioTest, NonLoopingEffectEndsAfterItsDuration)
{
    // Splash.mp3 gets its own length of 0.5 s; Tap.mp3 is left at the standard 1 s. An effect is
    // over at the exact moment its length is reached: playing at 0.49, ended at 0.5.
    backend.setEffectDuration("Splash.mp3", 0.5);
    unsigned shortOne = engine->playEffect("Splash.mp3");
    unsigned standard = engine->playEffect("Tap.mp3");
    unsigned looping = engine->playEffect("Water.mp3", true);
    now = 0.49;
    EXPECT_TRUE(engine->isEffectPlaying(shortOne));
    now = 0.5;
    EXPECT_FALSE(engine->isEffectPlaying(shortOne));
    EXPECT_TRUE(engine->isEffectPlaying(standard));
    now = 1.0;
    EXPECT_FALSE(engine->isEffectPlaying(standard));
    now = 100;
    EXPECT_TRUE(engine->isEffectPlaying(looping));
    engine->stopEffect(looping);
    EXPECT_FALSE(engine->isEffectPlaying(looping));
}

// The effect plays from 0 to 0.5, then waits until 3 with half a second left, so it ends at 3.5.
// While paused it still counts as playing.
TEST_F(AudioTest, PausedEffectTimeDoesNotRun)
{
    unsigned id = engine->playEffect("Tap.mp3");
    now = 0.5;
    engine->pauseAllEffects();
    now = 3;
    EXPECT_TRUE(engine->isEffectPlaying(id));
    engine->resumeAllEffects();
    now = 3.4;
    EXPECT_TRUE(engine->isEffectPlaying(id));
    now = 3.5;
    EXPECT_FALSE(engine->isEffectPlaying(id));
}

TEST_F(AudioTest, StopAllEndsEveryEffect)
{
    // Both effects loop, so only the stop call can have ended them.
    engine->playEffect("Insects.mp3", true);
    engine->playEffect("Bubbles.mp3", true);
    engine->stopAllEffects();
    EXPECT_TRUE(backend.playingEffects().empty());
}

TEST_F(AudioTest, ObserverLinesMatchTheTraceFormat)
{
    engine->playBackgroundMusic("Music 2.mp3", true);
    engine->setBackgroundMusicVolume(0.333333f);
    engine->setBackgroundMusicVolume(1);
    unsigned a = engine->playEffect("Other button.mp3");
    unsigned b = engine->playEffect("Shower.mp3", true);
    engine->stopEffect(b);
    engine->stopAllEffects();
    engine->setEffectsVolume(0.5f);
    engine->setEffectsVolume(0);
    engine->stopBackgroundMusic();
    engine->playBackgroundMusic("Level Screen.mp3");
    // One line per engine call, in call order. The ids come from the calls above, so this list
    // does not depend on where numbering starts.
    const std::vector<std::string> expected = {
        "music \"Music 2.mp3\" loop=1",
        "music-volume 0.333",
        "music-volume 1",
        "effect " + std::to_string(a) + " \"Other button.mp3\" loop=0",
        "effect " + std::to_string(b) + " \"Shower.mp3\" loop=1",
        "effect-stop " + std::to_string(b),
        "effect-stop-all",
        "effects-volume 0.5",
        "effects-volume 0",
        "music-stop",
        "music \"Level Screen.mp3\" loop=0",
    };
    EXPECT_EQ(trace, expected);
}

TEST(AudioFormatTest, VolumesPrintWithUpToThreeDecimals)
{
    // The value is rounded to three decimals first and loses its trailing zeros after that: 0.9996
    // becomes 1.000 and prints "1", 0.0004 prints "0".
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"}, {1.0f, "1"}, {0.5f, "0.5"}, {0.25f, "0.25"}, {0.1f, "0.1"}, {0.3333f, "0.333"},
        {0.9996f, "1"}, {0.0004f, "0"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(SimpleAudioEngine::formatVolume(v), text) << v;
}

TEST(AudioEngineTest, DefaultBackendIsSilentAndStillHandsOutIds)
{
    // Ending the engine first drops any backend set earlier; the instance must be fetched after
    // this call, not before.
    SimpleAudioEngine::end();
    auto* engine = SimpleAudioEngine::getInstance();
    unsigned id = engine->playEffect("Tap.mp3");
    EXPECT_NE(id, 0u);
    engine->stopEffect(id);
    engine->playBackgroundMusic("Level Screen.mp3", true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

// The real mixer, on SDL's dummy audio driver (no sound card needed).
class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads this variable when audio is initialised, so it has to be set before open().
        // The last argument replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        lumen::setLogSink([this](const std::string& line) { log.push_back(line); });
        lumen::setLogToStderr(false);
        // Messages logged only once are remembered across tests; without this reset the count in
        // the missing-file test could depend on which tests ran before it.
        lumen::resetLogOnce();
    }
    void TearDown() override
    {
        mixer.close();
        // The sink captures `this`, so it has to be removed before the fixture goes away.
        lumen::setLogSink(nullptr);
        lumen::setLogToStderr(true);
    }
    std::string tone() const { return std::string(PLUMTUFT_TEST_DATA) + "/tone_250ms.wav"; }
    SdlMixerAudioBackend mixer;
    std::vector<std::string> log;
};

TEST_F(SdlMixerTest, OpensAndClosesTwice)
{
    ASSERT_TRUE(mixer.open());
    EXPECT_TRUE(mixer.isOpen());
    mixer.close();
    EXPECT_FALSE(mixer.isOpen());
    ASSERT_TRUE(mixer.open());
    EXPECT_GE(mixer.channelCount(), 16);
}

// Unlike the recording backend, the mixer reports an effect with a missing file as not playing,
// though it still hands out distinct ids above 0. Two attempts at the same file give one log
// mention.
TEST_F(SdlMixerTest, MissingFileIsLoggedOnceAndPlaysNothing)
{
    ASSERT_TRUE(mixer.open());
    unsigned a = mixer.playEffect("/nonexistent/Bark.mp3", false, 1, 0, 1);
    unsigned b = mixer.playEffect("/nonexistent/Bark.mp3", false, 1, 0, 1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_FALSE(mixer.isEffectPlaying(a));
    mixer.stopEffect(a);
    mixer.playMusic("/nonexistent/Music 1.mp3", true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    int mentions = 0;
    for (const auto& line : log)
        if (line.find("/nonexistent/Bark.mp3") != std::string::npos)
            ++mentions;
    EXPECT_EQ(mentions, 1);
}

TEST_F(SdlMixerTest, GeneratedWavPlaysAndStopsById)
{
    ASSERT_TRUE(mixer.open());
    unsigned loop = mixer.playEffect(tone(), true, 1, 0, 1);
    // This tone does not loop and must still be sounding at the checks below, so nothing slow may
    // be put between them.
    unsigned once = mixer.playEffect(tone(), false, 1, -0.5f, 0.5f);
    EXPECT_TRUE(mixer.isEffectPlaying(loop));
    EXPECT_TRUE(mixer.isEffectPlaying(once));
    mixer.stopEffect(loop);
    EXPECT_FALSE(mixer.isEffectPlaying(loop));
    EXPECT_TRUE(mixer.isEffectPlaying(once));
    // A stale id does not stop what now plays on its old channel.
    unsigned next = mixer.playEffect(tone(), true, 1, 0, 1);
    mixer.stopEffect(loop);
    EXPECT_TRUE(mixer.isEffectPlaying(next));
    mixer.stopAllEffects();
    EXPECT_FALSE(mixer.isEffectPlaying(next));
    EXPECT_FALSE(mixer.isEffectPlaying(once));
}

TEST_F(SdlMixerTest, MoreChannelsAreAllocatedWhenAllAreBusy)
{
    ASSERT_TRUE(mixer.open());
    int before = mixer.channelCount();
    std::vector<unsigned> ids;
    // The effects loop, so none frees its channel during the loop: starting from 16 channels, 19
    // effects are requested. The later check on each id shows that none was cut off to make room
    // for another.
    for (int i = 0; i < before + 3; ++i)
        ids.push_back(mixer.playEffect(tone(), true, 1, 0, 1));
    EXPECT_GT(mixer.channelCount(), before);
    for (unsigned id : ids)
        EXPECT_TRUE(mixer.isEffectPlaying(id));
}

TEST_F(SdlMixerTest, PauseAllKeepsEffectsAlive)
{
    ASSERT_TRUE(mixer.open());
    unsigned id = mixer.playEffect(tone(), true, 1, 0, 1);
    mixer.pauseAllEffects();
    EXPECT_TRUE(mixer.isEffectPlaying(id));
    mixer.resumeAllEffects();
    EXPECT_TRUE(mixer.isEffectPlaying(id));
    mixer.setEffectsVolume(0);
    EXPECT_TRUE(mixer.isEffectPlaying(id));
}

// Paused music reports that it is not playing, whereas paused effects still do; callers cannot
// treat the two queries alike.
TEST_F(SdlMixerTest, WavAsMusicLoops)
{
    ASSERT_TRUE(mixer.open());
    mixer.playMusic(tone(), true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.stopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
}

} // namespace

// The audio engine: one background music track and numbered sound effects,
// played through a backend (silent by default, recording in tests, SDL_mixer
// in the desktop host).
//
// Effect ids are unsigned and never 0 for a played effect; stopping or
// pausing 0, an unknown id or a finished effect does nothing. An empty file
// name plays nothing, records nothing and returns 0. Effects still play (get
// an id) at volume 0. Names resolve through FileUtils; a missing file still
// gets a live id, so the game's logic never depends on sounds being present.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumen {

// What the engine drives. Paths are resolved full paths (or the asset name
// when it did not resolve). Volumes are 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Returns the effect's id, never 0.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) {}
    virtual bool isEffectPlaying(unsigned id) const = 0;
};

// Plays nothing; hands out ids and remembers only the music state.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override { _musicPlaying = true; }
    void stopMusic() override { _musicPlaying = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return _musicPlaying; }
    void setMusicVolume(float) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++_lastId; }
    void stopEffect(unsigned) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    bool isEffectPlaying(unsigned) const override { return false; }

private:
    bool _musicPlaying = false;
    unsigned _lastId = 0;
};

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops everything, drops the backend (back to silent) and the observer.
    static void end();

    // The backend is NOT owned: the caller keeps it alive until it sets
    // another one (or nullptr, which restores the silent backend).
    void setBackend(AudioBackend* backend);
    AudioBackend* getBackend() const { return _backend; }

    void preloadBackgroundMusic(const std::string& file);
    // Replaces the current track. An empty name plays nothing.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const { return true; }
    // 0..1 (clamped); default 1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Returns the effect id (0 only for an empty name).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool isEffectPlaying(unsigned id) const;
    // 0..1 (clamped); default 1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    // Receives one event per call, for the host's trace:
    //   "music"          "FILE" loop=0|1
    //   "music-stop"     (empty)
    //   "music-volume"   V
    //   "effect"         ID "FILE" loop=0|1
    //   "effect-stop"    ID
    //   "effect-stop-all" (empty)
    //   "effects-volume" V
    // FILE is the name the game passed. V has up to 3 decimals with trailing
    // zeros (and a trailing point) trimmed: 1, 0.5, 0.333.
    using Observer = std::function<void(const std::string& kind, const std::string& details)>;
    void setObserver(Observer observer) { _observer = std::move(observer); }

    // Volume text as the observer prints it.
    static std::string formatVolume(float volume);

private:
    SimpleAudioEngine();
    std::string resolve(const std::string& file) const;
    void notify(const std::string& kind, const std::string& details) const;

    SilentAudioBackend _silent;
    AudioBackend* _backend;
    Observer _observer;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

// One call the engine made, for tests. `kind` is the backend method name
// ("playMusic", "stopMusic", "pauseMusic", "resumeMusic", "setMusicVolume",
// "playEffect", "stopEffect", "pauseEffect", "resumeEffect", "stopAllEffects",
// "pauseAllEffects", "resumeAllEffects", "setEffectsVolume", "preloadEffect",
// "unloadEffect"); `file` the path for plays and preloads; `id` the effect id;
// `value` the volume for volume calls, the pitch for playEffect and the
// music volume at the time for playMusic.
struct AudioCall {
    double time = 0;
    std::string kind;
    std::string file;
    unsigned id = 0;
    bool loop = false;
    float value = 0;
};

// Records every call with the time of the given clock (default: the
// director's total game time). Ids count up from 1. A non-looping effect
// plays for its duration (default 1 s; set per file) and then counts as
// finished; a looping one plays until stopped. Paused effects keep playing
// for isEffectPlaying purposes but their time does not run.
class RecordingAudioBackend : public AudioBackend {
public:
    using ClockFunction = std::function<double()>;
    explicit RecordingAudioBackend(ClockFunction clock = {});

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool isEffectPlaying(unsigned id) const override;

    const std::vector<AudioCall>& calls() const { return _calls; }
    void clear() { _calls.clear(); }
    // Number of playEffect calls whose path is `file` or ends with "/file".
    int effectsPlayed(const std::string& file) const;
    void setEffectDuration(const std::string& file, double seconds);
    // Ids of effects playing now (started, not stopped, not finished), ascending.
    std::vector<unsigned> playingEffects() const;
    // The path of the current music track ("" when none) and its loop flag.
    const std::string& currentMusic() const { return _music; }
    bool musicLoops() const { return _musicLoop; }
    bool isMusicPaused() const { return _musicPaused; }
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }

private:
    struct Effect {
        std::string path;
        bool loop = false;
        double start = 0;
        double duration = 1;
        double pausedAt = -1;   // clock time when paused, -1 when running
        double pausedTotal = 0; // time spent paused
    };
    double now() const;
    void record(const std::string& kind, const std::string& file = "", unsigned id = 0, bool loop = false,
                float value = 0);
    double durationFor(const std::string& path) const;
    bool finished(const Effect& e) const;

    ClockFunction _clock;
    std::vector<AudioCall> _calls;
    std::map<unsigned, Effect> _effects;
    std::map<std::string, double> _durations;
    unsigned _lastId = 0;
    std::string _music;
    bool _musicLoop = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
};

} // namespace lumen

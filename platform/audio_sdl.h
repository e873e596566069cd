// Real sound through SDL_mixer, for the desktop host.
//
// Music is one Mix_Music; effects are Mix_Chunks on mixer channels. Every
// effect gets a fresh id and each channel remembers the id it last played,
// so a stale id (the channel has since played something else) is harmless.
// When every channel is busy more are allocated. A sound file that is missing
// or does not decode is logged once and plays nothing (the id is still handed
// out). Pitch is not supported by SDL_mixer and is ignored; pan (-1 left ..
// 1 right) and gain (0..1, times the effects volume) are applied per channel.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace lumen {

class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;

    // Opens the audio device (44100 Hz, stereo). False (logged) when no
    // device is available; the backend then plays nothing but hands out ids.
    bool open();
    void close();
    bool isOpen() const { return _open; }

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

    int channelCount() const { return static_cast<int>(_channelIds.size()); }

private:
    Mix_Chunk* chunkFor(const std::string& path);
    // The channel now playing effect `id`, or -1 (finished, stopped, stale).
    int channelOf(unsigned id) const;
    void applyEffectVolume(int channel);
    unsigned nextId();

    bool _open = false;
    bool _ownsAudioSubsystem = false;
    Mix_Music* _music = nullptr;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    // Per channel: the id of the effect last started on it and its gain.
    std::vector<unsigned> _channelIds;
    std::vector<float> _channelGains;
    unsigned _lastId = 0;
};

} // namespace lumen

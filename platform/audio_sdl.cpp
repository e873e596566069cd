/*
 * Plays one music track and overlapping effects through SDL_mixer, and falls back to silence when
 * no device opens. Nothing sounds until open() succeeds; before that, volumes are only stored and
 * playEffect still returns fresh ids. playEffect gets a cached chunk from chunkFor, picks a
 * channel and records the id in _channelIds, which channelOf later searches for the stop, pause
 * and resume calls. _channelIds and _channelGains are both indexed by mixer channel and must keep
 * the same length.
 */
#include "platform/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>

#include "platform/log.h"

namespace lumen {

namespace {

constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 16;

// Clamps to 0..1, then scales to SDL_mixer's range, whose top is 128: 0.5 gives 64, and 1.7 is
// held at 128.
int mixerVolume(float v)
{
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// The path forms the logOnce key, so repeated requests for one file share a single report. A
// readable file gets the mixer's own error text, because then the load itself failed.
void logMissing(const std::string& path, const char* what)
{
    logOnce("sound:" + path, std::string("audio: cannot play ") + what + " " + path + ": " +
                                 (::access(path.c_str(), R_OK) == 0 ? Mix_GetError() : "missing file"));
}

} // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() = default;

SdlMixerAudioBackend::~SdlMixerAudioBackend() { close(); }

bool SdlMixerAudioBackend::open()
{
    if (_open)
        return true;
    // The audio subsystem may already be running for other code. The flag records that it was
    // started here, so close() and the failure path below shut it down only in that case.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio device (%s); sound is off", SDL_GetError());
            return false;
        }
        _ownsAudioSubsystem = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the mixer (%s); sound is off", Mix_GetError());
        Mix_Quit();
        if (_ownsAudioSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
        return false;
    }
    // Both arrays take their length from the count the mixer returns, so a mixer channel number is
    // a valid index into them.
    int channels = Mix_AllocateChannels(kInitialChannels);
    _channelIds.assign(channels, 0);
    _channelGains.assign(channels, 1.0f);
    // setMusicVolume may have been called while the mixer was closed, so the stored value is
    // applied now.
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    _open = true;
    return true;
}

void SdlMixerAudioBackend::close()
{
    if (!_open)
        return;
    // Playback halts before the music and chunks are freed, since the mixer reads from them while
    // they play. They are in turn freed before Mix_CloseAudio.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music)
        Mix_FreeMusic(_music);
    _music = nullptr;
    // Null entries are remembered load failures with nothing to free. Clearing them too means
    // those files are tried again after a reopen. _lastId is kept, so ids from before the close do
    // not come straight back.
    for (auto& [path, chunk] : _chunks)
        if (chunk)
            Mix_FreeChunk(chunk);
    _chunks.clear();
    _channelIds.clear();
    _channelGains.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (_ownsAudioSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsAudioSubsystem = false;
    _open = false;
}

// ---- music --------------------------------------------------------------------

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    // The old track goes first, so a new one that fails to load leaves silence.
    stopMusic();
    // With the mixer closed nothing can be decoded, so only an absent or unreadable file is
    // reported.
    if (!_open) {
        if (::access(path.c_str(), R_OK) != 0)
            logMissing(path, "music");
        return;
    }
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        logMissing(path, "music");
        return;
    }
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    // For music the count means plays, so 1 is once; Mix_PlayChannel counts repeats, so playEffect
    // passes 0 for once. If the start fails, _music stays loaded until the next stopMusic() or
    // close().
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0)
        logOnce("music-play:" + path, "audio: cannot play music " + path + ": " + Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic()
{
    if (!_open)
        return;
    Mix_HaltMusic();
    if (_music)
        Mix_FreeMusic(_music);
    _music = nullptr;
}

void SdlMixerAudioBackend::pauseMusic()
{
    if (_open)
        Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic()
{
    if (_open)
        Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const
{
    // Mix_PlayingMusic still reports paused music as playing, hence the separate pause check.
    // Effects differ: channelOf makes no such check, so a paused effect counts as playing.
    return _open && _music && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float volume)
{
    _musicVolume = volume;
    if (_open)
        Mix_VolumeMusic(mixerVolume(volume));
}

// ---- effects --------------------------------------------------------------------

unsigned SdlMixerAudioBackend::nextId()
{
    // Id 0 marks a channel with no effect, so it is skipped when the counter wraps from its
    // largest value.
    if (++_lastId == 0)
        ++_lastId;
    return _lastId;
}

// The returned chunk belongs to _chunks and is freed by unloadEffect or close(), not by the
// caller. Callers check _open first, otherwise a closed mixer would be remembered as a failed
// load.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path)
{
    auto it = _chunks.find(path);
    if (it != _chunks.end())
        return it->second;
    Mix_Chunk* chunk = _open ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!chunk)
        logMissing(path, "sound");
    // A failed load is remembered too, so it is tried (and logged) once.
    _chunks.emplace(path, chunk);
    return chunk;
}

// The product is clamped, not each factor: effects volume 0.5 with gain 0.5 gives 0.25, which is
// mixer volume 32. The channel must be a valid index into _channelGains.
void SdlMixerAudioBackend::applyEffectVolume(int channel)
{
    Mix_Volume(channel, mixerVolume(_effectsVolume * _channelGains[channel]));
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    unsigned id = nextId();
    if (!_open) {
        if (::access(path.c_str(), R_OK) != 0)
            logMissing(path, "sound");
        return id;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return id;
    // Volume is set before the chunk starts so it never plays a moment too loud.
    int free = -1;
    // Takes the lowest idle channel. A paused channel still counts as playing here, so its sound
    // is not overwritten.
    for (size_t i = 0; i < _channelIds.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) {
            free = static_cast<int>(i);
            break;
        }
    }
    // Doubling keeps the running sounds in place: with 16 busy channels the mixer grows to 32 and
    // the new sound takes channel 16. The old size must be read before the resize.
    if (free < 0) {
        int count = Mix_AllocateChannels(static_cast<int>(_channelIds.size()) * 2);
        free = static_cast<int>(_channelIds.size());
        _channelIds.resize(count, 0);
        _channelGains.resize(count, 1.0f);
    }
    _channelGains[free] = gain;
    applyEffectVolume(free);
    int channel = Mix_PlayChannel(free, chunk, loop ? -1 : 0);
    if (channel < 0) {
        logOnce("sound-play:" + path, "audio: cannot play sound " + path + ": " + Mix_GetError());
        return id;
    }
    // Only the side away from the pan is lowered: 0 gives 255 on both sides, 0.5 gives left 128
    // and right 255, and -1 mutes the right. SDL_mixer drops a channel's panning when its sound
    // finishes, so it is set again for each start.
    float p = pan < -1 ? -1 : (pan > 1 ? 1 : pan);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * (p <= 0 ? 1 : 1 - p))),
                   static_cast<Uint8>(std::lround(255 * (p >= 0 ? 1 : 1 + p))));
    // Overwriting the slot is what makes the id of the channel's previous effect stale.
    _channelIds[channel] = id;
    return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const
{
    if (!_open || id == 0)
        return -1;
    // A finished effect leaves its id in the slot, so a match alone is not enough; the mixer must
    // also report the channel as active.
    for (size_t i = 0; i < _channelIds.size(); ++i)
        if (_channelIds[i] == id)
            return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    _channelIds[channel] = 0;
}

void SdlMixerAudioBackend::pauseEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Resume(channel);
}

void SdlMixerAudioBackend::stopAllEffects()
{
    if (!_open)
        return;
    Mix_HaltChannel(-1);
    std::fill(_channelIds.begin(), _channelIds.end(), 0);
}

void SdlMixerAudioBackend::pauseAllEffects()
{
    if (_open)
        Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects()
{
    if (_open)
        Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    if (!_open)
        return;
    // Each channel is recomputed from its own gain, so sounds already playing follow the change
    // and keep their relative loudness.
    for (size_t i = 0; i < _channelIds.size(); ++i)
        applyEffectVolume(static_cast<int>(i));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path)
{
    if (_open)
        chunkFor(path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path)
{
    auto it = _chunks.find(path);
    if (it == _chunks.end())
        return;
    // A null entry has no chunk to free, but erasing it lets a file that failed earlier be tried
    // again.
    if (it->second) {
        // Halt the channels still using it before freeing.
        for (size_t i = 0; i < _channelIds.size(); ++i)
            if (Mix_GetChunk(static_cast<int>(i)) == it->second)
                Mix_HaltChannel(static_cast<int>(i));
        Mix_FreeChunk(it->second);
    }
    _chunks.erase(it);
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

} // namespace lumen

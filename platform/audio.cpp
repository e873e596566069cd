/*
 * Routes the game's music and effect calls to a replaceable backend and reports many of them to an
 * observer. SimpleAudioEngine drops empty names and id 0, resolves file names and clamps volumes
 * before the backend sees them; the observer is told afterwards, with the name the game passed.
 * RecordingAudioBackend makes no sound: it logs each call with a clock time and works out from
 * start, duration and pauses whether an effect is still playing.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cstdio>

#include "platform/director.h"
#include "platform/files.h"
#include "platform/log.h"

namespace lumen {

namespace {

float clampVolume(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

std::string quoted(const std::string& file) { return "\"" + file + "\""; }

const char* loopFlag(bool loop) { return loop ? "loop=1" : "loop=0"; }

} // namespace

// ---- engine -----------------------------------------------------------------

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    static SimpleAudioEngine instance;
    return &instance;
}

// The backend pointer starts at the engine's own silent backend and setBackend never stores null,
// so the other methods use it unchecked.
SimpleAudioEngine::SimpleAudioEngine() : _backend(&_silent) {}

void SimpleAudioEngine::end()
{
    // The current backend still receives two stop calls here, so it must be alive when this runs.
    // They bypass the engine's own stop methods, so the observer gets no events for them.
    auto* engine = getInstance();
    engine->_backend->stopAllEffects();
    engine->_backend->stopMusic();
    engine->setBackend(nullptr);
    engine->_observer = nullptr;
    engine->_musicVolume = 1;
    engine->_effectsVolume = 1;
}

void SimpleAudioEngine::setBackend(AudioBackend* backend)
{
    _backend = backend ? backend : &_silent;
}

std::string SimpleAudioEngine::formatVolume(float volume)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(volume));
    std::string text = buf;
    // 0.5 prints as 0.500 and is cut to 0.5; 1 prints as 1.000, is cut to "1." and then loses the
    // point. The point stops the loop, so zeros before it survive.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative value prints as -0.000 and is trimmed to -0, which is reported as plain 0.
    return text == "-0" ? "0" : text;
}

std::string SimpleAudioEngine::resolve(const std::string& file) const
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    // An unresolved name is passed on as it is, so the backend still gets a call and can hand out
    // an id.
    return full.empty() ? file : full;
}

void SimpleAudioEngine::notify(const std::string& kind, const std::string& details) const
{
    if (_observer)
        _observer(kind, details);
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& file)
{
    // Music streams from its file when played; nothing to keep.
    (void)file;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    if (file.empty())
        return;
    _backend->playMusic(resolve(file), loop);
    notify("music", quoted(file) + " " + loopFlag(loop));
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    (void)releaseData;
    _backend->stopMusic();
    notify("music-stop", "");
}

void SimpleAudioEngine::pauseBackgroundMusic() { _backend->pauseMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { _backend->resumeMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() {}
bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return _backend->isMusicPlaying(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    _musicVolume = clampVolume(volume);
    _backend->setMusicVolume(_musicVolume);
    notify("music-volume", formatVolume(_musicVolume));
}

unsigned SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    if (file.empty())
        return 0;
    // The backend goes first because the event carries the id it returns. Pitch, pan and gain
    // reach the backend but not the observer.
    unsigned id = _backend->playEffect(resolve(file), loop, pitch, pan, gain);
    notify("effect", std::to_string(id) + " " + quoted(file) + " " + loopFlag(loop));
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned id)
{
    // Id 0 means nothing was played, so it causes neither a backend call nor an event; an unknown
    // id other than 0 causes both.
    if (id == 0)
        return;
    _backend->stopEffect(id);
    notify("effect-stop", std::to_string(id));
}

void SimpleAudioEngine::pauseEffect(unsigned id)
{
    if (id != 0)
        _backend->pauseEffect(id);
}

void SimpleAudioEngine::resumeEffect(unsigned id)
{
    if (id != 0)
        _backend->resumeEffect(id);
}

void SimpleAudioEngine::stopAllEffects()
{
    _backend->stopAllEffects();
    notify("effect-stop-all", "");
}

void SimpleAudioEngine::pauseAllEffects() { _backend->pauseAllEffects(); }
void SimpleAudioEngine::resumeAllEffects() { _backend->resumeAllEffects(); }

bool SimpleAudioEngine::isEffectPlaying(unsigned id) const { return id != 0 && _backend->isEffectPlaying(id); }

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = clampVolume(volume);
    _backend->setEffectsVolume(_effectsVolume);
    notify("effects-volume", formatVolume(_effectsVolume));
}

void SimpleAudioEngine::preloadEffect(const std::string& file)
{
    if (!file.empty())
        _backend->preloadEffect(resolve(file));
}

void SimpleAudioEngine::unloadEffect(const std::string& file)
{
    if (!file.empty())
        _backend->unloadEffect(resolve(file));
}

// ---- recording backend --------------------------------------------------------

RecordingAudioBackend::RecordingAudioBackend(ClockFunction clock) : _clock(std::move(clock))
{
    // The director is looked up at each reading, not at construction.
    if (!_clock)
        _clock = [] { return Director::getInstance()->getTotalTime(); };
}

double RecordingAudioBackend::now() const { return _clock(); }

void RecordingAudioBackend::record(const std::string& kind, const std::string& file, unsigned id, bool loop,
                                   float value)
{
    _calls.push_back(AudioCall{now(), kind, file, id, loop, value});
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop)
{
    _music = path;
    _musicLoop = loop;
    _musicPlaying = true;
    _musicPaused = false;
    record("playMusic", path, 0, loop, _musicVolume);
}

void RecordingAudioBackend::stopMusic()
{
    _music.clear();
    _musicPlaying = false;
    _musicPaused = false;
    record("stopMusic");
}

void RecordingAudioBackend::pauseMusic()
{
    // The flag is set only while a track is on, but the call is logged either way.
    if (_musicPlaying)
        _musicPaused = true;
    record("pauseMusic");
}

void RecordingAudioBackend::resumeMusic()
{
    _musicPaused = false;
    record("resumeMusic");
}

bool RecordingAudioBackend::isMusicPlaying() const { return _musicPlaying && !_musicPaused; }

void RecordingAudioBackend::setMusicVolume(float volume)
{
    _musicVolume = volume;
    record("setMusicVolume", "", 0, false, volume);
}

double RecordingAudioBackend::durationFor(const std::string& path) const
{
    // A key matches the whole path or its tail after a slash: click.wav fits sounds/click.wav but
    // not sounds/doubleclick.wav. The size test keeps the index of the slash in range. With
    // several matches, the first in key order wins.
    for (const auto& [file, seconds] : _durations) {
        if (path == file || (path.size() > file.size() && path.ends_with(file) &&
                             path[path.size() - file.size() - 1] == '/'))
            return seconds;
    }
    return 1.0;
}

bool RecordingAudioBackend::finished(const Effect& e) const
{
    if (e.loop)
        return false;
    // A paused effect is measured up to the moment of its pause, so its time stands still. Started
    // at 10 with duration 1 and paused from 10.4 to 12.4, it has played 0.9 at 12.9 and finishes
    // at 13.4 less the 0.4 already played, that is at 13.
    double end = e.pausedAt >= 0 ? e.pausedAt : now();
    return end - e.start - e.pausedTotal >= e.duration;
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    unsigned id = ++_lastId;
    // When the counter wraps round to 0 it is advanced once more, since 0 stands for no effect.
    if (id == 0)
        id = ++_lastId;
    // The duration is looked up once, so a later setEffectDuration affects only later plays. The
    // entry stays in the map after the effect finishes, until it is stopped.
    _effects[id] = Effect{path, loop, now(), durationFor(path)};
    record("playEffect", path, id, loop, pitch);
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id)
{
    _effects.erase(id);
    record("stopEffect", "", id);
}

void RecordingAudioBackend::pauseEffect(unsigned id)
{
    auto it = _effects.find(id);
    // Pausing again keeps the first pause time, and a finished effect is left finished.
    if (it != _effects.end() && it->second.pausedAt < 0 && !finished(it->second))
        it->second.pausedAt = now();
    record("pauseEffect", "", id);
}

void RecordingAudioBackend::resumeEffect(unsigned id)
{
    auto it = _effects.find(id);
    // A pausedAt of -1 means running, so the clock must not give negative times. Each pause adds
    // to pausedTotal, which lets an effect be paused repeatedly.
    if (it != _effects.end() && it->second.pausedAt >= 0) {
        it->second.pausedTotal += now() - it->second.pausedAt;
        it->second.pausedAt = -1;
    }
    record("resumeEffect", "", id);
}

void RecordingAudioBackend::stopAllEffects()
{
    _effects.clear();
    record("stopAllEffects");
}

void RecordingAudioBackend::pauseAllEffects()
{
    // One reading serves as the pause time of the whole group, so effects paused together share
    // the same moment.
    double t = now();
    for (auto& [id, e] : _effects)
        if (e.pausedAt < 0 && !finished(e))
            e.pausedAt = t;
    record("pauseAllEffects");
}

void RecordingAudioBackend::resumeAllEffects()
{
    double t = now();
    for (auto& [id, e] : _effects) {
        if (e.pausedAt >= 0) {
            e.pausedTotal += t - e.pausedAt;
            e.pausedAt = -1;
        }
    }
    record("resumeAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    record("setEffectsVolume", "", 0, false, volume);
}

void RecordingAudioBackend::preloadEffect(const std::string& path) { record("preloadEffect", path); }
void RecordingAudioBackend::unloadEffect(const std::string& path) { record("unloadEffect", path); }

bool RecordingAudioBackend::isEffectPlaying(unsigned id) const
{
    auto it = _effects.find(id);
    return it != _effects.end() && !finished(it->second);
}

int RecordingAudioBackend::effectsPlayed(const std::string& file) const
{
    // Counts from the call log rather than the live effects, so stopped and finished plays are
    // included and clear() resets the count.
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) {
        if (c.kind != "playEffect")
            return false;
        const std::string& p = c.file;
        return p == file ||
               (p.size() > file.size() && p.ends_with(file) && p[p.size() - file.size() - 1] == '/');
    }));
}

void RecordingAudioBackend::setEffectDuration(const std::string& file, double seconds)
{
    _durations[file] = seconds;
}

std::vector<unsigned> RecordingAudioBackend::playingEffects() const
{
    std::vector<unsigned> ids;
    // The map is ordered by id, which gives the ascending result without a sort. Paused effects
    // that have not finished are listed too.
    for (const auto& [id, e] : _effects)
        if (!finished(e))
            ids.push_back(id);
    return ids;
}

} // namespace lumen

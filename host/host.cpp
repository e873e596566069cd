/*
 * Takes a command line to a finished run of a game application. hostMain checks the options, scene
 * name, folders and script, then hands them to a Host, whose run() sets up the platform, launches
 * the game, loops over frames and tears everything down. The script player and the monkey act on
 * the game through hooks bound in setUp, which turn their commands into touches, keys and app
 * switches. All timing hangs on _now, which the frame loop moves on before anything else in a
 * frame reads it. Stop signals, the quit flag and the time limits are looked at between frames, so
 * a frame that has begun is completed.
 */
#include "host/host.h"
#include "host/host_calls.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/node.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/texture.h"

namespace plumtuft::host {

namespace {

// Headless this is the exact step of game time; in a window it is the length each frame is padded
// to with a delay.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
// The mouse acts as one finger, so its press, moves and release must all carry the same id.
constexpr int kMouseTouchId = 0;
// The longest input lock of the game is the toilet visit; longer means stuck.
constexpr double kInputOffLimit = 15.0;
// Seconds the start scene must be away before a monkey run brings it back; shorter absences are
// let pass.
constexpr double kReenterAfter = 1.0;
// Set for the length of run(). Whoever clears it first checks that it still points to the same
// host, so one host's end cannot wipe out another's entry.
Host* g_current = nullptr;
// This is the type a signal handler may write to. The value outlives the handlers, so the exit
// code can still be read after the run, until the next run sets it back to 0.
volatile std::sig_atomic_t g_stopSignal = 0;

uint64_t clockSeed()
{
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Only notes the signal: the frame loop sees it between frames and ends the
// run cleanly, so the trace never ends in half a line.
extern "C" void noteStopSignal(int signal)
{
    g_stopSignal = signal;
}

// SIGINT and SIGTERM end the run while it lasts; the previous handlers come back after.
class StopSignals {
public:
    StopSignals()
    {
        // Cleared before the handlers go in; the other way round, a signal that came between the
        // two steps would be lost.
        g_stopSignal = 0;
        struct sigaction action = {};
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &_oldInt);
        sigaction(SIGTERM, &action, &_oldTerm);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &_oldInt, nullptr);
        sigaction(SIGTERM, &_oldTerm, nullptr);
    }

private:
    struct sigaction _oldInt = {}, _oldTerm = {};
};

// Whether a file can be made in the folder (made first when missing).
bool canWriteInto(const std::string& dir, std::string* why)
{
    // The error is not looked at here: the folder may already exist, and a real failure shows in
    // the is_directory check.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!std::filesystem::is_directory(dir, error)) {
        *why = "data folder " + dir + " cannot be made";
        return false;
    }
    // Permission is tested by really creating a file. The stream is a temporary, closed at the end
    // of its statement, so the probe can then be removed.
    std::filesystem::path probe = std::filesystem::path(dir) / ".plumtuft-write-test";
    bool written = bool(std::ofstream(probe));
    std::filesystem::remove(probe, error);
    if (!written)
        *why = "data folder " + dir + " is not writable";
    return written;
}

} // namespace

// The bundled placeholders (and the skeletons generated from them), beside
// the executable in the installed tree or the build tree.
std::string installedAssetsDir()
{
    std::string folder = lumen::FileUtils::bundledAssetsFolder();
    // Without its trailing slash the path can match the same folder given on the command line,
    // which setUp compares as plain text: "/opt/x/assets/" becomes "/opt/x/assets".
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "assets" : folder;
}

// The start scene is held by pointer, not copied, so the caller must keep it alive as long as the
// host.
Host::Host(HostOptions options, Script script, const StartScene* startScene)
    : _options(std::move(options)), _script(std::move(script)), _startScene(startScene)
{
}

int stopSignalExitCode()
{
    // SIGINT is 2 and gives 130; SIGTERM is 15 and gives 143.
    return g_stopSignal ? 128 + int(g_stopSignal) : 0;
}

Host::~Host()
{
    if (g_current == this)
        g_current = nullptr;
}

Host* Host::current()
{
    return g_current;
}

// Settles the exit code by rank: a signal first, then the code the run itself set, then failed
// screenshots (1), and last a failed trace or record (2). Each later problem counts only while the
// code is still 0.
int Host::run(lumen::Application& app)
{
    _app = &app;
    g_current = this;
    // A local, so the old handlers come back on each way out of this function, after tearDown has
    // run.
    StopSignals stopSignals;
    std::string error;
    if (!setUp(&error)) {
        std::fprintf(stderr, "plumtuft: %s\n", error.c_str());
        // Worked out before tearDown, which closes the trace. A renderer that fails with the trace
        // already open gives 1, not 2.
        bool outputProblem = _outputRefused || (!_options.traceFile.empty() && !_trace.isOpen());
        tearDown();
        return outputProblem ? 2 : 1;
    }
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "plumtuft: the game's launch handler failed\n");
        tearDown();
        return 1;
    }
    // After the launch handler, so these values replace what it may have stored, and before the
    // start scene is made, so that scene already sees them.
    applySettings();
    startNamedScene();
    runFrames();
    bool recordFailed = false;
    // Must come before tearDown, which destroys the monkey and its recording. The stream is
    // checked after close(), because buffered text may fail to reach the disk only then.
    if (_monkey && _record.is_open()) {
        _record << "# " << _monkey->eventsStarted() << " monkey events\n" << _monkey->recording();
        _record.close();
        recordFailed = _record.fail();
        if (recordFailed)
            std::fprintf(stderr, "plumtuft: cannot write monkey record %s\n", _options.monkeyRecordFile.c_str());
    }
    int code = stopSignalExitCode();
    if (code == 0)
        code = _exitCode;
    // Headless, the last frame may have run without drawing; the scene is then drawn once so that
    // there are pixels to save.
    if (code == 0 && !_options.screenshotFile.empty()) {
        if (!_lastFrameDrawn)
            drawCurrentScene();
        if (!saveScreenshot(_options.screenshotFile))
            code = 1;
    }
    if (code == 0 && _shotFailed)
        code = 1;
    tearDown();
    // A trace or record cut short is no finished run, though the game ran.
    if (_trace.failed())
        std::fprintf(stderr, "plumtuft: cannot write trace %s: %s\n", _options.traceFile.c_str(),
                     _trace.failure().c_str());
    if (code == 0 && (_trace.failed() || recordFailed))
        code = 2;
    return code;
}

void Host::applySettings()
{
    // With no settings given, the store is not even created here.
    if (_options.settings.empty())
        return;
    lumen::UserDefault* store = lumen::UserDefault::getInstance();
    for (const SettingWrite& write : _options.settings) {
        switch (write.type) {
        case SettingWrite::Type::Bool: store->setBoolForKey(write.key, write.boolValue); break;
        case SettingWrite::Type::Int: store->setIntegerForKey(write.key, int(write.intValue)); break;
        case SettingWrite::Type::Float: store->setFloatForKey(write.key, float(write.number)); break;
        case SettingWrite::Type::Double: store->setDoubleForKey(write.key, write.number); break;
        case SettingWrite::Type::String: store->setStringForKey(write.key, write.text); break;
        }
    }
    store->flush();
}

// Asks for the change of scene; the director makes it during a later main loop. A popup therefore
// cannot be opened yet: its room is retained and left for openPendingPopup. Does nothing without a
// start scene, or when its maker returns null.
void Host::startNamedScene()
{
    if (!_startScene || !_startScene->make)
        return;
    lumen::Scene* scene = _startScene->make();
    if (!scene)
        return;
    lumen::Director::getInstance()->replaceScene(scene);
    if (_startScene->open) {
        _popupRoom = scene;
        _popupRoom->retain();
    }
}

namespace {
// Lists a node ahead of its children. openPendingPopup relies on this order to meet a popup's root
// before the nodes inside it.
void collectNodes(lumen::Node* node, std::vector<lumen::Node*>& out)
{
    out.push_back(node);
    for (lumen::Node* child : node->getChildren())
        collectNodes(child, out);
}
} // namespace

// Called after every frame, and does nothing until the room is the running scene. It finds the
// popup by comparing the room's nodes from before and after the opening.
void Host::openPendingPopup()
{
    if (!_popupRoom || lumen::Director::getInstance()->getRunningScene() != _popupRoom)
        return;
    lumen::Scene* room = _popupRoom;
    // Cleared before the opening, so the popup is opened once. The hold taken in startNamedScene
    // passes to the local pointer and is given back at the end.
    _popupRoom = nullptr;
    std::vector<lumen::Node*> before;
    collectNodes(room, before);
    _startScene->open(room);
    // The popup is the first node the opening added; a monkey run watches it.
    std::vector<lumen::Node*> after;
    collectNodes(room, after);
    // Sorted for the binary search. The list taken afterwards stays in tree order, since its first
    // unknown node is the one wanted.
    std::sort(before.begin(), before.end());
    for (lumen::Node* node : after) {
        if (!std::binary_search(before.begin(), before.end(), node)) {
            if (_openedPopup)
                _openedPopup->release();
            _openedPopup = node;
            _openedPopup->retain();
            break;
        }
    }
    room->release();
}

// Needs a start scene; watchStartScene checks for one before it calls.
bool Host::startSceneShowing() const
{
    lumen::Scene* running = lumen::Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    // A popup's name is its room, a slash and more: "Room/Popup" gives "Room". Without a slash,
    // find returns npos and the whole name is kept.
    std::string room = _startScene->name.substr(0, _startScene->name.find('/'));
    if (TraceWriter::sceneName(running) != room)
        return false;
    if (!_startScene->open)
        return true;
    // A popup scene shows while its popup is still in the running scene.
    if (_popupRoom)
        return true;
    // An opening that added no node leaves nothing to watch and counts as not showing.
    if (!_openedPopup)
        return false;
    // The popup is retained, so its pointer stays valid after the game removes it; but its chain
    // of parents then no longer leads to the running scene.
    for (lumen::Node* n = _openedPopup; n; n = n->getParent())
        if (n == running)
            return true;
    return false;
}

// The pointers are set to null, so a second call, as from tearDown after a re-entry, releases
// nothing twice.
void Host::releaseStartSceneRefs()
{
    if (_popupRoom) {
        _popupRoom->release();
        _popupRoom = nullptr;
    }
    if (_openedPopup) {
        _openedPopup->release();
        _openedPopup = nullptr;
    }
}

// Reached from watchStartScene and from the script's own re-enter command, so it must work without
// a monkey.
void Host::reenterStartScene()
{
    if (!_startScene)
        return;
    _trace.write("monkey", "re-enter");
    if (_monkey)
        _monkey->record("reenter", _now);
    // Before startNamedScene, which overwrites _popupRoom; a room still held there would never be
    // released.
    releaseStartSceneRefs();
    _startSceneGoneSince = -1;
    // As a run that starts in the scene has it: input on. A lock of the scene
    // left behind ends with that scene; the game's own ways in keep theirs.
    lumen::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    startNamedScene();
    _reenteredThisFrame = true;
}

// Counts from the first frame that misses the scene: gone at 2.0 s, it is brought back at 3.0 s.
// The small tolerance keeps rounding from costing one more frame. A return in between starts the
// count afresh.
void Host::watchStartScene()
{
    if (!_startScene || !_monkey)
        return;
    if (startSceneShowing()) {
        _startSceneGoneSince = -1;
        return;
    }
    if (_startSceneGoneSince < 0)
        _startSceneGoneSince = _now;
    else if (_now - _startSceneGoneSince + 1e-9 >= kReenterAfter)
        reenterStartScene();
}

// The first frame with input off sets the count to 0, and later ones add their length. Any frame
// with input on sets it back to -1, so separate short locks do not add up.
void Host::watchInput(double dt)
{
    if (!_monkey)
        return;
    lumen::Director* director = lumen::Director::getInstance();
    if (director->getEventDispatcher()->isEnabled()) {
        _inputOffFor = -1;
        return;
    }
    // Only time the engine runs counts: in the background no timer that
    // would switch input on again can fire.
    if (_inputOffFor < 0)
        _inputOffFor = 0;
    else if (!director->isPaused())
        _inputOffFor += dt;
    if (_inputOffFor > kInputOffLimit) {
        _trace.write("monkey", "input-off");
        std::fprintf(stderr, "plumtuft: input stayed off for over %.0f s of game time\n", kInputOffLimit);
        // A code other than 0 also means no end-of-run screenshot is taken; the frame loop ends at
        // its next check of _quit.
        _exitCode = 3;
        _quit = true;
    }
}

// Picks a node first and then a point in its box, so a small button is as likely as a full-screen
// layer. The point is in design units, as sendTouch expects; x and y are left alone when this
// returns false.
bool Host::pickNodePoint(MonkeyRandom& random, double& x, double& y)
{
    lumen::Scene* running = lumen::Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    // Nodes a finger can reach: visible, with some of their world box (or,
    // for an empty box, their anchor point) inside the window.
    struct Reachable {
        lumen::Node* node;
        lumen::Rect box; // world box clipped to the window; empty: the anchor point
    };
    const lumen::Rect window(0, 0, float(kDesignWidth), float(kDesignHeight));
    std::vector<Reachable> reachable;
    // The lambda is handed itself as a parameter so that it can recurse. An invisible node returns
    // before its children are visited, which leaves out its whole branch.
    auto visit = [&](auto& self, lumen::Node* node) -> void {
        if (!node->isVisible())
            return;
        lumen::Size size = node->getContentSize();
        if (size.width <= 0 || size.height <= 0) {
            lumen::Vec2 anchor = node->convertToWorldSpace(node->getAnchorPointInPoints());
            if (window.containsPoint(anchor))
                reachable.push_back({node, lumen::Rect(anchor.x, anchor.y, 0, 0)});
        } else {
            // All four corners are converted because a node may be turned or mirrored. The result
            // is the upright box around it, so a chosen point can lie just outside a turned node.
            const lumen::Vec2 corners[4] = {
                node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                node->convertToWorldSpace({0, size.height}), node->convertToWorldSpace({size.width, size.height})};
            float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
            for (const lumen::Vec2& c : corners) {
                minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
            }
            // Clips to the window: x from -50 to 200 becomes 0 to 200. A box from 1100 to 1200
            // ends with minimum 1100 above maximum 1024 and is dropped.
            minX = std::max(minX, 0.0f), minY = std::max(minY, 0.0f);
            maxX = std::min(maxX, float(kDesignWidth)), maxY = std::min(maxY, float(kDesignHeight));
            if (minX <= maxX && minY <= maxY)
                reachable.push_back({node, lumen::Rect(minX, minY, maxX - minX, maxY - minY)});
        }
        for (lumen::Node* child : node->getChildren())
            self(self, child);
    };
    for (lumen::Node* child : running->getChildren())
        visit(visit, child);
    if (reachable.empty())
        return false;
    // With 7 nodes and a draw of 0.5, 3.5 is cut to index 3. The remainder keeps the index in
    // range should the product ever reach the size.
    const Reachable& chosen = reachable[std::size_t(random.uniform() * double(reachable.size())) % reachable.size()];
    // For an anchor entry the size is 0, so the point is the anchor itself, yet both numbers are
    // still drawn.
    x = chosen.box.origin.x + random.uniform() * chosen.box.size.width;
    y = chosen.box.origin.y + random.uniform() * chosen.box.size.height;
    return true;
}

// Returns false with the reason in error at the first step that fails. run() calls tearDown in
// that case too, so tearDown must cope with a half-built host.
bool Host::setUp(std::string* error)
{
    // Each run logs as a fresh process would, however many ran before it here.
    lumen::resetLogOnce();
    // Headless runs without a seed use 1 and so repeat; windowed ones take the clock and differ.
    lumen::seedRandom(_options.seed ? *_options.seed : (_options.headless ? 1 : clockSeed()));
    if (_options.today)
        lumen::Clock::setToday(_options.today->year, _options.today->month, _options.today->day);

    // Given folders first, so real art replaces the bundled placeholders name by name.
    auto* files = lumen::FileUtils::getInstance();
    std::vector<std::string> searchPaths = _options.assetDirs;
    std::string installed = installedAssetsDir();
    // A bundled folder already named on the command line keeps the place it was given there.
    if (std::find(searchPaths.begin(), searchPaths.end(), installed) == searchPaths.end())
        searchPaths.push_back(installed);
    files->setSearchPaths(searchPaths);

    // The trace first, so the data folder's and the store's first messages reach it.
    if (!_options.traceFile.empty() && !_trace.open(_options.traceFile, error))
        return false;
    if (!_options.monkeyRecordFile.empty() && !openRecord(error)) {
        // Lets run() tell this failure, exit code 2, from a renderer that cannot be made.
        _outputRefused = true;
        return false;
    }
    _trace.setClock([this] { return _now; });
    _trace.installLogSink();
    if (!_options.dataDir.empty())
        files->setWritablePath(_options.dataDir);
    lumen::TextureCache::reloadPlaceholderTable();

    lumen::SdlRendererConfig config;
    config.headless = _options.headless;
    config.designWidth = kDesignWidth;
    config.designHeight = kDesignHeight;
    config.windowWidth = kDesignWidth;
    config.windowHeight = kDesignHeight;
    // runFrames paces the window itself with a delay.
    config.vsync = false;
    // The host handles SIGINT and SIGTERM itself, headless or windowed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string reason;
    _renderer = lumen::SdlRenderer::create(config, &reason);
    if (!_renderer) {
        *error = "cannot draw: " + reason;
        return false;
    }
    std::string font = files->fullPathForFilename("fonts/DejaVuSans.ttf");
    if (!font.empty())
        _renderer->setPlaceholderFont(font);

    if (_options.headless) {
        _audio = std::make_unique<lumen::SilentAudioBackend>();
    } else {
        auto mixer = std::make_unique<lumen::SdlMixerAudioBackend>();
        mixer->open();
        _audio = std::move(mixer);
    }
    // The engine gets a plain pointer while _audio stays the owner; hence tearDown ends the engine
    // before it frees the backend.
    lumen::SimpleAudioEngine::getInstance()->setBackend(_audio.get());

    lumen::Director* director = lumen::Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(
            lumen::GLView::createWithRect("Plumtuft", lumen::Rect(0, 0, float(kDesignWidth), float(kDesignHeight))));
    }
    director->getOpenGLView()->setFrameSize(float(kDesignWidth), float(kDesignHeight));
    director->setRenderer(_renderer.get());
    _trace.install();
    installHostCalls([this](const std::string& call) { _trace.traceHost(call); });

    ScriptHooks hooks;
    hooks.touch = [this](TouchPhase phase, double x, double y, int id) { sendTouch(phase, x, y, id); };
    hooks.back = [this] { sendBackKey(); };
    hooks.background = [this] { enterBackground(); };
    hooks.foreground = [this] { enterForeground(); };
    // Only queued here: the frame has not been drawn yet when the script runs, so runFrames saves
    // the files after it.
    hooks.screenshot = [this](const std::string& file) { _pendingScreenshots.push_back(file); };
    hooks.quit = [this] { _quit = true; };
    hooks.reenter = [this] { reenterStartScene(); };
    _player = std::make_unique<ScriptPlayer>(_script.commands, std::move(hooks));

    if (_options.monkeyEvents > 0) {
        MonkeyHooks monkey;
        monkey.touch = [this](TouchPhase phase, double x, double y, int id) { sendTouch(phase, x, y, id); };
        monkey.back = [this] { sendBackKey(); };
        monkey.background = [this] { enterBackground(); };
        monkey.foreground = [this] { enterForeground(); };
        monkey.nodePoint = [this](MonkeyRandom& random, double& x, double& y) { return pickNodePoint(random, x, y); };
        monkey.injected = [this](const std::string& details) { _trace.write("inject", details); };
        // The default is 1 in a window too, where the game's own random source is seeded from the
        // clock.
        uint64_t seed = _options.seed ? *_options.seed : 1;
        _monkey = std::make_unique<Monkey>(_options.monkeyEvents, seed, std::move(monkey));
    }
    return true;
}

// Order matters: held nodes are released while the director still exists, the director lets go of
// the renderer before that is destroyed, and the audio engine ends before its backend goes.
void Host::tearDown()
{
    releaseStartSceneRefs();
    _monkey.reset();
    _trace.uninstall();
    uninstallHostCalls();
    lumen::Director::getInstance()->setRenderer(nullptr);
    lumen::Director::reset();
    lumen::SimpleAudioEngine::end();
    lumen::UserDefault::destroyInstance();
    _audio.reset();
    _renderer.reset();
    _player.reset();
    _app = nullptr;
    _trace.close();
    if (g_current == this)
        g_current = nullptr;
}

// Within a frame the clock moves first, then come window events, the start scene watch, script,
// monkey and the game itself; screenshots, a waiting popup, the input watchdog and the stop check
// follow.
void Host::runFrames()
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!_quit && !g_stopSignal) {
        double dt = kFrameSeconds;
        if (_options.headless) {
            ++_frames;
            // Computed afresh from the frame count, so rounding errors do not pile up: frame 90 is
            // at 1.5 s.
            _now = double(_frames) * kFrameSeconds;
        } else {
            auto frameStart = Clock::now();
            // A stall of 3 s moves the game on by 0.25 s, and _now with it.
            dt = std::min(std::chrono::duration<double>(frameStart - last).count(), 0.25);
            last = frameStart;
            ++_frames;
            _now += dt;
            pollWindowEvents();
        }
        _reenteredThisFrame = false;
        watchStartScene();
        _player->advance(_now);
        if (_player->quitRequested()) {
            // A late frame can reach a screenshot and the quit after it at once: the picture is still taken.
            if (!_pendingScreenshots.empty())
                drawCurrentScene();
            // The save stands before the flag in the "or", so an earlier failure does not skip the
            // files that follow.
            for (const auto& file : _pendingScreenshots)
                _shotFailed = !saveScreenshot(file) || _shotFailed;
            _pendingScreenshots.clear();
            break;
        }
        // Events of the frame that asked for the new start scene would still
        // reach the old one (its back button could lock the new scene out).
        if (_monkey && !_reenteredThisFrame)
            _monkey->advance(_now);
        // Headless, a frame is drawn only when its pixels are wanted; the
        // game's logic runs the same either way.
        bool draw = !_options.headless || _options.drawEveryFrame || !_pendingScreenshots.empty();
        runFrame(float(dt), draw);
        for (const auto& file : _pendingScreenshots)
            _shotFailed = !saveScreenshot(file) || _shotFailed;
        _pendingScreenshots.clear();
        // After the frame, because the main loop is what makes the room the running scene.
        openPendingPopup();
        watchInput(dt);
        if (shouldStop())
            break;
        if (!_options.headless) {
            // In a window, last holds this frame's start. After 6 ms of work about 10.67 ms are
            // left, cut to a delay of 10 ms.
            double spent = std::chrono::duration<double>(Clock::now() - last).count();
            if (spent < kFrameSeconds)
                SDL_Delay(Uint32((kFrameSeconds - spent) * 1000));
        }
    }
}

// A --seconds limit holds in every mode and, when given, keeps a headless run going after its
// script or monkey is done. Without it, a monkey run waits for both the monkey and the script, and
// a window stays open until something asks to quit.
bool Host::shouldStop() const
{
    if (_options.seconds && _now + 1e-9 >= *_options.seconds)
        return true;
    if (!_options.headless)
        return false;
    if (_monkey)
        return !_options.seconds && _monkey->finished() && _player->finished();
    if (!_script.commands.empty())
        return !_options.seconds && _player->finished();
    // Reached after 600 frames; the tolerance covers a product that lands a hair below 10.
    return !_options.seconds && _now + 1e-9 >= kDefaultHeadlessSeconds;
}

void Host::runFrame(float dt, bool draw)
{
    lumen::Director* director = lumen::Director::getInstance();
    _lastFrameDrawn = draw;
    if (!draw) {
        // Without a renderer the director still steps the game but has nothing to draw to. It is
        // put back at once, as later drawing needs it.
        director->setRenderer(nullptr);
        director->mainLoop(dt);
        director->setRenderer(_renderer.get());
        return;
    }
    _renderer->beginFrame(lumen::Color4B::BLACK);
    director->mainLoop(dt);
    _renderer->endFrame();
    _renderer->present();
}

void Host::drawCurrentScene()
{
    _renderer->beginFrame(lumen::Color4B::BLACK);
    lumen::Director::getInstance()->drawScene();
    _renderer->endFrame();
    _renderer->present();
    _lastFrameDrawn = true;
}

bool Host::openRecord(std::string* error)
{
    const std::string& file = _options.monkeyRecordFile;
    std::string why;
    if (!lumen::isOutputPath(file, &why)) {
        *error = "cannot write monkey record " + file + ": " + why;
        return false;
    }
    // Opened before the run, so a bad path is reported at once. This empties an existing file,
    // even if the run then fails to start.
    _record.open(file, std::ios::trunc);
    if (!_record.is_open()) {
        *error = "cannot write monkey record " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool Host::saveScreenshot(const std::string& file)
{
    // A folder that cannot be made is not reported here, as the save that follows fails and is
    // reported instead.
    std::error_code ignored;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    if (_renderer && _renderer->saveScreenshot(file))
        return true;
    std::fprintf(stderr, "plumtuft: cannot save screenshot %s\n", file.c_str());
    return false;
}

void Host::sendTouch(TouchPhase phase, double designX, double designY, int id)
{
    lumen::GLView* view = lumen::Director::getInstance()->getOpenGLView();
    if (!view)
        return;
    lumen::Vec2 point{float(designX), float(designY)};
    switch (phase) {
    case TouchPhase::Down: view->handleTouchBeginGL(id, point); break;
    case TouchPhase::Move: view->handleTouchMoveGL(id, point); break;
    case TouchPhase::Up: view->handleTouchEndGL(id, point); break;
    case TouchPhase::Cancel: {
        // Cancel takes view coordinates, unlike the other three calls, so the point is converted
        // first.
        lumen::Vec2 v = view->convertGLToView(point);
        view->handleTouchCancel(id, v.x, v.y);
        break;
    }
    }
}

// Sends press and release together, so the key is not left held between frames.
void Host::sendBackKey()
{
    if (lumen::GLView* view = lumen::Director::getInstance()->getOpenGLView()) {
        view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, true);
        view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, false);
    }
}

void Host::enterBackground()
{
    // Set before the game is told. The script and the monkey come here directly, and the flag
    // keeps a later focus event from sending the game to the background a second time.
    _inBackground = true;
    if (_app)
        _app->applicationDidEnterBackground();
}

void Host::enterForeground()
{
    _inBackground = false;
    if (_app)
        _app->applicationWillEnterForeground();
}

void Host::pollWindowEvents()
{
    lumen::GLView* view = lumen::Director::getInstance()->getOpenGLView();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && view) {
                // Moves and releases count only after a press seen here, so hovering makes no
                // touches. These positions are window coordinates, hence the calls without GL in
                // their names.
                _mouseDown = true;
                view->handleTouchBegin(kMouseTouchId, float(event.button.x), float(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown && view)
                view->handleTouchMove(kMouseTouchId, float(event.motion.x), float(event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && _mouseDown && view) {
                _mouseDown = false;
                view->handleTouchEnd(kMouseTouchId, float(event.button.x), float(event.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = event.key.keysym.sym;
            bool isBack = key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
            // SDL repeats the key-down event while a key is held; the game gets a single press.
            if (isBack && !event.key.repeat && view)
                view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (view)
                    view->setFrameSize(float(event.window.data1), float(event.window.data2));
                break;
            // Minimising a window can bring both events, so the flag lets just the first one
            // through.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!_inBackground)
                    enterBackground();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (_inBackground)
                    enterForeground();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}

int hostMain(int argc, const char* const* argv, const std::function<std::unique_ptr<lumen::Application>()>& makeApp,
             const std::vector<StartScene>& scenes)
{
    OptionsResult parsed = parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "plumtuft: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    // Handled before the lookup, so a scene that was itself named "list" could not be started.
    if (parsed.options.sceneName == "list") {
        for (const StartScene& scene : scenes)
            std::printf("%s\n", scene.name.c_str());
        return 0;
    }
    const StartScene* startScene = nullptr;
    if (!parsed.options.sceneName.empty()) {
        auto found = std::find_if(scenes.begin(), scenes.end(),
                                  [&](const StartScene& s) { return s.name == parsed.options.sceneName; });
        if (found == scenes.end()) {
            std::fprintf(stderr, "plumtuft: unknown scene '%s' (try --scene list)\n",
                         parsed.options.sceneName.c_str());
            return 2;
        }
        // Points into the caller's vector, which lives until the run below has returned.
        startScene = &*found;
    }
    // The error code overloads keep a missing folder from throwing. The first bad folder ends the
    // run.
    for (const auto& dir : parsed.options.assetDirs) {
        std::error_code ignored;
        if (std::filesystem::is_directory(dir, ignored))
            continue;
        if (std::filesystem::exists(dir, ignored))
            std::fprintf(stderr, "plumtuft: asset folder %s is a file, not a folder\n", dir.c_str());
        else
            std::fprintf(stderr, "plumtuft: asset folder %s does not exist\n", dir.c_str());
        return 2;
    }
    if (!parsed.options.dataDir.empty()) {
        std::string why;
        if (!canWriteInto(parsed.options.dataDir, &why)) {
            std::fprintf(stderr, "plumtuft: %s\n", why.c_str());
            return 2;
        }
    }
    Script script;
    if (!parsed.options.scriptFile.empty()) {
        script = loadScript(parsed.options.scriptFile);
        if (!script.ok()) {
            std::fprintf(stderr, "plumtuft: %s\n", script.error.c_str());
            return 2;
        }
    }
    // Declared before the host and so destroyed after it, which keeps the host's plain pointer to
    // the application valid.
    std::unique_ptr<lumen::Application> app = makeApp();
    if (!app) {
        std::fprintf(stderr, "plumtuft: no application to run\n");
        return 1;
    }
    Host host(parsed.options, std::move(script), startScene);
    return host.run(*app);
}

} // namespace plumtuft::host

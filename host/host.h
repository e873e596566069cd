// The desktop host: owns the window (or headless target), the frame loop,
// input, sound, the trace and screenshots, and drives the game's
// application object through them.
//
// One run: the random source and the calendar are set, the asset folders and
// the writable folder are given to FileUtils, the renderer and the audio
// backend are opened, the trace is connected, the launch handler runs once,
// then frames run at 60 a second until the window closes, the script quits
// or ends (headless), or the --seconds limit passes. Headless, a frame is
// exactly 1/60 s of game time and the run lasts 10 s when neither a script
// nor --seconds bounds it.
#pragma once

#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/monkey.h"
#include "host/options.h"
#include "host/script.h"
#include "host/script_player.h"
#include "host/trace.h"

namespace lumen {
class Application;
class Node;
class Scene;
class SdlRenderer;
class AudioBackend;
}

namespace plumtuft::host {

// A scene a run can start in (`--scene NAME`): made after the launch handler
// and put in place of the first scene before the first frame; a popup's
// `open` then runs once its room is the running scene.
struct StartScene {
    std::string name;
    std::function<lumen::Scene*()> make;
    std::function<void(lumen::Scene*)> open; // empty for a plain scene
};

class Host {
public:
    Host(HostOptions options, Script script, const StartScene* startScene = nullptr);
    ~Host();

    // Runs the application to the end of the run; returns the exit code
    // (0 done; 1 the renderer, the launch or the end-of-run screenshot failed;
    // 2 the trace cannot be written; 3 a monkey run left input off for over
    // 15 s; 130 / 143 ended by SIGINT / SIGTERM).
    int run(lumen::Application& app);

    // Seconds since the launch: exactly frames / 60 headless, real time in a window.
    double now() const { return _now; }
    // The trace, for the host calls of the bridge ("CLASS.METHOD(ARGS)").
    TraceWriter& trace() { return _trace; }
    void traceHost(const std::string& call) { _trace.traceHost(call); }
    // The running host (null outside run()).
    static Host* current();

    // The app leaves the screen / comes back (focus, minimise, script).
    void enterBackground();
    void enterForeground();

private:
    bool setUp(std::string* error);
    void tearDown();
    void runFrames();
    void pollWindowEvents();
    void applySettings();
    void startNamedScene();
    void openPendingPopup();
    void runFrame(float dt, bool draw);
    void drawCurrentScene();
    bool saveScreenshot(const std::string& file);
    // Opens the --monkey-record file for the end of the run; false, with why, when it cannot.
    bool openRecord(std::string* error);
    void sendTouch(TouchPhase phase, double designX, double designY, int id);
    void sendBackKey();
    bool shouldStop() const;
    // Monkey runs: a point in a visible node, the start scene brought back
    // after 1 s away, and the watchdog on input left off.
    bool pickNodePoint(MonkeyRandom& random, double& x, double& y);
    void reenterStartScene();
    // The holds on a popup scene's room and on the popup it opened.
    void releaseStartSceneRefs();
    void watchStartScene();
    void watchInput(double dt);
    bool startSceneShowing() const;

    HostOptions _options;
    Script _script;
    TraceWriter _trace;
    std::unique_ptr<lumen::SdlRenderer> _renderer;
    std::unique_ptr<lumen::AudioBackend> _audio;
    lumen::Application* _app = nullptr;
    double _now = 0;
    long _frames = 0;
    bool _quit = false;
    bool _inBackground = false;
    bool _mouseDown = false;
    std::vector<std::string> _pendingScreenshots;
    std::unique_ptr<ScriptPlayer> _player;
    const StartScene* _startScene = nullptr;
    lumen::Scene* _popupRoom = nullptr; // retained until its popup is opened
    lumen::Node* _openedPopup = nullptr; // retained: the start scene's popup once open
    bool _lastFrameDrawn = false;
    std::unique_ptr<Monkey> _monkey;
    double _startSceneGoneSince = -1;
    // Set in the frame a new start scene was asked for: it runs from the next
    // frame on, so the monkey holds its events until then.
    bool _reenteredThisFrame = false;
    double _inputOffFor = -1; // running game time with input off; -1 while on
    int _exitCode = 0;
    std::ofstream _record;        // --monkey-record, opened before the run
    bool _outputRefused = false;  // an output named on the command line cannot be written
    bool _shotFailed = false;     // a script's screenshot was not written
};

// The exit code of a run ended by a signal (128 + its number), or 0 while none came.
int stopSignalExitCode();

// The folder of the assets that ship with the game (the source tree's assets/).
std::string installedAssetsDir();

// Parses the command line, makes the application, runs the host and returns
// the exit code. Bad options, unreadable or bad scripts, asset folders that
// are not folders, an unwritable data folder and unknown scene names are
// reported in one line on standard error with exit code 2, before anything
// runs. `--scene list` prints the names of `scenes`, one a line.
int hostMain(int argc, const char* const* argv, const std::function<std::unique_ptr<lumen::Application>()>& makeApp,
             const std::vector<StartScene>& scenes = {});

} // namespace plumtuft::host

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
#include <memory>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/script.h"
#include "host/script_player.h"
#include "host/trace.h"

namespace lumen {
class Application;
class SdlRenderer;
class AudioBackend;
}

namespace plumtuft::host {

class Host {
public:
    Host(HostOptions options, Script script);
    ~Host();

    // Runs the application to the end of the run; returns the exit code
    // (0 done, 1 the renderer or the launch failed, 2 the trace cannot be written).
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
    void drawFrame(float dt);
    void saveScreenshot(const std::string& file);
    void sendTouch(TouchPhase phase, double designX, double designY);
    void sendBackKey();
    bool shouldStop() const;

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
};

// The folder of the assets that ship with the game (the source tree's assets/).
std::string installedAssetsDir();

// Parses the command line, makes the application, runs the host and returns
// the exit code. Bad options and unreadable or bad scripts are reported in
// one line on standard error with exit code 2, before anything runs.
int hostMain(int argc, const char* const* argv, const std::function<std::unique_ptr<lumen::Application>()>& makeApp);

} // namespace plumtuft::host

// The application object: created once by the platform glue and kept for
// the life of the process. Its launch handler brings the settings up to date
// and runs the splash; going to the background pauses and mutes, coming back
// resumes and restores the volumes the sound switches allow.
#pragma once

#include "platform/application.h"

// The drawing surface the game asks for.
struct SurfaceAttributes {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0, stencil = 0;
    int multisamplingCount = 0;
    bool operator==(const SurfaceAttributes&) const = default;
};

class AppDelegate : public lumen::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // New day, language, skeleton-cache reset, dictionary, first-launch
    // defaults, every-launch keys, layout flags, 60 fps, 1024 x 768 exact
    // fit, then the splash as the first scene. Returns true.
    bool applicationDidFinishLaunching() override;
    // Director paused, effects paused, music and effects volume 0; the music keeps playing.
    void applicationDidEnterBackground() override;
    // Director and effects resumed; volume 1 for each switch that is on.
    void applicationWillEnterForeground() override;

    // Chooses RGBA 8888, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    // What initGLContextAttrs chose (all 0 before it ran); a host with a
    // configurable surface reads it.
    static SurfaceAttributes chosenSurfaceAttributes();
};

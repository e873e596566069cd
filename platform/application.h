// The game's application object, as the host sees it.
//
// The game derives one class (its app delegate) from Application and makes
// one instance for the life of the process; constructing it registers it.
// The host then calls the launch handler once, when the window exists, and
// the background and foreground handlers each time the app leaves the screen
// and comes back. All three run on the frame loop's thread, between frames.
#pragma once

#include <functional>
#include <string>

namespace lumen {

class Application {
public:
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The launch handler: sets up the game and runs its first scene. True on success.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app left the screen (focus lost, minimised, the host paused it).
    virtual void applicationDidEnterBackground() = 0;
    // The app is back on screen.
    virtual void applicationWillEnterForeground() = 0;
    // Called before the launch handler to choose the drawing surface's
    // attributes; the desktop host's surface is fixed, so nothing to do by default.
    virtual void initGLContextAttrs() {}

    // The instance constructed last and not yet destroyed; null when none.
    static Application* getInstance();

protected:
    Application();

private:
    Application* _previous = nullptr;
};

// Opening a web page in the system's browser: the engine's open-URL
// operation. It goes to the installed handler (the desktop host may open a
// browser; tests record it); without one it only logs "openURL URL".
// Returns what the handler returns (false without one).
bool openURL(const std::string& url);
void setOpenURLHandler(std::function<bool(const std::string&)> handler);

} // namespace lumen

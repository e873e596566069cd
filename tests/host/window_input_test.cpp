/*
 * Runs the host with SDL's offscreen driver, so its window code works without a display. The first
 * test queues SDL events from the game's launch handler and compares what the game then receives:
 * touches in game coordinates, back keys and background or foreground calls. The second runs one
 * still scene with a window and then headless, and requires identical screenshots. Both turn
 * stderr logging off for the run and on again afterwards, and both work in a folder named after
 * the process id.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/host.h"
#include "platform/application.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/render/image.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace plumtuft::host {
namespace {

using lumen::Vec2;

// Records what reaches the game from the window; its launch handler queues
// the window events a person would cause, and a last one closing the window.
class WindowRecordingApp : public lumen::Application {
public:
    std::vector<std::string> seen;

    // The events are queued here because the game's listeners are in place by then and the host
    // has yet to read the queue. They wait in SDL until the run goes on after this handler
    // returns.
    bool applicationDidFinishLaunching() override
    {
        auto* scene = lumen::Scene::create();
        auto* layer = lumen::Layer::create();
        scene->addChild(layer);
        auto* touches = lumen::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](lumen::Touch* t, lumen::Event*) { note("began", t->getLocation()); return true; };
        touches->onTouchMoved = [this](lumen::Touch* t, lumen::Event*) { note("moved", t->getLocation()); };
        touches->onTouchEnded = [this](lumen::Touch* t, lumen::Event*) { note("ended", t->getLocation()); };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
        auto* keys = lumen::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](lumen::EventKeyboard::KeyCode code, lumen::Event*) {
            // Any other code is recorded under its own word, so a wrongly mapped key shows up in
            // the list instead of vanishing.
            seen.push_back(code == lumen::EventKeyboard::KeyCode::KEY_BACK ? "back" : "other key");
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        lumen::Director::getInstance()->runWithScene(scene);

        // SDL counts y down from the top and the game counts it up from the bottom, so in a window
        // 768 high 668 becomes 768 - 668 = 100.
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 668);
        mouseMotion(200, 568);
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 468);
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10); // not a touch
        mouseMotion(20, 20);                                       // no button held: not a touch
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 512, 384);        // exact fit: half the pixels
        // At half size each window pixel is two game units: x is 50 * 2 = 100 and y is (384 - 334)
        // * 2 = 100, the same point as the first press.
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 334);
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 334);
        // Escape and backspace must both arrive as the back key, hence the two "back" entries at
        // the end of the list.
        key(SDLK_ESCAPE);
        key(SDLK_BACKSPACE);
        // Losing focus already sends the game to the background, so the minimize that follows must
        // not call the handler a second time.
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        windowEvent(SDL_WINDOWEVENT_MINIMIZED); // already in the background
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    void applicationDidEnterBackground() override { seen.push_back("background"); }
    void applicationWillEnterForeground() override { seen.push_back("foreground"); }

private:
    // Rounds to whole units, so a tiny float error in the scaling does not change the text.
    void note(const char* what, const Vec2& p)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.0f %.0f", what, p.x, p.y);
        seen.push_back(text);
    }
    // SDL_PushEvent copies the event into its queue, so a local variable is enough here and in the
    // helpers below.
    static void mouseButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void mouseMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Queues a press and then its release, because the listener above records releases only.
    static void key(SDL_Keycode code)
    {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
        }
    }
    static void windowEvent(Uint8 what, int a = 0, int b = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        SDL_PushEvent(&e);
    }
};

TEST(WindowInput, MouseKeysAndFocusReachTheGameAsTouchesBackKeyAndHandlers)
{
    // A "window" on the offscreen driver: the host's window code runs without a display.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    lumen::setLogToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / ("plumtuft-window-" + std::to_string(::getpid()));
    HostOptions options;
    options.dataDir = dir.string();
    options.seconds = 5; // a bound in case the close never arrives
    WindowRecordingApp app;
    // An empty script, so the input comes from the SDL queue alone.
    Host host(options, Script{});
    EXPECT_EQ(host.run(app), 0);
    lumen::setLogToStderr(true);
    std::filesystem::remove_all(dir);

    // This is not the order of queueing: background and foreground come before the touches and
    // keys queued ahead of them. The right button and the motion without a button leave no entry.
    EXPECT_EQ(app.seen, (std::vector<std::string>{"background", "foreground", "began 100 100", "moved 200 200",
                                                  "ended 300 300", "began 100 100", "ended 100 100", "back", "back"}));
    EXPECT_LT(host.now(), 1.0); // the close ended the run at once
}

// A still scene: the same picture on every frame.
class StillApp : public lumen::Application {
public:
    // Nothing here moves, so the two screenshots can be compared even if the runs draw a different
    // number of frames.
    bool applicationDidFinishLaunching() override
    {
        auto* scene = lumen::Scene::create();
        auto* layer = lumen::LayerColor::create(lumen::Color4B(30, 60, 90, 255));
        scene->addChild(layer);
        auto* box = lumen::Sprite::create("Window_Still_Box.png"); // a placeholder with its name
        box->setPosition(400, 300);
        // The slanted edges and the enlarged picture make pixels depend on sampling and blending,
        // where a difference between the two ways of drawing would show.
        box->setRotation(20);
        box->setScale(3);
        layer->addChild(box);
        lumen::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(WindowInput, AWindowAndAHeadlessRunScreenshotTheSamePixels)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    lumen::setLogToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / ("plumtuft-still-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Both runs use the same data folder in turn, but each writes its own screenshot.
    for (bool headless : {false, true}) {
        HostOptions options;
        options.headless = headless;
        options.dataDir = (dir / "data").string();
        options.seconds = 0.1;
        options.screenshotFile = (dir / (headless ? "headless.png" : "window.png")).string();
        StillApp app;
        Host host(options, Script{});
        ASSERT_EQ(host.run(app), 0);
    }
    lumen::setLogToStderr(true);
    // Both images are loaded into memory before the folder is deleted, and the checks come after
    // that.
    lumen::RgbaImage window = lumen::loadImage((dir / "window.png").string());
    lumen::RgbaImage headless = lumen::loadImage((dir / "headless.png").string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(window.width, 1024);
    ASSERT_EQ(window.height, 768);
    EXPECT_EQ(lumen::maxChannelDifference(window, headless), 0);
    // Two blank pictures would also be equal, so the window's picture must differ from an all-zero
    // image of the same size in at least one pixel.
    EXPECT_NE(lumen::countDifferentPixels(window, lumen::RgbaImage{1024, 768, std::vector<uint8_t>(window.pixels.size(), 0)}, 0), 0);
}

} // namespace
} // namespace plumtuft::host

#include "host/host.h"
#include "host/host_calls.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/director.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/sdl_renderer.h"
#include "platform/settings.h"
#include "platform/texture.h"

namespace plumtuft::host {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
constexpr int kMouseTouchId = 0;
Host* g_current = nullptr;

uint64_t clockSeed()
{
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

// The bundled placeholders (and the skeletons generated from them), beside
// the executable in the installed tree or the build tree.
std::string installedAssetsDir()
{
    std::string folder = lumen::FileUtils::bundledAssetsFolder();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "assets" : folder;
}

Host::Host(HostOptions options, Script script) : _options(std::move(options)), _script(std::move(script)) {}

Host::~Host()
{
    if (g_current == this)
        g_current = nullptr;
}

Host* Host::current()
{
    return g_current;
}

int Host::run(lumen::Application& app)
{
    _app = &app;
    g_current = this;
    std::string error;
    if (!setUp(&error)) {
        std::fprintf(stderr, "plumtuft: %s\n", error.c_str());
        bool traceProblem = !_options.traceFile.empty() && !_trace.isOpen();
        tearDown();
        return traceProblem ? 2 : 1;
    }
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "plumtuft: the game's launch handler failed\n");
        tearDown();
        return 1;
    }
    runFrames();
    if (!_options.screenshotFile.empty())
        saveScreenshot(_options.screenshotFile);
    tearDown();
    return 0;
}

bool Host::setUp(std::string* error)
{
    lumen::seedRandom(_options.seed ? *_options.seed : (_options.headless ? 1 : clockSeed()));
    if (_options.today)
        lumen::Clock::setToday(_options.today->year, _options.today->month, _options.today->day);

    // Given folders first, so real art replaces the bundled placeholders name by name.
    auto* files = lumen::FileUtils::getInstance();
    std::vector<std::string> searchPaths = _options.assetDirs;
    std::string installed = installedAssetsDir();
    if (std::find(searchPaths.begin(), searchPaths.end(), installed) == searchPaths.end())
        searchPaths.push_back(installed);
    files->setSearchPaths(searchPaths);
    if (!_options.dataDir.empty())
        files->setWritablePath(_options.dataDir);
    lumen::TextureCache::reloadPlaceholderTable();

    if (!_options.traceFile.empty() && !_trace.open(_options.traceFile, error))
        return false;
    _trace.setClock([this] { return _now; });

    lumen::SdlRendererConfig config;
    config.headless = _options.headless;
    config.designWidth = kDesignWidth;
    config.designHeight = kDesignHeight;
    config.windowWidth = kDesignWidth;
    config.windowHeight = kDesignHeight;
    config.vsync = false;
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
    hooks.touch = [this](TouchPhase phase, double x, double y) { sendTouch(phase, x, y); };
    hooks.back = [this] { sendBackKey(); };
    hooks.background = [this] { enterBackground(); };
    hooks.foreground = [this] { enterForeground(); };
    hooks.screenshot = [this](const std::string& file) { _pendingScreenshots.push_back(file); };
    hooks.quit = [this] { _quit = true; };
    _player = std::make_unique<ScriptPlayer>(_script.commands, std::move(hooks));
    return true;
}

void Host::tearDown()
{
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
    if (g_current == this)
        g_current = nullptr;
}

void Host::runFrames()
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!_quit) {
        double dt = kFrameSeconds;
        if (_options.headless) {
            ++_frames;
            _now = double(_frames) * kFrameSeconds;
        } else {
            auto frameStart = Clock::now();
            dt = std::min(std::chrono::duration<double>(frameStart - last).count(), 0.25);
            last = frameStart;
            ++_frames;
            _now += dt;
            pollWindowEvents();
        }
        _player->advance(_now);
        if (_player->quitRequested())
            break;
        drawFrame(float(dt));
        for (const auto& file : _pendingScreenshots)
            saveScreenshot(file);
        _pendingScreenshots.clear();
        if (shouldStop())
            break;
        if (!_options.headless) {
            double spent = std::chrono::duration<double>(Clock::now() - last).count();
            if (spent < kFrameSeconds)
                SDL_Delay(Uint32((kFrameSeconds - spent) * 1000));
        }
    }
}

bool Host::shouldStop() const
{
    if (_options.seconds && _now + 1e-9 >= *_options.seconds)
        return true;
    if (!_options.headless)
        return false;
    if (!_script.commands.empty())
        return !_options.seconds && _player->finished();
    return !_options.seconds && _now + 1e-9 >= kDefaultHeadlessSeconds;
}

void Host::drawFrame(float dt)
{
    _renderer->beginFrame(lumen::Color4B::BLACK);
    lumen::Director::getInstance()->mainLoop(dt);
    _renderer->endFrame();
    _renderer->present();
}

void Host::saveScreenshot(const std::string& file)
{
    std::error_code ignored;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    if (!_renderer || !_renderer->saveScreenshot(file))
        std::fprintf(stderr, "plumtuft: cannot save screenshot %s\n", file.c_str());
}

void Host::sendTouch(TouchPhase phase, double designX, double designY)
{
    lumen::GLView* view = lumen::Director::getInstance()->getOpenGLView();
    if (!view)
        return;
    lumen::Vec2 point{float(designX), float(designY)};
    switch (phase) {
    case TouchPhase::Down: view->handleTouchBeginGL(kMouseTouchId, point); break;
    case TouchPhase::Move: view->handleTouchMoveGL(kMouseTouchId, point); break;
    case TouchPhase::Up: view->handleTouchEndGL(kMouseTouchId, point); break;
    }
}

void Host::sendBackKey()
{
    if (lumen::GLView* view = lumen::Director::getInstance()->getOpenGLView()) {
        view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, true);
        view->handleKey(lumen::EventKeyboard::KeyCode::KEY_BACK, false);
    }
}

void Host::enterBackground()
{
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

int hostMain(int argc, const char* const* argv, const std::function<std::unique_ptr<lumen::Application>()>& makeApp)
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
    for (const auto& dir : parsed.options.assetDirs) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(dir, ignored)) {
            std::fprintf(stderr, "plumtuft: asset folder %s does not exist\n", dir.c_str());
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
    std::unique_ptr<lumen::Application> app = makeApp();
    if (!app) {
        std::fprintf(stderr, "plumtuft: no application to run\n");
        return 1;
    }
    Host host(parsed.options, std::move(script));
    return host.run(*app);
}

} // namespace plumtuft::host

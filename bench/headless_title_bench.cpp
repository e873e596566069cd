// A second of the title screen headless, as the host runs it: 60 frames of
// 1/60 s, not drawn (the host's default headless) against drawn every frame
// (`--draw-every-frame`). The counters are game seconds per wall second and
// the texture memory at the end: the GPU copies' estimate and the pixels held.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "common/Globals.h"
#include "app/MainScreen.h"
#include "platform/director.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/texture.h"

namespace {

using namespace lumen;

constexpr int kFramesPerSecond = 60;

// The title screen after its 4 s opening, on a fresh data folder, with the
// host's headless renderer and asset folders.
class TitleRun {
public:
    TitleRun()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plumtuft-title-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        _dir = mkdtemp(buffer.data());
        setLogToStderr(false);
        seedRandom(7);
        FileUtils* files = FileUtils::getInstance();
        files->setSearchPaths({std::string(PLUMTUFT_SOURCE_DIR) + "/assets", PLUMTUFT_GENERATED_ASSETS});
        files->setWritablePath(_dir);
        UserDefault::destroyInstance();

        SdlRendererConfig config;
        config.headless = true;
        _renderer = SdlRenderer::create(config);
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::createWithRect("Plumtuft", Rect(0, 0, 1024, 768)));
        director->setRenderer(_renderer.get());
        _app.applicationDidFinishLaunching();
        director->replaceScene(MainScreen::createScene());
        for (int i = 0; i < 5 * kFramesPerSecond; ++i)
            frame(false);
    }
    ~TitleRun()
    {
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
        UserDefault::destroyInstance();
        ResetGlobalsForTest();
        _renderer.reset();
        setLogToStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    // The renderer was made and the title screen is the running scene.
    bool ok() const
    {
        Scene* running = Director::getInstance()->getRunningScene();
        return _renderer && running && dynamic_cast<MainScreen*>(running->getTopLayer());
    }
    unsigned frames() const { return Director::getInstance()->getTotalFrames(); }

    // One host frame, as Host::runFrame does it.
    void frame(bool draw)
    {
        Director* director = Director::getInstance();
        if (!draw) {
            director->setRenderer(nullptr);
            director->mainLoop(1.0f / kFramesPerSecond);
            director->setRenderer(_renderer.get());
            return;
        }
        _renderer->beginFrame(Color4B::BLACK);
        director->mainLoop(1.0f / kFramesPerSecond);
        _renderer->endFrame();
        _renderer->present();
    }

private:
    std::string _dir;
    std::unique_ptr<SdlRenderer> _renderer;
    AppDelegate _app;
};

void titleSeconds(benchmark::State& state, bool draw)
{
    TitleRun run;
    if (!run.ok()) {
        state.SkipWithError("no headless renderer or no title screen");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerSecond; ++i)
            run.frame(draw);
    }
    // Each iteration is one second of game time.
    state.counters["game_s_per_wall_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The title's textures: their GPU copies (estimate) and the pixels still in memory.
    const TextureMemory memory = Texture2D::liveMemory();
    state.counters["tex_gpu_MB"] = double(memory.gpuBytes) / (1024.0 * 1024.0);
    state.counters["tex_cpu_MB"] = double(memory.cpuBytes) / (1024.0 * 1024.0);
}

void BM_HeadlessTitleSecond(benchmark::State& state)
{
    titleSeconds(state, false);
}
BENCHMARK(BM_HeadlessTitleSecond)->Unit(benchmark::kMillisecond);

void BM_HeadlessTitleSecondDrawn(benchmark::State& state)
{
    titleSeconds(state, true);
}
BENCHMARK(BM_HeadlessTitleSecondDrawn)->Unit(benchmark::kMillisecond);

} // namespace

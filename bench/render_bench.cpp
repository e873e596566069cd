// Drawing costs on the headless OpenGL renderer (Mesa llvmpipe where there is
// no GPU). Compare the Time column (wall clock): llvmpipe's threads do most of
// the work, which the CPU column of this thread does not see.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/director.h"
#include "platform/ref.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/texture.h"

namespace {

using namespace lumen;

constexpr int kSprites = 2000;
constexpr int kSide = 64;

// Gives null when no renderer can be made, so callers test the result and skip their benchmark.
std::unique_ptr<SdlRenderer> headlessRenderer()
{
    SdlRendererConfig config;
    config.headless = true;
    return SdlRenderer::create(config);
}

// A soft-edged disc, so every sprite pixel blends.
std::vector<uint8_t> discPixels(int side)
{
    std::vector<uint8_t> pixels(std::size_t(side) * side * 4);
    float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance is measured from the pixel's centre, hence the 0.5, to the middle of the
            // square.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            uint8_t* p = &pixels[(std::size_t(y) * side + x) * 4];
            p[0] = 240;
            // With a side of 64 the largest value is 63 * 4 = 252; a side above 64 would wrap
            // round in the byte.
            p[1] = uint8_t(x * 4);
            p[2] = uint8_t(y * 4);
            // Alpha falls from 255 to 0 over the last pixel of the radius. For side 64, the pixel
            // (0, 31) has d of about 31.504, so 0.496 * 255 rounds to 126, while the corner (0, 0)
            // has d of about 44.5 and clamps to 0. The colour is not multiplied by alpha here.
            p[3] = uint8_t(std::lround(std::clamp(r - d, 0.0f, 1.0f) * 255));
        }
    }
    return pixels;
}

struct Placement {
    float x, y, rotation;
};

// The same 2,000 places for both benchmarks.
std::vector<Placement> placements()
{
    std::vector<Placement> out;
    uint32_t state = 12345;
    auto next = [&] {
        // The unsigned product wraps modulo 2^32 by design, and the fixed seed repeats the same
        // sequence on every call. Only the upper 24 bits are used: a float holds them exactly, so
        // the result stays in [0, 1), and the low bits of such a generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    };
    // Braced initialisers are evaluated left to right, so each place draws x, then y, then
    // rotation.
    for (int i = 0; i < kSprites; ++i)
        out.push_back({next() * 1024, next() * 768, next() * 360});
    return out;
}

void finishGpu()
{
    // Looked up once and kept for later calls, so the first call needs a current OpenGL context.
    // glFinish blocks until the queued drawing is done; if it can't be found, the function returns
    // without waiting.
    static auto glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (glFinish)
        glFinish();
}

void BM_Render2000Sprites(benchmark::State& state)
{
    auto renderer = headlessRenderer();
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    // The RefPtr keeps the tree alive when the autorelease pool is cleared before the timed loop.
    RefPtr<Node> root(Node::create());
    Texture2D* texture = Texture2D::createWithPixels("disc", kSide, kSide, discPixels(kSide));
    for (const auto& place : placements()) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(place.x, place.y);
        sprite->setRotation(place.rotation);
        root->addChild(sprite);
    }
    // Drops the pool's references now, outside the timing. From here the root holds the sprites.
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        renderer->beginFrame();
        root->visit(renderer.get(), AffineTransform::IDENTITY);
        renderer->endFrame();
        renderer->present();
    }
    state.counters["batches"] = renderer->lastStats().batches;
    // The tree and then the pooled objects go while the renderer still exists; as a local it is
    // destroyed only on return.
    root.reset();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_Render2000Sprites)->Unit(benchmark::kMillisecond);

// The same quads, already in window space, handed to SDL in one call.
void BM_RenderRawGeometry2000(benchmark::State& state)
{
    auto renderer = headlessRenderer();
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    // Borrowed from the renderer, which keeps ownership, so it is not destroyed here.
    SDL_Renderer* sdl = renderer->sdlRenderer();
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 1024, 768);
    std::vector<uint8_t> pixels = discPixels(kSide);
    // Multiplies the colour by alpha, as the blend mode below expects: 240 at alpha 126 becomes
    // 118, and fully clear pixels become 0.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = uint8_t(pixels[i + c] * pixels[i + 3] / 255);
    }
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Result = source + destination * (1 - source alpha). The source factor is one because alpha
    // is already in the colour; the usual alpha blend would apply it twice and darken the edge.
    SDL_SetTextureBlendMode(texture, SDL_ComposeCustomBlendMode(
                                         SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                         SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Each row is x, y, u, v around the centre, with 32 being half of kSide. Here y points up, so
    // the lower corners take v = 1, the last row of the image.
    const float corners[4][4] = {{-32, -32, 0, 1}, {32, -32, 1, 1}, {-32, 32, 0, 0}, {32, 32, 1, 0}};
    for (const auto& place : placements()) {
        // Negated so that a positive rotation turns clockwise while y points up; the flip to
        // window space comes later.
        float a = -place.rotation * 3.14159265f / 180.0f;
        int base = int(vertices.size());
        for (const auto& c : corners) {
            float x = place.x + c[0] * std::cos(a) - c[1] * std::sin(a);
            float y = place.y + c[0] * std::sin(a) + c[1] * std::cos(a);
            vertices.push_back({{x, 768 - y}, {255, 255, 255, 255}, {c[2], c[3]}});
        }
        // Two triangles share the edge between corners 1 and 2. For the second sprite base is 4,
        // giving 4, 5, 6 and 6, 5, 7.
        for (int i : {0, 1, 2, 2, 1, 3})
            indices.push_back(base + i);
    }
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, target);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        // SDL queues its draw calls, so the flush hands them to OpenGL and finishGpu then waits
        // for them. Without both, an iteration could end before its drawing had been done.
        SDL_RenderFlush(sdl);
        finishGpu();
    }
    // Both textures belong to the SDL renderer, so they must be destroyed before it goes at the
    // end of the function.
    SDL_DestroyTexture(texture);
    SDL_DestroyTexture(target);
}
BENCHMARK(BM_RenderRawGeometry2000)->Unit(benchmark::kMillisecond);

// An idle scene: a full-window background and 200 nodes, nothing moving.
void BM_HeadlessIdleFrame(benchmark::State& state)
{
    auto renderer = headlessRenderer();
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    // Clears what an earlier benchmark left; the instance is fetched only afterwards.
    Director::reset();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithRect("bench", Rect(0, 0, 1024, 768)));
    director->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    director->setRenderer(renderer.get());

    Scene* scene = Scene::create();
    std::vector<uint8_t> backdrop(1024 * 768 * 4);
    for (std::size_t i = 0; i < backdrop.size(); i += 4) {
        // i / 4 is the pixel index, so red follows the column and green the row. Both stay within
        // a byte: column 1023 gives 255 and row 767 gives 255.
        backdrop[i] = uint8_t(i / 4 % 1024 / 4);
        backdrop[i + 1] = uint8_t(i / 4 / 1024 / 3);
        backdrop[i + 2] = 120;
        backdrop[i + 3] = 255;
    }
    Sprite* background = Sprite::createWithTexture(Texture2D::createWithPixels("backdrop", 1024, 768, std::move(backdrop)));
    background->setPosition(512, 384);
    scene->addChild(background);
    Texture2D* texture = Texture2D::createWithPixels("disc", kSide, kSide, discPixels(kSide));
    std::vector<Placement> places = placements();
    for (int i = 0; i < 200; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(places[i].x, places[i].y);
        sprite->setRotation(places[i].rotation);
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // One untimed step, so that the scene's first frame is not part of the measurement.
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        renderer->beginFrame();
        director->mainLoop(1.0f / 60);
        renderer->endFrame();
        renderer->present();
    }
    // The Director has only a raw pointer to the renderer, so it is detached before the reset and
    // before the local owner destroys it.
    director->setRenderer(nullptr);
    Director::reset();
}
BENCHMARK(BM_HeadlessIdleFrame)->Unit(benchmark::kMillisecond);

} // namespace

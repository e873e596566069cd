// The renderer on SDL's OpenGL renderer, in a window or headless.
//
// Every frame's submissions (Renderer::addTriangles) are collected, sorted by
// global z (stable, so the scene graph's order holds among equals) and drawn
// with SDL_RenderGeometry into a target of the design size (1024 x 768 by
// default): design space is y up, the target y down. In a window the target
// is stretched over the whole window (exact fit); screenshots and render
// textures read the target, so they are the same pixels in a window and
// headless. Headless runs SDL's "offscreen" video driver (EGL with Mesa);
// SDL's software renderer is never used.
//
// Textures are uploaded on first use from Texture2D pixels and again when
// their version changes. Drawing happens in premultiplied colour, as the
// original engine's premultiplied textures did, so its blend functions mean
// what they meant there; pictures read back are straight RGBA again. A placeholder texture draws as a box of its size in
// a colour derived from its name, with the name written on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/image.h"
#include "platform/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace lumen {

struct SdlRendererConfig {
    // No visible window. Uses the "offscreen" video driver unless SDL video is already up.
    bool headless = true;
    int designWidth = 1024;
    int designHeight = 768;
    int windowWidth = 1024;
    int windowHeight = 768;
    bool resizable = true;
    bool vsync = false;
    std::string title = "Plumtuft";
};

class SdlRenderer : public Renderer {
public:
    // Opens SDL video, a window and SDL's OpenGL renderer. Null, with the
    // reason in `error`, when that is not possible.
    static std::unique_ptr<SdlRenderer> create(const SdlRendererConfig& config, std::string* error = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The live renderer created last, or null.
    static SdlRenderer* current();
    // current(), or else a headless renderer made on first use and kept until
    // releaseShared() (render textures drawn where no host made a renderer).
    static SdlRenderer* shared();
    static void releaseShared();
    // Whether the renderer is still open (render textures may outlive one).
    static bool isAlive(const SdlRenderer* renderer);

    // ---- one frame -------------------------------------------------------------
    // Forgets anything submitted and sets the colour the target is cleared to.
    void beginFrame(const Color4B& clearColor = Color4B::BLACK);
    void addTriangles(float globalZ, Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                      int vertexCount, const uint16_t* indices, int indexCount) override;
    // Clears the design target and draws the frame's submissions into it.
    void endFrame();
    // Window: shows the target stretched over the window. Headless: waits
    // until the GPU has finished drawing.
    void present();

    // The design target's pixels, upright.
    RgbaImage readPixels();
    // Saves readPixels() as PNG (atomically). False when the file cannot be written.
    bool saveScreenshot(const std::string& path);

    // ---- render targets (render textures) --------------------------------------
    using TargetId = std::uint64_t;
    // A transparent RGBA8 target of w x h pixels; 0 on failure.
    TargetId createTarget(int width, int height);
    void destroyTarget(TargetId target);
    void clearTarget(TargetId target, const Color4B& color);
    // Submissions from now on are collected apart from the frame's, until
    // endCapture; captures nest.
    void beginCapture();
    // Draws what was collected since the matching beginCapture into the
    // target (design point (x, y) lands on pixel (x, height - y)), then
    // collects for the enclosing capture or the frame again.
    void endCapture(TargetId target);
    RgbaImage readTarget(TargetId target);

    // ---- facts -----------------------------------------------------------------
    struct FrameStats {
        int submissions = 0;
        int batches = 0;   // SDL_RenderGeometry calls
        int triangles = 0;
    };
    const FrameStats& lastStats() const { return _stats; }
    int designWidth() const { return _config.designWidth; }
    int designHeight() const { return _config.designHeight; }
    bool isHeadless() const { return _config.headless; }
    // SDL's renderer name ("opengl") and the GL renderer string ("llvmpipe ...").
    std::string rendererName() const;
    std::string glRendererName() const;
    SDL_Window* window() const { return _window; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

    // The TrueType font used to write names on placeholders; none: boxes only.
    // Default: the first .ttf in the source tree's assets/fonts.
    void setPlaceholderFont(const std::string& path);

private:
    struct Command {
        float z = 0;
        Texture2D* texture = nullptr;
        BlendFunc blend;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    struct Collection {
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<Command> commands;
        void clear() { vertices.clear(); indices.clear(); commands.clear(); }
    };
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit SdlRenderer(const SdlRendererConfig& config);
    bool open(std::string* error);
    void drawCollection(Collection& collection, SDL_Texture* target, int targetHeight);
    SDL_Texture* textureFor(Texture2D* texture);
    SDL_Texture* uploadPixels(Texture2D* texture, SDL_Texture* existing);
    SDL_Texture* makePlaceholder(Texture2D* texture);
    void flushBatch(SDL_Texture* texture, const BlendFunc& blend);
    void waitForGpu();
    RgbaImage readTexturePixels(SDL_Texture* texture, int width, int height);
    void* placeholderFont();

    SdlRendererConfig _config;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _designTarget = nullptr;
    bool _ttfInitialised = false;
    Color4B _clearColor = Color4B::BLACK;
    std::vector<Collection> _collections; // [0] the frame, then open captures
    std::vector<std::pair<TargetId, Target>> _targets;
    std::vector<SDL_Vertex> _batchVertices;
    std::vector<int> _batchIndices;
    std::vector<uint8_t> _uploadBuffer;
    std::vector<uint32_t> _order;          // per draw: submissions in z order
    std::vector<SDL_Texture*> _resolved;   // per draw: each submission's SDL texture
    std::vector<char> _drawable;           // per draw: whether it has anything to draw
    FrameStats _stats;
    std::string _fontPath;
    bool _fontLoaded = false;
    void* _font = nullptr;
    void (*_glFinish)() = nullptr;
};

} // namespace lumen

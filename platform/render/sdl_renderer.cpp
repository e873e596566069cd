/*
 * Collects triangle submissions, sorts them by z, and draws them in batches through SDL's GPU
 * renderer into off-screen targets. Submissions go to the last entry of a stack of collections:
 * the first belongs to the frame and is drawn by endFrame(), the others belong to open captures
 * and are drawn by endCapture(). Each draw first resolves its Texture2D objects to SDL textures
 * through a process-wide registry keyed by id, uploading or painting them where needed. A frame
 * runs beginFrame(), submissions, endFrame(), then present(). A second process-wide list holds the
 * open renderers, so callers can find one or test whether a pointer is still valid.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <unordered_map>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/blend_mode.h"
#include "platform/render/placeholder_art.h"
#include "platform/texture.h"

namespace lumen {

namespace {

// Texture2D keeps an id (never reused) rather than the SDL texture itself, so
// a texture outliving its renderer holds nothing dangling.
struct TextureEntry {
    // The renderer whose SDL_Renderer made the texture; SDL textures cannot be drawn by another
    // one.
    SdlRenderer* owner = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// Allocated once and never freed, because the shared renderer's destructor, and textures released
// late, may still look ids up while statics are being destroyed at exit.
std::unordered_map<uintptr_t, TextureEntry>& textureRegistry()
{
    static auto* registry = new std::unordered_map<uintptr_t, TextureEntry>();
    return *registry;
}

// Both counters start at 1, so 0 can mean "no texture" and "no target". They are shared by all
// renderers, so an id left over from a destroyed renderer matches nothing in a newer one.
uintptr_t g_nextTextureId = 1;
SdlRenderer::TargetId g_nextTargetId = 1;

// Installed as Texture2D's free hook in open(). The handle is a registry id cast to a pointer,
// never an address to follow. An id that is not found is normal: the owning renderer's destructor
// has already destroyed that texture.
void releaseTextureHandle(void* handle)
{
    auto& registry = textureRegistry();
    auto it = registry.find(reinterpret_cast<uintptr_t>(handle));
    if (it == registry.end())
        return;
    SDL_DestroyTexture(it->second.texture);
    registry.erase(it);
}

// Never destroyed: the shared renderer may be destroyed after other statics at exit.
std::vector<SdlRenderer*>& liveRenderers()
{
    static auto* renderers = new std::vector<SdlRenderer*>();
    return *renderers;
}

// Holds the fallback renderer made by shared(). It is an ordinary static, so the renderer is
// destroyed at exit unless releaseShared() ran earlier.
std::unique_ptr<SdlRenderer>& sharedRenderer()
{
    static std::unique_ptr<SdlRenderer> renderer;
    return renderer;
}

// Adding 127 before dividing rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255
// = 100. Alpha 255 returns the channel unchanged, which is why premultiplyPixels() can skip opaque
// pixels.
inline uint8_t premultiply(uint8_t channel, uint8_t alpha)
{
    return uint8_t((unsigned(channel) * alpha + 127) / 255);
}

void premultiplyPixels(std::vector<uint8_t>& rgba)
{
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        uint8_t a = rgba[i + 3];
        if (a == 255)
            continue;
        rgba[i] = premultiply(rgba[i], a);
        rgba[i + 1] = premultiply(rgba[i + 1], a);
        rgba[i + 2] = premultiply(rgba[i + 2], a);
    }
}

// Undoes premultiplyPixels() up to rounding: 200 at alpha 128 was stored as 100 and comes back as
// (25500 + 64) / 128 = 199. Alpha 0 is skipped to avoid dividing by zero. The clamp handles
// channels larger than their alpha, which some blend functions can leave in a target.
void unpremultiplyPixels(std::vector<uint8_t>& rgba)
{
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255 || a == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

// SDL unloads the GL driver with the last GL window. Holding one load of our
// own keeps Mesa mapped for the process: unloading it loses its globals
// (they then read as leaks) and the next renderer would start it again.
void keepGlDriverLoaded()
{
    static bool loaded = false;
    if (!loaded)
        loaded = SDL_GL_LoadLibrary(nullptr) == 0;
}

// The index is what SDL_CreateRenderer expects; -1 means this SDL build lacks the driver, and
// open() then tries the next name.
int renderDriverIndex(const char* name)
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name)
            return i;
    }
    return -1;
}

std::string firstFontIn(const std::string& directory)
{
    // With an error code the iterator does not throw for a missing folder; it is simply empty, and
    // the result is an empty path. Sorting makes the choice repeatable, since directory order is
    // unspecified.
    std::error_code error;
    std::vector<std::string> fonts;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.path().extension() == ".ttf")
            fonts.push_back(entry.path().string());
    }
    std::sort(fonts.begin(), fonts.end());
    return fonts.empty() ? std::string() : fonts.front();
}

} // namespace

// When open() fails halfway, the unique_ptr destroys the partly opened renderer; the destructor
// therefore tests each handle before freeing it.
std::unique_ptr<SdlRenderer> SdlRenderer::create(const SdlRendererConfig& config, std::string* error)
{
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer(config));
    std::string reason;
    if (!renderer->open(&reason)) {
        if (error)
            *error = reason;
        log("SdlRenderer: %s", reason.c_str());
        return nullptr;
    }
    return renderer;
}

SdlRenderer::SdlRenderer(const SdlRendererConfig& config) : _config(config)
{
    // The frame's own collection, which stays at the front for the renderer's whole life.
    // beginFrame() and endFrame() use front() without checking, and endCapture() refuses to pop
    // it.
    _collections.emplace_back();
    const std::string bundled = FileUtils::bundledAssetsFolder();
    if (!bundled.empty())
        _fontPath = firstFontIn(bundled + "fonts");
}

// Acquires things in dependency order: video, GL driver, window, renderer, drawing target. Each
// failure fills the error and returns false, leaving the clean-up to the destructor.
bool SdlRenderer::open(std::string* error)
{
    if (_config.designWidth <= 0 || _config.designHeight <= 0) {
        *error = "design size must be positive";
        return false;
    }
    // The driver is chosen while SDL video starts, so the hint has to come first and is pointless
    // if video is already up. Override priority makes it win over an SDL_VIDEODRIVER environment
    // variable.
    if (_config.headless && SDL_WasInit(SDL_INIT_VIDEO) == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // SDL reads the batching hint when a renderer is created and the scale quality when a texture
    // is created, so both are set before either exists.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    keepGlDriverLoaded();
    // Like SDL video, SDL_ttf stays up for the process: labels keep fonts open across renderers.
    _ttfInitialised = TTF_WasInit() || TTF_Init() == 0;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = _config.windowWidth, height = _config.windowHeight;
    if (_config.headless) {
        flags |= SDL_WINDOW_HIDDEN;
        width = _config.designWidth;
        height = _config.designHeight;
    } else if (_config.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    _window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!_window) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    // Headless runs never call SDL_RenderPresent, so there is no swap for vsync to pace.
    if (_config.vsync && !_config.headless)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    // OpenGL first; OpenGL ES 2 is the nearest other GPU path. Never SDL's software renderer.
    for (const char* driver : {"opengl", "opengles2"}) {
        int index = renderDriverIndex(driver);
        if (index >= 0 && (_renderer = SDL_CreateRenderer(_window, index, rendererFlags)))
            break;
    }
    if (!_renderer) {
        *error = std::string("cannot create SDL's OpenGL renderer: ") + SDL_GetError();
        return false;
    }
    // Every frame is drawn here rather than straight to the window, so its pixels do not depend on
    // the window size. ABGR8888 is R, G, B, A in byte order on little-endian machines, matching
    // the RGBA buffers used for uploads and reads.
    _designTarget = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                      _config.designWidth, _config.designHeight);
    if (!_designTarget) {
        *error = std::string("cannot create the drawing target: ") + SDL_GetError();
        return false;
    }
    // present() must copy the picture as it is; blending would mix translucent pixels with the
    // black clear.
    SDL_SetTextureBlendMode(_designTarget, SDL_BLENDMODE_NONE);
    // Looked up at run time, so nothing here links against GL directly; waitForGpu() copes with a
    // null result.
    _glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    // These hooks are static on Texture2D, so each renderer that opens installs the same two
    // functions again. They work on the registry and need no particular renderer to be open.
    Texture2D::setBackendFree(releaseTextureHandle);
    Texture2D::setBackendAlive(
        [](void* handle) { return textureRegistry().count(reinterpret_cast<uintptr_t>(handle)) > 0; });
    // Registered only once everything has succeeded, so current() and isAlive() never report a
    // half-opened renderer.
    liveRenderers().push_back(this);
    return true;
}

// Leaves the live list first, then frees textures before the SDL_Renderer, because
// SDL_DestroyRenderer also destroys the textures that belong to it. Erasing this renderer's
// registry entries makes later releases of those ids harmless no-ops, while other renderers'
// entries stay.
SdlRenderer::~SdlRenderer()
{
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    auto& registry = textureRegistry();
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second.owner == this) {
            SDL_DestroyTexture(it->second.texture);
            it = registry.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, target] : _targets)
        SDL_DestroyTexture(target.texture);
    if (_designTarget)
        SDL_DestroyTexture(_designTarget);
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_window)
        SDL_DestroyWindow(_window);
    if (_font)
        TTF_CloseFont(static_cast<TTF_Font*>(_font));
    // SDL video stays up for the process, with the GL driver (keepGlDriverLoaded).
}

SdlRenderer* SdlRenderer::current()
{
    auto& live = liveRenderers();
    return live.empty() ? nullptr : live.back();
}

SdlRenderer* SdlRenderer::shared()
{
    // A host's renderer takes precedence. Once the fallback exists it is in the live list itself,
    // so it is normally returned from here. If creation fails the pointer stays null and the next
    // call tries again.
    if (SdlRenderer* renderer = current())
        return renderer;
    auto& shared = sharedRenderer();
    if (!shared)
        shared = create(SdlRendererConfig{});
    return shared.get();
}

// Only compares addresses and never dereferences the argument, so it may be called with a pointer
// to a destroyed renderer.
bool SdlRenderer::isAlive(const SdlRenderer* renderer)
{
    const auto& live = liveRenderers();
    return renderer && std::find(live.begin(), live.end(), renderer) != live.end();
}

void SdlRenderer::releaseShared()
{
    sharedRenderer().reset();
}

// ---- frame ------------------------------------------------------------------

void SdlRenderer::beginFrame(const Color4B& clearColor)
{
    // Only the frame's collection is emptied; captures that are open at this moment keep their
    // submissions.
    _clearColor = clearColor;
    _collections.front().clear();
}

// Vertices and indices are copied, so the caller may reuse its arrays at once. The texture is kept
// as a plain pointer and read when the collection is drawn, so it must live until then. Indices
// stay relative to this submission's first vertex and are rebased in drawCollection().
void SdlRenderer::addTriangles(float globalZ, Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                               int vertexCount, const uint16_t* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices)
        return;
    // The innermost open capture, or the frame when none is open.
    Collection& collection = _collections.back();
    Command command;
    command.z = globalZ;
    command.texture = texture;
    command.blend = blend;
    command.firstVertex = uint32_t(collection.vertices.size());
    command.vertexCount = uint32_t(vertexCount);
    command.firstIndex = uint32_t(collection.indices.size());
    command.indexCount = uint32_t(indexCount);
    collection.vertices.insert(collection.vertices.end(), vertices, vertices + vertexCount);
    collection.indices.insert(collection.indices.end(), indices, indices + indexCount);
    collection.commands.push_back(command);
}

void SdlRenderer::endFrame()
{
    SDL_SetRenderTarget(_renderer, _designTarget);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_renderer);
    // The clear above must come first, since drawCollection() draws over whatever the target
    // holds. Afterwards clear() empties the vectors but keeps their capacity for the next frame.
    drawCollection(_collections.front(), _designTarget, _config.designHeight);
    _collections.front().clear();
}

void SdlRenderer::present()
{
    if (_config.headless) {
        waitForGpu();
        return;
    }
    // A null target means the window itself, and null rectangles copy the whole target over the
    // whole window, so other aspect ratios stretch the picture.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _designTarget, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

void SdlRenderer::waitForGpu()
{
    // SDL queues draw calls itself, so they must be handed to GL before glFinish can wait for
    // them.
    SDL_RenderFlush(_renderer);
    if (_glFinish)
        _glFinish();
}

// Draws one collection in three passes: find the z order, resolve textures, then merge
// neighbouring commands into batches. It works in member scratch buffers to reuse their memory, so
// it must not be entered again while running. Statistics restart on each call, so lastStats()
// describes the last collection drawn, be it a frame or a capture.
void SdlRenderer::drawCollection(Collection& collection, SDL_Texture* target, int targetHeight)
{
    _stats = FrameStats{};
    const auto& commands = collection.commands;
    _stats.submissions = int(commands.size());

    std::vector<uint32_t>& order = _order;
    order.resize(commands.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts indices rather than commands, and only when needed. For z values 1, 0, 0 the order
    // becomes 1, 2, 0: the two equal ones keep their submission order.
    bool inOrder = std::is_sorted(commands.begin(), commands.end(),
                                  [](const Command& a, const Command& b) { return a.z < b.z; });
    if (!inOrder)
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return commands[a].z < commands[b].z; });

    // Uploads and placeholder pictures switch render targets, so they all happen before drawing.
    std::vector<SDL_Texture*>& textures = _resolved;
    // Separate from the texture pointer because a null pointer is ambiguous: a command without a
    // texture is drawn as plain coloured triangles, while one whose texture could not be made is
    // skipped.
    std::vector<char>& drawable = _drawable;
    textures.assign(commands.size(), nullptr);
    drawable.assign(commands.size(), 1);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].texture)
            continue;
        // Runs of the same texture are common in submission order, so the previous answer is
        // copied instead of searching the registry again.
        if (i > 0 && commands[i].texture == commands[i - 1].texture) {
            textures[i] = textures[i - 1];
            drawable[i] = drawable[i - 1];
            continue;
        }
        textures[i] = textureFor(commands[i].texture);
        drawable[i] = textures[i] != nullptr;
    }

    SDL_SetRenderTarget(_renderer, target);
    const float height = float(targetHeight);
    SDL_Texture* batchTexture = nullptr;
    BlendFunc batchBlend;
    bool batchOpen = false;
    for (uint32_t index : order) {
        const Command& command = commands[index];
        if (!drawable[index])
            continue;
        SDL_Texture* texture = textures[index];
        // Only neighbours in z order are merged, because regrouping further would change what
        // overlaps what. Textures A, A, B, A with one blend function therefore make three batches.
        if (batchOpen && (texture != batchTexture || command.blend != batchBlend))
            flushBatch(batchTexture, batchBlend);
        batchTexture = texture;
        batchBlend = command.blend;
        batchOpen = true;

        // Converts the submission's local indices to batch indices: with 4 vertices already in the
        // batch, local index 2 becomes 6. The vertices are flipped from y up to y down on the way,
        // so y = 700 in a target 768 high lands at 68.
        const int base = int(_batchVertices.size());
        const Vertex* source = collection.vertices.data() + command.firstVertex;
        for (uint32_t v = 0; v < command.vertexCount; ++v) {
            const Vertex& in = source[v];
            const Color4B& c = in.color;
            _batchVertices.push_back(SDL_Vertex{{in.x, height - in.y},
                                                {premultiply(c.r, c.a), premultiply(c.g, c.a), premultiply(c.b, c.a), c.a},
                                                {in.u, in.v}});
        }
        const uint16_t* indices = collection.indices.data() + command.firstIndex;
        for (uint32_t i = 0; i < command.indexCount; ++i) {
            // An index past the submission's own vertices would read another node's; drop it.
            uint32_t local = indices[i] < command.vertexCount ? indices[i] : 0;
            _batchIndices.push_back(base + int(local));
        }
        _stats.triangles += int(command.indexCount / 3);
    }
    // The loop flushes only on a change, so the last batch is still pending here; if nothing was
    // drawable, none was opened.
    if (batchOpen)
        flushBatch(batchTexture, batchBlend);
}

void SdlRenderer::flushBatch(SDL_Texture* texture, const BlendFunc& blend)
{
    if (_batchIndices.empty()) {
        _batchVertices.clear();
        return;
    }
    // SDL takes the blend mode from the texture for textured geometry and from the renderer's draw
    // state otherwise, so it has to be set in the matching place before each batch.
    SDL_BlendMode mode = sdlBlendMode(blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    SDL_RenderGeometry(_renderer, texture, _batchVertices.data(), int(_batchVertices.size()), _batchIndices.data(),
                       int(_batchIndices.size()));
    ++_stats.batches;
    // SDL_RenderGeometry has copied the data into SDL's queue, so the buffers can be emptied right
    // away, and the next batch's indices start from 0 again.
    _batchVertices.clear();
    _batchIndices.clear();
}

// ---- textures ---------------------------------------------------------------

SDL_Texture* SdlRenderer::textureFor(Texture2D* texture)
{
    auto& registry = textureRegistry();
    uintptr_t id = reinterpret_cast<uintptr_t>(texture->backendHandle);
    auto it = id ? registry.find(id) : registry.end();
    // The texture was last drawn by another renderer. A Texture2D has room for one handle, so that
    // copy is dropped and the texture moves to this renderer.
    if (it != registry.end() && it->second.owner != this) {
        SDL_DestroyTexture(it->second.texture);
        registry.erase(it);
        it = registry.end();
    }
    if (it != registry.end() && texture->backendVersion == texture->getVersion())
        return it->second.texture;

    SDL_Texture* existing = it != registry.end() ? it->second.texture : nullptr;
    SDL_Texture* made = texture->isPlaceholder() ? makePlaceholder(texture) : uploadPixels(texture, existing);
    // Covers both a replacement and a failure: when nothing could be made, the outdated texture is
    // destroyed too, and its entry is erased below.
    if (existing && made != existing)
        SDL_DestroyTexture(existing);
    if (it != registry.end())
        registry.erase(it);
    if (!made) {
        // Without a handle, the next draw that uses this texture tries again.
        texture->backendHandle = nullptr;
        return nullptr;
    }
    uintptr_t newId = g_nextTextureId++;
    registry[newId] = TextureEntry{this, made, texture->getPixelsWide(), texture->getPixelsHigh()};
    texture->backendHandle = reinterpret_cast<void*>(newId);
    texture->backendVersion = texture->getVersion();
    return made;
}

// Fills an SDL texture from the Texture2D's pixels, reusing the existing one when the size is the
// same. Returns null for an empty size or a buffer shorter than width x height x 4 bytes. It never
// destroys the existing texture itself; textureFor() does that when a different pointer comes
// back.
SDL_Texture* SdlRenderer::uploadPixels(Texture2D* texture, SDL_Texture* existing)
{
    int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const auto& pixels = texture->pixelsToUpload();
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height * 4)
        return nullptr;
    SDL_Texture* target = existing;
    if (target) {
        int w = 0, h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        if (w != width || h != height)
            target = nullptr;
    }
    if (!target) {
        target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!target) {
            logOnce("texture-upload:" + texture->getName(),
                    "cannot upload texture " + texture->getName() + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    }
    // Premultiplying happens in a copy, so the Texture2D's own pixels stay straight.
    _uploadBuffer.assign(pixels.begin(), pixels.begin() + std::ptrdiff_t(width) * height * 4);
    premultiplyPixels(_uploadBuffer);
    if (SDL_UpdateTexture(target, nullptr, _uploadBuffer.data(), width * 4) == 0)
        texture->pixelsUploaded();
    return target;
}

SDL_Texture* SdlRenderer::makePlaceholder(Texture2D* texture)
{
    return drawPlaceholderTexture(_renderer, placeholderFont(), texture->getName(), texture->getPixelsWide(),
                                  texture->getPixelsHigh());
}

// Only records the path; the font is opened when a placeholder next needs it. Placeholders already
// drawn keep their lettering until their texture is made again.
void SdlRenderer::setPlaceholderFont(const std::string& path)
{
    if (_font)
        TTF_CloseFont(static_cast<TTF_Font*>(_font));
    _font = nullptr;
    _fontLoaded = false;
    _fontPath = path;
}

void* SdlRenderer::placeholderFont()
{
    if (!_fontLoaded) {
        // Set before trying, so a font that cannot be opened is not tried again for every
        // placeholder; the null result then means boxes without names.
        _fontLoaded = true;
        if (_ttfInitialised && !_fontPath.empty())
            _font = TTF_OpenFont(_fontPath.c_str(), 18);
    }
    return _font;
}

// ---- pixels -----------------------------------------------------------------

RgbaImage SdlRenderer::readTexturePixels(SDL_Texture* texture, int width, int height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * height * 4);
    // SDL reads from the current render target, so the texture is bound for the read and the
    // previous target restored, which lets this run between other drawing. On failure the image
    // becomes empty, and the conversion below has nothing to loop over.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, texture);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(), width * 4) != 0) {
        log("SdlRenderer: cannot read pixels: %s", SDL_GetError());
        image = RgbaImage{};
    }
    unpremultiplyPixels(image.pixels);
    SDL_SetRenderTarget(_renderer, previous);
    return image;
}

RgbaImage SdlRenderer::readPixels()
{
    return readTexturePixels(_designTarget, _config.designWidth, _config.designHeight);
}

bool SdlRenderer::saveScreenshot(const std::string& path)
{
    return savePng(readPixels(), path);
}

// ---- render targets ---------------------------------------------------------

SdlRenderer::TargetId SdlRenderer::createTarget(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        log("SdlRenderer: cannot create a %dx%d target: %s", width, height, SDL_GetError());
        return 0;
    }
    // The target must be listed before clearTarget() can find it by id. Clearing is needed because
    // a new target texture's contents are undefined.
    TargetId id = g_nextTargetId++;
    _targets.emplace_back(id, Target{texture, width, height});
    clearTarget(id, Color4B(0, 0, 0, 0));
    return id;
}

void SdlRenderer::destroyTarget(TargetId target)
{
    auto it = std::find_if(_targets.begin(), _targets.end(), [&](const auto& t) { return t.first == target; });
    if (it == _targets.end())
        return;
    SDL_DestroyTexture(it->second.texture);
    _targets.erase(it);
}

void SdlRenderer::clearTarget(TargetId target, const Color4B& color)
{
    auto it = std::find_if(_targets.begin(), _targets.end(), [&](const auto& t) { return t.first == target; });
    if (it == _targets.end())
        return;
    // Restores the caller's target afterwards, so clearing a picture does not redirect drawing
    // already under way.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, it->second.texture);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
    SDL_SetRenderTarget(_renderer, previous);
}

void SdlRenderer::beginCapture()
{
    // Pushing a collection redirects addTriangles(), which writes to the last one. Two nested
    // captures make the stack three deep, and each endCapture() removes one.
    _collections.emplace_back();
}

void SdlRenderer::endCapture(TargetId target)
{
    if (_collections.size() < 2) {
        log("SdlRenderer: endCapture without beginCapture");
        return;
    }
    // Popped before the target is looked up, so the capture is closed and submissions return to
    // the enclosing collection even if the target no longer exists.
    Collection captured = std::move(_collections.back());
    _collections.pop_back();
    auto it = std::find_if(_targets.begin(), _targets.end(), [&](const auto& t) { return t.first == target; });
    if (it == _targets.end())
        return;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    drawCollection(captured, it->second.texture, it->second.height);
    // Hands the queued drawing to GL while the picture is still the bound target, then gives the
    // caller its own target back.
    SDL_RenderFlush(_renderer);
    SDL_SetRenderTarget(_renderer, previous);
}

RgbaImage SdlRenderer::readTarget(TargetId target)
{
    auto it = std::find_if(_targets.begin(), _targets.end(), [&](const auto& t) { return t.first == target; });
    if (it == _targets.end())
        return RgbaImage{};
    return readTexturePixels(it->second.texture, it->second.width, it->second.height);
}

// ---- facts ------------------------------------------------------------------

std::string SdlRenderer::rendererName() const
{
    SDL_RendererInfo info;
    if (!_renderer || SDL_GetRendererInfo(_renderer, &info) != 0)
        return "";
    return info.name;
}

std::string SdlRenderer::glRendererName() const
{
    using GetString = const unsigned char* (*)(unsigned int);
    // glGetString answers only while a GL context is current, as it is after open(); a missing
    // function or a null answer gives an empty name.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

} // namespace lumen

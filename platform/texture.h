// Textures and the texture cache.
//
// A texture knows its pixel size and, until the renderer has them, its RGBA8
// pixels. Loading an image that is missing or unreadable never fails: the
// texture becomes a placeholder of the size the placeholder table gives for
// that file name ("placeholders.tsv" in the asset folders; 64 x 64 when not
// listed), and the name is logged once. The renderer uploads pixels lazily
// and keeps its own handle in the texture.
//
// Pixels in memory: a texture whose pixels can be had again (an image file is
// read again, a label drawn again, a render texture read back) lets them go
// once the renderer holds them; reading them (getPixels) gets them back and
// keeps them from then on, for a reader that reads again. A texture made from
// bare pixels keeps them: nothing could give them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace lumen {

// Texture memory: how many textures, the bytes their copies on the GPU take
// (width * height * 4 each, an estimate: the driver may pad or keep more) and
// the bytes of pixels held in memory.
struct TextureMemory {
    std::size_t textures = 0;
    std::size_t gpuBytes = 0;
    std::size_t cpuBytes = 0;
};

class Texture2D : public Ref {
public:
    // Gives the pixels again (width * height * 4 bytes, as first given) once
    // they were let go.
    using PixelSource = std::function<std::vector<uint8_t>()>;

    // With a source, the pixels are let go once uploaded.
    static Texture2D* createWithPixels(const std::string& name, int width, int height, std::vector<uint8_t> rgba,
                                       PixelSource source = nullptr);
    static Texture2D* createPlaceholder(const std::string& name, int width, int height);
    // Decodes an encoded image (PNG, JPEG...) held in memory; null when the
    // bytes are not an image.
    static Texture2D* createWithImageData(const std::string& name, const std::vector<uint8_t>& bytes);
    ~Texture2D() override;

    const std::string& getName() const { return _name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool isPlaceholder() const { return _placeholder; }
    // RGBA8 rows top to bottom; empty for a placeholder. Pixels that were let
    // go are got again from their source, and kept from then on.
    const std::vector<uint8_t>& getPixels();
    // Whether the pixels are in memory now.
    bool holdsPixels() const { return !_pixels.empty(); }
    // New pixels; with a source they are let go again once uploaded.
    void setPixels(int width, int height, std::vector<uint8_t> rgba, PixelSource source = nullptr);
    // For the renderer: the pixels to upload (got again from the source when
    // let go, without keeping them), and the call once it holds them.
    const std::vector<uint8_t>& pixelsToUpload();
    void pixelsUploaded();
    // Bytes of pixels in memory, and the estimate of the renderer's copy.
    std::size_t cpuBytes() const { return _pixels.size(); }
    std::size_t gpuBytes() const;
    bool hasPremultipliedAlpha() const { return false; }
    // Bumped whenever the pixels change, so the renderer re-uploads.
    unsigned int getVersion() const { return _version; }

    // The renderer's handle and how to free it.
    void* backendHandle = nullptr;
    unsigned int backendVersion = 0;
    static void setBackendFree(std::function<void(void*)> freeHandle);
    // Whether a handle still names a texture the renderer holds (a renderer
    // that went away took its textures with it).
    static void setBackendAlive(std::function<bool(void*)> isAlive);

    // Every texture alive (the cache's, labels', pictures').
    static TextureMemory liveMemory();

private:
    Texture2D();
    void fetchPixels();

    std::string _name;
    int _width = 0, _height = 0;
    bool _placeholder = false;
    std::vector<uint8_t> _pixels;
    PixelSource _source;
    bool _keepPixels = false; // read back by someone: never let go again
    unsigned int _version = 1;
};

class TextureCache : public Ref {
public:
    TextureCache() = default;
    ~TextureCache() override;
    // The texture for an image file (found through FileUtils' search paths);
    // a placeholder when the file cannot be read. Never null for a non-empty name.
    Texture2D* addImage(const std::string& fileName);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& fileName);
    // Empties the cache; a later sprite reads the file again.
    void removeAllTextures();
    std::size_t count() const { return _textures.size(); }
    // The cached textures and the memory they take.
    TextureMemory memory() const;

    // The placeholder size for a file name, from the placeholder table.
    static Size placeholderSize(const std::string& fileName);
    // Reloads the placeholder table from the current search paths.
    static void reloadPlaceholderTable();

private:
    std::unordered_map<std::string, Texture2D*> _textures;
};

} // namespace lumen

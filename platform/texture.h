// Textures and the texture cache.
//
// A texture knows its pixel size and, once loaded, its RGBA8 pixels. Loading
// an image that is missing or unreadable never fails: the texture becomes a
// placeholder of the size the placeholder table gives for that file name
// ("placeholders.tsv" in the asset folders; 64 x 64 when not listed), and the
// name is logged once. The renderer uploads pixels lazily and keeps its own
// handle in the texture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace lumen {

class Texture2D : public Ref {
public:
    static Texture2D* createWithPixels(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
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
    // RGBA8 rows top to bottom; empty for a placeholder.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    bool hasPremultipliedAlpha() const { return false; }
    // Bumped whenever the pixels change, so the renderer re-uploads.
    unsigned int getVersion() const { return _version; }

    // The renderer's handle and how to free it.
    void* backendHandle = nullptr;
    unsigned int backendVersion = 0;
    static void setBackendFree(std::function<void(void*)> freeHandle);

private:
    Texture2D() = default;
    std::string _name;
    int _width = 0, _height = 0;
    bool _placeholder = false;
    std::vector<uint8_t> _pixels;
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

    // The placeholder size for a file name, from the placeholder table.
    static Size placeholderSize(const std::string& fileName);
    // Reloads the placeholder table from the current search paths.
    static void reloadPlaceholderTable();

private:
    std::unordered_map<std::string, Texture2D*> _textures;
};

} // namespace lumen

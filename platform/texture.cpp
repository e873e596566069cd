#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/image_size.h"
#include "platform/log.h"

namespace lumen {

namespace {

constexpr int kDefaultPlaceholderSide = 64;
const char* const kPlaceholderTableName = "placeholders.tsv";

std::function<void(void*)>& backendFree()
{
    static std::function<void(void*)> freeHandle;
    return freeHandle;
}

// RGBA8 rows top to bottom from any SDL surface; false when it cannot be converted.
bool surfaceToRgba(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& rgba)
{
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted)
        return false;
    width = converted->w;
    height = converted->h;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    SDL_LockSurface(converted);
    const auto* src = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + std::size_t(y) * std::size_t(width) * 4, src + std::size_t(y) * converted->pitch,
                    std::size_t(width) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

bool decodeSurface(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (!surface)
        return false;
    bool ok = surfaceToRgba(surface, width, height, rgba);
    SDL_FreeSurface(surface);
    return ok && width > 0 && height > 0;
}

std::string baseName(const std::string& path)
{
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The placeholder table, merged from every search path (the first path that
// lists a name wins). Reloaded when the search paths change.
struct PlaceholderTable {
    std::unordered_map<std::string, Size> sizes;
    std::vector<std::string> loadedFrom;
    bool loaded = false;

    void parse(const std::string& text)
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string name, width, height;
            if (!std::getline(fields, name, '\t') || !std::getline(fields, width, '\t') ||
                !std::getline(fields, height, '\t'))
                continue;
            char* end = nullptr;
            float w = std::strtof(width.c_str(), &end);
            float h = std::strtof(height.c_str(), &end);
            if (name.empty() || !(w > 0) || !(h > 0))
                continue;
            if (!imageSizeAllowed(static_cast<long long>(std::min(w, 1e9f)), static_cast<long long>(std::min(h, 1e9f)))) {
                logOnce("placeholder-size:" + name, "Placeholder size of \"" + name + "\" beyond " +
                                                       std::to_string(kMaxImageSide) + " a side: 64x64");
                continue;
            }
            sizes.emplace(name, Size(w, h));
        }
    }

    void load()
    {
        sizes.clear();
        auto* files = FileUtils::getInstance();
        loadedFrom = files->getSearchPaths();
        for (const auto& dir : loadedFrom) {
            std::ifstream in(dir + kPlaceholderTableName, std::ios::binary);
            if (!in)
                continue;
            std::stringstream text;
            text << in.rdbuf();
            parse(text.str());
        }
        if (loadedFrom.empty()) {
            std::string path = files->fullPathForFilename(kPlaceholderTableName);
            if (!path.empty())
                parse(files->getStringFromFile(path));
        }
        loaded = true;
    }

    const Size* find(const std::string& fileName)
    {
        if (!loaded || loadedFrom != FileUtils::getInstance()->getSearchPaths())
            load();
        auto it = sizes.find(fileName);
        if (it == sizes.end())
            it = sizes.find(baseName(fileName));
        return it == sizes.end() ? nullptr : &it->second;
    }
};

PlaceholderTable& placeholderTable()
{
    static PlaceholderTable table;
    return table;
}

Texture2D* placeholderFor(const std::string& fileName, const char* why)
{
    Size size = TextureCache::placeholderSize(fileName);
    logOnce("image:" + fileName, std::string(why) + " image \"" + fileName + "\": placeholder " +
                                     std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    return Texture2D::createPlaceholder(fileName, int(size.width), int(size.height));
}

// Decodes encoded image bytes unless their header claims more than the
// engine holds; `tooLarge` says which refusal it was.
bool decodeBytes(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                 bool& tooLarge)
{
    tooLarge = false;
    long long claimedWidth = 0, claimedHeight = 0;
    if (readImageSize(bytes.data(), bytes.size(), claimedWidth, claimedHeight) &&
        !imageSizeAllowed(claimedWidth, claimedHeight)) {
        tooLarge = true;
        return false;
    }
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream || !decodeSurface(IMG_Load_RW(stream, 1), width, height, rgba))
        return false;
    if (!imageSizeAllowed(width, height)) { // a format whose header we do not read
        tooLarge = true;
        rgba.clear();
        return false;
    }
    return true;
}

// Reads an image file into a texture; a placeholder when missing, unreadable
// or too large.
Texture2D* loadImage(const std::string& fileName)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty())
        return placeholderFor(fileName, "Missing");
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool tooLarge = false;
    if (!decodeBytes(FileUtils::getInstance()->getDataFromFile(path), width, height, rgba, tooLarge))
        return placeholderFor(fileName, tooLarge ? "Too large (over 8192 a side or 64 megapixels)" : "Unreadable");
    return Texture2D::createWithPixels(fileName, width, height, std::move(rgba));
}

} // namespace

// ---- Texture2D --------------------------------------------------------------

Texture2D* Texture2D::createWithPixels(const std::string& name, int width, int height, std::vector<uint8_t> rgba)
{
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return nullptr;
    texture->_name = name;
    texture->setPixels(width, height, std::move(rgba));
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createPlaceholder(const std::string& name, int width, int height)
{
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return nullptr;
    texture->_name = name;
    texture->_width = width > 0 ? width : 0;
    texture->_height = height > 0 ? height : 0;
    texture->_placeholder = true;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImageData(const std::string& name, const std::vector<uint8_t>& bytes)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool tooLarge = false;
    if (!decodeBytes(bytes, width, height, rgba, tooLarge)) {
        if (tooLarge)
            logOnce("image:" + name, "Too large image \"" + name + "\" (over 8192 a side or 64 megapixels)");
        return nullptr;
    }
    return createWithPixels(name, width, height, std::move(rgba));
}

Texture2D::~Texture2D()
{
    if (backendHandle && backendFree())
        backendFree()(backendHandle);
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba)
{
    std::size_t expected = std::size_t(width > 0 ? width : 0) * std::size_t(height > 0 ? height : 0) * 4;
    if (rgba.size() != expected) {
        log("Texture \"%s\": %zu bytes given for %dx%d, kept as a placeholder", _name.c_str(), rgba.size(), width,
            height);
        rgba.clear();
        _placeholder = true;
    } else {
        _placeholder = false;
    }
    _width = width > 0 ? width : 0;
    _height = height > 0 ? height : 0;
    _pixels = std::move(rgba);
    ++_version;
}

void Texture2D::setBackendFree(std::function<void(void*)> freeHandle) { backendFree() = std::move(freeHandle); }

// ---- TextureCache -----------------------------------------------------------

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    if (Texture2D* cached = getTextureForKey(fileName))
        return cached;
    Texture2D* texture = loadImage(fileName);
    if (texture)
        addTexture(fileName, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const
{
    auto it = _textures.find(fileName);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture)
{
    if (!texture)
        return;
    texture->retain();
    auto [it, inserted] = _textures.emplace(key, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName)
{
    auto it = _textures.find(fileName);
    if (it == _textures.end())
        return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeAllTextures()
{
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& entry : textures)
        entry.second->release();
}

Size TextureCache::placeholderSize(const std::string& fileName)
{
    if (const Size* size = placeholderTable().find(fileName))
        return *size;
    return Size(kDefaultPlaceholderSide, kDefaultPlaceholderSide);
}

void TextureCache::reloadPlaceholderTable() { placeholderTable().load(); }

} // namespace lumen

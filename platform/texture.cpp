/*
 * Turns encoded images or bare RGBA8 bytes into textures and caches them by name, putting a sized
 * placeholder where a file gives no usable image. On a cache miss, addImage goes through loadImage
 * and decodeBytes to createWithPixels, which also stores a closure that can decode the file again.
 * A renderer calls pixelsToUpload and then pixelsUploaded, which drops the pixels in memory if
 * such a closure exists; getPixels brings them back and pins them. The backend hooks, the set of
 * live textures and the placeholder table are shared by the whole process and have no lock.
 */
#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "platform/files.h"
#include "platform/image_size.h"
#include "platform/log.h"

namespace lumen {

namespace {

constexpr int kDefaultPlaceholderSide = 64;
const char* const kPlaceholderTableName = "placeholders.tsv";

// Built on first call, so a hook can be set even during static initialisation. It is empty until
// then, and callers test it before calling.
std::function<void(void*)>& backendFree()
{
    static std::function<void(void*)> freeHandle;
    return freeHandle;
}

std::function<bool(void*)>& backendAlive()
{
    static std::function<bool(void*)> isAlive;
    return isAlive;
}

// Never destroyed: textures may be released after other statics at exit.
std::unordered_set<const Texture2D*>& liveTextures()
{
    static auto* textures = new std::unordered_set<const Texture2D*>();
    return *textures;
}

void addUp(TextureMemory& memory, const Texture2D& texture)
{
    ++memory.textures;
    memory.gpuBytes += texture.gpuBytes();
    memory.cpuBytes += texture.cpuBytes();
}

// RGBA8 rows top to bottom from any SDL surface; false when it cannot be converted.
bool surfaceToRgba(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& rgba)
{
    // RGBA32 names a byte order, not a packed integer: the bytes lie in memory as R, G, B, A on
    // little and big endian machines alike.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted)
        return false;
    width = converted->w;
    height = converted->h;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    SDL_LockSurface(converted);
    const auto* src = static_cast<const uint8_t*>(converted->pixels);
    // Row by row, because SDL may pad each row: the source advances by pitch, the tight target by
    // width * 4. At 3 pixels wide, row 2 starts at byte 24 of the target, whatever the pitch.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + std::size_t(y) * std::size_t(width) * 4, src + std::size_t(y) * converted->pitch,
                    std::size_t(width) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

// Takes over the surface and frees it whether or not the conversion worked. A null surface, as a
// failed image load returns, is simply a failure.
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
    // The search paths as they were at the last load; find compares them with the current ones to
    // notice a change.
    std::vector<std::string> loadedFrom;
    // Needed beside loadedFrom: with no search paths at all, the empty lists would match and the
    // first load would never happen.
    bool loaded = false;

    // Reads rows of name, width and height split by tabs, and ignores further columns. Blank
    // lines, # lines and rows with too few fields are skipped, so one bad row does not cost the
    // rest.
    void parse(const std::string& text)
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // The table is opened in binary mode, so CRLF line ends leave a carriage return here.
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
            // Text that is not a number parses as 0 and drops out here, as a heading row would.
            // Writing !(w > 0) rather than w <= 0 also catches NaN.
            if (name.empty() || !(w > 0) || !(h > 0))
                continue;
            // Capped at 1e9 first, because converting an infinite or huge float to long long is
            // undefined.
            if (!imageSizeAllowed(static_cast<long long>(std::min(w, 1e9f)), static_cast<long long>(std::min(h, 1e9f)))) {
                logOnce("placeholder-size:" + name, "Placeholder size of \"" + name + "\" beyond " +
                                                       std::to_string(kMaxImageSide) + " a side: 64x64");
                continue;
            }
            // emplace leaves an existing entry alone, so the first row for a name also wins within
            // one table.
            sizes.emplace(name, Size(w, h));
        }
    }

    void load()
    {
        sizes.clear();
        auto* files = FileUtils::getInstance();
        loadedFrom = files->getSearchPaths();
        for (const auto& dir : loadedFrom) {
            // The path and the name are joined as they stand, so a non-empty search path must end
            // in its own separator.
            std::ifstream in(dir + kPlaceholderTableName, std::ios::binary);
            if (!in)
                continue;
            std::stringstream text;
            text << in.rdbuf();
            parse(text.str());
        }
        // With no search paths to walk, the general file lookup may still find one table.
        if (loadedFrom.empty()) {
            std::string path = files->fullPathForFilename(kPlaceholderTableName);
            if (!path.empty())
                parse(files->getStringFromFile(path));
        }
        loaded = true;
    }

    // Tries the name as given, then its last part: "ui/hero.png" first, then "hero.png", so an
    // exact path beats a bare name. The pointer leads into the map and holds only until the next
    // load.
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
    // Checked before decoding, so a small file that claims huge dimensions never gets its pixels
    // allocated. An unreadable header is no refusal; the decoded size is checked below.
    if (readImageSize(bytes.data(), bytes.size(), claimedWidth, claimedHeight) &&
        !imageSizeAllowed(claimedWidth, claimedHeight)) {
        tooLarge = true;
        return false;
    }
    // SDL takes the length as an int, so a longer buffer could not be described to it.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return false;
    // The stream reads the caller's bytes in place, without a copy. The 1 passed to IMG_Load_RW
    // makes it close the stream, on failure too.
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
    // The closure holds the resolved path, not the file name, so a later change of search paths
    // cannot switch this texture to another file.
    return Texture2D::createWithPixels(fileName, width, height, std::move(rgba), [path] {
        int w = 0, h = 0;
        std::vector<uint8_t> again;
        bool ignored = false;
        decodeBytes(FileUtils::getInstance()->getDataFromFile(path), w, h, again, ignored);
        return again;
    });
}

} // namespace

// ---- Texture2D --------------------------------------------------------------

Texture2D::Texture2D() { liveTextures().insert(this); }

// The result is autoreleased: a caller that wants to keep it must retain it. A wrong byte count
// gives a placeholder, not null.
Texture2D* Texture2D::createWithPixels(const std::string& name, int width, int height, std::vector<uint8_t> rgba,
                                       PixelSource source)
{
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return nullptr;
    texture->_name = name;
    texture->setPixels(width, height, std::move(rgba), std::move(source));
    texture->autorelease();
    return texture;
}

// Has neither pixels nor a source, so fetchPixels leaves it empty. Negative sides become 0.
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
        // Only a refusal for size is logged; for other failures the null result is the sole sign,
        // and no placeholder is made.
        if (tooLarge)
            logOnce("image:" + name, "Too large image \"" + name + "\" (over 8192 a side or 64 megapixels)");
        return nullptr;
    }
    // The encoded bytes are far smaller than the pixels: keep them instead.
    auto encoded = std::make_shared<const std::vector<uint8_t>>(bytes);
    // The closure shares the encoded bytes by pointer, so copying the std::function does not copy
    // them.
    return createWithPixels(name, width, height, std::move(rgba), [encoded] {
        int w = 0, h = 0;
        std::vector<uint8_t> again;
        bool ignored = false;
        decodeBytes(*encoded, w, h, again, ignored);
        return again;
    });
}

Texture2D::~Texture2D()
{
    liveTextures().erase(this);
    if (backendHandle && backendFree())
        backendFree()(backendHandle);
}

// The byte count must match exactly: 4 x 2 pixels need 32 bytes. On a mismatch the size is kept
// but pixels and source are dropped. The version goes up either way, so the renderer notices both
// outcomes.
void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba, PixelSource source)
{
    std::size_t expected = std::size_t(width > 0 ? width : 0) * std::size_t(height > 0 ? height : 0) * 4;
    if (rgba.size() != expected) {
        log("Texture \"%s\": %zu bytes given for %dx%d, kept as a placeholder", _name.c_str(), rgba.size(), width,
            height);
        rgba.clear();
        source = nullptr;
        _placeholder = true;
    } else {
        _placeholder = false;
    }
    _width = width > 0 ? width : 0;
    _height = height > 0 ? height : 0;
    _pixels = std::move(rgba);
    _source = std::move(source);
    ++_version;
}

// The pixels again from the source; transparent (logged once) when it no
// longer gives pixels of the texture's size (a file changed or went away).
void Texture2D::fetchPixels()
{
    // Nothing to fetch for a placeholder, for pixels still held, or without a source.
    if (_placeholder || !_pixels.empty() || !_source)
        return;
    std::vector<uint8_t> again = _source();
    const std::size_t expected = std::size_t(_width) * std::size_t(_height) * 4;
    if (again.size() != expected) {
        logOnce("texture-again:" + _name, "Texture \"" + _name + "\": its pixels could not be had again; drawn clear");
        again.assign(expected, 0);
    }
    // The version stays as it is: these stand for pixels already counted, and raising it would
    // cause another upload.
    _pixels = std::move(again);
}

// Pins the pixels, so pixelsUploaded no longer drops them and the returned contents last until
// setPixels.
const std::vector<uint8_t>& Texture2D::getPixels()
{
    fetchPixels();
    _keepPixels = true;
    return _pixels;
}

const std::vector<uint8_t>& Texture2D::pixelsToUpload()
{
    fetchPixels();
    return _pixels;
}

void Texture2D::pixelsUploaded()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (_source && !_keepPixels)
        std::vector<uint8_t>().swap(_pixels);
}

// Zero without a handle, or when the alive hook disowns it. With no hook set, a handle counts as
// live. A live 256 x 128 texture gives 131072.
std::size_t Texture2D::gpuBytes() const
{
    if (!backendHandle || (backendAlive() && !backendAlive()(backendHandle)))
        return 0;
    return std::size_t(_width) * std::size_t(_height) * 4;
}

void Texture2D::setBackendFree(std::function<void(void*)> freeHandle) { backendFree() = std::move(freeHandle); }

void Texture2D::setBackendAlive(std::function<bool(void*)> isAlive) { backendAlive() = std::move(isAlive); }

TextureMemory Texture2D::liveMemory()
{
    TextureMemory memory;
    for (const Texture2D* texture : liveTextures())
        addUp(memory, *texture);
    return memory;
}

// ---- TextureCache -----------------------------------------------------------

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    if (Texture2D* cached = getTextureForKey(fileName))
        return cached;
    // A placeholder is cached like a real image, so a missing file is not looked for again until
    // its entry is removed.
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
    // Retained before the old entry is released: adding the same texture again under its key could
    // otherwise free it in between.
    texture->retain();
    auto [it, inserted] = _textures.emplace(key, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

TextureMemory TextureCache::memory() const
{
    std::unordered_set<const Texture2D*> counted;
    TextureMemory memory;
    // One texture may sit under several keys; the set makes it count once.
    for (const auto& entry : _textures)
        if (counted.insert(entry.second).second)
            addUp(memory, *entry.second);
    return memory;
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
    // The map is emptied before the releases, so code run by a texture's destruction finds no
    // dying entries. The clear() is there because a moved-from map has no guaranteed content.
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

// Reads the table even if the search paths are unchanged, which find would not do after an edit to
// the file. Existing placeholders keep their size.
void TextureCache::reloadPlaceholderTable() { placeholderTable().load(); }

} // namespace lumen

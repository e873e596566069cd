#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/log.h"

namespace lumen {

namespace {

std::string temporaryPathBeside(const std::string& path)
{
    static unsigned counter = 0;
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool syncFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb+");
    if (!f)
        return false;
    bool ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    std::fclose(f);
    return ok;
}

} // namespace

bool savePng(const RgbaImage& image, const std::string& path)
{
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4) {
        log("savePng: no picture to write to %s", path.c_str());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        log("savePng: %s", SDL_GetError());
        return false;
    }
    std::string temporary = temporaryPathBeside(path);
    bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written || !syncFile(temporary)) {
        log("savePng: cannot write %s: %s", temporary.c_str(), IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        log("savePng: cannot replace %s: %s", path.c_str(), error.message().c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

RgbaImage loadImage(const std::string& path)
{
    RgbaImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(std::size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        std::copy(row, row + std::size_t(rgba->w) * 4, image.at(0, y));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

int maxChannelDifference(const RgbaImage& a, const RgbaImage& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return worst;
}

long countDifferentPixels(const RgbaImage& a, const RgbaImage& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return long(std::max(a.pixels.size(), b.pixels.size()) / 4) + 1;
    long count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace lumen

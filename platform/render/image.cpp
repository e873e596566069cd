/*
 * Moves RGBA pictures between memory and disk through SDL surfaces, and compares two of them
 * channel by channel. A save clears abandoned temporaries, writes and syncs a new one, and only
 * then renames it over the target, so each failure before the rename leaves the old picture in
 * place. Loading converts whatever was decoded to one byte order and strips row padding, which
 * lets the comparisons walk the pixel vectors directly.
 */
#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"

namespace lumen {

namespace {

std::string temporaryPathBeside(const std::string& path)
{
    static unsigned counter = 0;
    // The PID separates processes and the counter separates saves within one;
    // removeLeftoverTemporaries parses this same format, so the two must change together.
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool syncFile(const std::string& path)
{
    // Opens for update without truncating, as the PNG is already in the file.
    FILE* f = std::fopen(path.c_str(), "rb+");
    if (!f)
        return false;
    bool ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // fclose stands first so the file is closed even when the flush or sync failed.
    return std::fclose(f) == 0 && ok;
}

// The temporaries of earlier saves of `path` whose writer is gone (killed between
// write and rename): "NAME.tmp-PID-N" with no process PID, or this process's own.
void removeLeftoverTemporaries(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code error;
    // A directory that cannot be read just ends the loop: cleanup is optional and does not stop
    // the save.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        // Accepts only digits, a dash and digits. For "a.png.tmp-123-4" the rest is "123-4" and
        // the dash is at 3. At most nine PID digits are allowed, so the number fits a 32-bit
        // pid_t.
        if (dash == 0 || dash == std::string::npos || dash > 9 ||
            rest.find_first_not_of("0123456789", 0) != dash ||
            rest.find_first_not_of("0123456789", dash + 1) != std::string::npos || dash + 1 == rest.size())
            continue;
        const pid_t writer = pid_t(std::atol(rest.substr(0, dash).c_str()));
        // Signal 0 only tests whether the process exists. Failure with another error, such as
        // EPERM, means it is still there, so its file stays. Files with our own PID count as
        // leftovers because this runs before the current save creates its temporary.
        if (writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace

bool savePng(const RgbaImage& image, const std::string& path)
{
    // The surface below reads width * height * 4 bytes straight from the vector, so the size must
    // match exactly: 2 x 3 pixels need 24 bytes.
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4) {
        log("savePng: no picture to write to %s", path.c_str());
        return false;
    }
    // Nothing but a regular file is replaced: a device node or a FIFO at the path stays.
    std::string why;
    if (!isOutputPath(path, &why)) {
        log("savePng: %s refused: %s", path.c_str(), why.c_str());
        return false;
    }
    const std::string target = outputTarget(path);
    removeLeftoverTemporaries(target);
    // The surface borrows the pixels without copying them, so the image must outlive it. ABGR8888
    // names a packed integer, which on a little-endian machine lies in memory as R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        log("savePng: %s", SDL_GetError());
        return false;
    }
    std::string temporary = temporaryPathBeside(target);
    bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (!written || !syncFile(temporary)) {
        log("savePng: cannot write %s: %s", temporary.c_str(), IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        log("savePng: cannot replace %s: %s", target.c_str(), error.message().c_str());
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
        // SDL may pad rows, so the pitch can exceed width * 4 and rows are copied one at a time.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        std::copy(row, row + std::size_t(rgba->w) * 4, image.at(0, y));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

int maxChannelDifference(const RgbaImage& a, const RgbaImage& b)
{
    // Two bytes differ by at most 255, so 256 cannot be mistaken for a real result.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return worst;
}

long countDifferentPixels(const RgbaImage& a, const RgbaImage& b, int tolerance)
{
    // Sizes that differ give one more than the larger picture's pixel count: 2 x 2 against 3 x 3
    // returns 10.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return long(std::max(a.pixels.size(), b.pixels.size()) / 4) + 1;
    long count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance) {
                ++count;
                // A pixel counts once, however many of its channels differ.
                break;
            }
        }
    }
    return count;
}

} // namespace lumen

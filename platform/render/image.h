// RGBA8 pictures in memory and as PNG files (with alpha).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumen {

// Pixels as R, G, B, A bytes, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted from the top row.
    const uint8_t* at(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 4; }
    uint8_t* at(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
};

// Writes the image as an 8-bit RGBA PNG, replacing `path` atomically: the
// picture goes to a temporary file beside it which is then renamed over it,
// so a reader sees the old file or the whole new one. False (logged) on
// failure; an earlier file is then untouched.
bool savePng(const RgbaImage& image, const std::string& path);

// Reads any image SDL_image can decode into RGBA8; an empty image on failure.
RgbaImage loadImage(const std::string& path);

// The largest difference of any channel between two images of the same size;
// 256 when the sizes differ. Used to compare renders with stored pictures.
int maxChannelDifference(const RgbaImage& a, const RgbaImage& b);
// Number of pixels where some channel differs by more than `tolerance`.
long countDifferentPixels(const RgbaImage& a, const RgbaImage& b, int tolerance);

} // namespace lumen

// An encoded image's pixel size read from its header, so that an image too
// large to hold is refused before anything decodes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumen {

// The largest image the engine decodes: 8192 pixels on a side, 64 megapixels.
constexpr long long kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 8192LL * 8192LL;

// Whether a picture of that size may be decoded (or made as a placeholder).
inline bool imageSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// The width and height a PNG, JPEG, GIF, BMP, WebP or TIFF header gives;
// false when the format is another or the header is cut short.
bool readImageSize(const uint8_t* data, std::size_t size, long long& width, long long& height);

} // namespace lumen

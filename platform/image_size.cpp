/*
 * Finds an image's pixel size by trying one header reader per format on a view of the encoded
 * bytes. Each reader checks its signature first, then confirms with has that the size fields are
 * present before be or le fetches them. No pixels are decoded. The sizes are passed on as the
 * header states them, so zero or huge values are left for the caller to judge, for instance with
 * imageSizeAllowed.
 */
#include "platform/image_size.h"

#include <cstring>
#include <initializer_list>

namespace lumen {

namespace {

struct Bytes {
    const uint8_t* data;
    std::size_t size;

    // Written as a subtraction so that at + n cannot overflow; at <= size has to come first or
    // size - at would wrap. With size 10, at 8 allows n 2 but not 3.
    bool has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    // strlen stops at a zero byte, which is why tiff compares its signatures with memcmp.
    bool matches(std::size_t at, const char* text) const
    {
        std::size_t n = std::strlen(text);
        return has(at, n) && std::memcmp(data + at, text, n) == 0;
    }
    // Does no bounds check, so call has first; n may be at most 4. The bytes 01 02 give 258 here
    // and 513 from le.
    uint32_t be(std::size_t at, int n) const
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | data[at + i];
        return v;
    }
    uint32_t le(std::size_t at, int n) const
    {
        uint32_t v = 0;
        for (int i = n; i-- > 0;)
            v = (v << 8) | data[at + i];
        return v;
    }
};

bool png(const Bytes& b, long long& w, long long& h)
{
    if (!b.matches(0, "\x89PNG\r\n\x1a\n") || !b.matches(12, "IHDR") || !b.has(16, 8))
        return false;
    w = b.be(16, 4);
    h = b.be(20, 4);
    return true;
}

bool gif(const Bytes& b, long long& w, long long& h)
{
    if ((!b.matches(0, "GIF87a") && !b.matches(0, "GIF89a")) || !b.has(6, 4))
        return false;
    w = b.le(6, 2);
    h = b.le(8, 2);
    return true;
}

bool bmp(const Bytes& b, long long& w, long long& h)
{
    if (!b.matches(0, "BM") || !b.has(14, 4))
        return false;
    // The 12-byte header stores unsigned 16-bit sizes; the longer ones store signed 32-bit sizes.
    if (b.le(14, 4) == 12) {
        if (!b.has(18, 4))
            return false;
        w = b.le(18, 2);
        h = b.le(20, 2);
        return true;
    }
    if (!b.has(18, 8))
        return false;
    // The cast restores the sign before widening, and negating in long long works even for the
    // smallest 32-bit value.
    w = static_cast<int32_t>(b.le(18, 4));
    h = static_cast<int32_t>(b.le(22, 4));
    if (w < 0)
        w = -w;
    if (h < 0)
        h = -h; // rows top to bottom
    return true;
}

bool jpeg(const Bytes& b, long long& w, long long& h)
{
    if (!b.has(0, 3) || b.data[0] != 0xFF || b.data[1] != 0xD8)
        return false;
    std::size_t at = 2;
    while (b.has(at, 2)) {
        if (b.data[at] != 0xFF)
            return false;
        const uint8_t marker = b.data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (!b.has(at + 2, 2))
            return false;
        const std::size_t length = b.be(at + 2, 2);
        // C4, C8 and CC fall inside the frame range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!b.has(at + 5, 4))
                return false;
            h = b.be(at + 5, 2);
            w = b.be(at + 7, 2);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return false; // image data before any frame header
        // The length includes its own two bytes but not the marker's: a segment at 2 with length
        // 16 is followed by one at 20.
        at += 2 + length;
    }
    return false;
}

bool webp(const Bytes& b, long long& w, long long& h)
{
    if (!b.matches(0, "RIFF") || !b.matches(8, "WEBP"))
        return false;
    if (b.matches(12, "VP8 ") && b.has(26, 4)) {
        w = b.le(26, 2) & 0x3FFF;
        h = b.le(28, 2) & 0x3FFF;
        return true;
    }
    if (b.matches(12, "VP8L") && b.has(21, 4)) {
        // Both sizes are stored minus one in 14 bits each, so all-zero bits mean 1 x 1.
        const uint32_t bits = b.le(21, 4);
        w = (bits & 0x3FFF) + 1;
        h = ((bits >> 14) & 0x3FFF) + 1;
        return true;
    }
    if (b.matches(12, "VP8X") && b.has(24, 6)) {
        w = b.le(24, 3) + 1LL;
        h = b.le(27, 3) + 1LL;
        return true;
    }
    return false;
}

bool tiff(const Bytes& b, long long& w, long long& h)
{
    const bool little = b.has(0, 4) && std::memcmp(b.data, "II*\0", 4) == 0;
    const bool big = b.has(0, 4) && std::memcmp(b.data, "MM\0*", 4) == 0;
    if (!little && !big)
        return false;
    auto get = [&](std::size_t at, int n) { return little ? b.le(at, n) : b.be(at, n); };
    if (!b.has(4, 4))
        return false;
    const std::size_t ifd = get(4, 4);
    if (!b.has(ifd, 2))
        return false;
    const std::size_t entries = get(ifd, 2);
    // -1 marks a tag not seen yet; both must turn up for success.
    w = h = -1;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (!b.has(entry, 12))
            return false;
        const uint32_t tag = get(entry, 2), type = get(entry + 2, 2);
        // A 16-bit value fills the first half of its four-byte field. Big-endian 00 64 00 00 is
        // 100, but read as four bytes it would be 6553600.
        const long long value = type == 3 ? get(entry + 8, 2) : get(entry + 8, 4);
        if (tag == 256)
            w = value;
        else if (tag == 257)
            h = value;
    }
    return w >= 0 && h >= 0;
}

} // namespace

bool readImageSize(const uint8_t* data, std::size_t size, long long& width, long long& height)
{
    if (!data)
        return false;
    const Bytes b{data, size};
    // Use width and height only after true: a failed attempt may have changed them, as tiff does
    // when it sets both to -1.
    for (auto reader : {png, jpeg, gif, bmp, webp, tiff})
        if (reader(b, width, height))
            return true;
    return false;
}

} // namespace lumen

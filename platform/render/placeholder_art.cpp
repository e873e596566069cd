#include "platform/render/placeholder_art.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumen {

namespace {

uint32_t fnv1a(const std::string& text)
{
    uint32_t hash = 2166136261u;
    // Reading bytes as unsigned keeps UTF-8 bytes above 127 from being sign-extended, which would
    // change the hash. The multiplication wraps modulo 2^32.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

Color4B fromHsv(float hueDegrees, float saturation, float value, uint8_t alpha)
{
    // c is the spread between the strongest and weakest channel, x the middle channel's share, and
    // m below lifts all three to the wanted value. Hue 90 with saturation 0.45 and value 0.8 gives
    // c = 0.36, x = 0.18 and m = 0.44, so the bytes are 158, 204, 112.
    float c = value * saturation;
    float h = std::fmod(hueDegrees, 360.0f) / 60.0f;
    float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    float m = value - c;
    auto byte = [m](float v) { return uint8_t(std::lround((v + m) * 255)); };
    return Color4B(byte(r), byte(g), byte(b), alpha);
}

void drawName(SDL_Renderer* renderer, TTF_Font* font, const std::string& name, int width, int height)
{
    const int margin = 4;
    // Boxes of 12 pixels or less on either side stay unlabelled, as the margins would leave at
    // most 4 pixels for text.
    if (!font || name.empty() || width <= 2 * margin + 4 || height <= 2 * margin + 4)
        return;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{25, 25, 25, 255});
    if (!text)
        return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    if (texture) {
        float room = float(width - 2 * margin), roomHigh = float(height - 2 * margin);
        // One factor for both axes keeps the letters' proportions. A 184-pixel text in a 100-pixel
        // box has room for 92 and is halved, if the height allows; short names grow by at most
        // 1.5.
        float scale = std::min({room / text->w, roomHigh / text->h, 1.5f});
        SDL_FRect place{0, 0, text->w * scale, text->h * scale};
        place.x = (width - place.w) / 2;
        place.y = (height - place.h) / 2;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderCopyF(renderer, texture, nullptr, &place);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(text);
}

} // namespace

Color4B placeholderColor(const std::string& name)
{
    uint32_t hash = fnv1a(name);
    float hue = float(hash % 360);
    // Bits 9 to 12 of the hash vary the brightness from 0.78 to 0.93, so names sharing a hue can
    // still differ.
    float value = 0.78f + float((hash >> 9) % 16) / 100.0f;
    return fromHsv(hue, 0.45f, value, 220);
}

SDL_Texture* drawPlaceholderTexture(SDL_Renderer* renderer, void* font, const std::string& name, int width,
                                    int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, texture);

    // The renderer draws premultiplied colour; text blended on top stays premultiplied.
    Color4B fill = placeholderColor(name);
    // Adding 127 rounds to nearest: 200 at alpha 220 becomes 44127 / 255 = 173.
    auto pm = [&](uint8_t c) { return uint8_t((unsigned(c) * fill.a + 127) / 255); };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, pm(fill.r), pm(fill.g), pm(fill.b), fill.a);
    SDL_RenderClear(renderer);

    // A twenty-fourth of the shorter side, held within 1..4: 64 pixels give 2, 200 give 4.
    int border = std::clamp(std::min(width, height) / 24, 1, 4);
    // The border is opaque, so its halved colour needs no premultiplying.
    SDL_SetRenderDrawColor(renderer, uint8_t(fill.r / 2), uint8_t(fill.g / 2), uint8_t(fill.b / 2), 255);
    SDL_Rect edges[4] = {{0, 0, width, border},
                         {0, height - border, width, border},
                         {0, 0, border, height},
                         {width - border, 0, border, height}};
    SDL_RenderFillRects(renderer, edges, 4);

    drawName(renderer, static_cast<TTF_Font*>(font), name, width, height);

    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace lumen

// How a missing image looks: a box of the placeholder size in a colour
// derived from the file name, with a darker border and the name written on it.
#pragma once

#include <string>

#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace lumen {

// The box colour for a file name: stable across runs, different names
// mostly different colours. Alpha 220 so what lies beneath shows a little.
Color4B placeholderColor(const std::string& name);

// A new RGBA target texture (premultiplied colour) of width x height holding the placeholder
// picture; `font` (a TTF_Font*, may be null) writes the name. Leaves the
// renderer's target as it found it. Null on failure.
SDL_Texture* drawPlaceholderTexture(SDL_Renderer* renderer, void* font, const std::string& name, int width,
                                    int height);

} // namespace lumen

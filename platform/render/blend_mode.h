// Blend functions (GL factor pairs) as SDL blend modes.
#pragma once

#include <SDL_blendmode.h>

#include "platform/math.h"

namespace lumen {

// The SDL mode for a blend function, applied as glBlendFunc would: the same
// pair for colour and alpha. The renderer draws premultiplied colour (as the
// original engine's premultiplied textures did), so ALPHA_PREMULTIPLIED is
// plain "over", ADDITIVE adds, and the destination-alpha mode
// (GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA) paints only where the target
// already has coverage. DISABLE copies.
SDL_BlendMode sdlBlendMode(const BlendFunc& blend);

} // namespace lumen

/*
 * Maps each factor of a GL pair to its SDL counterpart and composes an additive equation from
 * them.
 */
#include "platform/render/blend_mode.h"

namespace lumen {

namespace {

SDL_BlendFactor sdlFactor(uint32_t glFactor)
{
    switch (glFactor) {
    case GL_ZERO_: return SDL_BLENDFACTOR_ZERO;
    case GL_ONE_: return SDL_BLENDFACTOR_ONE;
    case GL_SRC_COLOR_: return SDL_BLENDFACTOR_SRC_COLOR;
    case GL_ONE_MINUS_SRC_COLOR_: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case GL_SRC_ALPHA_: return SDL_BLENDFACTOR_SRC_ALPHA;
    case GL_ONE_MINUS_SRC_ALPHA_: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case GL_DST_ALPHA_: return SDL_BLENDFACTOR_DST_ALPHA;
    case GL_ONE_MINUS_DST_ALPHA_: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case GL_DST_COLOR_: return SDL_BLENDFACTOR_DST_COLOR;
    case GL_ONE_MINUS_DST_COLOR_: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    // A factor outside the table counts as one, so its term is kept whole.
    default: return SDL_BLENDFACTOR_ONE;
    }
}

} // namespace

SDL_BlendMode sdlBlendMode(const BlendFunc& blend)
{
    if (blend == BlendFunc::DISABLE)
        return SDL_BLENDMODE_NONE;
    SDL_BlendFactor src = sdlFactor(blend.src), dst = sdlFactor(blend.dst);
    // With GL_ONE and GL_ONE_MINUS_SRC_ALPHA, a source alpha of 0.25 adds the source unchanged to
    // three quarters of the target.
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst, SDL_BLENDOPERATION_ADD);
}

} // namespace lumen

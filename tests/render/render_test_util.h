// Small helpers shared by the renderer tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/ref.h"
#include "platform/render/sdl_renderer.h"
#include "platform/texture.h"

namespace lumen::test {

// Holds an autoreleased object and drains the pool, so the test alone owns it.
template <class T>
RefPtr<T> keep(T* object)
{
    // The reference must be taken before the pool is drained, or the object could be destroyed
    // there. Draining affects the whole pool, so other new objects that a test still needs must
    // already have an owner.
    RefPtr<T> held(object);
    AutoreleasePool::getInstance().clear();
    return held;
}

inline std::unique_ptr<SdlRenderer> makeHeadlessRenderer(int width, int height)
{
    SdlRendererConfig config;
    config.headless = true;
    config.designWidth = width;
    config.designHeight = height;
    std::string error;
    auto renderer = SdlRenderer::create(config, &error);
    // Fatal gtest assertions cannot be used in a function that returns a value, so a failure is
    // recorded and null is returned. Callers need their own ASSERT before using the result.
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

// An axis-aligned rectangle in design space (y up) as a quad.
inline void submitRect(Renderer& renderer, float x, float y, float w, float h, Color4B color, float z = 0,
                       Texture2D* texture = nullptr, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED)
{
    // The corners run bottom left, bottom right, top left, top right. Texture v is 1 at the bottom
    // because image rows count from the top.
    Vertex quad[4] = {{x, y, color, 0, 1}, {x + w, y, color, 1, 1}, {x, y + h, color, 0, 0}, {x + w, y + h, color, 1, 0}};
    renderer.addQuad(z, texture, blend, quad);
}

inline ::testing::AssertionResult pixelNear(const RgbaImage& image, int x, int y, Color4B expected, int tolerance = 2)
{
    const uint8_t* p = image.at(x, y);
    // The worst of the four channels decides, alpha included: 126 against 128 passes with a
    // tolerance of 2, and 125 does not.
    int d = std::max({std::abs(p[0] - expected.r), std::abs(p[1] - expected.g), std::abs(p[2] - expected.b),
                      std::abs(p[3] - expected.a)});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", " << int(p[1])
                                         << ", " << int(p[2]) << ", " << int(p[3]) << "), expected ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ")";
}

inline std::vector<uint8_t> solidPixels(int w, int h, Color4B c)
{
    // Widening w first keeps the product from being computed in int.
    std::vector<uint8_t> pixels(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    return pixels;
}

} // namespace lumen::test

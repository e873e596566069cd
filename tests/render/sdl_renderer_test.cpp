/*
 * Draws small scenes through a headless SDL renderer and checks what comes back: pixels, batch
 * counts and the upload state kept on textures. A test that draws makes its own renderer, so no
 * frame or statistic carries over from another test. Submissions go between beginFrame and
 * endFrame, or between beginCapture and endCapture for an offscreen target, and results are read
 * only after the closing call. Rectangles are given in design space with y up, while images are
 * read with row 0 at the top, so expected rows are flipped. Blending is covered by a table of
 * cases that one parameterised test runs through.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ref.h"
#include "platform/render/blend_mode.h"
#include "platform/render/image.h"
#include "platform/render/placeholder_art.h"
#include "platform/render/sdl_renderer.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using test::makeHeadlessRenderer;
using test::pixelNear;
using test::submitRect;

// The GL name is checked for being non-empty first, because an empty string would also pass the
// search for the software name.
TEST(SdlRenderer, HeadlessRunsOnSdlsOpenGlRendererNotTheSoftwareOne)
{
    auto renderer = makeHeadlessRenderer(64, 48);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->rendererName(), "opengl");
    EXPECT_FALSE(renderer->glRendererName().empty());
    EXPECT_EQ(renderer->glRendererName().find("Software Rasterizer"), std::string::npos);
}

// With a height of 48, the red rectangle's y 40 to 48 becomes image rows 0 to 7, and the blue
// one's y 0 to 8 becomes rows 40 to 47. An image read upside down would leave both sampled corners
// black.
TEST(SdlRenderer, DesignSpaceIsYUpAndPixelsReadUpright)
{
    auto renderer = makeHeadlessRenderer(64, 48);
    ASSERT_TRUE(renderer);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    submitRect(*renderer, 0, 40, 8, 8, Color4B(255, 0, 0, 255));  // top-left in design space
    submitRect(*renderer, 56, 0, 8, 8, Color4B(0, 0, 255, 255));  // bottom-right
    renderer->endFrame();
    RgbaImage image = renderer->readPixels();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    EXPECT_TRUE(pixelNear(image, 3, 3, Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image, 60, 44, Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(pixelNear(image, 30, 20, Color4B(0, 0, 0, 255)));
}

// The left half fails if only submission order counts, since green comes after red but has the
// lower z. The right half fails if sorting by z does not keep equal entries in order, since yellow
// must stay after blue.
TEST(SdlRenderer, HigherGlobalZDrawsOnTopAndEqualZKeepsSubmissionOrder)
{
    auto renderer = makeHeadlessRenderer(64, 48);
    ASSERT_TRUE(renderer);
    renderer->beginFrame();
    submitRect(*renderer, 0, 0, 32, 48, Color4B(255, 0, 0, 255), 1.0f); // submitted first, z 1
    submitRect(*renderer, 0, 0, 32, 48, Color4B(0, 255, 0, 255), 0.0f); // beneath it
    submitRect(*renderer, 32, 0, 32, 48, Color4B(0, 0, 255, 255), 0.0f);
    submitRect(*renderer, 32, 0, 32, 48, Color4B(255, 255, 0, 255), 0.0f); // same z, later: on top
    renderer->endFrame();
    RgbaImage image = renderer->readPixels();
    EXPECT_TRUE(pixelNear(image, 10, 20, Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image, 50, 20, Color4B(255, 255, 0, 255)));
}

// One row of the blend table. Colours are straight, not multiplied by alpha, so the expected value
// has to include the source's alpha where the blend uses it. The name becomes part of a test name,
// so it must be unique and hold only letters, digits or underscores.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B target;   // what the target holds before
    Color4B source;   // straight colour drawn
    Color4B expected; // straight colour read back
};

// A case as a test line names it.
void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// In the first row red gives 255 * 128 / 255 = 128 and the blue beneath keeps 255 * 127 / 255 =
// 127. In the one-one row 200 at alpha 128 is premultiplied to about 100, so the sums match those
// of the additive row, whose source is an opaque 100.
const BlendCase kBlendCases[] = {
    {"premultipliedIsOver", BlendFunc::ALPHA_PREMULTIPLIED, {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
    {"opaqueCovers", BlendFunc::ALPHA_PREMULTIPLIED, {0, 0, 255, 255}, {10, 200, 30, 255}, {10, 200, 30, 255}},
    {"additiveAdds", BlendFunc::ADDITIVE, {100, 50, 0, 255}, {100, 100, 100, 255}, {200, 150, 100, 255}},
    {"oneOneAddsPremultipliedColour", BlendFunc{GL_ONE_, GL_ONE_}, {100, 50, 0, 255}, {200, 200, 200, 128},
     {200, 150, 100, 255}},
    {"disableCopies", BlendFunc::DISABLE, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
};

class BlendModes : public ::testing::TestWithParam<BlendCase> {};

// The clear colour stands in for the existing target content, and one rectangle covers the whole
// surface, so the centre pixel shows a single blend. The tolerance of 3 allows for rounding in the
// premultiply and the blend.
TEST_P(BlendModes, BlendFunctionsCompositeAsTheOriginalEnginesDid)
{
    const BlendCase& c = GetParam();
    auto renderer = makeHeadlessRenderer(16, 16);
    ASSERT_TRUE(renderer);
    renderer->beginFrame(c.target);
    submitRect(*renderer, 0, 0, 16, 16, c.source, 0, nullptr, c.blend);
    renderer->endFrame();
    EXPECT_TRUE(pixelNear(renderer->readPixels(), 8, 8, c.expected, 3));
}

INSTANTIATE_TEST_SUITE_P(Table, BlendModes, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdlRenderer, DestinationAlphaModePaintsOnlyWhereTheTargetHasCoverage)
{
    auto renderer = makeHeadlessRenderer(16, 16);
    ASSERT_TRUE(renderer);
    auto target = renderer->createTarget(16, 16);
    ASSERT_NE(target, 0u);
    renderer->beginCapture();
    submitRect(*renderer, 0, 0, 8, 16, Color4B(0, 0, 255, 255)); // left half covered
    // The source is scaled by the alpha already in the target. On the left that is 1, so red
    // replaces blue; on the right it is 0, so nothing is added and the pixel stays fully
    // transparent.
    submitRect(*renderer, 0, 0, 16, 16, Color4B(255, 0, 0, 255), 0, nullptr, BlendFunc{GL_DST_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_});
    renderer->endCapture(target);
    RgbaImage image = renderer->readTarget(target);
    EXPECT_TRUE(pixelNear(image, 4, 8, Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image, 12, 8, Color4B(0, 0, 0, 0)));
}

TEST(SdlRenderer, TexturesUploadOnceAndAgainWhenTheirPixelsChange)
{
    auto renderer = makeHeadlessRenderer(16, 16);
    ASSERT_TRUE(renderer);
    auto texture = test::keep(Texture2D::createWithPixels("red", 2, 2, test::solidPixels(2, 2, {255, 0, 0, 255})));
    renderer->beginFrame();
    submitRect(*renderer, 0, 0, 16, 16, Color4B::WHITE, 0, texture.get());
    renderer->endFrame();
    EXPECT_TRUE(pixelNear(renderer->readPixels(), 8, 8, Color4B(255, 0, 0, 255)));
    void* firstHandle = texture->backendHandle;
    EXPECT_NE(firstHandle, nullptr);

    renderer->beginFrame();
    submitRect(*renderer, 0, 0, 16, 16, Color4B::WHITE, 0, texture.get());
    renderer->endFrame();
    // An unchanged texture must keep its handle from the first frame; a different one would mean
    // it had been uploaded again.
    EXPECT_EQ(texture->backendHandle, firstHandle);

    // The size stays the same, so the change has to be noticed through the texture's version
    // rather than its dimensions. A missed upload would still draw red.
    texture->setPixels(2, 2, test::solidPixels(2, 2, {0, 0, 255, 255}));
    renderer->beginFrame();
    submitRect(*renderer, 0, 0, 16, 16, Color4B(255, 255, 255, 255), 0, texture.get());
    renderer->endFrame();
    EXPECT_TRUE(pixelNear(renderer->readPixels(), 8, 8, Color4B(0, 0, 255, 255)));
    EXPECT_EQ(texture->backendVersion, texture->getVersion());
}

// White times the vertex colour leaves the vertex colour, then alpha 128 over black gives 255 *
// 128 / 255 = 128 and 128 * 128 / 255, about 64.
TEST(SdlRenderer, VertexColourTintsTextureAndOpacityBlends)
{
    auto renderer = makeHeadlessRenderer(16, 16);
    ASSERT_TRUE(renderer);
    auto texture = test::keep(Texture2D::createWithPixels("white", 1, 1, test::solidPixels(1, 1, {255, 255, 255, 255})));
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    submitRect(*renderer, 0, 0, 16, 16, Color4B(255, 128, 0, 128), 0, texture.get());
    renderer->endFrame();
    EXPECT_TRUE(pixelNear(renderer->readPixels(), 8, 8, Color4B(128, 64, 0, 255), 3));
}

TEST(SdlRenderer, SubmissionsSharingTextureAndBlendDrawInOneBatch)
{
    auto renderer = makeHeadlessRenderer(64, 64);
    ASSERT_TRUE(renderer);
    auto a = test::keep(Texture2D::createWithPixels("a", 1, 1, test::solidPixels(1, 1, {255, 0, 0, 255})));
    auto b = test::keep(Texture2D::createWithPixels("b", 1, 1, test::solidPixels(1, 1, {0, 255, 0, 255})));
    renderer->beginFrame();
    // The modulo keeps x within 0 to 59, so the 4 wide rectangles stay inside the 64 wide frame.
    // Two triangles each make the 200 expected below.
    for (int i = 0; i < 100; ++i)
        submitRect(*renderer, float(i % 60), 0, 4, 4, Color4B::WHITE, 0, a.get());
    renderer->endFrame();
    EXPECT_EQ(renderer->lastStats().submissions, 100);
    EXPECT_EQ(renderer->lastStats().batches, 1);
    EXPECT_EQ(renderer->lastStats().triangles, 200);

    renderer->beginFrame();
    // Neighbouring rectangles overlap and alternate textures, so they cannot be regrouped without
    // changing the picture, and each one needs its own batch. The count of 100 also shows that the
    // statistics start afresh with the frame.
    for (int i = 0; i < 100; ++i)
        submitRect(*renderer, float(i % 60), 0, 4, 4, Color4B::WHITE, 0, i % 2 ? a.get() : b.get());
    renderer->endFrame();
    EXPECT_EQ(renderer->lastStats().batches, 100);
}

TEST(SdlRenderer, IndicesBeyondTheirOwnVerticesAreNotFollowed)
{
    auto renderer = makeHeadlessRenderer(16, 16);
    ASSERT_TRUE(renderer);
    Vertex tri[3] = {{0, 0, Color4B::WHITE, 0, 0}, {16, 0, Color4B::WHITE, 0, 0}, {0, 16, Color4B::WHITE, 0, 0}};
    // Indices count from the submission's own first vertex, so three vertices allow only 0 to 2.
    const uint16_t bad[3] = {0, 1, 500};
    renderer->beginFrame();
    renderer->addTriangles(0, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, tri, 3, bad, 3);
    renderer->endFrame(); // must not read past the vertices (ASan would tell)
    SUCCEED();
}

TEST(SdlRenderer, PlaceholderDrawsAsABoxOfItsSizeInTheColourOfItsName)
{
    auto renderer = makeHeadlessRenderer(200, 100);
    ASSERT_TRUE(renderer);
    auto placeholder = test::keep(Texture2D::createPlaceholder("Kitchen_Fridge.png", 120, 60));
    ASSERT_TRUE(placeholder->isPlaceholder());
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    submitRect(*renderer, 40, 20, 120, 60, Color4B::WHITE, 0, placeholder.get());
    renderer->endFrame();
    RgbaImage image = renderer->readPixels();
    Color4B fill = placeholderColor("Kitchen_Fridge.png");
    // Over black the box's alpha darkens it a little.
    Color4B seen(uint8_t(fill.r * fill.a / 255), uint8_t(fill.g * fill.a / 255), uint8_t(fill.b * fill.a / 255), 255);
    // The box spans y 20 to 80 in design space, so its top is image row 100 - 80 = 20. The sample
    // sits 8 across and 6 down from that corner, clear of the name in the middle.
    EXPECT_TRUE(pixelNear(image, 40 + 8, 100 - 80 + 6, seen, 3));
    EXPECT_TRUE(pixelNear(image, 20, 50, Color4B(0, 0, 0, 255)));
    // The name is written across the middle in dark letters.
    int dark = 0;
    // Row 50 is the box's middle, and x 50 to 149 lies within its 40 to 159, so the black
    // background is not counted as lettering.
    for (int x = 50; x < 150; ++x) {
        const uint8_t* p = image.at(x, 50);
        dark += p[0] < 90 && p[1] < 90 && p[2] < 90;
    }
    EXPECT_GT(dark, 5);
}

TEST(SdlRenderer, PlaceholderColoursDifferByName)
{
    EXPECT_EQ(placeholderColor("a.png"), placeholderColor("a.png"));
    EXPECT_FALSE(placeholderColor("Cat.png") == placeholderColor("Dog.png"));
}

// The inner scope destroys the renderer while the texture is still held. The handle is checked
// before that, as a texture never uploaded would leave nothing to test on release.
TEST(SdlRenderer, TextureOutlivingItsRendererIsFreedSafely)
{
    auto texture = test::keep(Texture2D::createWithPixels("t", 1, 1, test::solidPixels(1, 1, {1, 2, 3, 255})));
    {
        auto renderer = makeHeadlessRenderer(8, 8);
        ASSERT_TRUE(renderer);
        renderer->beginFrame();
        submitRect(*renderer, 0, 0, 8, 8, Color4B::WHITE, 0, texture.get());
        renderer->endFrame();
        EXPECT_NE(texture->backendHandle, nullptr);
    }
    texture.reset(); // its handle's SDL texture went with the renderer; nothing is freed twice
    SUCCEED();
}

TEST(SdlRenderer, ScreenshotIsAPngOfTheTarget)
{
    auto renderer = makeHeadlessRenderer(32, 16);
    ASSERT_TRUE(renderer);
    renderer->beginFrame(Color4B(10, 20, 30, 255));
    submitRect(*renderer, 0, 0, 16, 16, Color4B(200, 100, 50, 255));
    renderer->endFrame();
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    auto path = std::filesystem::temp_directory_path() / ("plumtuft-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->saveScreenshot(path.string()));
    RgbaImage saved = loadImage(path.string());
    // PNG is lossless, so the saved file must match the frame exactly, with no tolerance.
    EXPECT_EQ(maxChannelDifference(saved, renderer->readPixels()), 0);
    EXPECT_TRUE(pixelNear(saved, 24, 8, Color4B(10, 20, 30, 255), 0));
    std::filesystem::remove(path);
}

} // namespace
} // namespace lumen

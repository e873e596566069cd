#include <gtest/gtest.h>

#include <vector>

#include "harness/harness.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/ref.h"
#include "platform/render/render_texture.h"
#include "platform/render/sdl_renderer.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using plumtuft::test::HarnessTest;
using test::pixelNear;

class TextureMemoryTest : public HarnessTest {
protected:
    TextureCache* cache() const { return Director::getInstance()->getTextureCache(); }

    // One frame of `nodes` through `renderer`, which uploads their textures.
    static void draw(SdlRenderer& renderer, const std::vector<Node*>& nodes)
    {
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        for (Node* node : nodes)
            node->visit(&renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
    }

    static std::vector<int> pixel(Texture2D* texture, int x, int y)
    {
        const auto& px = texture->getPixels();
        const std::size_t at = (std::size_t(y) * std::size_t(texture->getPixelsWide()) + std::size_t(x)) * 4;
        return std::vector<int>(px.begin() + std::ptrdiff_t(at), px.begin() + std::ptrdiff_t(at) + 4);
    }
};

TEST_F(TextureMemoryTest, CacheCountsPixelsUntilUploadedThenTheGpuCopy)
{
    auto renderer = test::makeHeadlessRenderer(64, 64);
    ASSERT_TRUE(renderer);
    Texture2D* rgb = cache()->addImage("rgb_3x5.png");
    Texture2D* dot = cache()->addImage("dot_4x4.png");
    Texture2D* placeholder = cache()->addImage("test_listed_missing.png"); // 120 x 45, no pixels
    const std::size_t imageBytes = (3 * 5 + 4 * 4) * 4, placeholderBytes = 120 * 45 * 4;

    TextureMemory loaded = cache()->memory();
    EXPECT_EQ(loaded.textures, 3u);
    EXPECT_EQ(loaded.cpuBytes, imageBytes) << "decoded, not yet uploaded";
    EXPECT_EQ(loaded.gpuBytes, 0u);

    Sprite* sprites[] = {Sprite::createWithTexture(rgb), Sprite::createWithTexture(dot),
                         Sprite::createWithTexture(placeholder)};
    draw(*renderer, {sprites[0], sprites[1], sprites[2]});
    TextureMemory drawn = cache()->memory();
    EXPECT_EQ(drawn.cpuBytes, 0u) << "an image file's pixels are let go once uploaded";
    EXPECT_EQ(drawn.gpuBytes, imageBytes + placeholderBytes);
    EXPECT_FALSE(rgb->holdsPixels());

    // A reader gets the file's pixels back, and they stay for the next read.
    EXPECT_EQ(pixel(rgb, 1, 2), (std::vector<int>{10, 20, 30, 128}));
    EXPECT_EQ(pixel(rgb, 2, 4), (std::vector<int>{0, 0, 255, 255}));
    draw(*renderer, {sprites[0]});
    EXPECT_EQ(cache()->memory().cpuBytes, std::size_t(3 * 5 * 4)) << "read back once, kept";

    TextureMemory live = Texture2D::liveMemory();
    EXPECT_GE(live.textures, 3u);
    EXPECT_GE(live.gpuBytes, drawn.gpuBytes);

    renderer.reset();
    EXPECT_EQ(cache()->memory().gpuBytes, 0u) << "the renderer took its copies with it";
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->memory().textures, 0u);
    EXPECT_EQ(cache()->memory().cpuBytes, 0u);
}

// After the first renderer is gone, a second one draws the images right: the
// pixels let go are read from the file again.
TEST_F(TextureMemoryTest, ANewRendererDrawsTexturesWhosePixelsWereLetGo)
{
    Texture2D* rgb = cache()->addImage("rgb_3x5.png");
    Sprite* sprite = Sprite::createWithTexture(rgb);
    sprite->setScale(8);
    sprite->setPosition(32, 32); // 24 x 40 on screen: (20..44, 12..52)
    {
        auto first = test::makeHeadlessRenderer(64, 64);
        ASSERT_TRUE(first);
        draw(*first, {sprite});
    }
    ASSERT_FALSE(rgb->holdsPixels());
    auto second = test::makeHeadlessRenderer(64, 64);
    ASSERT_TRUE(second);
    draw(*second, {sprite});
    RgbaImage image = second->readPixels();
    // Pixels inside the corner texels, clear of filtering with their neighbours.
    EXPECT_TRUE(pixelNear(image, 21, 13, Color4B(255, 0, 0, 255), 2)) << "the top row starts red";
    EXPECT_TRUE(pixelNear(image, 43, 51, Color4B(0, 0, 255, 255), 2)) << "the bottom row ends blue";
    EXPECT_FALSE(rgb->holdsPixels()) << "uploaded again, let go again";
}

// A label lets its pixels go too and, read, gives the same picture drawn
// again; pixels given bare stay, as nothing could give them back.
TEST_F(TextureMemoryTest, LabelsLetGoBarePixelsStay)
{
    auto renderer = test::makeHeadlessRenderer(128, 64);
    ASSERT_TRUE(renderer);
    Label* label = Label::createWithTTF("Cat", "fonts/DejaVuSans.ttf", 30);
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->setPosition(40, 32);
    Texture2D* text = label->getTexture();
    ASSERT_NE(text, nullptr);
    const std::vector<uint8_t> textPixels = text->pixelsToUpload();
    Texture2D* bare = Texture2D::createWithPixels("bare", 2, 2, test::solidPixels(2, 2, Color4B(1, 2, 3, 255)));
    Sprite* bareSprite = Sprite::createWithTexture(bare);
    bareSprite->setPosition(100, 32);

    draw(*renderer, {label, bareSprite});
    EXPECT_FALSE(text->holdsPixels());
    EXPECT_EQ(text->gpuBytes(), std::size_t(text->getPixelsWide() * text->getPixelsHigh() * 4));
    EXPECT_EQ(bare->cpuBytes(), 16u);
    EXPECT_EQ(text->getPixels(), textPixels) << "the label drawn again is the same picture";
    EXPECT_EQ(pixel(bare, 1, 1), (std::vector<int>{1, 2, 3, 255}));
}

// A render texture's texture lets the picture go once uploaded and reads it
// back when asked.
TEST_F(TextureMemoryTest, APictureIsLetGoAndReadBack)
{
    RenderTexture* picture = RenderTexture::create(16, 16);
    ASSERT_NE(picture, nullptr);
    picture->clear(0, 1, 0, 1);
    SdlRenderer* renderer = SdlRenderer::shared();
    ASSERT_NE(renderer, nullptr);
    draw(*renderer, {picture});
    EXPECT_FALSE(picture->getTexture()->holdsPixels());
    EXPECT_EQ(pixel(picture->getTexture(), 8, 8), (std::vector<int>{0, 255, 0, 255}));
}

// A picture's texture that outlives its render texture keeps the picture.
TEST_F(TextureMemoryTest, APictureTextureOutlivingItsRenderTextureKeepsThePicture)
{
    auto renderer = test::makeHeadlessRenderer(64, 64);
    ASSERT_TRUE(renderer);
    Texture2D* kept = nullptr;
    {
        RenderTexture* picture = RenderTexture::create(8, 8);
        ASSERT_NE(picture, nullptr);
        picture->retain();
        picture->clear(1, 0, 0, 1);
        draw(*renderer, {picture});
        ASSERT_FALSE(picture->getTexture()->holdsPixels());
        kept = picture->getTexture();
        kept->retain();
        picture->release();
        AutoreleasePool::getInstance().clear(); // the render texture goes
    }
    EXPECT_TRUE(kept->holdsPixels());
    EXPECT_EQ(pixel(kept, 4, 4), (std::vector<int>{255, 0, 0, 255}));
    kept->release();
}

} // namespace
} // namespace lumen

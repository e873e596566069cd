/*
 * Checks how a Sprite takes its size from a texture or sub-rectangle, how it builds its quad and
 * what it submits when drawn. Drawing goes to a RecordingRenderer, which keeps each submission so
 * tests can compare vertices, colour, blend and order as plain data. Textures come from the shared
 * cache, where an image that cannot be loaded becomes a placeholder with a size, so layout and hit
 * tests still work. In a quad, vertices 0 to 3 are bottom left, bottom right, top left and top
 * right.
 */
#include <gtest/gtest.h>

#include "node_test_support.h"
#include "platform/sprite.h"

namespace lumen {
namespace {

using testing_support::NodeTest;
using testing_support::RecordingRenderer;

class SpriteTest : public NodeTest {
protected:
    // Draws one node alone, as the scene's visit would from the window's origin.
    RecordingRenderer drawn(Node* node)
    {
        // The node is visited with an identity parent transform, so the recorded coordinates come
        // only from the node's own position, anchor, scale and rotation.
        RecordingRenderer renderer;
        node->visit(&renderer, AffineTransform::IDENTITY);
        return renderer;
    }
};

TEST_F(SpriteTest, ContentSizeIsTheImagePixelSize)
{
    Sprite* sprite = Sprite::create("rgb_3x5.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 5));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 3, 5));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_FALSE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(sprite->getFileName(), "rgb_3x5.png");
}

TEST_F(SpriteTest, MissingImageTakesTheListedPlaceholderSizeAndLogsOnce)
{
    Sprite* a = Sprite::create("test_listed_missing.png");
    Sprite* b = Sprite::create("test_listed_missing.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(120, 45));
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    // Two sprites share the missing name, but the log may mention it only once.
    EXPECT_EQ(logCount("test_listed_missing.png"), 1);
}

TEST_F(SpriteTest, UnlistedMissingImageIs64By64)
{
    Sprite* sprite = Sprite::create("no_such_picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_EQ(sprite->getBoundingBox().size, Size(64, 64)) << "hit tests work on placeholders";
}

TEST_F(SpriteTest, EmptySpriteHasNoSizeAndDrawsNothing)
{
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // Without a texture the sprite must submit nothing at all, not an empty or untextured quad.
    EXPECT_TRUE(drawn(sprite).submissions.empty());
}

TEST_F(SpriteTest, SetTextureFromFileResetsRectAndContentSize)
{
    // Starts from a 2 by 2 part of the image, so a rectangle left over from the old texture would
    // show up in the checks after setTexture.
    Sprite* sprite = Sprite::create("rgb_3x5.png", Rect(1, 1, 2, 2));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    sprite->setTexture("dot_4x4.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    EXPECT_EQ(sprite->getFileName(), "dot_4x4.png");

    Sprite* empty = Sprite::create();
    empty->setTexture("rgb_3x5.png");
    EXPECT_EQ(empty->getContentSize(), Size(3, 5)) << "an empty sprite takes the whole picture's size";
}

TEST_F(SpriteTest, SetTextureObjectResetsRectAndContentSize)
{
    Sprite* sprite = Sprite::create("rgb_3x5.png", Rect(0, 0, 1, 1));
    sprite->setTexture(cache()->addImage("test_listed_missing.png"));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 120, 45));
    EXPECT_EQ(sprite->getContentSize(), Size(120, 45));
    // The cast selects the overload taking a texture pointer, since a bare nullptr could also
    // match the one taking a file name. Clearing the texture also resets the size to zero.
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
}

TEST_F(SpriteTest, TextureRectSetsSizeAndTextureCoordinates)
{
    // The rectangle skips the first of 3 columns, so u runs from 1/3 to 3/3. It covers the full
    // height, so v runs from 0 to 1.
    Sprite* sprite = Sprite::createWithTexture(cache()->addImage("rgb_3x5.png"), Rect(1, 0, 2, 5));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 5));
    Vertex quad[4];
    sprite->buildQuad(quad);
    EXPECT_FLOAT_EQ(quad[0].u, 1.0f / 3);
    EXPECT_FLOAT_EQ(quad[1].u, 1.0f);
    EXPECT_FLOAT_EQ(quad[0].v, 1.0f) << "bottom edge maps to the last row";
    EXPECT_FLOAT_EQ(quad[2].v, 0.0f) << "top edge maps to the first row";
}

TEST_F(SpriteTest, FlippingKeepsTheBoundingBoxAndSwapsTextureCoordinates)
{
    Sprite* sprite = Sprite::create("rgb_3x5.png");
    sprite->setPosition(100, 200);
    sprite->setScale(2, -1.5f);
    sprite->setRotation(30);
    // Taken after position, scale and rotation are set, including a negative y scale, so flipping
    // is tested on top of a mirrored and turned sprite.
    Rect before = sprite->getBoundingBox();
    Vertex plain[4];
    sprite->buildQuad(plain);

    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getBoundingBox(), before);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 5));
    Vertex flipped[4];
    sprite->buildQuad(flipped);
    // Flipping may change only the texture coordinates. Since the whole image is shown, mirroring
    // turns u into 1 - u and v into 1 - v, while the corners must match exactly.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(flipped[i].x, plain[i].x);
        EXPECT_EQ(flipped[i].y, plain[i].y);
        EXPECT_FLOAT_EQ(flipped[i].u, 1 - plain[i].u);
        EXPECT_FLOAT_EQ(flipped[i].v, 1 - plain[i].v);
    }
}

TEST_F(SpriteTest, DrawSubmitsOneQuadWithTransformColourOpacityAndGlobalZ)
{
    Sprite* sprite = Sprite::create("rgb_3x5.png");
    sprite->setPosition(10, 20);
    sprite->setColor(Color3B(10, 20, 30));
    sprite->setOpacity(128);
    sprite->setGlobalZOrder(7);
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    auto renderer = drawn(sprite);
    ASSERT_EQ(renderer.submissions.size(), 1u);
    const auto& s = renderer.submissions[0];
    EXPECT_EQ(s.texture, sprite->getTexture());
    EXPECT_EQ(s.globalZ, 7);
    EXPECT_EQ(s.blend, BlendFunc::ADDITIVE);
    ASSERT_EQ(s.vertices.size(), 4u);
    // The 3 by 5 image is centred on (10, 20), so its corners lie 1.5 and 2.5 away: 10 - 1.5 = 8.5
    // and 20 - 2.5 = 17.5, up to 11.5 and 22.5.
    EXPECT_FLOAT_EQ(s.vertices[0].x, 8.5f);
    EXPECT_FLOAT_EQ(s.vertices[0].y, 17.5f);
    EXPECT_FLOAT_EQ(s.vertices[3].x, 11.5f);
    EXPECT_FLOAT_EQ(s.vertices[3].y, 22.5f);
    // The opacity goes into alpha only. The colour channels must not be multiplied by it at this
    // stage.
    for (const auto& v : s.vertices)
        EXPECT_EQ(v.color, Color4B(10, 20, 30, 128));
}

TEST_F(SpriteTest, DefaultBlendIsNormalAlphaBlending)
{
    EXPECT_EQ(Sprite::create("rgb_3x5.png")->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(SpriteTest, RotationIsDrawnClockwise)
{
    Sprite* sprite = Sprite::create("rgb_3x5.png");
    // Puts the pivot at the origin, so the top left corner starts at (0, 5). A clockwise quarter
    // turn takes it to (5, 0); a counter-clockwise one would give (-5, 0).
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setRotation(90);
    auto renderer = drawn(sprite);
    const auto& top_left = renderer.submissions.at(0).vertices[2];
    EXPECT_NEAR(top_left.x, 5, 1e-4) << "the top edge turns to the right";
    EXPECT_NEAR(top_left.y, 0, 1e-4);
}

TEST_F(SpriteTest, EmptiedCacheMakesALaterSpriteReadTheFileAgain)
{
    RefPtr<Sprite> first(Sprite::create("rgb_3x5.png"));
    // Holding the old texture keeps its address in use, so the later pointer comparison cannot be
    // fooled by a new texture allocated in the same place.
    RefPtr<Texture2D> firstTexture(first->getTexture());
    EXPECT_EQ(Sprite::create("rgb_3x5.png")->getTexture(), firstTexture.get());
    cache()->removeAllTextures();
    Sprite* later = Sprite::create("rgb_3x5.png");
    EXPECT_NE(later->getTexture(), firstTexture.get());
    EXPECT_EQ(cache()->getTextureForKey("rgb_3x5.png"), later->getTexture());
    EXPECT_EQ(first->getTexture(), firstTexture.get()) << "existing sprites keep their texture";
}

TEST_F(SpriteTest, SpriteInARunningSceneIsDrawnByTheDirector)
{
    RecordingRenderer renderer;
    // The Director keeps a pointer to this local renderer, so it must be reset before the test
    // returns.
    Director::getInstance()->setRenderer(&renderer);
    Sprite* sprite = Sprite::create("dot_4x4.png");
    sprite->setPosition(512, 384);
    scene->addChild(sprite);
    frames(1);
    // Other nodes in the scene may draw too, so the test asks for at least one quad and then looks
    // for this sprite's texture.
    EXPECT_GE(renderer.quadCount(), 1u);
    bool found = false;
    for (const auto& s : renderer.submissions)
        found = found || s.texture == sprite->getTexture();
    EXPECT_TRUE(found);
    Director::getInstance()->setRenderer(nullptr);
}

} // namespace
} // namespace lumen

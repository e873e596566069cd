/*
 * Draws a small fixed scene of transformed sprites, a placeholder and a label into a headless
 * renderer and compares the pixels read back with a stored PNG. The scene comes from a table of
 * sprite rows, and its root is visited directly between beginFrame and endFrame, without the
 * director running it. With PLUMTUFT_WRITE_GOLDEN set, the test stores the new picture and skips
 * the comparison. Otherwise two limits on differing pixels decide the result, one for large
 * differences and one for small.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "harness/harness.h"
#include "platform/label.h"
#include "platform/render/image.h"
#include "platform/render/sdl_renderer.h"
#include "platform/sprite.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using plumtuft::test::HarnessTest;

// The size also sets the limits at the end of the test, and the backdrop is scaled from it.
// Changing it, or anything in the scene, calls for a new stored picture.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
const char* const kGoldenName = "render_small_scene.png";

// 32 x 32, four coloured quadrants and a white stripe along the top row, so
// rotations and flips show which way round a sprite is.
Texture2D* quadrantTexture()
{
    const int n = 32;
    std::vector<uint8_t> pixels(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Four bytes a pixel, row by row from the top: x = 1, y = 2 starts at byte (2 * 32 +
            // 1) * 4 = 260.
            uint8_t* p = &pixels[(y * n + x) * 4];
            // Equal comparisons pick the diagonal: (20, 20) is false on both sides and gets the
            // blue of the lower right, while (20, 10) differs and gets the yellow of the upper
            // right. The stripe is tested first, so it covers the top four rows of both upper
            // quadrants.
            Color4B c = y < 4                  ? Color4B(255, 255, 255, 255)
                        : (x < 16) == (y < 16) ? (x < 16 ? Color4B(230, 60, 60, 255) : Color4B(60, 90, 230, 255))
                        : (x < 16)             ? Color4B(60, 200, 90, 255)
                                               : Color4B(240, 200, 40, 255);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Texture2D::createWithPixels("quadrants", n, n, std::move(pixels));
}

// The scene's sprites as data: position, scale, rotation, skew, flips, opacity, colour.
struct SpriteRow {
    Vec2 position;
    Vec2 scale;
    float rotation;
    Vec2 skew;
    bool flipX, flipY;
    uint8_t opacity;
    Color3B color;
};

// Centres are 60 apart, more than the roughly 45 that a 32-pixel square spans when turned by 45
// degrees, so neighbours do not hide each other's edges.
const SpriteRow kSprites[] = {
    {{40, 190}, {1, 1}, 0, {0, 0}, false, false, 255, Color3B::WHITE},       // as it is
    {{100, 190}, {1, 1}, 30, {0, 0}, false, false, 255, Color3B::WHITE},     // turned 30 degrees clockwise
    {{160, 190}, {1, 1}, 0, {20, 0}, false, false, 255, Color3B::WHITE},     // skewed in x
    {{220, 190}, {1, 1}, 0, {0, 0}, true, false, 255, Color3B::WHITE},       // flipped in x
    {{280, 190}, {1, 1}, 0, {0, 0}, false, true, 255, Color3B::WHITE},       // flipped in y
    {{40, 120}, {1.5f, 0.75f}, 0, {0, 0}, false, false, 255, Color3B::WHITE}, // scaled unevenly
    {{100, 120}, {1, 1}, -45, {0, 15}, false, false, 128, Color3B::WHITE},   // turned, skewed in y, half opaque
    {{160, 120}, {-1, 1}, 0, {0, 0}, false, false, 255, Color3B(255, 160, 160)}, // negative scale, tinted
};

Node* buildScene()
{
    Node* root = Node::create();
    Texture2D* texture = quadrantTexture();
    auto* backdrop = Sprite::createWithTexture(Texture2D::createWithPixels(
        "backdrop", 4, 4, test::solidPixels(4, 4, Color4B(40, 50, 70, 255))));
    // The 4 x 4 texture is scaled by 80 and 60 to fill the 320 x 240 frame. It is added first to
    // lie behind the rest.
    backdrop->setScale(kWidth / 4.0f, kHeight / 4.0f);
    backdrop->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    root->addChild(backdrop);
    for (const auto& row : kSprites) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(row.position);
        sprite->setScale(row.scale.x, row.scale.y);
        sprite->setRotation(row.rotation);
        sprite->setSkewX(row.skew.x);
        sprite->setSkewY(row.skew.y);
        sprite->setFlippedX(row.flipX);
        sprite->setFlippedY(row.flipY);
        sprite->setOpacity(row.opacity);
        sprite->setColor(row.color);
        root->addChild(sprite);
    }
    // A part of the texture (its lower-right quadrant), and a placeholder box.
    Sprite* part = Sprite::createWithTexture(texture, Rect(16, 16, 16, 16));
    part->setPosition(220, 120);
    // Brings the 16 x 16 part up to the 32 pixels of the full sprites.
    part->setScale(2);
    root->addChild(part);
    Sprite* missing = Sprite::createWithTexture(Texture2D::createPlaceholder("Golden_Missing.png", 70, 34));
    // 70 wide around 275, the box spans 240 to 310: clear of the part, which ends at 236, and
    // inside the frame.
    missing->setPosition(275, 120);
    root->addChild(missing);

    Label* label = Label::createWithTTF("Plumtuft 2024", "fonts/DejaVuSans.ttf", 28);
    label->setTextColor(Color4B(255, 240, 200, 255));
    label->enableOutline(Color4B(20, 20, 20, 255), 2);
    label->setPosition(160, 50);
    label->setRotation(-5);
    root->addChild(label);
    return root;
}

std::string goldenPath()
{
    return std::string(PLUMTUFT_TEST_DATA) + "/golden/" + kGoldenName;
}

// Adds nothing to the harness fixture but gives this test its own suite name.
class GoldenImageTest : public HarnessTest {};

TEST_F(GoldenImageTest, SmallSceneDrawsAsTheStoredPicture)
{
    auto renderer = test::makeHeadlessRenderer(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    Node* scene = buildScene();
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    scene->visit(renderer.get(), AffineTransform::IDENTITY);
    renderer->endFrame();
    RgbaImage actual = renderer->readPixels();

    // Being set is enough, so even a value of 0 writes the picture. The skip keeps such a run from
    // counting as a passed comparison.
    if (std::getenv("PLUMTUFT_WRITE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(goldenPath()).parent_path());
        ASSERT_TRUE(savePng(actual, goldenPath()));
        GTEST_SKIP() << "wrote " << goldenPath();
    }
    RgbaImage golden = loadImage(goldenPath());
    ASSERT_FALSE(golden.empty()) << "no stored picture at " << goldenPath()
                                 << " (run once with PLUMTUFT_WRITE_GOLDEN=1 and check it by eye)";
    // Antialiasing may shift slightly between Mesa and FreeType versions;
    // anything geometric (a flip, a wrong angle) changes thousands of pixels.
    long different = countDifferentPixels(actual, golden, 24);
    // The drawn picture is kept for viewing as soon as one pixel is off by more than 24, even if
    // the test still passes.
    if (different > 0)
        savePng(actual, (std::filesystem::temp_directory_path() / "plumtuft-golden-actual.png").string());
    // 76800 pixels allow 153 with a large difference and, in the next check, 1536 that are off by
    // more than 4. The second limit catches a faint change spread over a wide area, which the
    // first would miss.
    EXPECT_LE(different, kWidth * kHeight / 500) << "pixels differing by more than 24 levels";
    EXPECT_LE(countDifferentPixels(actual, golden, 4), kWidth * kHeight / 50);
}

} // namespace
} // namespace lumen

// A region stored rotated on its atlas page draws upright: a small picture
// packed a quarter turn counter-clockwise (the atlas format's "rotate: true")
// comes out pixel for pixel as the picture itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "platform/render/image.h"
#include "platform/render/render_texture.h"
#include "platform/skeleton/skeleton_animation.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using plumtuft::test::HarnessTest;
using test::pixelNear;

constexpr int kImageW = 2, kImageH = 3, kCell = 40;

// The upright picture: one colour a pixel, row 0 at the top.
Color4B pictureAt(int x, int y)
{
    static const Color4B kColours[kImageH][kImageW] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}},
        {{0, 0, 255, 255}, {255, 255, 0, 255}},
        {{0, 255, 255, 255}, {255, 0, 255, 255}},
    };
    return kColours[y][x];
}

class RotatedRegionTest : public HarnessTest {};

TEST_F(RotatedRegionTest, DrawsUprightAsThePictureItself)
{
    const std::string dir = ::testing::TempDir() + "rotated_region/";
    std::filesystem::create_directories(dir);
    // The page holds the picture turned a quarter counter-clockwise: its top
    // row runs up the page's left column.
    RgbaImage page;
    page.width = kImageH;
    page.height = kImageW;
    page.pixels.resize(std::size_t(page.width) * page.height * 4);
    for (int y = 0; y < kImageH; ++y)
        for (int x = 0; x < kImageW; ++x) {
            Color4B c = pictureAt(x, y);
            uint8_t* p = page.at(y, kImageW - 1 - x);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    ASSERT_TRUE(savePng(page, dir + "rot.png"));
    std::ofstream(dir + "rot.atlas") << "rot.png\nsize: 3, 2\nformat: RGBA8888\nfilter: Nearest, Nearest\n"
                                        "repeat: none\npic\n  rotate: true\n  xy: 0, 0\n  size: 2, 3\n"
                                        "  orig: 2, 3\n  offset: 0, 0\n  index: -1\n";
    std::ofstream(dir + "rot.json") << R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "pic"}],
      "skins": {"default": {"s": {"pic": {"width": 80, "height": 120}}}}})";

    SkeletonAnimation* skeleton = SkeletonAnimation::createWithJsonFile(dir + "rot.json", dir + "rot.atlas");
    ASSERT_TRUE(skeleton);
    Node* holder = Node::create();
    holder->addChild(skeleton);
    skeleton->setPosition(100, 100);

    RenderTexture* picture = RenderTexture::create(200, 200);
    ASSERT_TRUE(picture);
    picture->begin();
    picture->drawNode(skeleton);
    picture->end();
    RgbaImage image = picture->newImage();
    for (int y = 0; y < kImageH; ++y)
        for (int x = 0; x < kImageW; ++x) {
            // The cell's centre, read from the top of the picture.
            int px = 100 - kImageW * kCell / 2 + x * kCell + kCell / 2;
            int py = 100 - kImageH * kCell / 2 + y * kCell + kCell / 2;
            EXPECT_TRUE(pixelNear(image, px, py, pictureAt(x, y), 8)) << "picture pixel " << x << ", " << y;
        }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lumen

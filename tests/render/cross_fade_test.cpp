// The cross-fade blends the two scenes as whole pictures: halfway through,
// a pixel of the outgoing scene's sprite is half the sprite and half the
// incoming scene, with nothing of the outgoing background behind it. Fading
// sprite by sprite let that background show through the sprite.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/layer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/transition.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using plumtuft::test::HarnessTest;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

Scene* colouredScene(Color4B background, const Color4B* spriteColour)
{
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(background));
    if (spriteColour) {
        auto* sprite = Sprite::createWithTexture(
            Texture2D::createWithPixels("fade-sprite", 8, 8, test::solidPixels(8, 8, *spriteColour)));
        sprite->setScale(20);
        sprite->setPosition(300, 400);
        scene->addChild(sprite);
    }
    return scene;
}

TEST_F(HarnessTest, CrossFadeHalfwayBlendsTheScenesAsWholePictures)
{
    auto renderer = test::makeHeadlessRenderer(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    director()->setRenderer(renderer.get());
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
    run(colouredScene(blue, &red));
    director()->replaceScene(TransitionCrossFade::create(0.6f, colouredScene(green, nullptr)));
    advance(1);  // the transition enters at the end of this frame
    advance(19); // its first step (t = 0) is the next frame's; 18 frames later t = 0.5
    ASSERT_NE(dynamic_cast<TransitionCrossFade*>(runningScene()), nullptr);
    EXPECT_NEAR(static_cast<TransitionCrossFade*>(runningScene())->getOutSceneAlpha(), 0.5f, 1e-3f);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    director()->drawScene();
    renderer->endFrame();
    RgbaImage frame = renderer->readPixels();
    ASSERT_EQ(frame.width, kWidth);
    // Pixel rows count from the top; the sprite covers 220..380 x 320..480.
    EXPECT_TRUE(test::pixelNear(frame, 300, kHeight - 400, Color4B(128, 128, 0, 255), 4))
        << "sprite over the incoming scene, no blue";
    EXPECT_TRUE(test::pixelNear(frame, 800, kHeight - 100, Color4B(0, 128, 128, 255), 4)) << "background";
    director()->setRenderer(nullptr);
}

} // namespace
} // namespace lumen

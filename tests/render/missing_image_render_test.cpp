// A scene whose every image is missing still draws through the real renderer:
// each node shows its placeholder box where the art would be.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/animation.h"
#include "platform/menu.h"
#include "platform/particle.h"
#include "platform/progress_timer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/sprite.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using plumtuft::test::HarnessTest;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char* const kMissing = "never_listed_nor_present.png"; // a 64 x 64 placeholder

// Holds a function rather than a node because the table is filled before any test's fixture
// exists; the nodes are made inside the test. The position serves twice, for placing the node and
// for finding the pixel to check.
struct Placed {
    const char* label;
    Vec2 position;
    std::function<Node*()> build;
};

const Placed kNodes[] = {
    {"sprite", {100, 650}, [] { return static_cast<Node*>(Sprite::create(kMissing)); }},
    {"flipped sprite", {250, 650},
     [] {
         Sprite* s = Sprite::create(kMissing);
         s->setFlippedX(true);
         s->setRotation(30);
         return static_cast<Node*>(s);
     }},
    {"menu", {400, 650},
     [] {
         // The first nullptr is the item's callback, and the last one ends the menu's argument
         // list.
         Menu* menu = Menu::create(MenuItemImage::create(kMissing, kMissing, nullptr), nullptr);
         // With the menu at the origin, its item's position is also its place in the scene. It has
         // to match the table's entry, which the check uses.
         menu->setPosition(Vec2::ZERO);
         menu->getChildren()[0]->setPosition(400, 650);
         return static_cast<Node*>(menu);
     }},
    {"progress bar", {550, 650},
     [] {
         ProgressTimer* bar = ProgressTimer::create(Sprite::create(kMissing));
         bar->setType(ProgressTimer::Type::BAR);
         bar->setMidpoint(Vec2(0, 0.5f));
         bar->setBarChangeRate(Vec2(1, 0));
         // At 100 the whole box shows, including the checked point to the right of its centre.
         bar->setPercentage(100);
         return static_cast<Node*>(bar);
     }},
    {"frame animation", {700, 650},
     [] {
         Sprite* s = Sprite::create(kMissing);
         // Ten frames pass before the picture is taken, longer than the first image's 0.05
         // seconds, so the change to the second missing image is exercised too.
         s->runAction(Animate::create(FrameAnimation::createWithFiles({kMissing, "also_missing.png"}, 0.05f)));
         return static_cast<Node*>(s);
     }},
};

class MissingImageRender : public HarnessTest {};

TEST_F(MissingImageRender, EveryNodeTypeDrawsItsPlaceholderWhereItsArtWouldBe)
{
    auto renderer = test::makeHeadlessRenderer(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    // The scene has to be running for advance to move the animation, particles and skeleton along.
    Scene* scene = run(Scene::create());
    for (const auto& placed : kNodes) {
        Node* node = placed.build();
        ASSERT_NE(node, nullptr) << placed.label;
        // Menus are already placed through their item; moving this one as well would put the item
        // at (800, 1300), above the 768-high view.
        if (dynamic_cast<Menu*>(node) == nullptr)
            node->setPosition(placed.position);
        scene->addChild(node);
    }
    // Particles are large, opaque and white, with equal start and finish values so that age does
    // not change them. They live for 2 seconds, so none dies within the ten frames, and no speed
    // is given that would carry them from the emitter.
    ValueMap burst;
    burst["maxParticles"] = Value(20);
    burst["duration"] = Value(-1);
    burst["particleLifespan"] = Value(2.0);
    burst["emissionRate"] = Value(60.0);
    burst["startParticleSize"] = Value(40.0);
    burst["finishParticleSize"] = Value(40.0);
    burst["startColorAlpha"] = Value(1.0);
    burst["startColorRed"] = Value(1.0);
    burst["startColorGreen"] = Value(1.0);
    burst["startColorBlue"] = Value(1.0);
    burst["finishColorAlpha"] = Value(1.0);
    burst["finishColorRed"] = Value(1.0);
    burst["finishColorGreen"] = Value(1.0);
    burst["finishColorBlue"] = Value(1.0);
    burst["textureFileName"] = Value(kMissing);
    ParticleSystemQuad* particles = ParticleSystemQuad::create(burst);
    ASSERT_NE(particles, nullptr);
    particles->setPosition(850, 650);
    scene->addChild(particles);
    // The placeholder cat's atlas page "Cat.png" is not in the repository.
    SkeletonAnimation* cat = SkeletonAnimation::createWithJsonFile("Cat.json", "Cat.atlas", 0.4f);
    ASSERT_NE(cat, nullptr);
    cat->setPosition(512, 100);
    scene->addChild(cat);
    advance(10);

    renderer->beginFrame(Color4B(0, 0, 0, 255));
    scene->visit(renderer.get(), AffineTransform::IDENTITY);
    renderer->endFrame();
    RgbaImage image = renderer->readPixels();
    auto lit = [&](Vec2 design) {
        // Design y counts up and image rows count down: y = 660 is row 767 - 660 = 107. The frame
        // is cleared to black, so any colour at all means that something was drawn.
        const uint8_t* p = image.at(int(design.x), kHeight - 1 - int(design.y));
        return p[0] + p[1] + p[2] > 0;
    };
    // The point 10 right of and 10 above the centre is about 14 away, well inside a 64 x 64 box
    // even when turned by 30 degrees.
    for (const auto& placed : kNodes)
        EXPECT_TRUE(lit(placed.position + Vec2(10, 10))) << placed.label << " drew nothing";
    EXPECT_TRUE(lit(Vec2(850, 650))) << "the particles drew nothing";
    // The middle of the bounding box is checked, as a skeleton's art need not cover the node's own
    // position.
    Rect catBox = cat->getBoundingBox();
    EXPECT_TRUE(lit(Vec2(catBox.getMidX(), catBox.getMidY()))) << "the cat drew nothing";
    // Guards the other checks: if the whole frame were lit, they would pass without any node being
    // drawn.
    EXPECT_FALSE(lit(Vec2(100, 400))) << "nothing was drawn there";
}

} // namespace
} // namespace lumen

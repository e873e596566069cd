// Every node type that shows an image copes with one that is missing or not
// an image: it is built, takes the placeholder's size, steps and draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "node_test_support.h"
#include "platform/actions.h"
#include "platform/animation.h"
#include "platform/menu.h"
#include "platform/particle.h"
#include "platform/progress_timer.h"
#include "platform/sprite.h"

namespace lumen {
namespace {

using testing_support::NodeTest;
using testing_support::RecordingRenderer;

// One way of making a node that shows an image. The label becomes the first half of the test name,
// so it must be unique in the table.
struct MissingImageCase {
    const char* label;
    // Builds the node from an image name; returns it with the size it should take.
    std::function<Node*(const std::string& image)> build;
};

// A case as a test line names it.
void PrintTo(const MissingImageCase& c, std::ostream* os)
{
    *os << (c.label ? c.label : "null");
}

// The listed name's placeholder is 120 x 45 (tests/data/placeholders.tsv); the
// unreadable file is listed as 30 x 70; an unlisted one is 64 x 64.
struct ImageCase {
    // Used both as the image to load and as the second half of the test name.
    const char* name;
    Size size;
};

// A case as a test line names it.
void PrintTo(const ImageCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

// Each entry is paired with each node type below, giving 4 x 6 = 24 tests.
const ImageCase kImages[] = {
    {"test_listed_missing.png", Size(120, 45)},
    {"test_listed_unreadable.png", Size(30, 70)},
    {"not_an_image.png", Size(64, 64)},
    {"never_listed_nor_present.png", Size(64, 64)},
};

// Builders that use the new node check it for null where creation itself is under test, so that a
// failure reaches the test's assert instead of crashing here.
const MissingImageCase kNodeTypes[] = {
    {"SpriteFromFile", [](const std::string& image) -> Node* { return Sprite::create(image); }},
    {"SpriteFromFileAndRect",
     [](const std::string& image) -> Node* {
         // Starts with a 10 x 10 part of the image. If setTexture() kept that rect, the size would
         // stay 10 x 10 instead of, say, 120 x 45.
         Sprite* sprite = Sprite::create(image, Rect(0, 0, 10, 10));
         if (sprite)
             sprite->setTexture(image); // back to the whole placeholder
         return sprite;
     }},
    {"SpriteSetTexture",
     [](const std::string& image) -> Node* {
         // Starts from a different image, so the expected size can only come from the replacement.
         Sprite* sprite = Sprite::create("rgb_3x5.png");
         sprite->setTexture(image);
         return sprite;
     }},
    {"MenuItemImage",
     [](const std::string& image) -> Node* { return MenuItemImage::create(image, image, image, nullptr); }},
    {"ProgressTimer",
     [](const std::string& image) -> Node* {
         ProgressTimer* timer = ProgressTimer::create(Sprite::create(image));
         if (timer) {
             timer->setType(ProgressTimer::Type::BAR);
             // Half full, so there is a part to draw, while the content size must still be that of
             // the whole image.
             timer->setPercentage(50);
         }
         return timer;
     }},
    {"FrameAnimation",
     [](const std::string& image) -> Node* {
         Sprite* sprite = Sprite::create(image);
         // Both frames name the same image, so the size and the placeholder check hold whichever
         // frame is showing.
         sprite->runAction(Animate::create(FrameAnimation::createWithFiles({image, image}, 0.05f)));
         return sprite;
     }},
};

class MissingImageTest : public NodeTest,
                         public ::testing::WithParamInterface<std::tuple<MissingImageCase, ImageCase>> {};

TEST_P(MissingImageTest, NodeIsBuiltWithThePlaceholderSizeStepsAndDraws)
{
    const auto& [type, image] = GetParam();
    Node* node = type.build(image.name);
    ASSERT_NE(node, nullptr);
    // The size is checked after the node joins the scene but before any frame runs; drawing is
    // checked after ten frames, so that actions have had a chance to change the texture.
    scene->addChild(node);
    EXPECT_EQ(node->getContentSize(), image.size);
    frames(10);
    RecordingRenderer renderer;
    scene->visit(&renderer, AffineTransform::IDENTITY);
    // quadCount() divides the indices by 6, so the node has to submit at least one full quad and
    // not merely call the renderer.
    EXPECT_GE(renderer.quadCount(), 1u);
    for (const auto& submission : renderer.submissions) {
        // Stops the test here, because the next check dereferences the texture.
        ASSERT_NE(submission.texture, nullptr);
        EXPECT_TRUE(submission.texture->isPlaceholder());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNodeType, MissingImageTest,
                         ::testing::Combine(::testing::ValuesIn(kNodeTypes), ::testing::ValuesIn(kImages)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).label) + "_" +
                                                std::get<1>(info.param).name;
                             // Test names may hold only letters, digits and underscores, so
                             // "SpriteFromFile_not_an_image.png" becomes
                             // "SpriteFromFile_not_an_image_png". Names must still differ after
                             // this.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Runs once, outside the grid of node types and images, so GetParam() must not be called here.
TEST_F(MissingImageTest, ParticleWithAMissingTextureFileDrawsPlaceholderQuads)
{
    ValueMap description;
    description["maxParticles"] = Value(5);
    description["duration"] = Value(-1);
    description["particleLifespan"] = Value(1.0);
    description["emissionRate"] = Value(60.0);
    description["textureFileName"] = Value("never_listed_nor_present.png");
    ParticleSystemQuad* system = ParticleSystemQuad::create(description);
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    // Particles appear over time, so the system needs some frames before there is a quad to count.
    frames(10);
    RecordingRenderer renderer;
    scene->visit(&renderer, AffineTransform::IDENTITY);
    EXPECT_GE(renderer.quadCount(), 1u);
    for (const auto& submission : renderer.submissions) {
        ASSERT_NE(submission.texture, nullptr);
        EXPECT_TRUE(submission.texture->isPlaceholder());
    }
}

} // namespace
} // namespace lumen

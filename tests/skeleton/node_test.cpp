// The skeleton node in a running scene: per-frame stepping, bones in node
// space, bounding box, drawing data and the file-data provider.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/files.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/texture.h"
#include "skeleton_test_util.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Runs each test inside a live scene made by the harness, so nodes added to it are stepped by the
// harness's advance calls. Tests build a node with addCat or from in-memory data, then read its
// state back or call draw by hand with a recording renderer.
class SkeletonNode : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The generated assets join the search path so that bare names such as "Cat.json" and
        // "Cat.atlas" resolve. This has to come before a test creates its first cat.
        FileUtils::getInstance()->addSearchPath(PLUMTUFT_GENERATED_ASSETS, true);
        scene = run(Scene::create());
    }
    void TearDown() override
    {
        // The provider is static, so it would outlast the test that installed it. That test's
        // lambda captures its own locals by reference, and a later creation from files would call
        // into variables that no longer exist.
        SkeletonAnimation::setFileDataProvider(nullptr);
        HarnessTest::TearDown();
    }
    // Gives back null when creation fails, otherwise a cat that is already in the scene. The files
    // are read at scale 1 and only the node is scaled, so bone values stay in unscaled skeleton
    // units.
    SkeletonAnimation* addCat(float scale = 0.4f)
    {
        SkeletonAnimation* cat = SkeletonAnimation::createWithJsonFile("Cat.json", "Cat.atlas", 1);
        if (!cat)
            return nullptr;
        // The bounding box test relies on this position: it expects the box centred on x 456 with
        // its lower edge at y 100.
        cat->setPosition(456, 100);
        cat->setScale(scale);
        scene->addChild(cat);
        return cat;
    }
    Scene* scene = nullptr;
};

// One slot whose box spans x 0..100, y 0..50 in the skeleton's space.
const char* kOneBox = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "box", "bone": "root", "attachment": "box"}, {"name": "dot", "bone": "root", "attachment": "dot"}],
  "skins": {"default": {"box": {"box": {"x": 50, "y": 25, "width": 100, "height": 50}},
                        "dot": {"dot": {"x": 10, "y": 10, "width": 2, "height": 2}}}}
})";

// Takes the place of the real renderer and keeps what a node submits, in submission order, so a
// test can look at it after draw has returned.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        Texture2D* texture;
        BlendFunc blend;
        std::vector<Vertex> vertices;
        int indexCount;
    };
    void addTriangles(float, Texture2D* texture, const BlendFunc& blend, const Vertex* vertices, int vertexCount,
                      const uint16_t*, int indexCount) override
    {
        // The vertices are copied out of the caller's array, so the record does not depend on how
        // long that array lives. Of the indices only the count is kept.
        calls.push_back({texture, blend, std::vector<Vertex>(vertices, vertices + vertexCount), indexCount});
    }
    std::vector<Call> calls;
};

TEST_F(SkeletonNode, CreatedFromPlaceholderFilesWithZeroContentSize)
{
    SkeletonAnimation* cat = addCat();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->getContentSize(), Size::ZERO);
    EXPECT_TRUE(cat->ownsSkeletonData());
    EXPECT_EQ(cat->getSlotsData().front().name, "Body");
}

TEST_F(SkeletonNode, MissingFilesGiveAPlaceholderSkeleton)
{
    for (auto [json, atlas] : {std::pair{"Nope.json", "Cat.atlas"}, std::pair{"Cat.json", "Nope.atlas"}}) {
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(json, atlas);
        ASSERT_NE(node, nullptr) << json << " " << atlas;
        EXPECT_EQ(node->getSkeletonData()->getBones().size(), 1u);
        EXPECT_TRUE(node->getSlotsData().empty());
        EXPECT_EQ(node->setAnimation(0, "idle", true), nullptr);
    }
    EXPECT_GE(logCount("Nope"), 2);
    EXPECT_EQ(logCount("placeholder skeleton stands in"), 2);
}

TEST_F(SkeletonNode, StepsItsAnimationEveryFrame)
{
    SkeletonAnimation* cat = addCat();
    ASSERT_TRUE(cat->setAnimation(1, "Idle", true));
    advanceSeconds(0.5);
    ASSERT_NE(cat->getCurrent(1), nullptr);
    // Time moves in whole frames, so the track may be up to one frame of 1/60 s away from 0.5. The
    // small extra term absorbs float rounding.
    EXPECT_NEAR(cat->getCurrent(1)->getTrackTime(), 0.5f, 1.0f / 60 + 1e-4f);
    // The placeholder sways its body: the head bone moved off the vertical.
    float d = cat->findAnimation("Idle")->getDuration();
    // Half a second has already passed, so this brings the total to half the duration, where the
    // sway is widest. The step is positive only while "Idle" lasts more than one second.
    advanceSeconds(d / 2 - 0.5);
    EXPECT_GT(cat->findBone("Body")->rotation, 2.0f);
    EXPECT_NE(cat->findBone("head")->worldX, 0.0f);
}

TEST_F(SkeletonNode, TimeScaleAppliesButDurationsStayAsStored)
{
    SkeletonAnimation* cat = addCat();
    cat->setTimeScale(2);
    cat->setAnimation(1, "Hi", false);
    advanceSeconds(0.25);
    // A quarter second of scene time at scale 2 gives 0.5 on the track. The tolerance doubles as
    // well, because one frame now moves the track by 2/60 s.
    EXPECT_NEAR(cat->getCurrent(1)->getTrackTime(), 0.5f, 2.0f / 60 + 1e-4f);
    EXPECT_FLOAT_EQ(cat->getTimeScale(), 2);
    const Animation* hi = cat->findAnimation("Hi");
    EXPECT_FLOAT_EQ(hi->getDuration(), cat->getSkeletonData()->findAnimation("Hi")->duration);
}

TEST_F(SkeletonNode, CatBoxIsAbout200By300AtScale04)
{
    SkeletonAnimation* cat = addCat();
    // The box is in the parent's space, with the node's position and scale applied. 200 by 300 at
    // scale 0.4 means 500 by 750 in skeleton units, and a lower edge at 100 means the cat stands
    // on its node's origin.
    Rect box = cat->getBoundingBox();
    EXPECT_NEAR(box.size.width, 200, 0.5);
    EXPECT_NEAR(box.size.height, 300, 0.5);
    EXPECT_NEAR(box.getMinY(), 100, 0.5);
    EXPECT_NEAR(box.getMidX(), 456, 0.5);
}

TEST_F(SkeletonNode, BoundingBoxUnderNegativeXScale)
{
    auto data = skeleton_test::readJson(kOneBox);
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get());
    scene->addChild(node);
    node->setPosition(300, 100);
    // The mirrored x turns 0..100 into 300 down to 100, so the edges must be put back in order for
    // the minimum to be 100 and the width positive. In y, 0..50 becomes 100..200. The small dot
    // lies inside the box and adds nothing.
    node->setScale(-2, 2);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 100, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 300, 1e-3);
    EXPECT_NEAR(box.getMinY(), 100, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 200, 1e-3);
    // A slot at alpha 0 still counts.
    node->findSlot("box")->color.a = 0;
    EXPECT_EQ(node->getBoundingBox(), box);
}

TEST_F(SkeletonNode, SetSkinUnknownChangesNothingAndLogsOnce)
{
    SkeletonAnimation* cat = addCat();
    ASSERT_TRUE(cat->setSkin("4"));
    // A marker value: the slot starts at alpha 1, so if the failed setSkin put slots back to their
    // setup pose, 0.25 would be lost.
    cat->findSlot("Dirt")->color.a = 0.25f;
    EXPECT_FALSE(cat->setSkin("fur"));
    // The second identical request must fail too, but without adding another line to the log.
    EXPECT_FALSE(cat->setSkin("fur"));
    EXPECT_EQ(logCount("skin 'fur' not found"), 1);
    EXPECT_EQ(cat->getSkeleton()->getSkin()->name, "4");
    EXPECT_EQ(cat->findSlot("Dirt")->color.a, 0.25f);
}

TEST_F(SkeletonNode, DrawSubmitsVisibleSlotsWithTintedColour)
{
    auto data = skeleton_test::readJson(kOneBox);
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get());
    scene->addChild(node);
    node->setColor(Color3B(255, 128, 0));
    node->setOpacity(128);
    node->findSlot("box")->color.a = 0.5f;
    node->findSlot("dot")->color.a = 0;
    RecordingRenderer renderer;
    // Moves by (10, 20) without turning or scaling, so the box corner at (0, 0) lands at (10, 20)
    // and the opposite corner at (110, 70).
    AffineTransform move{1, 0, 0, 1, 10, 20};
    node->draw(&renderer, move);
    ASSERT_EQ(renderer.calls.size(), 1u); // the hidden dot is skipped
    const auto& call = renderer.calls[0];
    // One quad: four corners shared by two triangles, hence six indices.
    ASSERT_EQ(call.vertices.size(), 4u);
    EXPECT_EQ(call.indexCount, 6);
    EXPECT_EQ(call.blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The alpha is node opacity times slot alpha, 128 * 0.5 = 64. The colour channels keep the
    // node's full tint and are not multiplied by alpha, which is what the non-premultiplied blend
    // needs.
    EXPECT_EQ(call.vertices[0].color, Color4B(255, 128, 0, 64));
    EXPECT_FLOAT_EQ(call.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(call.vertices[0].y, 20);
    EXPECT_FLOAT_EQ(call.vertices[2].x, 110);
    EXPECT_FLOAT_EQ(call.vertices[2].y, 70);
}

TEST_F(SkeletonNode, DrawUsesAtlasPageTexturePlaceholderWhenImageMissing)
{
    SkeletonAnimation* cat = addCat();
    RecordingRenderer renderer;
    cat->draw(&renderer, AffineTransform::IDENTITY);
    ASSERT_FALSE(renderer.calls.empty());
    ASSERT_NE(renderer.calls[0].texture, nullptr);
    EXPECT_TRUE(renderer.calls[0].texture->isPlaceholder());
    auto batches = cat->buildDrawBatches(AffineTransform::IDENTITY);
    // Both paths must split the cat the same way: one submitted call for each batch built.
    EXPECT_EQ(batches.size(), renderer.calls.size());
    EXPECT_EQ(batches[0].texturePath, "Cat.png");
    EXPECT_EQ(batches[0].slot->getName(), "Body");
}

TEST_F(SkeletonNode, EveryFileCreationGoesThroughTheProvider)
{
    RefPtr<SkeletonData> shared;
    std::vector<std::string> asked;
    // The captures are by reference, so this lambda may only be called while the test's locals
    // live. It reads the files on the first request and hands out the same data afterwards.
    SkeletonAnimation::setFileDataProvider([&](const std::string& json, const std::string& atlas, float scale) {
        asked.push_back(json + "|" + atlas);
        if (!shared)
            shared = SkeletonAnimation::readFiles(json, atlas, scale).data;
        // The false flag is what makes ownsSkeletonData report false on the nodes created from
        // this source.
        return SkeletonSource{shared, false};
    });
    SkeletonAnimation* a = addCat();
    SkeletonAnimation* b = addCat();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two entries although the files were read once: the node asks the provider on both creations,
    // and the reuse happens inside the provider.
    EXPECT_EQ(asked, (std::vector<std::string>{"Cat.json|Cat.atlas", "Cat.json|Cat.atlas"}));
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    EXPECT_FALSE(a->ownsSkeletonData());
    // Each node poses on its own.
    a->setAnimation(1, "Idle", true);
    a->findSlot("Dirt")->color.a = 0;
    EXPECT_EQ(b->findSlot("Dirt")->color.a, 1.0f);
    EXPECT_EQ(b->getCurrent(1), nullptr);
    // The nodes do not own the data they pose, so they leave the scene before the test gives up
    // its own reference.
    scene->removeAllChildren();
    shared.reset();
}

TEST_F(SkeletonNode, SharedDataOutlivesItsNodes)
{
    RefPtr<SkeletonData> data(SkeletonAnimation::readFiles("Cat.json", "Cat.atlas", 1).data);
    ASSERT_TRUE(data);
    // The node is told not to own the data, so the reference held by this test has to keep it
    // alive.
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get(), false);
    scene->addChild(node);
    scene->removeChild(node);
    advance();
    // Back to exactly one reference, the test's own: the removed node has neither kept one nor
    // dropped one that was not its own.
    EXPECT_EQ(data->getReferenceCount(), 1u);
    EXPECT_NE(data->findAnimation("Idle"), nullptr);
    data.reset();
}

} // namespace

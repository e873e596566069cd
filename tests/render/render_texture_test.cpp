/*
 * Exercises RenderTexture, a picture that nodes are drawn into between begin or beginWithClear and
 * end, and that can then be read, saved as a file or shown as a node. Most tests draw solid
 * sprites at known places and check single pixels. Sprite positions count up from the bottom and
 * image rows down from the top, so the two differ in y. The saving tests work in the harness's
 * writable directory, and one saves from inside a touch handler.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/render/image.h"
#include "platform/render/render_texture.h"
#include "platform/sprite.h"
#include "render_test_util.h"

namespace lumen {
namespace {

using plumtuft::test::HarnessTest;
using test::pixelNear;

Sprite* solidSprite(int w, int h, Color4B color)
{
    // Every texture gets the same name, whatever its size and colour, and the tests rely on each
    // sprite still showing its own pixels.
    return Sprite::createWithTexture(Texture2D::createWithPixels("solid", w, h, test::solidPixels(w, h, color)));
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

class RenderTextureTest : public HarnessTest {};

TEST_F(RenderTextureTest, StartsTransparentAtItsSize)
{
    RenderTexture* picture = RenderTexture::create(40, 30);
    ASSERT_TRUE(picture);
    RgbaImage image = picture->newImage();
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 30);
    EXPECT_TRUE(pixelNear(image, 20, 15, Color4B(0, 0, 0, 0), 0));
    // A picture without any width is refused with null, not made empty.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, SavedPictureReadsBackWithItsAlphaUpright)
{
    RenderTexture* picture = RenderTexture::create(64, 32);
    ASSERT_TRUE(picture);
    Sprite* top = solidSprite(16, 8, Color4B(255, 0, 0, 128)); // half-transparent, near the top
    // Centred at y = 28 and 8 high, it fills the top 8 rows, and the other sprite fills the bottom
    // 8. A picture saved upside down would swap red and blue.
    top->setPosition(8, 28);
    Sprite* bottom = solidSprite(16, 8, Color4B(0, 0, 255, 255));
    bottom->setPosition(56, 4);
    picture->begin();
    picture->drawNode(top);
    picture->drawNode(bottom);
    picture->end();

    std::string path = writableDir() + "picture.png";
    ASSERT_TRUE(picture->saveToFile(path));
    RgbaImage saved = loadImage(path);
    ASSERT_EQ(saved.width, 64);
    ASSERT_EQ(saved.height, 32);
    // PNG loses nothing, so the file must match the picture in memory exactly.
    EXPECT_LE(maxChannelDifference(saved, picture->newImage()), 0);
    // Red stays 255 at half alpha: the file holds colours not multiplied by alpha, which would
    // give about 128. The tolerance covers rounding on the way there and back.
    EXPECT_TRUE(pixelNear(saved, 8, 2, Color4B(255, 0, 0, 128), 2));  // top rows
    EXPECT_TRUE(pixelNear(saved, 56, 29, Color4B(0, 0, 255, 255), 0)); // bottom rows
    EXPECT_TRUE(pixelNear(saved, 32, 16, Color4B(0, 0, 0, 0), 0));
}

TEST_F(RenderTextureTest, BeginKeepsWhatWasDrawnAndBeginWithClearStartsOver)
{
    RenderTexture* picture = RenderTexture::create(32, 16);
    ASSERT_TRUE(picture);
    Sprite* left = solidSprite(16, 16, Color4B(0, 255, 0, 255));
    left->setPosition(8, 8);
    Sprite* right = solidSprite(16, 16, Color4B(255, 255, 0, 255));
    right->setPosition(24, 8);

    picture->begin();
    picture->drawNode(left);
    picture->end();
    // A second plain begin adds to the picture, so the left half keeps its green although only the
    // right sprite is drawn this time.
    picture->begin();
    picture->drawNode(right);
    picture->end();
    RgbaImage both = picture->newImage();
    EXPECT_TRUE(pixelNear(both, 4, 8, Color4B(0, 255, 0, 255), 0));
    EXPECT_TRUE(pixelNear(both, 28, 8, Color4B(255, 255, 0, 255), 0));

    // The clear colour is given from 0 to 1, so this is opaque blue. It replaces the green on the
    // left, while the right half is covered again by its sprite.
    picture->beginWithClear(0, 0, 1, 1);
    picture->drawNode(right);
    picture->end();
    RgbaImage cleared = picture->newImage();
    EXPECT_TRUE(pixelNear(cleared, 4, 8, Color4B(0, 0, 255, 255), 0));
    EXPECT_TRUE(pixelNear(cleared, 28, 8, Color4B(255, 255, 0, 255), 0));
}

TEST_F(RenderTextureTest, NodesDrawAsTheyStandInTheirParentsSpace)
{
    Node* parent = Node::create();
    // Were the parent applied, the child would land at (100 + 12 * 3, 100 + 4 * 3) = (136, 112),
    // far outside the 24 x 16 picture. Only the child's own position, rotation and scale may
    // count.
    parent->setPosition(100, 100);
    parent->setScale(3);
    Sprite* child = solidSprite(8, 8, Color4B(255, 0, 255, 255));
    child->setPosition(12, 4);
    child->setRotation(90);
    parent->addChild(child);

    RenderTexture* picture = RenderTexture::create(24, 16);
    ASSERT_TRUE(picture);
    picture->begin();
    picture->drawNode(child);
    picture->end();
    RgbaImage image = picture->newImage();
    EXPECT_TRUE(pixelNear(image, 12, 12, Color4B(255, 0, 255, 255), 0)); // (12, 4) from the bottom
    EXPECT_TRUE(pixelNear(image, 2, 2, Color4B(0, 0, 0, 0), 0));
}

TEST_F(RenderTextureTest, SavingReplacesAnEarlierFileAndLeavesNoTemporaryFile)
{
    std::string dir = writableDir() + "shots/";
    std::filesystem::create_directories(dir);
    std::string path = dir + "Image_Tree_Decoration.png";
    // The temporary stream closes at the end of this statement, so the old file is complete before
    // it is replaced.
    std::ofstream(path) << "an older picture";

    RenderTexture* picture = RenderTexture::create(8, 8);
    ASSERT_TRUE(picture);
    picture->beginWithClear(1, 0, 0, 1);
    // Nothing is drawn in between; the clear alone has to fill the picture.
    picture->end();
    ASSERT_TRUE(picture->saveToFile(path));
    EXPECT_TRUE(pixelNear(loadImage(path), 4, 4, Color4B(255, 0, 0, 255), 0));
    // Comparing the whole directory also catches a temporary file left behind under any name.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"Image_Tree_Decoration.png"});
}

TEST_F(RenderTextureTest, SavingWhereNoFileCanBeWrittenFailsAndLeavesTheOldFile)
{
    RenderTexture* picture = RenderTexture::create(8, 8);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->saveToFile(writableDir() + "no/such/dir/x.png"));
    // Saving must not create the missing directories on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "no"));
}

// The tree-decoration layer snapshots and saves inside the touch that closes it.
class SnapshotLayer : public Layer {
public:
    LUMEN_CREATE_FUNC(SnapshotLayer)
    bool init() override
    {
        if (!Layer::init())
            return false;
        _item = solidSprite(20, 20, Color4B(10, 200, 30, 255));
        _item->setPosition(512, 384);
        addChild(_item);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            RenderTexture* picture = RenderTexture::create(1024, 768);
            picture->setPosition(512, 384);
            picture->begin();
            // The renderer is fetched after begin because drawing goes to the picture only between
            // begin and end. The item's centre is also the centre of the 1024 x 768 picture.
            _item->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY);
            picture->end();
            // Both results stay on the layer for the test to read; saved is false if the touch
            // never arrived or the save failed.
            saved = picture->saveToFile(path);
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    std::string path;
    bool saved = false;

private:
    Sprite* _item = nullptr;
};

TEST_F(RenderTextureTest, PictureIsWrittenSynchronouslyInsideATouch)
{
    Scene* scene = Scene::create();
    auto* layer = SnapshotLayer::create();
    // Has to be set before the touch, since the handler saves to it at once.
    layer->path = writableDir() + "Image_Tree_Decoration.png";
    scene->addChild(layer);
    run(scene);
    Renderer* before = director()->getRenderer();

    touchDown(Vec2(100, 100));
    // No frame is advanced after the touch, so the file must be finished when touchDown returns.
    ASSERT_TRUE(layer->saved);
    RgbaImage image = loadImage(layer->path);
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    EXPECT_TRUE(pixelNear(image, 512, 384, Color4B(10, 200, 30, 255), 0));
    // The picture holds just the visited item and stays transparent elsewhere.
    EXPECT_TRUE(pixelNear(image, 100, 100, Color4B(0, 0, 0, 0), 0));
    // Once the picture has ended, the director must have the same renderer as before the touch.
    EXPECT_EQ(director()->getRenderer(), before);
    touchUp(Vec2(100, 100));
}

TEST_F(RenderTextureTest, PictureShowsThroughItsSpriteCentredOnTheNode)
{
    auto frame = test::makeHeadlessRenderer(64, 64);
    ASSERT_TRUE(frame);
    RenderTexture* picture = RenderTexture::create(16, 16);
    ASSERT_TRUE(picture);
    picture->beginWithClear(1, 1, 0, 1);
    picture->end();
    ASSERT_NE(picture->getSprite(), nullptr);
    EXPECT_EQ(picture->getSprite()->getTexture(), picture->getTexture());

    picture->setPosition(32, 32);
    frame->beginFrame(Color4B(0, 0, 0, 255));
    picture->visit(frame.get(), AffineTransform::IDENTITY);
    frame->endFrame();
    RgbaImage image = frame->readPixels();
    EXPECT_TRUE(pixelNear(image, 32, 32, Color4B(255, 255, 0, 255), 0));
    // The 16 x 16 picture centred on 32 covers 24 to 40, so 25 is inside and 22 outside. Placed by
    // its corner instead, it would start at 32 and miss this pixel.
    EXPECT_TRUE(pixelNear(image, 25, 25, Color4B(255, 255, 0, 255), 0));
    EXPECT_TRUE(pixelNear(image, 22, 22, Color4B(0, 0, 0, 255), 0));
}

} // namespace
} // namespace lumen

/*
 * Checks how Texture2D decodes images and how TextureCache shares them by name. addImage returns
 * the cached texture if there is one, otherwise it loads the file, and on failure it makes a
 * placeholder sized from a table found through the search paths. Emptying the cache forces a new
 * read, while textures still held by a RefPtr live on unchanged. Because cache and search paths
 * are shared state, the order of loading, replacing files and emptying matters in these tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "node_test_support.h"
#include "platform/files.h"
#include "platform/texture.h"

namespace lumen {
namespace {

using testing_support::NodeTest;

// Adds nothing to NodeTest but gives these tests their own suite name and a base for the
// parameterized suite below.
class TextureTest : public NodeTest {};

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping whitespace. A file that cannot be
    // opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TextureTest, ImageTakesItsPixelSizeAndRowsFromTheFile)
{
    Texture2D* texture = cache()->addImage("rgb_3x5.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 5);
    const auto& px = texture->getPixels();
    ASSERT_EQ(px.size(), 3u * 5u * 4u);
    // Pixels are stored row by row with 4 bytes each, so (1, 2) starts at (2 * 3 + 1) * 4 = 28.
    // Copying into ints makes failures print as numbers and not as characters.
    auto at = [&](int x, int y) { return std::vector<int>(px.begin() + (y * 3 + x) * 4, px.begin() + (y * 3 + x) * 4 + 4); };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255})) << "first row is the top row";
    EXPECT_EQ(at(2, 4), (std::vector<int>{0, 0, 255, 255}));
    // Premultiplying by alpha 128 would have turned 10, 20, 30 into about 5, 10, 15.
    EXPECT_EQ(at(1, 2), (std::vector<int>{10, 20, 30, 128})) << "alpha kept straight";
    EXPECT_EQ(at(0, 2), (std::vector<int>{0, 255, 0, 255}));
}

struct PlaceholderCase {
    const char* name;
    int width, height;
};

// A case as a test line names it.
void PrintTo(const PlaceholderCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class PlaceholderSizeTest : public TextureTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(PlaceholderSizeTest, MissingOrUnreadableImageBecomesPlaceholderOfTableSize)
{
    const auto& c = GetParam();
    Texture2D* texture = cache()->addImage(c.name);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isPlaceholder());
    // A placeholder reports a width and height but holds no pixel bytes, so code must not index
    // its pixels by its size.
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_EQ(texture->getName(), c.name);
    EXPECT_EQ(texture->getPixelsWide(), c.width);
    EXPECT_EQ(texture->getPixelsHigh(), c.height);
}

// The last two rows expect the 64 by 64 fallback, and the others expect a size of their own. One
// name includes a folder, so lookup must cope with a path.
INSTANTIATE_TEST_SUITE_P(PlaceholderTable, PlaceholderSizeTest,
                         ::testing::Values(PlaceholderCase{"test_listed_missing.png", 120, 45},
                                           PlaceholderCase{"test_listed_unreadable.png", 30, 70},
                                           PlaceholderCase{"PopUp_Bg.png", 1024, 768},
                                           PlaceholderCase{"images/PopUp_Close.png", 90, 90},
                                           PlaceholderCase{"not_listed_anywhere.png", 64, 64},
                                           PlaceholderCase{"not_an_image.png", 64, 64}));

TEST_F(TextureTest, MissingImageIsLoggedOnceByName)
{
    cache()->addImage("test_listed_missing.png");
    // Emptying the cache makes the second load fail afresh, so the memory of what was logged has
    // to outlive the cached texture.
    cache()->removeAllTextures();
    cache()->addImage("test_listed_missing.png");
    EXPECT_EQ(logCount("\"test_listed_missing.png\""), 1);
}

TEST_F(TextureTest, CacheHandsOutOneTexturePerName)
{
    Texture2D* first = cache()->addImage("rgb_3x5.png");
    EXPECT_EQ(cache()->addImage("rgb_3x5.png"), first);
    EXPECT_EQ(cache()->getTextureForKey("rgb_3x5.png"), first);
    EXPECT_EQ(cache()->count(), 1u);
    cache()->removeTextureForKey("rgb_3x5.png");
    // Looking up a key does not load the file, so a removed texture gives null until addImage is
    // called again.
    EXPECT_EQ(cache()->getTextureForKey("rgb_3x5.png"), nullptr);
}

TEST_F(TextureTest, EmptiedCacheReadsTheFileAgain)
{
    std::filesystem::path dir = writableDir() + "images";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(PLUMTUFT_TEST_DATA) + "/rgb_3x5.png", dir / "changing.png",
                               std::filesystem::copy_options::overwrite_existing);
    FileUtils::getInstance()->addSearchPath(dir.string(), true);

    // The reference keeps this texture alive through removeAllTextures(), so its width can still
    // be checked at the end.
    RefPtr<Texture2D> before(cache()->addImage("changing.png"));
    EXPECT_EQ(before->getPixelsWide(), 3);
    // Replaces the file under the same name. The images are 3 and 4 pixels wide, so the width
    // alone tells which content a texture was read from.
    std::filesystem::copy_file(std::string(PLUMTUFT_TEST_DATA) + "/dot_4x4.png", dir / "changing.png",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(cache()->addImage("changing.png")->getPixelsWide(), 3) << "cached until emptied";
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->count(), 0u);
    Texture2D* after = cache()->addImage("changing.png");
    EXPECT_EQ(after->getPixelsWide(), 4);
    EXPECT_EQ(before->getPixelsWide(), 3) << "a texture still held keeps its pixels";
}

// An empty name is refused outright, unlike a missing file, which gets a placeholder.
TEST_F(TextureTest, EmptyNameGivesNoTexture) { EXPECT_EQ(cache()->addImage(""), nullptr); }

TEST_F(TextureTest, ImageDataInMemoryDecodes)
{
    auto bytes = readBytes(std::string(PLUMTUFT_TEST_DATA) + "/dot_4x4.png");
    Texture2D* texture = Texture2D::createWithImageData("dot", bytes);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixels().size(), 64u);
    // Decoding from memory returns null for bytes that are not an image. Placeholders come from
    // the cache's addImage, not from here.
    EXPECT_EQ(Texture2D::createWithImageData("junk", {1, 2, 3, 4, 5}), nullptr);
}

TEST_F(TextureTest, SettingPixelsBumpsTheVersion)
{
    Texture2D* texture = Texture2D::createWithPixels("made", 1, 1, {1, 2, 3, 4});
    unsigned int version = texture->getVersion();
    // The new size comes with a matching buffer: 2 * 1 pixels of 4 bytes is 8 bytes. The version
    // must grow so that a holder can notice the change.
    texture->setPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_GT(texture->getVersion(), version);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_FALSE(texture->isPlaceholder());
}

TEST_F(TextureTest, PlaceholderTableSkipsCommentsAndFollowsSearchPaths)
{
    // Passes the text of a table comment as if it were an image name. Getting the fallback size
    // shows that the comment was not read as an entry.
    EXPECT_EQ(TextureCache::placeholderSize("# Placeholder sizes for names the platform tests use."), Size(64, 64));
    EXPECT_EQ(TextureCache::placeholderSize("test_listed_missing.png"), Size(120, 45));
    // Replaces the whole list of search paths. The size for the test name drops from 120 by 45 to
    // the fallback, so a table read earlier must not be kept, while the other name still finds its
    // entry.
    FileUtils::getInstance()->setSearchPaths({PLUMTUFT_TEST_ASSETS});
    EXPECT_EQ(TextureCache::placeholderSize("test_listed_missing.png"), Size(64, 64))
        << "the table follows the search paths";
    EXPECT_EQ(TextureCache::placeholderSize("PopUp_Bg.png"), Size(1024, 768));
}

} // namespace
} // namespace lumen

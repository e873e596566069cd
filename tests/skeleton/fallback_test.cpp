// A Cat.json or Cat.atlas dropped into the asset folder that does not load
// falls back to the next file of that name on the search path (the generated
// placeholder), logged with the bad file's name; the game crashed at its
// first frame before, handed no skeleton.
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/harness.h"
#include "platform/files.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace fs = std::filesystem;

namespace {

// `text` is a std::string because one case contains zero bytes, at which a C string would end.
struct BadFile {
    const char* name;
    const char* file; // which of the pair is broken
    std::string text;
};

void PrintTo(const BadFile& c, std::ostream* out)
{
    *out << c.name;
}

// The header around the bones is well formed, so a case built with this is bad only in its bones.
std::string catJsonWith(const std::string& bones)
{
    return R"({"skeleton":{"spine":"3.8.99"},"bones":)" + bones + "}";
}

// HarnessTest already supplies the fixture, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class SkeletonFallback : public HarnessTest, public ::testing::WithParamInterface<BadFile> {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        _folder = fs::path(writableDir()) / "user-art";
        fs::create_directories(_folder);
        // The order matters: the user folder is added last so that it is searched first. The other
        // way round the generated cat would be found at once and the bad file never tried.
        FileUtils::getInstance()->addSearchPath(PLUMTUFT_GENERATED_ASSETS, true);
        FileUtils::getInstance()->addSearchPath(_folder.string(), true);
    }
    void TearDown() override
    {
        SkeletonAnimation::setFileDataProvider(nullptr);
        HarnessTest::TearDown();
    }
    fs::path _folder;
};

TEST_P(SkeletonFallback, ABadFileFallsBackToTheNextOneOfItsName)
{
    const BadFile& c = GetParam();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // loader opens it. Only one of the pair is written; the other comes from the generated assets.
    std::ofstream(_folder / c.file, std::ios::binary) << c.text;
    SkeletonAnimation* cat = SkeletonAnimation::createWithJsonFile("Cat.json", "Cat.atlas", 1);
    ASSERT_NE(cat, nullptr) << c.name;
    ASSERT_FALSE(cat->getSlotsData().empty()) << c.name;
    // A loaded skeleton alone proves little, since a placeholder would also do; the slot name
    // shows that the generated cat was used.
    EXPECT_EQ(cat->getSlotsData().front().name, "Body") << "the generated cat: " << c.name;
    EXPECT_GE(logCount((_folder / c.file).string()), 1) << "the bad file is named: " << c.name;
    EXPECT_EQ(logCount("placeholder skeleton stands in"), 0) << c.name;
}

// The cases break at different stages: parsing, a missing parent, a number beyond the range of a
// double, and the atlas. The garbage gives its length, 14, because its text would otherwise end at
// the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SkeletonFallback,
    ::testing::Values(BadFile{"json_not_json", "Cat.json", "this is not JSON at all"},
                      BadFile{"json_truncated", "Cat.json", R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"},)"},
                      BadFile{"json_dangling_parent", "Cat.json", catJsonWith(R"([{"name":"root","parent":"nobody"}])")},
                      BadFile{"json_number_out_of_range", "Cat.json", catJsonWith(R"([{"name":"root","x":1e999}])")},
                      BadFile{"atlas_garbage", "Cat.atlas", std::string("PK\x03\x04\0\0\0garbage", 14)}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// With no good file anywhere a placeholder skeleton stands in, logged once.
TEST_F(HarnessTest, NoLoadableFileGivesAPlaceholderSkeletonLoggedOnce)
{
    fs::path folder = fs::path(writableDir()) / "only-bad";
    fs::create_directories(folder);
    std::ofstream(folder / "Lonely.json") << "{";
    std::ofstream(folder / "Lonely.atlas") << "Lonely.png\nsize: 64,64\n";
    FileUtils::getInstance()->addSearchPath(folder.string(), true);
    // Two rounds with the same bad pair: the second must get its placeholder without another log
    // line, hence the count of 1 below.
    for (int i = 0; i < 2; ++i) {
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("Lonely.json", "Lonely.atlas", 1);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getSkeletonData()->getBones().size(), 1u);
        Scene* scene = run(Scene::create());
        scene->addChild(node);
        // Starting an animation and advancing shows that the placeholder survives being played,
        // not just created.
        node->setAnimation(0, "idle", true);
        advance(2);
        Director::getInstance()->end();
        advance(1);
    }
    EXPECT_EQ(logCount("placeholder skeleton stands in"), 1);
}

} // namespace

// The checks against an asset folder, on a small folder made for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/asset_check.h"

namespace fs = std::filesystem;
using namespace plumtuft::assets;

namespace {

// The two keys are the ones an accepted particle file needs. %TEXTURE% is swapped for a name by
// particle().
const char* const kParticle = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer>
<key>textureFileName</key><string>%TEXTURE%</string>
</dict></plist>
)";

// Gives every test its own folder tree with one table of two listed images, so a test writes just
// the files its case is about.
class AssetCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart, and the test name keeps
        // the tests of one process apart, so TearDown never removes a folder another test is
        // using.
        root = fs::temp_directory_path() /
               ("plumtuft-assets-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        folders = {root / "assets", root / "generated"};
        fs::create_directories(folders.assets / "particles");
        fs::create_directories(folders.generated);
        // The comment line holds a tab, so it would look like a row if the reader split it before
        // checking for '#'.
        write("assets/placeholders.tsv", "# comment\tline\nListed.png\t100\t50\nsub/Nested.png\t10\t10\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // check opens the file. The parent folder must already exist, as a stream creates none.
    void write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    std::string particle(const std::string& texture)
    {
        std::string text = kParticle;
        // 9 is the length of "%TEXTURE%".
        text.replace(text.find("%TEXTURE%"), 9, texture);
        return text;
    }

    static std::vector<AssetName> named(std::initializer_list<const char*> names)
    {
        std::vector<AssetName> list;
        // Each name gets its own made-up place: app/A.cpp:1, app/A.cpp:2 and so on.
        int line = 1;
        for (const char* name : names)
            list.push_back({name, "app/A.cpp:" + std::to_string(line++)});
        return list;
    }

    static std::vector<std::string> namesOf(const std::vector<Missing>& missing)
    {
        std::vector<std::string> names;
        for (const auto& entry : missing)
            names.push_back(entry.name.name);
        return names;
    }

    fs::path root;
    AssetFolders folders;
};

TEST_F(AssetCheckTest, AnImageIsCoveredByItsNameItsNameWithoutFoldersOrAFile)
{
    write("assets/Real.png", "not really a png");
    // "Dressup/Listed.png" passes through the row "Listed.png", but "Nested.png" fails although
    // "sub/Nested.png" is listed: folders are dropped from the name asked for, not from the
    // table's names.
    auto missing = missingImages(named({"Listed.png", "Dressup/Listed.png", "sub/Nested.png", "Real.png",
                                        "Nested.png", "Unlisted.png", "Dressup/Unlisted.png"}),
                                 folders);
    EXPECT_EQ(namesOf(missing), (std::vector<std::string>{"Nested.png", "Unlisted.png", "Dressup/Unlisted.png"}));
}

TEST_F(AssetCheckTest, AParticleFileMustBeADescriptionWithADrawableTexture)
{
    write("assets/particles/Good.plist", particle("Listed.png"));
    write("assets/AtTop.plist", particle("Listed.png"));
    // Well formed, but its texture has neither a table row nor a file, so the particle could not
    // be drawn.
    write("assets/particles/NoTexture.plist", particle("Unlisted.png"));
    write("assets/particles/NotAList.plist", "hello");
    write("assets/particles/NoMax.plist",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>duration</key><real>1</real></dict></plist>");
    auto missing =
        unusableParticles(named({"Good.plist", "AtTop.plist", "NoTexture.plist", "NotAList.plist", "NoMax.plist",
                                 "Absent.plist"}),
                          folders);
    // Stops the test on a mismatch, because the lines below index four entries.
    ASSERT_EQ(namesOf(missing),
              (std::vector<std::string>{"NoTexture.plist", "NotAList.plist", "NoMax.plist", "Absent.plist"}));
    EXPECT_NE(missing[0].why.find("texture"), std::string::npos) << missing[0].why;
    EXPECT_NE(missing[1].why.find("not a property-list dictionary"), std::string::npos) << missing[1].why;
    EXPECT_NE(missing[2].why.find("no maxParticles"), std::string::npos) << missing[2].why;
    EXPECT_EQ(missing[3].why, "no file in assets/ or assets/particles/");
}

TEST_F(AssetCheckTest, ASkeletonFileIsGeneratedOrInTheAssetFolder)
{
    write("generated/Cat.json", "{}");
    // An empty file is enough, since presence decides here and not content.
    write("generated/Cat.atlas", "");
    write("assets/Real.json", "{}");
    auto missing = missingSkeletons(named({"Cat.json", "Cat.atlas", "Real.json", "Dog.json", "Dog.atlas"}), folders);
    EXPECT_EQ(namesOf(missing), (std::vector<std::string>{"Dog.json", "Dog.atlas"}));
}

TEST_F(AssetCheckTest, TheTableReaderKeepsGoodLinesAndDescribesBadOnes)
{
    write("assets/placeholders.tsv",
          "# header\nA.png\t10\t20\n\nB.png\t0\t20\nC.png 10 20\nA.png\t30\t30\nD.png\t5\t6\textra\n"
          "E.png\t12px\t4\nF.png\t7.5\t8\r\n");
    std::vector<std::string> bad;
    PlaceholderSizes sizes = readPlaceholderTable(folders.assets / "placeholders.tsv", &bad);
    // A.png keeps 10 x 20 from its first row; the repeat with 30 x 30 is reported and does not
    // overwrite it.
    EXPECT_EQ(sizes, (PlaceholderSizes{{"A.png", {10.f, 20.f}}, {"F.png", {7.5f, 8.f}}}));
    ASSERT_EQ(bad.size(), 5u);
    EXPECT_EQ(bad[0], "line 4 \"B.png\t0\t20\": width and height must be positive numbers");
    EXPECT_NE(bad[1].find("line 5"), std::string::npos);
    EXPECT_EQ(bad[2], "line 6 \"A.png\t30\t30\": listed twice");
    EXPECT_EQ(bad[3], "line 7 \"D.png\t5\t6\textra\": more than three fields");
    EXPECT_EQ(bad[4], "line 8 \"E.png\t12px\t4\": width and height must be positive numbers");
}

TEST_F(AssetCheckTest, AnUnreadableTableIsABadLine)
{
    std::vector<std::string> bad;
    // A table that cannot be opened gives no sizes and one message, so a caller can tell it from
    // an empty table.
    EXPECT_TRUE(readPlaceholderTable(folders.assets / "absent.tsv", &bad).empty());
    EXPECT_EQ(bad.size(), 1u);
}

TEST(AssetListing, NamesEachMissingFileOnceWithItsFirstPlaceAndTheCountOfOthers)
{
    // The three A.png entries are not adjacent, yet they form one line at the first place found.
    // An empty reason also drops the colon before it.
    std::vector<Missing> missing = {{{"A.png", "app/A.cpp:3"}, ""},
                                    {{"B.plist", "pet/B.cpp:9"}, "no file in assets/ or assets/particles/"},
                                    {{"A.png", "app/C.cpp:1"}, ""},
                                    {{"A.png", "app/D.cpp:2"}, ""}};
    EXPECT_EQ(listing(missing), "  \"A.png\"  at app/A.cpp:3 and 2 more\n"
                                "  \"B.plist\"  at pet/B.cpp:9: no file in assets/ or assets/particles/\n");
}

} // namespace

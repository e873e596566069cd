// A road's `file` lines: the files a run must leave in its data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/render/image.h"
#include "roads/runner/road.h"

namespace plumtuft::roads {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty data folder and deletes it afterwards. The path depends only on the
// process id, so tests in one process use the same folder in turn.
class RoadFileCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("road-file-check-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Four zero bytes per pixel make a fully transparent picture, which is enough because the
    // checks here look at size and alpha, not at colours.
    void picture(const std::string& name, int width, int height)
    {
        lumen::RgbaImage image;
        image.width = width;
        image.height = height;
        image.pixels.assign(std::size_t(width) * height * 4, 0);
        ASSERT_TRUE(lumen::savePng(image, (dir / name).string()));
    }
    RoadResult check(const std::string& fileLine)
    {
        RoadExpect expect = parseExpect("-\n" + fileLine + "\n");
        EXPECT_TRUE(expect.error.empty()) << expect.error;
        EXPECT_TRUE(expect.lines.empty()) << "a file line is no trace line";
        return checkFiles(expect, dir.string());
    }

    fs::path dir;
};

TEST_F(RoadFileCheck, APngOfTheAskedSizeWithAlphaHolds)
{
    picture("tree.png", 64, 48);
    EXPECT_TRUE(check("file \"tree.png\" 64x48 alpha").ok);
    // Size and alpha may be left out; then the PNG need only be there.
    EXPECT_TRUE(check("file \"tree.png\"").ok);
}

TEST_F(RoadFileCheck, AMissingFileAWrongSizeOrNoPngFail)
{
    picture("tree.png", 64, 48);
    std::ofstream(dir / "notes.txt") << "hello";
    struct Case {
        const char* line;
        const char* says;
    };
    // Each row breaks one demand: the file exists, the size agrees, the content is a PNG.
    for (const Case& c : {Case{"file \"gone.png\"", "is not in the data folder"},
                          Case{"file \"tree.png\" 1024x768", "is 64x48, not 1024x768"},
                          Case{"file \"notes.txt\" alpha", "is not a PNG"}}) {
        RoadResult result = check(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_NE(result.report.find(c.says), std::string::npos) << result.report;
        EXPECT_NE(result.report.find("line 2"), std::string::npos) << result.report;
    }
}

TEST_F(RoadFileCheck, AMalformedFileLineIsReported)
{
    // The name must be in quotes, and what follows it can't be just any word.
    EXPECT_FALSE(parseExpect("-\nfile tree.png\n").error.empty());
    EXPECT_FALSE(parseExpect("-\nfile \"tree.png\" big\n").error.empty());
}

} // namespace
} // namespace plumtuft::roads

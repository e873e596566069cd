// Where a saved picture goes: a regular file replaced through a temporary, a
// symlink written through, anything else at the path refused and left alone,
// and the temporaries of a writer killed before its rename swept away.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/image.h"

namespace lumen {
namespace {

namespace fs = std::filesystem;

class SavePng : public ::testing::Test {
protected:
    void SetUp() override
    {
        _dir = fs::temp_directory_path() /
               ("plumtuft-savepng-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        picture.width = picture.height = 4;
        picture.pixels.assign(4 * 4 * 4, 200);
    }
    void TearDown() override { fs::remove_all(_dir); }
    std::string path(const std::string& name) const { return (_dir / name).string(); }

    RgbaImage picture;

private:
    fs::path _dir;
};

TEST_F(SavePng, AFifoOrAFolderAtThePathIsRefusedAndLeftAsItWas)
{
    ASSERT_EQ(::mkfifo(path("pipe.png").c_str(), 0600), 0);
    fs::create_directories(path("folder.png"));
    EXPECT_FALSE(savePng(picture, path("pipe.png")));
    EXPECT_TRUE(fs::is_fifo(path("pipe.png")));
    EXPECT_FALSE(savePng(picture, path("folder.png")));
    EXPECT_TRUE(fs::is_directory(path("folder.png")));
    // A symlink to a device is refused as the device is.
    fs::create_symlink("/dev/null", path("null.png"));
    EXPECT_FALSE(savePng(picture, path("null.png")));
    EXPECT_TRUE(fs::is_symlink(path("null.png")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(SavePng, ASymlinkIsWrittenThroughToItsFile)
{
    std::ofstream(path("real.png")) << "old";
    fs::create_symlink("real.png", path("link.png"));
    ASSERT_TRUE(savePng(picture, path("link.png")));
    EXPECT_TRUE(fs::is_symlink(path("link.png")));
    EXPECT_EQ(loadImage(path("real.png")).width, 4);
    // A link to a file not there yet makes the file.
    fs::create_symlink("new.png", path("dangling.png"));
    ASSERT_TRUE(savePng(picture, path("dangling.png")));
    EXPECT_TRUE(fs::is_symlink(path("dangling.png")));
    EXPECT_EQ(loadImage(path("new.png")).width, 4);
}

TEST_F(SavePng, TemporariesOfAGoneWriterAreRemovedAtTheNextSave)
{
    // Pids beyond any pid_max: no such process. Pid 1 always runs; its temporary is not ours to take.
    const std::string gone = path("tree.png.tmp-999999999-3");
    const std::string own = path("tree.png.tmp-" + std::to_string(::getpid()) + "-7");
    const std::string running = path("tree.png.tmp-1-1");
    const std::string other = path("other.png.tmp-999999999-1");
    const std::string notOurs = path("tree.png.tmp-notes");
    for (const std::string& file : {gone, own, running, other, notOurs})
        std::ofstream(file) << "half a picture";
    ASSERT_TRUE(savePng(picture, path("tree.png")));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other)) << "another picture's";
    EXPECT_TRUE(fs::exists(notOurs));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(path("")))
        files += entry.path().filename().string().rfind("tree.png", 0) == 0;
    EXPECT_EQ(files, 3) << "the picture and the two of its name kept";
}

} // namespace
} // namespace lumen

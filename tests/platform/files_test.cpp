/*
 * Tests file lookup, reading, writing and property list loading through the shared FileUtils,
 * against real files on disk. Each test works in a fresh temporary directory, sets the search
 * paths it needs and then compares what FileUtils reports with what is on disk. Because the
 * FileUtils instance outlives a test, the fixture saves its search paths first and puts them back
 * afterwards. The writing tests also count directory entries, which reveals a temporary file left
 * behind.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace fs = std::filesystem;
using lumen::FileUtils;
using lumen::Value;

namespace {

// Creates a new, uniquely named directory, so tests running side by side do not share files.
std::string makeTempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "plumtuft-files-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    buf.push_back('\0');
    return std::string(mkdtemp(buf.data()));
}

// Prepares a file without going through FileUtils, so lookup and reading are tested independently
// of its own writing. Missing parent directories are created.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller looks for it.
    std::ofstream(path, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _root = makeTempDir();
        // Taken before a test changes them. TearDown restores exactly this list.
        _saved = FileUtils::getInstance()->getSearchPaths();
        lumen::setLogToStderr(false);
    }
    void TearDown() override
    {
        FileUtils::getInstance()->setSearchPaths(_saved);
        lumen::setLogToStderr(true);
        fs::remove_all(_root);
    }
    std::string _root;
    std::vector<std::string> _saved;
};

TEST_F(FilesTest, FirstSearchPathHoldingTheFileWins)
{
    // Cat.png exists in both folders with different contents, so the text read back shows which
    // one was picked. Dog.png is only in the second and proves that the search goes on after a
    // miss.
    writeFile(_root + "/real/Cat.png", "real");
    writeFile(_root + "/placeholders/Cat.png", "placeholder");
    writeFile(_root + "/placeholders/Dog.png", "dog");
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({_root + "/real", _root + "/placeholders"});
    EXPECT_EQ(files->fullPathForFilename("Cat.png"), _root + "/real/Cat.png");
    EXPECT_EQ(files->fullPathForFilename("Dog.png"), _root + "/placeholders/Dog.png");
    EXPECT_EQ(files->getStringFromFile("Cat.png"), "real");
    // A miss gives an empty string, not the name that was asked for.
    EXPECT_EQ(files->fullPathForFilename("Missing.png"), "");
    EXPECT_FALSE(files->isFileExist("Missing.png"));
    EXPECT_TRUE(files->isFileExist("Dog.png"));
}

TEST_F(FilesTest, SearchPathsGetATrailingSeparator)
{
    auto* files = FileUtils::getInstance();
    // The second path already ends in a separator and must not get another one.
    files->setSearchPaths({_root + "/a", _root + "/b/"});
    std::vector<std::string> expected = {_root + "/a/", _root + "/b/"};
    EXPECT_EQ(files->getSearchPaths(), expected);
}

TEST_F(FilesTest, AddSearchPathAppendsOrPrepends)
{
    writeFile(_root + "/back/Item.png", "back");
    writeFile(_root + "/front/Item.png", "front");
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({});
    files->addSearchPath(_root + "/back");
    EXPECT_EQ(files->getStringFromFile("Item.png"), "back");
    // The flag puts the new path at the front. Item.png was already resolved to the back folder
    // above, so an answer remembered from then would fail the check below.
    files->addSearchPath(_root + "/front", true);
    EXPECT_EQ(files->getSearchPaths().front(), _root + "/front/");
    EXPECT_EQ(files->getStringFromFile("Item.png"), "front");
}

TEST_F(FilesTest, NamesWithSubfoldersAndSpacesResolve)
{
    writeFile(_root + "/assets/Sounds/Other button.mp3", "mp3");
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({_root + "/assets"});
    EXPECT_EQ(files->fullPathForFilename("Sounds/Other button.mp3"), _root + "/assets/Sounds/Other button.mp3");
}

TEST_F(FilesTest, AbsolutePathIsUsedAsItIs)
{
    writeFile(_root + "/abs.txt", "x");
    auto* files = FileUtils::getInstance();
    // With no search paths, a hit can come only from the absolute path itself.
    files->setSearchPaths({});
    EXPECT_EQ(files->fullPathForFilename(_root + "/abs.txt"), _root + "/abs.txt");
    EXPECT_EQ(files->fullPathForFilename(_root + "/nothing.txt"), "");
}

TEST_F(FilesTest, FileAddedAfterAMissIsFound)
{
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({_root});
    // Asked before the file exists. A remembered miss would make the second query fail.
    EXPECT_FALSE(files->isFileExist("Later.png"));
    writeFile(_root + "/Later.png", "now");
    EXPECT_TRUE(files->isFileExist("Later.png"));
}

TEST_F(FilesTest, DirectoriesAreNotFiles)
{
    // A directory named like an image, so only its type on disk can tell it apart from a file.
    fs::create_directories(_root + "/assets/Folder.png");
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({_root + "/assets"});
    EXPECT_FALSE(files->isFileExist("Folder.png"));
    EXPECT_TRUE(files->isDirectoryExist(_root + "/assets"));
}

TEST_F(FilesTest, MissingFileReadsEmpty)
{
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({_root});
    EXPECT_TRUE(files->getDataFromFile("none.bin").empty());
    EXPECT_EQ(files->getStringFromFile("none.bin"), "");
}

TEST_F(FilesTest, WritablePathIsCreatedAndEndsWithASeparator)
{
    auto* files = FileUtils::getInstance();
    // TearDown restores the search paths but not the writable path, so this test has to put it
    // back itself.
    std::string saved = files->getWritablePath();
    files->setWritablePath(_root + "/data/deeper");
    EXPECT_EQ(files->getWritablePath(), _root + "/data/deeper/");
    EXPECT_TRUE(fs::is_directory(_root + "/data/deeper"));
    files->setWritablePath(saved);
}

TEST_F(FilesTest, WriteReplacesTheFileAndLeavesNoTemporaryBehind)
{
    auto* files = FileUtils::getInstance();
    std::string path = _root + "/Tree.png";
    ASSERT_TRUE(files->writeStringToFile("first", path));
    // Four bytes replace the five of "first", so an overwrite without truncation would leave a
    // tail. The zero byte shows that the data is not treated as a C string.
    ASSERT_TRUE(files->writeDataToFile({0, 1, 2, 255}, path));
    EXPECT_EQ(files->getDataFromFile(path), (std::vector<uint8_t>{0, 1, 2, 255}));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(_root)) {
        (void)e;
        ++entries;
    }
    // Only Tree.png may remain. A leftover temporary file would make it 2.
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, WriteIntoAMissingDirectoryFailsAndCreatesNothing)
{
    auto* files = FileUtils::getInstance();
    EXPECT_FALSE(files->writeStringToFile("x", _root + "/no/such/dir/file.txt"));
    // Checks the topmost missing directory, so even a partly created path would be noticed.
    EXPECT_FALSE(fs::exists(_root + "/no"));
}

// A file-size limit makes the write fail half-way (works as root too).
TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporary)
{
    auto* files = FileUtils::getInstance();
    std::string path = _root + "/keep.txt";
    ASSERT_TRUE(files->writeStringToFile("old", path));
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard
    // limit again.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 64 * 1024 is 65536 bytes against a limit of 1024, so the write cannot complete. The limit
    // and the signal handler apply to the whole process and are restored before the result is
    // checked.
    bool written = files->writeStringToFile(std::string(64 * 1024, 'n'), path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(files->getStringFromFile(path), "old");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(_root)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, RemoveFileAndCreateDirectory)
{
    auto* files = FileUtils::getInstance();
    // None of x, y and z exists yet, so the call has to create the whole chain.
    EXPECT_TRUE(files->createDirectory(_root + "/x/y/z"));
    EXPECT_TRUE(fs::is_directory(_root + "/x/y/z"));
    files->writeStringToFile("1", _root + "/x/f");
    EXPECT_TRUE(files->removeFile(_root + "/x/f"));
    EXPECT_FALSE(fs::exists(_root + "/x/f"));
    // Removing a file that is already gone counts as a failure.
    EXPECT_FALSE(files->removeFile(_root + "/x/f"));
}

TEST_F(FilesTest, ValueMapFromAPropertyListFile)
{
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({PLUMTUFT_TEST_DATA});
    auto map = files->getValueMapFromFile("plist_sample.plist");
    // Checked first because operator[] on a map inserts an empty value for a missing key.
    ASSERT_EQ(map.count("maxParticles"), 1u);
    EXPECT_EQ(map["maxParticles"].asInt(), 120);
    EXPECT_EQ(map["Hello"].asValueVector().at(1).asString(), "Hallo");
    EXPECT_EQ(map["nested"].asValueMap().at("name").asString(), "Dust cloud");
    // The root of this file is an array. A root of the wrong kind gives an empty map, just as a
    // missing file does.
    EXPECT_TRUE(files->getValueMapFromFile("sample_array.plist").empty());
    EXPECT_TRUE(files->getValueMapFromFile("missing.plist").empty());
}

TEST_F(FilesTest, ValueVectorFromAPropertyListFile)
{
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({PLUMTUFT_TEST_DATA});
    auto items = files->getValueVectorFromFile("sample_array.plist");
    // Stops the test here if the size is wrong, so the indexing below stays in range.
    ASSERT_EQ(items.size(), 3u);
    // The elements keep their own types: an integer, a string and a boolean.
    EXPECT_EQ(items[0], Value(1));
    EXPECT_EQ(items[1], Value("two"));
    EXPECT_EQ(items[2], Value(false));
    EXPECT_TRUE(files->getValueVectorFromFile("plist_sample.plist").empty());
}

} // namespace

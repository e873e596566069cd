// The skeleton-info command on the placeholder cat and on a broken file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "skeleton_test_util.h"

namespace {

// The command sits beside the generated assets in the build tree.
std::string tool()
{
    return std::string(PLUMTUFT_GENERATED_ASSETS) + "/../tools/skeleton-info";
}

int run(const std::string& args, std::string& out)
{
    FILE* pipe = popen((tool() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::size_t n;
    out.clear();
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int countLines(const std::string& text, const std::string& prefix)
{
    int n = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0)
            ++n;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return n;
}

class SkeletonInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::ifstream(tool()).good())
            GTEST_SKIP() << "skeleton-info not built at " << tool();
    }
};

TEST_F(SkeletonInfo, ListsEveryBoneSlotSkinAndAnimationOfTheCat)
{
    auto data = skeleton_test::readPlaceholder("Cat");
    ASSERT_TRUE(data);
    std::string out;
    int code = run("'" + skeleton_test::generated("Cat.json") + "' '" + skeleton_test::generated("Cat.atlas") + "'", out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(countLines(out, "bone "), int(data->bones.size()));
    EXPECT_EQ(countLines(out, "slot "), int(data->slots.size()));
    EXPECT_EQ(countLines(out, "skin "), int(data->skins.size()));
    EXPECT_EQ(countLines(out, "animation "), int(data->animations.size()));
    char line[128];
    std::snprintf(line, sizeof line, "animation Idle duration %.4f\n", double(data->findAnimation("Idle")->duration));
    EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 400);
    EXPECT_NE(out.find("bone eye open shadow parent head"), std::string::npos);
    lumen::AutoreleasePool::getInstance().clear();
}

TEST_F(SkeletonInfo, BadFileExitsNonZeroWithTheReadersError)
{
    std::string path = ::testing::TempDir() + "broken_skeleton.json";
    std::ofstream(path) << R"({"bones":[{"name":"leg","parent":"hip"}]})";
    std::string out;
    EXPECT_EQ(run("'" + path + "'", out), 1);
    EXPECT_NE(out.find("bone 'leg': parent 'hip' not found"), std::string::npos) << out;
    EXPECT_EQ(run("'" + path + "' /nonexistent/x.atlas", out), 1);
    EXPECT_NE(out.find("x.atlas': file not found"), std::string::npos) << out;
    std::remove(path.c_str());
}

} // namespace

// The reader builds without SDL: the tool links neither the sound library nor the JVM.
TEST(SkeletonInfoLinks, NeitherSdlNorTheJvm)
{
    FILE* pipe = popen(("ldd " + tool() + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string libraries;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        libraries.append(buffer, n);
    pclose(pipe);
    if (libraries.find("libc.so") == std::string::npos)
        GTEST_SKIP() << "ldd cannot read " << tool();
    for (const char* library : {"libSDL2", "libjvm", "libbox2d"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << " in\n" << libraries;
}

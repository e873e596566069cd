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
    // The path is relative to the generated assets folder, so moving either folder in the build
    // tree breaks every test that runs the command.
    return std::string(PLUMTUFT_GENERATED_ASSETS) + "/../tools/skeleton-info";
}

// Runs the command through the shell and returns its exit code, with everything it printed in out.
// The result is -1 when the pipe cannot be opened or the process did not exit normally, for
// example when a signal ended it. The shell splits args, so callers put quotes around paths.
int run(const std::string& args, std::string& out)
{
    // Standard error is merged into the pipe so that tests can look for error lines in the same
    // text as normal output.
    FILE* pipe = popen((tool() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::size_t n;
    out.clear();
    // Reads until the end of the output before closing; closing early could end the command with a
    // broken pipe and change its exit status.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts the lines that begin with prefix; a match further along a line does not count. With "bone
// a\nslot b\n" and "bone " the result is 1. The last line counts even without a newline, and empty
// text gives 0.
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
        // The command is a separate build target, so its absence skips the tests instead of
        // failing them.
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
    // The expected counts come from reading the same file in this process, so the test still holds
    // when the placeholder cat gains or loses parts.
    EXPECT_EQ(countLines(out, "bone "), int(data->bones.size()));
    EXPECT_EQ(countLines(out, "slot "), int(data->slots.size()));
    EXPECT_EQ(countLines(out, "skin "), int(data->skins.size()));
    EXPECT_EQ(countLines(out, "animation "), int(data->animations.size()));
    char line[128];
    // Uses four decimals to match the command's output, because the check below compares text and
    // not numbers.
    std::snprintf(line, sizeof line, "animation Idle duration %.4f\n", double(data->findAnimation("Idle")->duration));
    EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 400);
    EXPECT_NE(out.find("bone eye open shadow parent head"), std::string::npos);
    lumen::AutoreleasePool::getInstance().clear();
}

TEST_F(SkeletonInfo, BadFileExitsNonZeroWithTheReadersError)
{
    std::string path = ::testing::TempDir() + "broken_skeleton.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command starts.
    std::ofstream(path) << R"({"bones":[{"name":"leg","parent":"hip"}]})";
    std::string out;
    EXPECT_EQ(run("'" + path + "'", out), 1);
    EXPECT_NE(out.find("bone 'leg': parent 'hip' not found"), std::string::npos) << out;
    // Both files are bad here, and the atlas problem must still appear in the output.
    EXPECT_EQ(run("'" + path + "' /nonexistent/x.atlas", out), 1);
    EXPECT_NE(out.find("x.atlas': file not found"), std::string::npos) << out;
    std::remove(path.c_str());
}

// Writes text to a file in the test's temporary folder and returns its path. The file is closed on
// return, and the caller removes it.
std::string writeTemp(const std::string& name, const std::string& text)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST_F(SkeletonInfo, WarnsOfFeaturesReadButNotAppliedAndStillExitsZero)
{
    // Holds two physics constraints and one clipping attachment, which gives the counts 2 and 1 in
    // the warnings expected below.
    std::string path = writeTemp("physics_skeleton.json", R"({"skeleton": {"spine": "4.2.1"},
      "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
      "skins": [{"name": "default", "attachments": {"s": {"clip": {"type": "clipping", "vertexCount": 0}}}}],
      "physics": [{"name": "p1", "bone": "root"}, {"name": "p2", "bone": "root"}]})");
    std::string out;
    EXPECT_EQ(run("'" + path + "'", out), 0) << out;
    EXPECT_NE(out.find("warning " + path + ": physics constraints read but not applied: 2"), std::string::npos) << out;
    EXPECT_NE(out.find("clipping attachments read but not applied: 1"), std::string::npos) << out;
    std::remove(path.c_str());
}

TEST_F(SkeletonInfo, PosePrintsEachBonesWorldTransformWithConstraintsApplied)
{
    // At time 1 the animation moves aim by (20, 0) from its setup place (0, 10), and the arm
    // follows it through the constraint. Arm and root share the origin, so the arm's angle is
    // atan(10 / 20).
    std::string path = writeTemp("pose_skeleton.json", R"({"skeleton": {"spine": "4.1.23"},
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 50},
                {"name": "aim", "parent": "root", "x": 0, "y": 10}],
      "ik": [{"name": "look", "bones": ["arm"], "target": "aim"}],
      "animations": {"move": {"bones": {"aim": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                                {"time": 1, "x": 20, "y": 0}]}}}}})");
    std::string out;
    EXPECT_EQ(run("'" + path + "' --pose move 1", out), 0) << out;
    EXPECT_EQ(countLines(out, "bone "), 3) << out;
    // The aim bone at (20, 10); the arm turned 26.565 degrees toward it.
    EXPECT_NE(out.find("bone aim 1.000000 0.000000 0.000000 1.000000 20.000000 10.000000"), std::string::npos) << out;
    // The four matrix numbers are cosine, minus sine, sine and cosine of 26.565 degrees: 2 /
    // sqrt(5) = 0.894427 and 1 / sqrt(5) = 0.447214.
    EXPECT_NE(out.find("bone arm 0.894427 -0.447214 0.447214 0.894427 0.000000 0.000000"), std::string::npos) << out;
    // An animation name the skeleton lacks must end in exit code 1 and not in a printed setup
    // pose.
    EXPECT_EQ(run("'" + path + "' --pose nothing 1", out), 1);
    std::remove(path.c_str());
}

// A constraint without "order" has order 0: the leg chain is solved before the
// foot chain of order 1 listed ahead of it, so the foot, riding on the leg, still
// points at its target. Solved the other way, the leg's turn swings it round.
TEST_F(SkeletonInfo, PoseSolvesAConstraintWithoutAnOrderAsOrderZero)
{
    std::string path = writeTemp("two_chains.json", R"({"skeleton": {"spine": "4.2.22"},
      "bones": [{"name": "root"}, {"name": "leg", "parent": "root", "length": 100},
                {"name": "foot", "parent": "leg", "x": 100, "length": 30},
                {"name": "legTarget", "parent": "root", "x": 0, "y": 100},
                {"name": "footTarget", "parent": "root", "x": 100, "y": 100}],
      "ik": [{"name": "foot", "order": 1, "bones": ["foot"], "target": "footTarget"},
             {"name": "leg", "bones": ["leg"], "target": "legTarget"}],
      "animations": {"stand": {}}})");
    std::string out;
    ASSERT_EQ(run("'" + path + "' --pose stand 0", out), 0) << out;
    float a = 0, b = 0, c = 0, d = 0, x = 0, y = 0;
    // The space after the name matters: without it the search could also match the footTarget
    // bone.
    const std::size_t line = out.find("bone foot ");
    ASSERT_NE(line, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + line, "bone foot %f %f %f %f %f %f", &a, &b, &c, &d, &x, &y), 6) << out;
    // The leg turned up to (0, 100); the foot at its end points along +x to (100, 100).
    EXPECT_NEAR(x, 0, 1e-3) << out;
    EXPECT_NEAR(y, 100, 1e-3) << out;
    // In the wrong order the foot would first turn 90 degrees toward its target and then another
    // 90 with the leg, which gives -1 here.
    EXPECT_NEAR(a, 1, 1e-4) << "the foot's x axis, not turned round: " << out;
    EXPECT_NEAR(c, 0, 1e-4) << out;
    std::remove(path.c_str());
}

TEST_F(SkeletonInfo, AtlasProblemsAreErrorsNamingFileAndLine)
{
    // The skeleton is valid and needs region "a", so each failure below comes from the atlas
    // alone.
    std::string skeleton = writeTemp("atlas_check.json", R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": {"default": {"s": {"a": {"width": 10, "height": 10}}}}})");
    struct Case {
        const char* name;
        const char* atlas;
        const char* expected;
    };
    const Case cases[] = {
        {"empty_page", "page.png\nsize: 0, 64\na\n  xy: 0, 0\n  size: 10, 10\n", ":1: page 'page.png' has size 0 x 64"},
        {"outside", "page.png\nsize: 64, 64\na\n  xy: 60, 0\n  size: 10, 10\n", ":3: region 'a' lies outside"},
        {"rotate", "page.png\nsize: 64, 64\na\n  rotate: 45\n  xy: 0, 0\n  size: 10, 10\n",
         ":4: region 'a': rotate 45 is neither"},
        {"missing", "page.png\nsize: 64, 64\nb\n  xy: 0, 0\n  size: 10, 10\n", "region 'a' not found in atlas"},
    };
    for (const Case& c : cases) {
        std::string atlas = writeTemp(std::string(c.name) + ".atlas", c.atlas);
        std::string out;
        EXPECT_EQ(run("'" + skeleton + "' '" + atlas + "'", out), 1) << c.name << ": " << out;
        EXPECT_NE(out.find("error "), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ": " << out;
        std::remove(atlas.c_str());
    }
    std::remove(skeleton.c_str());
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
    // A dynamically linked tool lists libc.so. Without it ldd gave no usable list, and the checks
    // below would pass without proving anything.
    if (libraries.find("libc.so") == std::string::npos)
        GTEST_SKIP() << "ldd cannot read " << tool();
    for (const char* library : {"libSDL2", "libjvm", "libbox2d"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << " in\n" << libraries;
}

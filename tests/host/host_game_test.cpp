// The host running the game itself, in-process (and once as a child process
// for signals): named scenes, settings written from the command line, drawing
// on demand, exits.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "host/game_app.h"
#include "host_fixture.h"
#include "host/host.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/render/image.h"

// Passed to posix_spawn so that the child host gets this process's environment.
extern char** environ;

namespace plumtuft::host {
namespace {

namespace fs = std::filesystem;

// Gives the dynamic class of the node, with its namespace if it has one. The demangler returns
// malloc'ed memory, hence free as the deleter; if it fails, the mangled name is returned instead.
std::string className(const lumen::Node& node)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : typeid(node).name();
}

// Depth-first search that includes the node itself and stops at the first hit. The class must
// match exactly: a subclass of the named class does not count. The node must not be null.
bool treeHoldsClass(lumen::Node* node, const std::string& name)
{
    if (className(*node) == name)
        return true;
    for (lumen::Node* child : node->getChildren())
        if (treeHoldsClass(child, name))
            return true;
    return false;
}

class HostGame : public HostRunFixture {
protected:
    HostGame() : HostRunFixture("plumtuft-game-") {}
    std::string write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, so the file is flushed and closed before its path is returned
        // and a run can read it at once.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    // Drops the time field: "0.017\tscene\tSplashScreen" becomes "scene\tSplashScreen". A line
    // without a tab stays whole, because npos + 1 wraps round to 0.
    static std::string untimed(const std::string& line) { return line.substr(line.find('\t') + 1); }
    // Position of the first line equal to the given text once its time is dropped, or -1.
    // Comparing positions is how the tests check the order of events.
    static long indexOf(const std::vector<std::string>& trace, const std::string& untimedLine)
    {
        for (std::size_t i = 0; i < trace.size(); ++i)
            if (untimed(trace[i]) == untimedLine)
                return long(i);
        return -1;
    }
    // Each run builds a new application. The scene list can be replaced, which lets a test wrap
    // the functions in its rows.
    int runGame(std::vector<std::string> args, const std::vector<StartScene>& scenes = gameStartScenes())
    {
        return runHost(args, [] { return makeApplication(); }, scenes);
    }
};

TEST_F(HostGame, EveryNamedSceneBuildsItsSceneAndPopupBeforeTheFirstFrameIsOver)
{
    std::vector<StartScene> scenes = gameStartScenes();
    // Eleven is the number of names spelled out in the list test below; the bound also keeps the
    // loop from passing on an empty list.
    ASSERT_GE(scenes.size(), 11u);
    for (const StartScene& row : scenes) {
        SCOPED_TRACE(row.name);
        // "KitchenView/ExitPopUp" splits into room "KitchenView" and popup "ExitPopUp". Without a
        // slash, find gives npos, so the room is the whole name and the popup stays empty.
        std::string room = row.name.substr(0, row.name.find('/'));
        std::string popup = row.name.find('/') == std::string::npos ? "" : row.name.substr(row.name.find('/') + 1);
        bool popupSeen = false;
        std::vector<StartScene> watched = scenes;
        // Only the row under test gets its open function wrapped, to look at the tree just before
        // and just after the popup opens. The original is copied out first, since the wrapper
        // takes its place in w.open. popupSeen can be held by reference because the run ends
        // within this loop pass.
        for (StartScene& w : watched) {
            if (w.name == row.name && w.open) {
                auto open = w.open;
                w.open = [open, popup, &popupSeen](lumen::Scene* scene) {
                    EXPECT_FALSE(treeHoldsClass(scene, popup)) << "not open before its room runs";
                    open(scene);
                    popupSeen = treeHoldsClass(scene, popup);
                };
            }
        }
        std::string trace = path("scene.tsv");
        ASSERT_EQ(runGame({"--headless", "--data-dir", path("data"), "--seconds", "0.1", "--trace", trace, "--scene",
                           row.name},
                          watched),
                  0);
        std::vector<std::string> t = lines(trace);
        long splash = indexOf(t, "scene\tSplashScreen");
        long named = indexOf(t, "scene\t" + room);
        EXPECT_GE(splash, 0) << "the launch handler runs as usual";
        // splash is at least -1, so passing this also proves that named is a valid index for the
        // next line.
        ASSERT_GT(named, splash);
        // The first frame ends at 1/60 s, written as 0.017; with the tab that makes six
        // characters.
        EXPECT_EQ(t[std::size_t(named)].substr(0, 6), "0.017\t") << "in place by the end of the first frame";
        EXPECT_EQ(popupSeen, !popup.empty());
    }
}

TEST_F(HostGame, SceneListPrintsEveryNameAndAnUnknownNameExits2)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runGame({"--scene", "list"}), 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string expected;
    for (const StartScene& row : gameStartScenes())
        expected += row.name + "\n";
    // Comparing the whole output fixes the order of the names and shows that nothing else goes to
    // standard output.
    EXPECT_EQ(out, expected);
    // The comparison above takes its names from the same table, so it would not notice one going
    // missing; these are spelled out for that reason. The newline matters: it keeps
    // "KitchenView/ExitPopUp" from standing in for "KitchenView".
    for (const char* name : {"MainScreen", "LevelScreen", "Tutorial", "KitchenView", "Phase1_BathView", "LivingRoom",
                             "SleepingView", "Hospital_MainView", "MinigameLevel_Screen", "KitchenView/ExitPopUp",
                             "MainScreen/LanguageSelection"})
        EXPECT_NE(out.find(std::string(name) + "\n"), std::string::npos) << name;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runGame({"--headless", "--scene", "Attic", "--trace", path("never.tsv")}), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plumtuft: unknown scene 'Attic' (try --scene list)\n");
    // The name is refused before the trace file is created.
    EXPECT_FALSE(fs::exists(path("never.tsv")));
}

TEST_F(HostGame, SetWritesComeAfterTheLaunchHandlerAreTracedAndStored)
{
    std::string trace = path("set.tsv");
    ASSERT_EQ(runGame({"--headless", "--data-dir", path("data"), "--seconds", "0.05", "--trace", trace, "--set",
                       "int:PopupFlag=4", "--set", "bool:isFirst=true", "--set", "float:F=0.25", "--set",
                       "double:D=2.5", "--set", "string:Name=Plum tuft", "--set", "int:SpineResetData=1000"}),
              0);
    std::vector<std::string> t = lines(trace);
    // A setting the game writes by itself while launching, used as the mark that the command
    // line's writes must come after.
    long launchWrite = indexOf(t, "set\tbool \"Ad_Gravity_Bottom\" true");
    long first = indexOf(t, "set\tint \"PopupFlag\" 4");
    ASSERT_GE(launchWrite, 0);
    EXPECT_GT(first, launchWrite) << "after the launch handler's own writes";
    EXPECT_EQ(t[std::size_t(first)].substr(0, 6), "0.000\t") << "before the first frame";
    const char* expected[] = {"set\tbool \"isFirst\" true", "set\tfloat \"F\" 0.25", "set\tdouble \"D\" 2.5",
                              "set\tstring \"Name\" Plum tuft", "set\tint \"SpineResetData\" 1000"};
    // The other five writes must follow the first one directly, in command-line order, with no
    // trace line in between.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(untimed(t[std::size_t(first) + 1 + i]), expected[i]);

    // Flushed: a later run (the store reopened from the file) reads them.
    lumen::FileUtils::getInstance()->setWritablePath(path("data"));
    // The writable path is set first, so that the store opens on the folder the run has just used.
    lumen::UserDefault* store = lumen::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 4);
    EXPECT_FLOAT_EQ(store->getFloatForKey("F"), 0.25f);
    EXPECT_EQ(store->getStringForKey("Name"), "Plum tuft");
    // Closes the store before TearDown deletes the folder its file is in.
    lumen::UserDefault::destroyInstance();
}

TEST_F(HostGame, AMalformedSetExitsTwoWithOneLine)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runGame({"--headless", "--set", "int:PopupFlag=two"}), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "plumtuft: option --set needs a whole number that fits an int, not 'int:PopupFlag=two'\n");
}

// The first seconds of the road into the game, with a screenshot in the middle.
std::string titleRoad(const std::string& shot)
{
    // Adds up to 7 s of waiting. The tap has to lead from the title to LevelScreen, which the test
    // checks in the trace; the last wait lets frames go on after the screenshot.
    return "wait 5.5\ntap 616 180\nwait 1.2\nscreenshot " + shot + "\nwait 0.3\n";
}

TEST_F(HostGame, TheTraceIsTheSameDrawnOrNot)
{
    std::string script = write("road.txt", titleRoad(path("shot.png")));
    // Seed and day are fixed for both runs, so drawing is the one intended difference between
    // them.
    std::vector<std::string> common = {"--headless", "--seed", "7", "--today", "2026-03-03", "--script", script};
    std::vector<std::string> undrawn = common, drawn = common;
    // Each run has its own data folder; otherwise the second would start from settings the first
    // had stored.
    undrawn.insert(undrawn.end(), {"--data-dir", path("a"), "--trace", path("undrawn.tsv")});
    drawn.insert(drawn.end(), {"--data-dir", path("b"), "--trace", path("drawn.tsv"), "--draw-every-frame"});
    ASSERT_EQ(runGame(undrawn), 0);
    // Both runs use the same script and so the same picture path: this one must be loaded before
    // the second run writes over it.
    lumen::RgbaImage undrawnShot = lumen::loadImage(path("shot.png"));
    ASSERT_EQ(runGame(drawn), 0);
    lumen::RgbaImage drawnShot = lumen::loadImage(path("shot.png"));

    std::vector<std::string> a = lines(path("undrawn.tsv")), b = lines(path("drawn.tsv"));
    // Keeps two empty or very short traces from passing as equal.
    EXPECT_GT(a.size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    // Stops at the first difference, since one early divergence would make many later lines differ
    // too.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "trace line " << i + 1;
    EXPECT_NE(indexOf(a, "scene\tLevelScreen"), -1);
    // The frame a screenshot needs is drawn either way, and it is the same picture.
    ASSERT_EQ(undrawnShot.width, 1024);
    EXPECT_EQ(undrawnShot.pixels, drawnShot.pixels);
}

TEST_F(HostGame, TheEndOfRunScreenshotIsDrawnWhenTheLastFrameWasNot)
{
    ASSERT_EQ(runGame({"--headless", "--data-dir", path("data"), "--seconds", "0.2", "--screenshot", path("end.png")}), 0);
    lumen::RgbaImage shot = lumen::loadImage(path("end.png"));
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    bool anyLit = false;
    // Steps over RGBA pixels and looks at the colour bytes only: alpha is left out because an
    // opaque black frame would have it set.
    for (std::size_t i = 0; i < shot.pixels.size(); i += 4)
        anyLit = anyLit || shot.pixels[i] || shot.pixels[i + 1] || shot.pixels[i + 2];
    EXPECT_TRUE(anyLit) << "the splash, not a black frame";
}

TEST_F(HostGame, StartupMessagesOfTheStoreReachTheTrace)
{
    fs::create_directories(path("data"));
    // The folder has to be made first, as ofstream does not create parents. The text is no valid
    // database, so the store meets a damaged file as soon as it opens.
    write("data/settings.db", "this is not a database");
    ASSERT_EQ(runGame({"--headless", "--data-dir", path("data"), "--seconds", "0.05", "--trace", path("t.tsv")}), 0);
    std::vector<std::string> t = lines(path("t.tsv"));
    ASSERT_FALSE(t.empty());
    // rfind from position 0 tests for a prefix. The store's message must be the very first trace
    // line, ahead of all that the game does.
    EXPECT_EQ(t[0].rfind("0.000\tlog\tUserDefault: ", 0), 0u) << t[0];
    EXPECT_NE(t[0].find("moved it to"), std::string::npos) << t[0];
}

TEST_F(HostGame, RunsThatCannotWriteWhatTheyMustExitWithACode)
{
    // A plain file in place of a folder makes the write fail for any user, even root, which
    // permission bits would not. Code 2 means the run was refused at the start; code 1 that it ran
    // but its screenshot could not be saved.
    write("plain-file", "x");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--headless", "--data-dir", path("plain-file") + "/data"}, 2,
         "plumtuft: data folder " + path("plain-file") + "/data cannot be made\n"},
        {{"--headless", "--assets", path("plain-file")}, 2,
         "plumtuft: asset folder " + path("plain-file") + " is a file, not a folder\n"},
        {{"--headless", "--data-dir", path("data"), "--seconds", "0.05", "--screenshot", path("plain-file") + "/end.png"},
         1, "plumtuft: cannot save screenshot " + path("plain-file") + "/end.png\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runGame(c.args), c.code) << c.args[2];
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    }
}

#ifdef PLUMTUFT_HOST_EXE
// Starts the host as a child process and returns its pid.
pid_t spawnHost(const std::vector<std::string>& args)
{
    // posix_spawn wants writable char pointers, so argv points into these copies. The vector must
    // not grow once the pointers are taken.
    std::vector<std::string> all = {PLUMTUFT_HOST_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    // The list is bounded by this null, as no count is passed.
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, PLUMTUFT_HOST_EXE, nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

TEST_F(HostGame, SigtermAndSigintEndAHeadlessRunCleanly)
{
    // A day of game time, meant to keep the run going until the signal comes.
    std::string script = write("forever.txt", "wait 86400\n");
    // The exit codes follow the shell's convention of 128 plus the signal number: 128 + 15 = 143
    // and 128 + 2 = 130.
    for (auto [signal, code] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
        SCOPED_TRACE(code);
        // Each child needs a trace of its own: the poll below would otherwise find MainScreen in
        // the first child's file and signal the second too early.
        std::string trace = path("child-" + std::to_string(code) + ".tsv");
        pid_t pid = spawnHost({"--headless", "--data-dir", path("data"), "--script", script, "--trace", trace});
        // A pid of 0 must not get as far as kill, where it would mean this test's own process
        // group.
        ASSERT_GT(pid, 0);
        // Mid-run: once the game is on its title screen.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Reads the trace while the child is still writing it. After 30 s the signal is sent
        // anyway, so the child does not stay behind, and the last check of this loop reports the
        // missing scene.
        while (std::chrono::steady_clock::now() < deadline && indexOf(lines(trace), "scene\tMainScreen") < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the host";
        EXPECT_EQ(WEXITSTATUS(status), code);
        // Read as raw bytes, because lines() gives the same result whether or not the last line
        // has its newline.
        std::ifstream in(trace, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the last trace line is complete";
        EXPECT_GE(indexOf(lines(trace), "scene\tMainScreen"), 0);
    }
}
#endif

} // namespace
} // namespace plumtuft::host

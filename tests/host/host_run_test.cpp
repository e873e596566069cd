/*
 * Runs the demo application through hostMain inside the test process and judges each run by what
 * it leaves behind: exit code, output text, trace lines and PNG pictures. Scripts are written to
 * the test's own folder, and runDemo hands their paths over as command-line options. Trace times
 * are game time in frames of 1/60 s, so expected values can be worked out from a script's waits.
 * Exit code 2 stands for bad input or a trace or record that cannot be written, 1 for a screenshot
 * that cannot be saved. The escaping of trace text is tested directly, without a run.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_app.h"
#include "host_fixture.h"
#include "host/host.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/image.h"

namespace plumtuft::host {
namespace {

namespace fs = std::filesystem;

class HostRun : public HostRunFixture {
protected:
    HostRun() : HostRunFixture("plumtuft-host-") {}
    std::string write(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes the file at the end of the statement, before a run reads it.
        // The parent folder must already exist.
        std::ofstream(path(name)) << text;
        return path(name);
    }
    // Runs the demo headless with the given command line after the program name.
    int runDemo(std::vector<std::string> args)
    {
        return runHost(args, [] { return std::make_unique<DemoApplication>(); });
    }
};

TEST_F(HostRun, ScriptedHeadlessRunTracesEveryEventLineByLine)
{
    // A wait counts from the end of the step before it. The first tap goes down at 0.5 and up at
    // 0.517; one second later, at 1.517, the second goes down, and its up at 1.533 is what the
    // trace shows.
    std::string script = write("play.txt", "# the demo, tapped twice\n"
                                           "wait 0.5\n"
                                           "tap 300 400\n"
                                           "wait 1\n"
                                           "tap 600 200\n"
                                           "wait 0.25\n"
                                           "background\n"
                                           "wait 0.5\n"
                                           "foreground\n"
                                           "wait 0.5\n"
                                           "back\n"
                                           "wait 1\n");
    int code = runDemo({"--headless", "--data-dir", path("data"), "--seed", "7", "--today", "2024-05-03", "--script",
                        script, "--trace", path("trace.tsv")});
    ASSERT_EQ(code, 0);
    // Frames are 1/60 s: a tap's up (which the demo acts on) comes one frame
    // after its down; a timer started by input starts its clock in that frame;
    // the paused director (background) holds the demo's 0.5 s input lock, and
    // the first frame after coming back has no time.
    std::vector<std::string> expected = {
        "0.000\tmusic\t\"Demo_Music.mp3\" loop=1",
        "0.000\tlog\tMissing image \"Demo_Missing_Picture.png\": placeholder 64x64",
        "0.000\tscene\tDemoLayer",
        "0.517\tlog\tdemo tap 1 at (300, 400)",
        "0.517\teffect\t1 \"Demo_Tap.mp3\" loop=0",
        "0.517\tset\tint \"DemoTaps\" 1",
        "0.517\tinput\toff",
        "1.017\tinput\ton",
        "1.533\tlog\tdemo tap 2 at (600, 200)",
        "1.533\teffect\t2 \"Demo_Tap.mp3\" loop=0",
        "1.533\tset\tint \"DemoTaps\" 2",
        "1.533\tinput\toff",
        "1.783\teffects-volume\t0",
        "1.783\tmusic-volume\t0",
        "2.283\tmusic-volume\t1",
        "2.283\teffects-volume\t1",
        "2.550\tinput\ton",
        "2.783\tlog\tdemo back",
        "2.783\tinput\toff",
        "3.300\tinput\ton",
        "3.300\tscene\tDemoLayer",
    };
    // The second lock shows the pause at work. It starts at 1.533 and has used 0.25 s when the
    // background comes at 1.783. After the return at 2.283, one frame without time and the
    // remaining 0.25 s bring the unlock to 2.550.
    std::vector<std::string> actual = lines(path("trace.tsv"));
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(i < actual.size() ? actual[i] : "<none>", i < expected.size() ? expected[i] : "<none>")
            << "trace line " << i + 1;
    }
}

TEST_F(HostRun, ScreenshotsAreWrittenDuringAndAtTheEndOfTheRun)
{
    // Nothing in the test makes the shots folder, so the run also has to create the parent of a
    // scripted screenshot.
    std::string script = write("shots.txt", "wait 0.2\nscreenshot " + path("shots/mid.png") + "\nwait 0.2\n");
    ASSERT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--script", script, "--screenshot", path("end.png")}), 0);
    lumen::RgbaImage mid = lumen::loadImage(path("shots/mid.png"));
    lumen::RgbaImage end = lumen::loadImage(path("end.png"));
    ASSERT_EQ(mid.width, 1024);
    ASSERT_EQ(mid.height, 768);
    ASSERT_EQ(end.width, 1024);
    // The demo's green backdrop fills the window.
    const uint8_t* corner = end.at(5, 5);
    // Cast to int so that a failure prints numbers; gtest would show the bytes as characters.
    EXPECT_EQ(int(corner[0]), 70);
    EXPECT_EQ(int(corner[1]), 130);
    EXPECT_EQ(int(corner[2]), 110);
}

TEST_F(HostRun, SecondsBoundAHeadlessRunInGameTime)
{
    ASSERT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--seconds", "0.5", "--trace", path("t.tsv"),
                       "--script", write("s.txt", "wait 0.45\ntap 10 10\nwait 5\ntap 20 20\n")}),
              0);
    std::vector<std::string> trace = lines(path("t.tsv"));
    ASSERT_FALSE(trace.empty());
    // 0.45 s is frame 27, so the tap's up falls in frame 28, and 28/60 is 0.467. The unlock, due
    // at 0.967, and the second tap, more than 5 s on, both lie beyond the 0.5 s bound.
    EXPECT_EQ(trace.back(), "0.467\tinput\toff"); // the first tap happened, the second never came
}

TEST_F(HostRun, AScreenshotAskedForInTheFrameThatQuitsIsStillTaken)
{
    // One frame reaches the screenshot and the quit (a slow frame in a window does the same).
    ASSERT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--script",
                       write("s.txt", "wait 0.1\nscreenshot " + path("last.png") + "\nquit\n")}),
              0);
    EXPECT_EQ(lumen::loadImage(path("last.png")).width, 1024);
}

TEST_F(HostRun, QuitEndsTheRunAtOnce)
{
    // The tap follows quit with no wait between, so a script that read on past quit would leave a
    // "demo tap" line in the trace.
    ASSERT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--trace", path("t.tsv"), "--script",
                       write("s.txt", "wait 0.1\nquit\ntap 10 10\n")}),
              0);
    for (const auto& line : lines(path("t.tsv")))
        EXPECT_EQ(line.find("demo tap"), std::string::npos) << line;
}

TEST_F(HostRun, AnAssetFolderGivenFirstReplacesPlaceholdersNameByName)
{
    fs::create_directories(path("art"));
    lumen::RgbaImage red;
    red.width = red.height = 64;
    // All bytes start at 255; the loop then clears green and blue, which leaves opaque red (255,
    // 0, 0, 255). The size equals the placeholder's 64x64.
    red.pixels.assign(64 * 64 * 4, 255);
    for (std::size_t i = 0; i < red.pixels.size(); i += 4)
        red.pixels[i + 1] = red.pixels[i + 2] = 0;
    // Saved under the very name the demo asks for and otherwise gets a placeholder for.
    ASSERT_TRUE(lumen::savePng(red, path("art/Demo_Missing_Picture.png")));

    ASSERT_EQ(runDemo({"--headless", "--assets", path("art"), "--data-dir", path("data"), "--seconds", "0.1",
                       "--trace", path("t.tsv"), "--screenshot", path("end.png")}),
              0);
    for (const auto& line : lines(path("t.tsv")))
        EXPECT_EQ(line.find("Missing image"), std::string::npos) << line;
    lumen::RgbaImage shot = lumen::loadImage(path("end.png"));
    ASSERT_EQ(shot.width, 1024);
    // Image rows count down from the top while scene heights count up from the bottom, so height
    // 300 is row 768 - 300 = 468.
    const uint8_t* centre = shot.at(200, 768 - 300); // the demo's picture stands at (200, 300)
    EXPECT_EQ(int(centre[0]), 255);
    EXPECT_EQ(int(centre[1]), 0);
    EXPECT_EQ(int(centre[2]), 0);
}

struct BadRun {
    std::vector<std::string> args;
    std::string message; // the whole of standard error; empty: only checked for the trace problem
};

TEST_F(HostRun, BadCommandLinesAndScriptsStopBeforeAnythingRunsWithExitCode2)
{
    std::string badScript = write("bad.txt", "wait 1\ntap 1\n");
    std::vector<BadRun> cases = {
        {{"--bogus"}, "plumtuft: unknown option '--bogus' (try --help)\n"},
        {{"--headless", "--script", path("missing.txt")}, "plumtuft: cannot read script " + path("missing.txt") + "\n"},
        {{"--headless", "--script", badScript, "--trace", path("never.tsv")},
         "plumtuft: " + badScript + ":2: expected 'tap X Y'\n"},
        {{"--headless", "--trace", path("no/dir/t.tsv")}, ""},
        {{"--headless", "--assets", path("no-art")}, "plumtuft: asset folder " + path("no-art") + " does not exist\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        int code = runDemo(c.args);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.args[0];
        // For the trace case only part of the message is compared, because the full text is not
        // spelled out in the table.
        if (!c.message.empty())
            EXPECT_EQ(err, c.message);
        else
            EXPECT_NE(err.find("cannot write trace"), std::string::npos) << err;
        // Whatever the problem, standard error holds exactly one line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // A bad script is reported before the trace file named beside it is created.
    EXPECT_FALSE(fs::exists(path("never.tsv")));
}

TEST_F(HostRun, AMonkeyRecordThatCannotBeWrittenStopsTheRunBeforeItStarts)
{
    fs::create_directories(path("folder"));
    // Two ways to be unwritable: the parent folder is missing, or the path is itself a folder.
    for (const std::string& record : {path("no/dir/r.txt"), path("folder")}) {
        ::testing::internal::CaptureStderr();
        int code = runDemo({"--headless", "--data-dir", path("data"), "--monkey", "5", "--monkey-record", record,
                            "--trace", path("t.tsv")});
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << record;
        EXPECT_EQ(err.rfind("plumtuft: cannot write monkey record " + record + ": ", 0), 0u) << err;
        // lines() is empty for a missing file as well, so this holds whether or not the trace was
        // created.
        EXPECT_TRUE(lines(path("t.tsv")).empty()) << "nothing ran";
    }
    // The failed attempt must not have removed or replaced the folder.
    EXPECT_TRUE(fs::is_directory(path("folder")));
}

// A device full while the run writes its trace: no finished run.
TEST_F(HostRun, ATraceCutShortByAFullDeviceExitsWith2)
{
    std::string script;
    // Each wait of 0.6 s outlasts the 0.5 s lock, so every tap is accepted. Five lines come to
    // about 130 bytes, and 200 taps to some 26 KB, well over the 8 KB limit set below.
    for (int i = 0; i < 200; ++i)
        script += "tap 300 400\nwait 0.6\n";  // five trace lines each, after the last tap's lock
    write("taps.txt", script);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process and the
    // test with it. With the signal ignored, the write fails with an error that the host can
    // report.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered: it can be raised again later without special rights.
    small.rlim_cur = 8 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    ::testing::internal::CaptureStderr();
    int code = runDemo({"--headless", "--data-dir", path("data"), "--script", path("taps.txt"), "--trace",
                        path("t.tsv")});
    std::string err = ::testing::internal::GetCapturedStderr();
    // The limit holds for the whole process, so it is lifted before the checks and before other
    // tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("plumtuft: cannot write trace " + path("t.tsv") + ": "), std::string::npos) << err;
    EXPECT_LE(fs::file_size(path("t.tsv")), 8u * 1024);
}

TEST_F(HostRun, NoOutputIsWrittenOverAFifoAndASymlinkIsWrittenThrough)
{
    // Opening a FIFO for writing normally blocks until a reader comes, and there is none here. A
    // host that opened the path without looking at its type would hang.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // Refused before the run: the trace.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--seconds", "0.1", "--trace", path("pipe")}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    // Screenshots at the end and from a script: the run fails, the FIFO stays.
    ::testing::internal::CaptureStderr();
    // Code 1, not 2: the screenshot's path is met only when the picture is saved, after the run
    // has been under way.
    EXPECT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--seconds", "0.1", "--screenshot", path("pipe")}), 1);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--script",
                       write("shot.txt", "wait 0.1\nscreenshot " + path("pipe") + "\nwait 0.1\n")}),
              1);
    ::testing::internal::GetCapturedStderr();
    // Saving to a temporary file and renaming it over the path would have left a regular file
    // here.
    EXPECT_TRUE(fs::is_fifo(path("pipe")));

    // The old content is no image, so loading real.png at the full width proves that the new
    // picture went to the link's target.
    std::ofstream(path("real.png")) << "old";
    fs::create_symlink(path("real.png"), path("link.png"));
    EXPECT_EQ(runDemo({"--headless", "--data-dir", path("data"), "--seconds", "0.1", "--screenshot", path("link.png")}),
              0);
    // The link must survive too: a rename onto its path would have replaced it.
    EXPECT_TRUE(fs::is_symlink(path("link.png")));
    EXPECT_EQ(lumen::loadImage(path("real.png")).width, 1024);
}

TEST_F(HostRun, HelpListsTheOptionsAndExitsZero)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runDemo({"--help"}), 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("--screenshot FILE"), std::string::npos);
}

TEST(TraceWriter, EscapesWhatWouldBreakALine)
{
    // A tab separates fields and a newline ends a line, so neither may appear raw in a text. The
    // backslash is doubled so that a backslash followed by t in the text cannot be mistaken for an
    // escaped tab.
    EXPECT_EQ(TraceWriter::escape("a\tb\nc\\d\r"), "a\\tb\\nc\\\\d\\r");
}

} // namespace
} // namespace plumtuft::host

// The real window and the real sound: the windowed host under Xvfb, and
// SDL_mixer playing into SDL's `disk` audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio_sdl.h"
#include "platform/render/image.h"

// POSIX leaves it to the program to declare environ, which environmentWith walks up to its closing
// null.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The process id and the name keep runs and tests out of each other's folders. Anything left under
// the same path is deleted first, so a test never sees old files. The tests remove the folder on
// their last line, so a failed ASSERT leaves it in place.
fs::path freshDir(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("plumtuft-real-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Copies this process's environment and lets each NAME=value in changes take the place of the
// entry with that name. The old entry is dropped, not just followed by the new one, as a lookup
// could otherwise find the old value first. With DISPLAY=:0 inherited and DISPLAY=:5 in changes,
// the child gets :5 alone. An empty list gives a plain copy.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& c : changes)
            replaced = replaced || c.substr(0, c.find('=')) == key;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// The result points into the caller's strings, so these must stay alive and unchanged while it is
// in use. The closing null is what marks the end of argv and envp for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// What a windowed child needs: the X server, SDL's X11 backend, and the leak
// checker told about system libraries that backend loads.
std::vector<std::string> windowEnvironment(const std::string& display)
{
    return environmentWith({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                            std::string("LSAN_OPTIONS=suppressions=") + PLUMTUFT_SOURCE_DIR +
                                "/tests/host/lsan_window.supp"});
}

// Takes both lists by value: the program's path goes in front of args as argv[0], and the local
// copies keep the pointers valid during the call. Returns -1 when the child could not be started;
// otherwise the caller has to wait for the child.
pid_t spawn(const std::string& program, std::vector<std::string> args, std::vector<std::string> env,
            posix_spawn_file_actions_t* actions = nullptr)
{
    args.insert(args.begin(), program);
    auto argv = pointers(args);
    auto envp = pointers(env);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Blocks until the child ends. A child killed by a signal gives -1, so a crash can't pass for an
// exit code.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// An X server of its own for the test: Xvfb picks a free display and says which.
class Xvfb {
public:
    // Returns once Xvfb has reported its display number through the pipe, or with an empty display
    // when it gave none.
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child inherits both ends of the pipe and needs only the one it writes to.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        _pid = spawn("/usr/bin/Xvfb", {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp"},
                     environmentWith({}), &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        // The number ends with a newline. The parent's own write end is closed by now, so if Xvfb
        // dies or never started, read meets the end of the pipe and the loop stops; with that end
        // still open it would wait forever.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            _display = ":" + number;
    }
    // The guard matters because _pid stays -1 when there is no server, and kill with -1 would
    // signal every process this user may signal. Waiting afterwards collects the child, so no
    // zombie is left.
    ~Xvfb()
    {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

#ifdef PLUMTUFT_HOST_EXE
// Runs the host twice with the same seed, date and script, first in a window and then headless,
// and expects identical pixels.
TEST(RealWindow, TheWindowedHostUnderXvfbScreenshotsWhatTheHeadlessOneDoes)
{
    ASSERT_TRUE(fs::exists("/usr/bin/Xvfb")) << "Xvfb is installed by scripts/deps.sh";
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    fs::path dir = freshDir("window");
    std::ofstream(dir / "road.txt") << "wait 0.3\nscreenshot " << (dir / "shot.png").string() << "\nwait 0.1\nquit\n";
    std::vector<std::string> common = {"--seed", "7", "--today", "2026-03-03", "--script", (dir / "road.txt").string()};

    std::vector<std::string> windowed = common;
    // Each run has a data folder of its own, so the second doesn't start from anything the first
    // one saved.
    windowed.insert(windowed.end(), {"--data-dir", (dir / "w").string(), "--trace", (dir / "w.tsv").string()});
    pid_t pid = spawn(PLUMTUFT_HOST_EXE, windowed, windowEnvironment(x.display()));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(exitCodeOf(pid), 0);
    // Both runs follow the same script and write shot.png, so the first picture has to be moved
    // away before the second run.
    fs::rename(dir / "shot.png", dir / "window.png");

    std::vector<std::string> headless = common;
    headless.insert(headless.end(), {"--headless", "--data-dir", (dir / "h").string()});
    pid = spawn(PLUMTUFT_HOST_EXE, headless, environmentWith({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(exitCodeOf(pid), 0);

    lumen::RgbaImage window = lumen::loadImage((dir / "window.png").string());
    lumen::RgbaImage offscreen = lumen::loadImage((dir / "shot.png").string());
    ASSERT_EQ(window.width, 1024);
    ASSERT_EQ(window.height, 768);
    ASSERT_EQ(offscreen.width, 1024);
    EXPECT_EQ(window.pixels, offscreen.pixels) << "the splash, drawn the same in a window and headless";
    std::ifstream trace(dir / "w.tsv");
    std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\tscene\tSplashScreen\n"), std::string::npos);
    fs::remove_all(dir);
}

TEST(RealWindow, SigtermEndsAWindowedRunCleanly)
{
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    fs::path dir = freshDir("sigterm");
    // A wait of a whole day, so the run can't reach its end before the signal comes.
    std::ofstream(dir / "forever.txt") << "wait 86400\n";
    fs::path trace = dir / "t.tsv";
    pid_t pid = spawn(PLUMTUFT_HOST_EXE,
                      {"--data-dir", (dir / "d").string(), "--script", (dir / "forever.txt").string(), "--trace",
                       trace.string()},
                      windowEnvironment(x.display()));
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Opens the file anew on each call, because the host is still adding to it.
    auto traceText = [&] {
        std::ifstream in(trace);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A scene line in the trace shows that the host is up, so the signal meets a running game and
    // not a starting one. After 30 seconds the signal is sent anyway and the checks below decide.
    while (std::chrono::steady_clock::now() < deadline && traceText().find("\tscene\t") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGTERM);
    // 143 is 128 + 15, the shell's code for an end by SIGTERM. The host must exit with it by
    // itself, since exitCodeOf gives -1 for a child that the signal killed.
    EXPECT_EQ(exitCodeOf(pid), 143);
    std::string text = traceText();
    ASSERT_FALSE(text.empty());
    // A newline at the very end shows that the last trace line was written whole.
    EXPECT_EQ(text.back(), '\n');
    fs::remove_all(dir);
}
#endif

// A mono 16-bit WAV of a sine tone.
void writeTone(const fs::path& path, int hz, double seconds, int rate)
{
    // The test's 0.25 s at 44100 Hz gives 11025 frames, or 22050 bytes at two bytes each.
    int frames = int(seconds * rate);
    std::vector<int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = int16_t(12000 * std::sin(2 * M_PI * hz * i / rate));
    // These write the number as it lies in memory, which fits the little-endian WAV fields on a
    // little-endian machine.
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    uint32_t bytes = uint32_t(frames * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 more header bytes plus the
    // samples, 22086 for the test's tone.
    u32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the rate, bytes per second, bytes per
    // frame and bits per sample.
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, uint32_t(rate));
    u32(out, uint32_t(rate * 2));
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(RealSound, AToneThroughSdlMixerReachesTheDiskDriversStream)
{
    fs::path dir = freshDir("sound");
    writeTone(dir / "tone.wav", 440, 0.25, 44100);
    fs::path stream = dir / "stream.raw";
    // SDL reads the driver when audio starts; this case owns its process under CTest.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    {
        // The inner block ends the mixer's life before the stream file is read.
        lumen::SdlMixerAudioBackend mixer;
        ASSERT_TRUE(mixer.open());
        unsigned id = mixer.playEffect((dir / "tone.wav").string(), false, 1, 0, 1);
        EXPECT_GT(id, 0u);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.isEffectPlaying(id) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Leaves time for sound that is still buffered to reach the file before the mixer closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mixer.close();
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    // 44100 Hz, 16-bit native, stereo: find the sound and measure its pitch.
    std::ifstream in(stream, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    // A stereo frame is 4 bytes with the left sample first. The i + 3 test drops a frame cut short
    // at the end.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        left.push_back(sample);
    }
    std::size_t first = 0, last = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The tone peaks at 12000, so a threshold of 1000 passes over silence and finds where the
        // sound begins and ends.
        if (std::abs(left[i]) > 1000) {
            if (!first)
                first = i;
            last = i;
        }
    }
    ASSERT_GT(last, first) << "the stream holds no sound (" << left.size() << " frames)";
    double seconds = double(last - first) / 44100;
    EXPECT_NEAR(seconds, 0.25, 0.02) << "the whole tone, once";
    int crossings = 0;
    // A sine changes sign twice per period, so 440 Hz over 0.25 s gives about 220 crossings, and
    // 220 / (2 * 0.25) is 440 again. It starts at first + 1 because each step looks back one
    // sample.
    for (std::size_t i = first + 1; i <= last; ++i)
        crossings += (left[i - 1] < 0) != (left[i] < 0);
    EXPECT_NEAR(crossings / (2 * seconds), 440, 10) << "its pitch";
    fs::remove_all(dir);
}

} // namespace

/*
 * Plays short scripts against recording hooks and compares the calls they cause with an expected
 * list. In most cases play() parses the text, steps the player through the frames and stamps each
 * hook call with the current frame, so one string checks both what happened and when. The last
 * test steps the player by hand instead, because it asks finished() between steps.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "host/script_player.h"

namespace plumtuft::host {
namespace {

// Runs a script frame by frame at exact 1/60 s steps and writes down what it did.
std::vector<std::string> play(const std::string& text, int frames)
{
    std::vector<std::string> events;
    long frame = 0;
    // The stamp reads frame by reference, so the loop below has to count with this same variable;
    // a counter of its own would leave each stamp at 0.
    auto note = [&](const std::string& what) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%ld ", frame);
        events.push_back(stamp + what);
    };
    ScriptHooks hooks;
    hooks.touch = [&](TouchPhase phase, double x, double y, int id) {
        // Indexed by the phase's integer value, so the order must match the TouchPhase
        // enumerators.
        const char* names[] = {"down", "move", "up", "cancel"};
        char text[64];
        std::snprintf(text, sizeof text, "%s %g %g", names[int(phase)], x, y);
        if (id != 0)
            std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), " #%d", id);
        note(text);
    };
    hooks.back = [&] { note("back"); };
    hooks.background = [&] { note("background"); };
    hooks.foreground = [&] { note("foreground"); };
    hooks.screenshot = [&](const std::string& file) { note("screenshot " + file); };
    hooks.quit = [&] { note("quit"); };
    Script script = parseScript(text, "t");
    EXPECT_TRUE(script.ok()) << script.error;
    ScriptPlayer player(script.commands, hooks);
    // advance() takes the time since the start, not the length of a step: frame 30 passes 0.5.
    for (frame = 1; frame <= frames; ++frame)
        player.advance(double(frame) / 60.0);
    return events;
}

using Events = std::vector<std::string>;

TEST(ScriptPlayer, WaitsHoldTheRestBackForExactlyTheirTime)
{
    EXPECT_EQ(play("wait 0.5\nback\nwait 1\nback\n", 200), (Events{"30 back", "90 back"}));
}

TEST(ScriptPlayer, ATapLiftsOnTheNextFrame)
{
    EXPECT_EQ(play("tap 10 20\nback\n", 5), (Events{"1 down 10 20", "2 up 10 20", "2 back"}));
}

TEST(ScriptPlayer, ADragMovesOnceAFrameAndLetsGoAtItsEnd)
{
    // 0.05 s is three frames after the press on frame 1, so each move covers a third of the way:
    // 40 / 3 = 13.3333 on frame 2, the end on frame 4.
    EXPECT_EQ(play("drag 0 0 40 80 0.05\nback\n", 10),
              (Events{"1 down 0 0", "2 move 13.3333 26.6667", "3 move 26.6667 53.3333", "4 move 40 80", "4 up 40 80",
                      "4 back"}));
}

TEST(ScriptPlayer, CommandsWithoutTimeRunInTheSameFrame)
{
    EXPECT_EQ(play("down 1 1\nmove 2 2\nup 3 3\nbackground\nforeground\nscreenshot a.png\n", 3),
              (Events{"1 down 1 1", "1 move 2 2", "1 up 3 3", "1 background", "1 foreground", "1 screenshot a.png"}));
}

TEST(ScriptPlayer, TwoFingersAndACancelKeepTheirIds)
{
    EXPECT_EQ(play("down 1 1\ndown 2 2 1\nwait 0.05\nmove 3 3 1\ncancel 3 3 1\nup 1 1\n", 5),
              (Events{"1 down 1 1", "1 down 2 2 #1", "3 move 3 3 #1", "3 cancel 3 3 #1", "3 up 1 1"}));
}

TEST(ScriptPlayer, QuitStopsEverythingAfterIt)
{
    EXPECT_EQ(play("back\nquit\nback\n", 5), (Events{"1 back", "1 quit"}));
}

TEST(ScriptPlayer, FinishesOnlyAfterTheLastWaitHasPassed)
{
    // The wait counts from time 0 and not from the frame that ran back, so it ends at 6/60 s
    // rather than 7/60 s.
    Script script = parseScript("back\nwait 0.1\n", "t");
    ScriptHooks hooks;
    hooks.back = [] {};
    ScriptPlayer player(script.commands, hooks);
    player.advance(1 / 60.0);
    EXPECT_FALSE(player.finished());
    player.advance(5 / 60.0);
    EXPECT_FALSE(player.finished());
    player.advance(6 / 60.0); // 0.1 s after the start
    EXPECT_TRUE(player.finished());
}

} // namespace
} // namespace plumtuft::host

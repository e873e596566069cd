/*
 * Feeds script text to parseScript and script files to loadScript, then checks the commands or the
 * error message that come back. A good script gives ok() and a command list in text order, each
 * with its kind, numbers, touch id or file, and source line. A bad one gives an empty list and a
 * message with the script's name, the line and the usage of the command. A file that cannot be
 * read gives a message without a line number, since nothing was parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/script.h"

namespace plumtuft::host {
namespace {

TEST(ScriptParser, ReadsEveryCommandWithItsNumbersAndLine)
{
    Script s = parseScript("# a demo\n"
                           "wait 1.5\n"
                           "tap 100 200   # the play button\n"
                           "\n"
                           "down 1 2\nmove 3 4\nup 5 6\n"
                           "drag 10 20 30 40 0.5\n"
                           "back\nbackground\nforeground\n"
                           "screenshot out/shot.png\n"
                           "quit\n",
                           "demo.txt");
    ASSERT_TRUE(s.ok()) << s.error;
    // Fatal on a mismatch, because the checks below index the list up to 10.
    ASSERT_EQ(s.commands.size(), 11u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Wait);
    EXPECT_EQ(s.commands[0].numbers, std::vector<double>{1.5});
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].kind, CommandKind::Tap);
    EXPECT_EQ(s.commands[1].numbers, (std::vector<double>{100, 200}));
    EXPECT_EQ(s.commands[1].line, 3);
    EXPECT_EQ(s.commands[2].line, 5);
    EXPECT_EQ(s.commands[5].kind, CommandKind::Drag);
    EXPECT_EQ(s.commands[5].numbers, (std::vector<double>{10, 20, 30, 40, 0.5}));
    EXPECT_EQ(s.commands[9].kind, CommandKind::Screenshot);
    EXPECT_EQ(s.commands[9].file, "out/shot.png");
    EXPECT_EQ(s.commands[10].kind, CommandKind::Quit);
}

TEST(ScriptParser, AcceptsWindowsLineEndsAndIndentation)
{
    // A carriage return left on a token would make it "1\r", which is no more a number than the
    // "2x" in the table below.
    Script s = parseScript("  wait 1\r\n\ttap 1 2\r\n", "x");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.commands.size(), 2u);
}

// One script that must be refused. The message is compared as a whole, so a change to its wording,
// the usage text or the line number has to be made here too.
struct BadScript {
    const char* text;
    const char* error; // the whole message
};

// A case as a test line names it.
void PrintTo(const BadScript& c, std::ostream* os)
{
    *os << (c.text ? c.text : "null");
}

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, NameTheFirstBadLineAndWhatIsWrong)
{
    Script s = parseScript(GetParam().text, "play.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error, GetParam().error);
    EXPECT_TRUE(s.commands.empty());
}

// The rows also fix which complaint wins. 1e308 fits a double, so it is a number and fails only
// the 86400 s limit, while 1e999 overflows and is no number at all. A wrong count of words gives
// the usage text; a bad word in the right count is quoted. Control bytes are quoted as \x01 or
// \x7f, which keeps the message printable, and command names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScripts,
    ::testing::Values(
        BadScript{"wait 1\njump 3 4\n", "play.txt:2: unknown command 'jump'"},
        BadScript{"tap 100\n", "play.txt:1: expected 'tap X Y'"},
        BadScript{"# c\n\ntap 1 2 3\n", "play.txt:3: expected 'tap X Y'"},
        BadScript{"wait\n", "play.txt:1: expected 'wait S'"},
        BadScript{"wait soon\n", "play.txt:1: 'soon' is not a number in 'wait S'"},
        BadScript{"wait -1\n", "play.txt:1: a duration cannot be negative in 'wait S'"},
        BadScript{"wait 1e308\n", "play.txt:1: a duration is at most 86400 s in 'wait S'"},
        BadScript{"drag 1 2 3 4 86400.5\n", "play.txt:1: a duration is at most 86400 s in 'drag X1 Y1 X2 Y2 S'"},
        BadScript{"drag 1 2 3 4\n", "play.txt:1: expected 'drag X1 Y1 X2 Y2 S'"},
        BadScript{"drag 1 2 3 4 -2\n", "play.txt:1: a duration cannot be negative in 'drag X1 Y1 X2 Y2 S'"},
        BadScript{"move 1 nan\n", "play.txt:1: 'nan' is not a number in 'move X Y [ID]'"},
        BadScript{"up 1e999 2\n", "play.txt:1: '1e999' is not a number in 'up X Y [ID]'"},
        BadScript{"wait 0x10\n", "play.txt:1: '0x10' is not a number in 'wait S'"},
        BadScript{"wait inf\n", "play.txt:1: 'inf' is not a number in 'wait S'"},
        BadScript{"tap 1 2x\n", "play.txt:1: '2x' is not a number in 'tap X Y'"},
        BadScript{"down 1 2 3 4\n", "play.txt:1: expected 'down X Y [ID]'"},
        BadScript{"down 1 2 -1\n", "play.txt:1: '-1' is not a touch id (0, 1, ...) in 'down X Y [ID]'"},
        BadScript{"cancel 1 2 1.5\n", "play.txt:1: '1.5' is not a touch id (0, 1, ...) in 'cancel X Y [ID]'"},
        BadScript{"cancel 1\n", "play.txt:1: expected 'cancel X Y [ID]'"},
        BadScript{"tap 1 2 3\n", "play.txt:1: expected 'tap X Y'"},
        BadScript{"ju\x01mp\n", "play.txt:1: unknown command 'ju\\x01mp'"},
        BadScript{"wait 1\x7f\n", "play.txt:1: '1\\x7f' is not a number in 'wait S'"},
        BadScript{"back now\n", "play.txt:1: expected 'back'"},
        BadScript{"screenshot\n", "play.txt:1: expected 'screenshot FILE'"},
        BadScript{"screenshot a.png b.png\n", "play.txt:1: expected 'screenshot FILE'"},
        BadScript{"Tap 1 2\n", "play.txt:1: unknown command 'Tap'"}));

TEST(ScriptParser, TouchIdsDefaultToZeroAndCancelTakesOne)
{
    Script s = parseScript("down 1 2\ndown 3 4 1\nmove 5 6 1\ncancel 7 8 1\nup 9 10\ncancel 1 1\n", "x");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 6u);
    // Expected ids in command order; the first, fifth and sixth commands leave the id out and get
    // 0.
    const int ids[] = {0, 1, 1, 1, 0, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(s.commands[i].touchId, ids[i]) << i;
    EXPECT_EQ(s.commands[3].kind, CommandKind::Cancel);
    EXPECT_EQ(s.commands[3].numbers, (std::vector<double>{7, 8}));
}

TEST(ScriptParser, NumbersAreDecimalOnlyAndTinyOnesReadAsZero)
{
    Script s = parseScript("wait 1e-320\nwait +2.5E1\nwait .5\ntap -3 4e2\n", "x");
    ASSERT_TRUE(s.ok()) << s.error;
    // 1e-320 is below the smallest normal double. It is accepted and becomes exactly 0, unlike the
    // overflowing 1e999, which is refused.
    EXPECT_EQ(s.commands[0].numbers[0], 0.0);
    EXPECT_EQ(s.commands[1].numbers[0], 25.0);
    EXPECT_EQ(s.commands[2].numbers[0], 0.5);
    EXPECT_EQ(s.commands[3].numbers, (std::vector<double>{-3, 400}));
    // A NUL byte inside a number ends nothing: the token is not a number.
    Script nul = parseScript(std::string("wait 1\0002\n", 10), "x");
    // The octal escape takes three digits, so the 2 after it is a character of its own, and the
    // explicit length stops std::string from ending at the NUL. The message then shows 1, \x00 and
    // 2 as one token.
    EXPECT_EQ(nul.error, "x:1: '1\\x002' is not a number in 'wait S'");
}

TEST(ScriptParser, AByteOrderMarkOnTheFirstLineIsSkipped)
{
    // The three bytes are the UTF-8 form of the mark; unskipped, they would become part of the
    // command name.
    Script s = parseScript("\xEF\xBB\xBFwait 1\n", "x");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Wait);
    // Only at the very start.
    EXPECT_FALSE(parseScript("wait 1\n\xEF\xBB\xBFwait 1\n", "x").ok());
}

TEST(ScriptParser, AnUnreadableFileIsAnError)
{
    EXPECT_EQ(loadScript("/no/such/script.txt").error, "cannot read script /no/such/script.txt");
    // A directory exists and on Linux may even open as a stream, failing only when read, so it
    // needs the same error as a missing path.
    EXPECT_EQ(loadScript(std::filesystem::temp_directory_path().string()).error,
              "cannot read script " + std::filesystem::temp_directory_path().string());
}

TEST(ScriptParser, AFileIsParsedUnderItsPath)
{
    // The process id keeps test processes running side by side from sharing the file.
    auto path = std::filesystem::temp_directory_path() / ("plumtuft-script-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadScript reads it.
    std::ofstream(path) << "wait 1\nfly\n";
    EXPECT_EQ(loadScript(path.string()).error, path.string() + ":2: unknown command 'fly'");
    // An empty file can be read, so it counts as a valid script with no commands and not as an
    // error.
    std::ofstream(path, std::ios::trunc) << "";
    Script empty = loadScript(path.string());
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.commands.empty());
    std::filesystem::remove(path);
}

} // namespace
} // namespace plumtuft::host

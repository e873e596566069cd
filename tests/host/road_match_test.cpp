/*
 * Checks how a road's expectations are read and held against the trace of a run. The first line of
 * the text gives the run's options and the others become patterns, which are then looked for in
 * the trace lines; the result is ok or a report saying what went wrong. Trace lines separate time,
 * event and details with tabs, while patterns leave out the time and use spaces. All texts and
 * traces are written out in the tests, so no run of the host is needed.
 */
#include <gtest/gtest.h>

#include "roads/runner/road.h"

namespace plumtuft::roads {
namespace {

TEST(RoadExpect, FirstLineHoldsTheOptionsAndTheRestTheLines)
{
    RoadExpect e = parseExpect("--today 2026-03-03 --seed 7 --set bool:isFirst=true\n"
                               "scene\tSplashScreen\n"
                               "\n"
                               "# a comment\n"
                               "set  int \"PopupFlag\" 0\n"
                               "! scene Tutorial\n");
    ASSERT_TRUE(e.error.empty());
    EXPECT_EQ(e.options, (std::vector<std::string>{"--today", "2026-03-03", "--seed", "7", "--set", "bool:isFirst=true"}));
    ASSERT_EQ(e.lines.size(), 3u);
    // The tab was turned into a space, and the double space after set below shrinks to one, so the
    // spacing in a road file doesn't matter here.
    EXPECT_EQ(e.lines[0].pattern, "scene SplashScreen");
    EXPECT_EQ(e.lines[0].line, 2);
    EXPECT_EQ(e.lines[1].pattern, "set int \"PopupFlag\" 0");
    EXPECT_FALSE(e.lines[1].forbidden);
    EXPECT_EQ(e.lines[2].pattern, "scene Tutorial");
    EXPECT_TRUE(e.lines[2].forbidden);
    // An empty text is an error, as even the options line is absent.
    EXPECT_FALSE(parseExpect("").error.empty());
}

TEST(RoadExpect, StarsMatchAnyText)
{
    // A star may stand for nothing, yet the text around it must be there: "scene *" fails on
    // "scene" for want of the space. In "aXbYbZc" the second star can take "YbZ".
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"effect * \"Tap.mp3\" loop=0", "effect 12 \"Tap.mp3\" loop=0", true},
        {"effect * \"Tap.mp3\" loop=0", "effect 12 \"Tap.mp3\" loop=1", false},
        {"scene *", "scene MainScreen", true},
        {"scene *", "scene", false},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"scene Main", "scene MainScreen", false}, // whole lines only
    };
    for (const Case& c : cases)
        EXPECT_EQ(globMatch(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST(RoadCheck, LinesMustComeInOrderWithOthersBetween)
{
    std::vector<std::string> trace = {"0.000\tscene\tSplashScreen", "0.500\tlog\tsomething",
                                      "1.000\tscene\tMainScreen", "2.000\tmusic-stop\t"};
    RoadExpect inOrder = parseExpect("-\nscene SplashScreen\nscene MainScreen\nmusic-stop\n");
    EXPECT_TRUE(checkTrace(inOrder, trace).ok);

    RoadExpect swapped = parseExpect("-\nscene MainScreen\nscene SplashScreen\n");
    RoadResult miss = checkTrace(swapped, trace);
    EXPECT_FALSE(miss.ok);
    EXPECT_NE(miss.report.find("line 3: expected 'scene SplashScreen' after trace line 3"), std::string::npos)
        << miss.report;
    EXPECT_NE(miss.report.find("  > 3: 1.000\tscene\tMainScreen"), std::string::npos) << miss.report;

    // The log line comes before MainScreen in the trace and is still a hit: a plain forbidden line
    // holds for the whole trace, wherever it stands in the road.
    RoadExpect forbidden = parseExpect("-\nscene MainScreen\n!log some*\n");
    RoadResult hit = checkTrace(forbidden, trace);
    EXPECT_FALSE(hit.ok);
    EXPECT_NE(hit.report.find("must not appear, but trace line 2"), std::string::npos) << hit.report;
}

TEST(RoadCheck, ACountedLineAppearsExactlyThatOften)
{
    std::vector<std::string> trace = {"0.000\tscene\tMainScreen", "0.100\teffect\t1 \"Page.mp3\" loop=0",
                                      "0.200\teffect\t2 \"Page.mp3\" loop=0", "0.300\tlog\tdone"};
    // The star covers the differing effect numbers 1 and 2, so both lines count.
    EXPECT_TRUE(checkTrace(parseExpect("-\ncount 2 effect * \"Page.mp3\" loop=0\nlog done\n"), trace).ok);
    RoadResult three = checkTrace(parseExpect("-\ncount 3 effect * \"Page.mp3\" loop=0\n"), trace);
    EXPECT_FALSE(three.ok);
    EXPECT_NE(three.report.find("must appear 3 times, but appears 2 times"), std::string::npos) << three.report;
    // A count of 0 holds when nothing matches.
    EXPECT_TRUE(checkTrace(parseExpect("-\ncount 0 log nothing\n"), trace).ok);
    EXPECT_FALSE(parseExpect("-\ncount many log done\n").error.empty());
}

TEST(RoadCheck, ALineForbiddenWithinSecondsOfTheLineBeforeMayComeLater)
{
    std::vector<std::string> trace = {"0.000\tscene\tMainScreen", "1.000\tlog\topen", "2.000\tlog\tplay",
                                      "4.000\tlog\tplay", "5.000\tlog\tend"};
    // open is at 1.000 and the first play at 2.000. A limit of 0.5 ends at 1.5, before that play;
    // the 1.5 below ends at 2.5 and catches it.
    EXPECT_TRUE(checkTrace(parseExpect("-\nlog open\n!within 0.5 log play\nlog play\nlog end\n"), trace).ok);
    RoadResult early = checkTrace(parseExpect("-\nlog open\n!within 1.5 log play\nlog end\n"), trace);
    EXPECT_FALSE(early.ok);
    EXPECT_NE(early.report.find("must not appear within 1.5"), std::string::npos) << early.report;
    EXPECT_NE(early.report.find("trace line 3 is"), std::string::npos) << early.report;
    // Counted from the start of the run when no line came before.
    EXPECT_FALSE(checkTrace(parseExpect("-\n!within 2 log play\n"), trace).ok);
    // The first play comes at 2.000, which a limit of 2 still takes in and 1.9 does not, so the
    // limit itself counts as within.
    EXPECT_TRUE(checkTrace(parseExpect("-\n!within 1.9 log play\n"), trace).ok);
}

} // namespace
} // namespace plumtuft::roads

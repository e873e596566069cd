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
    EXPECT_EQ(e.lines[0].pattern, "scene SplashScreen");
    EXPECT_EQ(e.lines[0].line, 2);
    EXPECT_EQ(e.lines[1].pattern, "set int \"PopupFlag\" 0");
    EXPECT_FALSE(e.lines[1].forbidden);
    EXPECT_EQ(e.lines[2].pattern, "scene Tutorial");
    EXPECT_TRUE(e.lines[2].forbidden);
    EXPECT_FALSE(parseExpect("").error.empty());
}

TEST(RoadExpect, StarsMatchAnyText)
{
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

    RoadExpect forbidden = parseExpect("-\nscene MainScreen\n!log some*\n");
    RoadResult hit = checkTrace(forbidden, trace);
    EXPECT_FALSE(hit.ok);
    EXPECT_NE(hit.report.find("must not appear, but trace line 2"), std::string::npos) << hit.report;
}

} // namespace
} // namespace plumtuft::roads

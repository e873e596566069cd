/*
 * Checks how the host's command line is read, by parsing argument lists and looking at the
 * outcome: filled options when ok() holds, an error text when it does not. Accepted lines have
 * tests of their own, while refused ones come from a table whose rows pair the arguments with a
 * fragment the error must contain. Each line goes through one helper that adds the program name,
 * so the cases list nothing but options. Dates are also tried on their own, straight through the
 * date parser. The cases share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/options.h"

namespace plumtuft::host {
namespace {

// The list is taken by value so that a program name can go into slot 0, where a real argv holds
// it; without it the first option would stand in the name's place. The array has no closing null
// pointer, unlike the argv of main, so the count alone says where it ends.
OptionsResult parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "plumtuft");
    return parseOptions(int(args.size()), args.data());
}

TEST(HostOptions, NoOptionsMeansAWindowWithDefaults)
{
    OptionsResult r = parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.assetDirs.empty());
    EXPECT_FALSE(r.options.seed);
    // The other tests read today and seconds through -> and *, so false here means that no value
    // was given, which is not the same as a zero.
    EXPECT_FALSE(r.options.today);
    EXPECT_FALSE(r.options.seconds);
}

TEST(HostOptions, EveryOptionIsRead)
{
    // --assets comes once as two arguments and once joined by =, which covers both spellings. It
    // also shows that this option may repeat, with the folders kept in the order given: art, then
    // more.
    OptionsResult r = parse({"--assets", "art", "--assets=more", "--data-dir", "data", "--headless", "--seed", "42",
                             "--today", "2024-02-29", "--script", "s.txt", "--trace", "t.tsv", "--seconds", "2.5",
                             "--screenshot", "end.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    const HostOptions& o = r.options;
    EXPECT_EQ(o.assetDirs, (std::vector<std::string>{"art", "more"}));
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    // An ASSERT, because the next three lines reach through today and must not run when it is
    // empty.
    ASSERT_TRUE(o.today);
    EXPECT_EQ(o.today->year, 2024);
    EXPECT_EQ(o.today->month, 2);
    EXPECT_EQ(o.today->day, 29);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.traceFile, "t.tsv");
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.screenshotFile, "end.png");
}

TEST(HostOptions, HelpIsAnOptionAndTheTextListsEveryOption)
{
    EXPECT_TRUE(parse({"--help"}).options.help);
    std::string text = usageText();
    // The list is kept by hand: a new option is checked for in the help text only once its name is
    // added here. A missing name doesn't stop the loop, so one run reports all that are absent.
    for (const char* name : {"--assets", "--data-dir", "--headless", "--seed", "--today", "--script", "--trace",
                             "--seconds", "--screenshot", "--set", "--scene", "--draw-every-frame", "--help"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

// One row of the table of refused lines. The arguments leave out the program name, and the
// fragment is only a part of the expected error, so the wording around it may change without
// breaking the row.
struct BadLine {
    std::vector<const char*> args;
    const char* fragment;
};

// A case as a test line names it.
void PrintTo(const BadLine& c, std::ostream* os)
{
    *os << "fragment " << (c.fragment ? c.fragment : "null");
}

class BadOptions : public ::testing::TestWithParam<BadLine> {};

// Runs once for each row of the table below. The fragment is looked for as plain text anywhere in
// the error, and the search for a newline keeps the message to a single line.
TEST_P(BadOptions, AreRefusedWithOneLineSayingWhy)
{
    OptionsResult r = parse(GetParam().args);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().fragment), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Some rows sit right at a limit. 2023 is no leap year, so its 29 February is refused. 1e308 is a
// finite double but far above 86400, the seconds in a day. 2147483648 is one more than a 32-bit
// int holds, 1e39 is past the largest float (about 3.4e38) and 1e999 past the largest double
// (about 1.8e308). Repeating --script fails even with the same value, and the TYPE in --set is
// case-sensitive, so Bool is refused.
INSTANTIATE_TEST_SUITE_P(Table, BadOptions,
                         ::testing::Values(BadLine{{"--fullscreen"}, "unknown option '--fullscreen'"},
                                           BadLine{{"headless"}, "unknown option 'headless'"},
                                           BadLine{{"--seed"}, "needs a value N"},
                                           BadLine{{"--seed", "-3"}, "whole number"},
                                           BadLine{{"--seed", "12x"}, "whole number"},
                                           BadLine{{"--today", "2024-02-30"}, "YYYY-MM-DD"},
                                           BadLine{{"--today", "2023-02-29"}, "YYYY-MM-DD"},
                                           BadLine{{"--today", "24-5-3"}, "YYYY-MM-DD"},
                                           BadLine{{"--seconds", "soon"}, "number of seconds"},
                                           BadLine{{"--seconds", "-1"}, "number of seconds"},
                                           BadLine{{"--seconds", "1e308"}, "up to 86400"},
                                           BadLine{{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
                                           BadLine{{"--scene", "A", "--scene=B"}, "--scene is given twice"},
                                           BadLine{{"--script", "a", "--script", "a"}, "--script is given twice"},
                                           BadLine{{"--trace", "a", "--trace", "b"}, "--trace is given twice"},
                                           BadLine{{"--today", "2024-01-01", "--today", "2024-01-02"},
                                                   "--today is given twice"},
                                           BadLine{{"--headless", "--headless"}, "--headless is given twice"},
                                           BadLine{{"--headless=yes"}, "takes no value"},
                                           BadLine{{"--assets", ""}, "needs a folder"},
                                           BadLine{{"--script"}, "needs a value FILE"},
                                           BadLine{{"--scene", ""}, "needs a NAME"},
                                           BadLine{{"--set"}, "needs a value TYPE:KEY=VALUE"},
                                           BadLine{{"--set", "isFirst=true"}, "needs TYPE:KEY=VALUE"},
                                           BadLine{{"--set", "bool:isFirst"}, "needs TYPE:KEY=VALUE"},
                                           BadLine{{"--set", "long:N=1"}, "TYPE of bool, int"},
                                           BadLine{{"--set", "Bool:N=true"}, "TYPE of bool, int"},
                                           BadLine{{"--set", "int:=1"}, "needs a KEY"},
                                           BadLine{{"--set", "bool:B=yes"}, "true or false"},
                                           BadLine{{"--set", "bool:B=1"}, "true or false"},
                                           BadLine{{"--set", "int:N=1.5"}, "fits an int"},
                                           BadLine{{"--set", "int:N=0x10"}, "fits an int"},
                                           BadLine{{"--set", "int:N="}, "fits an int"},
                                           BadLine{{"--set", "int:N=-"}, "fits an int"},
                                           BadLine{{"--set", "int:N=2147483648"}, "fits an int"},
                                           BadLine{{"--set", "int:N= 3"}, "fits an int"},
                                           BadLine{{"--set", "float:F=nan"}, "decimal number"},
                                           BadLine{{"--set", "float:F=0x1p3"}, "decimal number"},
                                           BadLine{{"--set", "float:F=1e39"}, "fits a float"},
                                           BadLine{{"--set", "double:D=1e999"}, "fits a double"},
                                           BadLine{{"--set", "double:D=inf"}, "decimal number"},
                                           BadLine{{"--set", "double:D=."}, "decimal number"}));

TEST(HostOptions, SetWritesAreReadInOrderWithTheirTypes)
{
    OptionsResult r = parse({"--set", "bool:isFirst=true", "--set=int:PopupFlag=-7", "--set", "float:Scale_Ratio=0.5",
                             "--set", "double:D=1e-3", "--set", "string:Name=a=b:c", "--set", "string:Empty=",
                             "--set", "bool:Off=false", "--set", "int:Max=2147483647"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& w = r.options.settings;
    // An ASSERT, since the indexes 0 to 7 below are valid only when all eight writes were kept.
    ASSERT_EQ(w.size(), 8u);
    using T = SettingWrite::Type;
    EXPECT_EQ(w[0].type, T::Bool);
    EXPECT_EQ(w[0].key, "isFirst");
    EXPECT_TRUE(w[0].boolValue);
    EXPECT_EQ(w[1].type, T::Int);
    EXPECT_EQ(w[1].key, "PopupFlag");
    EXPECT_EQ(w[1].intValue, -7);
    EXPECT_EQ(w[2].type, T::Float);
    EXPECT_DOUBLE_EQ(w[2].number, 0.5);
    EXPECT_EQ(w[3].type, T::Double);
    EXPECT_DOUBLE_EQ(w[3].number, 0.001);
    EXPECT_EQ(w[4].type, T::String);
    EXPECT_EQ(w[4].key, "Name");
    EXPECT_EQ(w[4].text, "a=b:c") << "the value is everything after the first = past the type";
    // An empty value is fine for a string, whereas the table above refuses it for an int.
    EXPECT_EQ(w[5].text, "");
    EXPECT_FALSE(w[6].boolValue);
    // The largest 32-bit int still passes; the table above refuses the next number up.
    EXPECT_EQ(w[7].intValue, 2147483647);
}

TEST(HostOptions, SceneAndDrawEveryFrameAreRead)
{
    // The slash is part of the scene name and must come through unchanged.
    OptionsResult r = parse({"--scene", "KitchenView/ExitPopUp", "--draw-every-frame"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.sceneName, "KitchenView/ExitPopUp");
    EXPECT_TRUE(r.options.drawEveryFrame);
    EXPECT_FALSE(parse({}).options.drawEveryFrame);
}

// A year divisible by 100 is a leap year only if 400 divides it too, so 29 February exists in 2000
// but not in 2100. 2024-4-03 names a real day and still fails, because the month must have two
// digits.
TEST(HostOptions, DatesFollowTheCalendar)
{
    EXPECT_TRUE(parseDate("2024-02-29"));
    EXPECT_FALSE(parseDate("2100-02-29"));
    EXPECT_TRUE(parseDate("2000-02-29"));
    EXPECT_TRUE(parseDate("2024-12-31"));
    EXPECT_FALSE(parseDate("2024-13-01"));
    EXPECT_FALSE(parseDate("2024-04-31"));
    EXPECT_FALSE(parseDate("2024-4-03"));
}

} // namespace
} // namespace plumtuft::host

// The scanner that finds asset names in the game's sources, and the format expansion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/asset_scan.h"

namespace fs = std::filesystem;
using namespace plumtuft::assets;

namespace {

// Feeds short source texts, literals and formats to the scanner and compares the results with
// exact expected lists. Lexing cases go through a helper that keeps the text and drops the line
// number, so a case can be a plain list of strings; line numbers have their own test. The folder
// scan runs on a real temporary tree that its test builds and removes. The format tests combine
// the expansion with the number ranges that supply its value lists.
std::vector<std::string> texts(const std::string& source)
{
    std::vector<std::string> found;
    for (const auto& literal : stringLiterals(source))
        found.push_back(literal.text);
    return found;
}

struct LexCase {
    const char* what;
    const char* source;
    std::vector<std::string> literals;
};

// A case as a test line names it.
void PrintTo(const LexCase& c, std::ostream* os)
{
    *os << (c.what ? c.what : "null");
}

class StringLiteralsTest : public testing::TestWithParam<LexCase> {};

TEST_P(StringLiteralsTest, FindsTheLiteralsACompilerWould)
{
    EXPECT_EQ(texts(GetParam().source), GetParam().literals);
}

// Raw strings delimited by src let quotes and backslashes reach the scanner as written; cases that
// need a real line break use ordinary literals with \n. In the raw-string case the inner )x" does
// not end the outer literal, because only )src" does. The names become test names, so they must
// stay unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringLiteralsTest,
    testing::Values(
        LexCase{"Plain", R"src(Sprite::create("A.png"); f("B.png", 2);)src", {"A.png", "B.png"}},
        LexCase{"LineComment", "// Sprite::create(\"Old.png\");\nf(\"New.png\");", {"New.png"}},
        LexCase{"BlockComment", "/* \"Old.png\"\n \"Older.png\" */ f(\"New.png\");", {"New.png"}},
        LexCase{"CommentMarkersInsideAString", R"src(f("a//b.png"); g("c/*d.png");)src", {"a//b.png", "c/*d.png"}},
        LexCase{"EscapedQuote", R"src(f("say \"hi\".png");)src", {"say \"hi\".png"}},
        LexCase{"CharacterLiterals", R"src(if (c == '"') f("A.png"); if (d == '\'') g("B.png");)src",
                {"A.png", "B.png"}},
        LexCase{"DigitSeparator", R"src(int n = 1'000; f("A.png"); char c = 'x';)src", {"A.png"}},
        LexCase{"PrefixedCharacter", R"src(auto c = u8'"'; f("A.png");)src", {"A.png"}},
        LexCase{"AdjacentLiteralsJoin", "f(\"Dressup/\"\n  \"Cap.png\");", {"Dressup/Cap.png"}},
        LexCase{"SeparateLiteralsStaySeparate", R"src(f("A", "B.png");)src", {"A", "B.png"}},
        LexCase{"RawString", R"src(f(R"x(raw "quoted".png)x"); g("B.png");)src", {"raw \"quoted\".png", "B.png"}}),
    [](const testing::TestParamInfo<LexCase>& info) { return std::string(info.param.what); });

TEST(StringLiterals, GivesTheLineEachLiteralStartsOn)
{
    auto found = stringLiterals("a();\n/* one\n two */\nf(\"A.png\");\n\ng(\"B.png\");");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 4);
    EXPECT_EQ(found[1].line, 6);
}

TEST(StringLiterals, AnUnterminatedLiteralEndsAtTheLine)
{
    // The line break closes the open literal and is not part of it, so the next line is read
    // afresh and B.png is still found.
    EXPECT_EQ(texts("f(\"broken\ng(\"B.png\");"), (std::vector<std::string>{"broken", "B.png"}));
}

struct NameCase {
    const char* literal;
    bool names;
};

// A case as a test line names it.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << (c.literal ? c.literal : "null");
}

class NamesFileTest : public testing::TestWithParam<NameCase> {};

TEST_P(NamesFileTest, TellsFileNamesFromOtherText)
{
    EXPECT_EQ(namesFileWithExtension(GetParam().literal, {".png", ".plist", ".json"}), GetParam().names)
        << GetParam().literal;
}

// Spaces alone do not disqualify a name, but a message that ends in a file name is refused. The
// extension must be the end of the text, in either case, with a name before its dot even after a
// folder.
INSTANTIATE_TEST_SUITE_P(Cases, NamesFileTest,
                         testing::Values(NameCase{"PopUp_Bg.png", true}, NameCase{"General_button For empty.png", true},
                                         NameCase{"Dressup/Cap/%d.png", true}, NameCase{"Cat.json", true},
                                         NameCase{"Splash.PNG", true}, NameCase{".png", false},
                                         NameCase{"Dressup/.png", false}, NameCase{"Splash.png.bak", false},
                                         NameCase{"Cat.atlas", false}, NameCase{"Missing image: A.png", false},
                                         NameCase{"", false}));

TEST(ScanFolders, FindsNamesInSourceFilesOfTheGivenFoldersWithTheirPlace)
{
    // The process id keeps test runs going on at the same time out of each other's tree.
    fs::path root = fs::temp_directory_path() / ("plumtuft-scan-" + std::to_string(getpid()));
    fs::create_directories(root / "app" / "deeper");
    fs::create_directories(root / "other");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the scan reads them.
    std::ofstream(root / "app" / "Screen.cpp") << "// \"Old.png\"\nvoid f() {\n  g(\"A.png\", \"Cat.json\");\n}\n";
    std::ofstream(root / "app" / "deeper" / "Layer.h") << "auto k = \"B.plist\";\n";
    std::ofstream(root / "app" / "notes.txt") << "\"NotSource.png\"\n";
    std::ofstream(root / "other" / "Else.cpp") << "auto k = \"Elsewhere.png\";\n";

    // Cat.json drops out because .json is not asked for, and the folder that does not exist adds
    // nothing.
    auto found = scanFolders(root, {"app", "absent"}, {".png", ".plist"});
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // tree behind.
    fs::remove_all(root);

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "A.png");
    EXPECT_EQ(found[0].where, "app/Screen.cpp:3");
    EXPECT_EQ(found[1].name, "B.plist");
    EXPECT_EQ(found[1].where, "app/deeper/Layer.h:1");
}

TEST(Formats, AConversionMakesAFormatButAPercentSignDoesNot)
{
    EXPECT_TRUE(isFormat("Language_%d.png"));
    EXPECT_TRUE(isFormat("Level_%02d.png"));
    EXPECT_TRUE(isFormat("%s.json"));
    EXPECT_FALSE(isFormat("Sale_100%%.png"));
    EXPECT_FALSE(isFormat("PopUp_Bg.png"));
}

TEST(Formats, ExpandsEveryCombinationInOrder)
{
    // The last conversion varies fastest: 1_3, 1_4, then 2_3, 2_4.
    EXPECT_EQ(expandFormat("Dressup_Panel_Item%d_%d.png", {numbers(1, 2), numbers(3, 4)}),
              (std::vector<std::string>{"Dressup_Panel_Item1_3.png", "Dressup_Panel_Item1_4.png",
                                        "Dressup_Panel_Item2_3.png", "Dressup_Panel_Item2_4.png"}));
}

TEST(Formats, AppliesWidthsTextAndPercentSigns)
{
    EXPECT_EQ(expandFormat("Level_%02d.png", {{"7"}}), (std::vector<std::string>{"Level_07.png"}));
    EXPECT_EQ(expandFormat("%s.atlas", {{"Cat", "Fish 6"}}), (std::vector<std::string>{"Cat.atlas", "Fish 6.atlas"}));
    // "%%" becomes one percent sign and uses up no value list, so two lists are enough here.
    EXPECT_EQ(expandFormat("%d%%_%ld.png", {{"5"}, {"6"}}), (std::vector<std::string>{"5%_6.png"}));
}

TEST(Formats, GivesNothingWhenTheValueListsDoNotMatchTheConversions)
{
    // Two conversions with one list give an empty result, not names that are half filled in.
    EXPECT_TRUE(expandFormat("Item%d_%d.png", {numbers(1, 3)}).empty());
    EXPECT_TRUE(expandFormat("Item%d.png", {}).empty());
}

TEST(Formats, NumbersCoverTheRangeInclusive)
{
    EXPECT_EQ(numbers(0, 2), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(numbers(3, 2).empty());
}

} // namespace

// The localisation lookup: always the English entry (index 13), a stable
// pointer per key, and an empty text logged once for whatever cannot give one.
#include <string>

#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

// An array of `count` texts "<prefix>0", "<prefix>1", ...
Value texts(const std::string& prefix, int count)
{
    // Each text carries its own index, so a result such as "tutorial-13" shows which entry was
    // read. A count of 14 is the smallest that has an index 13.
    ValueVector list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(prefix + std::to_string(i));
    return Value(list);
}

class LocalisationTest : public ScreensTest {
protected:
    // The base set-up runs first because it may fill the dictionary; clearing afterwards leaves
    // just the two keys below. "Long" has 20 entries, so reading the last one would give "long-19"
    // and be noticed.
    void SetUp() override
    {
        ScreensTest::SetUp();
        towerPositions.clear();
        towerPositions["Tutorial"] = texts("tutorial-", 14);
        towerPositions["Long"] = texts("long-", 20);
    }
};

// Language 3 is chosen and LanguageID starts at 0. The lookup must update the variable to 3 and
// still return entry 13.
TEST_F(LocalisationTest, ReturnsIndexThirteenWhateverTheChosenLanguage)
{
    settings()->setBoolForKey("IsLocalAppLanguage", true);
    settings()->setIntegerForKey("MyMultiLanguageID", 3);
    LanguageID = 0;
    EXPECT_STREQ(VantuMultiLanguageString("Tutorial"), "tutorial-13");
    EXPECT_EQ(LanguageID, 3) << "the lookup refreshes the language from the store";
    EXPECT_STREQ(VantuMultiLanguageString("Long"), "long-13");
}

// The stored language 3 counts only together with the "IsLocalAppLanguage" switch. Without it
// LanguageID goes from 3 to 13.
TEST_F(LocalisationTest, LanguageFallsBackToEnglishWithoutAChosenLanguage)
{
    settings()->setIntegerForKey("MyMultiLanguageID", 3);
    LanguageID = 3;
    EXPECT_STREQ(VantuMultiLanguageString("Tutorial"), "tutorial-13");
    EXPECT_EQ(LanguageID, 13) << "\"IsLocalAppLanguage\" is not set";
}

// Comparing const char* with EXPECT_EQ compares addresses, not texts, and that is the point here:
// callers may keep the pointer across lookups.
TEST_F(LocalisationTest, SameKeyGivesTheSamePointer)
{
    const char* first = VantuMultiLanguageString("Tutorial");
    const char* second = VantuMultiLanguageString("Tutorial");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, VantuMultiLanguageString("Long"));
}

// One way in which a lookup can fail to find a text.
struct UnusableCase {
    const char* name;
    const char* key;
    Value value;       // what the dictionary holds for the key (null: nothing)
    bool noDictionary;
};

// Prints the name in test messages; without it the framework would fall back to dumping the
// struct's bytes.
void PrintTo(const UnusableCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnusableEntryTest : public LocalisationTest, public ::testing::WithParamInterface<UnusableCase> {};

// Looks the key up twice. Both calls must give an empty text rather than null, and the second must
// not log again.
TEST_P(UnusableEntryTest, GivesAnEmptyTextAndLogsTheKeyOnce)
{
    const UnusableCase& c = GetParam();
    if (c.noDictionary)
        towerPositions.clear();
    else if (!c.value.isNull())
        towerPositions[c.key] = c.value;
    // Clears earlier messages, so the count below covers these two lookups.
    clearLog();

    const char* first = VantuMultiLanguageString(c.key);
    const char* second = VantuMultiLanguageString(c.key);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "");
    EXPECT_EQ(logCount(std::string("MultiLanguage key missing: ") + c.key), 1);
}

// "ThirteenEntries" ends at index 12, one short of the entry needed. The last case is long enough,
// but its entry 13 is a number and must not be turned into the text "7".
INSTANTIATE_TEST_SUITE_P(
    Lookup, UnusableEntryTest,
    ::testing::Values(UnusableCase{"NoDictionary", "Tutorial", Value(), true},
                      UnusableCase{"MissingKey", "Txt9", Value(), false},
                      UnusableCase{"ThirteenEntries", "Short", texts("short-", 13), false},
                      UnusableCase{"EmptyArray", "Empty", Value(ValueVector{}), false},
                      UnusableCase{"NotAnArray", "Plain", Value("just a text"), false},
                      UnusableCase{"EntryThirteenNotAText", "Numbers", Value(ValueVector(14, Value(7))), false}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// Logging once is tracked per key: three lookups of two keys give two messages, and the repeated
// "Missing1" adds none.
TEST_F(LocalisationTest, EachMissingKeyIsLoggedOnItsOwn)
{
    clearLog();
    VantuMultiLanguageString("Missing1");
    VantuMultiLanguageString("Missing2");
    VantuMultiLanguageString("Missing1");
    EXPECT_EQ(logCount("MultiLanguage key missing: Missing1"), 1);
    EXPECT_EQ(logCount("MultiLanguage key missing: Missing2"), 1);
    EXPECT_EQ(logCount("MultiLanguage key missing"), 2);
}

// ---- the dictionary shipped in the assets --------------------------------------

std::vector<std::string> keysTheGameLooksUp()
{
    // Gives 4 fixed keys, 4 pages with 2 keys each and 20 stories, 32 in all. A new text used by
    // the game has to be added here to be checked.
    std::vector<std::string> keys = {"Tutorial", "Instruction", "Yes", "No"};
    for (int page = 1; page <= 4; ++page) {
        keys.push_back("Txt" + std::to_string(page));
        keys.push_back("msg" + std::to_string(page));
    }
    for (int game = 1; game <= 20; ++game)
        keys.push_back("MinigameLevel_Story" + std::to_string(game));
    return keys;
}

// Runs on ScreensTest itself, because LocalisationTest would replace the shipped dictionary with
// its own entries.
TEST_F(ScreensTest, ShippedDictionaryHasAnEnglishTextForEveryKeyTheGameUses)
{
    ASSERT_FALSE(towerPositions.empty()) << "the launch step loads \"MultiLanguage.plist\" from the assets";
    for (const std::string& key : keysTheGameLooksUp()) {
        SCOPED_TRACE(key);
        // Stops before at(), which throws for a missing key.
        ASSERT_TRUE(towerPositions.count(key));
        const ValueVector& list = towerPositions.at(key).asValueVector();
        EXPECT_GE(list.size(), 14u);
        EXPECT_STRNE(VantuMultiLanguageString(key), "");
    }
    EXPECT_EQ(logCount("MultiLanguage key missing"), 0);
}

// For these four keys the English text equals the key. A failed lookup would give an empty text,
// so a match means the entry was really found.
TEST_F(ScreensTest, ShippedDictionaryGivesThePlainEnglishTitles)
{
    EXPECT_STREQ(VantuMultiLanguageString("Tutorial"), "Tutorial");
    EXPECT_STREQ(VantuMultiLanguageString("Instruction"), "Instruction");
    EXPECT_STREQ(VantuMultiLanguageString("Yes"), "Yes");
    EXPECT_STREQ(VantuMultiLanguageString("No"), "No");
}

} // namespace

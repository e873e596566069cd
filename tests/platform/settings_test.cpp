/*
 * Runs the UserDefault key/value store against real SQLite files, with a new temporary directory
 * for each fixture test. Tests write through the singleton, then judge the result by reading it
 * back, by restarting the singleton so values must come from disk, or by opening settings.db on a
 * second raw SQLite connection. Sets are staged in memory until flush() or destroyInstance(), and
 * many tests depend on that gap. The database path follows the writable path at the time the
 * instance is created, so the instance has to be destroyed before the path changes. The kill tests
 * fork a writer process, so they start with no instance open.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;
using lumen::FileUtils;
using lumen::UserDefault;

namespace {

// mkdtemp replaces the X characters in place, so it needs a mutable, null-terminated copy of the
// template. The result ends in a slash because callers append file names directly, as in _dir +
// "settings.db".
std::string makeTempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "plumtuft-settings-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    return std::string(mkdtemp(buf.data())) + "/";
}

// What the sqlite3 tool would print for `SELECT typeof(value) ...`.
std::string storedType(const std::string& db, const std::string& key)
{
    sqlite3* handle = nullptr;
    // A separate connection sees only committed data, so values the store has merely staged do not
    // show up here. Opening read-only keeps the check from changing the file it inspects.
    sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, "SELECT typeof(value) FROM settings WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // Stays "missing" when no row matches the key. A row holding NULL would give "null" instead,
    // so the two cases can be told apart.
    std::string type = "missing";
    if (sqlite3_step(st) == SQLITE_ROW)
        type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has open statements.
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return type;
}

// Returns -1 when the table cannot be read, which keeps a failed query distinct from an empty
// table, where the count is 0.
int rowCount(const std::string& db)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM settings", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return n;
}

// Gives each test its own directory, captured log lines and no leftover instance. Tests call
// open() themselves, so they can prepare or damage settings.db before the store first looks at it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to precede the path change: a surviving instance would still be tied to the
        // directory of the test before it.
        UserDefault::destroyInstance();
        _dir = makeTempDir();
        FileUtils::getInstance()->setWritablePath(_dir);
        // The sink captures this fixture, so TearDown must clear it before the fixture object goes
        // away.
        lumen::setLogSink([this](const std::string& line) { _log.push_back(line); });
        lumen::setLogToStderr(false);
    }
    void TearDown() override
    {
        // Destroying the instance flushes staged values, so it happens while the directory still
        // exists and the log sink is still in place.
        UserDefault::destroyInstance();
        lumen::setLogSink(nullptr);
        lumen::setLogToStderr(true);
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a directory that
        // cannot be removed does not fail the test.
        fs::remove_all(_dir, ec);
    }
    // Stands in for quitting and relaunching the program. The destroy step also flushes, so a test
    // that wants to prove an explicit flush must look at the file before calling this.
    void restart()
    {
        UserDefault::destroyInstance();
        store = UserDefault::getInstance();
    }
    UserDefault* open() { return store = UserDefault::getInstance(); }

    std::string _dir;
    std::vector<std::string> _log;
    // Not owned. It dangles after destroyInstance() until open() or restart() assigns it again.
    UserDefault* store = nullptr;
};

// The same keys are read first without and then with a default. A read must not store what it
// returned, or the second half would see false, 0 or an empty string instead of the given
// defaults.
TEST_F(SettingsTest, MissingKeysReadTheirEmptyValues)
{
    open();
    EXPECT_FALSE(store->getBoolForKey("IsAppLaunch_FirstTime"));
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 0);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(store->getDoubleForKey("Anything"), 0.0);
    EXPECT_EQ(store->getStringForKey("1000"), "");
    EXPECT_TRUE(store->getBoolForKey("IsAppLaunch_FirstTime", true));
    EXPECT_EQ(store->getIntegerForKey("Tree_Deco_Total_Item_Tag", 10000), 10000);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio", 1.5f), 1.5f);
    EXPECT_EQ(store->getDoubleForKey("Anything", 2.25), 2.25);
    EXPECT_EQ(store->getStringForKey("1000", "atlas"), "atlas");
}

TEST_F(SettingsTest, DatabaseLivesInTheWritableDirectory)
{
    open();
    EXPECT_EQ(store->getDatabasePath(), _dir + "settings.db");
    EXPECT_TRUE(fs::exists(_dir + "settings.db"));
}

TEST_F(SettingsTest, SetIsVisibleToTheNextGetBeforeFlush)
{
    open();
    store->setIntegerForKey("Food_Item_3", 7);
    store->setBoolForKey("IsBath", true);
    store->setFloatForKey("SubProgress2", 42.5f);
    // 0.1 has no exact binary form, so the exact comparison below fails if a double passes through
    // a float on the way.
    store->setDoubleForKey("Precise", 0.1);
    store->setStringForKey("Tree_Deco_Item_Tag10001", "Tree_Ball_3.png");
    EXPECT_EQ(store->getIntegerForKey("Food_Item_3"), 7);
    EXPECT_TRUE(store->getBoolForKey("IsBath"));
    EXPECT_EQ(store->getFloatForKey("SubProgress2"), 42.5f);
    EXPECT_EQ(store->getDoubleForKey("Precise"), 0.1);
    EXPECT_EQ(store->getStringForKey("Tree_Deco_Item_Tag10001"), "Tree_Ball_3.png");
    // A second set of a key that is still staged replaces the first, so the read gives 6 and not
    // 7.
    store->setIntegerForKey("Food_Item_3", 6);
    EXPECT_EQ(store->getIntegerForKey("Food_Item_3"), 6);
}

TEST_F(SettingsTest, ValuesPersistAcrossARestart)
{
    open();
    store->setIntegerForKey("Isday", 27);
    store->setBoolForKey("IsDayChangedLevel26", true);
    store->setFloatForKey("Scale_Ratio", 1.0f);
    // 33.3f is inexact in binary, but every float widens to a double without loss, so it must come
    // back bit for bit from an SQLite REAL.
    store->setFloatForKey("MainProgress", 33.3f);
    store->setDoubleForKey("Elapsed", 12345.678901234);
    store->setStringForKey("1000", "Cat.atlas");
    // Contains a two-byte and a three-byte UTF-8 sequence, which must come back unchanged.
    store->setStringForKey("Unicode", "Katze \xC3\xA4 \xE2\x9C\x93");
    store->setIntegerForKey("Negative", -12);
    store->flush();
    restart();
    EXPECT_EQ(store->getIntegerForKey("Isday"), 27);
    EXPECT_TRUE(store->getBoolForKey("IsDayChangedLevel26"));
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_EQ(store->getFloatForKey("MainProgress"), 33.3f);
    EXPECT_EQ(store->getDoubleForKey("Elapsed"), 12345.678901234);
    EXPECT_EQ(store->getStringForKey("1000"), "Cat.atlas");
    EXPECT_EQ(store->getStringForKey("Unicode"), "Katze \xC3\xA4 \xE2\x9C\x93");
    EXPECT_EQ(store->getIntegerForKey("Negative"), -12);
}

TEST_F(SettingsTest, DestroyInstanceFlushesStagedSets)
{
    open();
    store->setIntegerForKey("SpineIndex", 4);
    // There is no flush() before this, so the value can reach the file only through the flush
    // inside destroyInstance().
    restart();
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 4);
}

TEST_F(SettingsTest, ReopensFromTheCurrentWritablePath)
{
    open();
    store->setIntegerForKey("Where", 1);
    store->flush();
    UserDefault::destroyInstance();
    std::string other = makeTempDir();
    FileUtils::getInstance()->setWritablePath(other);
    open();
    EXPECT_EQ(store->getDatabasePath(), other + "settings.db");
    // Reading 0 and not 1 shows that the new instance opened the second directory's file and
    // carried nothing over from the first.
    EXPECT_EQ(store->getIntegerForKey("Where"), 0);
    // Closes the store before its directory is deleted, since TearDown removes only _dir.
    UserDefault::destroyInstance();
    fs::remove_all(other);
}

// One setter and the SQLite storage class its value must have. The setter is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct StoredTypeCase {
    const char* name;
    void (*set)(UserDefault*, const std::string&);
    const char* sqliteType;
};

// The values are picked to tempt a conversion: 1.0f and 2.0 are whole numbers but must be stored
// as real, and "12" looks numeric but must stay text.
const StoredTypeCase kStoredTypes[] = {
    {"bool", [](UserDefault* s, const std::string& k) { s->setBoolForKey(k, true); }, "integer"},
    {"int", [](UserDefault* s, const std::string& k) { s->setIntegerForKey(k, 5); }, "integer"},
    {"float", [](UserDefault* s, const std::string& k) { s->setFloatForKey(k, 1.0f); }, "real"},
    {"double", [](UserDefault* s, const std::string& k) { s->setDoubleForKey(k, 2.0); }, "real"},
    {"string", [](UserDefault* s, const std::string& k) { s->setStringForKey(k, "12"); }, "text"},
};

TEST_F(SettingsTest, EachTypeIsStoredAsItsSqliteType)
{
    open();
    for (const auto& c : kStoredTypes)
        c.set(store, std::string("key_") + c.name);
    // One flush covers all the staged keys, so the second loop also checks that a batch of mixed
    // types is written together.
    store->flush();
    for (const auto& c : kStoredTypes)
        EXPECT_EQ(storedType(store->getDatabasePath(), std::string("key_") + c.name), c.sqliteType) << c.name;
}

TEST_F(SettingsTest, UnflushedSetsAreNotInTheFileYet)
{
    open();
    store->setIntegerForKey("Staged", 1);
    // The value is readable through the store at this point, but the second connection must not
    // find a row for it.
    EXPECT_EQ(storedType(store->getDatabasePath(), "Staged"), "missing");
    store->flush();
    EXPECT_EQ(storedType(store->getDatabasePath(), "Staged"), "integer");
}

TEST_F(SettingsTest, TheFileUsesTheWalJournal)
{
    open();
    store->setIntegerForKey("A", 1);
    store->flush();
    sqlite3* handle = nullptr;
    sqlite3_open(store->getDatabasePath().c_str(), &handle);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(handle);
}

TEST_F(SettingsTest, DeletedKeyReadsDefaultAndIsGoneAfterRestart)
{
    open();
    store->setIntegerForKey("Food_Item_1", 3);
    store->flush();
    store->deleteValueForKey("Food_Item_1");
    // The deletion is still staged here, yet reads must already honour it. The default of -1
    // cannot be confused with the old value 3 or with the plain empty value 0.
    EXPECT_EQ(store->getIntegerForKey("Food_Item_1", -1), -1);
    EXPECT_FALSE(store->hasKey("Food_Item_1"));
    store->flush();
    // Reopening makes the last read come from the file, which shows that the row itself was
    // deleted.
    restart();
    EXPECT_EQ(store->getIntegerForKey("Food_Item_1", -1), -1);
}

TEST_F(SettingsTest, ValuesReadAcrossTypes)
{
    open();
    store->setIntegerForKey("I", 3);
    store->setFloatForKey("F", 2.75f);
    store->setStringForKey("S", "2.5");
    store->setBoolForKey("B", true);
    EXPECT_TRUE(store->getBoolForKey("I"));
    EXPECT_EQ(store->getFloatForKey("I"), 3.0f);
    // Conversion to int drops the fraction, so 2.75 gives 2 where rounding would give 3.
    EXPECT_EQ(store->getIntegerForKey("F"), 2);
    // 2.75 is exact in binary, so its text form has no stray digits.
    EXPECT_EQ(store->getStringForKey("F"), "2.75");
    EXPECT_EQ(store->getDoubleForKey("S"), 2.5);
    EXPECT_EQ(store->getIntegerForKey("B"), 1);
    EXPECT_EQ(store->getStringForKey("I"), "3");
}

TEST_F(SettingsTest, ObserverSeesEverySetAsText)
{
    open();
    std::vector<std::string> lines;
    // The lambda holds a reference to the local vector, so the observer must be removed before
    // this test returns. TearDown destroys the store only after the vector is gone.
    store->setObserver([&](const std::string& type, const std::string& key, const std::string& value) {
        lines.push_back("set " + type + " \"" + key + "\" " + value);
    });
    store->setBoolForKey("IsBath", true);
    store->setBoolForKey("IsFirstHint", false);
    store->setIntegerForKey("PopupFlag", 3);
    store->setFloatForKey("Scale_Ratio", 1.0f);
    // Expected as "0.1", the short form of the float. Widening it to a double and printing all
    // digits would give something like 0.10000000149.
    store->setFloatForKey("SubProgress1", 0.1f);
    store->setDoubleForKey("D", 2.5);
    store->setStringForKey("1000", "Cat Skeleton.atlas");
    store->setObserver(nullptr);
    // Set after the observer was removed, so "Quiet" must not appear among the expected lines.
    store->setIntegerForKey("Quiet", 1);
    const std::vector<std::string> expected = {
        "set bool \"IsBath\" true",   "set bool \"IsFirstHint\" false",
        "set int \"PopupFlag\" 3",    "set float \"Scale_Ratio\" 1",
        "set float \"SubProgress1\" 0.1", "set double \"D\" 2.5",
        "set string \"1000\" Cat Skeleton.atlas",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideAndAFreshStoreStarts)
{
    const std::string garbage = "this is not a database, just some bytes that happen to be here\n";
    {
        // The inner scope closes the stream, so all the bytes are in the file before the store
        // opens it.
        std::ofstream out(_dir + "settings.db", std::ios::binary);
        for (int i = 0; i < 200; ++i)
            out << garbage;
    }
    open();
    // The damaged file must not make the read fail: the fresh store has no such key and gives 0.
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 0);
    store->setIntegerForKey("PopupFlag", 2);
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 2);
    ASSERT_TRUE(fs::exists(_dir + "settings.db.corrupt-1"));
    std::ifstream in(_dir + "settings.db.corrupt-1", std::ios::binary);
    std::string first;
    std::getline(in, first);
    // getline strips the newline, so it is added back before comparing with the original line.
    EXPECT_EQ(first + "\n", garbage);
    // Together with the first line, the size shows that the damaged file was kept whole and not
    // cut short or rewritten.
    EXPECT_EQ(fs::file_size(_dir + "settings.db.corrupt-1"), garbage.size() * 200);
    int mentions = 0;
    for (const auto& line : _log)
        if (line.find("settings.db.corrupt-1") != std::string::npos)
            ++mentions;
    // The move is reported exactly once, so opening, setting and flushing afterwards must not
    // repeat it.
    EXPECT_EQ(mentions, 1);
    restart();
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 2);
    // Only PopupFlag was set, so a count of 1 also shows that the store keeps no extra rows of its
    // own in this table.
    EXPECT_EQ(rowCount(store->getDatabasePath()), 1);
}

TEST_F(SettingsTest, SecondCorruptFileTakesTheNextFreeNumber)
{
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // open(). With corrupt-1 taken, the store must move on to corrupt-2 and leave the older file's
    // content alone.
    std::ofstream(_dir + "settings.db.corrupt-1") << "older";
    std::ofstream(_dir + "settings.db") << std::string(4096, 'x');
    open();
    EXPECT_TRUE(fs::exists(_dir + "settings.db.corrupt-2"));
    std::ifstream older(_dir + "settings.db.corrupt-1");
    std::string text;
    older >> text;
    EXPECT_EQ(text, "older");
}

TEST_F(SettingsTest, DamagedPagesInARealDatabaseAreRecovered)
{
    open();
    // 400 values of 100 bytes make at least 40,000 bytes, so the file reaches past byte 20,480,
    // where the junk written below ends.
    for (int i = 0; i < 400; ++i)
        store->setStringForKey("Key" + std::to_string(i), std::string(100, 'a' + i % 26));
    store->flush();
    // Writes the values and closes the store's connection, since SQLite can leave WAL mode only
    // when no other connection has the file open.
    UserDefault::destroyInstance();
    // Checkpoint the WAL into the main file, then scribble over its pages.
    sqlite3* handle = nullptr;
    sqlite3_open((_dir + "settings.db").c_str(), &handle);
    sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    {
        // Opening with both in and out keeps the existing content; out alone would truncate the
        // file.
        std::fstream f(_dir + "settings.db", std::ios::in | std::ios::out | std::ios::binary);
        // Starts at byte 8192 and covers 12,288 bytes, which leaves the SQLite header at the start
        // intact. The damage therefore cannot be found by looking at the header alone.
        f.seekp(4096 * 2);
        std::string junk(4096 * 3, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    open();
    EXPECT_TRUE(fs::exists(_dir + "settings.db.corrupt-1"));
    // Only the new store is checked for working writes. The test makes no claim about which of the
    // 400 old keys can still be read.
    store->setIntegerForKey("After", 9);
    store->flush();
    restart();
    EXPECT_EQ(store->getIntegerForKey("After"), 9);
}

// A child process sets and flushes keys one by one, reporting each flushed key
// through a pipe; the parent kills it with SIGKILL mid-way and then checks that
// every reported key is in the store.
TEST_F(SettingsTest, EveryFlushedKeySurvivesKillOfTheWriter)
{
    // An SQLite connection must not be carried across a fork, so the child and the parent each
    // open their own.
    UserDefault::destroyInstance();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        UserDefault* s = UserDefault::getInstance();
        // The child never leaves this loop normally. It ends by SIGKILL or by _exit, which skips
        // the test framework's and the store's cleanup in the copied process.
        for (int i = 0;; ++i) {
            s->setIntegerForKey("Food_Item_" + std::to_string(i), i * 3 + 1);
            s->setStringForKey("Name_" + std::to_string(i), "value " + std::to_string(i));
            s->flush();
            // Leaves a value staged when the report goes out, so the kill can land while the store
            // holds unsaved data.
            s->setIntegerForKey("Unflushed_" + std::to_string(i), i);
            // Sent only after flush() has returned, so any number the parent reads stands for keys
            // that must already be durable. A write this small to a pipe is atomic, so the parent
            // never gets half a number.
            if (::write(fds[1], &i, sizeof i) != sizeof i)
                _exit(3);
        }
    }
    ::close(fds[1]);
    // The parent has closed its own write end, so if the child dies early, read returns 0 and the
    // loop ends instead of waiting forever. The assertion on last then fails the test.
    int last = -1, got = 0;
    while (last < 300 && ::read(fds[0], &got, sizeof got) == sizeof got)
        last = got;
    ::kill(child, SIGKILL);
    // Flushes the child finished after the last report are a bonus, not a loss.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    // Tells the intended kill apart from the child giving up through _exit(3).
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_GE(last, 300);
    open();
    for (int i = 0; i <= last; ++i) {
        // Checks each reported index with the child's own formula, so index 10 must hold 31.
        // Asserting stops at the first lost key instead of reporting hundreds.
        ASSERT_EQ(store->getIntegerForKey("Food_Item_" + std::to_string(i)), i * 3 + 1) << i;
        ASSERT_EQ(store->getStringForKey("Name_" + std::to_string(i)), "value " + std::to_string(i)) << i;
    }
}

// The smallest form of the crash test: one flush of two keys, then death with a third key staged.
TEST_F(SettingsTest, KillRightAfterOneFlushKeepsIt)
{
    UserDefault::destroyInstance();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault* s = UserDefault::getInstance();
        s->setBoolForKey("IsAppLaunch_FirstTime", true);
        s->setFloatForKey("Scale_Ratio", 1.0f);
        s->flush();
        // SIGKILL cannot be caught and runs no destructors or exit handlers, so this value has no
        // later chance to be flushed.
        s->setIntegerForKey("NeverFlushed", 5);
        ::raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Fails if the child reached _exit(0), in which case nothing about a kill would have been
    // tested.
    ASSERT_TRUE(WIFSIGNALED(status));
    open();
    EXPECT_TRUE(store->getBoolForKey("IsAppLaunch_FirstTime"));
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_EQ(store->getIntegerForKey("NeverFlushed", -1), -1);
}

} // namespace

namespace {

// Edits the database behind the store's back and can run several statements separated by
// semicolons. Errors are not reported, so a failed statement shows up only in the expectations
// that follow.
void execSql(const std::string& db, const std::string& sql)
{
    sqlite3* handle = nullptr;
    sqlite3_open(db.c_str(), &handle);
    sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(handle);
}

// Counts matching lines, not matches: a line containing the fragment twice adds 1. The comparison
// yields a bool, which is added as 0 or 1.
int mentions(const std::vector<std::string>& log, const std::string& fragment)
{
    int n = 0;
    for (const auto& line : log)
        n += line.find(fragment) != std::string::npos;
    return n;
}

} // namespace

// REALs written by hand with sqlite3 beyond the int range were an undefined cast.
TEST_F(SettingsTest, RealsOutsideTheIntRangeSaturate)
{
    open();
    // Writing one value makes sure the settings table exists for the INSERT below.
    store->setIntegerForKey("Seed", 1);
    restart();
    UserDefault::destroyInstance();
    // 1e999 overflows to infinity, and infinity minus infinity is NaN, which SQLite stores as
    // NULL; that key must read as 0. 2147483648.5 lies just 1.5 above INT_MAX, so it tests the
    // upper edge where 1e300 is far beyond it.
    execSql(_dir + "settings.db", "INSERT INTO settings VALUES('Big', 1e300), ('Small', -1e19), ('Nan', 1e999 - 1e999), "
                                  "('Edge', 2147483648.5)");
    open();
    EXPECT_EQ(store->getIntegerForKey("Big"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("Small"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("Nan"), 0);
    EXPECT_EQ(store->getIntegerForKey("Edge"), INT_MAX);
    EXPECT_TRUE(store->getBoolForKey("Big"));
}

TEST_F(SettingsTest, ARealThatIsNotFiniteReadsAsTheDefault)
{
    open();
    // These are stored as text and become non-finite only when parsed as numbers, so the check has
    // to follow the conversion. The value 7 marks the default, since no stored value equals it.
    store->setStringForKey("NanText", "nan");
    store->setStringForKey("InfText", "-inf");
    store->setDoubleForKey("Huge", 1e300);
    store->setDoubleForKey("Fine", 12.5);
    for (const char* key : {"NanText", "InfText"}) {
        EXPECT_EQ(store->getFloatForKey(key, 7.0f), 7.0f) << key;
        EXPECT_EQ(store->getDoubleForKey(key, 7.0), 7.0) << key;
    }
    // 1e300 is a finite double but exceeds the largest float, about 3.4e38. The float read falls
    // back to the default while the double read keeps the value; int reads clamp instead.
    EXPECT_EQ(store->getFloatForKey("Huge", 7.0f), 7.0f) << "beyond a float";
    EXPECT_EQ(store->getDoubleForKey("Huge", 7.0), 1e300);
    EXPECT_EQ(store->getFloatForKey("Fine", 7.0f), 12.5f);
    EXPECT_EQ(store->getDoubleForKey("Fine", 7.0), 12.5);
}

// Another process holding the write lock froze every flush for the 2 s busy
// timeout; now a flush returns at once, keeps its values and a later frame
// writes them.
TEST_F(SettingsTest, ALockedStoreNeitherBlocksNorLosesAFlush)
{
    open();
    store->setIntegerForKey("PopupFlag", 1);
    store->flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((_dir + "settings.db").c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything, so each flush from the store finds
    // the database busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto started = std::chrono::steady_clock::now();
    // The last round sets 2 + 19 = 21, the value that must be readable while staged and, later,
    // from the file.
    for (int i = 0; i < 20; ++i) {
        store->setIntegerForKey("PopupFlag", 2 + i);
        store->flush();
        UserDefault::retryStagedFlush();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    // The bound covers all 20 rounds together, so even one full busy wait would break it.
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "20 flushes against a locked store";
    EXPECT_TRUE(store->hasStagedValues());
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 21);
    // Every round fails for the same reason, but only the first may be logged, or a long lock
    // would fill the log frame by frame.
    EXPECT_EQ(mentions(_log, "cannot start a transaction"), 1) << "once per cause";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The retry does not have to write on its first call, so the test allows up to 15 frames and
    // stops as soon as nothing is staged.
    for (int frame = 0; frame < 15 && store->hasStagedValues(); ++frame)
        UserDefault::retryStagedFlush();
    EXPECT_FALSE(store->hasStagedValues()) << "a later frame writes them";
    restart();
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 21);
}

// A read-only data folder made the WAL open fail, which was taken for damage:
// the good store was ignored (or moved aside) and the tutorial came back.
TEST_F(SettingsTest, AStoreInAReadOnlyFolderIsReadAndKept)
{
    open();
    store->setIntegerForKey("PopupFlag", 4);
    store->setBoolForKey("isFirst", true);
    // Flushes and closes the store, so the file is complete before the folder is locked.
    UserDefault::destroyInstance();
    const bool root = geteuid() == 0;
    auto lock = [&](bool on) {
        // Permission bits do not stop root, so root needs the immutable attribute on both the file
        // and the folder. That can fail on some file systems, hence the returned result.
        if (root) {
            std::string cmd = std::string("chattr ") + (on ? "+i" : "-i") + " '" + _dir + "settings.db' '" + _dir +
                              "' 2>/dev/null";
            return std::system(cmd.c_str()) == 0;
        }
        // Read and execute let the owner list and enter the folder but not create files in it,
        // which SQLite needs to do for its WAL files.
        fs::permissions(_dir, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        return true;
    };
    // Tries a real write, since a lock call that succeeds does not prove the folder is read-only.
    // It is unlocked before skipping so TearDown can delete it.
    if (!lock(true) || std::ofstream(_dir + "probe").good()) {
        lock(false);
        GTEST_SKIP() << "cannot make " << _dir << " read-only here";
    }
    open();
    // Results are collected in locals and judged after lock(false), so the folder is writable
    // again before any expectation is evaluated.
    const bool readOnly = store->isReadOnly();
    const int flag = store->getIntegerForKey("PopupFlag");
    const bool first = store->getBoolForKey("isFirst");
    store->setIntegerForKey("PopupFlag", 5);
    store->flush();
    const int afterSet = store->getIntegerForKey("PopupFlag");
    // Destroyed while the folder is still locked, so its final flush cannot write the 5 either.
    UserDefault::destroyInstance();
    const bool movedAside = fs::exists(_dir + "settings.db.corrupt-1");
    lock(false);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(flag, 4);
    EXPECT_TRUE(first);
    EXPECT_EQ(afterSet, 5) << "the run goes on with its own values";
    EXPECT_FALSE(movedAside);
    EXPECT_EQ(mentions(_log, "progress cannot be saved"), 1);
    open();
    // Reads 4 because the 5 lived only in the read-only instance's memory.
    EXPECT_EQ(store->getIntegerForKey("PopupFlag"), 4) << "the file is untouched";
}

/*
 * Keeps typed settings in memory and persists them in an SQLite file. The constructor loads the
 * table into values, and the getters read from there alone, converting between integer, real and
 * text as asked. A setter changes values at once and stages the same entry in pending; flush()
 * writes the staged entries in one transaction, and retryStagedFlush() tries again after one that
 * could not start or commit. A file that cannot be written is opened read-only, a damaged one is
 * moved aside for a new one, and failing that the settings live in memory for the run.
 */
#include "platform/settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/files.h"
#include "platform/log.h"

namespace lumen {

namespace {

// A REAL written by hand (sqlite3 invites it) may lie outside the integer
// range; it saturates as Value's conversions do, NaN reading as 0.
long long clampToLongLong(double d)
{
    if (!(d == d))
        return 0;
    // This literal is 2^63 as a double, one above LLONG_MAX; casting it or more to long long is
    // undefined, hence >=. NaN is sorted out first, since it fails both range tests.
    if (d >= 9.2233720368547758e18)
        return LLONG_MAX;
    if (d <= -9.2233720368547758e18)
        return LLONG_MIN;
    return static_cast<long long>(d);
}

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// One stored value, typed as SQLite stores it.
struct Entry {
    enum class Kind { INTEGER, REAL, TEXT } kind = Kind::INTEGER;
    long long i = 0;
    double d = 0;
    std::string s;

    static Entry integer(long long v) { Entry e; e.kind = Kind::INTEGER; e.i = v; return e; }
    static Entry real(double v) { Entry e; e.kind = Kind::REAL; e.d = v; return e; }
    static Entry text(std::string v) { Entry e; e.kind = Kind::TEXT; e.s = std::move(v); return e; }

    long long asInteger() const
    {
        switch (kind) {
        case Kind::INTEGER: return i;
        case Kind::REAL: return clampToLongLong(d);
        // Reads a leading number and ignores the rest: "12px" gives 12, "3.7" gives 3 and "abc"
        // gives 0.
        case Kind::TEXT: return std::strtoll(s.c_str(), nullptr, 10);
        }
        return 0;
    }
    double asReal() const
    {
        switch (kind) {
        case Kind::INTEGER: return static_cast<double>(i);
        case Kind::REAL: return d;
        case Kind::TEXT: return std::strtod(s.c_str(), nullptr);
        }
        return 0;
    }
    bool asBool() const
    {
        switch (kind) {
        case Kind::INTEGER: return i != 0;
        case Kind::REAL: return d != 0;
        case Kind::TEXT: return s == "true" || std::strtod(s.c_str(), nullptr) != 0;
        }
        return false;
    }
    std::string asText() const;
};

// Gives the shortest digits that read back as the same T, with a dot whatever the locale. T
// matters: 0.1f gives "0.1", but widened to double it gives "0.10000000149011612". The longest
// double needs 24 characters, so 64 are enough.
template <class T>
std::string shortest(T v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Entry::asText() const
{
    switch (kind) {
    case Kind::INTEGER: return std::to_string(i);
    case Kind::REAL: return shortest(d);
    case Kind::TEXT: return s;
    }
    return "";
}

bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

} // namespace

struct UserDefault::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    std::unordered_map<std::string, Entry> values;
    // Staged since the last flush: a value to write, or nullopt to delete.
    std::unordered_map<std::string, std::optional<Entry>> pending;

    ~Impl() { close(); }

    // May run more than once, after a failed open and again in the destructor; finalizing null
    // does nothing. A failed sqlite3_open_v2 can still leave a handle, so db is closed in that
    // case too.
    void close()
    {
        for (sqlite3_stmt** st : {&upsert, &remove, &begin, &commit}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens and loads the database; on failure returns the SQLite error code
    // and leaves the store closed.
    int open(const std::string& path, std::string& error)
    {
        // The store is used from the game's main thread only.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // Each step runs only if the one before succeeded, so rc carries the first failure to
        // finishOpen. The order matters: execAll creates the table that prepareAll and load name.
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
            rc = execAll(error);
        }
        if (rc == SQLITE_OK)
            rc = prepareAll(error);
        if (rc == SQLITE_OK)
            rc = load(error);
        // Opening may wait up to 200 ms for another process's lock; from here on the limit is 3
        // ms, so that a flush does not hold up a frame.
        if (rc == SQLITE_OK)
            sqlite3_busy_timeout(db, kFlushBusyMilliseconds);
        return finishOpen(rc, error);
    }

    // A store in a folder or file that cannot be written: read as it stands
    // (immutable, so SQLite needs no lock or shared-memory file beside it).
    int openReadOnly(const std::string& path, std::string& error)
    {
        // No statements are prepared on this path, so begin and commit stay null; readOnly makes
        // flush() return before it uses them. It is reset on failure, because open() may then be
        // tried again on a new file.
        readOnly = true;
        const std::string uri = "file:" + path + "?mode=ro&immutable=1";
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK)
            rc = quickCheck(error);
        if (rc == SQLITE_OK)
            rc = load(error);
        rc = finishOpen(rc, error);
        if (rc != SQLITE_OK)
            readOnly = false;
        return rc;
    }

    int finishOpen(int rc, std::string& error)
    {
        if (rc != SQLITE_OK) {
            // The message is read before close(), which frees the handle it comes from. A text
            // already set by quickCheck says more and is kept. values is emptied so that a load
            // broken off halfway leaves nothing behind.
            if (error.empty())
                error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            values.clear();
            close();
        }
        return rc;
    }

    // A flush that keeps failing says so once for each cause.
    void logFlushFailure(const char* what)
    {
        const std::string cause = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database");
        if (loggedCauses.insert(cause).second)
            log("UserDefault: %s; the values stay staged and are written by a later flush", cause.c_str());
    }

    static bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

    int execAll(std::string& error)
    {
        // Small pages keep each commit's WAL write small: a flush of one key
        // then costs about half of what it does with 4 KB pages. The page size
        // only applies when the file is created. quick_check (below) finds
        // damaged pages that a plain read might not touch.
        static const char* const kSetup[] = {
            "PRAGMA page_size=512",
            "PRAGMA journal_mode=WAL",
            "PRAGMA synchronous=NORMAL",
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)",
        };
        // page_size must come before WAL mode, in which it can no longer be changed. The value
        // column has no type, so SQLite keeps each value as it was bound and load() finds the same
        // kind again. NORMAL with WAL may lose the latest commits in a power cut.
        for (const char* sql : kSetup) {
            int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
        return quickCheck(error);
    }

    int quickCheck(std::string& error)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // Copied before the statement is finalized, since the column text dies with it.
            // quick_check answers with the single row "ok" or with a list of problems, of which
            // the first goes into the error text.
            std::string result = text ? text : "";
            rc = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK)
                error = "integrity check: " + result;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int prepareAll(std::string&)
    {
        struct Statement {
            sqlite3_stmt** target;
            const char* sql;
        };
        // ON CONFLICT relies on the primary key of the table. BEGIN IMMEDIATE takes the write lock
        // at once, so a busy store shows up before any value is written. If a statement fails to
        // compile, finishOpen finalizes the others through close().
        const Statement statements[] = {
            {&upsert, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&remove, "DELETE FROM settings WHERE key = ?1"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
        };
        for (const auto& s : statements) {
            int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    }

    int load(std::string&)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // SQLite allows NULL in a TEXT primary key; such a row has no name to file it under.
            if (!key)
                continue;
            switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: values[key] = Entry::integer(sqlite3_column_int64(st, 1)); break;
            case SQLITE_FLOAT: values[key] = Entry::real(sqlite3_column_double(st, 1)); break;
            case SQLITE_NULL: break;
            default: {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                // A blob also lands here and is kept as text. The length comes from
                // sqlite3_column_bytes, called after sqlite3_column_text as SQLite advises, so
                // embedded zero bytes survive.
                values[key] = Entry::text(text ? std::string(text, sqlite3_column_bytes(st, 1)) : "");
                break;
            }
            }
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Readies a statement for its next use. rc is taken before the reset; clearing the bindings
    // drops pointers into the caller's strings, which are bound without a copy.
    static bool stepReset(sqlite3_stmt* st)
    {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    // An entry goes through upsert, nullopt through remove. SQLITE_STATIC lets SQLite use the
    // strings in place, which holds because the statement is stepped and unbound before this
    // returns.
    bool write(const std::string& key, const std::optional<Entry>& value)
    {
        sqlite3_stmt* st = value ? upsert : remove;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            switch (value->kind) {
            case Entry::Kind::INTEGER: sqlite3_bind_int64(st, 2, value->i); break;
            case Entry::Kind::REAL: sqlite3_bind_double(st, 2, value->d); break;
            case Entry::Kind::TEXT:
                sqlite3_bind_text(st, 2, value->s.data(), static_cast<int>(value->s.size()), SQLITE_STATIC);
                break;
            }
        }
        return stepReset(st);
    }

    void stage(const std::string& key, Entry entry)
    {
        // A later change to the same key replaces the staged one, so ten sets between two flushes
        // write one row.
        pending[key] = entry;
        values[key] = std::move(entry);
    }

    // Commits the staged values. A store locked by another process costs a
    // few milliseconds at most: the values stay staged and a later frame
    // retries (retryDue).
    void flush()
    {
        retryPending = false;
        if (pending.empty())
            return;
        // With nowhere to write, staged entries are dropped so that pending does not grow; values
        // still holds them for this run.
        if (!db || readOnly) {
            pending.clear();
            return;
        }
        int rc = sqlite3_step(begin);
        sqlite3_reset(begin);
        if (rc != SQLITE_DONE) {
            logFlushFailure("cannot start a transaction");
            retryPending = true;
            return;
        }
        bool ok = true;
        // write() stands before ok, so one failure does not keep the rest from being tried.
        for (const auto& [key, value] : pending)
            ok = write(key, value) && ok;
        if (!ok)
            logFlushFailure("a value could not be written");
        rc = sqlite3_step(commit);
        sqlite3_reset(commit);
        if (rc != SQLITE_DONE) {
            logFlushFailure("cannot commit");
            // A failed COMMIT, for instance on a lock, can leave the transaction open, and the
            // next BEGIN would then fail. Rolling back ends it, and pending still holds the whole
            // batch for the retry.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            retryPending = true;
            return;
        }
        pending.clear();
    }

    // Called once a frame: true when a failed flush should be tried again.
    bool retryDue()
    {
        if (!retryPending)
            return false;
        // Only calls with a retry outstanding count: from zero, the 15th returns true, about a
        // quarter of a second at 60 calls a second.
        if (++framesSinceRetry < kRetryEveryFrames)
            return false;
        framesSinceRetry = 0;
        return true;
    }

    static constexpr int kOpenBusyMilliseconds = 200;
    static constexpr int kFlushBusyMilliseconds = 3;
    static constexpr int kRetryEveryFrames = 15;
    bool readOnly = false;
    bool retryPending = false;
    int framesSinceRetry = 0;
    std::unordered_set<std::string> loggedCauses;
};

namespace {

UserDefault* gInstance = nullptr;

// Real damage: the file is not a settings database. Another process holding
// the lock, a full disk, a folder or file that cannot be written, or an I/O
// error are not the file's fault and never move it aside.
bool isCorruption(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

bool cannotWrite(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// Moves the bad file (and its journal) to the first free settings.db.corrupt-N.
std::string moveAside(const std::string& path)
{
    // Looks for a free name because rename replaces an existing file: with -1 and -2 there, the
    // file becomes -3.
    for (int n = 1;; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (fileExists(target))
            continue;
        if (std::rename(path.c_str(), target.c_str()) != 0)
            return "";
        // The write-ahead log has to leave with its database, or SQLite could take it for the log
        // of the new file. The -shm file is only an index into that log and is rebuilt when
        // needed.
        std::string wal = path + "-wal";
        if (fileExists(wal))
            std::rename(wal.c_str(), (target + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        return target;
    }
}

} // namespace

UserDefault* UserDefault::getInstance()
{
    if (!gInstance)
        gInstance = new UserDefault();
    return gInstance;
}

void UserDefault::destroyInstance()
{
    delete gInstance;
    gInstance = nullptr;
}

UserDefault::UserDefault() : _impl(new Impl())
{
    _path = FileUtils::getInstance()->getWritablePath() + "settings.db";
    std::string error;
    int rc = _impl->open(_path, error);
    if (rc == SQLITE_OK)
        return;
    if (cannotWrite(rc) && fileExists(_path)) {
        std::string readError;
        const int readRc = _impl->openReadOnly(_path, readError);
        if (readRc == SQLITE_OK) {
            log("UserDefault: %s cannot be written (%s); its settings are read, but progress cannot be saved",
                _path.c_str(), error.c_str());
            return;
        }
        rc = readRc;
        error = readError;
    }
    if (!isCorruption(rc) || !fileExists(_path)) {
        log("UserDefault: cannot open %s (%s); settings are kept in memory for this run", _path.c_str(),
            error.c_str());
        return;
    }
    std::string aside = moveAside(_path);
    if (aside.empty()) {
        log("UserDefault: %s is unreadable (%s) and cannot be moved aside; settings are kept in memory for this run",
            _path.c_str(), error.c_str());
        return;
    }
    log("UserDefault: %s is unreadable (%s); moved it to %s and started with empty settings", _path.c_str(),
        error.c_str(), aside.c_str());
    // finishOpen keeps a text that is already set, so the old message would hide the new cause.
    error.clear();
    if (_impl->open(_path, error) != SQLITE_OK)
        log("UserDefault: cannot create %s (%s); settings are kept in memory for this run", _path.c_str(),
            error.c_str());
}

// The last chance to write: Impl's own destructor only closes the database.
UserDefault::~UserDefault()
{
    _impl->flush();
    delete _impl;
}

namespace {

const Entry* findEntry(const std::unordered_map<std::string, Entry>& values, const std::string& key)
{
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

} // namespace

bool UserDefault::getBoolForKey(const std::string& key) { return getBoolForKey(key, false); }
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    const Entry* e = findEntry(_impl->values, key);
    return e ? e->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key) { return getIntegerForKey(key, 0); }
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    const Entry* e = findEntry(_impl->values, key);
    return e ? clampToInt(e->asInteger()) : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key) { return getFloatForKey(key, 0.0f); }
float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    const Entry* e = findEntry(_impl->values, key);
    // Like a missing key, a stored real that is no finite float ("nan", "inf", 1e300) would
    // spread through every sum made with it.
    const double value = e ? e->asReal() : 0;
    return e && std::isfinite(value) && std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key) { return getDoubleForKey(key, 0.0); }
double UserDefault::getDoubleForKey(const std::string& key, double defaultValue)
{
    const Entry* e = findEntry(_impl->values, key);
    const double value = e ? e->asReal() : 0;
    // 1e300 is returned here, as it is finite for a double, though getFloatForKey gives the
    // default for it.
    return e && std::isfinite(value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key) { return getStringForKey(key, ""); }
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const Entry* e = findEntry(_impl->values, key);
    return e ? e->asText() : defaultValue;
}

// Staged values count before any flush, and so does a stored infinity for which getFloatForKey
// returns the default.
bool UserDefault::hasKey(const std::string& key) const { return _impl->values.count(key) != 0; }

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    _impl->stage(key, Entry::integer(value ? 1 : 0));
    if (_observer)
        _observer("bool", key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    _impl->stage(key, Entry::integer(value));
    if (_observer)
        _observer("int", key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value)
{
    _impl->stage(key, Entry::real(value));
    if (_observer)
        _observer("float", key, shortest(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    _impl->stage(key, Entry::real(value));
    if (_observer)
        _observer("double", key, shortest(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    _impl->stage(key, Entry::text(value));
    if (_observer)
        _observer("string", key, value);
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    _impl->values.erase(key);
    // The deletion is staged even if the file has no such key; DELETE then simply matches no row.
    _impl->pending[key] = std::nullopt;
}

void UserDefault::flush() { _impl->flush(); }

// Goes by gInstance, not getInstance(), so a call once a frame never creates the store.
void UserDefault::retryStagedFlush()
{
    if (gInstance && gInstance->_impl->retryDue())
        gInstance->_impl->flush();
}

// False also for a memory-only store, whose db is null.
bool UserDefault::isReadOnly() const { return _impl->readOnly; }

bool UserDefault::hasStagedValues() const { return !_impl->pending.empty(); }

} // namespace lumen

// The settings store: typed values by key, kept in SQLite.
//
// File: getWritablePath() + "settings.db", table
// settings(key TEXT PRIMARY KEY, value); bool and int are stored as INTEGER,
// float and double as REAL, string as TEXT, so `sqlite3 settings.db` reads it.
//
// Reads come from an in-memory copy loaded at open: a set is visible to the
// next get at once. A set only stages the row in an open transaction; flush()
// commits it. The journal is WAL with synchronous=NORMAL: a committed
// transaction is in the WAL file when flush returns, so it survives the
// process being killed (kill -9) and is lost only if the operating system
// itself crashes or loses power before its next checkpoint sync.
// Unflushed sets are lost when the process dies. Staged sets are kept in
// memory and written in one transaction by flush(), so no write lock is held
// between flushes and the sqlite3 tool can read the file while the game runs.
// If the file cannot be opened at all (locked by another writer) the store
// works from memory only for this run, logged once. A store in a folder (or a
// file) that cannot be written is read as it stands: its values are kept,
// one line says that progress cannot be saved, and flushes write nothing.
// A flush that finds the store locked by another process waits a few
// milliseconds at most; its values stay staged and a later frame retries
// (the director calls retryStagedFlush). A flush that keeps failing logs
// once for each cause.
//
// A file that is not a readable settings database (real damage, not a lock
// or a folder that cannot be written) is moved aside to
// settings.db.corrupt-N (the first free N from 1), one line is logged, and
// an empty store is started; the bad file is never overwritten.
// A missing key reads as the default (false, 0, 0.0, "" unless given).
// A key stored with another type converts (1 reads as true, "2.5" as 2.5).
#pragma once

#include <functional>
#include <string>

namespace lumen {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Flushes and closes the store; the next getInstance opens it again
    // from the current writable path (tests, restarts, a new data dir).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    int getIntegerForKey(const std::string& key);
    int getIntegerForKey(const std::string& key, int defaultValue);
    float getFloatForKey(const std::string& key);
    float getFloatForKey(const std::string& key, float defaultValue);
    double getDoubleForKey(const std::string& key);
    double getDoubleForKey(const std::string& key, double defaultValue);
    std::string getStringForKey(const std::string& key);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Removes the key (staged like a set).
    void deleteValueForKey(const std::string& key);
    // Whether a value is stored for the key.
    bool hasKey(const std::string& key) const;

    // Commits every staged set; durable against a process kill on return,
    // unless the store is locked (see above).
    void flush();
    // Once a frame (the director): retries a flush that found the store locked.
    static void retryStagedFlush();
    // The store could only be opened for reading: nothing is saved.
    bool isReadOnly() const;
    // Sets not yet committed to the file.
    bool hasStagedValues() const;

    std::string getDatabasePath() const { return _path; }

    // Called on every set with type "bool", "int", "float", "double" or
    // "string" and the value as text: bools as true/false, ints in decimal,
    // floats and doubles in shortest round-trip form (%g-like: 1, 0.5,
    // 1e+20), strings as given. The host prints `set TYPE "KEY" VALUE`.
    using Observer = std::function<void(const std::string& type, const std::string& key, const std::string& value)>;
    void setObserver(Observer observer) { _observer = std::move(observer); }

    ~UserDefault();

private:
    UserDefault();
    struct Impl;
    Impl* _impl;
    std::string _path;
    Observer _observer;
};

} // namespace lumen

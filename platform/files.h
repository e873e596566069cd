// File utilities: asset search paths, the writable directory, reading and
// atomically writing files, property-list dictionaries.
//
// Asset names are resolved against the search paths in order; the first
// path holding the file wins. An absolute path, or a relative path that
// exists from the working directory, is used as it is.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/value.h"

namespace lumen {

// Open file descriptors of the process (Linux: the entries of
// /proc/self/fd); -1 where that cannot be read. Leak tests watch it.
long openFileDescriptorCount();

// Whether an output may be written at `path`: nothing is there yet, or a
// regular file is (a symlink counts as the file it leads to). Anything else
// (a folder, a device node, a FIFO) is refused, with the reason in `why`.
bool isOutputPath(const std::string& path, std::string* why);
// The file an output at `path` replaces: a symlink's target, followed to the
// end, else `path` itself.
std::string outputTarget(const std::string& path);

class FileUtils {
public:
    static FileUtils* getInstance();

    // Replaces the search paths; each one gets a trailing separator.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Appends (or, with front, prepends) one search path.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Full path of the first match for an asset name; "" when not found.
    std::string fullPathForFilename(const std::string& filename) const;
    // Every match in search-path order (a reader falls back to the next one
    // when a file does not load); an absolute path gives itself when it exists.
    std::vector<std::string> allPathsForFilename(const std::string& filename) const;
    // Whether a regular file exists for this asset name or path.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // The assets that ship with the binaries, found from the running
    // executable: <its folder>/../share/plumtuft/assets/ in the installed
    // tree (one or two folders further up for the build tree's test
    // executables), so a moved installation still finds them. Ends with '/';
    // empty (logged once) when there is none.
    static std::string bundledAssetsFolder();

    // The directory for settings and saved files; always ends with '/'.
    // Default $XDG_DATA_HOME/plumtuft/ or ~/.local/share/plumtuft/.
    std::string getWritablePath() const;
    // Sets (and creates) the writable directory; host and tests call it.
    void setWritablePath(const std::string& dir);

    // Whole file by asset name or path; empty when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // Replace the file at fullPath atomically: a temporary file in the same
    // directory is written, synced and renamed over it. False on failure
    // (logged); the old file is then untouched.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    // Creates the directory and its parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

    // The root dictionary / array of a property-list file (XML or binary);
    // empty when missing, malformed or of the other kind.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    // Forgets resolved names (call after assets change on disk).
    void purgeCachedEntries();

private:
    FileUtils();
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

} // namespace lumen

/*
 * Turns asset names into paths, reads whole files through them, and replaces files in one step.
 * Reads funnel downwards: the property-list readers and getStringFromFile call getDataFromFile,
 * which asks fullPathForFilename for the path. Writes skip that lookup and use the path exactly as
 * given. Resolved names are kept in _fullPathCache, which const lookups fill without a lock;
 * changing the search paths or removing a file empties it. The free functions at the end need no
 * FileUtils object.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace lumen {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty, so it still means the working directory and does not turn into the
// root "/". "assets" becomes "assets/", while "assets/" is returned unchanged.
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// stat follows symlinks, so a link to a regular file counts, while a folder of that name does not.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string defaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "plumtuft/".
    if (xdg && *xdg)
        return withTrailingSlash(xdg) + "plumtuft/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return withTrailingSlash(home) + ".local/share/plumtuft/";
    return "./plumtuft-data/";
}

bool writeAll(int fd, const char* data, size_t size)
{
    // write may take fewer bytes than it was given: if 4 of 10 go out, the next round starts at
    // data + 4 with 6 left. An interrupted call (EINTR) wrote nothing and is simply repeated.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Temp file beside the target, synced, renamed over it, then the directory
// synced so the rename itself is durable.
bool writeAtomically(const char* data, size_t size, const std::string& fullPath)
{
    if (fullPath.empty()) {
        log("FileUtils: cannot write a file without a name");
        return false;
    }
    fs::path target(fullPath);
    // A bare name such as "save.xml" has no parent, so "." stands in. The temporary file has to
    // share the target's folder because rename cannot move a file between filesystems.
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpl = (dir / (target.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp writes the chosen letters over the six X's, so it needs a modifiable,
    // zero-terminated buffer.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file for %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept now because close and unlink may change errno before the message is logged.
    int savedErrno = errno;
    // close stands on the left of && so that it runs even after a failed write; the other way
    // round would leak the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(name.data(), fullPath.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(name.data());
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(savedErrno));
        return false;
    }
    // The new file is already in place here, so failing to open or sync the folder does not turn
    // the result into a failure.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() = default;

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    _searchPaths.clear();
    for (const auto& p : paths)
        _searchPaths.push_back(withTrailingSlash(p));
    // A cached name could resolve to a different file under the new list.
    _fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string p = withTrailingSlash(path);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), p);
    else
        _searchPaths.push_back(p);
    _fullPathCache.clear();
}

// Tries an absolute path, then the cache, the search paths in order, and last the working
// directory. A cached path is returned without looking at the disk again, so changes made outside
// removeFile need purgeCachedEntries.
std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty())
        return "";
    if (filename.front() == '/')
        return isRegularFile(filename) ? filename : "";
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end())
        return cached->second;
    std::string found;
    for (const auto& dir : _searchPaths) {
        if (isRegularFile(dir + filename)) {
            found = dir + filename;
            break;
        }
    }
    if (found.empty() && isRegularFile(filename))
        found = filename;
    // Only hits are cached: a file written later must still be found.
    if (!found.empty())
        _fullPathCache.emplace(filename, found);
    return found;
}

std::vector<std::string> FileUtils::allPathsForFilename(const std::string& filename) const
{
    std::vector<std::string> found;
    if (filename.empty())
        return found;
    if (filename.front() == '/') {
        if (isRegularFile(filename))
            found.push_back(filename);
        return found;
    }
    // Checks the disk each time instead of using the cache. A folder listed twice gives one entry,
    // but the comparison is by text, so "a/" and "./a/" would give two.
    for (const auto& dir : _searchPaths)
        if (isRegularFile(dir + filename) && std::find(found.begin(), found.end(), dir + filename) == found.end())
            found.push_back(dir + filename);
    if (found.empty() && isRegularFile(filename))
        found.push_back(filename);
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::bundledAssetsFolder()
{
    // The lambda runs once per process, and its result is kept even when it is empty.
    static const std::string folder = [] {
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        // bin/../share in an installed tree; in the build tree executables
        // sit one or two folders deeper (tests/, tests/roads/).
        fs::path folder = exe.parent_path();
        // For /opt/x/bin/app the search starts at /opt/x/bin, and the first round already steps up
        // to look in /opt/x/share. At most three parents are tried, none if the link could not be
        // read.
        for (int up = 0; !error && up < 3 && folder.has_parent_path(); ++up) {
            folder = folder.parent_path();
            const fs::path assets = folder / "share" / "plumtuft" / "assets";
            // A separate code, since an absent folder must not set the error that the loop
            // condition tests.
            std::error_code missing;
            if (fs::is_directory(assets, missing))
                return withTrailingSlash(fs::weakly_canonical(assets, missing).string());
        }
        log("FileUtils: no bundled assets near the executable (%s/../share/plumtuft/assets)",
            exe.parent_path().c_str());
        return std::string();
    }();
    return folder;
}

std::string FileUtils::getWritablePath() const
{
    // Chosen on first use, so a setWritablePath call made earlier keeps the default folder from
    // being created.
    if (_writablePath.empty()) {
        auto self = const_cast<FileUtils*>(this);
        self->_writablePath = defaultWritablePath();
        createDirectory(_writablePath);
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& dir)
{
    _writablePath = withTrailingSlash(dir.empty() ? defaultWritablePath() : dir);
    if (!createDirectory(_writablePath))
        log("FileUtils: cannot create the writable directory %s", _writablePath.c_str());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    if (path.empty())
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    auto data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const
{
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const
{
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// Drops the whole cache on success, as a remembered path to the deleted file would otherwise still
// be returned.
bool FileUtils::removeFile(const std::string& fullPath) const
{
    bool removed = ::unlink(fullPath.c_str()) == 0;
    if (removed) {
        auto self = const_cast<FileUtils*>(this);
        self->purgeCachedEntries();
    }
    return removed;
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories also reports false for a folder that was already there, so the outcome is
    // judged by looking afterwards.
    return isDirectoryExist(path);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const
{
    // A missing file and an empty one look the same here and return quietly; only content of the
    // wrong kind is logged.
    auto data = getDataFromFile(filename);
    if (data.empty())
        return {};
    Value root;
    if (!readPropertyList(data, root) || root.getType() != Value::Type::MAP) {
        log("FileUtils: %s is not a dictionary property list", filename.c_str());
        return {};
    }
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const
{
    auto data = getDataFromFile(filename);
    if (data.empty())
        return {};
    Value root;
    if (!readPropertyList(data, root) || root.getType() != Value::Type::VECTOR) {
        log("FileUtils: %s is not an array property list", filename.c_str());
        return {};
    }
    return std::move(root.asValueVector());
}

void FileUtils::purgeCachedEntries()
{
    _fullPathCache.clear();
}

bool isOutputPath(const std::string& path, std::string* why)
{
    auto refuse = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.empty())
        return refuse("no file name");
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before the error code, which may be set for a missing path too. A symlink whose
    // target is missing also lands here and is accepted.
    if (status.type() == fs::file_type::not_found)
        return true;
    if (error)
        return refuse(error.message());
    if (status.type() == fs::file_type::directory)
        return refuse("it is a folder");
    if (status.type() != fs::file_type::regular)
        return refuse("it is there and not a regular file");
    return true;
}

// writeAtomically renames over the name it is given, which would replace a symlink itself;
// resolving the link first keeps it in place.
std::string outputTarget(const std::string& path)
{
    std::error_code error;
    fs::path target(path);
    // A chain of symlinks ends at the file an output replaces; a loop is left as it is.
    for (int hops = 0; hops < 40 && fs::is_symlink(target, error); ++hops) {
        fs::path next = fs::read_symlink(target, error);
        if (error)
            break;
        // A relative link counts from the folder holding it: "saves/a" pointing to "../real/a"
        // gives "saves/../real/a".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

long openFileDescriptorCount()
{
    std::error_code error;
    std::filesystem::directory_iterator it("/proc/self/fd", error);
    if (error)
        return -1;
    long count = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return -1;
        ++count;
    }
    // With descriptors 0, 1 and 2 open, the listing shows four entries and the result is 3.
    return count - 1; // the directory iterator's own descriptor
}

} // namespace lumen

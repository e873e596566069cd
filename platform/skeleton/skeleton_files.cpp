// The file-reading entry points of the atlas and skeleton readers.
#include "platform/files.h"
#include "platform/log.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_json.h"

namespace lumen {

namespace {

std::string folderOf(const std::string& file)
{
    std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// The file's text; false (with the reason) when it cannot be found or is empty.
bool readText(const std::string& file, std::string& text, std::string& error)
{
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        error = "file not found";
        return false;
    }
    text = files->getStringFromFile(path);
    if (text.empty()) {
        error = "file is empty or unreadable";
        return false;
    }
    return true;
}

} // namespace

Atlas* Atlas::createFromFile(const std::string& file)
{
    std::string text, error;
    if (!readText(file, text, error)) {
        reportError("Atlas '" + file + "': " + error);
        return nullptr;
    }
    return createFromText(text, file, folderOf(file));
}

SkeletonData* SkeletonJson::readSkeletonDataFile(const std::string& file)
{
    std::string text, error;
    if (!readText(file, text, error)) {
        _error = "Skeleton '" + file + "': " + error;
        log("%s", _error.c_str());
        return nullptr;
    }
    return readSkeletonData(text, file);
}

} // namespace lumen

/*
 * Checks lists of asset names against the folders and returns the ones that cannot be used. Images
 * and particles first read the placeholder table, whose entries count as present images; skeletons
 * are looked up as files alone. A particle file must also describe something drawable, which leads
 * back to the image check for its texture. The results keep the order of the names given, and
 * listing turns them into text with one line per name.
 */
#include "assets/asset_check.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace plumtuft::assets {
namespace {

// The problem with one table line, "" when it is a good entry.
std::string tableLineProblem(const std::string& line, const PlaceholderSizes& sizes, std::string* name, float* w,
                             float* h)
{
    // The outputs are written even when a problem is returned, so the caller must look at the
    // result before using them.
    std::istringstream fields(line);
    std::string width, height, extra;
    std::getline(fields, *name, '\t');
    std::getline(fields, width, '\t');
    std::getline(fields, height, '\t');
    // "a.png", 64, 32 and "x" split by tabs give an extra field; a closing tab with nothing behind
    // it does not, since getline then reads no character.
    bool extraField = static_cast<bool>(std::getline(fields, extra, '\t'));
    char* widthEnd = nullptr;
    char* heightEnd = nullptr;
    *w = std::strtof(width.c_str(), &widthEnd);
    *h = std::strtof(height.c_str(), &heightEnd);
    if (name->empty())
        return "no name";
    // A number must use up its whole field: "12px" stops at "p" and is refused. Writing !(*w > 0)
    // also refuses NaN, which a test for <= 0 would let through.
    if (width.empty() || height.empty() || *widthEnd || *heightEnd || !(*w > 0) || !(*h > 0))
        return "width and height must be positive numbers";
    if (extraField)
        return "more than three fields";
    if (sizes.count(*name))
        return "listed twice";
    return "";
}

bool isImageCovered(const std::string& name, const PlaceholderSizes& sizes, const AssetFolders& folders)
{
    // The table may list the full name or just the file name: "ui/a.png" is covered by an entry
    // "a.png".
    return sizes.count(name) || sizes.count(fs::path(name).filename().string()) ||
           fs::is_regular_file(folders.assets / name);
}

std::string particleProblem(const std::string& name, const PlaceholderSizes& sizes, const AssetFolders& folders)
{
    // The first file found decides. A faulty one directly in assets/ is reported even if
    // particles/ holds a good one of the same name.
    for (const fs::path& path : {folders.assets / name, folders.assets / "particles" / name}) {
        if (!fs::is_regular_file(path))
            continue;
        // Shown from the assets folder's own name on, such as "assets/particles/x.plist", not as a
        // full path.
        std::string shown = path.lexically_relative(folders.assets.parent_path()).generic_string();
        lumen::ValueMap description = lumen::FileUtils::getInstance()->getValueMapFromFile(path.string());
        if (description.empty())
            return shown + " is not a property-list dictionary";
        if (!description.count("maxParticles"))
            return shown + " has no maxParticles";
        auto embedded = description.find("textureImageData");
        auto texture = description.find("textureFileName");
        // Embedded data need only be non-empty; its content is not decoded here. A texture file
        // name may be covered by the placeholder table alone.
        bool drawable = (embedded != description.end() && !embedded->second.asString().empty()) ||
                        (texture != description.end() && isImageCovered(texture->second.asString(), sizes, folders));
        return drawable ? "" : shown + " has neither an embedded texture nor a texture file it can find";
    }
    return "no file in assets/ or assets/particles/";
}

} // namespace

PlaceholderSizes readPlaceholderTable(const fs::path& table, std::vector<std::string>* badLines)
{
    PlaceholderSizes sizes;
    std::ifstream in(table);
    // An unreadable table gives an empty result, and the loop below then reads nothing; without
    // badLines the caller is not told.
    if (!in && badLines)
        badLines->push_back(table.string() + " cannot be read");
    std::string line;
    // Counts comments and blank lines too, so the number matches the one an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops the carriage return of Windows line ends, which would otherwise stick to the
        // height and spoil its number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string name;
        float w = 0, h = 0;
        std::string problem = tableLineProblem(line, sizes, &name, &w, &h);
        if (!problem.empty() && badLines)
            badLines->push_back("line " + std::to_string(number) + " \"" + line + "\": " + problem);
        // Only good lines enter, so of two lines with the same name the first one's size stays.
        if (problem.empty())
            sizes.emplace(name, std::make_pair(w, h));
    }
    return sizes;
}

std::vector<Missing> missingImages(const std::vector<AssetName>& names, const AssetFolders& folders)
{
    // Bad table lines are not reported here; an image listed only on such a line comes out as
    // missing.
    PlaceholderSizes sizes = readPlaceholderTable(folders.assets / "placeholders.tsv");
    std::vector<Missing> missing;
    for (const AssetName& name : names)
        if (!isImageCovered(name.name, sizes, folders))
            missing.push_back({name, ""});
    return missing;
}

std::vector<Missing> unusableParticles(const std::vector<AssetName>& names, const AssetFolders& folders)
{
    PlaceholderSizes sizes = readPlaceholderTable(folders.assets / "placeholders.tsv");
    std::vector<Missing> missing;
    for (const AssetName& name : names) {
        std::string problem = particleProblem(name.name, sizes, folders);
        if (!problem.empty())
            missing.push_back({name, problem});
    }
    return missing;
}

std::vector<Missing> missingSkeletons(const std::vector<AssetName>& names, const AssetFolders& folders)
{
    std::vector<Missing> missing;
    // Either folder will do, the generated one or the assets.
    for (const AssetName& name : names)
        if (!fs::is_regular_file(folders.generated / name.name) && !fs::is_regular_file(folders.assets / name.name))
            missing.push_back({name, ""});
    return missing;
}

std::string listing(const std::vector<Missing>& missing)
{
    // The map groups the entries but sorts by name, so `order` keeps the sequence of first
    // appearance. The pointers refer into `missing`, which must not change meanwhile.
    std::map<std::string, std::vector<const Missing*>> byName;
    std::vector<std::string> order;
    for (const Missing& entry : missing) {
        if (!byName.count(entry.name.name))
            order.push_back(entry.name.name);
        byName[entry.name.name].push_back(&entry);
    }
    std::string text;
    for (const std::string& name : order) {
        const auto& entries = byName[name];
        // Three uses of one name give the first place followed by "and 2 more"; the reason too
        // comes from the first entry. An empty list gives an empty text.
        text += "  \"" + name + "\"  at " + entries.front()->name.where;
        if (entries.size() > 1)
            text += " and " + std::to_string(entries.size() - 1) + " more";
        if (!entries.front()->why.empty())
            text += ": " + entries.front()->why;
        text += "\n";
    }
    return text;
}

} // namespace plumtuft::assets

// Checks asset names against the project's asset folders: which images have
// no placeholder size or file, which particle files are not particle
// descriptions, which skeleton files are not generated.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_scan.h"

namespace plumtuft::assets {

// Where assets are looked for: the project's folder (with placeholders.tsv and
// particles/) and the folder the placeholder skeletons are generated into.
struct AssetFolders {
    std::filesystem::path assets;
    std::filesystem::path generated;
};

// A name that cannot be loaded, where the code names it, and why.
struct Missing {
    AssetName name;
    std::string why;
};

using PlaceholderSizes = std::map<std::string, std::pair<float, float>>;

// name -> (width, height) from placeholders.tsv (name<TAB>width<TAB>height, # comments).
// Lines that are malformed, or name a file twice, are described in `badLines`.
PlaceholderSizes readPlaceholderTable(const std::filesystem::path& table, std::vector<std::string>* badLines = nullptr);

// Images with neither a placeholder size (by name, or by name without folders,
// as the engine looks it up) nor a file in the asset folder.
std::vector<Missing> missingImages(const std::vector<AssetName>& names, const AssetFolders& folders);

// Particle files that are not found in the asset folder or its particles/
// folder, or that are not a dictionary with maxParticles and a texture.
std::vector<Missing> unusableParticles(const std::vector<AssetName>& names, const AssetFolders& folders);

// Skeleton files (.json, .atlas) neither generated nor in the asset folder.
std::vector<Missing> missingSkeletons(const std::vector<AssetName>& names, const AssetFolders& folders);

// One line per name ("  "NAME"  at FILE:LINE and 2 more: WHY"), in the order first found.
std::string listing(const std::vector<Missing>& missing);

} // namespace plumtuft::assets

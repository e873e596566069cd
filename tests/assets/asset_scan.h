// Finds the asset file names the game's code spells out, and expands the
// printf-style ones (e.g. "Language_%d.png") over the values they are used with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plumtuft::assets {

// One string literal of a source file, with the line it starts on (1-based).
struct StringLiteral {
    std::string text;
    int line = 0;
};

// An asset name found in the code, and where ("app/MainScreen.cpp:162").
struct AssetName {
    std::string name;
    std::string where;
};

// Every string literal of a C++ source text, in order; comments and character
// literals are skipped, escapes are decoded (\" \\ \n ...), raw strings kept as written.
std::vector<StringLiteral> stringLiterals(const std::string& source);

// Whether a literal names a file with one of these extensions (".png", ...),
// ignoring a bare extension such as ".png" that is only a suffix being joined.
bool namesFileWithExtension(const std::string& literal, const std::vector<std::string>& extensions);

// The asset names with those extensions in every C++ file (.cpp, .h, .hpp, .cc,
// .inl) under the folders, sorted by where they were found.
std::vector<AssetName> scanFolders(const std::filesystem::path& root, const std::vector<std::string>& folders,
                                   const std::vector<std::string>& extensions);

// Whether a name holds a printf conversion ("%d", "%02d", "%s"); "%%" does not count.
bool isFormat(const std::string& name);

// The names a format gives for every combination of values, one list per
// conversion in order (%d and %i take integers written as text, %s any text).
// Empty when the number of lists does not match the number of conversions.
std::vector<std::string> expandFormat(const std::string& format, const std::vector<std::vector<std::string>>& values);

// "FROM".."TO" as text, for expandFormat.
std::vector<std::string> numbers(int from, int to);

} // namespace plumtuft::assets

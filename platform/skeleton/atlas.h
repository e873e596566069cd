// Texture atlas in the common text format: page blocks (image file name,
// then size, format, filter, repeat lines) each followed by region blocks
// (name, then rotate, xy, size, orig, offset, index lines; the newer
// "bounds"/"offsets" spellings are read too). Regions map attachment names
// (or their paths) to page rectangles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"

namespace lumen {

struct AtlasPage {
    std::string name;      // image file name as written in the atlas
    std::string imagePath; // the name joined to the atlas file's folder
    int width = 0, height = 0;
    bool premultipliedAlpha = false;
};

struct AtlasRegion {
    std::string name;
    const AtlasPage* page = nullptr;
    int x = 0, y = 0;           // top-left on the page, pixels
    int width = 0, height = 0;  // packed size (before rotation on the page)
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0; // packed box inside the original, from its bottom-left
    int degrees = 0;              // 0 or 90 (rotated on the page)
    int index = -1;
    float u = 0, v = 0, u2 = 0, v2 = 0; // page texture coordinates of the on-page box
};

class Atlas : public Ref {
public:
    // Parses atlas text; `name` is used in messages and `folder` prefixes the
    // page image paths. Null (with a log line naming the atlas and the
    // problem) when the text is malformed.
    static Atlas* createFromText(const std::string& text, const std::string& name, const std::string& folder);
    // Reads the atlas file through FileUtils; null when missing or malformed.
    static Atlas* createFromFile(const std::string& file);
    // The reason the last create call in this thread failed ("" after success).
    static const std::string& lastError();

    const std::string& getName() const { return _name; }
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return _regions; }
    // The first region of that exact name; null when absent.
    const AtlasRegion* findRegion(const std::string& regionName) const;

    // What the atlas says that cannot be right but still loads: a page of
    // size 0, a region outside its page, a rotate that is neither a boolean
    // nor 0, 90, 180 or 270 (read as 0). Each with the line it is on.
    struct Problem {
        int line;
        std::string what;
    };
    const std::vector<Problem>& getProblems() const { return _problems; }

private:
    Atlas() = default;
    // Logs a failure and keeps it as lastError().
    static void reportError(const std::string& message);
    std::string _name;
    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::vector<std::unique_ptr<AtlasRegion>> _regions;
    std::vector<Problem> _problems;
    friend class AtlasParser;
};

} // namespace lumen

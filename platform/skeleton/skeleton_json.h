// Reads skeleton JSON as written by the 3.x and 4.x exporters.
//
// Accepted variants: rotate keys with "angle" or "value"; missing "time"
// (0); curves "stepped", four bezier numbers (normalised in 3.x files,
// absolute per channel in 4.x files), the older "curve" number with "c2".."c4";
// skins as an object of skin name to slots or as an array of {name,
// attachments}. Missing numbers default to 0, scales to 1.
//
// Positions and sizes are multiplied by the scale. A malformed file gives a
// null result and one log line naming the file and the problem; reading
// never crashes or reads out of bounds.
#pragma once

#include <string>

#include "platform/ref.h"

namespace lumen {

class Atlas;
class AtlasAttachmentLoader;
class SkeletonData;

class SkeletonJson {
public:
    // Reads against the loader's atlas (null loader: no regions).
    explicit SkeletonJson(AtlasAttachmentLoader* loader);
    explicit SkeletonJson(Atlas* atlas);
    ~SkeletonJson();

    void setScale(float scale) { _scale = scale; }
    float getScale() const { return _scale; }

    // Parses JSON text; `name` names the file in messages. Autoreleased data, or null.
    SkeletonData* readSkeletonData(const std::string& json, const std::string& name);
    // Reads the file through FileUtils; null when missing or malformed.
    SkeletonData* readSkeletonDataFile(const std::string& file);
    // Why the last read failed, "" after a success.
    const std::string& getError() const { return _error; }

private:
    RefPtr<AtlasAttachmentLoader> _loader;
    float _scale = 1;
    std::string _error;
};

} // namespace lumen

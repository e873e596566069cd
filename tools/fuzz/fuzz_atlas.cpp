// libFuzzer target: atlas text reader.
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/skeleton/atlas.h"

using namespace lumen;

// Parses the raw input as an atlas and, if that succeeds, looks up each region by its own name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool quiet = (setLogToStderr(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(bytes), size);
    if (Atlas* atlas = Atlas::createFromText(text, "fuzz.atlas", "folder/"))
        for (const auto& region : atlas->getRegions())
            atlas->findRegion(region->name);
    // Draining after each input keeps autoreleased objects from piling up across runs.
    AutoreleasePool::getInstance().clear();
    return 0;
}

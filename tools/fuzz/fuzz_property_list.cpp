// libFuzzer target: the property-list reader, XML and binary.
#include <cstdint>
#include <vector>

#include "platform/log.h"
#include "platform/value.h"

using namespace lumen;

// Parses the input as a property list and, when the root is a map, asks every top-level value for
// its string form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // The static initialiser runs once per process.
    static bool quiet = (setLogToStderr(false), true);
    (void)quiet;
    std::vector<uint8_t> data(bytes, bytes + size);
    Value root;
    if (readPropertyList(data, root) && root.getType() == Value::Type::MAP)
        for (const auto& [key, value] : root.asValueMap())
            (void)value.asString();
    return 0;
}

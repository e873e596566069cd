// libFuzzer target: skeleton JSON reader, then posing whatever it accepted.
// An input of the form ATLAS "\n===\n" JSON is read against that atlas.
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"

using namespace lumen;

// Splits the input at the first separator, reads both halves, and drives an accepted skeleton
// through its skins, animations, world transforms, bounds and slot geometry. Without a separator
// the whole input is JSON and the reader gets a null atlas.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool quiet = (setLogToStderr(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(bytes), size);
    {
        // These references are dropped at the end of the inner block, before the pool is cleared.
        RefPtr<Atlas> atlas;
        std::size_t split = text.find("\n===\n");
        if (split != std::string::npos) {
            atlas = Atlas::createFromText(text.substr(0, split), "fuzz.atlas", "");
            text = text.substr(split + 5);
        }
        SkeletonJson reader(atlas.get());
        RefPtr<SkeletonData> data(reader.readSkeletonData(text, "fuzz.json"));
        if (data) {
            Skeleton skeleton(data.get());
            for (const auto& skin : data->skins)
                skeleton.setSkin(skin.get());
            // The times are the start, a point inside, the exact end and past it: a duration of 2
            // gives 0, 0.74, 2 and 3.
            for (const auto& anim : data->animations)
                for (float t : {0.0f, anim->duration * 0.37f, anim->duration, anim->duration + 1})
                    anim->apply(skeleton, t);
            skeleton.updateWorldTransform();
            Rect bounds;
            skeleton.getBounds(bounds);
            SlotGeometry geometry;
            for (const Slot& slot : skeleton.getSlots())
                skeleton.computeSlotGeometry(slot, geometry);
        }
    }
    AutoreleasePool::getInstance().clear();
    return 0;
}

// libFuzzer target: skeleton JSON reader, then posing whatever it accepted.
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"

using namespace lumen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool quiet = (setLogToStderr(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(bytes), size);
    {
        SkeletonJson reader(static_cast<Atlas*>(nullptr));
        RefPtr<SkeletonData> data(reader.readSkeletonData(text, "fuzz.json"));
        if (data) {
            Skeleton skeleton(data.get());
            for (const auto& skin : data->skins)
                skeleton.setSkin(skin.get());
            for (const auto& anim : data->animations)
                for (float t : {0.0f, anim->duration * 0.37f, anim->duration, anim->duration + 1})
                    anim->apply(skeleton, t);
            skeleton.updateWorldTransform();
            Rect bounds;
            skeleton.getBounds(bounds);
        }
    }
    AutoreleasePool::getInstance().clear();
    return 0;
}

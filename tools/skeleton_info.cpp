// skeleton-info FILE.json [FILE.atlas]
// Lists a skeleton's bones, slots, skins and animations (with durations),
// one per line, so art can be checked before it is dropped in. Exits 1 with
// the reader's error when a file is malformed, 2 on wrong usage.
#include <cstdio>
#include <string>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_json.h"

using namespace lumen;

namespace {
// Frees what the readers autoreleased, on every way out.
struct PoolDrain {
    ~PoolDrain() { AutoreleasePool::getInstance().clear(); }
};
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: skeleton-info FILE.json [FILE.atlas]\n");
        return 2;
    }
    setLogToStderr(false);
    PoolDrain drain;
    RefPtr<Atlas> atlas;
    if (argc == 3) {
        atlas = Atlas::createFromFile(argv[2]);
        if (!atlas) {
            std::fprintf(stderr, "%s\n", Atlas::lastError().c_str());
            return 1;
        }
    }
    SkeletonJson reader(atlas.get());
    RefPtr<SkeletonData> data(reader.readSkeletonDataFile(argv[1]));
    if (!data) {
        std::fprintf(stderr, "%s\n", reader.getError().c_str());
        return 1;
    }
    std::printf("skeleton %s version %s size %g x %g\n", argv[1], data->version.empty() ? "?" : data->version.c_str(),
                double(data->width), double(data->height));
    for (const BoneData& b : data->bones)
        std::printf("bone %s parent %s length %g x %g y %g rotation %g\n", b.name.c_str(),
                    b.parent < 0 ? "-" : data->bones[std::size_t(b.parent)].name.c_str(), double(b.length),
                    double(b.x), double(b.y), double(b.rotation));
    for (const SlotData& s : data->slots)
        std::printf("slot %s bone %s attachment %s\n", s.name.c_str(), data->bones[std::size_t(s.bone)].name.c_str(),
                    s.attachmentName.empty() ? "-" : s.attachmentName.c_str());
    for (const auto& skin : data->skins) {
        std::size_t count = 0;
        for (const auto& perSlot : skin->attachments)
            count += perSlot.size();
        std::printf("skin %s attachments %zu\n", skin->name.c_str(), count);
    }
    for (const auto& a : data->animations)
        std::printf("animation %s duration %.4f\n", a->name.c_str(), double(a->duration));
    return 0;
}

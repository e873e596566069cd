// skeleton-info FILE.json [FILE.atlas] [--pose ANIMATION TIME]
// Lists a skeleton's bones, slots, skins and animations (with durations),
// one per line, so art can be checked before it is dropped in. A `warning`
// line names each feature the file uses that the runtime reads but does not
// apply. With an atlas, problems in it (a page of size 0, a region outside its
// page, a bad rotate) and regions the skeleton names that it lacks are `error`
// lines naming the file and line. With --pose, prints instead one line a bone
// of the setup pose with the animation applied at TIME and every constraint:
// `bone NAME a b c d worldX worldY`.
// Exits 1 on an error, 2 on wrong usage, 0 otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/ref.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_json.h"

using namespace lumen;

namespace {
// Frees what the readers autoreleased, on every way out.
struct PoolDrain {
    ~PoolDrain() { AutoreleasePool::getInstance().clear(); }
};

int usage()
{
    std::fprintf(stderr, "usage: skeleton-info FILE.json [FILE.atlas] [--pose ANIMATION TIME]\n");
    return 2;
}

void listSkeleton(const char* file, const SkeletonData& data)
{
    std::printf("skeleton %s version %s size %g x %g\n", file, data.version.empty() ? "?" : data.version.c_str(),
                double(data.width), double(data.height));
    for (const BoneData& b : data.bones)
        std::printf("bone %s parent %s length %g x %g y %g rotation %g\n", b.name.c_str(),
                    b.parent < 0 ? "-" : data.bones[std::size_t(b.parent)].name.c_str(), double(b.length),
                    double(b.x), double(b.y), double(b.rotation));
    for (const SlotData& s : data.slots)
        std::printf("slot %s bone %s attachment %s\n", s.name.c_str(), data.bones[std::size_t(s.bone)].name.c_str(),
                    s.attachmentName.empty() ? "-" : s.attachmentName.c_str());
    for (const auto& skin : data.skins) {
        std::size_t count = 0;
        for (const auto& perSlot : skin->attachments)
            count += perSlot.size();
        std::printf("skin %s attachments %zu\n", skin->name.c_str(), count);
    }
    std::printf("constraints ik %zu transform %zu path %zu\n", data.ikConstraints.size(),
                data.transformConstraints.size(), data.pathConstraints.size());
    for (const auto& a : data.animations)
        std::printf("animation %s duration %.4f\n", a->name.c_str(), double(a->duration));
}

int printPose(SkeletonData& data, const std::string& animationName, float time)
{
    const Animation* animation = data.findAnimation(animationName);
    if (!animation) {
        std::fprintf(stderr, "error: animation '%s' not found\n", animationName.c_str());
        return 1;
    }
    Skeleton skeleton(&data);
    skeleton.setToSetupPose();
    animation->apply(skeleton, time);
    skeleton.updateWorldTransform();
    // Adding 0 turns a negative zero into 0, so equal poses print equally.
    auto value = [](float v) { return double(v) + 0.0; };
    for (const Bone& b : skeleton.getBones())
        std::printf("bone %s %.6f %.6f %.6f %.6f %.6f %.6f\n", b.getName().c_str(), value(b.a), value(b.b),
                    value(b.c), value(b.d), value(b.worldX), value(b.worldY));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    std::string poseAnimation;
    float poseTime = 0;
    bool pose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--pose") {
            if (i + 2 >= argc)
                return usage();
            poseAnimation = argv[++i];
            char* end = nullptr;
            poseTime = std::strtof(argv[++i], &end);
            if (!end || *end != '\0')
                return usage();
            pose = true;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || files.size() > 2)
        return usage();
    setLogToStderr(false);
    PoolDrain drain;
    const std::string& json = files[0];
    RefPtr<Atlas> atlas;
    bool failed = false;
    if (files.size() == 2) {
        atlas = Atlas::createFromFile(files[1]);
        if (!atlas) {
            std::fprintf(stderr, "error %s: %s\n", files[1].c_str(), Atlas::lastError().c_str());
            return 1;
        }
        for (const Atlas::Problem& p : atlas->getProblems()) {
            std::fprintf(stderr, "error %s:%d: %s\n", files[1].c_str(), p.line, p.what.c_str());
            failed = true;
        }
    }
    SkeletonJson reader(atlas.get());
    RefPtr<SkeletonData> data(reader.readSkeletonDataFile(json));
    if (!data) {
        std::fprintf(stderr, "error %s: %s\n", json.c_str(), reader.getError().c_str());
        return 1;
    }
    for (const auto& [kind, count] : data->ignoredFeatures)
        std::printf("warning %s: %s read but not applied: %d\n", json.c_str(), kind.c_str(), count);
    int status = pose ? printPose(*data, poseAnimation, poseTime) : (listSkeleton(json.c_str(), *data), 0);
    return failed ? 1 : status;
}

/*
 * Creates skeleton nodes and finds slots and animations on them by name. The four slot functions
 * all end in setSlotAlpha, the exact-name pair directly and the substring pair after walking the
 * setup slot list for matches.
 */
#include "common/SkeletonHelpers.h"

#include "platform/log.h"

using namespace lumen;

namespace {

// Writes through the reference getColor returns, so the slot itself changes.
void setSlotAlpha(SkeletonAnimation* skeleton, const std::string& slotName, float alpha)
{
    if (Slot* slot = skeleton->findSlot(slotName))
        slot->getColor().a = alpha;
}

} // namespace

SkeletonAnimation* createSkeletonAnimation(Node* parent, const std::string& jsonFile, const std::string& atlasFile,
                                           float scale, const Vec2& pos, int z)
{
    // The data scale stays at 1 because the cache shares one parsed copy per atlas whatever scale
    // was asked for; sizing each node instead lets skeletons of different sizes use the same data.
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithJsonFile(jsonFile, atlasFile, 1.0f);
    if (!skeleton)
        return nullptr;
    skeleton->setScale(scale);
    skeleton->setPosition(pos);
    parent->addChild(skeleton, z);
    return skeleton;
}

void HideSlot(SkeletonAnimation* skeleton, const std::string& slotName)
{
    setSlotAlpha(skeleton, slotName, 0.0f);
}

void ShowSlot(SkeletonAnimation* skeleton, const std::string& slotName)
{
    setSlotAlpha(skeleton, slotName, 1.0f);
}

void HideSlotSubStr(SkeletonAnimation* skeleton, const std::string& text)
{
    const std::vector<SlotData>& slots = skeleton->getSlotsData();
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const std::string& name = slots[index].name;
        log("Slot %s", name.c_str());
        log("Str %s", text.c_str());
        // The text may sit anywhere in the name: "eye" matches "eye_left" and "lefteye" but not
        // "Eye".
        if (name.find(text) == std::string::npos)
            continue;
        // The list holds setup data only, so the live slot is looked up again by name to change
        // this skeleton alone.
        setSlotAlpha(skeleton, name, 0.0f);
        log("Hidden %d", int(index));
    }
}

void ShowSlotSubStr(SkeletonAnimation* skeleton, const std::string& text)
{
    const std::vector<SlotData>& slots = skeleton->getSlotsData();
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const std::string& name = slots[index].name;
        if (name.find(text) == std::string::npos)
            continue;
        setSlotAlpha(skeleton, name, 1.0f);
        log("show %d", int(index));
    }
}

float GetAnimationDuration(SkeletonAnimation* skeleton, const std::string& animationName)
{
    for (const auto& animation : skeleton->getAnimations()) {
        if (animation->getName() == animationName)
            return animation->getDuration();
    }
    // An unknown name gives the same 0 as an animation of zero length, so callers cannot tell the
    // two apart.
    return 0.0f;
}

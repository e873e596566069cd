// Skeleton helpers: make a skeleton node, switch slots on and off by alpha,
// ask an animation's length. Names compare case-sensitively.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/skeleton/skeleton_animation.h"

// A skeleton node from the JSON and atlas files read at data scale 1 (through
// the skeleton cache), node scale `scale`, at pos, added at z; no design factor.
// Null, with nothing added, when the files cannot be read.
lumen::SkeletonAnimation* createSkeletonAnimation(lumen::Node* parent, const std::string& jsonFile,
                                                  const std::string& atlasFile, float scale,
                                                  const lumen::Vec2& pos, int z);

// The slot of exactly that name gets alpha 0; red, green and blue are kept.
// An unknown slot changes nothing.
void HideSlot(lumen::SkeletonAnimation* skeleton, const std::string& slotName);
// The slot of exactly that name gets alpha 1.
void ShowSlot(lumen::SkeletonAnimation* skeleton, const std::string& slotName);
// Every slot whose name contains the text gets alpha 0, in setup slot order.
// Logs "Slot %s" and "Str %s" for every slot and "Hidden %d" with each hidden
// slot's index. An empty text hides every slot.
void HideSlotSubStr(lumen::SkeletonAnimation* skeleton, const std::string& text);
// Every slot whose name contains the text gets alpha 1; logs "show %d" with each index.
void ShowSlotSubStr(lumen::SkeletonAnimation* skeleton, const std::string& text);
// Seconds of the first animation of exactly that name, as stored (time scale
// not applied); 0 when there is none.
float GetAnimationDuration(lumen::SkeletonAnimation* skeleton, const std::string& animationName);

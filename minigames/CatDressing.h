// The two ways the mini-games dress their own cat skeletons ("Cat.json"),
// unlike the cat layer's: the plain cat, and the player's outfit. Neither
// ever shows the dirt, and both read no key beyond the five outfit keys.
#pragma once

#include "common/GameCommon.h"

// The plain cat: skin "1"; the outfit, apron, illness, "image 364", cap and
// dirt slots hidden; the default eyes "Dressup/Eye/1" and "Dressup/Eye/1_2"
// shown. The outfit keys are not read.
void DressPlainCat(SkeletonAnimation* cat);

// Hides the outfit, apron, illness, "image 364", cap and dirt slots.
void HideOutfitSlots(SkeletonAnimation* cat);

// The player's outfit: HideOutfitSlots, the default eyes, then from each of
// "Character_Dressup_Item1".."5" read as n (a missing key reads 0), only when
// n > 0: 1 the dress with its two sleeves "Dressup/Dress/%d",
// "Dressup/Sleves/Left/%d", "Dressup/Sleves/Right/%d"; 2 "Dressup/Cap/%d";
// 3 "Dressup/Bow/%d"; 4 the skin "%d"; 5 "Dressup/Eye/%d" and "Dressup/Eye/%d_2"
// (the default eyes stay). A number the skeleton has no slot or skin for
// shows nothing.
void DressInOutfit(SkeletonAnimation* cat);

// The cache of parsed skeleton data: within one run every skeleton built from
// the same atlas file name shares one parsed copy (the JSON name and the
// scale play no part in a hit). The index lives in the settings store:
//   "SpineDataFlag_<atlas>" (bool)       the atlas is cached in this run
//   "SpineDataIndexNumber_<atlas>" (int) its slot
//   "SpineIndex" (int)                   the next free slot (1 at launch)
//   "SpineResetData" (int)               the next list entry (1000 at launch)
//   "<n>" (string), n from 1000          the atlases cached in this run
// A flag only counts when the in-memory slot it names holds that very atlas;
// otherwise the look-up is a miss and the file is parsed afresh.
#pragma once

#include <string>

#include "platform/skeleton/skeleton_animation.h"

// Slots 1 to kSkeletonCacheSlots - 1 are handed out; slot 0 is never used.
constexpr int kSkeletonCacheSlots = 200;

// The data for (json, atlas, scale): the cached copy of the atlas when there
// is one ("%s Created From Cache Animations " is logged), else freshly parsed
// from the files, and cached when this atlas is used for the first time in
// the run and a slot is free ("%d Created From File index" is logged).
// ownsData is false for data the cache holds. Null data when the files
// cannot be read. With no cache installed it only parses.
lumen::SkeletonSource SkeletonCache_Load(const std::string& jsonFile, const std::string& atlasFile, float scale);

// The launch's reset: clears the flag of every atlas named in the list keys
// 1000 up to and including "SpineResetData" (none while it is below 1000),
// then writes "SpineIndex" := 1, "IsAppOpenFirsTime_Spine" := false and
// "SpineResetData" := 1000 in that order, and empties the in-memory table
// (nodes keep the data they hold). Every write is flushed.
void SkeletonCache_ResetForLaunch();

// Empties the installed cache's table only (nodes keep the data they hold).
void SkeletonCache_Empty();

// Installs a new, empty cache as the skeleton nodes' file-data provider, so
// every node built from files goes through it. The in-memory table belongs
// to the provider: it lives while the provider stays installed (for the
// process, once the launch installs it) and is freed when the provider is
// replaced or reset (SkeletonAnimation::setFileDataProvider(nullptr)).
void InstallSkeletonCache();

// For tests: the data held in a slot (null when empty) and the files it was read from.
lumen::SkeletonData* SkeletonCache_DataInSlot(int slot);
std::string SkeletonCache_AtlasInSlot(int slot);
std::string SkeletonCache_JsonInSlot(int slot);
// For tests: how many times a skeleton file was parsed since the last reset.
int SkeletonCache_ParseCount();

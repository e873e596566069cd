// The steps of the launch handler and the background / foreground handling,
// one function each, in the order AppDelegate runs them. Every settings
// write is flushed at once.
#pragma once

// Creates and installs a GL view when the director has none.
void EnsureGLView();
// Today's day of the month differs from the int "Isday" (only the day of the
// month is compared; a missing key reads 0): sets the 30 dirt keys
// "IsDayChangedLevel%d%d" (room 1..5, spot 1..6) true, "Isday" to today and
// "IsBath" true. Returns whether it was a new day.
bool ApplyNewDay();
// LanguageID := "MyMultiLanguageID" when "IsLocalAppLanguage" is set, else 13;
// the host bridge is told.
void ChooseLanguage();
// The skeleton cache's launch reset (SkeletonCache_ResetForLaunch): the
// previous run's atlas flags cleared, then "SpineIndex" 1,
// "IsAppOpenFirsTime_Spine" false, "SpineResetData" 1000; the table emptied.
void ResetSkeletonCache();
// towerPositions := the dictionary in "MultiLanguage.plist" (empty when missing).
void LoadLocalisation();
// On the first launch ("IsAppLaunch_FirstTime" false) writes the room,
// decoration, food, bottle and outfit defaults, then sets the flag.
// Returns whether it wrote them.
bool ApplyFirstLaunchDefaults();
// "AdScaleRatio" 1.0, "Scale_Ratio" 1.0, "Ad_Gravity_Bottom" true.
void StoreEveryLaunchKeys();
// isIphone5 true, I5_Width 132, BtnScaleY 0.8 on every device.
void SetLayoutFlags();
// No statistics, 60 frames a second, 1024 x 768 exact-fit design resolution.
void ConfigureDirector();

// Pauses the director and the effects and mutes music and effects.
void EnterBackground();
// Resumes the director and the effects; restores the volumes that the
// `music` and `effects` switches allow.
void EnterForeground();

// The localisation lookup: texts the game draws as labels, by key, from the
// dictionary the launch loads from "MultiLanguage.plist" into `towerPositions`.
#pragma once

#include <string>

// Refreshes `LanguageID` from the settings store ("MyMultiLanguageID" when
// "IsLocalAppLanguage" is set, else 13) and returns the English text of the
// key: entry 13 of its array. The text is owned by the dictionary and stays
// valid while the dictionary is not replaced; the same key gives the same
// pointer. Without a dictionary, for a missing key, or when the key's array
// has fewer than 14 entries or entry 13 is not a text, it returns "" and
// logs "MultiLanguage key missing: KEY" once per key.
const char* VantuMultiLanguageString(const std::string& key);

// Forgets which keys were already logged (tests start from a fresh process).
void VantuMultiLanguageString_ResetLogged();

/*
 * Looks up a key's text in the shared dictionary and refreshes the global language id on each
 * call. The id does not affect the result, as the lookup reads a fixed entry.
 */
#include "common/VantuMultiLanguageString.h"

#include <set>

#include "common/Globals.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/value.h"

namespace {

constexpr int kEnglish = 13;
constexpr const char* kNoText = "";

// A function-local static is built on first use, so a lookup during static initialisation still
// finds a valid set.
std::set<std::string>& loggedKeys()
{
    static std::set<std::string> keys;
    return keys;
}

void refreshLanguage()
{
    lumen::UserDefault* store = lumen::UserDefault::getInstance();
    LanguageID = store->getBoolForKey("IsLocalAppLanguage") ? store->getIntegerForKey("MyMultiLanguageID") : kEnglish;
}

// Entry 13 of the key's array when it is there and is a text, else null.
const std::string* englishEntry(const std::string& key)
{
    auto found = towerPositions.find(key);
    if (found == towerPositions.end() || found->second.getType() != lumen::Value::Type::VECTOR)
        return nullptr;
    const lumen::ValueVector& texts = found->second.asValueVector();
    // Index 13 needs 14 entries: an array of 13 stops here.
    if (texts.size() <= static_cast<std::size_t>(kEnglish))
        return nullptr;
    const lumen::Value& entry = texts[kEnglish];
    if (entry.getType() != lumen::Value::Type::STRING)
        return nullptr;
    return &entry.asStringRef();
}

} // namespace

const char* VantuMultiLanguageString(const std::string& key)
{
    refreshLanguage();
    if (const std::string* text = englishEntry(key))
        return text->c_str();
    // insert() reports true only when the key was not yet in the set, which limits the log to one
    // line per key.
    if (loggedKeys().insert(key).second)
        lumen::log("MultiLanguage key missing: %s", key.c_str());
    return kNoText;
}

void VantuMultiLanguageString_ResetLogged()
{
    loggedKeys().clear();
}

/*
 * Forwards application preferences to the store PlayerPrefs holds, looked up at each call, so a
 * newly installed store is used from the next call on.
 */
#include "platform/store/AppPreferences.h"

#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSlot.h"

namespace br {

std::string AppPreferences::GetString(std::string_view key, std::string_view defaultValue) {
    KeyValueStore* store = PlayerPrefs::Current();
    return store ? store->GetAppString(key, defaultValue) : std::string(defaultValue);
}

void AppPreferences::SetString(std::string_view key, std::string_view value) {
    // Writes ask StoreForWrite, not Current as reads do; a null answer drops the value.
    if (KeyValueStore* store = StoreForWrite(key)) store->SetAppString(key, value);
}

int AppPreferences::GetInt(std::string_view key, int defaultValue) {
    KeyValueStore* store = PlayerPrefs::Current();
    return store ? store->GetAppInt(key, defaultValue) : defaultValue;
}

void AppPreferences::SetInt(std::string_view key, int value) {
    if (KeyValueStore* store = StoreForWrite(key)) store->SetAppInt(key, value);
}

bool AppPreferences::Has(std::string_view key) {
    KeyValueStore* store = PlayerPrefs::Current();
    // Without a store this is false, the same as for an absent key.
    return store && store->HasAppKey(key);
}

} // namespace br

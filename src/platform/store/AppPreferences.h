#pragma once
#include <string>
#include <string_view>

namespace br {

// The application preferences of the store installed with PlayerPrefs::Use: text and int values in
// a key space of their own, where the consent service keeps its IABTCF_* values (Android's default
// shared preferences in shape). Without a store, reads return defaults and writes are dropped.
class AppPreferences {
public:
    AppPreferences() = delete;

    // Text under key; the default when absent or holding an int.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Writes text; on disk with the next commit of the store.
    static void SetString(std::string_view key, std::string_view value);
    // Int under key; the default when absent or holding text.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Writes an int; on disk with the next commit of the store.
    static void SetInt(std::string_view key, int value);
    // True when the key holds a value of either kind.
    static bool Has(std::string_view key);
};

} // namespace br

#pragma once
#include <string_view>

#include "platform/store/PlayerPrefs.h"

namespace br {

// A named int of the player preferences used like a field: reading it reads the store, assigning
// to it writes the store (no flush). Holds only its key and default, so it can be a static
// constexpr member: `UserData::_isSound = 0; if (UserData::_isSound == 1) ...`.
class IntPref {
public:
    constexpr IntPref(std::string_view key, int defaultValue) : key_(key), defaultValue_(defaultValue) {}
    constexpr IntPref(const IntPref&) = default;

    // The stored value, or the default when absent.
    operator int() const { return Get(); }
    // The stored value, or the default when absent.
    int Get() const { return PlayerPrefs::GetInt(key_, defaultValue_); }
    // Writes the value; on disk at the next commit.
    const IntPref& operator=(int value) const {
        PlayerPrefs::SetInt(key_, value);
        return *this;
    }
    // Stores the other preference's value under this key (the keys stay as they are).
    const IntPref& operator=(const IntPref& other) const { return *this = other.Get(); }

    // The store key.
    constexpr std::string_view key() const { return key_; }
    // What a read returns when the key is absent.
    constexpr int defaultValue() const { return defaultValue_; }

private:
    std::string_view key_;
    int defaultValue_;
};

} // namespace br

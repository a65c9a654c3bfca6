#pragma once
#include <string>
#include <string_view>

namespace br {

class KeyValueStore;

// The game's entry to the player preferences of the installed store.
// With no store installed, reads return their defaults and writes are dropped (one warning).
// Main thread only, like the game code that calls it.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Installs the process-wide store (null to empty the slot); returns the previous one. The store
    // is not owned; a store being destroyed empties the slot itself.
    static KeyValueStore* Use(KeyValueStore* store);
    // The installed store, or null.
    static KeyValueStore* Current();

    // Int under key; the default when absent or holding a float.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Writes an int; visible at once, on disk at the next Save() or pause.
    static void SetInt(std::string_view key, int value);
    // Float under key; the default when absent or holding an int.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Writes a float; visible at once, on disk at the next Save() or pause.
    static void SetFloat(std::string_view key, float value);
    // True when the key holds a value of either kind.
    static bool HasKey(std::string_view key);
    // Commits every pending write to disk before returning (a disk sync: not for every frame).
    static void Save();
    // Why progress stopped being saved ("storage is full", ...), once; empty otherwise.
    static std::string TakeSaveProblem();
};

// A composite key: the prefix followed directly by the decimal index ("knifeStatus", 12 ->
// "knifeStatus12"); no padding, no separator.
std::string IndexedKey(std::string_view prefix, int index);

} // namespace br

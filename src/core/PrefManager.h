#pragma once

namespace br {

// The stored level and cash. Static operations only, no state: every read goes to the store.
// The setters flush, so a level or cash change is on disk when they return.
class PrefManager {
public:
    // Never made: the operations are static.
    PrefManager() = delete;

    // Index of the current level, from 0 ("level", default 0); the level shown is this + 1.
    static int GetLevel();
    // Stores the level index and flushes.
    static void SetLevel(int level);
    // SetLevel(GetLevel() + 1).
    static void IncreaseLevel();
    // The player's wallet ("cash", default 50).
    static int GetCash();
    // Stores the cash and flushes; no clamping.
    static void SetCash(int amount);
    // SetCash(GetCash() + value), then the running level manager (if any) refreshes its cash label.
    static void AddCash(int value);
};

} // namespace br

/*
 * Routes preference calls to the store installed in one process-wide atomic slot. Reads take the
 * slot through Current() and fall back to a default when it is null; writes take it through
 * StoreForWrite, which also reports the loss. Use() swaps the slot and rearms that report, so
 * values set before a store is installed are not kept for it.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreSlot.h"

#include <atomic>

namespace br {
namespace {

// The one process-wide store, and whether the loss of a write to an empty slot has been reported
// since the slot was last changed.
std::atomic<KeyValueStore*> current{nullptr};
std::atomic<bool> dropWarned{false};

} // namespace

KeyValueStore* PlayerPrefs::Use(KeyValueStore* store) {
    // Rearmed on every change of the slot, so a later spell without a store warns again.
    dropWarned = false;
    return current.exchange(store);
}

KeyValueStore* PlayerPrefs::Current() {
    return current.load();
}

KeyValueStore* StoreForWrite(std::string_view key) {
    KeyValueStore* store = current.load();
    // The exchange returns the old flag, so only the first lost write logs; with a store installed
    // the flag is not touched.
    if (!store && !dropWarned.exchange(true)) {
        Log::Warning("No saved-data store is open; the write of \"" + std::string(key) +
                     "\" and any later ones are dropped");
    }
    return store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    KeyValueStore* store = Current();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (KeyValueStore* store = StoreForWrite(key)) store->SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    KeyValueStore* store = Current();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (KeyValueStore* store = StoreForWrite(key)) store->SetFloat(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    KeyValueStore* store = Current();
    return store && store->HasKey(key);
}

void PlayerPrefs::Save() {
    if (KeyValueStore* store = Current()) store->Flush();
}

std::string PlayerPrefs::TakeSaveProblem() {
    KeyValueStore* store = Current();
    return store ? store->TakeSaveProblem() : std::string();
}

std::string IndexedKey(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

} // namespace br

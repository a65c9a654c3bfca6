/*
 * Gives each test a store in a temporary folder and a way to see what has reached the disk. The
 * fixture owns the store and PlayerPrefs gets a raw pointer to it, so the pointer must be handed
 * over again after each reopening.
 */
#include "StoreFixture.h"

#include <cstdlib>
#include <sqlite3.h>

#include "platform/store/PlayerPrefs.h"

namespace br::test {

std::optional<int> CommittedInt(const std::filesystem::path& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Rows of another kind are ignored, so a key stored with a different kind gives nullopt.
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Outside the if because SQLite can hand back a handle even when opening fails; closing a null
    // handle does nothing.
    sqlite3_close(db);
    return value;
}

std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path& dataDir) {
    std::string error;
    auto store = KeyValueStore::Open(dataDir, &error);
    EXPECT_TRUE(store) << error;
    return store;
}

void StoreTest::SetUp() {
    store = OpenStore(dir.path());
    PlayerPrefs::Use(store.get());
}

void StoreTest::TearDown() {
    store.reset();
}

void StoreTest::Reopen() {
    // The old store must be closed first: assigning directly would open the folder a second time
    // while the old store still held it.
    store.reset();
    store = OpenStore(dir.path());
    PlayerPrefs::Use(store.get());
}

} // namespace br::test

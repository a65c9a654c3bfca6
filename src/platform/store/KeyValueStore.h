#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace br {

// The saved-data store: 32-bit ints and floats under case-sensitive keys (the player preferences),
// plus a separate table of text and int application preferences (consent strings and the like).
// Backed by <dataDir>/prefs.db, an SQLite database in write-ahead-log mode with full sync, and
// guarded by an exclusive lock on <dataDir>/bladerail.lock for the store's whole life.
//
// Every read goes to the database, so a write is visible to the next read at once. Writes gather in
// one open transaction; Flush() commits it to disk, CommitPending() (pause, quit) and the destructor
// do the same. Errors are logged, never reported to callers: a failed read yields the default.
// Thread-safe, so the platform may call CommitPending() from its own thread when the app is paused.
class KeyValueStore {
  public:
    // Opens or creates the store in dataDir (created with its parents). A damaged database is moved
    // aside with an error line and the store starts empty. Returns null, with the reason in *error
    // (may be null), when another process already uses the folder or the database cannot be opened.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir, std::string* error);
    // Commits pending writes, then releases the database and the folder lock; empties the
    // PlayerPrefs slot if this store is installed there.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Player preferences. A key holds one value with its kind; a read of the other kind, or of an
    // absent key, returns the default. About two microseconds.
    int GetInt(std::string_view key, int defaultValue = 0);
    // Replaces the key's value and kind; visible at once, on disk at the next commit.
    void SetInt(std::string_view key, int value);
    // Float counterpart of GetInt; values round-trip exactly (NaN comes back as a quiet NaN).
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Float counterpart of SetInt.
    void SetFloat(std::string_view key, float value);
    // True when the key holds a value of either kind.
    bool HasKey(std::string_view key);

    // Application preferences, a key space of their own: text or int; a read of the other kind, or
    // of an absent key, returns the default.
    std::string GetAppString(std::string_view key, std::string_view defaultValue = {});
    // Replaces the application preference; committed together with the player preferences.
    void SetAppString(std::string_view key, std::string_view value);
    // Int application preference.
    int GetAppInt(std::string_view key, int defaultValue = 0);
    // Replaces the application preference; committed together with the player preferences.
    void SetAppInt(std::string_view key, int value);
    // True when the application preference holds a value of either kind.
    bool HasAppKey(std::string_view key);

    // Commits every pending write to disk (a sync of the write-ahead log) before returning.
    // Costs a disk sync when something is pending, nothing otherwise.
    void Flush();
    // Called by the application when it pauses or quits; same effect as Flush().
    void CommitPending();
    // True while some write has not been committed yet.
    bool HasPendingWrites();

    // The database file, for messages and tools.
    const std::filesystem::path& DatabasePath() const { return dbPath_; }

  private:
    struct Statements;
    enum class OpenResult { Ok, Damaged, Failed };

    KeyValueStore(std::filesystem::path dbPath, int lockFd);
    OpenResult OpenDatabase(std::string* reason);
    void CloseDatabase(bool leaveFilesAlone);
    bool MoveDamagedAside(std::filesystem::path* aside, std::string* reason);
    bool Exec(const char* sql);
    void CommitLocked();
    // Runs a prepared upsert whose value (parameter 3) is already bound.
    void Put(sqlite3_stmt* stmt, std::string_view key, int kind);
    void ReportError(const char* what, std::string_view key);

    std::filesystem::path dbPath_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    std::mutex mutex_;
};

} // namespace br

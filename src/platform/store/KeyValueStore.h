#pragma once
#include <filesystem>
#include <map>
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
// A key read once is remembered (found or not), and every write puts its value there too, so reads
// cost a lookup in memory and a write is visible to the next read at once; the folder lock keeps
// any other store off the database while this one lives. Writes gather in
// one open transaction; Flush() commits it to disk, CommitPending() (pause, quit) and the destructor
// do the same. Errors are logged, never reported to callers: a failed read yields the default.
// Nothing written is lost while the store lives: every write since the last good commit is also
// kept in memory, so a commit that fails (a full disk) loses nothing; the next commit writes it all
// again, and reads see the kept values meanwhile.
// Thread-safe, so the platform may call CommitPending() from its own thread when the app is paused.
class KeyValueStore {
public:
    // Opens or creates the store in dataDir (created with its parents). A damaged database is moved
    // aside with an error line and the store starts with every key that could still be read from
    // it; another program's database is moved aside too. A database that can be read but not
    // written (full storage, a read-only file) is taken into memory: the game plays on and nothing
    // is saved. Returns null, with the reason in *error (may be null), when another process already
    // uses the folder or the database cannot be read at all.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir, std::string* error);
    // Commits pending writes, then releases the database and the folder lock; empties the
    // PlayerPrefs slot if this store is installed there.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Player preferences. A key holds one value with its kind; a read of the other kind, or of an
    // absent key, returns the default. The first read of a key asks the database; later ones are a
    // lookup in memory.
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
    // Why progress is not being saved ("storage is full", ...), the first time it is asked after
    // saving started to fail; empty otherwise and on every later call. For telling the player once.
    std::string TakeSaveProblem();

    // The database file, for messages and tools.
    const std::filesystem::path& DatabasePath() const { return dbPath_; }

private:
    // One stored value: its kind (SQLite's storage-class number) and the value of that kind.
    struct Value {
        int kind = 0;
        long long integer = 0;
        double real = 0;
        bool null = false; // a NaN float
        std::string text;
    };
    // Keys of one table with their values.
    using Rows = std::map<std::string, Value, std::less<>>;
    // The two tables a store holds.
    struct Tables {
        Rows prefs, app;
        size_t Size() const { return prefs.size() + app.size(); }
    };

    struct Statements;
    enum class OpenResult { Ok, Damaged, Foreign, Failed };

    KeyValueStore(std::filesystem::path dbPath, int lockFd);
    // Every row of both tables that can still be read from db; *complete tells whether every
    // read went through.
    static Tables ReadBack(sqlite3* db, bool* complete);
    OpenResult OpenDatabase(std::string* reason);
    OpenResult CheckOwnership(std::string* reason);
    OpenResult PrepareTables(std::string* reason);
    // Takes the rows into an in-memory database when the file can be read but not written.
    bool OpenInMemory(const Tables& rows, std::string* reason);
    void CloseDatabase(bool leaveFilesAlone);
    bool MoveAside(std::filesystem::path* aside, std::string* reason);
    bool Exec(const char* sql);
    void CommitLocked();
    // Writes the rows into the open database and commits them.
    void Restore(const Tables& rows);
    // Records the write in memory, then runs it on the open transaction.
    void Write(bool app, std::string_view key, const Value& value);
    bool RunWrite(bool app, std::string_view key, const Value& value);
    // The value written since the last good commit, while the database may lack it.
    const Value* Unsaved(bool app, std::string_view key) const;
    // The key's value as the database (or an unsaved write) holds it; null when absent or unreadable.
    const Value* Read(bool app, std::string_view key);
    void ReportError(const char* what, std::string_view key);
    void ReportCommitFailure(int code);

    std::filesystem::path dbPath_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    // Every write since the last good commit.
    Tables unsaved_;
    // Every key read or written while the database is open, with its value (or kind -1: no row).
    Tables read_;
    // A write or commit failed: the database may lack some unsaved values, so reads look at them
    // first and the next commit writes them all again.
    bool replayNeeded_ = false;
    bool commitFailing_ = false;
    std::string saveProblem_;
    bool saveProblemTaken_ = false;
    std::mutex mutex_;
};

} // namespace br

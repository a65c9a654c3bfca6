#include "platform/store/KeyValueStore.h"

#include "platform/engine/Log.h"
#include "platform/store/PlayerPrefs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace br {
namespace {

constexpr const char* kDatabaseName = "prefs.db";
constexpr const char* kLockName = "bladerail.lock";
// Our mark in the database header: "Blad". Files of format version 1 carry no mark yet.
constexpr int kApplicationId = 0x426c6164;
constexpr int kSchemaVersion = 2;
// The write-ahead log is truncated to this size after a checkpoint instead of keeping its peak.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=262144";

// Values of the kind column: SQLite's own storage-class numbers, so the file reads naturally.
constexpr int kKindInt = SQLITE_INTEGER;
constexpr int kKindFloat = SQLITE_FLOAT;
constexpr int kKindText = SQLITE_TEXT;
// A remembered read that found no row.
constexpr int kAbsent = -1;

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                                "CREATE TABLE IF NOT EXISTS app_prefs("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";

// An empty string_view may carry a null pointer, which SQLite would bind as NULL rather than "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Less room than a few pages of the database: a full disk often shows as a plain I/O error.
bool StorageIsFull(const std::filesystem::path& dir) {
    struct statvfs fs {};
    return statvfs(dir.c_str(), &fs) == 0 &&
           static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 64 * 1024;
}

// What the player is told when writes fail.
std::string CommitProblem(sqlite3* db, int rc, const std::filesystem::path& dir = {}) {
    if ((rc & 0xff) == SQLITE_FULL) return "storage is full";
    if ((rc & 0xff) == SQLITE_IOERR && !dir.empty() && StorageIsFull(dir)) return "storage is full";
    if ((rc & 0xff) == SQLITE_READONLY) return "the saved data cannot be written";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// One lookup by key on a cached statement; resets it when done so no read transaction stays open
// (an open one would keep the log from being checkpointed).
class Lookup {
public:
    Lookup(sqlite3_stmt* stmt, std::string_view key) : stmt_(stmt) {
        BindText(stmt_, 1, key);
        rc_ = sqlite3_step(stmt_);
    }
    ~Lookup() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    bool Found() const { return rc_ == SQLITE_ROW; }
    bool Failed() const { return rc_ != SQLITE_ROW && rc_ != SQLITE_DONE; }
    int Kind() const { return sqlite3_column_int(stmt_, 0); }
    sqlite3_stmt* Row() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
    int rc_;
};

// Text of the first column of the first row of a one-off query; empty with *rc set on failure.
std::string QueryText(sqlite3* db, const char* sql, int* rc) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (*rc == SQLITE_OK) {
        *rc = sqlite3_step(stmt);
        if (*rc == SQLITE_ROW) {
            if (auto* p = sqlite3_column_text(stmt, 0)) text = reinterpret_cast<const char*>(p);
            *rc = SQLITE_OK;
        } else if (*rc == SQLITE_DONE) {
            *rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

int QueryInt(sqlite3* db, const char* sql, int* rc) {
    return std::atoi(QueryText(db, sql, rc).c_str());
}

std::string ReadLockOwner(int fd) {
    char buffer[32] = {};
    ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid;
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

} // namespace

struct KeyValueStore::Statements {
    sqlite3_stmt* getPref = nullptr;
    sqlite3_stmt* setPref = nullptr;
    sqlite3_stmt* getApp = nullptr;
    sqlite3_stmt* setApp = nullptr;

    ~Statements() {
        for (auto* stmt : {getPref, setPref, getApp, setApp})
            sqlite3_finalize(stmt);
    }
};

KeyValueStore::KeyValueStore(std::filesystem::path dbPath, int lockFd)
    : dbPath_(std::move(dbPath)), lockFd_(lockFd) {}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& dataDir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        SetError(error, "Cannot create the data folder " + dataDir.string() + ": " + ec.message());
        return nullptr;
    }

    // flock conflicts between separate open() calls even within one process, so a second store on
    // the same folder is refused here too. The lock dies with the process, whatever way it ends.
    std::filesystem::path lockPath = dataDir / kLockName;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "Cannot open the lock file " + lockPath.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        std::string owner = ReadLockOwner(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            SetError(error, "Another Bladerail" + (owner.empty() ? "" : " (process " + owner + ")") +
                                " is already using the data folder " + dataDir.string() +
                                "; close it or choose another folder with --data-dir");
        } else {
            SetError(error, "Cannot lock " + lockPath.string() + ": " + std::strerror(err));
        }
        return nullptr;
    }
    // The owner's process id, only for the message above; the lock itself is what counts.
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        Log::Warning("Cannot record the process id in " + lockPath.string());
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore(dataDir / kDatabaseName, fd));
    const std::string dbName = store->dbPath_.string();
    if (std::filesystem::is_regular_file(store->dbPath_, ec) &&
        std::filesystem::file_size(store->dbPath_, ec) == 0 && !ec) {
        Log::Warning("Saved data " + dbName + " is empty (zero bytes); starting from defaults");
    }

    std::string reason;
    OpenResult result = store->OpenDatabase(&reason);
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        // Whatever of a damaged file can still be read goes into the fresh one; another program's
        // data is not ours to take.
        bool complete = false;
        Tables kept =
            result == OpenResult::Damaged && store->db_ ? ReadBack(store->db_, &complete) : Tables{};
        store->CloseDatabase(true);
        std::filesystem::path aside;
        std::string moveError;
        const char* what =
            result == OpenResult::Damaged ? " is damaged (" : " is not Bladerail's saved data (";
        if (!store->MoveAside(&aside, &moveError)) {
            SetError(error,
                     "Saved data " + dbName + what + reason + ") and cannot be moved aside: " + moveError);
            return nullptr;
        }
        std::string outcome = "starting from defaults";
        if (result == OpenResult::Damaged) {
            outcome = kept.Size() == 0
                          ? "nothing in it could be read; starting from defaults"
                          : "kept the " + std::to_string(kept.Size()) + " keys that could still be read";
        }
        Log::Error("Saved data " + dbName + what + reason + "); moved it to " + aside.string() + "; " +
                   outcome);
        result = store->OpenDatabase(&reason);
        if (result == OpenResult::Ok) store->Restore(kept);
    }
    if (result == OpenResult::Failed) {
        // A file that reads but cannot be written (full storage, a read-only file): play on with
        // its values in memory rather than refusing to start.
        std::string readReason = reason;
        store->CloseDatabase(false);
        bool complete = false;
        Tables rows;
        // Read-only with its log when SQLite can map the log's index; else the file alone (after
        // a clean exit the log is already folded into it).
        bool readable = false;
        for (const char* mode : {"?mode=ro", "?immutable=1"}) {
            if (readable || !std::filesystem::is_regular_file(store->dbPath_, ec)) break;
            sqlite3* reader = nullptr;
            std::string uri = "file:" + dbName + mode;
            if (sqlite3_open_v2(uri.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK) {
                int rc = SQLITE_OK;
                readable = QueryText(reader, "PRAGMA quick_check", &rc) == "ok" && rc == SQLITE_OK;
                if (readable) rows = ReadBack(reader, &complete);
            }
            sqlite3_close_v2(reader);
        }
        if (readable && store->OpenInMemory(rows, &reason)) {
            store->saveProblem_ =
                StorageIsFull(dataDir) ? "storage is full" : "the saved data cannot be written";
            Log::Error("Saved data " + dbName + " cannot be written (" + readReason +
                       "); playing on in memory with the " + std::to_string(rows.Size()) +
                       (rows.Size() == 1 ? " key" : " keys") + " it holds, nothing will be saved");
            return store;
        }
        SetError(error, "Cannot open saved data " + dbName + ": " + readReason);
        return nullptr;
    }
    if (result != OpenResult::Ok) {
        SetError(error, "Cannot open saved data " + dbName + ": " + reason);
        return nullptr;
    }
    return store;
}

KeyValueStore::~KeyValueStore() {
    if (PlayerPrefs::Current() == this) PlayerPrefs::Use(nullptr);
    CommitPending();
    {
        std::lock_guard lock(mutex_);
        if (replayNeeded_ && unsaved_.Size() > 0)
            Log::Error("Saved data: " + std::to_string(unsaved_.Size()) + " values could not be saved to " +
                       dbPath_.string());
    }
    CloseDatabase(false);
    if (lockFd_ >= 0) ::close(lockFd_);
}

KeyValueStore::Tables KeyValueStore::ReadBack(sqlite3* db, bool* complete) {
    Tables out;
    *complete = true;
    for (bool app : {false, true}) {
        Rows& rows = app ? out.app : out.prefs;
        const std::string table = app ? "app_prefs" : "prefs";
        auto take = [&](sqlite3_stmt* stmt) {
            Value v;
            v.kind = sqlite3_column_int(stmt, 1);
            switch (sqlite3_column_type(stmt, 2)) {
            case SQLITE_INTEGER:
                v.integer = sqlite3_column_int64(stmt, 2);
                break;
            case SQLITE_FLOAT:
                v.real = sqlite3_column_double(stmt, 2);
                break;
            case SQLITE_NULL:
                v.null = true;
                break;
            default: {
                auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                v.text.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            }
            }
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string k(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            rows[k] = std::move(v);
            return k;
        };
        // Keys in order up to the first page that fails, then from the end back down to it: a bad
        // page in the middle costs only the keys it holds.
        std::optional<std::string> last;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, ("SELECT key, kind, value FROM " + table + " ORDER BY key").c_str(),
                                    -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                last = take(stmt);
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) continue;
        *complete = false;
        stmt = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT key, kind, value FROM " + table + " ORDER BY key DESC").c_str(),
                               -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                if (last && key && std::string_view(key) <= *last) break;
                take(stmt);
            }
        }
        sqlite3_finalize(stmt);
    }
    return out;
}

KeyValueStore::OpenResult KeyValueStore::OpenDatabase(std::string* reason) {
    int rc = sqlite3_open_v2(dbPath_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](const std::string& what, int code) {
        *reason = what + ": " + CommitProblem(db_, code, dbPath_.parent_path());
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail("open", rc);
    sqlite3_extended_result_codes(db_, 1);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *reason = "the file is read-only";
        return OpenResult::Failed;
    }

    // SQLite reads the file only now, so this is where a file that is not a database shows. Nothing
    // is written before the file has passed the checks, so a damaged one is moved aside as it was.
    std::string check = QueryText(db_, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return fail("integrity check", rc);
    if (check != "ok") {
        // SQLite lists every fault on its own line; the log line keeps the first few.
        std::replace(check.begin(), check.end(), '\n', ' ');
        if (check.size() > 160) check = check.substr(0, 160) + "...";
        *reason = "integrity check: " + check;
        return OpenResult::Damaged;
    }
    if (OpenResult owned = CheckOwnership(reason); owned != OpenResult::Ok) return owned;
    if (OpenResult prepared = PrepareTables(reason); prepared != OpenResult::Ok) return prepared;

    std::string mode = QueryText(db_, "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail("journal mode", rc);
    if (mode != "wal") Log::Warning("Saved data " + dbPath_.string() + " runs in journal mode " + mode);
    if (!Exec("PRAGMA synchronous=FULL")) return fail("synchronous", sqlite3_errcode(db_));
    Exec(kJournalSizeLimit);
    return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::CheckOwnership(std::string* reason) {
    // Ours: our mark, or the unmarked first format (exactly our tables at version 1), or a file with
    // no tables at all (new, or left empty). Anything else belongs to some other program.
    int rc = SQLITE_OK;
    int appId = QueryInt(db_, "PRAGMA application_id", &rc);
    if (rc != SQLITE_OK) {
        *reason = std::string("header: ") + sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (appId == kApplicationId) return OpenResult::Ok;
    if (appId != 0) {
        *reason = "application id " + std::to_string(appId);
        return OpenResult::Foreign;
    }
    int rcs[3] = {};
    int version = QueryInt(db_, "PRAGMA user_version", &rcs[0]);
    int ours =
        QueryInt(db_, "SELECT count(*) FROM sqlite_schema WHERE name IN ('prefs', 'app_prefs')", &rcs[1]);
    int all = QueryInt(db_, "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", &rcs[2]);
    for (int r : rcs)
        if (r != SQLITE_OK) rc = r;
    if (rc != SQLITE_OK) {
        *reason = std::string("schema: ") + sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (all == 0 || (version == 1 && ours == all)) return OpenResult::Ok;
    *reason = std::to_string(all) + " tables of another program";
    return OpenResult::Foreign;
}

KeyValueStore::OpenResult KeyValueStore::PrepareTables(std::string* reason) {
    // Tables of the right names but another shape mean some other program's database: the
    // statements do not prepare, and the transaction takes back the tables made meanwhile.
    auto fail = [&](const char* what) {
        int code = sqlite3_extended_errcode(db_);
        *reason = std::string(what) + ": " + CommitProblem(db_, code, dbPath_.parent_path());
        Exec("ROLLBACK");
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (!Exec("BEGIN IMMEDIATE")) return fail("schema");
    if (!Exec(kSchema)) return fail("schema");
    stmts_ = std::make_unique<Statements>();
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } prepared[] = {
        {&stmts_->getPref, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&stmts_->setPref, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)"},
        {&stmts_->getApp, "SELECT kind, value FROM app_prefs WHERE key = ?1"},
        {&stmts_->setApp, "INSERT OR REPLACE INTO app_prefs(key, kind, value) VALUES (?1, ?2, ?3)"},
    };
    for (auto& p : prepared) {
        int rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) {
            *reason = std::string("unexpected tables: ") + sqlite3_errmsg(db_);
            stmts_.reset();
            Exec("ROLLBACK");
            if (IsDamage(rc)) return OpenResult::Damaged;
            return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Foreign : OpenResult::Failed;
        }
    }
    // The mark and the format version; a file of an older version is brought up to date here.
    int rc = SQLITE_OK;
    int version = QueryInt(db_, "PRAGMA user_version", &rc);
    if (rc == SQLITE_OK && version < kSchemaVersion) {
        if (version > 0)
            Log::Info("Saved data " + dbPath_.string() + ": format " + std::to_string(version) +
                      " brought up to " + std::to_string(kSchemaVersion));
        Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    }
    if (!Exec("COMMIT")) {
        OpenResult result = fail("schema");
        stmts_.reset();
        return result;
    }
    return OpenResult::Ok;
}

bool KeyValueStore::OpenInMemory(const Tables& rows, std::string* reason) {
    CloseDatabase(false);
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *reason = "in-memory database";
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    if (PrepareTables(reason) != OpenResult::Ok) return false;
    Restore(rows);
    return true;
}

void KeyValueStore::Restore(const Tables& rows) {
    if (rows.Size() == 0) return;
    std::lock_guard lock(mutex_);
    for (bool app : {false, true})
        for (auto& [key, value] : app ? rows.app : rows.prefs)
            Write(app, key, value);
    CommitLocked();
}

void KeyValueStore::CloseDatabase(bool leaveFilesAlone) {
    stmts_.reset();
    read_ = {};
    if (db_ && leaveFilesAlone) {
        // Closing would checkpoint the log into the database and delete it; a damaged pair is
        // kept exactly as found.
        int on = 1;
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::MoveAside(std::filesystem::path* aside, std::string* reason) {
    std::string base = dbPath_.string() + ".damaged-" + std::to_string(std::time(nullptr));
    std::filesystem::path target = base;
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(dbPath_, target, ec);
    if (ec) {
        *reason = ec.message();
        return false;
    }
    // The log and its index belong to the moved file; left behind they would be replayed into
    // the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = dbPath_.string() + suffix;
        if (!std::filesystem::exists(from)) continue;
        std::filesystem::rename(from, target.string() + suffix, ec);
        if (ec) std::filesystem::remove(from, ec);
    }
    *aside = target;
    return true;
}

bool KeyValueStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void KeyValueStore::ReportError(const char* what, std::string_view key) {
    Log::Error(std::string("Saved data: cannot ") + what + " \"" + std::string(key) + "\" in " +
               dbPath_.string() + ": " + sqlite3_errmsg(db_));
}

const KeyValueStore::Value* KeyValueStore::Unsaved(bool app, std::string_view key) const {
    if (!replayNeeded_) return nullptr;
    const Rows& rows = app ? unsaved_.app : unsaved_.prefs;
    auto it = rows.find(key);
    return it == rows.end() ? nullptr : &it->second;
}

const KeyValueStore::Value* KeyValueStore::Read(bool app, std::string_view key) {
    if (const Value* u = Unsaved(app, key)) return u;
    Rows& known = app ? read_.app : read_.prefs;
    if (auto it = known.find(key); it != known.end())
        return it->second.kind == kAbsent ? nullptr : &it->second;
    Lookup row(app ? stmts_->getApp : stmts_->getPref, key);
    if (row.Failed()) {
        // Not remembered: the next read asks the database again.
        ReportError("read", key);
        return nullptr;
    }
    Value v;
    if (!row.Found()) {
        v.kind = kAbsent;
    } else {
        v.kind = row.Kind();
        if (v.kind == kKindInt) {
            v.integer = sqlite3_column_int(row.Row(), 1);
        } else if (v.kind == kKindFloat) {
            // SQLite turns NaN into NULL on the way in.
            v.null = sqlite3_column_type(row.Row(), 1) == SQLITE_NULL;
            if (!v.null) v.real = sqlite3_column_double(row.Row(), 1);
        } else if (v.kind == kKindText) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.Row(), 1));
            v.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row.Row(), 1)));
        }
    }
    auto it = known.emplace(std::string(key), std::move(v)).first;
    return it->second.kind == kAbsent ? nullptr : &it->second;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* v = Read(false, key);
    return v && v->kind == kKindInt ? static_cast<int>(v->integer) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* v = Read(false, key);
    if (!v || v->kind != kKindFloat) return defaultValue;
    return v->null ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(v->real);
}

bool KeyValueStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return Read(false, key) != nullptr;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = kKindInt;
    v.integer = value;
    Write(false, key, v);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = kKindFloat;
    v.null = std::isnan(value);
    v.real = v.null ? 0.0 : value;
    Write(false, key, v);
}

std::string KeyValueStore::GetAppString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* v = Read(true, key);
    return v && v->kind == kKindText ? v->text : std::string(defaultValue);
}

void KeyValueStore::SetAppString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = kKindText;
    v.text = std::string(value);
    Write(true, key, v);
}

int KeyValueStore::GetAppInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* v = Read(true, key);
    return v && v->kind == kKindInt ? static_cast<int>(v->integer) : defaultValue;
}

void KeyValueStore::SetAppInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = kKindInt;
    v.integer = value;
    Write(true, key, v);
}

bool KeyValueStore::HasAppKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return Read(true, key) != nullptr;
}

void KeyValueStore::Write(bool app, std::string_view key, const Value& value) {
    for (Rows* rows : {app ? &unsaved_.app : &unsaved_.prefs, app ? &read_.app : &read_.prefs}) {
        auto it = rows->find(key);
        if (it == rows->end()) it = rows->emplace(std::string(key), Value{}).first;
        it->second = value;
    }
    if (!RunWrite(app, key, value)) {
        // A failed write may have taken the whole transaction with it; the kept values are the
        // truth until a commit gets them all to disk.
        if (!replayNeeded_) ReportError("write", key);
        replayNeeded_ = true;
    }
}

bool KeyValueStore::RunWrite(bool app, std::string_view key, const Value& value) {
    if (!stmts_) return false;
    // Writes gather in one transaction until the next commit; SQLite tracks whether it is open.
    if (sqlite3_get_autocommit(db_) && !Exec("BEGIN IMMEDIATE")) return false;
    sqlite3_stmt* stmt = app ? stmts_->setApp : stmts_->setPref;
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, value.kind);
    if (value.kind == kKindText) {
        BindText(stmt, 3, value.text);
    } else if (value.null) {
        sqlite3_bind_null(stmt, 3);
    } else if (value.kind == kKindFloat) {
        sqlite3_bind_double(stmt, 3, value.real);
    } else {
        sqlite3_bind_int64(stmt, 3, value.integer);
    }
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

void KeyValueStore::ReportCommitFailure(int code) {
    std::string problem = CommitProblem(db_, code, dbPath_.parent_path());
    if (!commitFailing_) {
        Log::Error("Saved data: cannot commit " + dbPath_.string() + ": " + problem +
                   "; the unsaved progress is kept and saved at the next commit that succeeds");
    }
    commitFailing_ = true;
    if (saveProblem_.empty()) saveProblem_ = problem;
}

void KeyValueStore::CommitLocked() {
    if (!db_) return;
    if (replayNeeded_) {
        // The database lost some writes (a rolled-back transaction): write every kept one again.
        bool ok = true;
        for (bool app : {false, true})
            for (auto& [key, value] : app ? unsaved_.app : unsaved_.prefs)
                if (ok) ok = RunWrite(app, key, value);
        if (!ok) {
            int code = sqlite3_extended_errcode(db_);
            if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
            ReportCommitFailure(code);
            return;
        }
    }
    if (sqlite3_get_autocommit(db_)) {
        unsaved_ = {};
        return;
    }
    if (!Exec("COMMIT")) {
        int code = sqlite3_extended_errcode(db_);
        // SQLite may keep the transaction (then the next commit tries again) or roll it back (then
        // the kept values go in again first).
        if (sqlite3_get_autocommit(db_)) replayNeeded_ = true;
        ReportCommitFailure(code);
        return;
    }
    unsaved_ = {};
    replayNeeded_ = false;
    if (commitFailing_) Log::Info("Saved data: " + dbPath_.string() + " is being saved again");
    commitFailing_ = false;
}

void KeyValueStore::Flush() {
    std::lock_guard lock(mutex_);
    CommitLocked();
}

void KeyValueStore::CommitPending() {
    std::lock_guard lock(mutex_);
    CommitLocked();
}

bool KeyValueStore::HasPendingWrites() {
    std::lock_guard lock(mutex_);
    return db_ && (replayNeeded_ || !sqlite3_get_autocommit(db_));
}

std::string KeyValueStore::TakeSaveProblem() {
    std::lock_guard lock(mutex_);
    if (saveProblem_.empty() || saveProblemTaken_) return {};
    saveProblemTaken_ = true;
    return saveProblem_;
}

} // namespace br

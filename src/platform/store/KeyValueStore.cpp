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
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace br {
namespace {

constexpr const char* kDatabaseName = "prefs.db";
constexpr const char* kLockName = "bladerail.lock";
constexpr int kSchemaVersion = 1;

// Values of the kind column: SQLite's own storage-class numbers, so the file reads naturally.
constexpr int kKindInt = SQLITE_INTEGER;
constexpr int kKindFloat = SQLITE_FLOAT;
constexpr int kKindText = SQLITE_TEXT;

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
    std::string reason;
    OpenResult result = store->OpenDatabase(&reason);
    if (result == OpenResult::Damaged) {
        store->CloseDatabase(true);
        std::filesystem::path aside;
        std::string moveError;
        if (!store->MoveDamagedAside(&aside, &moveError)) {
            SetError(error, "Saved data " + store->dbPath_.string() + " is damaged (" + reason +
                                ") and cannot be moved aside: " + moveError);
            return nullptr;
        }
        Log::Error("Saved data " + store->dbPath_.string() + " is damaged (" + reason + "); moved it to " +
                   aside.string() + " and starting from defaults");
        result = store->OpenDatabase(&reason);
    }
    if (result != OpenResult::Ok) {
        SetError(error, "Cannot open saved data " + store->dbPath_.string() + ": " + reason);
        return nullptr;
    }
    return store;
}

KeyValueStore::~KeyValueStore() {
    if (PlayerPrefs::Current() == this) PlayerPrefs::Use(nullptr);
    CommitPending();
    CloseDatabase(false);
    if (lockFd_ >= 0) ::close(lockFd_);
}

KeyValueStore::OpenResult KeyValueStore::OpenDatabase(std::string* reason) {
    int rc = sqlite3_open_v2(dbPath_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](const std::string& what, int code) {
        *reason =
            what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string(": ") + sqlite3_errstr(code));
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail("open", rc);
    sqlite3_extended_result_codes(db_, 1);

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

    // Tables of the right names but another shape mean some other program's database: the
    // statements do not prepare, and the transaction takes back the tables made meanwhile.
    if (!Exec("BEGIN IMMEDIATE")) return fail("schema", sqlite3_errcode(db_));
    if (!Exec(kSchema)) {
        OpenResult result = fail("schema", sqlite3_errcode(db_));
        Exec("ROLLBACK");
        return result;
    }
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
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) {
            *reason = std::string("unexpected tables: ") + sqlite3_errmsg(db_);
            stmts_.reset();
            Exec("ROLLBACK");
            return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    int version = std::atoi(QueryText(db_, "PRAGMA user_version", &rc).c_str());
    if (rc == SQLITE_OK && version == 0)
        Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    if (!Exec("COMMIT")) return fail("schema", sqlite3_errcode(db_));

    std::string mode = QueryText(db_, "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail("journal mode", rc);
    if (mode != "wal") Log::Warning("Saved data " + dbPath_.string() + " runs in journal mode " + mode);
    if (!Exec("PRAGMA synchronous=FULL")) return fail("synchronous", sqlite3_errcode(db_));
    return OpenResult::Ok;
}

void KeyValueStore::CloseDatabase(bool leaveFilesAlone) {
    stmts_.reset();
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

bool KeyValueStore::MoveDamagedAside(std::filesystem::path* aside, std::string* reason) {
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
    // The log and its index belong to the damaged file; left behind they would be replayed into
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

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    Lookup row(stmts_->getPref, key);
    if (row.Failed()) ReportError("read", key);
    if (!row.Found() || row.Kind() != kKindInt) return defaultValue;
    return sqlite3_column_int(row.Row(), 1);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    Lookup row(stmts_->getPref, key);
    if (row.Failed()) ReportError("read", key);
    if (!row.Found() || row.Kind() != kKindFloat) return defaultValue;
    // SQLite turns NaN into NULL on the way in.
    if (sqlite3_column_type(row.Row(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(row.Row(), 1));
}

bool KeyValueStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    Lookup row(stmts_->getPref, key);
    if (row.Failed()) ReportError("read", key);
    return row.Found();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_int(stmts_->setPref, 3, value);
    Put(stmts_->setPref, key, kKindInt);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    if (std::isnan(value)) {
        sqlite3_bind_null(stmts_->setPref, 3);
    } else {
        sqlite3_bind_double(stmts_->setPref, 3, value);
    }
    Put(stmts_->setPref, key, kKindFloat);
}

std::string KeyValueStore::GetAppString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    Lookup row(stmts_->getApp, key);
    if (row.Failed()) ReportError("read", key);
    if (!row.Found() || row.Kind() != kKindText) return std::string(defaultValue);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.Row(), 1));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row.Row(), 1)));
}

void KeyValueStore::SetAppString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    BindText(stmts_->setApp, 3, value);
    Put(stmts_->setApp, key, kKindText);
}

int KeyValueStore::GetAppInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    Lookup row(stmts_->getApp, key);
    if (row.Failed()) ReportError("read", key);
    if (!row.Found() || row.Kind() != kKindInt) return defaultValue;
    return sqlite3_column_int(row.Row(), 1);
}

void KeyValueStore::SetAppInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_int(stmts_->setApp, 3, value);
    Put(stmts_->setApp, key, kKindInt);
}

bool KeyValueStore::HasAppKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    Lookup row(stmts_->getApp, key);
    if (row.Failed()) ReportError("read", key);
    return row.Found();
}

void KeyValueStore::Put(sqlite3_stmt* stmt, std::string_view key, int kind) {
    // Writes gather in one transaction until the next commit; SQLite tracks whether it is open.
    if (sqlite3_get_autocommit(db_) && !Exec("BEGIN IMMEDIATE")) ReportError("start a write of", key);
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, kind);
    if (sqlite3_step(stmt) != SQLITE_DONE) ReportError("write", key);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void KeyValueStore::CommitLocked() {
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    if (!Exec("COMMIT")) {
        // When SQLite keeps the transaction open (disk full, say), the writes stay visible and the
        // next commit tries again.
        Log::Error("Saved data: cannot commit " + dbPath_.string() + ": " + sqlite3_errmsg(db_));
    }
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
    return db_ && !sqlite3_get_autocommit(db_);
}

} // namespace br

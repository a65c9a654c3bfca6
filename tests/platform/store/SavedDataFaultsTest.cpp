// What the store does when the storage under it fails, or the file it finds is damaged or not ours.
#include "FaultyStorage.h"
#include "StoreFixture.h"

#include <fstream>
#include <sqlite3.h>

#include "platform/engine/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace br::test {
namespace {

// Binary mode keeps the bytes exact, so two reads can be compared to prove that a file was not
// touched. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening this way truncates what was there. The stream is a temporary that closes at the end of
// the statement, so the bytes are in the file before the caller goes on to open it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists one path for each database moved aside. SQLite's "-wal" and "-shm" companions may travel
// with it under the same prefix, and are skipped so that the size of the list is a number of
// databases.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(entry.path());
    }
    return out;
}

// Unlike log.Contains, this tells one matching line from several, which the test of a failing
// spell needs. Both the level and the text must match.
int CountLines(const LogCapture& log, LogLevel level, std::string_view text) {
    int n = 0;
    for (auto& line : log.Lines())
        n += line.level == level && line.text.find(text) != std::string::npos;
    return n;
}

// Runs one statement on a database file of its own; returns the first column of the first row.
std::string Query(const std::filesystem::path& file, const std::string& sql) {
    // The statement runs on a connection of its own, so it sees what is in the file and not what a
    // store holds in memory. A failed open, a failed statement, no row or a NULL first column give
    // an empty string.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and goes away with it, so it is copied into `out`
            // before the finalize below.
            if (auto* p = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(p);
        }
        // Finalizing comes before closing because sqlite3_close refuses a connection that still
        // has statements. A null statement, left by a failed prepare, is accepted here.
        sqlite3_finalize(stmt);
    }
    // This stands outside the success branch because SQLite usually hands back a handle even when
    // the open fails, and that handle must be released too.
    sqlite3_close(db);
    return out;
}

// The progress a player cares about.
void WriteProgress(KeyValueStore& store) {
    store.SetInt("level", 7);
    store.SetInt("cash", 1234);
    store.SetInt("knifeStatus3", 1);
    store.SetInt("knifeStatus5", 1);
    store.SetInt("currentknife", 5);
}

void ExpectProgress(KeyValueStore& store) {
    EXPECT_EQ(store.GetInt("level"), 7);
    // The fallback of 50 differs from the saved 1234, so a lost key fails here instead of passing
    // for a saved one.
    EXPECT_EQ(store.GetInt("cash", 50), 1234);
    EXPECT_EQ(store.GetInt("knifeStatus3"), 1);
    EXPECT_EQ(store.GetInt("knifeStatus5"), 1);
    EXPECT_EQ(store.GetInt("currentknife"), 5);
}

TEST(SavedDataFullStorage, NothingWrittenIsLostWhileCommitsFailAndItIsSavedOnceThereIsRoom) {
    FaultyStorage storage;
    TempDir dir;
    LogCapture log;
    auto store = OpenStore(dir.path());
    // Level 3 is committed while storage still works. It is the value the file must go on showing
    // during the failure.
    store->SetInt("level", 3);
    store->Flush();

    storage.full = true;
    store->SetInt("level", 4);
    store->SetInt("cash", 900);
    store->SetAppString("IABTCF_TCString", "abc");
    // The first of two commits that fail, the second being CommitPending below. Two are needed to
    // show that the error is logged once for the spell and not once for each attempt.
    store->Flush();
    store->SetFloat("FillPer", 2.5f);
    store->CommitPending();
    EXPECT_EQ(store->GetInt("level"), 4) << "a failed commit takes nothing back from the running game";
    EXPECT_EQ(store->GetInt("cash", 50), 900);
    EXPECT_EQ(store->GetFloat("FillPer"), 2.5f);
    EXPECT_EQ(store->GetAppString("IABTCF_TCString"), "abc");
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(CommittedInt(dir.path(), "level"), 3);
    EXPECT_EQ(CountLines(log, LogLevel::Error, "storage is full"), 1)
        << "one line for the whole failing spell";
    EXPECT_EQ(store->TakeSaveProblem(), "storage is full");
    EXPECT_EQ(store->TakeSaveProblem(), "") << "the player is told once";

    storage.full = false;
    store->SetInt("currentknife", 2);
    // One successful flush must carry the writes of the failed commits as well as the new one:
    // level 4 and cash 900 were set while storage was full.
    store->Flush();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(CommittedInt(dir.path(), "level"), 4);
    EXPECT_EQ(CommittedInt(dir.path(), "cash"), 900);
    EXPECT_EQ(CommittedInt(dir.path(), "currentknife"), 2);
    // The old store goes first, so the float and the app string checked below can come only from
    // the file and not from its memory.
    store.reset();
    store = OpenStore(dir.path());
    EXPECT_EQ(store->GetFloat("FillPer"), 2.5f);
    EXPECT_EQ(store->GetAppString("IABTCF_TCString"), "abc");
}

TEST(SavedDataFullStorage, AReadOnlyFileAtStartPlaysOnInMemoryWithItsValues) {
    FaultyStorage storage;
    TempDir dir;
    {
        auto store = OpenStore(dir.path());
        WriteProgress(*store);
    }
    // Taken after the inner scope has closed the store, so that the bytes include anything written
    // at closing.
    std::string before = ReadFile(dir.path() / "prefs.db");

    storage.readOnly = true;
    LogCapture log;
    std::string error;
    // Open is called directly here to get the error text, which the assertion prints if the start
    // is refused.
    auto store = KeyValueStore::Open(dir.path(), &error);
    ASSERT_TRUE(store) << "a file that reads but cannot be written does not block the start: " << error;
    ExpectProgress(*store);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be written"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
    EXPECT_FALSE(store->TakeSaveProblem().empty());
    store->SetInt("cash", 2000);
    store->Flush();
    EXPECT_EQ(store->GetInt("cash"), 2000) << "the game goes on writing, in memory";
    // Closing comes before the comparison, so a write made on the way out would also show up as a
    // change to the file.
    store.reset();
    EXPECT_EQ(ReadFile(dir.path() / "prefs.db"), before) << "the file is left as it was";
    EXPECT_TRUE(MovedAside(dir.path()).empty());
}

struct Readable {
    const char* name;
    // Tells the recovery test which table to search for filler keys: HasAppKey when true, HasKey
    // when false.
    bool fillerInApp;
    // Writes the progress and filler, then damages the file so that the progress rows still read.
    void (*make)(const std::filesystem::path& dir);
};

// Leaf pages of a table, from SQLite's page statistics.
std::vector<int> LeafPages(const std::filesystem::path& file, const std::string& table) {
    std::vector<int> pages;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Ordering by path walks the leaves in key order, so an index into the result is a position
    // among the sorted keys: the first entry holds the lowest keys. If SQLite was built without
    // dbstat the prepare fails, the list stays empty and the callers' size assertions report it.
    std::string sql =
        "SELECT pageno FROM dbstat WHERE name = '" + table + "' AND pagetype = 'leaf' ORDER BY path";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            pages.push_back(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return pages;
}

void Scribble(const std::filesystem::path& file, int page) {
    std::string bytes = ReadFile(file);
    // SQLite numbers pages from 1, so with 4096-byte pages page 3 is bytes 8192 to 12287. Each
    // page starts at a multiple of 256, which makes its first byte 0 after the cast, and no b-tree
    // page has type 0, so the page cannot be taken for a valid one.
    for (size_t i = (page - 1) * 4096u; i < page * 4096u && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13);
    WriteFile(file, bytes);
}

void WriteWithFiller(const std::filesystem::path& dir, bool fillApp) {
    // The store is local and closes on return, so callers can inspect and damage the file without
    // a connection open on it.
    auto store = OpenStore(dir);
    WriteProgress(*store);
    // Filler keys sort after the progress keys ("z..."), so a damaged page of filler leaves them.
    for (int i = 0; i < 400; ++i) {
        std::string key = IndexedKey("zz filler key that takes room ", i);
        if (fillApp) {
            store->SetAppString(key, "some text value");
        } else {
            store->SetInt(key, i);
        }
    }
}

const Readable kReadable[] = {
    {"another table's page damaged", true,
     [](const std::filesystem::path& dir) {
         WriteWithFiller(dir, true);
         auto pages = LeafPages(dir / "prefs.db", "app_prefs");
         // ASSERT_GT returns from the enclosing function, which has to be void for that; hence the
         // signature of `make`.
         ASSERT_GT(pages.size(), 2u);
         Scribble(dir / "prefs.db", pages[1]);
     }},
    {"a page of filler in the middle damaged", false,
     [](const std::filesystem::path& dir) {
         WriteWithFiller(dir, false);
         auto pages = LeafPages(dir / "prefs.db", "prefs");
         ASSERT_GT(pages.size(), 3u);
         // The guard demands at least four leaves, so the index is 2 or more, as in 4 / 2 = 2.
         // That keeps clear of the first leaf, where the progress keys sort, and leaves filler on
         // both sides.
         Scribble(dir / "prefs.db", pages[pages.size() / 2]);
     }},
};

TEST(SavedDataRecovery, ADamagedFileGivesBackEveryKeyThatStillReads) {
    for (const Readable& damage : kReadable) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        damage.make(dir.path());
        LogCapture log;
        auto store = OpenStore(dir.path());
        ASSERT_TRUE(store);
        ASSERT_EQ(MovedAside(dir.path()).size(), 1u) << "the damaged file is still moved aside";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "keys that could still be read"));
        ExpectProgress(*store);
        int filler = 0;
        for (int i = 0; i < 400; ++i) {
            std::string key = IndexedKey("zz filler key that takes room ", i);
            filler += damage.fillerInApp ? store->HasAppKey(key) : store->HasKey(key);
        }
        // Together the two bounds accept a loss of 1 to 99 filler keys out of 400.
        EXPECT_GT(filler, 300) << "keys on both sides of the bad page come back";
        EXPECT_LT(filler, 400) << "the bad page's keys are gone";
        store.reset();
        store = OpenStore(dir.path());
        ExpectProgress(*store); // the kept keys were saved into the fresh file
    }
}

TEST(SavedDataOwnership, AnotherProgramsDatabaseIsMovedAsideUntouched) {
    const struct {
        const char* name;
        const char* sql;
    } foreign[] = {
        {"tables of its own",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1,'x')"},
        {"another program's mark",
         "PRAGMA application_id=1234; CREATE TABLE prefs(key TEXT, kind INT, value)"},
    };
    for (auto& f : foreign) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() / "prefs.db").c_str(), &db);
        // The second case has a table called prefs but another application_id, so the table name
        // alone must not make a file ours.
        sqlite3_exec(db, f.sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::string original = ReadFile(dir.path() / "prefs.db");

        LogCapture log;
        auto store = OpenStore(dir.path());
        ASSERT_TRUE(store);
        auto aside = MovedAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Byte equality means that ownership has to be decided before anything is written, even a
        // table or a mark.
        EXPECT_EQ(ReadFile(aside[0]), original) << "nothing of ours was added to it";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not Bladerail's saved data"));
        store->SetInt("cash", 70);
        EXPECT_EQ(store->GetInt("cash"), 70);
    }
}

TEST(SavedDataOwnership, OurFirstUnmarkedFormatIsKeptAndMarked) {
    TempDir dir;
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() / "prefs.db").c_str(), &db);
        // Builds the old layout by hand, with user_version 1 and no application_id, which SQLite
        // then reports as 0. It must be told apart from the marked foreign file in the test above.
        sqlite3_exec(
            db,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "CREATE TABLE app_prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
            "ROWID;"
            "INSERT INTO prefs VALUES('level', 1, 9); PRAGMA user_version=1;",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto store = OpenStore(dir.path());
    EXPECT_EQ(store->GetInt("level"), 9);
    EXPECT_TRUE(MovedAside(dir.path()).empty());
    store.reset();
    EXPECT_EQ(Query(dir.path() / "prefs.db", "PRAGMA user_version"), "2");
    EXPECT_EQ(Query(dir.path() / "prefs.db", "PRAGMA application_id"), std::to_string(0x426c6164));
}

TEST(SavedDataRecovery, AZeroLengthFileStartsFromDefaultsWithALine) {
    TempDir dir;
    // SQLite itself accepts an empty file as a new database and reports no error, so the warning
    // has to come from the store's own check.
    WriteFile(dir.path() / "prefs.db", "");
    LogCapture log;
    auto store = OpenStore(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is empty"));
    EXPECT_EQ(store->GetInt("cash", 50), 50);
}

} // namespace
} // namespace br::test

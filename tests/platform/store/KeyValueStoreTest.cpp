/*
 * Exercises the key-value store on real folders: what a key holds, when writes reach the disk, and
 * what opening does with a damaged, locked or unusable folder. Most of it runs against a store
 * from the fixture, reopening it to force values through the file. The crash and lock tests fork a
 * second process, because a kill and a foreign lock cannot be shown within one. One store at a
 * time may hold a folder, so a store is closed before its folder is opened again. The last tests
 * cover the default data folder and the PlayerPrefs slot, both process-wide state that is saved
 * and put back.
 */
#include "StoreFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/store/AppPreferences.h"
#include "platform/store/DataDir.h"
#include "platform/store/PlayerPrefs.h"

namespace br::test {
namespace {

using KeyValueStoreTest = StoreTest;

// Binary mode keeps the bytes exact for later comparison. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file's old content is replaced. The temporary stream closes at the end of the statement, so
// the bytes are written out before the caller goes on.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files in dir whose name starts with prefix.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    // The iterator's order is unspecified, so callers must not rely on the first entry.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
    return out;
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneValueOfOneKind) {
    EXPECT_FALSE(store->HasKey("a"));
    // The caller's default comes back for an absent key, and 0 when none is given; reading does
    // not create the key.
    EXPECT_EQ(store->GetInt("a", 7), 7);
    EXPECT_EQ(store->GetInt("a"), 0);

    store->SetInt("a", 5);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 7), 5);
    EXPECT_EQ(store->GetFloat("a", 2.5f), 2.5f) << "an int read as a float gives the default";

    store->SetFloat("a", 1.5f);
    EXPECT_EQ(store->GetFloat("a"), 1.5f);
    EXPECT_EQ(store->GetInt("a", 7), 7) << "the float replaced the int";

    // Keys differ by case, so "cash" and "Cash" are two entries and "CASH" is absent.
    store->SetInt("cash", 1);
    store->SetInt("Cash", 2);
    EXPECT_EQ(store->GetInt("cash"), 1);
    EXPECT_EQ(store->GetInt("Cash"), 2);
    EXPECT_FALSE(store->HasKey("CASH"));
}

TEST_F(KeyValueStoreTest, ValuesAndKeysRoundTripThroughARestart) {
    // The extremes guard against narrowing on the way to the file, and the empty, quoted and
    // non-ASCII keys against key text being altered or pasted into a statement.
    const std::pair<std::string, int> ints[] = {{"min", std::numeric_limits<int>::min()},
                                                {"max", std::numeric_limits<int>::max()},
                                                {"neg", -1},
                                                {"", 42},
                                                {"key with spaces and 'quotes'", 3},
                                                {"ключ", 4}};
    const std::pair<std::string, float> floats[] = {{"tenth", 0.1f},
                                                    {"negzero", -0.0f},
                                                    {"denormal", std::numeric_limits<float>::denorm_min()},
                                                    {"big", std::numeric_limits<float>::max()},
                                                    {"inf", -std::numeric_limits<float>::infinity()}};
    for (auto& [key, value] : ints)
        store->SetInt(key, value);
    for (auto& [key, value] : floats)
        store->SetFloat(key, value);
    // NaN stands apart from the table because only its being NaN is checked after the restart, not
    // its exact bits.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    Reopen();
    for (auto& [key, value] : ints)
        EXPECT_EQ(store->GetInt(key, 99), value) << key;
    // Bits are compared because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
    // comparison.
    for (auto& [key, value] : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(key, 99.0f)), std::bit_cast<uint32_t>(value))
            << key;
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
}

TEST_F(KeyValueStoreTest, ApplicationPreferencesAreAKeySpaceOfTheirOwn) {
    store->SetAppString("IABTCF_TCString", "CPzHq4APzHq4AAKAsAENDXCsAP_AAH_AAAqIJ");
    store->SetAppInt("IABTCF_gdprApplies", 1);
    store->SetInt("shared", 5);

    Reopen();
    EXPECT_EQ(store->GetAppString("IABTCF_TCString"), "CPzHq4APzHq4AAKAsAENDXCsAP_AAH_AAAqIJ");
    EXPECT_EQ(store->GetAppInt("IABTCF_gdprApplies", -1), 1);
    EXPECT_EQ(store->GetAppInt("IABTCF_TCString", -1), -1) << "text read as an int gives the default";
    EXPECT_EQ(store->GetAppString("IABTCF_gdprApplies", "none"), "none");
    EXPECT_TRUE(store->HasAppKey("IABTCF_gdprApplies"));
    EXPECT_FALSE(store->HasKey("IABTCF_gdprApplies"));
    EXPECT_FALSE(store->HasAppKey("shared"));

    // The static interface reads what was written through the fixture's store, so both work on the
    // same data.
    EXPECT_EQ(AppPreferences::GetString("IABTCF_TCString").size(), 37u);
    AppPreferences::SetInt("IABTCF_PurposeOne", 0);
    EXPECT_TRUE(AppPreferences::Has("IABTCF_PurposeOne"));
}

// Reads are remembered in memory: each one must still follow every write before and after a
// commit, in both key spaces, and a store opened later must see the file as it is then (another
// program's edit between two runs included).
TEST_F(KeyValueStoreTest, RememberedReadsFollowEveryWriteAndEveryReopen) {
    // Reading the absent keys first gives the memory a chance to hold "not there", which the first
    // writes must then overturn.
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetAppString("t", "none"), "none");
    struct Step {
        const char* what;
        void (*write)(KeyValueStore&);
        int wantInt;
        float wantFloat;
        const char* wantText;
    };
    // The steps build on each other: each starts from what the one before left. A wanted -1 or
    // "none" is the default passed to the read, meaning the key is absent or holds another kind.
    // Both keys are read after each step, so the steps on "t" must leave "k" at 5.
    const Step steps[] = {
        {"int over an absent key", [](KeyValueStore& s) { s.SetInt("k", 3); }, 3, -1, "none"},
        {"int over int", [](KeyValueStore& s) { s.SetInt("k", 4); }, 4, -1, "none"},
        {"float over int", [](KeyValueStore& s) { s.SetFloat("k", 0.5f); }, -1, 0.5f, "none"},
        {"committed, then int over float", [](KeyValueStore& s) { s.Flush(), s.SetInt("k", 5); }, 5, -1,
         "none"},
        {"text over an absent app key", [](KeyValueStore& s) { s.SetAppString("t", "x"); }, 5, -1, "x"},
        {"app int over text", [](KeyValueStore& s) { s.SetAppInt("t", 9); }, 5, -1, "none"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write(*store);
        for (int pass = 0; pass < 2; ++pass) { // the second read comes from memory
            EXPECT_EQ(store->GetInt("k", -1), step.wantInt);
            EXPECT_EQ(store->GetFloat("k", -1), step.wantFloat);
            EXPECT_EQ(store->GetAppString("t", "none"), step.wantText);
        }
    }
    EXPECT_EQ(store->GetAppInt("t"), 9);
    // The comma runs the write before the read, so this read follows a fresh write and the next
    // one repeats it.
    EXPECT_TRUE(std::isnan((store->SetFloat("nan", NAN), store->GetFloat("nan"))));
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));

    // The store has to be closed before the file is edited from outside: closing commits the
    // waiting writes and ends the transaction that would stand in the way of the UPDATE.
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &db), SQLITE_OK);
    // "k" holds 5 from the steps above, so reading 6 after the reopening can only come from the
    // file.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 6 WHERE key = 'k'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Reopen();
    EXPECT_EQ(store->GetInt("k"), 6);
    EXPECT_EQ(store->GetAppInt("t"), 9);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
}

// Writes wait in one transaction for the next commit: Flush, a pause, or closing the store.
TEST_F(KeyValueStoreTest, WritesReachDiskAtFlushPauseOrClose) {
    store->SetInt("flushed", 1);
    EXPECT_TRUE(store->HasPendingWrites());
    // The value is looked up in the file as committed, not through the store, so a waiting write
    // gives nullopt.
    EXPECT_EQ(CommittedInt(dir.path(), "flushed"), std::nullopt);
    store->Flush();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(CommittedInt(dir.path(), "flushed"), 1);

    store->SetInt("paused", 2);
    // Stands for the commit made at a pause; it makes the waiting write visible in the file just
    // as Flush does.
    store->CommitPending();
    EXPECT_EQ(CommittedInt(dir.path(), "paused"), 2);

    store->SetInt("closed", 3);
    store.reset();
    EXPECT_EQ(CommittedInt(dir.path(), "closed"), 3);
}

// A process killed outright keeps what it committed, whether by Flush or by the pause commit.
TEST(KeyValueStoreCrash, CommittedWritesSurviveAKilledProcess) {
    TempDir dir;
    // The pipe tells the parent when the child's writes are done, so the kill cannot come too
    // early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit, which skips destructors and exit handlers. A normal
    // return would run the rest of the tests twice and remove the folder the parent still needs.
    if (child == 0) {
        close(ready[0]);
        auto store = KeyValueStore::Open(dir.path(), nullptr);
        if (!store) _exit(2);
        store->SetInt("flushed", 1);
        store->Flush();
        store->SetFloat("paused", 2.5f);
        store->CommitPending();
        store->SetInt("unflushed", 3);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        // Waiting here keeps the store open until the kill; closing it would commit and hide what
        // the test is about.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer died before it was ready";
    close(ready[0]);
    // SIGKILL cannot be caught, so nothing in the child gets to commit or clean up.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it has ended, and its lock with it, before the folder is
    // opened again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = OpenStore(dir.path());
    ASSERT_TRUE(store) << "the dead process's lock is gone with it";
    EXPECT_EQ(store->GetInt("flushed"), 1);
    EXPECT_EQ(store->GetFloat("paused"), 2.5f);
}

// One way to spoil prefs.db. The harm is a plain function pointer, so its lambda cannot capture
// and gets all it needs from the folder.
struct Damage {
    const char* name;
    void (*harm)(const std::filesystem::path& dir);
};

// A database large enough to have pages beyond the schema page.
void WriteManyKeys(const std::filesystem::path& dir) {
    // The store closes at the end of the function, which commits the 400 keys and frees the folder
    // for the damage that follows.
    auto store = OpenStore(dir);
    for (int i = 0; i < 400; ++i)
        store->SetInt(IndexedKey("a fairly long key to fill pages ", i), i);
}

const Damage kDamages[] = {
    {"garbage bytes with a stray log",
     [](const std::filesystem::path& dir) {
         // These bytes lack the SQLite header, so the file cannot be read as a database at all.
         WriteFile(dir / "prefs.db", std::string(3000, '\x5a') + "not a database");
         WriteFile(dir / "prefs.db-wal", std::string(500, '\x13'));
     }},
    {"a table page overwritten",
     [](const std::filesystem::path& dir) {
         WriteManyKeys(dir);
         std::string bytes = ReadFile(dir / "prefs.db");
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Only bytes 4096 to 12287 are overwritten. The first 4096, with the file header and the
         // start of the schema, stay intact, so the damage lies in later pages and not in the
         // header.
         for (size_t i = 4096; i < 3 * 4096; ++i)
             bytes[i] = static_cast<char>(i * 7);
         WriteFile(dir / "prefs.db", bytes);
     }},
    {"another program's database",
     [](const std::filesystem::path& dir) {
         sqlite3* db = nullptr;
         sqlite3_open((dir / "prefs.db").c_str(), &db);
         // The file is a sound database whose prefs table has other columns, so the store has to
         // judge the table's shape and not just whether SQLite can open it.
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST(KeyValueStoreRecovery, DamagedDatabaseIsMovedAsideAndTheGameStartsFromDefaults) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        damage.harm(dir.path());
        // Taken before the store opens, since opening moves the file; the moved copy must match it
        // byte for byte.
        std::string original = ReadFile(dir.path() / "prefs.db");

        LogCapture log;
        auto store = OpenStore(dir.path());
        ASSERT_TRUE(store);
        auto aside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
        ASSERT_FALSE(aside.empty());
        // The prefix also matches a log moved along with the database. A name sorts before the
        // same name with "-wal" added, so the smallest entry is the database itself.
        std::filesystem::path moved = *std::min_element(aside.begin(), aside.end());
        EXPECT_TRUE(log.Contains(LogLevel::Error, (dir.path() / "prefs.db").string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to " + moved.string()));
        EXPECT_EQ(ReadFile(moved), original);
        if (std::string(damage.name).find("stray log") != std::string::npos) {
            EXPECT_TRUE(std::filesystem::exists(moved.string() + "-wal")) << "the log goes with its database";
        }

        // For the overwritten page this key did exist before, so its absence shows that nothing is
        // carried over from the damaged file.
        EXPECT_FALSE(store->HasKey(IndexedKey("a fairly long key to fill pages ", 5)));
        EXPECT_EQ(store->GetInt("cash", 50), 50);
        store->SetInt("cash", 70);
        // Closing first is needed: the assignment below opens the new store before it would
        // destroy the old one, and the folder would still be locked.
        store.reset();
        store = OpenStore(dir.path());
        EXPECT_EQ(store->GetInt("cash", 50), 70) << "the fresh database works";
    }
}

TEST(KeyValueStoreLock, ASecondUserOfTheDataFolderIsRefused) {
    TempDir dir;
    auto first = OpenStore(dir.path());
    ASSERT_TRUE(first);

    std::string error;
    // The lock also holds within one process: a second store on the same folder gets null, and the
    // message names the folder and the process holding it.
    EXPECT_EQ(KeyValueStore::Open(dir.path(), &error), nullptr);
    EXPECT_NE(error.find("Another Bladerail"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(getpid())), std::string::npos) << error;

    // Another process: its exit status tells whether it was refused with the message.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string childError;
        auto store = KeyValueStore::Open(dir.path(), &childError);
        // The result crosses the process border as an exit code. _exit also skips the destructors,
        // so the child does not close its copy of the parent's store or remove the folder.
        _exit(store ? 1 : childError.find("already using the data folder") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened a second time, 2: refused without the message";

    first.reset();
    EXPECT_TRUE(OpenStore(dir.path())) << "closing releases the folder";
}

TEST(KeyValueStoreOpen, CreatesTheFolderOrSaysWhyItCannot) {
    TempDir dir;
    // Missing parent folders are created too, and the temporary store closes again at the end of
    // the statement.
    EXPECT_TRUE(OpenStore(dir.path() / "nested" / "data"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "nested" / "data" / "prefs.db"));

    // A plain file where the folder should be cannot be turned into one, so opening fails and the
    // error names it.
    WriteFile(dir.path() / "a file", "x");
    std::string error;
    EXPECT_EQ(KeyValueStore::Open(dir.path() / "a file", &error), nullptr);
    EXPECT_NE(error.find("a file"), std::string::npos) << error;

    // A directory in the place of the database file is refused, unlike damaged content, which is
    // moved aside.
    std::filesystem::create_directories(dir.path() / "dbdir" / "prefs.db");
    EXPECT_EQ(KeyValueStore::Open(dir.path() / "dbdir", &error), nullptr);
    EXPECT_NE(error.find("prefs.db"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "dbdir" / "prefs.db")) << "not damage: left alone";
}

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg", "/home/p", "/xdg/bladerail"},
        {nullptr, "/home/p", "/home/p/.local/share/bladerail"},
        {"relative/ignored", "/home/p", "/home/p/.local/share/bladerail"},
        {"", "/home/p", "/home/p/.local/share/bladerail"},
    };
    // The value is copied because the pointer from getenv may no longer hold after a later setenv.
    // An unset variable is kept apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", std::string(c.home));
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST(PlayerPrefsSlot, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithOneWarning) {
    // Use returns the store that was in the slot, which is kept so that later tests find it again.
    KeyValueStore* previous = PlayerPrefs::Use(nullptr);
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("level", 3), 3);
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::SetFloat("FillPer", 1.0f);
    AppPreferences::SetString("IABTCF_TCString", "x");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("level", 3), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(AppPreferences::GetString("IABTCF_TCString", "d"), "d");
    // Three dropped writes and a Save leave one line in the log, and it names "level", the first
    // key written.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("\"level\""), std::string::npos) << log.Lines()[0].text;

    {
        // The folder is declared before the store, so on leaving the block the store closes first
        // and the folder is removed after it.
        TempDir dir;
        auto store = OpenStore(dir.path());
        PlayerPrefs::Use(store.get());
        PlayerPrefs::SetInt("level", 5);
        EXPECT_EQ(store->GetInt("level"), 5);
    }
    EXPECT_EQ(PlayerPrefs::Current(), nullptr) << "a destroyed store leaves the slot";
    PlayerPrefs::Use(previous);
}

} // namespace
} // namespace br::test

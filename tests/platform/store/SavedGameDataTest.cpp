/*
 * Checks the values the game saves through PrefManager and UserData against the keys they must use
 * in the store. Two tables, one of doll parts and one of properties, drive loops that write by one
 * route and read by the other, so a wrong key shows up even when a class agrees with itself. The
 * fixture's `store` and the PlayerPrefs calls act on the same data, which lets a test prepare a
 * value on one side and see it on the other. The last test also compares memory with what is
 * committed, to pin down which writes flush by themselves.
 */
#include "StoreFixture.h"

#include <functional>

#include "core/GameManager.h"
#include "core/PrefManager.h"
#include "core/UserData.h"
#include "platform/store/PlayerPrefs.h"

namespace br::test {
namespace {

using SavedGameDataTest = StoreTest;

// The doll parts with their operations and the prefix their keys must use.
struct DollPart {
    const char* prefix;
    void (*save)(int dollId, int index);
    int (*get)(int dollId);
};

// The prefixes are part of the saved format, odd spellings included. Correcting one, such as
// "DollCheeck_", would leave the values already saved under it unread.
const DollPart kDollParts[] = {
    {"DollCheeck_", UserData::SaveCheekIndex, UserData::GetCheekIndex},
    {"DollEye_", UserData::SaveEyeIndex, UserData::GetEyeIndex},
    {"DollEyeBrow_", UserData::SaveEyeBrowIndex, UserData::GetEyeBrowIndex},
    {"DollMouth_", UserData::SaveMouthIndex, UserData::GetMouthIndex},
    {"DollHair_", UserData::SaveHairIndex, UserData::GetHairIndex},
    {"DollShirt_", UserData::SaveShirtIndex, UserData::GetShirtIndex},
    {"DollTrouser_", UserData::SaveTrouserIndex, UserData::GetTrouserIndex},
    {"DollSocks_", UserData::SaveSocksIndex, UserData::GetSocksIndex},
    {"DollShoes_", UserData::SaveShoesIndex, UserData::GetShoesIndex},
    {"DollHead_", UserData::SaveHeadIndex, UserData::GetHeadIndex},
    {"DollEar_", UserData::SaveEarIndex, UserData::GetEarIndex},
    {"DollNeck_", UserData::SaveNeckIndex, UserData::GetNeckIndex},
    {"DollTatoo_", UserData::SaveTatooIndex, UserData::GetTatooIndex},
    {"DollPortable_", UserData::SavePortableIndex, UserData::GetPortableIndex},
};

// The switch-like properties with their keys and fresh-install values.
struct Property {
    const char* name;
    // A reference to the live property, not a copy. Assigning through it works although it is
    // const, because the assignment writes to the store under the property's key.
    const IntPref& pref;
    const char* key;
    int defaultValue;
};

const Property kProperties[] = {
    {"_isSound", UserData::_isSound, "is_Sound", 1},
    {"_isMusic", UserData::_isMusic, "is_Music", 1},
    {"_isVibration", UserData::_isVibration, "is_Vibration", 1},
    {"_currentDollId", UserData::_currentDollId, "doll_id", 0},
    {"_unlockDollId", UserData::_unlockDollId, "UNLOCK_DOLL_ID", 1},
    {"_newDollUnlocked", UserData::_newDollUnlocked, "DollUnlocked", 0},
};

TEST_F(SavedGameDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(PrefManager::GetLevel(), 0);
    EXPECT_EQ(PrefManager::GetCash(), 50);
    for (const Property& p : kProperties)
        EXPECT_EQ(p.pref, p.defaultValue) << p.name;
    for (const DollPart& part : kDollParts)
        EXPECT_EQ(part.get(0), -1) << part.prefix;
}

TEST_F(SavedGameDataTest, LevelAndCashArithmetic) {
    for (int i = 0; i < 3; ++i)
        PrefManager::IncreaseLevel();
    EXPECT_EQ(PrefManager::GetLevel(), 3);

    PrefManager::AddCash(100);
    EXPECT_EQ(PrefManager::GetCash(), 150);
    // From the default 50, adding 100 gives 150, and taking 200 away gives -50.
    PrefManager::SetCash(PrefManager::GetCash() - 200);
    EXPECT_EQ(PrefManager::GetCash(), -50) << "no clamping";

    // A level manager in the slot is asked to refresh; a destroyed one is skipped.
    {
        GameManager manager;
        GameManager::Instance = &manager;
        PrefManager::AddCash(10);
    }
    // The manager's scope has ended and Instance was not cleared, so this call meets the destroyed
    // manager. The two additions of 10 bring -50 to -30.
    PrefManager::AddCash(10);
    EXPECT_EQ(PrefManager::GetCash(), -30);
    // Instance is static and outlives this test, so it is cleared for the tests that follow.
    GameManager::Instance = nullptr;
}

TEST_F(SavedGameDataTest, TheWalletAndTheAdvertCounterAreDifferentKeys) {
    PrefManager::AddCash(100);
    // Keys are case sensitive: "Cash" starts from 0 and reaches 25, while "cash" keeps its 150.
    PlayerPrefs::SetInt("Cash", PlayerPrefs::GetInt("Cash") + 25);
    EXPECT_EQ(PrefManager::GetCash(), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 25);
}

TEST_F(SavedGameDataTest, DollPartsAreKeptPerPartAndPerDoll) {
    UserData::SaveCheekIndex(7, 4);
    // The fallback of -5 is neither the getter's -1 nor a saved index, so a missing key cannot
    // pass for a value.
    EXPECT_EQ(PlayerPrefs::GetInt("DollCheeck_7", -5), 4);
    EXPECT_EQ(UserData::GetCheekIndex(7), 4);
    // Doll 17 ends in the digit of doll 7, so this fails if the id is cut short or matched
    // loosely.
    EXPECT_EQ(UserData::GetCheekIndex(17), -1);

    // Each part saves a different number, so two parts sharing a key would overwrite one another
    // and fail the second loop. Reading doll 1 after saving doll 12 does the same for ids that
    // begin alike.
    for (int i = 0; i < std::ssize(kDollParts); ++i)
        kDollParts[i].save(12, i);
    for (int i = 0; i < std::ssize(kDollParts); ++i) {
        EXPECT_EQ(kDollParts[i].get(12), i) << kDollParts[i].prefix;
        EXPECT_EQ(kDollParts[i].get(1), -1) << kDollParts[i].prefix;
        EXPECT_EQ(PlayerPrefs::GetInt(IndexedKey(kDollParts[i].prefix, 12), -5), i) << kDollParts[i].prefix;
    }
}

TEST_F(SavedGameDataTest, PropertiesReadAndWriteTheirKeys) {
    for (const Property& p : kProperties) {
        p.pref = 5;
        EXPECT_EQ(PlayerPrefs::GetInt(p.key), 5) << p.name;
        // The other direction: a write by key must be seen by the property, so it cannot keep a
        // cached copy of the 5 assigned above.
        PlayerPrefs::SetInt(p.key, 0);
        EXPECT_EQ(p.pref, 0) << p.name;
    }
    // The settings toggle idiom, and assigning one property from another.
    UserData::_isSound = UserData::_isSound == 1 ? 0 : 1;
    // The loop left is_Sound at 0, so the toggle gives 1.
    EXPECT_EQ(UserData::_isSound, 1);
    UserData::_isMusic = UserData::_isSound;
    EXPECT_EQ(PlayerPrefs::GetInt("is_Music"), 1);
    // Assigning one property to another copies the value and leaves the target bound to its own
    // key.
    EXPECT_EQ(UserData::_isMusic.key(), "is_Music");
}

// Which writes reach the disk before they return, and that the others wait for the pause commit.
TEST_F(SavedGameDataTest, FlushingWritesAreOnDiskAtOnceOthersAtThePause) {
    struct Case {
        std::string name;
        std::function<void()> write;
        std::string key;
        int before; // committed before the write
        int after;
        bool flushes;
    };
    std::vector<Case> cases = {
        {"SetLevel", [] { PrefManager::SetLevel(9); }, "level", 0, 9, true},
        {"IncreaseLevel", [] { PrefManager::IncreaseLevel(); }, "level", 4, 5, true},
        {"SetCash", [] { PrefManager::SetCash(7); }, "cash", 50, 7, true},
        {"AddCash", [] { PrefManager::AddCash(100); }, "cash", 50, 150, true},
    };
    // The lambda may hold `part` by reference because it refers to an element of a static table,
    // which outlives the list of cases.
    for (const DollPart& part : kDollParts)
        cases.push_back({part.prefix, [&part] { part.save(3, 2); }, IndexedKey(part.prefix, 3), -1, 2, true});
    for (const Property& p : kProperties)
        cases.push_back({p.name, [&p] { p.pref = 8; }, p.key, 1, 8, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a known value on disk first, so the later check can tell a flushed write from a
        // waiting one. For IncreaseLevel that is 4, and 5 must follow.
        store->SetInt(c.key, c.before);
        store->Flush();
        PlayerPrefs::SetInt("other", 1); // an earlier unflushed write, as in play
        c.write();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.after) << "visible at once";
        // A property set to 8 still shows its committed 1 here, while a flushing write already
        // shows its new value.
        EXPECT_EQ(CommittedInt(dir.path(), c.key), c.flushes ? c.after : c.before);
        // Stands for the commit made at a pause. For writes that have flushed already it must
        // change nothing.
        store->CommitPending();
        EXPECT_EQ(CommittedInt(dir.path(), c.key), c.after);
    }
}

} // namespace
} // namespace br::test

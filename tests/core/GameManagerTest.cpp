/*
 * Builds a small play scene in code and checks what the play-scene manager makes of the stored
 * level index: labels, level content, cage position, snow, bonus panel and start events, and also
 * the cash label and the restart. Most tests store a level, call Build and run one frame, because
 * the manager reads the level when it starts. The bonus, cage and snow pointers belong to the
 * scene built last, so they are valid only until the world is replaced.
 */
#include "core/GameManager.h"
#include "SpineFixture.h"
#include "core/LevelTables.h"
#include "core/PrefManager.h"
#include "ui/UIManager.h"

namespace br::test {
namespace {

// A play scene with five level contents, cage spots, labels and the panels the start touches.
class GameManagerTest : public SpineTest {
protected:
    GameManager* Build(bool testLevel = false, int forced = 0) {
        world->CreateObject("Firebase")->AddComponent<Firebasecall>();
        GameObject* root = world->CreateObject("GamePlay");
        GameObject* hud = world->CreateObject("HUD", &root->transform());
        auto label = [&](const char* name) {
            Text* t = world->CreateObject(name, &hud->transform())->AddComponent<Text>();
            return Ref<Text>(t);
        };
        GameObject* uiObj = world->CreateObject("UI", &root->transform());
        bonus = world->CreateObject("Bonus", &uiObj->transform());
        // Starts hidden, so a bonus panel seen later can only have been shown by the code under
        // test.
        bonus->SetActive(false);
        UIManager* ui = uiObj->AddComponent<UIManager>();
        ui->Bonus_Weapon_Panel = bonus;
        cage = world->CreateObject("Cage", &root->transform());
        snow = world->CreateObject("Snow", &root->transform());
        snow->SetActive(false);
        GameObject* gmObj = world->CreateObject("GameManager", &root->transform());
        // Inactive while its fields are filled. On enable the manager already stores the forced
        // level, so isTestLevel and levelNumber must be set before the object is switched on.
        gmObj->SetActive(false);
        GameManager* gm = gmObj->AddComponent<GameManager>();
        for (int i = 0; i < 5; ++i) {
            GameObject* content = world->CreateObject("Level" + std::to_string(i), &root->transform());
            content->SetActive(false);
            gm->levelPrefebs.emplace_back(content);
            GameObject* spot = world->CreateObject("Spot" + std::to_string(i), &root->transform());
            // Spots lie 100 apart along z, so the cage's z alone tells which spot was used:
            // content 3 puts it at 300.
            spot->transform().SetPosition({0, 0, 100.0f * static_cast<float>(i)});
            gm->cagePositions.emplace_back(spot);
        }
        gm->cashBarText = label("Cash");
        gm->currentLevelText = label("Caption");
        gm->progressioncurrentLevelText = label("Current");
        gm->progressionNextLevelText = label("Next");
        gm->levelCage = cage;
        gm->snowFall = snow;
        gm->isTestLevel = testLevel;
        gm->levelNumber = forced;
        gmObj->SetActive(true);
        return gm;
    }
    std::string Label(GameManager* gm, Ref<Text> GameManager::*field) { return (gm->*field)->text; }
    // Gives the index of the active content, or -1 when none is. With several active it reports
    // only the highest index.
    int ActiveContent(GameManager* gm) {
        int active = -1;
        for (size_t i = 0; i < gm->levelPrefebs.size(); ++i)
            if (gm->levelPrefebs[i]->activeSelf()) active = static_cast<int>(i);
        return active;
    }
    GameObject* bonus = nullptr;
    GameObject* cage = nullptr;
    GameObject* snow = nullptr;
};

TEST_F(GameManagerTest, StartShowsTheStoredLevelAndReportsItsStart) {
    struct Case {
        int stored;
        std::string caption, current, next;
        int content;
        bool snow;
    };
    // Five contents: stored 15, 16 and 19 cycle through contents 1..4 (never the teaching level 0).
    std::vector<Case> cases = {{0, "Level 1", "1", "2", 0, false},
                               {1, "Level 2", "2", "3", 1, true},
                               {15, "Level 16", "16", "17", 3, true},
                               {16, "Level 17", "17", "18", 4, false},
                               {19, "Level 20", "20", "21", 3, false},
                               // The largest stored index: the shown numbers do not wrap round.
                               {2147483647, "Level 2147483648", "2147483648", "2147483649", 3, false}};
    for (const Case& c : cases) {
        // Each row gets a new world, so no manager or panel from the previous row can answer for
        // this one. The stored level is not part of the world and is set again below.
        world = std::make_unique<World>(std::string(BLADERAIL_TEST_DIR) + "/fixtures/assets");
        Firebasecall::firebaseInitialized = true;
        // Emptied before Build, because the start itself sends the events compared at the end of
        // the row.
        calls.clear();
        PrefManager::SetLevel(c.stored);
        GameManager* gm = Build();
        Frames(1);
        EXPECT_EQ(gm->levelNum, c.stored);
        EXPECT_EQ(Label(gm, &GameManager::currentLevelText), c.caption);
        EXPECT_EQ(Label(gm, &GameManager::progressioncurrentLevelText), c.current);
        EXPECT_EQ(Label(gm, &GameManager::progressionNextLevelText), c.next);
        EXPECT_EQ(Label(gm, &GameManager::cashBarText), "50");
        // Rows above 0 fit (stored - 1) % 4 + 1: 15 gives 14 % 4 + 1 = 3, 16 gives 4, and 19 gives
        // 18 % 4 + 1 = 3.
        EXPECT_EQ(ActiveContent(gm), c.content) << "stored " << c.stored;
        EXPECT_EQ(snow->activeSelf(), c.snow) << "stored " << c.stored;
        EXPECT_FLOAT_EQ(cage->transform().position().z, 100.0f * static_cast<float>(c.content));
        // The LL widens the sum to 64 bits. Adding a plain 1 to 2147483647 would overflow int.
        std::string name = "LevelStart_" + std::to_string(c.stored + 1LL);
        // The whole list is compared, so a missing, repeated or reordered event fails the row as
        // well as a wrong name.
        EXPECT_EQ(Names(), (std::vector<std::string>{"progression:" + name, "cloud:" + name}));
        EXPECT_FALSE(bonus->activeSelf());
    }
}

TEST_F(GameManagerTest, SnowAndBonusTablesFollowTheStoredIndex) {
    std::vector<int> snowy;
    // The range runs below zero and well past the last snowy index, to show that the table neither
    // accepts a negative index nor repeats itself.
    for (int i = -1; i <= 40; ++i)
        if (LevelTables::IsSnowLevel(i)) snowy.push_back(i);
    EXPECT_EQ(snowy, (std::vector<int>{1, 4, 7, 10, 13, 15, 18}));
    EXPECT_EQ(LevelTables::BonusSlot(2), 2);
    EXPECT_EQ(LevelTables::BonusSlot(8), 0);
    EXPECT_EQ(LevelTables::BonusSlot(17), 0);
    // -1 marks an index that is no bonus level. It has to differ from 0, which is a real slot.
    EXPECT_EQ(LevelTables::BonusSlot(3), -1);
    // A single content leaves nothing to cycle through, so index 7 falls back to 0. With five
    // contents, index 5 is the first past the end and wraps to 1, leaving out 0.
    EXPECT_EQ(LevelTables::ContentIndex(7, 1), 0);
    EXPECT_EQ(LevelTables::ContentIndex(5, 5), 1);
}

TEST_F(GameManagerTest, BonusLevelsShowTheRoulettePanelFromTheFirstFrame) {
    // Index 8 has slot 0, so this also checks that a zero slot still counts as a bonus level.
    for (int stored : {2, 8}) {
        world = std::make_unique<World>(std::string(BLADERAIL_TEST_DIR) + "/fixtures/assets");
        PrefManager::SetLevel(stored);
        Build();
        Frames(1);
        EXPECT_TRUE(bonus->activeSelf());
        // At 60 frames a second, 130 frames are about 2.17 s, enough to pass the delay.
        Frames(130); // the preset slot write (2.0 s later) finds no roulette and is skipped
        EXPECT_TRUE(bonus->activeSelf());
    }
}

TEST_F(GameManagerTest, TestLevelModeStoresTheForcedLevelBeforeTheStart) {
    GameManager* gm = Build(true, 7);
    EXPECT_EQ(PrefManager::GetLevel(), 7); // on enable, before the start
    Frames(1);
    // Seven is beyond the five contents, yet levelNum keeps the index as stored.
    EXPECT_EQ(gm->levelNum, 7);
    EXPECT_EQ(PrefManager::GetLevel(), 7);
}

TEST_F(GameManagerTest, AddCashRefreshesTheCashLabel) {
    GameManager* gm = Build();
    Frames(1);
    // No frame runs between the payment and the check, so the label must change within the call:
    // 50 + 100 = 150.
    PrefManager::AddCash(100);
    EXPECT_EQ(Label(gm, &GameManager::cashBarText), "150");
    EXPECT_EQ(PrefManager::GetCash(), 150);
}

TEST_F(GameManagerTest, RestartReloadsThePlaySceneAtTheSameLevel) {
    PrefManager::SetLevel(3);
    ASSERT_TRUE(world->LoadSceneImmediate("GamePlay"));
    Frames(1);
    // A Ref turns false once its object is destroyed, which is how the test sees the old manager
    // go. A plain pointer would be left dangling.
    Ref<GameManager> first(GameManager::Instance);
    ASSERT_TRUE(first);
    first->RestartLevel();
    Frames(1);
    EXPECT_FALSE(first);
    // The first frame swaps the scenes at its end. The new manager needs this second one to start
    // and read its level.
    Frames(1);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(GameManager::Instance->levelNum, 3);
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
}

} // namespace
} // namespace br::test

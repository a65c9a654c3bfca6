/*
 * Covers the level buttons, which label and advance the stored level, and the menu handler that
 * pays daily prizes. The tests drive the components directly or through the PrizeClaimed event and
 * then read the stored values back. Delays are counted in frames at 60 a second, so the 2.5 s
 * before the first prize is 150 frames.
 */
#include "SpineFixture.h"
#include "core/PrefManager.h"
#include "platform/services/DailyRewardCalendar.h"
#include "ui/ButtonManager.h"
#include "ui/MainMenuScript.h"
#include "ui/PanelManager.h"

namespace br::test {
namespace {

class LevelButtons : public SpineTest {};

TEST_F(LevelButtons, FirstStartShowsOneAndTwoAndTheInstructions) {
    GameObject* o = world->CreateObject("Buttons");
    auto* pm = o->AddComponent<PanelManager>();
    pm->InstrPanel = world->CreateObject("Instr", &o->transform());
    // Added after the panel manager so that it starts second. In the opposite order the
    // instructions would end up hidden.
    auto* bm = o->AddComponent<ButtonManager>();
    bm->levelText = {Ref<Text>(world->CreateObject("A")->AddComponent<Text>()),
                     Ref<Text>(world->CreateObject("B")->AddComponent<Text>())};
    Frames(1);
    EXPECT_EQ(bm->levelText[0]->text, "1");
    EXPECT_EQ(bm->levelText[1]->text, "2");
    // The panel manager hid it and the level buttons showed it again, in start order.
    EXPECT_TRUE(pm->InstrPanel->activeSelf());
}

TEST_F(LevelButtons, NextLevelStepsUpToThirtyThenDrawsAScene) {
    struct Case {
        int shown, at;
        bool random;
    };
    // Shown level 29 still steps the scene from 5 to 6. From 30 on, the shown number keeps rising
    // to 31 but the scene is drawn from 0 to 29, so only its range can be checked.
    for (Case c : {Case{29, 5, false}, Case{30, 5, true}}) {
        auto* bm = world->CreateObject("Buttons")->AddComponent<ButtonManager>();
        Frames(1);
        bm->levelShowNo = c.shown;
        bm->levelNo = c.at;
        bm->NextLevel();
        EXPECT_EQ(PlayerPrefs::GetInt("levelshowno", 1), c.shown + 1);
        int stored = PlayerPrefs::GetInt("levelno", 1);
        if (c.random) {
            EXPECT_GE(stored, 0);
            EXPECT_LT(stored, 30);
        } else {
            EXPECT_EQ(stored, c.at + 1);
        }
    }
}

TEST_F(LevelButtons, DailyPrizesArePaidWhileTheHandlerIsEnabled) {
    GameObject* o = world->CreateObject("Menu");
    auto* menu = o->AddComponent<MainMenuScript>();
    DailyRewardCalendar::PrizeClaimed.Invoke(1);
    EXPECT_EQ(PrefManager::GetCash(), 50); // day 1 pays 2.5 s later
    // 149 frames are just short of 2.5 s, and the two after them pass it.
    Frames(149);
    EXPECT_EQ(PrefManager::GetCash(), 50);
    Frames(2);
    EXPECT_EQ(PrefManager::GetCash(), 150);
    DailyRewardCalendar::PrizeClaimed.Invoke(2);
    // Day 2 gives a knife, so the cash stays at 150. Day 7 then adds 1500, and day 8 has no prize.
    EXPECT_EQ(PlayerPrefs::GetInt("currentknife"), 1);
    EXPECT_EQ(PrefManager::GetCash(), 150);
    DailyRewardCalendar::PrizeClaimed.Invoke(7);
    EXPECT_EQ(PrefManager::GetCash(), 1650);
    DailyRewardCalendar::PrizeClaimed.Invoke(8);
    EXPECT_EQ(PrefManager::GetCash(), 1650);
    menu->SetEnabled(false);
    DailyRewardCalendar::PrizeClaimed.Invoke(3);
    EXPECT_EQ(PrefManager::GetCash(), 1650);
}

TEST_F(LevelButtons, TheDayOnePrizeIsPaidWhenTheSceneGoesAwayBeforeItsDelay) {
    for (bool unloadFirst : {true, false}) {
        // The stored balance outlives the menu object, so each round has to reset it.
        PrefManager::SetCash(50);
        GameObject* o = world->CreateObject("Menu");
        o->AddComponent<MainMenuScript>();
        DailyRewardCalendar::PrizeClaimed.Invoke(1);
        Frames(60);
        EXPECT_EQ(PrefManager::GetCash(), 50);
        if (unloadFirst) {
            world->Destroy(o); // a restart or reload 1 s after the claim
            Frames(1);
            EXPECT_EQ(PrefManager::GetCash(), 150) << "paid at once as the scene goes";
            // Runs past the original 2.5 s, to show that the early payment cancelled the delayed
            // one.
            Frames(200);
        } else {
            // 60 + 120 frames are 3 s, so the prize has been paid by its delay and destroying the
            // menu must not pay it again.
            Frames(120);
            world->Destroy(o);
            Frames(1);
        }
        EXPECT_EQ(PrefManager::GetCash(), 150) << "paid once, unload first: " << unloadFirst;
    }
}

} // namespace
} // namespace br::test

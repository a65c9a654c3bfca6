// The prize of every calendar day, as the main menu pays it.
#include "ShellFixture.h"
#include "core/PrefManager.h"
#include "platform/services/DailyRewardCalendar.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/MainMenuScript.h"

namespace br::test {
namespace {

class DailyPrizes : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        menu = world->CreateObject("MainMenu")->AddComponent<MainMenuScript>();
    }
    MainMenuScript* menu = nullptr;
};

TEST_F(DailyPrizes, EachDayPaysItsOwnPrizeAndOtherDaysNothing) {
    struct Case {
        int day;
        int cash;  // cash added
        int knife; // "currentknife" afterwards (-1: left as it was)
    };
    const Case cases[] = {{1, 100, -1},  {2, 0, 1},     {3, 700, -1}, {4, 900, -1}, {5, 1000, -1},
                          {6, 1200, -1}, {7, 1500, -1}, {0, 0, -1},   {8, 0, -1},   {-1, 0, -1}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("currentknife", -1);
        int before = PrefManager::GetCash();
        DailyRewardCalendar::PrizeClaimed.Invoke(c.day);
        Frames(200); // the day-1 prize comes 2.5 s after the claim
        EXPECT_EQ(PrefManager::GetCash() - before, c.cash) << "day " << c.day;
        EXPECT_EQ(PlayerPrefs::GetInt("currentknife", -1), c.knife) << "day " << c.day;
    }
}

} // namespace
} // namespace br::test

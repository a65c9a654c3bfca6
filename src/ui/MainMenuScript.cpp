/*
 * Turns the calendar's claim notification into a prize, listening only between enable and disable.
 * Most days pay inside the notification; day 1 pays through a delayed call, and unpaidDayOne_
 * counts what is still owed so that destruction can settle it.
 */
#include "ui/MainMenuScript.h"

#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/DailyRewardCalendar.h"
#include "platform/store/PlayerPrefs.h"

namespace br {

void MainMenuScript::Register(TypeBuilder<MainMenuScript>& t) {
    t.Method("Claim", &MainMenuScript::Claim);
    t.Method("WaitCall", &MainMenuScript::WaitCall);
}

void MainMenuScript::OnEnable() {
    Ref<MainMenuScript> self(this);
    subscription_ =
        DailyRewardCalendar::PrizeClaimed.Add([self](int day) { self.Call(&MainMenuScript::Claim, day); });
}

void MainMenuScript::OnDisable() {
    // Without this, enabling again would add a second listener and one claim would pay twice.
    DailyRewardCalendar::PrizeClaimed.Remove(subscription_);
}

void MainMenuScript::Claim(int Day) {
    switch (Day) {
    case 1:
        ++unpaidDayOne_;
        Invoke("WaitCall", 2.5f);
        break;
    case 2:
        // Day 2 adds no cash; it stores a knife setting instead.
        PlayerPrefs::SetInt("currentknife", 1);
        break;
    case 3:
        PrefManager::AddCash(700);
        break;
    case 4:
        PrefManager::AddCash(900);
        break;
    case 5:
        PrefManager::AddCash(1000);
        break;
    case 6:
        PrefManager::AddCash(1200);
        break;
    case 7:
        PrefManager::AddCash(1500);
        break;
    default:
        break;
    }
}

void MainMenuScript::WaitCall() {
    // Taken off the count here so that OnDestroy does not pay the same claim again.
    if (unpaidDayOne_ > 0) --unpaidDayOne_;
    PrefManager::AddCash(100);
}

void MainMenuScript::OnDestroy() {
    // The calendar has recorded the claim: a restart within the delay must not lose the prize.
    for (; unpaidDayOne_ > 0; --unpaidDayOne_)
        PrefManager::AddCash(100);
}

} // namespace br

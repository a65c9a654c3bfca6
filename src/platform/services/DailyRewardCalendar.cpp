/*
 * Runs a repeating round of daily rewards from two stored numbers, the days taken and the day of
 * the last claim, which are read afresh for each question. Claim ties the parts together: it
 * checks the day, picks the next reward, saves, then raises PrizeClaimed.
 */
#include "platform/services/DailyRewardCalendar.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"

namespace br {
namespace {

// Days of the current round already taken, 0..7.
constexpr const char* kClaimedKey = "DailyRewardClaimed";
// Local day number of the last claim; absent before the first claim.
constexpr const char* kLastDayKey = "DailyRewardLastDay";
constexpr int kNever = -1;

std::unique_ptr<DailyRewardCalendar>& Slot() {
    static std::unique_ptr<DailyRewardCalendar> calendar = std::make_unique<DailyRewardCalendar>();
    return calendar;
}

} // namespace

DailyRewardCalendar::DailyRewardCalendar(Clock today) : today_(today ? std::move(today) : Clock(LocalDay)) {}

// Counts days from 1 January 1970 by the local calendar date, so the number changes at local
// midnight: 2 January 1970 gives 1.
int DailyRewardCalendar::LocalDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                        day(static_cast<unsigned>(local.tm_mday))};
    return static_cast<int>(sys_days(date).time_since_epoch().count());
}

int DailyRewardCalendar::StoredClaimed() const {
    int claimed = PlayerPrefs::GetInt(kClaimedKey, 0);
    // A value outside the round (edited or damaged data) starts the round afresh.
    return claimed >= 0 && claimed <= kDays ? claimed : 0;
}

// The day must be later than the last claim: after a claim on day 100, days 99 and 100 are refused
// and 101 is allowed. Missed days do not reset the round.
bool DailyRewardCalendar::CanClaim() const {
    int last = PlayerPrefs::GetInt(kLastDayKey, kNever);
    return last == kNever || today_() > last;
}

// With a round of 7, 0 taken gives day 1, 6 gives 7, and 7 wraps to 1.
int DailyRewardCalendar::NextDay() const {
    return StoredClaimed() % kDays + 1;
}

// A finished round still counts as full until the next claim is possible, then shows as 0.
int DailyRewardCalendar::ClaimedDays() const {
    int claimed = StoredClaimed();
    return claimed == kDays && CanClaim() ? 0 : claimed;
}

// Returns 0 when nothing can be claimed. Both numbers are saved before the event, so its listeners
// see the claim as done.
int DailyRewardCalendar::Claim() {
    if (!CanClaim()) return 0;
    int day = NextDay();
    PlayerPrefs::SetInt(kClaimedKey, day);
    PlayerPrefs::SetInt(kLastDayKey, today_());
    PlayerPrefs::Save();
    PrizeClaimed.Invoke(day);
    return day;
}

DailyRewardCalendar& Services::Calendar() {
    return *Slot();
}
void Services::Install(std::unique_ptr<DailyRewardCalendar> s) {
    Slot() = s ? std::move(s) : std::make_unique<DailyRewardCalendar>();
}

} // namespace br

#pragma once
#include <functional>

#include "platform/engine/Signal.h"

namespace br {

// The daily-reward calendar: seven prize days claimed in order, at most one claim per local
// calendar day. After day 7 the round starts again at day 1. Missing a day does not reset the
// round: the next claim simply takes the next day. Its state lives in the player preferences
// ("DailyRewardClaimed", "DailyRewardLastDay"; see docs/saved-data.md), so it survives restarts.
class DailyRewardCalendar {
public:
    // Today's local date as a day number (days since 1970-01-01).
    using Clock = std::function<int()>;
    static constexpr int kDays = 7;

    // Raised after each claim, with the claimed day (1..7), once the claim is stored.
    // Process-wide: payout handlers subscribe to it, whichever calendar is installed.
    static inline Signal<int> PrizeClaimed;

    // `today` defaults to the device's local date; tests pass a clock of their own.
    explicit DailyRewardCalendar(Clock today = LocalDay);

    // The day a claim now would take (1..7).
    int NextDay() const;
    // Days of the current round that show as claimed (0..7): 7 after the last day was taken
    // today, 0 once a new round is open.
    int ClaimedDays() const;
    // Whether today's claim is still open: no claim yet, or the last one on an earlier day. A
    // last claim dated after today (a clock put back) keeps the calendar closed until that day.
    bool CanClaim() const;
    // Takes the next day when open: stores it (flushed, so a crash cannot hand it out twice),
    // then raises PrizeClaimed. Returns the claimed day, or 0 when today's claim was taken.
    int Claim();

    // The device's local date as a day number.
    static int LocalDay();

private:
    int StoredClaimed() const;
    Clock today_;
};

} // namespace br

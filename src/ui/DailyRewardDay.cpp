/*
 * Turns the two numbers the panel passes in into the card's two marks. With 3 days claimed and day
 * 4 next, cards 1 to 3 show the taken mark, card 4 the highlight and cards 5 to 7 neither.
 */
#include "ui/DailyRewardDay.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void DailyRewardDay::Register(TypeBuilder<DailyRewardDay>& t) {
    t.Field("day", &DailyRewardDay::day);
    t.Field("claimedMark", &DailyRewardDay::claimedMark);
    t.Field("todayMark", &DailyRewardDay::todayMark);
}

void DailyRewardDay::Show(int claimedDays, int nextDay) {
    claimedMark.Call(&GameObject::SetActive, day <= claimedDays);
    todayMark.Call(&GameObject::SetActive, day == nextDay);
}

bool DailyRewardDay::claimedShown() const {
    // An unset mark counts as not showing.
    return claimedMark && claimedMark->activeSelf();
}

bool DailyRewardDay::todayShown() const {
    return todayMark && todayMark->activeSelf();
}

} // namespace br

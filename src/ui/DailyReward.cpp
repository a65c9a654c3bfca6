/*
 * Shows the calendar service's state and passes claims on to it, keeping no claim state of its
 * own. Enabling the panel and claiming both end in the same refresh, which reads the service
 * afresh and hands the result to the cards, the button and the status line.
 */
#include "ui/DailyReward.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/Services.h"

namespace br {

void DailyReward::Register(TypeBuilder<DailyReward>& t) {
    t.Field("days", &DailyReward::days);
    t.Field("claimButton", &DailyReward::claimButton);
    t.Field("statusText", &DailyReward::statusText);
    t.Field("readyText", &DailyReward::readyText);
    t.Field("waitText", &DailyReward::waitText);
    t.Method("ClaimToday", &DailyReward::ClaimToday);
    t.Method("Refresh", &DailyReward::Refresh);
    t.Method("Close", &DailyReward::Close);
}

void DailyReward::OnEnable() {
    Refresh();
}

void DailyReward::ClaimToday() {
    Services::Calendar().Claim();
    // Must follow the claim, or the widgets would still show the state before it.
    Refresh();
}

void DailyReward::Refresh() {
    const DailyRewardCalendar& calendar = Services::Calendar();
    bool open = calendar.CanClaim();
    int claimed = calendar.ClaimedDays();
    // Day 0 matches no card numbered 1..7, so no card is highlighted while nothing is open.
    int next = open ? calendar.NextDay() : 0;
    for (const Ref<DailyRewardDay>& d : days)
        d.Call(&DailyRewardDay::Show, claimed, next);
    claimButton.With([&](Button& b) { b.interactable = open; });
    statusText.With([&](Text& t) { t.text = open ? readyText : waitText; });
}

void DailyReward::Close() {
    gameObject().SetActive(false);
}

} // namespace br

#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace br {

template <class T> class TypeBuilder;

// One day card of the daily-reward calendar panel: a mark for a day already taken and a
// highlight for the day that can be taken now.
class DailyRewardDay : public Component {
public:
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<DailyRewardDay>& t);

    // The calendar day this card stands for, 1..7.
    int day = 1;
    // Shown once this day has been taken.
    Ref<GameObject> claimedMark;
    // Shown while this day is the one open now.
    Ref<GameObject> todayMark;

    // Shows the card for a round with `claimedDays` taken and `nextDay` open now (0: none open).
    void Show(int claimedDays, int nextDay);
    // The taken mark is showing.
    bool claimedShown() const;
    // The open-now highlight is showing.
    bool todayShown() const;
};

} // namespace br

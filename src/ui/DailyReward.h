#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/DailyRewardDay.h"

namespace br {

template <class T> class TypeBuilder;

// The daily-reward calendar panel: seven day cards, a claim button and a status line. It shows
// the calendar service's state whenever it is enabled and after each claim; the prize itself is
// paid by whoever listens to the calendar's prize-claimed notification.
class DailyReward : public Component {
public:
    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<DailyReward>& t);
    // Shows the calendar's state (Refresh).
    void OnEnable() override;

    // The seven day cards, day 1 first.
    std::vector<Ref<DailyRewardDay>> days;
    // Interactable only while today's claim is open.
    Ref<Button> claimButton;
    // The status line: readyText or waitText.
    Ref<Text> statusText;
    // The status line while today's claim is open.
    std::string readyText = "Your daily reward is ready!";
    // The status line once today's claim was taken.
    std::string waitText = "Come back tomorrow for the next reward";

    // Takes today's day from the calendar (nothing when it was taken), then shows the new state.
    void ClaimToday();
    // Shows the calendar's state on the cards, the button and the status line.
    void Refresh();
    // Hides the panel.
    void Close();
};

} // namespace br

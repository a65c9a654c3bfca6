#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Pays the daily-reward calendar's prizes while it is enabled.
class MainMenuScript : public Component {
public:
    // Lists the methods bindings call.
    static void Register(TypeBuilder<MainMenuScript>& t);
    // Listens to the calendar's prize-claimed notification.
    void OnEnable() override;
    // Stops listening to it.
    void OnDisable() override;
    // A day-1 prize still waiting for its delayed call is paid at once when the scene goes.
    void OnDestroy() override;
    // Pays the prize of the 1-based calendar day; other days pay nothing.
    void Claim(int Day);
    // The day-1 prize, paid 2.5 s after the claim.
    void WaitCall();

private:
    int subscription_ = 0;
    int unpaidDayOne_ = 0; // day-1 claims whose delayed payment has not run yet
};

} // namespace br

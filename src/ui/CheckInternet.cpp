/*
 * Tests reachability in a chain of coroutines and shows or hides a panel with the result. Each
 * CheckRun waits waitTime, tests once and, when online, starts its successor; an offline result
 * ends the chain. Running tells Retry whether a chain is already active.
 */
#include "ui/CheckInternet.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

namespace br {

void CheckInternet::Register(TypeBuilder<CheckInternet>& t) {
    t.Static("instance", &instance);
    t.Static("activeModeScreen", &activeModeScreen);
    t.Field("PanelToShow", &CheckInternet::PanelToShow);
    t.Field("waitTime", &CheckInternet::waitTime);
    t.Field("Running", &CheckInternet::Running);
    t.Method("checkagain", &CheckInternet::checkagain);
    t.Method("Retry", &CheckInternet::Retry);
    t.Method("OpenSettings", &CheckInternet::OpenSettings);
}

void CheckInternet::Awake() {
    world().DontDestroyOnLoad(&gameObject());
    ClaimNewest(instance, this);
}

void CheckInternet::Start() {
    StartCoroutine(CheckRun());
}

void CheckInternet::checkagain() {
    StartCoroutine(CheckRun());
}

void CheckInternet::Retry() {
    OpenSettings();
    // The settings open either way, but an active run will test by itself, so no second chain is
    // started.
    if (Running) return;
    waitTime = 0.1f;
    StartCoroutine(CheckRun());
}

void CheckInternet::OpenSettings() {
    Services::Android().StartActivity({"android.content.Intent", "android.settings.WIFI_SETTINGS"});
}

Co CheckInternet::WaitForRealSeconds(const Time& clock, float time) {
    double start = clock.realtimeSinceStartup;
    // Real time is compared, so slowed or paused game time does not stretch the wait. A time of
    // zero or less returns without waiting a frame.
    while (clock.realtimeSinceStartup < start + static_cast<double>(time))
        co_await NextFrame();
}

Co CheckInternet::CheckRun() {
    Running = true;
    co_await WaitForRealSeconds(this->time(), waitTime);
    if (Services::Network().internetReachability() != NetworkReachability::NotReachable) {
        PanelToShow.With([](GameObject& p) { p.SetActive(false); });
        // Replaces the first 5 s, or the 0.1 s set by Retry, with the regular interval.
        waitTime = 10;
        StartCoroutine(CheckRun());
    } else {
        PanelToShow.With([](GameObject& p) { p.SetActive(true); });
        Running = false;
    }
}

} // namespace br

#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

struct Time;

// Polls the device's internet reachability in real time and shows the no-connection panel while
// it is offline: the first test 5 s after start, then every 10 s while online; polling stops at
// the first offline test until a panel button starts it again. Persists across scene loads.
class CheckInternet : public Component {
public:
    // Every checker created takes the slot.
    static inline Ref<CheckInternet> instance;
    // Held; no operation reads it.
    static inline bool activeModeScreen = false;

    // The no-connection panel, shown while the device is offline.
    Ref<GameObject> PanelToShow;
    // Real-time seconds before the next reachability test.
    float waitTime = 5;
    // A check run is waiting, or has just found the device online.
    bool Running = false;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<CheckInternet>& t);
    // Persists across scene loads and takes the instance slot.
    void Awake() override;
    // Starts the first check run.
    void Start() override;

    // Starts a check run with the current waitTime, even beside one already waiting.
    void checkagain();
    // Opens the Wi-Fi settings; then, unless a run is active, tests again 0.1 s later.
    void Retry();
    // Hands the Wi-Fi settings intent to the current Android activity.
    void OpenSettings();

    // Resumes once per frame until that much real time has passed since it began.
    static Co WaitForRealSeconds(const Time& clock, float time);

private:
    Co CheckRun();
};

} // namespace br

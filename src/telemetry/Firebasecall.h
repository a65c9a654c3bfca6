#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/RemoteConfig.h"

namespace br {

template <class T> class TypeBuilder;

// Owns the remote switches (process-wide values that turn advert kinds on and off, pace
// interstitials and pick the rate-us level) and the one way events reach the cloud analytics
// service. Every switch starts false / 0.0 and changes only when a remote fetch has been applied.
// When it starts it checks the platform services, starts the cloud analytics service, gives the
// remote configuration its in-app defaults, fetches, activates and copies the values into the
// switches; each step continues on the main thread.
class Firebasecall : public Component {
public:
    static inline Ref<Firebasecall> Instance;

    static inline bool Inter_Ads_Status = false;
    static inline bool Rewrded_Ads_Status = false;
    static inline bool Rewrded_inter_Ads_Status = false;
    static inline bool Banner_Ads_Status = false;
    static inline bool MRectBanner_Ads_Status = false;
    static inline bool Appopen_Ads_Status = false;
    static inline bool StaticInter_Ads_Status = false;
    static inline bool MaxBanner_Ads_Status = false;
    static inline double rateUs_value = 0.0;
    static inline double Frequency_Count = 0.0;
    static inline double addDeleyTime = 0.0;
    // True once the analytics service is initialised (once per process, never back).
    static inline bool firebaseInitialized = false;

    // The platform services' dependency check result; "other" until the check has answered.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    static void Register(TypeBuilder<Firebasecall>& t);
    void Awake() override;
    void Start() override;

    // Starts the dependency check (when the object starts).
    void OnFireBase();
    // Starts the cloud analytics service and gives the remote configuration its in-app defaults.
    void InitializeFirebase();
    // Asks the remote side with no caching; FetchComplete continues on the main thread.
    void FetchDataAsync();
    // Another fetch, the same as FetchDataAsync.
    void FetchFireBase();
    // Logs how the task ended, then follows the service's last fetch status; only a success
    // (activated, then copied) changes a switch.
    void FetchComplete(const FetchTask& fetchTask);
    // Copies the current remote values into the switches in table order; a value that does not
    // convert stops the copy there, leaving it and every later switch as it was.
    void Config_value();

    // Sends a cloud analytics event with that exact name and no parameters; dropped (not queued,
    // not logged) until the analytics service is initialised.
    void Event(const std::string& name);

    // Back to the values a new process starts with (tests and fresh runs).
    static void ResetSwitches();
};

} // namespace br

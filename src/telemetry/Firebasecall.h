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
    // The first caller made, or empty once it is gone.
    static inline Ref<Firebasecall> Instance;

    // Interstitials may show ("Inter_ad_status").
    static inline bool Inter_Ads_Status = false;
    // Rewarded adverts may show ("Rewarded_ad_status").
    static inline bool Rewrded_Ads_Status = false;
    // Rewarded interstitials may show ("Rewarded_inter_ad_status").
    static inline bool Rewrded_inter_Ads_Status = false;
    // The direct network's banner may be hidden ("Banner_ad_status"); showing it does not ask.
    static inline bool Banner_Ads_Status = false;
    // The medium rectangle may be requested and shown ("MRectBanner_ad_status").
    static inline bool MRectBanner_Ads_Status = false;
    // Copied from "Appopen_ad_status"; nothing reads it.
    static inline bool Appopen_Ads_Status = false;
    // Copied from "StaticInter_ad_status"; nothing reads it.
    static inline bool StaticInter_Ads_Status = false;
    // Copied from "MaxBanner_ads_status"; nothing reads it.
    static inline bool MaxBanner_Ads_Status = false;
    // The level whose completion offers the rating prompt ("Rate_Us_Check", in-app default 10).
    static inline double rateUs_value = 0.0;
    // Interstitial pacing ("Frequency_Count"): 0 every request, 1 paced by addDeleyTime, else none.
    static inline double Frequency_Count = 0.0;
    // Seconds of play between paced interstitials ("addDeleyTime").
    static inline double addDeleyTime = 0.0;
    // True once the analytics service is initialised (once per process, never back).
    static inline bool firebaseInitialized = false;

    // The platform services' dependency check result; "other" until the check has answered.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<Firebasecall>& t);
    // Persists across scene loads and takes the instance slot unless a live one holds it.
    void Awake() override;
    // Starts the dependency check (OnFireBase).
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

#pragma once
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace br {

// Owns the remote switches (process-wide values that turn advert kinds on and off, pace
// interstitials and pick the rate-us level) and the one way events reach the cloud analytics
// service. Every switch starts false / 0.0 and changes only when a remote fetch has been applied.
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

    static void Register(TypeBuilder<Firebasecall>& t);
    void Awake() override;

    // Sends a cloud analytics event with that exact name and no parameters; dropped (not queued,
    // not logged) until the analytics service is initialised.
    void Event(const std::string& name);

    // Back to the values a new process starts with (tests and fresh runs).
    static void ResetSwitches();
};

} // namespace br

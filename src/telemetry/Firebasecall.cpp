/*
 * Exposes the remote switches to bindings, claims the shared instance and sends cloud events. The
 * switches are static, so they outlive the object and are registered with Static, while
 * dependencyStatus belongs to one instance. Event lets a name through only after
 * InitializeFirebase has set firebaseInitialized.
 */
#include "telemetry/Firebasecall.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

namespace br {

void Firebasecall::Register(TypeBuilder<Firebasecall>& t) {
    t.Static("Instance", &Instance);
    t.Static("Inter_Ads_Status", &Inter_Ads_Status);
    t.Static("Rewrded_Ads_Status", &Rewrded_Ads_Status);
    t.Static("Rewrded_inter_Ads_Status", &Rewrded_inter_Ads_Status);
    t.Static("Banner_Ads_Status", &Banner_Ads_Status);
    t.Static("MRectBanner_Ads_Status", &MRectBanner_Ads_Status);
    t.Static("Appopen_Ads_Status", &Appopen_Ads_Status);
    t.Static("StaticInter_Ads_Status", &StaticInter_Ads_Status);
    t.Static("MaxBanner_Ads_Status", &MaxBanner_Ads_Status);
    t.Static("rateUs_value", &rateUs_value);
    t.Static("Frequency_Count", &Frequency_Count);
    t.Static("addDeleyTime", &addDeleyTime);
    t.Static("firebaseInitialized", &firebaseInitialized);
    t.Field("dependencyStatus", &Firebasecall::dependencyStatus);
    t.Method("Event", &Firebasecall::Event);
    t.Method("OnFireBase", &Firebasecall::OnFireBase);
    t.Method("InitializeFirebase", &Firebasecall::InitializeFirebase);
    t.Method("FetchDataAsync", &Firebasecall::FetchDataAsync);
    t.Method("FetchFireBase", &Firebasecall::FetchFireBase);
    t.Method("Config_value", &Firebasecall::Config_value);
}

void Firebasecall::Awake() {
    world().DontDestroyOnLoad(&gameObject());
    ClaimFirst(Instance, this);
}

void Firebasecall::Event(const std::string& name) {
    // Callers can send at any moment without testing the flag themselves.
    if (!firebaseInitialized) return;
    Services::Cloud().LogEvent(name);
}

// Resets only the static switches and the flag; Instance and an object's dependencyStatus keep
// their values. With firebaseInitialized cleared, Event drops names again until InitializeFirebase
// has run.
void Firebasecall::ResetSwitches() {
    Inter_Ads_Status = Rewrded_Ads_Status = Rewrded_inter_Ads_Status = Banner_Ads_Status = false;
    MRectBanner_Ads_Status = Appopen_Ads_Status = StaticInter_Ads_Status = MaxBanner_Ads_Status = false;
    rateUs_value = Frequency_Count = addDeleyTime = 0.0;
    firebaseInitialized = false;
}

} // namespace br

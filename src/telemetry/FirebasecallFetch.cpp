// Firebasecall's start-up and fetch side: dependency check, analytics start, in-app defaults,
// fetch, activation and the copy into the switches.
#include <ctime>
#include <iomanip>
#include <sstream>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/services/MainThreadHandler.h"
#include "platform/services/Services.h"
#include "telemetry/Firebasecall.h"

namespace br {
namespace {

// The platform's default date text (UTC).
std::string DateText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    // gmtime_r fills this caller-owned struct, so no static buffer is shared between threads.
    std::tm tm{};
    gmtime_r(&tt, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

// The switch table's rows in their order: remote key and the switch it sets.
struct Row {
    const char* key;
    // The pointer type held here also selects the conversion in Config_value: bool* reads a
    // boolean, double* a number.
    std::variant<bool*, double*> target;
};

// Row order decides what survives a bad value, because Config_value works from the top. If
// "Rate_Us_Check" does not convert, the eight advert switches above it are already updated, while
// rateUs_value, Frequency_Count and addDeleyTime keep their old values.
const Row kRows[] = {
    {"Inter_ad_status", &Firebasecall::Inter_Ads_Status},
    {"Rewarded_ad_status", &Firebasecall::Rewrded_Ads_Status},
    {"Rewarded_inter_ad_status", &Firebasecall::Rewrded_inter_Ads_Status},
    {"Banner_ad_status", &Firebasecall::Banner_Ads_Status},
    {"MRectBanner_ad_status", &Firebasecall::MRectBanner_Ads_Status},
    {"Appopen_ad_status", &Firebasecall::Appopen_Ads_Status},
    {"StaticInter_ad_status", &Firebasecall::StaticInter_Ads_Status},
    {"MaxBanner_ads_status", &Firebasecall::MaxBanner_Ads_Status},
    {"Rate_Us_Check", &Firebasecall::rateUs_value},
    {"Frequency_Count", &Firebasecall::Frequency_Count},
    {"addDeleyTime", &Firebasecall::addDeleyTime},
};

// What a fetch keeps until its activation has run: the service's information and who asked.
struct FetchRecord {
    ConfigInfo info;
    Ref<Firebasecall> caller;
};

} // namespace

void Firebasecall::Start() {
    OnFireBase();
}

void Firebasecall::OnFireBase() {
    Services::Remote().CheckAndFixDependencies(
        OnMainThread(this, [](Firebasecall& f, DependencyStatus status) {
            // Stored before the test, so a failed check can still be read from the field
            // afterwards. On failure the chain ends here: analytics stays uninitialised and no
            // fetch is started.
            f.dependencyStatus = status;
            if (status != DependencyStatus::Available) {
                Log::Error(std::string("Could not resolve all Firebase dependencies: ") + NameOf(status));
                return;
            }
            f.InitializeFirebase();
        }));
}

void Firebasecall::InitializeFirebase() {
    CloudAnalytics& cloud = Services::Cloud();
    cloud.SetAnalyticsCollectionEnabled(true);
    cloud.SetUserProperty("sign_up_method", "Google");
    // From here on Event passes names to the service. The "level_start" event below goes straight
    // to the service and does not depend on this flag.
    firebaseInitialized = true;
    RemoteConfig& remote = Services::Remote();
    (void)remote.DefaultAppName();
    cloud.LogEvent("level_start");
    // The fetch starts from the completion callback, so the defaults are in place before remote
    // values arrive. They are given as text and become numbers only when Config_value reads them,
    // "10" as 10.0.
    remote.SetDefaults({{"Rate_Us_Check", "10"}, {"Frequency_Count", "0"}},
                       OnMainThread(this, [](Firebasecall& f) { f.FetchDataAsync(); }));
}

void Firebasecall::FetchDataAsync() {
    Services::Remote().Fetch(
        std::chrono::seconds(0),
        OnMainThread(this, [](Firebasecall& f, const FetchTask& task) { f.FetchComplete(task); }));
}

void Firebasecall::FetchFireBase() {
    FetchDataAsync();
}

void Firebasecall::FetchComplete(const FetchTask& fetchTask) {
    // These branches only log; the switch below decides what happens next. Their order matters
    // when several flags are set: a task both faulted and completed is logged as an error.
    if (fetchTask.IsCanceled)
        Log::Info("Fetch canceled.");
    else if (fetchTask.IsFaulted)
        Log::Info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted)
        Log::Info("Fetch completed successfully!");

    RemoteConfig& remote = Services::Remote();
    // The activation callback captures its own copy of this record, so the time it logs belongs to
    // the information read here, even if the service's information changes in the meantime.
    FetchRecord record{remote.Info(), Ref<Firebasecall>(this)};
    switch (record.info.lastFetchStatus) {
    case LastFetchStatus::Success:
        // Fetched values can be read through GetValue only once activated, so the copy into the
        // switches waits for this callback.
        remote.Activate(OnMainThread(this, [record](Firebasecall& f, bool) {
            Log::Info("Remote data loaded and ready (last fetch time " + DateText(record.info.fetchTime) +
                      ").");
            f.Config_value();
        }));
        break;
    case LastFetchStatus::Failure:
        // Any other failure reason ends without a log line. The switches keep their values in
        // every failure case.
        if (record.info.lastFetchFailureReason == FetchFailureReason::Throttled)
            Log::Info("Fetch throttled until " + DateText(record.info.throttledEndTime));
        else if (record.info.lastFetchFailureReason == FetchFailureReason::Error)
            Log::Info("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::Pending:
        Log::Info("Latest Fetch call still pending.");
        break;
    }
}

void Firebasecall::Config_value() {
    RemoteConfig& remote = Services::Remote();
    for (const Row& row : kRows) {
        ConfigValue value = remote.GetValue(row.key);
        if (bool* const* b = std::get_if<bool*>(&row.target)) {
            std::optional<bool> v = value.BooleanValue();
            // Tested before the write, so a switch is never assigned from a failed conversion.
            if (!v) return;
            **b = *v;
        } else {
            std::optional<double> v = value.DoubleValue();
            if (!v) return;
            *std::get<double*>(row.target) = *v;
        }
    }
}

} // namespace br

#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace br {

// The platform services' dependency check result.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
// The status as the services name it ("Available", "UnavailableOther", ...).
const char* NameOf(DependencyStatus s);
std::span<const char* const> EnumNames(DependencyStatus*);

// How the last fetch went, and why it failed.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// The remote configuration service's information about the last fetch.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
};

// How a fetch task ended (not the same as the fetch status in ConfigInfo).
struct FetchTask {
    bool IsCanceled = false;
    bool IsFaulted = false;
    bool IsCompleted = false;
};

// One configuration value as text, with the service's readings of it.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    // The text as the remote side (or the default) gave it.
    const std::string& StringValue() const { return text_; }
    // "1", "true", "t", "yes", "y", "on" (any letter case) read true; "0", "false", "f", "no",
    // "n", "off" and the empty text read false; anything else does not convert (nullopt).
    std::optional<bool> BooleanValue() const;
    // A decimal number with a point, in the invariant format; anything else (the empty text
    // included) does not convert.
    std::optional<double> DoubleValue() const;

private:
    std::string text_;
};

// The dependency check, the cloud analytics start and the remote configuration service of the
// platform services. Calls on the main thread; completions may arrive on another thread.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    // Checks that the services can run; `done` gets the result.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // The name of the services' default app instance.
    virtual std::string DefaultAppName() = 0;

    // In-app defaults: fill keys that a successful fetch left undefined.
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults,
                             std::function<void()> done) = 0;
    // Asks the remote side for its values unless the cached ones are younger than the given age.
    virtual void Fetch(std::chrono::seconds maxCacheAge, std::function<void(FetchTask)> done) = 0;
    // About the last fetch that finished.
    virtual ConfigInfo Info() = 0;
    // Makes the last fetched values the current ones; `done` gets whether anything changed.
    virtual void Activate(std::function<void(bool)> done) = 0;
    // The current value: remote, else the in-app default, else the empty text.
    virtual ConfigValue GetValue(const std::string& key) = 0;
};

} // namespace br

// The desktop stand-in of the platform services' dependency check and remote configuration
// service. The remote side is either in memory (scenarios, tests: the behaviour's values) or an
// HTTP address from the deployment settings; with no address deployed the shipped document
// (assets/remote_config.json) is served on a loopback port. HTTP requests run on threads of
// their own; every completion is delivered from the stand-ins' worker thread, `latency` seconds
// after the fetch began whatever the source.
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/LocalConfigServer.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"

namespace br {
namespace {

using nlohmann::json;
using Values = std::map<std::string, std::string>;

// What one fetch came to, before it is applied to the service's state.
struct Outcome {
    FetchTask task;
    std::optional<LastFetchStatus> status; // nullopt: the information stays as it was
    FetchFailureReason reason = FetchFailureReason::Invalid;
    Values values;
    std::string warning; // why a request failed, for the debug log (written on the main thread)
};

// The real service throttles a client that asks too often: at most this many requests an hour.
constexpr std::chrono::hours kThrottle{1};
constexpr size_t kRequestsPerHour = 5;

// The ways a fetch can end.
Outcome Succeeded(Values values) {
    Outcome o;
    o.task.IsCompleted = true;
    o.status = LastFetchStatus::Success;
    o.values = std::move(values);
    return o;
}
Outcome Failed(FetchFailureReason reason = FetchFailureReason::Error) {
    Outcome o;
    o.task.IsFaulted = true;
    o.status = LastFetchStatus::Failure;
    o.reason = reason;
    return o;
}
Outcome StillPending() {
    Outcome o;
    o.task.IsCompleted = true;
    o.status = LastFetchStatus::Pending;
    return o;
}
Outcome Cancelled() {
    Outcome o;
    o.task.IsCanceled = true;
    return o;
}

} // namespace

std::optional<Values> ParseRemoteDocument(const std::string& body, std::string& why) {
    json doc = json::parse(body, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
        why = "the document is not an object with \"entries\"";
        return std::nullopt;
    }
    Values values;
    for (auto& [k, v] : doc["entries"].items()) {
        if (!v.is_string()) {
            why = "the value of \"" + k + "\" is not a text";
            return std::nullopt;
        }
        values[k] = v.get<std::string>();
    }
    return values;
}

namespace {

// The shipped document is under 2 KiB: an answer larger than this (before or after inflating) is
// no configuration document, and is read no further.
constexpr size_t kMaxDocumentBytes = 64 * 1024;

// Requests in flight, so that shutdown can cut them off instead of waiting for a slow server.
class InFlight {
public:
    // False once shutting down: no new request starts.
    bool Add(httplib::Client* client) {
        std::lock_guard lock(mutex_);
        if (closing_) return false;
        clients_.insert(client);
        return true;
    }
    void Remove(httplib::Client* client) {
        std::lock_guard lock(mutex_);
        clients_.erase(client);
    }
    void StopAll() {
        std::lock_guard lock(mutex_);
        closing_ = true;
        for (httplib::Client* c : clients_)
            c->stop();
    }

private:
    std::mutex mutex_;
    std::set<httplib::Client*> clients_;
    bool closing_ = false;
};

Outcome FetchOverHttp(const std::string& address, double timeoutSeconds, InFlight& inFlight) {
    auto fail = [](const std::string& why) {
        // The address is a deployment setting: the reason names only what went wrong.
        Outcome o = Failed();
        o.warning = "Remote configuration: " + why;
        return o;
    };
    size_t scheme = address.find("://");
    if (scheme == std::string::npos) return fail("the deployed address is not an http(s) address");
    size_t pathAt = address.find('/', scheme + 3);
    std::string origin = address.substr(0, pathAt);
    std::string path = pathAt == std::string::npos ? "/" : address.substr(pathAt);
    httplib::Client client(origin);
    if (!client.is_valid()) return fail("the deployed address is not an http(s) address");
    auto timeout =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(timeoutSeconds));
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    if (!inFlight.Add(&client)) return fail("shutting down");

    // The time-outs above count per read: a server that trickles a byte at a time would never
    // end. The whole request gets the same time, after which it is cut off.
    std::mutex m;
    std::condition_variable cv;
    bool finished = false, cutOff = false;
    std::thread deadline([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, timeout, [&] { return finished; })) {
            cutOff = true;
            client.stop();
        }
    });
    std::string body;
    bool tooLarge = false;
    auto res = client.Get(path, [&](const char* data, size_t n) {
        if (body.size() + n > kMaxDocumentBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, n);
        return true;
    });
    {
        std::lock_guard lock(m);
        finished = true;
    }
    cv.notify_all();
    deadline.join();
    inFlight.Remove(&client);

    if (tooLarge)
        return fail("the answer is larger than " + std::to_string(kMaxDocumentBytes / 1024) + " KiB");
    if (cutOff) return fail("no whole answer within " + std::to_string(timeoutSeconds) + " s");
    if (!res) return fail("no answer (" + httplib::to_string(res.error()) + ")");
    if (res->status != 200) return fail("the server answered " + std::to_string(res->status));
    std::string why;
    std::optional<Values> values = ParseRemoteDocument(body, why);
    if (!values) return fail(why);
    return Succeeded(std::move(*values));
}

class RemoteConfigStandIn : public RemoteConfig {
public:
    ~RemoteConfigStandIn() override {
        // A slow server never holds up the end: requests still running are cut off first.
        inFlight_.StopAll();
        for (auto& t : requests_)
            t.join();
    }

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        const auto& b = StandInBehaviour::Current().remote;
        DependencyStatus status =
            b.available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
        StandInContext::Get().After(b.latency, [done, status] { done(status); });
    }
    std::string DefaultAppName() override { return "[DEFAULT]"; }

    void SetDefaults(const std::map<std::string, std::string>& defaults,
                     std::function<void()> done) override {
        {
            std::lock_guard lock(mutex_);
            defaults_ = defaults;
        }
        StandInContext::Get().After(0, [done] {
            if (done) done();
        });
    }

    void Fetch(std::chrono::seconds maxCacheAge, std::function<void(FetchTask)> done) override {
        StandInContext& context = StandInContext::Get();
        const auto& b = StandInBehaviour::Current().remote;
        // Applied on the worker thread by whoever finishes the request, unless these stand-ins
        // have been replaced by then.
        auto finish = context.Guard([this, done](const Outcome& o) {
            if (!o.warning.empty()) StandInContext::Get().OnMain([w = o.warning] { Log::Warning(w); });
            {
                std::lock_guard lock(mutex_);
                if (o.status) {
                    info_.lastFetchStatus = *o.status;
                    info_.lastFetchFailureReason = o.reason;
                    if (*o.status == LastFetchStatus::Success) {
                        fetched_ = o.values;
                        info_.fetchTime = StandInContext::Get().WallClock();
                    }
                    if (o.reason == FetchFailureReason::Throttled) info_.throttledEndTime = ThrottledUntil();
                }
            }
            if (done) done(o.task);
        });
        auto deliver = [&context, finish](double latency, Outcome o) {
            context.After(latency, [finish, o] { finish(o); });
        };
        if (CachedFor(maxCacheAge)) return deliver(0, Succeeded(Fetched()));
        bool offline = Services::Network().internetReachability() == NetworkReachability::NotReachable;
        if (offline || b.fetch == "failure") return deliver(b.latency, Failed());
        if (b.fetch == "throttled" || !CountRequest())
            return deliver(b.latency, Failed(FetchFailureReason::Throttled));
        if (b.fetch == "pending") return deliver(b.latency, StillPending());
        if (b.fetch == "cancelled") return deliver(b.latency, Cancelled());
        if (b.source == "memory") return deliver(b.latency, Succeeded(b.values));
        // The request runs on a thread of its own; its answer is delivered `latency` seconds after
        // the fetch began, or when it arrives if that is later. With the game clock the delivery
        // waits for the answer at its due time, so a run delivers it in the same frame every time.
        std::string address = Address();
        double timeout = b.timeoutSeconds;
        if (context.clock() == StandInClock::Game) {
            auto answer = std::make_shared<std::promise<Outcome>>();
            std::shared_future<Outcome> result = answer->get_future().share();
            context.After(b.latency, [finish, result] { finish(result.get()); });
            requests_.emplace_back([this, answer, address, timeout] {
                answer->set_value(FetchOverHttp(address, timeout, inFlight_));
            });
            return;
        }
        double started = context.Now(), latency = b.latency;
        requests_.emplace_back([this, &context, finish, address, timeout, started, latency] {
            Outcome o = FetchOverHttp(address, timeout, inFlight_);
            context.After(std::max(0.0, started + latency - context.Now()), [finish, o] { finish(o); });
        });
    }

    ConfigInfo Info() override {
        std::lock_guard lock(mutex_);
        return info_;
    }

    void Activate(std::function<void(bool)> done) override {
        bool changed;
        {
            std::lock_guard lock(mutex_);
            changed = active_ != fetched_;
            active_ = fetched_;
        }
        StandInContext::Get().After(0, [done, changed] {
            if (done) done(changed);
        });
    }

    ConfigValue GetValue(const std::string& key) override {
        std::lock_guard lock(mutex_);
        if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second);
        if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second);
        return ConfigValue();
    }

private:
    // Counts a request to the remote side; false when the last hour already had its share.
    bool CountRequest() {
        std::lock_guard lock(mutex_);
        auto now = StandInContext::Get().WallClock();
        std::erase_if(requestTimes_, [&](auto t) { return now - t >= kThrottle; });
        if (requestTimes_.size() >= kRequestsPerHour) return false;
        requestTimes_.push_back(now);
        return true;
    }
    // Called with the lock held.
    std::chrono::system_clock::time_point ThrottledUntil() const {
        auto now = StandInContext::Get().WallClock();
        return requestTimes_.size() >= kRequestsPerHour ? requestTimes_.front() + kThrottle : now + kThrottle;
    }
    bool CachedFor(std::chrono::seconds maxAge) {
        std::lock_guard lock(mutex_);
        if (maxAge.count() <= 0 || info_.lastFetchStatus != LastFetchStatus::Success) return false;
        return StandInContext::Get().WallClock() - info_.fetchTime < maxAge;
    }
    Values Fetched() {
        std::lock_guard lock(mutex_);
        return fetched_;
    }
    // The deployed address, or the loopback server of the shipped document when there is none.
    std::string Address() {
        World* world = StandInContext::Get().world();
        std::string address = world ? Deployment::Value(*world, "remoteConfigUrl") : "";
        if (!address.empty() || !world) return address;
        if (!local_) local_ = std::make_unique<LocalConfigServer>(world->assetsDir() + "/remote_config.json");
        return local_->address();
    }

    std::mutex mutex_;
    Values defaults_, fetched_, active_;
    ConfigInfo info_;
    std::unique_ptr<LocalConfigServer> local_;
    std::vector<std::chrono::system_clock::time_point> requestTimes_;
    InFlight inFlight_;
    std::vector<std::thread> requests_;
};

} // namespace

std::unique_ptr<RemoteConfig> MakeRemoteConfigStandIn() {
    return std::make_unique<RemoteConfigStandIn>();
}

} // namespace br

#include "platform/services/StandInContext.h"

#include <algorithm>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/World.h"

namespace br {
namespace {

// Drives the stand-ins from a world's frame and lets them go when the world does.
class StandInHost : public EngineSystem {
public:
    explicit StandInHost(World& world) : EngineSystem(world) {}
    ~StandInHost() override {
        if (StandInContext::Get().world() == &world()) StandInContext::Get().Detach();
    }
    // Beside step 6, paused or not: the frame's timed deliveries, in time for the next frame's drain.
    void Services() override {
        if (StandInContext::Get().world() == &world()) StandInContext::Get().PublishInternal();
    }
};

// 2024-01-01 00:00:00 UTC: the date game-clock runs start from.
constexpr std::chrono::seconds kGameClockEpoch{1704067200};

} // namespace

StandInContext& StandInContext::Get() {
    static StandInContext context;
    return context;
}

StandInContext::~StandInContext() {
    StopWorker();
}

void StandInContext::Attach(World& world, StandInClock clock) {
    if (world_) Detach();
    clock_ = clock;
    mainThread_ = std::this_thread::get_id();
    realStart_ = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        world_ = &world;
        published_ = clock == StandInClock::Real ? 0.0 : world.time().realtimeSinceStartup;
    }
    world.GetSystem<StandInHost>();
    StartWorker();
}

void StandInContext::Detach() {
    DropPending();
    StopWorker();
    std::lock_guard lock(mutex_);
    world_ = nullptr;
}

double StandInContext::RealSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count();
}

double StandInContext::Now() const {
    if (clock_ == StandInClock::Real) return RealSeconds();
    if (world_ && onMainThread()) return world_->time().realtimeSinceStartup;
    std::lock_guard lock(mutex_);
    return published_;
}

std::chrono::system_clock::time_point StandInContext::WallClock() const {
    if (clock_ == StandInClock::Real) return std::chrono::system_clock::now();
    auto offset =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(Now()));
    return std::chrono::system_clock::time_point(kGameClockEpoch) + offset;
}

void StandInContext::After(double seconds, std::function<void()> task) {
    double due = Now() + std::max(0.0, seconds);
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) return; // no world: nothing is delivered
        tasks_.push_back({due, nextOrder_++, std::move(task)});
    }
    wake_.notify_all();
}

void StandInContext::OnMain(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (world_) world_->mainThread().Post(Guard(std::move(work)));
}

void StandInContext::CoverGame() {
    if (world_) world_->SetCoveredByFullScreen(true);
}

void StandInContext::UncoverGame() {
    World* w = world_;
    if (!w) return;
    // Not guarded: a world that stays must never stay covered. Its queue goes with it.
    auto uncover = [w] { w->mainThread().Post([w] { w->SetCoveredByFullScreen(false); }); };
    bool queued;
    {
        std::lock_guard lock(mutex_);
        queued = worker_.joinable();
    }
    if (queued)
        After(0, uncover);
    else
        uncover();
}

void StandInContext::DropPending() {
    ++generation_;
    std::unique_lock lock(mutex_);
    tasks_.clear();
    idle_.wait(lock, [this] { return !running_; });
}

void StandInContext::PublishInternal() {
    std::unique_lock lock(mutex_);
    published_ = clock_ == StandInClock::Real ? RealSeconds() : world_->time().realtimeSinceStartup;
    if (clock_ == StandInClock::Game) {
        publishing_ = true;
        // The worker delivers only in here, so between publishes it is idle: with nothing due the
        // frame need not hand over to it at all (most frames).
        if (!DueLocked()) {
            publishing_ = false;
            return;
        }
        wake_.notify_all();
        idle_.wait(lock, [this] { return !running_ && !DueLocked(); });
        publishing_ = false;
        return;
    }
    wake_.notify_all();
}

bool StandInContext::DueLocked() const {
    // With the game clock deliveries happen only while the main thread waits for them here: a task
    // scheduled later in the frame (a tap on an overlay) waits for the next frame's publish instead
    // of racing the rest of this frame.
    if (clock_ == StandInClock::Game && !publishing_) return false;
    double now = clock_ == StandInClock::Real ? RealSeconds() : published_;
    return std::any_of(tasks_.begin(), tasks_.end(), [now](const Task& t) { return t.due <= now + 1e-9; });
}

void StandInContext::StartWorker() {
    std::lock_guard lock(mutex_);
    if (worker_.joinable()) return;
    stop_ = false;
    worker_ = std::thread([this] { Run(); });
}

void StandInContext::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) return;
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

void StandInContext::Run() {
    auto earlier = [](const Task& a, const Task& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    };
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (DueLocked()) {
            auto next = std::min_element(tasks_.begin(), tasks_.end(), earlier);
            std::function<void()> run = std::move(next->run);
            tasks_.erase(next);
            running_ = true;
            lock.unlock();
            run();
            lock.lock();
            running_ = false;
            continue;
        }
        idle_.notify_all();
        if (clock_ == StandInClock::Real && !tasks_.empty()) {
            double due = std::min_element(tasks_.begin(), tasks_.end(), earlier)->due;
            wake_.wait_until(lock,
                             realStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(due)));
        } else {
            wake_.wait(lock);
        }
    }
    idle_.notify_all();
}

} // namespace br

#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace br {

class World;

// Which clock the stand-ins' latencies and timed closes follow.
enum class StandInClock {
    Game, // the world's own wall clock, in step with the frames (simulated in scenarios and tests;
          // it goes on behind full-screen adverts, while game time stands still)
    Real  // the machine's wall clock; deliveries come whenever they are due (play)
};

// What every desktop stand-in shares: the world they show their overlays in, their clock and
// the worker thread on which they deliver notifications, as the vendors' SDKs do.
//
// With the game clock the main thread publishes the time once per frame and waits until the
// worker has delivered everything due by then; the worker delivers nothing at any other moment, so
// a run with the same inputs delivers the same notifications in the same frames. Process-wide, like the
// services themselves.
class StandInContext {
public:
    // The process's one context.
    static StandInContext& Get();
    // Stops the worker thread.
    ~StandInContext();

    // Connects the stand-ins to a world (main thread); replaces an earlier one.
    void Attach(World& world, StandInClock clock);
    // Drops every pending delivery and forgets the world; waits for a delivery in progress.
    void Detach();
    // The attached world, or null.
    World* world() const { return world_; }
    StandInClock clock() const { return clock_; }
    // Called on the thread that attached the world.
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Seconds on the stand-ins' clock: exact on the main thread, the last published value elsewhere.
    double Now() const;
    // The wall-clock date the services stamp on their records; in game-clock runs a fixed date plus
    // game time, so that repeated runs log the same text.
    std::chrono::system_clock::time_point WallClock() const;

    // Runs `task` on the worker thread once the clock has advanced `seconds` from now. Tasks that
    // fall due together run in the order they were scheduled. Any thread.
    void After(double seconds, std::function<void()> task);
    // Drops every pending delivery (fresh stand-ins are being installed); waits for one in progress.
    void DropPending();
    // Wraps a callback so that it does nothing once the stand-ins that made it were replaced or
    // detached (a callback of an overlay, or work posted to the main thread).
    template <class F> auto Guard(F f) {
        uint64_t made = generation_;
        return [this, made, f](auto&&... args) {
            if (made == generation_) f(args...);
        };
    }
    // Runs `work` on the main thread at the start of the next frame (the stand-ins' own interface
    // work after a delivery). Any thread; dropped without a world.
    void OnMain(std::function<void()> work);
    // A full-screen advert covers the game from now on: its frames stop, as on a phone. Main thread.
    void CoverGame();
    // The advert has closed: the game goes on once what its close delivers now (the reward, the
    // close notification) is on the main thread's queue, so the first frame back has it. Main thread.
    void UncoverGame();

    // Main thread, once per frame: publishes the time; with the game clock, returns only once the
    // worker has delivered everything now due.
    void PublishInternal();

private:
    StandInContext() = default;
    struct Task {
        double due;
        uint64_t order;
        std::function<void()> run;
    };
    void Run();
    void StartWorker();
    void StopWorker();
    bool DueLocked() const;
    double RealSeconds() const;

    World* world_ = nullptr;
    StandInClock clock_ = StandInClock::Game;
    std::thread::id mainThread_;
    std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    std::condition_variable wake_; // the worker: new tasks, a new time, or stop
    std::condition_variable idle_; // the main thread: nothing due is left
    std::vector<Task> tasks_;
    uint64_t nextOrder_ = 0;
    double published_ = 0;
    bool running_ = false;    // a task is being delivered
    bool publishing_ = false; // game clock: the main thread waits in PublishInternal for deliveries
    bool stop_ = false;
    std::thread worker_;
    std::atomic<uint64_t> generation_{0};
};

} // namespace br

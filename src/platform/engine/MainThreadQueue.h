#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace br {

// Callbacks posted from other threads (outside services), run on the main thread at the start
// of the next frame in the order posted. The only thread-safe entry into the game.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    // Runs what was posted before the call; posts made while draining wait for the next drain.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& fn : batch)
            fn();
    }
    bool empty() {
        std::lock_guard lock(mutex_);
        return queue_.empty();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace br

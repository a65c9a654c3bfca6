#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace br {

// A handler added to some notification, removable after the notification itself is gone.
struct NotificationToken {
    std::weak_ptr<void> state;
    std::function<void(const std::shared_ptr<void>&)> remove;
};

// A notification that an outside service raises, usually from a thread of its own. Handlers are
// added and removed on the main thread and called on the raising thread, so a handler that
// touches game state must hand its work to the main thread (see MainThreadHandler.h).
template <class... Args> class Notification {
public:
    using Handler = std::function<void(Args...)>;

    Notification() : state_(std::make_shared<State>()) {}
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    // Returns an id for Remove.
    int Add(Handler h) {
        std::lock_guard lock(state_->mutex);
        state_->handlers.emplace_back(++state_->lastId, std::move(h));
        return state_->lastId;
    }
    void Remove(int id) { RemoveFrom(state_, id); }
    // Raises on the calling thread; handlers added or removed meanwhile count from the next raise.
    void Raise(Args... args) const {
        std::vector<std::pair<int, Handler>> snapshot;
        {
            std::lock_guard lock(state_->mutex);
            snapshot = state_->handlers;
        }
        for (auto& [id, h] : snapshot)
            h(args...);
    }
    bool empty() const {
        std::lock_guard lock(state_->mutex);
        return state_->handlers.empty();
    }

    // Adds a handler and returns a token that can remove it even after this notification is gone.
    NotificationToken Subscribe(Handler h) {
        int id = Add(std::move(h));
        return {state_,
                [id](const std::shared_ptr<void>& s) { RemoveFrom(std::static_pointer_cast<State>(s), id); }};
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<std::pair<int, Handler>> handlers;
        int lastId = 0;
    };
    static void RemoveFrom(const std::shared_ptr<State>& s, int id) {
        std::lock_guard lock(s->mutex);
        for (auto it = s->handlers.begin(); it != s->handlers.end(); ++it)
            if (it->first == id) {
                s->handlers.erase(it);
                return;
            }
    }
    std::shared_ptr<State> state_;
};

// The handlers one component added to service notifications; removes them all when it goes
// (or on Clear), even if the service was replaced meanwhile.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    // Adds the handler to the notification for as long as this set lives.
    template <class... Args, class F> void Add(Notification<Args...>& n, F&& handler) {
        tokens_.push_back(n.Subscribe(std::forward<F>(handler)));
    }
    // Removes every handler added through this set.
    void Clear() {
        for (auto& t : tokens_)
            if (auto s = t.state.lock()) t.remove(s);
        tokens_.clear();
    }
    bool empty() const { return tokens_.empty(); }

private:
    std::vector<NotificationToken> tokens_;
};

} // namespace br

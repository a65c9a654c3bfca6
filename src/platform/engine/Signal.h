#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace br {

// A process-wide or per-object multicast notification with add and remove.
// Handlers added or removed while it is raised take effect from the next raise.
template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;
    // Returns an id for Remove.
    int Add(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [id, h] : snapshot)
            h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

} // namespace br

#pragma once
#include <functional>
#include <vector>

#include "platform/engine/EventList.h"

namespace br {

// A toggle's change notification. Bindings from data are those of an event list; a binding to a
// method taking a bool without an "arg" receives the new value. Listeners in code get it too.
class ToggleEvent {
public:
    void AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Bindings in binding order, then listeners in the order added.
    void Invoke(bool value) const;

    EventList& bindingsInternal() { return bindings_; }
    const EventList& bindings() const { return bindings_; }
    std::vector<bool>& passValueInternal() { return passValue_; }
    const std::vector<bool>& passValue() const { return passValue_; }

private:
    EventList bindings_;
    std::vector<bool> passValue_; // per binding: hand over the new value instead of its own argument
    std::vector<std::function<void(bool)>> listeners_;
};

} // namespace br

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EventList.h"

namespace br {

// A scene-configurable event carrying a panel name and a status (true = show). In data its
// bindings are those of an event list; a binding to a method taking a string and a bool, given
// without "args", receives the raised name and status (as a rule the panel switcher):
//   [{"target": "#ui", "component": "UIManager", "method": "PanelToActiveDeActive"}]
// Invoke runs the data bindings in binding order, then the listeners added in code.
class PanelActivationEvent {
public:
    // A listener added in code: gets the panel name and the status.
    using Listener = std::function<void(const std::string&, bool)>;
    // Adds a listener, run after the data bindings.
    void AddListener(Listener l) { code_.push_back(std::move(l)); }
    // A binding made in code; `passValues` hands it the raised name and status.
    void AddBinding(EventList::Binding b, bool passValues);
    // Raises the event: the data bindings, then the code listeners.
    void Invoke(const std::string& panelName, bool status) const;

    // The data bindings, in binding order.
    const EventList& bindings() const { return bindings_; }
    // The same, for the data reader and copies.
    EventList& bindingsInternal() { return bindings_; }
    // Per binding, whether it gets the raised values; for the data reader and copies.
    std::vector<bool>& passValuesInternal() { return passValues_; }
    // Per binding, whether it gets the raised values instead of its own arguments.
    const std::vector<bool>& passValues() const { return passValues_; }

private:
    EventList bindings_;
    std::vector<bool> passValues_; // per binding: hand over the raised values instead of its own arguments
    std::vector<Listener> code_;
};

} // namespace br

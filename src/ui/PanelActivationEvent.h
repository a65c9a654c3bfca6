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
    using Listener = std::function<void(const std::string&, bool)>;
    void AddListener(Listener l) { code_.push_back(std::move(l)); }
    // A binding made in code; `passValues` hands it the raised name and status.
    void AddBinding(EventList::Binding b, bool passValues);
    void Invoke(const std::string& panelName, bool status) const;

    const EventList& bindings() const { return bindings_; }
    EventList& bindingsInternal() { return bindings_; }
    std::vector<bool>& passValuesInternal() { return passValues_; }
    const std::vector<bool>& passValues() const { return passValues_; }

private:
    EventList bindings_;
    std::vector<bool> passValues_; // per binding: hand over the raised values instead of its own arguments
    std::vector<Listener> code_;
};

} // namespace br

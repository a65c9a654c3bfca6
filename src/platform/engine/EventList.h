#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace br {

// A scene-configurable event: bindings from data (target object, component type, method and
// argument) plus listeners added in code. Invoke runs the bindings in binding order, then the
// listeners in the order added. Bindings whose target is gone are skipped.
class EventList {
public:
    struct Binding {
        Ref<GameObject> target;
        const TypeInfo* component = nullptr;
        const MethodInfo* method = nullptr;
        MethodArgs args;
        nlohmann::json argData; // as written, for writing back out
        bool argList = false;   // written as "args": [...] rather than "arg"
    };

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    void Invoke() const;
    // Runs the bindings only (no listeners): binding i gets `raised` as its arguments where
    // passRaised[i] is set, its own arguments otherwise. For events that hand out values.
    void InvokeBindings(const std::vector<bool>& passRaised, std::span<const MethodArg> raised) const;

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<Binding>& bindingsInternal() { return bindings_; }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

// In data: [{"target": "#id", "component": "Type", "method": "Name", "arg": 1}, ...]; a method of
// any other number of parameters takes them as a list: "args": ["Shot", true].
// Listeners added in code are not copied with a template.
template <> struct FieldCodec<EventList> {
    static constexpr bool kReference = true;
    static const char* Name() { return "event"; }
    static nlohmann::json Get(const EventList& e);
    static std::string Set(EventList& e, const nlohmann::json& j, RefResolver& r);
    static void Copy(EventList& d, const EventList& s, const RefRemap& remap);
};

} // namespace br

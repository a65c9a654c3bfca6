#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/MethodArg.h"
#include "platform/engine/Ref.h"

namespace br {

class GameObject;
struct MethodInfo;
struct TypeInfo;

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
        std::shared_ptr<const nlohmann::json> argData; // as written, for writing back out; null: none
        bool argList = false;                          // written as "args": [...] rather than "arg"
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

} // namespace br

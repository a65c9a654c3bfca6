/*
 * Fires an event's data-defined bindings and its code listeners, and converts the bindings to and
 * from JSON. A binding names a target object, a component type and a method; the component is
 * looked up on the target at each call, so the binding holds no component pointer. The codec
 * checks names and arguments while loading and keeps the original argument JSON, which Get writes
 * back.
 */
#include "platform/engine/EventList.h"

#include <typeinfo>

#include "platform/engine/EventListCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

// Bindings run first, with their stored arguments. The listeners are copied only afterwards, so
// one added by a binding is still called this time, while one added by a listener waits for the
// next Invoke.
void EventList::Invoke() const {
    InvokeBindings({}, {});
    auto listeners = listeners_;
    for (auto& l : listeners)
        l();
}

// passRaised goes by binding position, and bindings past its end use their stored arguments: with
// {false, true} and three bindings, only the second receives the raised ones.
void EventList::InvokeBindings(const std::vector<bool>& passRaised, std::span<const MethodArg> raised) const {
    // Copies: a binding may change the event it is called from.
    auto bindings = bindings_;
    auto pass = passRaised;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        GameObject* o = b.target.Get();
        // A target that is gone is skipped silently, unlike a living one that lacks the component,
        // which is logged.
        if (!o) continue;
        Component* c = o->GetComponentByType(*b.component);
        if (!c) {
            Log::Warning("event binding skipped: \"" + o->name() + "\" has no " + b.component->name);
            continue;
        }
        if (i < pass.size() && pass[i])
            b.method->invoke(*c, raised);
        else
            b.method->invoke(*c, b.args);
    }
}

nlohmann::json FieldCodec<EventList>::Get(const EventList& e) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& b : e.bindings()) {
        nlohmann::json entry;
        entry["target"] =
            b.target ? nlohmann::json(RefResolver::Describe(b.target.Get())) : nlohmann::json(nullptr);
        entry["component"] = b.component->name;
        entry["method"] = b.method->name;
        // The key follows the form the data used, so a loaded list is written as a list again. A
        // null argument is left out.
        if (b.argData && !b.argData->is_null()) entry[b.argList ? "args" : "arg"] = *b.argData;
        out.push_back(entry);
    }
    return out;
}

// Returns an empty string on success, otherwise a message naming the failing binding. Everything
// is built in a local list, so an error in any binding leaves e unchanged.
std::string FieldCodec<EventList>::Set(EventList& e, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_array()) return "expected a list of bindings, got " + detail::DescribeJson(j);
    EventList out;
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& b = j[i];
        std::string at = "binding " + std::to_string(i) + ": ";
        if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method") ||
            !b["target"].is_string() || !b["component"].is_string() || !b["method"].is_string())
            return at + "needs \"target\", \"component\" and \"method\"";
        std::string err;
        GameObject* target = r.ResolveObject(b["target"].get<std::string>(), err);
        const TypeInfo* type = TypeRegistry::Get().Find(b["component"].get<std::string>());
        // A target in content not made yet: checked and bound when that content is made.
        std::shared_ptr<LifeAnchor> later;
        if (!target) {
            // The check captures the type by value because it may run after this function has
            // returned. An unknown type passes here, but the test further down rejects it at once.
            auto pick = [type](GameObject& o, std::string& error) -> Object* {
                if (!type || o.GetComponentByType(*type)) return &o;
                error = "\"" + o.name() + "\" has no " + type->name;
                return nullptr;
            };
            later = r.DeferLastReference(typeid(GameObject).name(), pick, err);
            if (!later) return at + err;
        }
        if (!type) return at + "unknown component type \"" + b["component"].get<std::string>() + "\"";
        std::string method = b["method"].get<std::string>();
        const MethodInfo* m = type->FindMethod(method);
        if (!m) return at + "unknown method \"" + method + "\" on " + type->name;
        if (target && !target->GetComponentByType(*type))
            return at + "\"" + target->name() + "\" has no " + type->name;
        EventList::Binding binding;
        // A target not made yet, or one with a pending anchor, is held through that anchor;
        // otherwise the reference is set directly.
        if (later)
            binding.target.SetAnchorInternal(std::move(later));
        else if (auto pending = r.PendingAnchor(*target))
            binding.target.SetAnchorInternal(std::move(pending));
        else
            binding.target = target;
        binding.component = type;
        if (b.contains("arg") && b.contains("args")) return at + "give \"arg\" or \"args\", not both";
        if (b.contains("arg")) {
            binding.argData = std::make_shared<const nlohmann::json>(b["arg"]);
            // A single argument given to a method without parameters is ignored, as it always was.
            if (m->arity() != 0)
                m = type->ResolveCall(method, nlohmann::json::array({b["arg"]}), r, binding.args, err);
        } else if (b.contains("args")) {
            binding.argData = std::make_shared<const nlohmann::json>(b["args"]);
            binding.argList = true;
            // The method ResolveCall returns replaces the one found by name, and null means err
            // holds the reason.
            m = type->ResolveCall(method, b["args"], r, binding.args, err);
        } else {
            m = type->ResolveCall(method, nlohmann::json::array(), r, binding.args, err);
        }
        if (!m) return at + err;
        binding.method = m;
        out.AddBinding(std::move(binding));
    }
    e.bindingsInternal() = std::move(out.bindingsInternal());
    return {};
}

// Copies bindings only, so listeners added in code stay with the source. Targets and object
// arguments both go through remap, so that a copied hierarchy can refer to its own objects.
void FieldCodec<EventList>::Copy(EventList& d, const EventList& s, const RefRemap& remap) {
    d = EventList();
    for (auto b : s.bindings()) {
        if (GameObject* t = b.target.Get()) b.target = static_cast<GameObject*>(remap(t));
        for (MethodArg& a : b.args)
            if (auto** o = std::get_if<GameObject*>(&a); o && *o) *o = static_cast<GameObject*>(remap(*o));
        d.AddBinding(std::move(b));
    }
}

} // namespace br

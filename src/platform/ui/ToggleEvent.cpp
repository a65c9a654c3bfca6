/*
 * Raises a toggle's change event and converts its bindings from and to JSON. Set builds the
 * binding list and, index for index, the flags telling which bindings take the new value; Invoke
 * hands both to the list, then calls the code listeners. The two must keep the same length and
 * order.
 */
#include "platform/ui/ToggleEvent.h"

#include "platform/engine/EventListCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/ToggleEventCodec.h"

namespace br {

void ToggleEvent::Invoke(bool value) const {
    MethodArg passed(value);
    bindings_.InvokeBindings(passValue_, std::span<const MethodArg>(&passed, 1));
    // Iterates over a copy, so a listener may add or remove listeners during the call; such
    // changes count from the next Invoke.
    auto listeners = listeners_;
    for (auto& l : listeners)
        l(value);
}

nlohmann::json FieldCodec<ToggleEvent>::Get(const ToggleEvent& e) {
    return FieldCodec<EventList>::Get(e.bindings());
}

std::string FieldCodec<ToggleEvent>::Set(ToggleEvent& e, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_array()) return "expected a list of bindings, got " + detail::DescribeJson(j);
    // A bool method without an argument takes the value: read it with a stand-in argument.
    nlohmann::json filled = j;
    std::vector<bool> pass(j.size(), false);
    for (size_t i = 0; i < filled.size(); ++i) {
        auto& b = filled[i];
        if (!b.is_object() || b.contains("arg") || b.contains("args") || !b.contains("component") ||
            !b.contains("method") || !b["component"].is_string() || !b["method"].is_string())
            continue;
        const TypeInfo* type = TypeRegistry::Get().Find(b["component"].get<std::string>());
        const MethodInfo* m = type ? type->FindMethod(b["method"].get<std::string>()) : nullptr;
        if (m && m->args == std::vector<ArgKind>{ArgKind::Bool}) {
            // A temporary argument for the list codec to read; it is cleared again after parsing.
            b["arg"] = false;
            pass[i] = true;
        }
    }
    // Parsed into a separate event, so on an error e keeps its old bindings. On success its code
    // listeners stay.
    ToggleEvent out;
    std::string err = FieldCodec<EventList>::Set(out.bindingsInternal(), filled, r);
    if (!err.empty()) return err;
    for (size_t i = 0; i < pass.size(); ++i)
        if (pass[i]) out.bindingsInternal().bindingsInternal()[i].argData = nullptr;
    e.bindingsInternal() = std::move(out.bindingsInternal());
    e.passValueInternal() = std::move(pass);
    return {};
}

void FieldCodec<ToggleEvent>::Copy(ToggleEvent& d, const ToggleEvent& s, const RefRemap& remap) {
    // Starting from a fresh event also drops d's code listeners, and those of s are not copied.
    d = ToggleEvent();
    FieldCodec<EventList>::Copy(d.bindingsInternal(), s.bindings(), remap);
    d.passValueInternal() = s.passValue();
}

} // namespace br

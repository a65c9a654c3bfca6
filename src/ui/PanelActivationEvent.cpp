/*
 * Raises a panel name and status to data bindings and code listeners, and reads, writes and copies
 * those bindings. bindings_ and passValues_ are parallel lists: entry i of one describes entry i
 * of the other, so both must change together.
 */
#include "ui/PanelActivationEvent.h"

#include "platform/engine/EventListCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/PanelActivationEventCodec.h"

namespace br {

namespace {
const std::vector<ArgKind> kPanelArgs{ArgKind::String, ArgKind::Bool};
} // namespace

void PanelActivationEvent::AddBinding(EventList::Binding b, bool passValues) {
    bindings_.AddBinding(std::move(b));
    passValues_.push_back(passValues);
}

void PanelActivationEvent::Invoke(const std::string& panelName, bool status) const {
    MethodArgs raised{panelName, status};
    bindings_.InvokeBindings(passValues_, raised);
    // Iterates over a copy, so a listener added during the event cannot invalidate the loop; it
    // first runs at the next raise.
    auto code = code_;
    for (auto& l : code)
        l(panelName, status);
}

nlohmann::json FieldCodec<PanelActivationEvent>::Get(const PanelActivationEvent& e) {
    return FieldCodec<EventList>::Get(e.bindings());
}

std::string FieldCodec<PanelActivationEvent>::Set(PanelActivationEvent& e, const nlohmann::json& j,
                                                  RefResolver& r) {
    if (!j.is_array()) return "expected a list of bindings, got " + detail::DescribeJson(j);
    // A (string, bool) method without arguments takes the raised values: read it with stand-ins.
    nlohmann::json filled = j;
    std::vector<bool> pass(j.size(), false);
    for (size_t i = 0; i < filled.size(); ++i) {
        auto& b = filled[i];
        // Entries with their own arguments, or without a component and method name, stay untouched
        // for the event list reader to accept or reject.
        if (!b.is_object() || b.contains("arg") || b.contains("args") ||
            !b.value("component", nlohmann::json()).is_string() ||
            !b.value("method", nlohmann::json()).is_string())
            continue;
        const TypeInfo* type = TypeRegistry::Get().Find(b["component"].get<std::string>());
        const MethodInfo* m = type ? type->FindMethod(b["method"].get<std::string>(), 2) : nullptr;
        if (m && m->args == kPanelArgs) {
            // Two arguments of the right kinds let the list reader match the method; the raised
            // values take their place when the event is invoked.
            b["args"] = nlohmann::json::array({"", false});
            pass[i] = true;
        }
    }
    // Reading into a temporary leaves the event unchanged when the data has a fault.
    PanelActivationEvent out;
    std::string err = FieldCodec<EventList>::Set(out.bindingsInternal(), filled, r);
    if (!err.empty()) return err;
    for (size_t i = 0; i < pass.size(); ++i)
        if (pass[i]) out.bindingsInternal().bindingsInternal()[i].argData = nullptr;
    // Only bindings and flags are replaced; listeners added in code stay.
    e.bindingsInternal() = std::move(out.bindingsInternal());
    e.passValuesInternal() = std::move(pass);
    return {};
}

void FieldCodec<PanelActivationEvent>::Copy(PanelActivationEvent& d, const PanelActivationEvent& s,
                                            const RefRemap& remap) {
    // The reset also clears the target's code listeners, and the source's are not copied.
    d = PanelActivationEvent();
    FieldCodec<EventList>::Copy(d.bindingsInternal(), s.bindings(), remap);
    d.passValuesInternal() = s.passValues();
}

} // namespace br

#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "ui/PanelActivationEvent.h"

namespace br {

// Reads and writes the event's bindings in data as an event list. Included by the files that
// register or read these fields.
template <> struct FieldCodec<PanelActivationEvent> {
    // Its bindings name objects, so the field counts as a reference.
    static constexpr bool kReference = true;
    // The type's name in data faults.
    static const char* Name() { return "panel event"; }
    // The bindings as data.
    static nlohmann::json Get(const PanelActivationEvent& e);
    // Reads the bindings; returns the fault, or "".
    static std::string Set(PanelActivationEvent& e, const nlohmann::json& j, RefResolver& r);
    // Copies the bindings, pointing them at the copies of the objects they name.
    static void Copy(PanelActivationEvent& d, const PanelActivationEvent& s, const RefRemap& remap);
};

} // namespace br

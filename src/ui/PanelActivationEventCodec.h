#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "ui/PanelActivationEvent.h"

namespace br {

// Included by the files that register or read these fields.
template <> struct FieldCodec<PanelActivationEvent> {
    static constexpr bool kReference = true;
    static const char* Name() { return "panel event"; }
    static nlohmann::json Get(const PanelActivationEvent& e);
    static std::string Set(PanelActivationEvent& e, const nlohmann::json& j, RefResolver& r);
    static void Copy(PanelActivationEvent& d, const PanelActivationEvent& s, const RefRemap& remap);
};

} // namespace br

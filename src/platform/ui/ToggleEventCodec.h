#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/ui/ToggleEvent.h"

namespace br {

// Included by the files that register or read these fields.
template <> struct FieldCodec<ToggleEvent> {
    static constexpr bool kReference = true;
    static const char* Name() { return "toggle event"; }
    static nlohmann::json Get(const ToggleEvent& e);
    static std::string Set(ToggleEvent& e, const nlohmann::json& j, RefResolver& r);
    static void Copy(ToggleEvent& d, const ToggleEvent& s, const RefRemap& remap);
};

} // namespace br

#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/motion/SplineTrigger.h"

namespace br {

// In data: { "name": "Stop 1", "distance": 42.5, "bindings": [ ...event bindings... ] }
// or with "percent": 0.5 in place of "distance".
// Included by the files that register or read these fields.
template <> struct FieldCodec<SplineTrigger> {
    static constexpr bool kReference = true;
    static const char* Name() { return "trigger"; }
    static nlohmann::json Get(const SplineTrigger& t);
    static std::string Set(SplineTrigger& t, const nlohmann::json& j, RefResolver& r);
    static void Copy(SplineTrigger& d, const SplineTrigger& s, const RefRemap& remap);
};

} // namespace br

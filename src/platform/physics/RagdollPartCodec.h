#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/physics/RagdollPart.h"

namespace br {

// Data form: an object whose keys are the field names above; missing keys keep their defaults.
// Included by the files that register or read these fields.
template <> struct FieldCodec<RagdollPart> {
    static constexpr bool kReference = false;
    static const char* Name() { return "ragdoll part"; }
    static nlohmann::json Get(const RagdollPart& p);
    static std::string Set(RagdollPart& p, const nlohmann::json& j, RefResolver& refs);
    static void Copy(RagdollPart& d, const RagdollPart& s, const RefRemap&) { d = s; }
};

} // namespace br

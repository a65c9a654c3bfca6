#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/render/ShapeDesc.h"

namespace br {

// Included by the files that register or read these fields.
template <> struct FieldCodec<ShapeDesc> {
    static constexpr bool kReference = false;
    static const char* Name() { return "shape"; }
    static nlohmann::json Get(const ShapeDesc& s) { return WriteShape(s); }
    static std::string Set(ShapeDesc& s, const nlohmann::json& j, RefResolver&) { return ReadShape(j, s); }
    static void Copy(ShapeDesc& d, const ShapeDesc& s, const RefRemap&) { d = s; }
};

} // namespace br

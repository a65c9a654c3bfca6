#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "rewards/CheckForLockedObjects.h"

namespace br {

// In data: { "Statement": "...", "RewardItems": ["model/knife_0", "model/knife_1", ...] }.
// Included by the files that register or read these fields.
template <> struct FieldCodec<CheckForLockedObjects> {
    static constexpr bool kReference = false;
    static const char* Name() { return "reward items"; }
    static nlohmann::json Get(const CheckForLockedObjects& r);
    static std::string Set(CheckForLockedObjects& r, const nlohmann::json& j, RefResolver& refs);
    static void Copy(CheckForLockedObjects& d, const CheckForLockedObjects& s, const RefRemap&) { d = s; }
};

} // namespace br

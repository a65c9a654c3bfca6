#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/EventList.h"
#include "platform/engine/FieldCodec.h"

namespace br {

// A point along a path with bindings that a follower calls when it passes the point going
// forwards (the stops, jumps and finish line of a level's ride).
struct SplineTrigger {
    std::string name;
    float distance = 0; // metres from the start of the path, unless `percent` is set
    float percent = -1; // fraction of the path's length when 0 or more
    EventList onCross;

    // Where the trigger lies on a path of that length.
    float DistanceOn(float length) const { return percent >= 0 ? percent * length : distance; }
};

// In data: { "name": "Stop 1", "distance": 42.5, "bindings": [ ...event bindings... ] }
// or with "percent": 0.5 in place of "distance".
template <> struct FieldCodec<SplineTrigger> {
    static constexpr bool kReference = true;
    static const char* Name() { return "trigger"; }
    static nlohmann::json Get(const SplineTrigger& t);
    static std::string Set(SplineTrigger& t, const nlohmann::json& j, RefResolver& r);
    static void Copy(SplineTrigger& d, const SplineTrigger& s, const RefRemap& remap);
};

} // namespace br

/*
 * Converts path triggers to and from JSON and copies them between objects. Get and Set agree on
 * the form: exactly one of distance and percent is present, and a negative percent in memory means
 * that distance applies.
 */
#include "platform/motion/SplineTrigger.h"
#include "platform/engine/EventListCodec.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/SplineTriggerCodec.h"

namespace br {

nlohmann::json FieldCodec<SplineTrigger>::Get(const SplineTrigger& t) {
    nlohmann::json j;
    if (!t.name.empty()) j["name"] = t.name;
    if (t.percent >= 0)
        j["percent"] = t.percent;
    else
        j["distance"] = t.distance;
    j["bindings"] = FieldCodec<EventList>::Get(t.onCross);
    return j;
}

// Returns an empty string on success, otherwise the error text. Values are gathered in a local
// trigger and moved into t at the end, so an error leaves t as it was.
std::string FieldCodec<SplineTrigger>::Set(SplineTrigger& t, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_object())
        return "a trigger is { \"distance\" or \"percent\", \"bindings\" }, got " + detail::DescribeJson(j);
    SplineTrigger out;
    for (auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string()) return "trigger name: expected a string";
            out.name = value.get<std::string>();
        } else if (key == "distance") {
            if (!value.is_number() || value.get<float>() < 0)
                return "trigger distance: expected metres from the start";
            out.distance = value.get<float>();
        } else if (key == "percent") {
            // The type is tested first because get<float> throws on a non-number. A negative
            // fraction would read as "use distance" in DistanceOn.
            if (!value.is_number() || value.get<float>() < 0 || value.get<float>() > 1)
                return "trigger percent: expected a fraction from 0 to 1";
            out.percent = value.get<float>();
        } else if (key == "bindings") {
            std::string err = FieldCodec<EventList>::Set(out.onCross, value, r);
            if (!err.empty()) return "trigger bindings: " + err;
        } else if (key.rfind('_', 0) != 0) {
            return "unknown trigger key \"" + key + "\"";
        }
    }
    // Equal answers mean both keys or neither.
    if (j.contains("distance") == j.contains("percent"))
        return "a trigger needs either \"distance\" or \"percent\"";
    t = std::move(out);
    return {};
}

void FieldCodec<SplineTrigger>::Copy(SplineTrigger& d, const SplineTrigger& s, const RefRemap& remap) {
    d.name = s.name;
    d.distance = s.distance;
    d.percent = s.percent;
    // Bindings go through their own codec, which receives the remap for the references they hold.
    FieldCodec<EventList>::Copy(d.onCross, s.onCross, remap);
}

} // namespace br

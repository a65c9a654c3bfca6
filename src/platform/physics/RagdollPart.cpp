/*
 * Converts one ragdoll part to and from a JSON object, both ways driven by a single list of field
 * names. Reading fills a fresh part and replaces the target only once everything has been
 * accepted, so a failed read leaves the target as it was.
 */
#include "platform/physics/RagdollPart.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/RagdollPartCodec.h"

namespace br {

namespace {
// Visits every field of a part with its data name, so reading and writing list them once.
template <class P, class F> void ForEachField(P& p, F&& f) {
    f("bone", p.bone);
    f("shape", p.shape);
    f("center", p.center);
    f("size", p.size);
    f("radius", p.radius);
    f("height", p.height);
    f("direction", p.direction);
    f("mass", p.mass);
    f("axis", p.axis);
    f("secondaryAxis", p.secondaryAxis);
    f("twistLow", p.twistLow);
    f("twistHigh", p.twistHigh);
    f("swingY", p.swingY);
    f("swingZ", p.swingZ);
}
} // namespace

nlohmann::json FieldCodec<RagdollPart>::Get(const RagdollPart& p) {
    nlohmann::json out = nlohmann::json::object();
    ForEachField(p, [&](const char* name, const auto& v) {
        out[name] = FieldCodec<std::remove_cvref_t<decltype(v)>>::Get(v);
    });
    return out;
}

std::string FieldCodec<RagdollPart>::Set(RagdollPart& p, const nlohmann::json& j, RefResolver& refs) {
    if (!j.is_object()) return "expected a ragdoll part object, got " + detail::DescribeJson(j);
    // Starts from the defaults, so a key missing from the data resets that field instead of
    // keeping the target's old value.
    RagdollPart out;
    std::string error;
    size_t known = 0;
    ForEachField(out, [&](const char* name, auto& v) {
        // The first error stops all later fields from being read.
        if (!error.empty() || !j.contains(name)) return;
        ++known;
        std::string e = FieldCodec<std::remove_cvref_t<decltype(v)>>::Set(v, j[name], refs);
        if (!e.empty()) error = std::string(name) + ": " + e;
    });
    if (!error.empty()) return error;
    // Every field found was counted, so a larger object holds an unknown key: with bone, mass and
    // one misspelt key, 2 differs from 3 and the search below names the culprit.
    if (known != j.size()) {
        for (auto& item : j.items()) {
            const std::string& key = item.key(); // a named copy: lambdas may not capture bindings everywhere
            bool found = false;
            ForEachField(out, [&](const char* name, auto&) { found = found || key == name; });
            if (!found) return "unknown key \"" + key + "\" in a ragdoll part";
        }
    }
    if (out.bone.empty()) return "a ragdoll part needs a \"bone\"";
    p = std::move(out);
    return {};
}

} // namespace br

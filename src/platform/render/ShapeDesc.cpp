/*
 * Converts shapes between JSON and ShapeDesc. Reading rejects unknown keys first, then fills a
 * local shape key by key, stops at the first error, and hands the shape over after the range
 * checks. Writing uses the same keys and leaves out an empty bone and an unset mirror.
 */
#include "platform/render/ShapeDesc.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/DataReading.h"

namespace br {

namespace {

// The order must match ShapeKind, since WriteShape indexes with the enum's value: Torus is 7,
// which gives "torus".
constexpr const char* kShapeNames[] = {"box",  "sphere", "capsule", "cylinder",
                                       "cone", "wedge",  "plane",   "torus"};

// A missing key is no error and leaves `out` at its default; a failed read puts the key in front
// of the message.
template <class V> std::string ReadKey(const nlohmann::json& j, const char* key, V& out) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    std::string err = ReadValue(out, *it);
    return err.empty() ? err : std::string(key) + ": " + err;
}

} // namespace

// The pointer is not read; its type picks the overload.
std::span<const char* const> EnumNames(ShapeKind*) {
    return kShapeNames;
}

std::string ReadShape(const nlohmann::json& j, ShapeDesc& out) {
    if (!j.is_object()) return "expected a shape object, got " + detail::DescribeJson(j);
    static const char* const kKeys[] = {"kind",     "size",  "position", "rotation", "color",
                                        "segments", "taper", "bone",     "mirror"};
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKeys)
            known = known || key == k;
        // Keys with a leading underscore pass unread: "_note" is accepted, while "sizes" is an
        // error.
        known = known || key.starts_with("_");
        if (!known) return "unknown shape key \"" + key + "\"";
    }
    if (!j.contains("kind")) return "a shape needs a \"kind\"";
    // Filled apart from `out`, so a failed read leaves the caller's shape untouched.
    ShapeDesc s;
    std::string err;
    if (err.empty()) err = ReadKey(j, "kind", s.kind);
    if (err.empty()) err = ReadKey(j, "size", s.size);
    if (err.empty()) err = ReadKey(j, "position", s.position);
    if (err.empty()) err = ReadKey(j, "rotation", s.rotation);
    if (err.empty()) err = ReadKey(j, "segments", s.segments);
    if (err.empty()) err = ReadKey(j, "taper", s.taper);
    if (err.empty()) err = ReadKey(j, "bone", s.bone);
    if (err.empty()) err = ReadKey(j, "mirror", s.mirror);
    if (!err.empty()) return err;
    if (auto c = j.find("color"); c != j.end()) {
        // "wood" is kept as a palette name, while "#ff0000" or a value that is not a string goes
        // to the colour reader.
        if (c->is_string() && !c->get<std::string>().starts_with("#"))
            s.paletteColor = c->get<std::string>();
        else if (err = ReadKey(j, "color", s.color); !err.empty())
            return err;
    }
    if (s.segments < 3 || s.segments > 64)
        return "segments: expected 3 to 64, got " + std::to_string(s.segments);
    if (s.size.x < 0 || s.size.y < 0 || s.size.z < 0) return "size: extents must not be negative";
    out = std::move(s);
    return {};
}

nlohmann::json WriteShape(const ShapeDesc& s) {
    nlohmann::json j;
    j["kind"] = kShapeNames[static_cast<int>(s.kind)];
    j["size"] = FieldCodec<glm::vec3>::Get(s.size);
    j["position"] = FieldCodec<glm::vec3>::Get(s.position);
    j["rotation"] = FieldCodec<glm::quat>::Get(s.rotation);
    j["color"] = s.paletteColor.empty() ? FieldCodec<Color>::Get(s.color) : nlohmann::json(s.paletteColor);
    j["segments"] = s.segments;
    j["taper"] = FieldCodec<glm::vec2>::Get(s.taper);
    // Absent keys read back as the same defaults, an empty bone and no mirror.
    if (!s.bone.empty()) j["bone"] = s.bone;
    if (s.mirror) j["mirror"] = true;
    return j;
}

} // namespace br

/*
 * Loads every material file on first use and hands out shared materials by name. Loading first
 * gathers the raw specs of all files, then builds each one through Read, with its base built
 * beforehand. Faults are collected and logged rather than thrown, and a faulty material is left
 * out while the others still load. Component fields reach the same shared objects through the
 * codec at the end.
 */
#include "platform/render/MaterialLibrary.h"
#include "platform/render/DataReading.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/TextureLibrary.h"

namespace br {

namespace {

using KeyReader = std::function<std::string(Material&, const nlohmann::json&)>;
// Pairs a JSON key with a reader for one member; ReadValue is chosen by the member's type, and an
// empty string means success.
#define BR_MATERIAL_KEY(key, member)                                                                         \
    {                                                                                                        \
        key, [](Material& m, const nlohmann::json& v) { return ReadValue(m.member, v); }                     \
    }
// The keys "base" and "texture" are absent because Read handles them itself: they need a lookup in
// a library.
const std::map<std::string, KeyReader>& KeyReaders() {
    static const std::map<std::string, KeyReader> readers = {
        BR_MATERIAL_KEY("shader", shader),
        BR_MATERIAL_KEY("blend", blend),
        BR_MATERIAL_KEY("color", color),
        BR_MATERIAL_KEY("textureScale", mainTextureScale),
        BR_MATERIAL_KEY("textureOffset", mainTextureOffset),
        BR_MATERIAL_KEY("gloss", gloss),
        BR_MATERIAL_KEY("emission", emission),
        BR_MATERIAL_KEY("doubleSided", doubleSided),
        BR_MATERIAL_KEY("skyTop", skyTop),
        BR_MATERIAL_KEY("skyHorizon", skyHorizon),
        BR_MATERIAL_KEY("skyBottom", skyBottom),
        BR_MATERIAL_KEY("skyExponent", skyExponent),
        BR_MATERIAL_KEY("sunColor", sunColor),
        BR_MATERIAL_KEY("sunSize", sunSize),
        BR_MATERIAL_KEY("fogColor", fogColor),
        BR_MATERIAL_KEY("ambientSky", ambientSky),
        BR_MATERIAL_KEY("ambientGround", ambientGround),
    };
    return readers;
}
#undef BR_MATERIAL_KEY

} // namespace

MaterialLibrary::MaterialLibrary(std::string assetsDir, TextureLibrary& textures)
    : assetsDir_(std::move(assetsDir)), textures_(textures) {}

// Also null for a material whose spec was faulty. While loading is under way, it finds just those
// built so far.
MaterialPtr MaterialLibrary::Get(const std::string& name) {
    LoadAll();
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

const std::vector<DataError>& MaterialLibrary::errors() {
    LoadAll();
    return errors_;
}

std::vector<std::string> MaterialLibrary::Names() {
    LoadAll();
    std::vector<std::string> out;
    for (auto& [name, m] : materials_)
        out.push_back(name);
    return out;
}

// Fills `out` from its base and then from the spec's own keys, and returns an error text, empty on
// success. It stops at the first fault with `out` partly filled, so the caller must then discard
// it.
std::string MaterialLibrary::Read(const std::string& name, const nlohmann::json& spec, Material& out) {
    if (!spec.is_object()) return "expected a material object, got " + detail::DescribeJson(spec);
    if (auto b = spec.find("base"); b != spec.end()) {
        if (!b->is_string()) return "base: expected a material name";
        MaterialPtr base = Get(b->get<std::string>());
        if (!base) return "base: unknown material \"" + b->get<std::string>() + "\"";
        // Copies the whole base, its name included, which is why the name is set afterwards.
        out = *base;
    }
    out.name = name;
    // Taken before the keys are read, so it tells whether the base was already a sky.
    bool isSky = out.shader == MaterialShader::Sky;
    // Holds the keys written in this spec, not those inherited, so a fog colour from the base does
    // not count as named.
    std::set<std::string> given;
    for (auto& [key, value] : spec.items()) {
        if (key == "base" || key.starts_with("_")) continue;
        given.insert(key);
        if (key == "texture") {
            std::string err;
            // An explicit null removes a texture inherited from the base.
            out.mainTexture = value.is_null() ? nullptr : textures_.Get(value, err);
            if (!value.is_null() && !out.mainTexture) return "texture: " + err;
            continue;
        }
        auto r = KeyReaders().find(key);
        if (r == KeyReaders().end()) return "unknown material key \"" + key + "\"";
        std::string err = r->second(out, value);
        if (!err.empty()) return key + ": " + err;
    }
    // A new sky takes its fog and sky light from its own colours unless it names them.
    if (out.shader == MaterialShader::Sky && (!isSky || given.count("skyHorizon") || given.count("skyTop"))) {
        // Done after the loop so the final sky colours are used. A sky based on another that
        // changes just sunSize skips this and keeps the base's fog and sky light.
        if (!given.count("fogColor")) out.fogColor = out.skyHorizon;
        // Halfway between top and horizon: reds of 0.36 and 0.82 give 0.59.
        if (!given.count("ambientSky")) out.ambientSky = Color::Lerp(out.skyTop, out.skyHorizon, 0.5f);
        if (!given.count("ambientGround"))
            out.ambientGround = Color::Lerp(out.skyBottom, Color{0.45f, 0.4f, 0.35f, 1}, 0.5f);
    }
    return {};
}

void MaterialLibrary::LoadAll() {
    if (loaded_) return;
    // Set before the work starts, because Read calls Get, which calls back here and would
    // otherwise recurse without end.
    loaded_ = true;
    auto def = std::make_shared<Material>();
    def->name = "Default";
    materials_["Default"] = def;

    namespace fs = std::filesystem;
    fs::path dir = fs::path(assetsDir_) / "materials";
    // With an error code, a missing folder gives an empty listing instead of an exception, leaving
    // "Default" alone.
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the same definition win every time when two
    // files share a name.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string rel = "materials/" + f.filename().string();
        std::ifstream in(f);
        // Parsing without exceptions: bad JSON or a file that cannot be opened comes back as
        // discarded.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            errors_.push_back({rel, "", "not a JSON object of materials"});
            continue;
        }
        for (auto& [name, spec] : doc.items()) {
            if (name.starts_with("_")) continue; // a comment
            if (specs_.count(name)) {
                errors_.push_back(
                    {rel, "/" + name, "material \"" + name + "\" is also defined in " + specs_[name].first});
                continue;
            }
            specs_[name] = {rel, spec};
        }
    }
    // Bases may come later in file order, so each material builds its base first.
    std::set<std::string> building;
    std::function<void(const std::string&)> build = [&](const std::string& n) {
        auto sit = specs_.find(n);
        // Skips names already built, including the ready-made "Default", and unknown ones, which
        // Read reports. The `building` check ends cycles: if A is based on B and B on A, the inner
        // call for A returns, so B fails with an unknown base and then A does too.
        if (materials_.count(n) || building.count(n) || sit == specs_.end()) return;
        building.insert(n);
        const nlohmann::json& spec = sit->second.second;
        if (spec.is_object() && spec.contains("base") && spec["base"].is_string())
            build(spec["base"].get<std::string>());
        auto m = std::make_shared<Material>();
        std::string err = Read(n, spec, *m);
        if (err.empty())
            materials_[n] = m;
        else
            errors_.push_back({sit->second.first, "/" + n, err});
        building.erase(n);
    };
    for (auto& entry : specs_)
        build(entry.first);
    for (const DataError& e : errors_)
        Log::Error(e.ToString());
}

} // namespace br

#include "platform/engine/TypeRegistry.h"
#include "platform/render/RenderAssets.h"

namespace br {

// Null clears the field; on an error the field keeps its old material. The first lookup may
// trigger the loading of all materials.
std::string FieldCodec<MaterialPtr>::Set(MaterialPtr& m, const nlohmann::json& j, RefResolver&) {
    if (j.is_null()) {
        m.reset();
        return {};
    }
    if (!j.is_string()) return "expected a material name, got " + detail::DescribeJson(j);
    MaterialPtr found = RenderAssets::ForGame().materials().Get(j.get<std::string>());
    if (!found) return "unknown material \"" + j.get<std::string>() + "\"";
    m = std::move(found);
    return {};
}

} // namespace br

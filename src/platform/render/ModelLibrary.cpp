/*
 * Reads model files into shape lists and palettes, builds meshes from them and keeps the built
 * meshes for sharing. Get resolves a name through its chain of bases and passes the merged result
 * to MakeMesh; Build goes straight to MakeMesh with an empty palette. The two have separate
 * caches, one keyed by model name and one by the shapes' JSON text. Only successful meshes are
 * cached, so a failed name is read again on the next call.
 */
#include "platform/render/ModelLibrary.h"
#include "platform/render/DataReading.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/render/Primitives.h"

namespace br {

uint64_t NextMeshId() {
    // Pre-increment makes the first id 1, which leaves 0 as the mark of a mesh not numbered yet.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

namespace {

// Swaps a side prefix, so LeftHand becomes RightHand and back. A name without one is its own
// mirror, and both copies of a mirrored shape then share that bone.
std::string MirrorBone(const std::string& bone) {
    if (bone.starts_with("Left")) return "Right" + bone.substr(4);
    if (bone.starts_with("Right")) return "Left" + bone.substr(5);
    return bone;
}

} // namespace

MeshPtr ModelLibrary::MakeMesh(const std::vector<ShapeDesc>& shapes,
                               const std::map<std::string, Color>& palette, std::string& error) {
    auto mesh = std::make_shared<Mesh>();
    // Finds a bone or appends it, growing boneNames and boneBounds together so that one index
    // serves both.
    auto boneIndex = [&](const std::string& bone) -> int {
        for (size_t i = 0; i < mesh->boneNames.size(); ++i)
            if (mesh->boneNames[i] == bone) return static_cast<int>(i);
        if (mesh->boneNames.size() >= 32) return -1;
        mesh->boneNames.push_back(bone);
        mesh->boneBounds.emplace_back();
        return static_cast<int>(mesh->boneNames.size() - 1);
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        const ShapeDesc& s = shapes[i];
        Color color = s.color;
        // Palette names are looked up here, after all bases are merged, so a variant's colours
        // also reach the shapes it took from its base.
        if (!s.paletteColor.empty()) {
            auto it = palette.find(s.paletteColor);
            if (it == palette.end()) {
                error =
                    "shapes/" + std::to_string(i) + "/color: no palette colour \"" + s.paletteColor + "\"";
                return nullptr;
            }
            color = it->second;
        }
        // A mirrored shape is appended twice: one on LeftArm also yields a copy reflected in X on
        // RightArm.
        for (int copy = 0; copy < (s.mirror ? 2 : 1); ++copy) {
            int bone = boneIndex(copy ? MirrorBone(s.bone) : s.bone);
            if (bone < 0) {
                error = "shapes/" + std::to_string(i) + "/bone: a model may use at most 32 bones";
                return nullptr;
            }
            // Marks where this copy starts, so only its own vertices grow the bone's bounds;
            // AppendShape has already grown the mesh's.
            size_t first = mesh->vertices.size();
            AppendShape(*mesh, s, color, static_cast<uint8_t>(bone), copy == 1);
            for (size_t v = first; v < mesh->vertices.size(); ++v)
                mesh->boneBounds[static_cast<size_t>(bone)].Encapsulate(mesh->vertices[v].position);
        }
    }
    // A model without bones is drawn in its renderer's own space.
    if (mesh->boneNames.size() == 1 && mesh->boneNames[0].empty()) {
        // Applies only when the empty name is the sole entry; beside named bones it keeps its
        // index, because vertices already refer to it.
        mesh->boneNames.clear();
        mesh->boneBounds.clear();
    }
    mesh->id = NextMeshId();
    return mesh;
}

// Merges the base first, then this file, so a palette key set here replaces the base's while
// shapes line up after the base's. On failure `out` may be partly filled and must be dropped, as
// Get does.
bool ModelLibrary::Resolve(const std::string& name, Model& out, std::string& error, int depth) {
    // Get starts at depth 0, so a chain of nine files passes and a model that names itself as base
    // stops at the tenth call.
    if (depth > 8) {
        error = "model bases nest too deep (a cycle?)";
        return false;
    }
    std::string file = assetsDir_ + "/models/" + name + ".json";
    std::ifstream in(file);
    if (!in) {
        error = "no model \"" + name + "\" (models/" + name + ".json)";
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "models/" + name + ".json is not a JSON object";
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "base" && key != "palette" && key != "shapes" && !key.starts_with("_")) {
            error = "unknown model key \"" + key + "\"";
            return false;
        }
    if (auto b = doc.find("base"); b != doc.end()) {
        if (!b->is_string()) {
            error = "base: expected a model name";
            return false;
        }
        if (!Resolve(b->get<std::string>(), out, error, depth + 1)) {
            // Each level adds its own prefix, so the message spells out the path down to the
            // faulty base.
            error = "base " + b->get<std::string>() + ": " + error;
            return false;
        }
    }
    if (auto p = doc.find("palette"); p != doc.end()) {
        if (!p->is_object()) {
            error = "palette: expected an object of colours";
            return false;
        }
        for (auto& [key, value] : p->items()) {
            Color c;
            std::string err = ReadValue(c, value);
            if (!err.empty()) {
                error = "palette/" + key + ": " + err;
                return false;
            }
            out.palette[key] = c;
        }
    }
    if (auto s = doc.find("shapes"); s != doc.end()) {
        if (!s->is_array()) {
            error = "shapes: expected a list of shapes";
            return false;
        }
        for (size_t i = 0; i < s->size(); ++i) {
            ShapeDesc d;
            std::string err = ReadShape((*s)[i], d);
            if (!err.empty()) {
                error = "shapes/" + std::to_string(i) + ": " + err;
                return false;
            }
            out.shapes.push_back(std::move(d));
        }
    }
    return true;
}

MeshPtr ModelLibrary::Get(const std::string& name, std::string& error) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    Model m;
    if (!Resolve(name, m, error, 0)) return nullptr;
    MeshPtr mesh = MakeMesh(m.shapes, m.palette, error);
    if (mesh) meshes_[name] = mesh;
    return mesh;
}

MeshPtr ModelLibrary::Build(const std::vector<ShapeDesc>& shapes) {
    // Equal shapes in the same order give the same text, so renderers with identical inline lists
    // share one mesh and one id.
    nlohmann::json key = nlohmann::json::array();
    for (const ShapeDesc& s : shapes)
        key.push_back(WriteShape(s));
    std::string k = key.dump();
    if (auto it = inline_.find(k); it != inline_.end()) return it->second;
    std::string error;
    MeshPtr mesh = MakeMesh(shapes, {}, error);
    if (mesh) inline_[k] = mesh;
    return mesh;
}

std::vector<DataError> ModelLibrary::ValidateAll() {
    std::vector<DataError> errors;
    namespace fs = std::filesystem;
    // With an error code the iterator does not throw on a missing folder; it starts at the end and
    // the loop is skipped.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(assetsDir_) / "models", ec)) {
        if (e.path().extension() != ".json") continue;
        std::string error;
        // Get does the full build, so bone and palette errors are found too, and good models stay
        // cached.
        if (!Get(e.path().stem().string(), error))
            errors.push_back({"models/" + e.path().filename().string(), "", error});
    }
    return errors;
}

} // namespace br

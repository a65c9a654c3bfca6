#include "platform/anim/AnimDataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/HumanBones.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {

using nlohmann::json;

std::vector<std::string> JsonStems(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool AnyTypeHasMethod(const std::string& method) {
    for (const TypeInfo* t : TypeRegistry::Get().All())
        if (t->FindMethod(method)) return true;
    return false;
}

void CheckClip(const AnimationClip& clip, std::vector<DataError>& errors) {
    std::string file = "anim/clips/" + clip.name() + ".json";
    // Only a warning: the receivers are whatever sits on the animated object, which may be a type
    // of a part of the game that is not built into this binary.
    for (const ClipEvent& e : clip.events())
        if (!AnyTypeHasMethod(e.method))
            Log::Warning(file + ": /events: no component type has a method \"" + e.method + "\" yet");
    if (!clip.humanoid()) return;
    for (const ClipChannel& ch : clip.channels()) {
        std::string last = ch.node.substr(ch.node.rfind('/') + 1);
        if (!IsHumanBoneName(last))
            errors.push_back({file, "/channels", "\"" + ch.node + "\" is not a humanoid body part"});
    }
}

// Every Animator component in a data file names a controller that loads.
void CheckAnimators(AnimationSystem& anim, const json& j, const std::string& path, const std::string& file,
                    std::vector<DataError>& errors) {
    if (j.is_object()) {
        if (j.contains("type") && j["type"] == "Animator" && j.contains("controller") &&
            j["controller"].is_string()) {
            std::vector<DataError> ignored; // the controller's own faults are reported with its file
            if (!anim.Controller(j["controller"].get<std::string>(), ignored))
                errors.push_back(
                    {file, path + "/controller",
                     "controller \"" + j["controller"].get<std::string>() + "\" is missing or faulty"});
        }
        for (auto& [k, v] : j.items())
            CheckAnimators(anim, v, path + "/" + k, file, errors);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            CheckAnimators(anim, j[i], path + "/" + std::to_string(i), file, errors);
    }
}

// The data file at `path`, named `file` in faults.
void CheckDataFile(AnimationSystem& anim, const std::string& path, const std::string& file,
                   std::vector<DataError>& errors) {
    std::ifstream in(path);
    json doc = json::parse(in, nullptr, false, true);
    if (!doc.is_discarded())
        CheckAnimators(anim, doc, "", file, errors); // unreadable files are reported by the scene check
}

} // namespace

void CheckAnimationData(World& world, std::vector<DataError>& errors) {
    AnimationSystem& anim = world.GetSystem<AnimationSystem>();
    std::filesystem::path root = world.assetsDir() + "/anim";
    // Clips first, so that a controller's faults name only its own mistakes.
    for (const std::string& n : JsonStems(root / "clips"))
        if (auto clip = anim.Clip(n, errors)) CheckClip(*clip, errors);
    for (const std::string& n : JsonStems(root / "controllers"))
        anim.Controller(n, errors);
    for (const std::string& scene : world.buildScenes())
        CheckDataFile(anim, world.assetsDir() + "/scenes/" + scene + ".json", "scenes/" + scene + ".json",
                      errors);
    for (const std::string& folder : world.sceneFolders())
        for (const std::string& path : SceneData::SceneFilesIn(folder))
            CheckDataFile(anim, path, path, errors);
    for (const std::string& t : JsonStems(world.assetsDir() + "/templates"))
        CheckDataFile(anim, world.assetsDir() + "/templates/" + t + ".json", "templates/" + t + ".json",
                      errors);
}

} // namespace br

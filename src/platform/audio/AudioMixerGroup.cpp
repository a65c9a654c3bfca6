/*
 * Loads the mixer's group definitions into one process-wide instance, on the first Get or through
 * an explicit Load, and checks group names from data against it. Problems in the file are
 * collected as fault texts instead of being thrown, so Get has a mixer to return even when the
 * file is missing or malformed.
 */
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioMixerGroupCodec.h"
#include "platform/engine/TypeRegistry.h"

#include <fstream>
#include <memory>

namespace br {
namespace {

std::unique_ptr<AudioMixer>& Instance() {
    static std::unique_ptr<AudioMixer> mixer;
    return mixer;
}

} // namespace

const AudioMixer& AudioMixer::Get() {
    if (!Instance()) Load(std::string(BLADERAIL_ASSETS_DIR) + "/sounds/mixer.json");
    return *Instance();
}

void AudioMixer::Load(const std::string& path) {
    auto m = std::make_unique<AudioMixer>();
    std::ifstream in(path);
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& [name, g] : j.at("groups").items()) {
            GroupDef def;
            def.parent = g.value("parent", std::string());
            def.volume = g.value("volume", 1.0f);
            m->groups_[name] = def;
        }
        for (auto& [name, def] : m->groups_) {
            if (!def.parent.empty() && !m->groups_.count(def.parent))
                m->faults_.push_back("group \"" + name + "\": unknown parent \"" + def.parent + "\"");
            // A cycle would make the volume chain endless.
            std::string at = def.parent;
            // Climbs until a root or an unknown parent ends the walk. With A under B and B under
            // A, the walk from A comes back to A, reports it and clears its parent; the walk from
            // B then ends at A. The step bound catches a group that leads into a cycle without
            // being part of it.
            for (size_t steps = 0; !at.empty() && m->groups_.count(at); ++steps) {
                if (at == name || steps > m->groups_.size()) {
                    m->faults_.push_back("group \"" + name + "\": its parents form a cycle");
                    m->groups_[name].parent.clear();
                    break;
                }
                at = m->groups_[at].parent;
            }
        }
    } catch (const std::exception& e) {
        m->faults_.push_back(path + ": " + e.what());
    }
    // This destroys the former mixer, so references from Get and pointers from Find hold only
    // until the next Load.
    Instance() = std::move(m);
}

const AudioMixer::GroupDef* AudioMixer::Find(const std::string& name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

std::string FieldCodec<AudioMixerGroup>::Set(AudioMixerGroup& g, const nlohmann::json& j, RefResolver&) {
    if (j.is_null()) {
        g.name.clear();
        return {};
    }
    if (!j.is_string()) return "expected a mixer group name, got " + detail::DescribeJson(j);
    if (!AudioMixer::Get().Find(j.get<std::string>()))
        return "unknown mixer group \"" + j.get<std::string>() + "\"";
    g.name = j.get<std::string>();
    return {};
}

} // namespace br

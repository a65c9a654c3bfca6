#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace br {

// A named output of the mixer (assets/sounds/mixer.json): sources routed to it are scaled by
// its volume and by the volumes of its parents. The volumes themselves live in each world's
// audio system; this is only the name. Empty: the source goes straight to the output.
struct AudioMixerGroup {
    std::string name;
    bool operator==(const AudioMixerGroup&) const = default;
};

// The mixer's groups as the data file defines them: parent and starting volume. Read once.
class AudioMixer {
public:
    struct GroupDef {
        std::string parent;
        float volume = 1;
    };
    static const AudioMixer& Get();
    // Reads another file (tests).
    static void Load(const std::string& path);

    const GroupDef* Find(const std::string& name) const;
    const std::map<std::string, GroupDef>& groups() const { return groups_; }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    std::map<std::string, GroupDef> groups_;
    std::vector<std::string> faults_;
};

// In data a group is its name ("Music"), or null for none.
template <> struct FieldCodec<AudioMixerGroup> {
    static constexpr bool kReference = false;
    static const char* Name() { return "audio mixer group"; }
    static nlohmann::json Get(const AudioMixerGroup& g) {
        return g.name.empty() ? nlohmann::json() : nlohmann::json(g.name);
    }
    static std::string Set(AudioMixerGroup& g, const nlohmann::json& j, RefResolver&);
    static void Copy(AudioMixerGroup& d, const AudioMixerGroup& s, const RefRemap&) { d = s; }
};

} // namespace br

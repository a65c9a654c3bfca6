#pragma once
#include <map>
#include <string>
#include <vector>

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

} // namespace br

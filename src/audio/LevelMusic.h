#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Picks the level's music: on the snow levels the catalogue's "bg" entry plays snowClip, on the
// others its own clip. It changes only which clip that entry's source holds (and the settings
// controller's music, which is the same source), so "bg" keeps its name, its volume and every
// caller; a loop already playing restarts with the new clip. The catalogue outlives the scene,
// so every level sets the clip again.
class LevelMusic : public Component {
public:
    ClipPtr snowClip;

    // Data: snowClip.
    static void Register(TypeBuilder<LevelMusic>& t);
    // Chooses by the stored level; the level manager has started the loop by then or starts it next.
    void Start() override;
};

} // namespace br

#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace br {

template <class T> class TypeBuilder;

// A diagnostic: lists every playing source of the scene in the debug log each frame. Writes
// several lines per frame, so it belongs in a test scene only, never in a shipped one.
class PlayingList : public Component {
public:
    static void Register(TypeBuilder<PlayingList>& t);
    // Collects the sources present now; sources made later are not listed.
    void Start() override;
    void Update() override;

    std::vector<Ref<AudioSource>> sources;
};

} // namespace br

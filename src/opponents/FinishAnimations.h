#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/ParticleSystem.h"

namespace br {

template <class T> class TypeBuilder;

// The finish scenery: spins its rotor and holds the particle systems the player's finish line
// plays (entries 0 and 1).
class FinishAnimations : public Component {
public:
    // The part that spins.
    Ref<GameObject> rotor;
    // Bursts; the player's finish line plays entries 0 and 1.
    std::vector<Ref<ParticleSystem>> PS;

    static void Register(TypeBuilder<FinishAnimations>& t);
    // Turns the rotor 90 degrees about its own Y axis per frame, whatever the frame time.
    void Update() override;
};

} // namespace br

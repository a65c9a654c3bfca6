#pragma once
#include "platform/engine/Component.h"
#include "platform/render/ParticleSystem.h"

namespace br {

template <class T> class TypeBuilder;

// The burst of a breakable prop (a crate, an explosive barrel). The knife plays it: a crate only
// while `broken` is false, a barrel every time.
class BreakEffect : public Component {
public:
    // The burst; a one-shot system that does not play on its own.
    Ref<ParticleSystem> breakEffect;
    // Set by the knife the first time a crate breaks, so a second hit shows no second burst.
    bool broken = false;

    static void Register(TypeBuilder<BreakEffect>& t);
};

} // namespace br

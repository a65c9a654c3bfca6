#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Shows the daily-reward claim button 2 s after the panel opens.
class DelayActive : public Component {
public:
    // The claim button it shows.
    Ref<GameObject> ClaimBtn;
    // Day cards kept for the scene; nothing reads them.
    Ref<GameObject> Day1;
    // See Day1.
    Ref<GameObject> Day2;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<DelayActive>& t);
    // Calls ActveBtn 2 s of game time later.
    void OnEnable() override;
    // Shows the claim button.
    void ActveBtn();
};

} // namespace br

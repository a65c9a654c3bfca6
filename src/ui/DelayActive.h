#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Shows the daily-reward claim button 2 s after the panel opens.
class DelayActive : public Component {
public:
    Ref<GameObject> ClaimBtn;
    Ref<GameObject> Day1;
    Ref<GameObject> Day2;

    static void Register(TypeBuilder<DelayActive>& t);
    void OnEnable() override;
    void ActveBtn();
};

} // namespace br

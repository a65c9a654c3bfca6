#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace br {

// The level manager. Only what the saved data calls on it so far; the level flow fills in the rest.
class GameManager : public Component {
  public:
    // The running level manager, empty when none is present.
    static inline Ref<GameManager> Instance;

    // Refreshes the cash bar's label from the stored cash. Empty until the cash bar exists.
    void UpdateCashBarText() {}
};

} // namespace br

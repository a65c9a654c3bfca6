#pragma once
#include "platform/engine/Component.h"

namespace br {

// Starts the game analytics SDK when it is created, and sets the game's time scale to 1.
class AdsIds_KT : public Component {
public:
    void Awake() override;
};

} // namespace br

#pragma once
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace br {

// Asks for an interstitial each time its object is enabled (a result panel, say); on a failure
// panel it also puts the hit effect away.
class Adscaller_KT : public Component {
public:
    Ref<GameObject> hitEffect;
    bool isFailedPanel = false;
    std::string placement;

    static void Register(TypeBuilder<Adscaller_KT>& t);
    void OnEnable() override;
};

} // namespace br

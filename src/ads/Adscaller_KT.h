#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Asks for an interstitial each time its object is enabled (a result panel, say); on a failure
// panel it also puts the hit effect away.
class Adscaller_KT : public Component {
public:
    // Deactivated after the request when isFailedPanel is set.
    Ref<GameObject> hitEffect;
    // The panel this sits on is a failure panel.
    bool isFailedPanel = false;
    // Passed to the interstitial request.
    std::string placement;

    static void Register(TypeBuilder<Adscaller_KT>& t);
    // Logs, asks for an interstitial, and on a failure panel puts the hit effect away.
    void OnEnable() override;
};

} // namespace br

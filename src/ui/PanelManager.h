#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Holds the win, lose and instruction panels; hides all three when a level starts.
// The first instance keeps the slot (a destroyed occupant counts as empty).
class PanelManager : public Component {
public:
    // The first panel manager made, or empty once it is gone.
    static inline Ref<PanelManager> instance;

    // The level-complete panel.
    Ref<GameObject> WinPanel;
    // The level-failed panel.
    Ref<GameObject> LosePanel;
    // The instruction panel with the rules.
    Ref<GameObject> InstrPanel;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<PanelManager>& t);
    // Takes the instance slot unless a live one holds it.
    void Awake() override;
    // Hides the three panels.
    void Start() override;

    // Shows the win panel.
    void WinFunctions();
    // Shows the lose panel.
    void LoseFunctions();
};

} // namespace br

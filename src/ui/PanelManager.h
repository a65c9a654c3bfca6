#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Holds the win, lose and instruction panels; hides all three when a level starts.
// The first instance keeps the slot (a destroyed occupant counts as empty).
class PanelManager : public Component {
public:
    static inline Ref<PanelManager> instance;

    Ref<GameObject> WinPanel;
    Ref<GameObject> LosePanel;
    Ref<GameObject> InstrPanel;

    static void Register(TypeBuilder<PanelManager>& t);
    void Awake() override;
    void Start() override;

    void WinFunctions();
    void LoseFunctions();
};

} // namespace br

#pragma once
#include "opponents/Civilian.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Marks a civilian's collider with its kind, so a knife that only brushes past knows who it
// touched. Holds no behaviour besides publishing itself.
class CivilianType : public Component {
public:
    // The marker that started last (newest wins); empty while none has started.
    static inline Ref<CivilianType> Instance;

    // The kind; its value is GameManager::civiliannum.
    Civilian civilianType = Civilian::Male1;

    static void Register(TypeBuilder<CivilianType>& t);
    // Takes the slot.
    void Start() override;
};

} // namespace br

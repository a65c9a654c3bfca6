#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// An opacity group: its alpha multiplies every widget below it, interactable false makes every
// button below it ignore taps (and look disabled), blocksRaycasts false lets taps pass through its
// widgets. ignoreParentGroups starts afresh instead of combining with the groups above.
class CanvasGroup : public Component {
public:
    static void Register(TypeBuilder<CanvasGroup>& t);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace br

#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Hangs its object on a named node below the object it is a direct child of (a character's hand,
// a cage's lock), keeping its local placement, so data can give a character hand weapons or a
// carried shield (template overrides cannot add children below a copied node). Runs when its
// data is loaded, so template copies come out already attached.
class AttachToBone : public Component {
public:
    // Name of the node to hang on, e.g. "RightHand" (docs/conventions.md); the first one found.
    std::string bone;

    static void Register(TypeBuilder<AttachToBone>& t);
    // Moves the object under the node; logs an error when there is no such node.
    void OnFieldsLoaded() override;
};

} // namespace br

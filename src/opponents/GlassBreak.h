#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Scenery: a whole pane and its broken counterpart, for levels to switch between in data.
// Has no behaviour of its own.
class GlassBreak : public Component {
public:
    // The whole pane and the broken one; nothing switches them in code.
    Ref<GameObject> glass;
    Ref<GameObject> brokenGlass;

    static void Register(TypeBuilder<GlassBreak>& t);
};

} // namespace br

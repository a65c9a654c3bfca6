/*
 * Moves an object from the character it is authored under to a named node deeper in that
 * character, once its fields are loaded.
 */
#include "opponents/AttachToBone.h"

#include "platform/anim/HumanBones.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void AttachToBone::Register(TypeBuilder<AttachToBone>& t) {
    t.Field("bone", &AttachToBone::bone);
}

void AttachToBone::OnFieldsLoaded() {
    Transform* character = transform().parent();
    // Already on the bone: a copy of an attached template.
    if (!character || character->gameObject().name() == bone) return;
    Transform* node = FindDescendant(*character, bone);
    if (!node) {
        Log::Error("AttachToBone on \"" + gameObject().name() + "\": no node named \"" + bone +
                   "\" below \"" + character->gameObject().name() + "\"");
        return;
    }
    // Passing false keeps the local values, which now count from the node.
    transform().SetParent(node, false);
}

} // namespace br

/*
 * Hands a character's listed bodies over to physics and pushes either the struck one or the whole
 * set.
 */
#include "opponents/KnockDown.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"

namespace br {

Rigidbody* KnockDown(const std::vector<Ref<Rigidbody>>& bodies, const GameObject* hit,
                     const glm::vec3& push) {
    Rigidbody* hitBody = nullptr;
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* body = ref.Get();
        if (!body) continue;
        if (Collider* c = body->gameObject().GetComponent<Collider>()) c->SetEnabled(true);
        // Must come before the push, since a kinematic body ignores forces.
        body->SetIsKinematic(false);
        if (hit == &body->gameObject()) {
            body->AddForce(push, ForceMode::Impulse);
            hitBody = body;
        }
        if (!hit) body->AddForce(push, ForceMode::Force);
    }
    // Stays null when `hit` matches no listed body; the bodies then fall unpushed.
    return hitBody;
}

} // namespace br

/*
 * Adds the physics component types to the type registry under their names.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace br {

void RegisterPhysicsTypes(TypeRegistry& r) {
    // The shared base comes first, then the three shapes that name it as their base; the remaining
    // types are added without one.
    r.Add<Collider>("Collider");
    r.Add<BoxCollider, Collider>("BoxCollider");
    r.Add<SphereCollider, Collider>("SphereCollider");
    r.Add<CapsuleCollider, Collider>("CapsuleCollider");
    r.Add<Rigidbody>("Rigidbody");
    r.Add<ConfigurableJoint>("ConfigurableJoint");
    r.Add<Ragdoll>("Ragdoll");
}

} // namespace br

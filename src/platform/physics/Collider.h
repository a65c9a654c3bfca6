#pragma once
#include <glm/vec3.hpp>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/physics/ColliderGeometry.h"

namespace br {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;
struct RaycastHit;
template <class T> class TypeBuilder;

// Base of the box, sphere and capsule colliders. A collider on an object with a Rigidbody, or
// below one, is part of that body (the nearest such ancestor; several colliders make a compound);
// without one it is static and follows its transform. A disabled collider or one on an inactive
// object is out of the world: no contacts, no trigger contacts, invisible to queries.
//
// Shape values (centre, sizes) are in the object's local units: the object's scale applies.
// Scale is read when the collider is built: on enable and after any change of its fields.
class Collider : public Component {
public:
    // Data fields: isTrigger, center, layer (and each shape's own).
    static void Register(TypeBuilder<Collider>& t);

    bool isTrigger() const { return isTrigger_; }
    // A trigger has no contact response; it reports the start of each overlap through the
    // "on trigger contact" moment when it or the other collider belongs to a body.
    void SetIsTrigger(bool trigger);
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // 0..31; queries take a mask of the layers they see. Layers never change what collides.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The body this collider belongs to (on this object or the nearest ancestor); null if static.
    Rigidbody* attachedRigidbody() const;
    // Where a ray enters this one collider as its object stands now (not as of the last physics
    // step, as the world's queries see it): false when it misses within maxDistance, starts
    // inside, or the collider is disabled or inactive. Layers and triggers play no part.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity()) const;

    // Enter and leave the physics world (applied at its next step or query).
    void OnEnable() override;
    void OnDisable() override;

    // Engine only ------------------------------------------------------------------------
    // The shape with the object's current scale applied.
    virtual ColliderGeometry GeometryInternal() const = 0;
    ColliderRecord* recordInternal() const { return record_; }

protected:
    // Derived setters call this after changing a shape value.
    void ShapeChanged();

private:
    PhysicsWorld* physics_ = nullptr;
    ColliderRecord* record_ = nullptr;
    bool isTrigger_ = false;
    glm::vec3 center_{0};
    int layer_ = 0;
};

} // namespace br

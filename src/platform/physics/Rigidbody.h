#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/ForceMode.h"

namespace br {

class PhysicsWorld;
struct BodyRecord;
template <class T> class TypeBuilder;

// A rigid body: the colliders on its object and below it (down to the next body) make its shape;
// its mass is shared out between them by volume, which also gives its centre of mass and inertia.
// A dynamic body drives its object's transform after every fixed step; moving the transform
// directly teleports it. A kinematic body follows its transform (also through re-parenting)
// and pushes dynamic bodies with the speed of that move over the step, without being pushed; a
// jump of its transform is a fast move for one step. A body without colliders still moves and
// carries joints, but touches nothing.
//
// Units: kilograms, metres, seconds, newtons; angular velocity in radians per second.
class Rigidbody : public Component {
public:
    // Data fields: mass, drag, angularDrag, useGravity, isKinematic; method WakeUp.
    static void Register(TypeBuilder<Rigidbody>& t);

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Share of velocity lost per second (linear, angular); 0 keeps it, 1 loses it all.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Either way the body starts from rest: a dynamic body made kinematic stops, a kinematic body
    // made dynamic falls from its transform with no velocity.
    void SetIsKinematic(bool kinematic);

    // A kinematic body reports the velocity of its transform's last step.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // World position of the centre of mass (the object's position while the body is out of the world).
    glm::vec3 worldCenterOfMass() const;

    // At the centre of mass; nothing on kinematic bodies or bodies out of the world. Wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` (lowered by `upwardsModifier` for the direction only, to
    // lift things). The strength falls linearly from `force` at the centre to nothing at `radius`,
    // measured to the centre of mass; none at or beyond it. A radius of 0 means no falloff. With the
    // default Force mode the push lasts one fixed step, an impulse of force x 0.02 s.
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Bodies at rest for a while sleep: they cost nothing until something touches or pushes them.
    bool IsSleeping() const;
    void WakeUp();

    // Enter and leave the physics world; a body that leaves forgets its velocity.
    void OnEnable() override;
    void OnDisable() override;

    // Engine only ------------------------------------------------------------------------
    BodyRecord* recordInternal() const { return record_; }
    // Velocities kept while the body is out of the world; the world applies them when it builds it.
    glm::vec3 storedVelocityInternal() const { return velocity_; }
    glm::vec3 storedAngularVelocityInternal() const { return angularVelocity_; }
    void StoreVelocitiesInternal(const glm::vec3& v, const glm::vec3& w) {
        velocity_ = v;
        angularVelocity_ = w;
    }

private:
    void Changed();

    PhysicsWorld* physics_ = nullptr;
    BodyRecord* record_ = nullptr;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
};

} // namespace br

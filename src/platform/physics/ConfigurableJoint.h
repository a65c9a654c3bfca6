#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/JointMotion.h"

namespace br {

class PhysicsWorld;
class Rigidbody;
struct JointRecord;
template <class T> class TypeBuilder;

// Joins this object's body to `connectedBody`, or to a fixed point in the world when that is
// empty. Adds a Rigidbody to its object when it has none (on creation).
//
// The joint frame sits at `anchor` (this object's local space) with X along `axis`, Y along
// `secondaryAxis` (made perpendicular) and Z = X x Y. The connected side's point is
// `connectedAnchor`, in the connected body's local space (world space without a body). With
// autoConfigureConnectedAnchor it is computed when the joint is first built so that the joint
// starts satisfied. The relative rotation of the bodies at that moment is the joint's rest pose:
// angular limits are measured from it.
//
// Linear axes: Locked keeps the anchors together along the axis, Free lets go, Limited keeps the
// distance between the anchors, measured over all limited axes together, at most `linearLimit`
// (a sphere when all three are limited, the rope's case). Angular axes (degrees, rotation of
// this body about the joint's axes relative to the connected body, right-handed as Euler angles
// in data): X (the twist about `axis`) from lowAngularXLimit to highAngularXLimit, Y within
// +-angularYLimit (capped at 85), Z within +-angularZLimit. The swing limits act per axis, so
// the allowed swing is a rectangle of Y and Z angles rather than a round cone.
//
// The joint is active while both bodies are in the world and at least one is dynamic.
class ConfigurableJoint : public Component {
public:
    // Data fields: every property below by its name, connectedBody as a reference.
    static void Register(TypeBuilder<ConfigurableJoint>& t);

    // Changes after creation apply from the next physics update or query.
    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& local);
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& p);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    glm::vec3 axis() const { return axis_; }
    void SetAxis(const glm::vec3& local);
    glm::vec3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const glm::vec3& local);

    JointMotion xMotion() const { return linear_[0]; }
    JointMotion yMotion() const { return linear_[1]; }
    JointMotion zMotion() const { return linear_[2]; }
    void SetXMotion(JointMotion m);
    void SetYMotion(JointMotion m);
    void SetZMotion(JointMotion m);
    JointMotion angularXMotion() const { return angular_[0]; }
    JointMotion angularYMotion() const { return angular_[1]; }
    JointMotion angularZMotion() const { return angular_[2]; }
    void SetAngularXMotion(JointMotion m);
    void SetAngularYMotion(JointMotion m);
    void SetAngularZMotion(JointMotion m);

    // Metres.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float metres);
    // Degrees.
    float lowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(float degrees);
    float highAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(float degrees);
    float angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(float degrees);
    float angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(float degrees);
    // Whether the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // Adds the missing Rigidbody.
    void Awake() override;
    // Enter and leave the physics world.
    void OnEnable() override;
    void OnDisable() override;

    // Engine only ------------------------------------------------------------------------
    JointRecord* recordInternal() const { return record_; }
    // The rest pose: this body's rotation relative to the connected one (to the world without
    // one) when the joint was first built.
    bool restCapturedInternal() const { return restCaptured_; }
    glm::quat restRotationInternal() const { return restRotation_; }
    void CaptureRestInternal(const glm::quat& relative, const glm::vec3& connectedAnchor);

private:
    template <class V> void Set(V& field, const V& value) {
        field = value;
        Changed();
    }
    void Changed();

    PhysicsWorld* physics_ = nullptr;
    JointRecord* record_ = nullptr;
    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0};
    glm::vec3 connectedAnchor_{0};
    bool autoConfigureConnectedAnchor_ = true;
    glm::vec3 axis_{1, 0, 0};
    glm::vec3 secondaryAxis_{0, 1, 0};
    JointMotion linear_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    JointMotion angular_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float linearLimit_ = 0;
    float lowAngularXLimit_ = 0;
    float highAngularXLimit_ = 0;
    float angularYLimit_ = 0;
    float angularZLimit_ = 0;
    bool enableCollision_ = false;
    bool restCaptured_ = false;
    glm::quat restRotation_{1, 0, 0, 0};
};

} // namespace br

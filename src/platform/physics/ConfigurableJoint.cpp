/*
 * Holds a joint's settings and passes changes to the physics world through the joint's record. The
 * record exists from OnEnable to OnDisable; the setters end in Changed(), which does nothing
 * without one. The rest pose is separate state: CaptureRestInternal fills it in and
 * SetConnectedBody drops it.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace br {

void ConfigurableJoint::Register(TypeBuilder<ConfigurableJoint>& t) {
    using J = ConfigurableJoint;
    // Bound to the member itself, whereas the properties below name setters that end in Changed().
    t.Field("connectedBody", &J::connectedBody_);
    t.Property<glm::vec3>("anchor", &J::anchor, &J::SetAnchor);
    t.Property<glm::vec3>("connectedAnchor", &J::connectedAnchor, &J::SetConnectedAnchor);
    t.Property<bool>("autoConfigureConnectedAnchor", &J::autoConfigureConnectedAnchor,
                     &J::SetAutoConfigureConnectedAnchor);
    t.Property<glm::vec3>("axis", &J::axis, &J::SetAxis);
    t.Property<glm::vec3>("secondaryAxis", &J::secondaryAxis, &J::SetSecondaryAxis);
    t.Property<JointMotion>("xMotion", &J::xMotion, &J::SetXMotion);
    t.Property<JointMotion>("yMotion", &J::yMotion, &J::SetYMotion);
    t.Property<JointMotion>("zMotion", &J::zMotion, &J::SetZMotion);
    t.Property<JointMotion>("angularXMotion", &J::angularXMotion, &J::SetAngularXMotion);
    t.Property<JointMotion>("angularYMotion", &J::angularYMotion, &J::SetAngularYMotion);
    t.Property<JointMotion>("angularZMotion", &J::angularZMotion, &J::SetAngularZMotion);
    t.Property<float>("linearLimit", &J::linearLimit, &J::SetLinearLimit);
    t.Property<float>("lowAngularXLimit", &J::lowAngularXLimit, &J::SetLowAngularXLimit);
    t.Property<float>("highAngularXLimit", &J::highAngularXLimit, &J::SetHighAngularXLimit);
    t.Property<float>("angularYLimit", &J::angularYLimit, &J::SetAngularYLimit);
    t.Property<float>("angularZLimit", &J::angularZLimit, &J::SetAngularZLimit);
    t.Property<bool>("enableCollision", &J::enableCollision, &J::SetEnableCollision);
}

// Does not use Set, so that the rest pose is already dropped when Changed() reports the joint.
// Passing the same body again drops it too.
void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    restCaptured_ = false; // a new partner means a new rest pose
    Changed();
}
void ConfigurableJoint::SetAnchor(const glm::vec3& local) {
    Set(anchor_, local);
}
// CaptureRestInternal writes the same member, so a value set here can be replaced when the rest
// pose is captured.
void ConfigurableJoint::SetConnectedAnchor(const glm::vec3& p) {
    Set(connectedAnchor_, p);
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
    // Only the flag changes: connectedAnchor_ and the captured rest pose stay as they are.
    Set(autoConfigureConnectedAnchor_, on);
}
void ConfigurableJoint::SetAxis(const glm::vec3& local) {
    Set(axis_, local);
}
void ConfigurableJoint::SetSecondaryAxis(const glm::vec3& local) {
    Set(secondaryAxis_, local);
}
void ConfigurableJoint::SetXMotion(JointMotion m) {
    // Index 0 is the joint's X axis, 1 its Y and 2 its Z, here and in angular_.
    Set(linear_[0], m);
}
void ConfigurableJoint::SetYMotion(JointMotion m) {
    Set(linear_[1], m);
}
void ConfigurableJoint::SetZMotion(JointMotion m) {
    Set(linear_[2], m);
}
void ConfigurableJoint::SetAngularXMotion(JointMotion m) {
    Set(angular_[0], m);
}
void ConfigurableJoint::SetAngularYMotion(JointMotion m) {
    Set(angular_[1], m);
}
void ConfigurableJoint::SetAngularZMotion(JointMotion m) {
    Set(angular_[2], m);
}
void ConfigurableJoint::SetLinearLimit(float metres) {
    Set(linearLimit_, metres);
}
void ConfigurableJoint::SetLowAngularXLimit(float degrees) {
    // Stored as given and not compared with the high limit, so the two can be set in either order.
    Set(lowAngularXLimit_, degrees);
}
void ConfigurableJoint::SetHighAngularXLimit(float degrees) {
    Set(highAngularXLimit_, degrees);
}
void ConfigurableJoint::SetAngularYLimit(float degrees) {
    Set(angularYLimit_, degrees);
}
void ConfigurableJoint::SetAngularZLimit(float degrees) {
    Set(angularZLimit_, degrees);
}
void ConfigurableJoint::SetEnableCollision(bool on) {
    Set(enableCollision_, on);
}

void ConfigurableJoint::Changed() {
    // Values set while there is no record stay in the members, and OnEnable hands the whole joint
    // over.
    if (record_) physics_->JointChangedInternal(record_);
}

void ConfigurableJoint::Awake() {
    // An existing Rigidbody is kept with its settings.
    if (!gameObject().GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>();
}

void ConfigurableJoint::OnEnable() {
    // Set before record_, so a non-null record_ implies a valid physics_; Changed() and
    // OnDisable() rely on that.
    physics_ = &world().GetSystem<PhysicsWorld>();
    record_ = physics_->AddJointInternal(*this);
}

void ConfigurableJoint::OnDisable() {
    if (record_) physics_->RemoveJointInternal(record_);
    // restCaptured_ is left alone, so the rest pose outlives a disable and the next enable.
    record_ = nullptr;
}

// Writes the members directly, so a capture does not report itself as a change. The anchor is
// stored whatever autoConfigureConnectedAnchor_ says; a caller that wants to keep the current one
// must pass it back in.
void ConfigurableJoint::CaptureRestInternal(const glm::quat& relative, const glm::vec3& connectedAnchor) {
    restRotation_ = relative;
    connectedAnchor_ = connectedAnchor;
    restCaptured_ = true;
}

} // namespace br

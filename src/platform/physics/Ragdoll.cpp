/*
 * Adds physics to a tree of nodes in two passes: the first finds each part's node by name and
 * gives it a body and a collider, the second ties each part to the nearest part above it with a
 * joint. Loading from data builds at once, while a ragdoll made in code builds in Awake unless
 * Build has already run. The node and body lists run parallel to the part list, so one index
 * serves all three and a missing node leaves an empty entry instead of shifting the rest.
 */
#include "platform/physics/Ragdoll.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RagdollPartCodec.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace br {

namespace {
// Searches depth first, the node before its children: of several nodes with one name the first in
// that order wins, and the ragdoll's own object can itself be a part.
Transform* FindNode(Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t;
    for (Transform* c : t.children())
        if (Transform* found = FindNode(*c, name)) return found;
    return nullptr;
}

void AddCollider(GameObject& o, const RagdollPart& part) {
    switch (part.shape) {
    case ColliderShape::Box: {
        auto* c = o.AddComponent<BoxCollider>();
        c->SetSize(part.size);
        c->SetCenter(part.center);
        break;
    }
    case ColliderShape::Sphere: {
        auto* c = o.AddComponent<SphereCollider>();
        c->SetRadius(part.radius);
        c->SetCenter(part.center);
        break;
    }
    case ColliderShape::Capsule: {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetRadius(part.radius);
        c->SetHeight(part.height);
        c->SetDirection(part.direction);
        c->SetCenter(part.center);
        break;
    }
    }
}

void AddJoint(GameObject& o, const RagdollPart& part, Rigidbody* parent) {
    auto* j = o.AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(parent);
    j->SetAxis(part.axis);
    j->SetSecondaryAxis(part.secondaryAxis);
    // With all three positions locked only rotation is left: twist has separate low and high
    // limits (-20 to 20 degrees by default), each swing a single one.
    j->SetXMotion(JointMotion::Locked);
    j->SetYMotion(JointMotion::Locked);
    j->SetZMotion(JointMotion::Locked);
    j->SetAngularXMotion(JointMotion::Limited);
    j->SetAngularYMotion(JointMotion::Limited);
    j->SetAngularZMotion(JointMotion::Limited);
    j->SetLowAngularXLimit(part.twistLow);
    j->SetHighAngularXLimit(part.twistHigh);
    j->SetAngularYLimit(part.swingY);
    j->SetAngularZLimit(part.swingZ);
}
} // namespace

void Ragdoll::Register(TypeBuilder<Ragdoll>& t) {
    t.Field("parts", &Ragdoll::parts_);
    t.Property<bool>("kinematic", &Ragdoll::isKinematic, &Ragdoll::SetKinematic);
    t.Method("Build", &Ragdoll::Build);
}

void Ragdoll::Build() {
    built_ = true;
    std::vector<Transform*> nodes(parts_.size(), nullptr);
    bodies_.assign(parts_.size(), {});
    for (size_t i = 0; i < parts_.size(); ++i) {
        const RagdollPart& part = parts_[i];
        Transform* node = FindNode(transform(), part.bone);
        if (!node) {
            Log::Error("Ragdoll on \"" + gameObject().name() + "\": no node named \"" + part.bone + "\"");
            continue;
        }
        nodes[i] = node;
        GameObject& o = node->gameObject();
        Rigidbody* rb = o.GetComponent<Rigidbody>();
        if (!rb) {
            // Only a body made here takes the part's mass and the kinematic state; one already on
            // the node keeps its own until SetKinematic is called.
            rb = o.AddComponent<Rigidbody>();
            rb->SetMass(part.mass);
            rb->SetIsKinematic(kinematic_);
        }
        if (!o.GetComponent<Collider>()) AddCollider(o, part);
        bodies_[i] = rb;
    }
    // Joints once every body exists: each part joins the nearest part above it.
    for (size_t i = 0; i < parts_.size(); ++i) {
        // Skipping nodes that have a joint also keeps a repeated Build from adding a second one.
        if (!nodes[i] || nodes[i]->gameObject().GetComponent<ConfigurableJoint>()) continue;
        for (Transform* up = nodes[i]->parent(); up; up = up->parent()) {
            // Missing nodes are null in the list and never match. If a thigh and a foot are parts
            // but the shin between them is not, the foot's walk passes the shin and joins the
            // thigh.
            auto it = std::find(nodes.begin(), nodes.end(), up);
            if (it != nodes.end()) {
                AddJoint(nodes[i]->gameObject(), parts_[i],
                         bodies_[static_cast<size_t>(it - nodes.begin())].Get());
                break;
            }
            // Tested after the search, so the ragdoll's own object can still be the parent part.
            if (up == &transform()) break;
        }
    }
}

Rigidbody* Ragdoll::body(int index) const {
    if (index < 0 || index >= static_cast<int>(bodies_.size())) return nullptr;
    return bodies_[static_cast<size_t>(index)].Get();
}

void Ragdoll::SetKinematic(bool kinematic) {
    // Kept as well as passed on, so a value set before Build reaches the bodies made there.
    kinematic_ = kinematic;
    for (auto& b : bodies_)
        b.Call(&Rigidbody::SetIsKinematic, kinematic);
}

void Ragdoll::Awake() {
    if (!built_ && !parts_.empty()) Build();
}

void Ragdoll::OnFieldsLoaded() {
    Build();
}

} // namespace br

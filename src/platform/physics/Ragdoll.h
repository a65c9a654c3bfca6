#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RagdollPart.h"

namespace br {

class Rigidbody;
template <class T> class TypeBuilder;

// Turns a character made of body-part nodes into a ragdoll: every part named in `parts` gets a
// Rigidbody, a collider and (except parts with no part above them) a ConfigurableJoint to its
// parent part, with locked position and the part's twist and swing limits. The bodies start
// kinematic, following the animated nodes, and switch to dynamic together.
//
// Parts are built when the component's data is loaded (so template copies carry them) or by
// Build() for ragdolls made in code. A node that already has a body, collider or joint keeps it
// as authored: only what is missing is added. Other components should take the part bodies
// from bodies() when they start; references written in the same data file cannot name bodies
// that do not exist yet.
class Ragdoll : public Component {
public:
    // Data fields: parts, kinematic (the starting state); method Build.
    static void Register(TypeBuilder<Ragdoll>& t);

    const std::vector<RagdollPart>& parts() const { return parts_; }
    // For ragdolls made in code; takes effect with the next Build().
    void SetParts(std::vector<RagdollPart> parts) { parts_ = std::move(parts); }
    // Adds what the parts are missing; safe to call again. Logs an error for a part whose node is
    // missing, whose entry in bodies() then stays empty.
    void Build();

    // The part bodies in the order of `parts`.
    const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
    Rigidbody* body(int index) const;

    bool isKinematic() const { return kinematic_; }
    // Every part body at once; dynamic bodies start from rest.
    void SetKinematic(bool kinematic);

    // Builds a ragdoll whose parts were set before it was created.
    void Awake() override;
    // Builds the parts loaded from data.
    void OnFieldsLoaded() override;

private:
    std::vector<RagdollPart> parts_;
    std::vector<Ref<Rigidbody>> bodies_;
    bool kinematic_ = true;
    bool built_ = false;
};

} // namespace br

#pragma once
#include <vector>

#include "opponents/BodyPart.h"
#include "opponents/RagdollState.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class EnemyController;

// Lets a character fall as a ragdoll and brings it back to its animation: when the ragdoll is
// let go, the get-up clip starts from the pose the body lies in and the pose blends over to the
// animation. Works after the animation step, on the frame's animated pose.
class RagdollHelper : public Component {
public:
    // Animated, lying or blending back.
    RagdollState state = RagdollState::animated;
    // Length of the blend from the lying pose to the animation, seconds.
    float ragdollToAnimBlendTime = 0.5f;
    // How long after the blend starts the root is moved under the lying body, seconds.
    float animToGetUpTransitionTime = 0.05f;
    // Game time at which the blend started.
    float ragdollingEndTime = -100;
    // Where the hips and the head lay when the blend started.
    glm::vec3 ragdolledHipPosition{0};
    glm::vec3 ragdolledHeadPosition{0};
    // Midpoint of the toes when the blend started.
    glm::vec3 ragdolledFeetPosition{0};
    // Every active node of the character but weapons and shields, collected when it starts.
    std::vector<BodyPart> bodyParts;
    // The character's animator and enemy, taken when it starts.
    Ref<Animator> anim;
    Ref<EnemyController> eS;

    static void Register(TypeBuilder<RagdollHelper>& t);
    // Makes the bodies kinematic and collects the parts.
    void Start() override;
    // The realignment and the blend; clears the get-up flags once the enemy has been down.
    void LateUpdate() override;

    // True while lying as a ragdoll or blending back.
    bool ragdolled() const { return state != RagdollState::animated; }
    // true lets the ragdoll go limp (only from animated); false starts the get-up (only from
    // ragdolled). In any other state the call does nothing, so repeated hits are harmless.
    void SetRagdolled(bool value);
    // Every rigid body of the character (its node and active descendants), shields and weapons
    // excepted, gets this kinematic flag.
    void setKinematic(bool newValue);
    // Lets a standing enemy walk on, unless something already did.
    void DoWalking();

private:
    Transform* Bone(HumanBodyBones bone);
    void Realign();
};

} // namespace br

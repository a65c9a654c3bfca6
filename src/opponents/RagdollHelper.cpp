/*
 * Switches a character between physics and animation and smooths the way back. SetRagdolled(true)
 * gives the bodies to physics; SetRagdolled(false) stores the lying pose in bodyParts and starts
 * the blend. LateUpdate then moves the root under the body for a short time, fades the stored pose
 * out over the animated one and returns the state to animated. Start has to run first, because it
 * fills the part list and the references the other steps use.
 */
#include "opponents/RagdollHelper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "opponents/EnemyController.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace br {

namespace {
// Weapons and shields hang on the character but are not part of its body.
bool IsCarried(const GameObject& o) {
    return o.CompareTag("Weapon") || o.CompareTag("Shield");
}

// Parents are stored before their children, an order the blend relies on. An inactive node drops
// its whole subtree, while a carried one is left out but its children are still visited.
void CollectParts(Transform& t, std::vector<BodyPart>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (!IsCarried(t.gameObject())) out.push_back({&t.gameObject(), {0, 0, 0}, {1, 0, 0, 0}});
    for (Transform* c : t.children())
        CollectParts(*c, out);
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}
} // namespace

std::span<const char* const> EnumNames(RagdollState*) {
    static constexpr const char* kNames[] = {"animated", "ragdolled", "blendToAnim"};
    return kNames;
}

void RagdollHelper::Register(TypeBuilder<RagdollHelper>& t) {
    t.Field("state", &RagdollHelper::state);
    t.Field("ragdollToAnimBlendTime", &RagdollHelper::ragdollToAnimBlendTime);
    t.Field("animToGetUpTransitionTime", &RagdollHelper::animToGetUpTransitionTime);
    t.Field("ragdollingEndTime", &RagdollHelper::ragdollingEndTime);
    t.Field("ragdolledHipPosition", &RagdollHelper::ragdolledHipPosition);
    t.Field("ragdolledHeadPosition", &RagdollHelper::ragdolledHeadPosition);
    t.Field("ragdolledFeetPosition", &RagdollHelper::ragdolledFeetPosition);
    t.Field("anim", &RagdollHelper::anim);
    t.Field("eS", &RagdollHelper::eS);
    t.Property<bool>("ragdolled", &RagdollHelper::ragdolled, &RagdollHelper::SetRagdolled);
    t.Method("DoWalking", &RagdollHelper::DoWalking);
}

void RagdollHelper::Start() {
    setKinematic(true);
    CollectParts(transform(), bodyParts);
    anim = gameObject().GetComponent<Animator>();
    eS = gameObject().GetComponent<EnemyController>();
}

Transform* RagdollHelper::Bone(HumanBodyBones bone) {
    Animator* a = anim.Get();
    return a ? a->GetBoneTransform(bone) : nullptr;
}

void RagdollHelper::setKinematic(bool newValue) {
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>())
        if (!IsCarried(rb->gameObject())) rb->SetIsKinematic(newValue);
}

void RagdollHelper::SetRagdolled(bool value) {
    if (value) {
        if (state != RagdollState::animated) return;
        setKinematic(false);
        // A running animator would keep writing its pose over the one physics produces.
        anim.Call(&Component::SetEnabled, false);
        state = RagdollState::ragdolled;
        return;
    }
    if (state != RagdollState::ragdolled) return;
    setKinematic(true);
    ragdollingEndTime = static_cast<float>(time().time);
    anim.Call(&Component::SetEnabled, true);
    state = RagdollState::blendToAnim;
    // Stores the pose in world space, so it stays where the body lay even after Realign moves the
    // root.
    for (BodyPart& p : bodyParts)
        if (GameObject* node = p.transform.Get()) {
            p.storedPosition = node->transform().position();
            p.storedRotation = node->transform().rotation();
        }
    Transform* hips = Bone(HumanBodyBones::Hips);
    Transform* head = Bone(HumanBodyBones::Head);
    Transform* leftToes = Bone(HumanBodyBones::LeftToes);
    Transform* rightToes = Bone(HumanBodyBones::RightToes);
    if (!hips || !head || !leftToes || !rightToes) return;
    ragdolledFeetPosition = 0.5f * (leftToes->position() + rightToes->position());
    ragdolledHeadPosition = head->position();
    ragdolledHipPosition = hips->position();
    // Lying face up, the hips face the sky.
    anim.Call(&Animator::SetBool, std::string(hips->forward().y > 0 ? "GetUpFromBack" : "GetUpFromBelly"),
              true);
}

void RagdollHelper::Realign() {
    Transform& root = transform();
    Transform* hips = Bone(HumanBodyBones::Hips);
    Transform* head = Bone(HumanBodyBones::Head);
    Transform* leftFoot = Bone(HumanBodyBones::LeftFoot);
    Transform* rightFoot = Bone(HumanBodyBones::RightFoot);
    if (!hips || !head || !leftFoot || !rightFoot) return;

    // Put the animated hips where the ragdoll's hips lie, standing on whatever is below them.
    glm::vec3 rootPos = root.position();
    // Shifting the root by the gap between the hips carries them along: with the root at x 0,
    // animated hips at 1 and lying hips at 3, the root goes to 2 and the hips land on 3.
    glm::vec3 moved = rootPos + (ragdolledHipPosition - hips->position());
    // Starting from the root's own height means the character can be raised but never lowered.
    // Hits on its own nodes are skipped, or it would be stood on its own body.
    float height = rootPos.y;
    for (const RaycastHit& hit : Physics::RaycastAll(world(), moved, {0, -1, 0}))
        if (hit.object && !hit.object->transform().IsChildOf(&root)) height = std::max(height, hit.point.y);
    root.SetPosition({moved.x, height, moved.z});

    // Turn about the vertical so the animated body lies along the ragdoll's head-to-feet line.
    glm::vec3 animated = Flat(head->position() - 0.5f * (leftFoot->position() + rightFoot->position()));
    glm::vec3 lying = Flat(ragdolledHeadPosition - ragdolledFeetPosition);
    // A line that is almost vertical has no usable heading once flattened, so the root keeps its
    // rotation.
    if (glm::length(animated) < 1e-4f || glm::length(lying) < 1e-4f) return;
    // Gives the signed turn from one line to the other: from +Z to +X the cross product's y is 1
    // and the dot product 0, which makes +90 degrees.
    float angle = std::atan2(glm::cross(animated, lying).y, glm::dot(animated, lying));
    root.SetRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)) * root.rotation());
}

void RagdollHelper::LateUpdate() {
    if (EnemyController* e = eS.Get(); e && !e->useAnim) {
        anim.Call(&Animator::SetBool, std::string("GetUpFromBelly"), false);
        anim.Call(&Animator::SetBool, std::string("GetUpFromBack"), false);
    }
    if (state != RagdollState::blendToAnim) return;
    float now = static_cast<float>(time().time);
    if (now <= ragdollingEndTime + animToGetUpTransitionTime) Realign();

    float since = now - ragdollingEndTime - animToGetUpTransitionTime;
    // Stays at 1 during the transition time, when `since` is negative, then falls to 0. With the
    // defaults, 0.3 s after release `since` is 0.25 and the blend 0.5; at 0.55 s it reaches 0. A
    // blend time of 0 switches at once instead of dividing by zero.
    float blend = ragdollToAnimBlendTime > 0 ? std::clamp(1 - since / ragdollToAnimBlendTime, 0.0f, 1.0f)
                                             : (since > 0 ? 0.0f : 1.0f);
    Transform* hips = Bone(HumanBodyBones::Hips);
    for (const BodyPart& p : bodyParts) {
        GameObject* node = p.transform.Get();
        // The root is left out because Realign places it.
        if (!node || node == &gameObject() || IsCarried(*node)) continue;
        Transform& t = node->transform();
        // Only the hips blend their position; the other parts follow through the hierarchy and
        // blend rotation alone, which keeps the bone lengths.
        if (&t == hips) t.SetPosition(glm::mix(t.position(), p.storedPosition, blend));
        // These are world rotations, so a parent must be set before its children or it would turn
        // them away again. The current rotation read here has to be the animator's fresh pose for
        // this frame.
        t.SetRotation(glm::slerp(t.rotation(), p.storedRotation, blend));
    }
    // The clamp yields exactly 0 at the end, so this comparison is reliable. The steps below run
    // once per get-up, since the new state makes later frames return early.
    if (blend != 0) return;
    state = RagdollState::animated;
    if (EnemyController* e = eS.Get()) e->AC.Call(&Component::SetEnabled, true);
    Invoke("DoWalking", 2.0f);
    TweenRotation(transform(), {0, 180, 0}, 0.2f);
}

void RagdollHelper::DoWalking() {
    if (EnemyController* e = eS.Get(); e && !e->Walking) e->Walking = true;
}

} // namespace br

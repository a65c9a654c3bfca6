#pragma once
#include <vector>

#include "opponents/RufuggeeType.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace br {

template <class T> class TypeBuilder;

class PlayerController;

// A civilian standing beside the enemies of a stop, facing the player with a speech bubble, or
// running its round behind or between them (a SplineFollower on its own object). A knife on it
// makes it a greying ragdoll and fails the level 2 s later; when its group is cleared while the
// player stands there it cheers (a runner halts and turns to the player first) and calls
// "letsgo" 2 s later.
class RefugeeController : public Component {
public:
    // The civilian's bodies, kinematic until it is hit; each has a collider.
    std::vector<Ref<Rigidbody>> ragdolls;
    // The body whose colour fades to grey when it is hit.
    Ref<SkinnedMeshRenderer> bodyMesh;
    // Played on the first hit, and when the group is cleared.
    Ref<ParticleSystem> DeathParticleSystem;
    Ref<ParticleSystem> HappyParticleSystem;
    // The speech bubble: shown when it starts, hidden on a hit or when it cheers.
    Ref<GameObject> DialoguePanel;
    // The hit reaction has run; later hits only push the body.
    bool DeathEffectPlayed = false;
    // Its own animator, taken when it starts and switched off by the ragdoll.
    Ref<Animator> AC;
    // The player, found when it starts; loses the level 2 s after a hit.
    Ref<PlayerController> pc;
    // The camera's position at its own height, faced when it starts.
    glm::vec3 pos{0};
    // The main camera's node, taken when it starts.
    Ref<GameObject> PlayerPos;
    // The cheering animator, enabled when the group is cleared (may be AC itself).
    Ref<Animator> anim;
    // The kind; its value is GameManager::civiliannum.
    RufuggeeType rufugeeType = RufuggeeType::Male1;

    static void Register(TypeBuilder<RefugeeController>& t);
    // Makes the bodies kinematic, shows the bubble and faces the camera.
    void Start() override;

    // A hit: the animators stop, every body goes dynamic and is pushed away from where it faces
    // (an impulse on the body `t`, a force on all when `t` is null). The first hit also greys it
    // and schedules the level failure; later hits only push.
    void ActiveRagdoll(GameObject* t, float impact);
    // Every body kinematic.
    void DisabelRagdoll();
    // The happy reaction of a cleared group: a runner halts facing the player, bubble off,
    // particles, cheering, "letsgo" in 2 s.
    // Does not protect it: a later hit still fails the level.
    void SwitchPanel();

private:
    // A runner's follower off; true if it was running.
    bool Halt();
    void WaitAndCall();
    void Playlestgo();
};

} // namespace br

#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Animator;
class EnemyCountChecker;
class FinishAnimations;
class PlayerCurrentWeapon;
class RayCaster;
class SplineFollower;

// The player's ride through a level: waits for the first tap, follows the level's path, halts at
// its stops and moves on once a stop's encounter group is cleared, throws knives, and runs the
// jump, finish, damage and loss moments. One per play scene, on the object that carries the
// player's path follower and animator; it collects the level's groups when it starts, so the
// level content must be active by then.
class PlayerController : public Component {
public:
    // The point in the hand where thrown knives appear.
    Ref<GameObject> DummyKnife;
    // The thrown knife copied for each throw (a template carrying a MoveToObject).
    Ref<GameObject> Knife;
    // Screen-crack overlays; switched off when the ride starts and left to animation data.
    std::vector<Ref<GameObject>> ScreenBreakEffect;
    // Informational only: one TakeDamage is enough to lose.
    int damageCount = 0;
    // The finish decoration whose particle systems 0 and 1 play at the finish line.
    Ref<FinishAnimations> Cont;
    // Number of the stop the player halted at last; 0 until the first stop.
    int StoppedTrigger = 0;
    // Every encounter group of the level, collected when the controller starts.
    std::vector<Ref<EnemyCountChecker>> ec;
    // The knife models in the hand: hidden as a knife leaves it, shown again 0.2 s later.
    Ref<PlayerCurrentWeapon> curren_weapon;
    // Per-frame turn towards targetRotation; only a scene setting turns it on.
    bool istrue = false;
    // Turn rate factor of the per-frame turn.
    float rotationSpeed = 5.0f;
    // Euler degrees the per-frame turn heads for.
    glm::vec3 targetRotation{0, 0, 0};
    // Knives released in this level (one per ResetThrowAnim); read by reports and tests.
    int knivesReleased = 0;

    // Data: the fields above; bindable: the operations below taking nothing or an int.
    static void Register(TypeBuilder<PlayerController>& t);
    // Takes its animator, follower, the camera's animator, the level's groups, the finish and the targeting.
    void Start() override;
    // The optional turn towards targetRotation; nothing else runs per frame.
    void Update() override;

    // The tap-to-play button: hides the prompt, shows restart and wakes the start groups.
    void TapToPlay();
    // A stop trigger: halts at once; wakes the stop's group, or moves on if it is already empty.
    void PlayerStop(int triggerNum);
    // Starts the move-on sequence (the ride resumes 0.7 s later).
    void MoveForward();
    // Aims at an object and starts the throw; a later call before the release replaces the target.
    void ThrowKnife(GameObject* go);
    // Aims at a ground point through a new empty "TempTarget" object, which is never removed.
    void ThrowKnife(const glm::vec3& position);
    // The release moment of the throw animation: one knife leaves the hand per call.
    void ResetThrowAnim();
    // Starts the loss; every call opens the lose panel again 1.5 s later, the failure is reported once.
    void TakeDamage();
    // A jump trigger: the jump pose, "jump", and a haptic pulse while vibration is on.
    void PlayJumAnim();
    // Ends the jump pose (also done by every stop above 0).
    void StopJumAnim();
    // End of the path: throwing ends, the ride halts and the finish plays; the cage opens the win panel.
    void FinishLine();
    // Animation event of the win: plays "GameWin" and nothing else.
    void WinFunction();
    // Plays "GameOver" and opens the lose panel.
    void LoseFunction();
    // The move-on sequence: 0.7 s of game time, then "Run" and the ride resume. Kill paths that
    // clear the current stop start it on this controller.
    Co DelayMovement();

private:
    void LevelFailKillByEnemy();
    Co DelayLosePanel();
    Co WaitToActivateKnife();
    void doFalse();
    void SetRun(bool run);

    Ref<SplineFollower> sf;
    Ref<GameObject> target;
    Ref<Animator> AC;
    Ref<Animator> camAnimator;
    Ref<RayCaster> rc;
    bool temp = false;
};

} // namespace br

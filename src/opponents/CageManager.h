#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/TweenAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace br {

template <class T> class TypeBuilder;

class RayCaster;

// The cage finale: a knife on the lock plays `lockhandle`, whose completion opens the cage
// (OnCompleteCage): the captives cheer, the lock drops, the player stops and celebrates,
// applause follows 1 s later and the level-complete panel 4 s later. Opening is one-way.
class CageManager : public Component {
public:
    // The manager that started last; the knife plays its lockhandle.
    static inline Ref<CageManager> instance;

    // One captive group per level, picked by the stored level (beyond the last, the level cycle).
    std::vector<Ref<GameObject>> animalRescue;
    // The current captive group's animator, taken when the manager starts.
    Ref<Animator> animalAnimator;
    // The cage door's animator, enabled when the cage opens.
    Ref<Animator> cageAnimator;
    // The lock-handle tween a knife on the lock plays.
    Ref<TweenAnimation> lockhandle;
    // The lock's body, let fall when the cage opens.
    Ref<Rigidbody> Lockrb;
    // The lock's collider: off when the cage opens, on again with RunFalse.
    Ref<BoxCollider> Lockcol;
    // The lock model, hidden when the cage opens.
    Ref<GameObject> ActualLock;
    // The player's path follower, stopped when the cage opens.
    Ref<SplineFollower> sf;
    // The tap targeting, found when the manager starts; opening ends throwing.
    Ref<RayCaster> rc;
    // An effect switched on when the cage opens.
    Ref<GameObject> Cont0;
    // Kept for the scene; nothing reads it.
    Ref<GameObject> Cont1;
    // The player's animator ("Win", "Run").
    Ref<Animator> Player_AC;
    // The stored level, read when the manager starts.
    int levelNum = 0;

    static void Register(TypeBuilder<CageManager>& t);
    // Claims the slot and shows the current level's captive group.
    void Start() override;

    // Opens the cage; for a scene binding (the lock handle's completion).
    void OnCompleteCage();
    // Stops the player's run and makes the lock a target; for a scene binding.
    void RunFalse();
    // Applause.
    void DoClap();
    // The level-complete panel and the level-complete events; the stored level stays as it is.
    void DoWin();
};

} // namespace br

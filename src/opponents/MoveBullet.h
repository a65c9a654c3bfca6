#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class PlayerController;

// A shooter's bullet: flies straight at a fixed aim point and, arriving (within 1 of it), hits
// the player. A knife knocks it back (ReverseTarget): it then races to its shooter's chest and
// kills the shooter on arrival, which counts as a kill for the shooter's group.
class MoveBullet : public Component {
public:
    // Flying; set by the shooter when it fires. A bullet never set flying stays where it was made.
    bool move = false;
    // The aim point: the camera at aim height when fired; the shooter's chest once knocked back.
    glm::vec3 targetPos{0};
    // Metres per second; 50 once knocked back.
    float bulletSpeed = 5;
    // The shooter's chest body (its ragdolls element 10).
    Ref<GameObject> revTarget;
    // Knocked back by a knife.
    bool BulletReversed = false;
    // The player, found when it starts; hit by an unreversed arrival.
    Ref<PlayerController> pc;

    static void Register(TypeBuilder<MoveBullet>& t);
    // Finds the player.
    void Start() override;
    // Flies on, or arrives: the bullet goes and hits the player or, knocked back, its shooter.
    void Update() override;

    // Sends the bullet back at its shooter's chest as it is now, at speed 50. The aim point
    // does not follow the shooter afterwards.
    void ReverseTarget();

private:
    void HitShooter();
};

} // namespace br

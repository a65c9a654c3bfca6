#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class PlayerController;

// The receiver of a level path's trigger bindings. A level content is a template placed in the
// play scene, so its triggers cannot name the scene's player or cage; they call this component
// on the path, which passes each call on to the player controller and the cage of the loaded
// scene, looked up at the moment of the call (a call with neither present is skipped).
class PathTriggers : public Component {
public:
    // Bindable: every operation below.
    static void Register(TypeBuilder<PathTriggers>& t);

    // The player's PlayerStop(triggerNum).
    void PlayerStop(int triggerNum);
    // The player's MoveForward (the ride resumes 0.7 s later).
    void MoveForward();
    // The player's jump pose, sound and haptic.
    void PlayJumAnim();
    // The player's landing.
    void StopJumAnim();
    // The player's finish line (throwing ends).
    void FinishLine();
    // The stop in front of the cage: the lock becomes a target (the cage's RunFalse), and the
    // cage opening will also play the player's finish line, so throwing ends only once the lock
    // has been hit.
    void ReachCage();

private:
    PlayerController* Player() const;
};

} // namespace br

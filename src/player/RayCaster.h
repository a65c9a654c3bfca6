#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Animator;
class Camera;
class PlayerController;

// Turns a released tap into a throw at what lies under the finger: a target by its tag, a ground
// point as a bare position, anything else through a marker copied to the hit point. Taps throw
// only once startRayCaster is on (the level manager's DoRaycasterEneble) and never after
// StopThrow. Interface widgets do not block the ray.
class RayCaster : public Component {
public:
    // Marker template copied to hit points that are neither a target nor ground.
    Ref<GameObject> dummyPos;
    // Throwing is over for this level (finish line, an attacking enemy, the cage opened).
    bool StopThrow = false;
    // Taps are handled; off until the level manager switches it on.
    bool startRayCaster = false;

    // Data: dummyPos, StopThrow, startRayCaster; DoActive is bindable (it runs as a delayed call).
    static void Register(TypeBuilder<RayCaster>& t);
    // Takes the main camera and the player; both switches start off.
    void Start() override;
    // Handles the frame's release, if any, and clears "Throw" 1 s after the last handled tap.
    void Update() override;
    // Pending resets go with the component's delayed calls.
    void OnDisable() override;

    // Whether a hit object's tag makes the object itself the throw target.
    static bool IsTargetTag(const GameObject& object);
    // The layer taps pass through (spent and flying knives, trigger volumes that are no target),
    // and the layers the tap ray sees: all others.
    static constexpr int kIgnoreTapsLayer = 2;
    static constexpr uint32_t kTapLayers = ~(1u << kIgnoreTapsLayer);

private:
    void CheckObjectWithRay();
    void DoActive();
    void ClearThrow();

    Ref<Camera> camera;
    Ref<PlayerController> PC;
    Ref<Animator> AC;
    // DoActive calls scheduled and not yet run: only the one of the newest tap clears "Throw", so
    // an older tap's reset never swallows a newer throw (it may fall due in the very frame of the
    // new tap, after the tap has set "Throw", since delayed calls run after every-frame calls).
    int pendingResets = 0;
};

} // namespace br

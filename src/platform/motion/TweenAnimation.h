#pragma once
#include <glm/vec3.hpp>
#include <span>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

namespace br {

template <class T> class TypeBuilder;

// What a prepared tween animation drives on its target.
enum class TweenKind { Move, LocalMove, Rotate, LocalRotate, Scale, Color, FillAmount };
std::span<const char* const> EnumNames(TweenKind*);

// A tween prepared in data and played on demand (or when it starts, with autoPlay): the cage's
// lock handle turns when a knife hits it, and its completion bindings open the cage.
//   { "type": "TweenAnimation", "kind": "LocalRotate", "toVector": [0, 0, 90], "duration": 0.5,
//     "ease": "OutBack", "delay": 0, "onComplete": [ { "target": "#cage", "component": "CageManager",
//     "method": "OnCompleteCage" } ] }
// Move and Rotate are in world space; rotations take the shortest way to the Euler angles;
// Color tints the target's renderer material (or its widget); FillAmount fills its image.
class TweenAnimation : public Component {
public:
    TweenKind kind = TweenKind::LocalRotate;
    Ref<GameObject> target;      // none: this object
    glm::vec3 toVector{0, 0, 0}; // Move, Rotate (Euler degrees), Scale
    float toValue = 1;           // FillAmount
    Color toColor;               // Color
    float duration = 1;          // seconds of game time
    float delay = 0;             // seconds before the start value is read
    Ease ease = Ease::OutQuad;
    bool autoPlay = false; // play when the component starts
    EventList onComplete;  // called once the target is reached

    // Data: the fields above; bindable: Play, Restart.
    static void Register(TypeBuilder<TweenAnimation>& t);
    // Plays at once with autoPlay.
    void Start() override;

    // Plays the tween from the target's current value; once only: later calls do nothing.
    void Play();
    // Kills a running tween and plays it again from where the target is now.
    void Restart();
    // Waiting for its delay or moving.
    bool isPlaying() const { return tween_.IsActive(); }

private:
    Tween Make(GameObject& on);

    Tween tween_;
    bool played_ = false;
};

} // namespace br

#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/motion/TweenSystem.h"

namespace br {

class Graphic;
class Image;
class Renderer;

// Where a tweened value lies between its start and its target for an eased fraction (which
// back and elastic curves take beyond 0..1). Rotations take the shortest way.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

// A tween of any value read and written through `get` and `set`, from its value when the delay
// is over to `to`. It dies with `target` (an object or component of `world`).
template <class V>
Tween TweenValue(World& world, Object* target, std::function<V()> get, std::function<void(const V&)> set,
                 V to, float duration) {
    auto from = std::make_shared<V>();
    return world.GetSystem<TweenSystem>().Add(
        target, duration, [get, from] { *from = get(); },
        [set, from, to](float t) { set(TweenLerp(*from, to, t)); });
}

// Transforms: world or local position, rotation to Euler degrees by the shortest way, local scale.
Tween TweenPosition(Transform& t, const glm::vec3& to, float duration);
Tween TweenLocalPosition(Transform& t, const glm::vec3& to, float duration);
Tween TweenRotation(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween TweenLocalRotation(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween TweenScale(Transform& t, const glm::vec3& to, float duration);
// A filled image's fill amount (the image keeps it within 0..1).
Tween TweenFillAmount(Image& image, float to, float duration);
// A renderer's own material colour (made its own copy, so renderers sharing the material stay).
Tween TweenColor(Renderer& renderer, const Color& to, float duration);
// A widget's colour.
Tween TweenColor(Graphic& graphic, const Color& to, float duration);

} // namespace br

/*
 * Wraps properties of transforms, images, renderers and widgets as tweens by handing TweenValue a
 * getter and a setter. The lambdas capture plain references; TweenSystem checks the target before
 * calling them. Transform tweens are tied to the GameObject, the others to the component itself,
 * which is what KillTweensOf has to be given.
 */
#include "platform/motion/Tweens.h"

#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

namespace br {

Tween TweenPosition(Transform& t, const glm::vec3& to, float duration) {
    GameObject& o = t.gameObject();
    // The value type is spelled out because it cannot be deduced from lambdas.
    return TweenValue<glm::vec3>(
        *o.world(), &o, [&t] { return t.position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, to,
        duration);
}

// The goal is relative to the parent, so the object still moves along with it.
Tween TweenLocalPosition(Transform& t, const glm::vec3& to, float duration) {
    GameObject& o = t.gameObject();
    return TweenValue<glm::vec3>(
        *o.world(), &o, [&t] { return t.localPosition(); },
        [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, to, duration);
}

Tween TweenRotation(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    GameObject& o = t.gameObject();
    return TweenValue<glm::quat>(
        *o.world(), &o, [&t] { return t.rotation(); }, [&t](const glm::quat& q) { t.SetRotation(q); },
        EulerToQuat(eulerDegrees), duration);
}

Tween TweenLocalRotation(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    GameObject& o = t.gameObject();
    return TweenValue<glm::quat>(
        *o.world(), &o, [&t] { return t.localRotation(); },
        [&t](const glm::quat& q) { t.SetLocalRotation(q); }, EulerToQuat(eulerDegrees), duration);
}

Tween TweenScale(Transform& t, const glm::vec3& to, float duration) {
    GameObject& o = t.gameObject();
    return TweenValue<glm::vec3>(
        *o.world(), &o, [&t] { return t.localScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, to,
        duration);
}

Tween TweenFillAmount(Image& image, float to, float duration) {
    return TweenValue<float>(
        image.world(), &image, [&image] { return image.fillAmount(); },
        [&image](const float& v) { image.SetFillAmount(v); }, to, duration);
}

Tween TweenColor(Renderer& renderer, const Color& to, float duration) {
    // The material is asked for on each call, so no pointer to it is kept between steps.
    return TweenValue<Color>(
        renderer.world(), &renderer, [&renderer] { return renderer.material()->color; },
        [&renderer](const Color& c) { renderer.material()->color = c; }, to, duration);
}

Tween TweenColor(Graphic& graphic, const Color& to, float duration) {
    return TweenValue<Color>(
        graphic.world(), &graphic, [&graphic] { return graphic.color; },
        [&graphic](const Color& c) { graphic.color = c; }, to, duration);
}

} // namespace br

/*
 * Eases a control's scale between two values: the pointer handlers only set a flag, and Update
 * reads it each frame to choose the target.
 */
#include "ui/ScaleDownAnim.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void ScaleDownAnim::Register(TypeBuilder<ScaleDownAnim>& t) {
    t.Field("m_rect", &ScaleDownAnim::m_rect);
    t.Field("m_scaleDown", &ScaleDownAnim::m_scaleDown);
    t.Field("m_power", &ScaleDownAnim::m_power);
    t.Field("m_initialScale", &ScaleDownAnim::m_initialScale);
    t.Field("m_isPressing", &ScaleDownAnim::m_isPressing);
}

void ScaleDownAnim::Awake() {
    // Both assignments replace whatever the registered fields held before.
    m_rect = gameObject().GetComponent<RectTransform>();
    m_initialScale = transform().localScale().x;
}

void ScaleDownAnim::OnPointerDown(const PointerEventData&) {
    m_isPressing = true;
}

void ScaleDownAnim::OnPointerUp(const PointerEventData&) {
    m_isPressing = false;
}

void ScaleDownAnim::Update() {
    float target = m_isPressing ? m_scaleDown : m_initialScale;
    // With m_power 10 and a 1/60 s frame, k is about 0.167, so a first step from 1 towards 0.8
    // lands near 0.967. The upper limit stops frames longer than 0.1 s from overshooting.
    float k = std::clamp(time().deltaTime * m_power, 0.0f, 1.0f);
    glm::vec3 s = transform().localScale();
    transform().SetLocalScale(s + (glm::vec3(target) - s) * k);
}

} // namespace br

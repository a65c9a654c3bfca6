/*
 * Narrows the camera's field of view at once and eases it back to the value read in Start, writing
 * a new view each LateUpdate while a kick runs.
 */
#include "player/CameraPunch.h"

#include <algorithm>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace br {

void CameraPunch::Register(TypeBuilder<CameraPunch>& t) {
    t.Field("kickDegrees", &CameraPunch::kickDegrees);
    t.Field("kickTime", &CameraPunch::kickTime);
    t.Method("Punch", &CameraPunch::Punch);
}

void CameraPunch::Start() {
    camera_ = gameObject().GetComponent<Camera>();
    if (Camera* c = camera_.Get()) restFieldOfView_ = c->fieldOfView;
}

void CameraPunch::Punch() {
    kicking_ = true;
    elapsed_ = 0;
}

void CameraPunch::LateUpdate() {
    Camera* c = camera_.Get();
    if (!kicking_ || !c) return;
    elapsed_ += time().unscaledDeltaTime;
    float x = std::clamp(elapsed_ / std::max(kickTime, 1e-4f), 0.0f, 1.0f);
    // Peak at once, then an ease back to rest.
    float k = (1 - x) * (1 - x);
    // With a rest of 60 and a kick of 3.5, half of kickTime gives k = 0.25 and a view of 59.125.
    // At x = 1 k is 0, so the last write lands on the resting value.
    c->fieldOfView = restFieldOfView_ - kickDegrees * k;
    if (x >= 1) kicking_ = false;
}

void CameraPunch::OnDisable() {
    if (Camera* c = camera_.Get(); c && kicking_) c->fieldOfView = restFieldOfView_;
    kicking_ = false;
}

} // namespace br

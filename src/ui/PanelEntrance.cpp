#include "ui/PanelEntrance.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/OverlayView.h"
#include "platform/ui/CanvasGroup.h"

namespace br {

namespace {
// The standard back-out curve: past 1 by about a tenth, then settling.
float OutBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
// The opacity a panel shows with as its entrance begins; it is whole a little before mid-way.
constexpr float kFirstAlpha = 0.15f;
} // namespace

void PanelEntrance::Register(TypeBuilder<PanelEntrance>& t) {
    t.Field("target", &PanelEntrance::target);
    t.Field("delay", &PanelEntrance::delay);
    t.Field("duration", &PanelEntrance::duration);
    t.Field("fromScale", &PanelEntrance::fromScale);
    t.Field("waitForOverlays", &PanelEntrance::waitForOverlays);
    t.Method("Close", &PanelEntrance::Close);
}

void PanelEntrance::Close() {
    gameObject().SetActive(false);
}

void PanelEntrance::Apply(float scale, float alpha, bool blocks) {
    GameObject* o = target ? target.Get() : &gameObject();
    o->transform().SetLocalScale({scale, scale, 1});
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) {
        g->alpha = alpha;
        g->blocksRaycasts = blocks;
    }
}

void PanelEntrance::OnEnable() {
    running_ = true;
    elapsed_ = 0;
    // Without a wait the panel shows, faint and small, and takes taps from the moment it opens:
    // a player who opens it and taps at once reaches its buttons.
    bool atOnce = delay <= 0 && !waitForOverlays;
    Apply(fromScale, atOnce ? kFirstAlpha : 0, atOnce);
}

void PanelEntrance::Update() {
    if (!running_) return;
    if (waitForOverlays && world().FindObjectOfType<OverlayView>()) return;
    elapsed_ += time().unscaledDeltaTime;
    float t = std::clamp((elapsed_ - delay) / std::max(duration, 1e-4f), 0.0f, 1.0f);
    if (elapsed_ < delay) return;
    if (t >= 1) {
        running_ = false;
        Apply(1, 1, true);
        return;
    }
    // Once it shows it takes taps: a player who sees a button can press it.
    Apply(fromScale + (1 - fromScale) * OutBack(t), std::min(1.0f, kFirstAlpha + t * 2), true);
}

void PanelEntrance::OnDisable() {
    if (running_) Apply(1, 1, true);
    running_ = false;
}

} // namespace br

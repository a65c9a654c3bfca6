/*
 * Works out where a widget lies in the window, whether it can be seen and whether a tap at its
 * centre would reach it. ProbeWidget uses a prober for one widget only, while a longer-lived
 * WidgetProber keeps the tap targets from its first need, so its answers hold only as long as the
 * interface stays unchanged. LabelText and FillAmount just read one component of the object.
 */
#include "platform/ui/WidgetQueries.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace br {
namespace {

// Multiplies the alphas of the enabled groups from the object upwards. A group that ignores its
// parents is still counted, then ends the climb: 0.5 on the object under 0.8 on its parent gives
// 0.4, or 0.5 if the inner group ignores parents.
float GroupAlpha(const GameObject& o) {
    float alpha = 1;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha *= g->alpha;
            if (g->ignoreParentGroups) return alpha;
        }
    return alpha;
}

} // namespace

WidgetProbe ProbeWidget(World& world, GameObject& widget) {
    return WidgetProber(world).Probe(widget);
}

WidgetProber::WidgetProber(World& world) : world_(world) {}

WidgetProbe WidgetProber::Probe(GameObject& widget) {
    World& world = world_;
    WidgetProbe probe;
    auto layout = UiLayout::Of(widget, world.screenWidth(), world.screenHeight());
    if (!layout) return probe;
    probe.onCanvas = true;
    probe.screenRect = layout->ScreenBounds();
    probe.centre = layout->ToScreen(layout->rect.center());

    const Canvas* canvas = UiLayout::RootCanvas(widget);
    float alpha = GroupAlpha(widget);
    // The graphic's own colour counts as well, so a transparent image in an opaque group is not
    // visible. Without an enabled graphic the group alpha stands alone.
    if (const Graphic* g = widget.GetComponent<Graphic>(); g && g->enabled()) alpha = g->DrawColor(alpha).a;
    UiRect screen{{0, 0},
                  {static_cast<float>(world.screenWidth()), static_cast<float>(world.screenHeight())}};
    // The overlap must have an area: in a window 1080 wide, a widget from x 1080 to 1200 gives
    // lo.x and hi.x both 1080 and is off screen.
    glm::vec2 lo = glm::max(probe.screenRect.min, screen.min),
              hi = glm::min(probe.screenRect.max(), screen.max());
    bool onScreen = hi.x > lo.x && hi.y > lo.y;
    probe.visible = widget.activeInHierarchy() && canvas && canvas->enabled() && alpha > 0 && onScreen;

    const Selectable* s = widget.GetComponent<Selectable>();
    if (probe.visible && s && s->IsInteractable()) {
        // The tap must reach this widget: the topmost graphic at the centre belongs to it or a child.
        if (!targets_) targets_ = world.GetSystem<UiSystem>().TapTargets();
        GameObject* hit = UiSystem::Topmost(*targets_, probe.centre);
        bool reaches = false;
        // A hit on a label inside the button climbs to the button and counts. With nothing hit the
        // loop does not run and the widget is not interactable.
        for (Transform* t = hit ? &hit->transform() : nullptr; t && !reaches; t = t->parent()) {
            if (&t->gameObject() == &widget)
                reaches = true;
            else if (t->gameObject().GetComponent<Selectable>())
                break; // another button is on top
        }
        probe.interactable = reaches;
    }
    return probe;
}

std::optional<std::string> LabelText(const GameObject& object) {
    if (const Text* t = object.GetComponent<Text>()) return t->text;
    return std::nullopt;
}

std::optional<float> FillAmount(const GameObject& object) {
    if (const Image* i = object.GetComponent<Image>()) return i->fillAmount();
    return std::nullopt;
}

} // namespace br

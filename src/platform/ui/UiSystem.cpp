#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelIcons.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"

namespace br {
namespace {

// The first object from `from` upwards with an enabled component handling H.
template <class H> GameObject* HandlerObject(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().componentsInternal())
            if (ComponentAs<H>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    return nullptr;
}

// Every enabled handler of H on the object gets the event, in component order.
template <class H, class F> void Send(GameObject* o, F&& f) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->componentsInternal())
        if (ComponentAs<H>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get()) f(*ComponentAs<H>(c));
}

// The first of `listed` (the world's listing of live, active components of a type, in scene
// order) on `o`. Every object above a live, active one is live and active too, so for such an
// object this is what o.GetComponent<T>() finds.
template <class T> T* FirstListedOn(const std::vector<T*>& listed, const GameObject& o) {
    for (T* c : listed)
        if (&c->gameObject() == &o) return c;
    return nullptr;
}

// A canvas drawn on its own: the first Canvas of an active object, enabled, with no enabled
// first Canvas above it (a canvas inside another is drawn as part of the outer one). `listed`
// holds every live, active canvas.
bool IsOutermostCanvas(const Canvas& c, const std::vector<Canvas*>& listed) {
    const GameObject& o = c.gameObject();
    if (!c.enabled() || FirstListedOn(listed, o) != &c || !o.activeInHierarchy()) return false;
    for (const Transform* up = o.transform().parent(); up; up = up->parent())
        if (const Canvas* outer = FirstListedOn(listed, up->gameObject()); outer && outer->enabled())
            return false;
    return true;
}

} // namespace

UiSystem::UiSystem(World& world) : EngineSystem(world) {
    world.GetSystem<RenderSystem>().AddOverlaySource([this] { return &batch(); });
    world.sceneLoaded.Add([this](const std::string&) { PrepareScene(); });
}

void UiSystem::PrepareScene() {
    RenderSystem& render = world().GetSystem<RenderSystem>();
    if (!render.deviceInternal()) return; // headless nothing is drawn: nothing to prepare
    int w = world().screenWidth(), h = world().screenHeight();
    std::function<void(GameObject&, float)> visit = [&](GameObject& o, float scale) {
        if (scale <= 0)
            if (Canvas* c = o.GetComponent<Canvas>()) scale = c->ScaleFor(w, h);
        if (scale > 0) {
            for (Text* t : o.GetComponents<Text>())
                render.PrepareTexture(t->PrepareAtlas(scale));
            for (Image* i : o.GetComponents<Image>())
                if (i->sprite) render.PrepareTexture(i->sprite->texture);
        }
        for (Transform* ch : o.transform().children())
            visit(ch->gameObject(), scale);
    };
    for (GameObject* r : world().sceneRoots())
        visit(*r, 0);
    for (GameObject* r : world().persistentRoots())
        visit(*r, 0);
}

void UiSystem::Render() {
    if (world().GetSystem<RenderSystem>().deviceInternal()) {
        BuildBatch();
        ModelIcons::RenderPending(world(), batch_);
        return;
    }
    // Headless nothing draws: only the buttons' looks follow their state, as they do when drawn.
    batch_.Clear();
    batchStale_ = true;
    ApplyLooks();
}

std::vector<Canvas*> UiSystem::DrawnCanvases() const {
    // In scene order, the scene's then the persistent ones, from the world's listing by type.
    const std::vector<Canvas*> listed = world().FindObjectsOfType<Canvas>();
    std::vector<Canvas*> canvases;
    for (Canvas* c : listed)
        if (IsOutermostCanvas(*c, listed)) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

void UiSystem::ApplyLooks() {
    // The looks a drawing walk would give, without walking every widget: each enabled selectable
    // below a drawn canvas, with the opacity groups between it and that canvas, in the order the
    // walk meets them (canvas by canvas, depth first within one; a graphic that two buttons tint
    // keeps the later one's look).
    std::vector<Canvas*> canvases = DrawnCanvases();
    struct Look {
        size_t canvas;
        Selectable* selectable;
        bool groupsAllow;
    };
    std::vector<Look> looks;
    // Every live, active group, in scene order: an object's own together, in component order.
    const std::vector<CanvasGroup*> groups = world().FindObjectsOfType<CanvasGroup>();
    for (Selectable* s : world().FindObjectsOfType<Selectable>()) {
        if (!s->enabled()) continue;
        // The drawn canvas above: the topmost object whose first canvas is enabled, which is the
        // one drawn canvas on the way up (drawn canvases are outermost: none is above another).
        const Transform* top = nullptr;
        auto drawn = canvases.end();
        for (const Transform* t = &s->transform(); t && !top; t = t->parent())
            for (auto c = canvases.begin(); c != canvases.end(); ++c)
                if (&(*c)->gameObject() == &t->gameObject()) {
                    top = t;
                    drawn = c;
                    break;
                }
        if (!top) continue;
        // Groups combine downwards, and one that ignores the groups above starts afresh: from the
        // widget up (each object's groups last to first), the groups up to the first such one.
        bool allow = true;
        for (const Transform* t = &s->transform(); t; t = t->parent()) {
            bool fresh = false;
            for (auto g = groups.rbegin(); g != groups.rend() && !fresh; ++g) {
                if (&(*g)->gameObject() != &t->gameObject() || !(*g)->enabled()) continue;
                allow = allow && (*g)->interactable;
                fresh = (*g)->ignoreParentGroups;
            }
            if (fresh || t == top) break;
        }
        looks.push_back({static_cast<size_t>(drawn - canvases.begin()), s, allow});
    }
    std::stable_sort(looks.begin(), looks.end(),
                     [](const Look& a, const Look& b) { return a.canvas < b.canvas; });
    for (const Look& l : looks)
        l.selectable->ApplyLook(l.groupsAllow);
}

void UiSystem::BuildBatch() {
    batchStale_ = false;
    batch_.Clear();
    Traverse(&batch_, nullptr);
}

const UiBatch& UiSystem::batch() {
    if (batchStale_) BuildBatch();
    return batch_;
}

void UiSystem::Traverse(UiBatch* batch, std::vector<Hit>* hits) {
    for (Canvas* c : DrawnCanvases())
        VisitObject(c->gameObject(), {}, true, 1, true, true, batch, hits);
}

void UiSystem::VisitObject(GameObject& o, const WidgetLayout& parent, bool isRoot, float alpha,
                           bool interactable, bool blocks, UiBatch* batch, std::vector<Hit>* hits) {
    if (!o.activeSelf() || !o.IsAlive()) return;
    // Where widgets sit matters only to drawing and to hits.
    WidgetLayout layout;
    if (batch || hits)
        layout = isRoot ? UiLayout::OfCanvas(*o.GetComponent<Canvas>(), world().screenWidth(),
                                             world().screenHeight())
                        : UiLayout::OfChild(parent, o);
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            interactable = g->interactable;
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->alpha;
            interactable = interactable && g->interactable;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    for (Selectable* s : o.GetComponents<Selectable>())
        if (s->enabled()) s->ApplyLook(interactable);
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        if (batch && alpha > 0) {
            UiPainter painter(*batch, layout);
            g->Draw(painter, g->DrawColor(alpha));
        }
        if (hits && g->raycastTarget && blocks) hits->push_back({g, layout});
    }
    auto children = o.transform().children();
    for (Transform* ch : children)
        VisitObject(ch->gameObject(), layout, false, alpha, interactable, blocks, batch, hits);
}

std::vector<UiSystem::Hit> UiSystem::TapTargets() {
    std::vector<Hit> all;
    Traverse(nullptr, &all);
    return all;
}

GameObject* UiSystem::Topmost(const std::vector<Hit>& targets, glm::vec2 screen) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->layout.ContainsScreenPoint(screen)) return &it->graphic->gameObject();
    return nullptr;
}

std::vector<UiSystem::Hit> UiSystem::RaycastAll(glm::vec2 screen) {
    std::vector<Hit> all = TapTargets(), under;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->layout.ContainsScreenPoint(screen)) under.push_back(*it);
    return under;
}

GameObject* UiSystem::Raycast(glm::vec2 screen) {
    return Topmost(TapTargets(), screen);
}

void UiSystem::DispatchPointer() {
    const PointerState& p = world().input().Pointer();
    if (p.pressedThisFrame) {
        GameObject* hit = Raycast(p.position);
        GameObject* press = HandlerObject<PointerDownHandler>(hit);
        GameObject* click = HandlerObject<PointerClickHandler>(hit);
        PointerEventData e{p.position, press};
        Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
        // Without a press handler the click handler takes the press (and so can be clicked).
        pressedObject_ = press ? press : click;
    }
    if (p.releasedThisFrame) {
        GameObject* pressed = pressedObject_.Get();
        PointerEventData e{p.position, pressed};
        Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* click = HandlerObject<PointerClickHandler>(Raycast(p.position));
        if (pressed && click == pressed)
            Send<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
        pressedObject_.Reset();
    }
}

} // namespace br

/*
 * Computes where widgets sit in the window. Of climbs from an object to its outermost canvas, then
 * works back down: OfCanvas makes the root rectangle and matrix, and OfChild derives each further
 * layout from the one above it. The WidgetLayout methods use the resulting matrix to convert
 * points between local space and window pixels.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace br {

glm::vec2 WidgetLayout::ToLocal(glm::vec2 screen) const {
    float det = glm::determinant(toScreen);
    // The inverse would divide by a determinant near zero; the huge point returned instead lies
    // outside any rectangle of ordinary size.
    if (std::abs(det) < 1e-12f) return glm::vec2(std::numeric_limits<float>::max());
    glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1);
    return {p.x, p.y};
}

void WidgetLayout::Corners(glm::vec2 out[4]) const {
    glm::vec2 a = rect.min, b = rect.max();
    out[0] = ToScreen({a.x, a.y});
    out[1] = ToScreen({b.x, a.y});
    out[2] = ToScreen({b.x, b.y});
    out[3] = ToScreen({a.x, b.y});
}

UiRect WidgetLayout::ScreenBounds() const {
    glm::vec2 c[4];
    Corners(c);
    // Takes in all four corners, since the y flip and rotation can make any of them the extreme
    // one.
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

namespace UiLayout {

WidgetLayout OfCanvas(const Canvas& canvas, int screenWidth, int screenHeight) {
    float s = canvas.ScaleFor(screenWidth, screenHeight);
    // A 1920 x 1080 window at scale 1.5 gives 1280 x 720 units; the local top right (640, 360)
    // then maps to pixel (1920, 0).
    glm::vec2 size(static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s);
    WidgetLayout l;
    l.canvasScale = s;
    l.rect = {-size * 0.5f, size};
    // Canvas units (y up, origin at the window centre) to window pixels (y down).
    l.toScreen = glm::mat3(s, 0, 0, 0, -s, 0, screenWidth * 0.5f, screenHeight * 0.5f, 1);
    return l;
}

WidgetLayout OfChild(const WidgetLayout& parent, const GameObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    const UiRect& pr = parent.rect;
    glm::vec2 lo = pr.min + rt->anchorMin * pr.size;
    glm::vec2 hi = pr.min + rt->anchorMax * pr.size;
    // With equal anchors the size is sizeDelta alone. With anchors 0 and 1 in a parent 200 wide, a
    // sizeDelta of -20 leaves 180.
    glm::vec2 size = hi - lo + rt->sizeDelta;
    const Transform& t = child.transform();
    glm::vec2 at = lo + (hi - lo) * rt->pivot + rt->anchoredPosition + glm::vec2(t.localPosition());

    glm::mat3 rot = glm::mat3_cast(t.localRotation());
    glm::vec3 scale = t.localScale();
    // Only the rotation in the screen plane matters for a flat widget.
    glm::mat3 local(rot[0][0] * scale.x, rot[0][1] * scale.x, 0, rot[1][0] * scale.y, rot[1][1] * scale.y, 0,
                    at.x, at.y, 1);
    WidgetLayout l;
    l.canvasScale = parent.canvasScale;
    l.toScreen = parent.toScreen * local;
    l.rect = {-rt->pivot * size, size};
    return l;
}

const Canvas* RootCanvas(const GameObject& object) {
    const Canvas* root = nullptr;
    // Does not stop at the first canvas found: later, higher ones overwrite it.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

std::optional<WidgetLayout> Of(const GameObject& object, int screenWidth, int screenHeight) {
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    if (!root) return std::nullopt;
    while (!chain.empty() && chain.back() != &root->gameObject())
        chain.pop_back();
    WidgetLayout l = OfCanvas(*root, screenWidth, screenHeight);
    // The chain runs from the object up to the canvas, so it is walked backwards, skipping the
    // canvas itself: for {label, panel, canvas} i takes 1, then 0. For the canvas alone the loop
    // does not run.
    for (size_t i = chain.size() - 1; i-- > 0;)
        l = OfChild(l, *chain[i]);
    return l;
}

} // namespace UiLayout
} // namespace br

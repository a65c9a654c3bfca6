/*
 * Binds the canvas settings to data, brings up the interface system on Awake and computes the
 * scale from canvas units to window pixels.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace br {

std::span<const char* const> EnumNames(ScreenMatchMode*) {
    static const char* const names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
    return names;
}

void Canvas::Register(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// The interface system exists once some canvas does.
void Canvas::Awake() {
    world().GetSystem<UiSystem>();
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    float sx = static_cast<float>(screenWidth) / std::max(1.0f, referenceResolution.x);
    float sy = static_cast<float>(screenHeight) / std::max(1.0f, referenceResolution.y);
    // A window side of zero gives 1 here, so log2 below never sees zero.
    if (sx <= 0 || sy <= 0) return 1;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: {
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Averaging logarithms makes opposite ratios cancel: sx 2 and sy 0.5 at m 0.5 give 1,
        // where a plain average would give 1.25.
        return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
    }
    }
    // Reached only by a mode value outside the enum; it scales like Expand.
    return std::min(sx, sy);
}

} // namespace br

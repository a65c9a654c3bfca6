#pragma once
#include <glm/vec2.hpp>
#include <span>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// How a canvas turns its reference resolution into a scale for the window.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
std::span<const char* const> EnumNames(ScreenMatchMode*);

// The root of an interface: every widget below it is laid out in canvas units and drawn over the
// 3D view. The reference resolution is scaled to the window; with Expand (the default) the whole
// reference area stays visible and the longer side gets extra room. Canvases draw in ascending
// sortingOrder, then scene order; a Canvas below another one adds nothing (it is part of the outer one).
class Canvas : public Component {
public:
    static void Register(TypeBuilder<Canvas>& t);
    void Awake() override;

    glm::vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // 0 = match width, 1 = match height (MatchWidthOrHeight only), blended logarithmically.
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // Window pixels per canvas unit for a window of that size.
    float ScaleFor(int screenWidth, int screenHeight) const;
};

} // namespace br

#pragma once
#include "platform/render/UiBatch.h"
#include "platform/ui/UiRect.h"

namespace br {

// Writes a widget's shapes, given in its local space, into the frame's draw list in window pixels.
class UiPainter {
public:
    UiPainter(UiBatch& batch, const WidgetLayout& layout) : batch_(batch), layout_(layout) {}

    // A local rectangle with the matching part of the texture (uv v grows downwards).
    void Rect(const UiRect& local, glm::vec2 uv0, glm::vec2 uv1, Color color, const TexturePtr& texture);
    // A local triangle with its texture coordinates.
    void Triangle(const glm::vec2 local[3], const glm::vec2 uv[3], Color color, const TexturePtr& texture);
    const WidgetLayout& layout() const { return layout_; }

private:
    UiBatch& batch_;
    const WidgetLayout& layout_;
};

} // namespace br

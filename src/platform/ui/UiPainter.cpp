/*
 * Converts local rectangles and triangles to window pixels through the widget's layout and adds
 * them to the batch. The painter holds references to both, so they must outlive it.
 */
#include "platform/ui/UiPainter.h"

namespace br {

void UiPainter::Rect(const UiRect& local, glm::vec2 uv0, glm::vec2 uv1, Color color,
                     const TexturePtr& texture) {
    // A negative size draws nothing rather than a mirrored picture.
    if (local.size.x <= 0 || local.size.y <= 0 || color.a <= 0) return;
    glm::vec2 a = local.min, b = local.max();
    UiBatch::Quad q;
    // Local y is up: the top edge is b.y and takes uv0.y.
    q.corners[0] = layout_.ToScreen({a.x, b.y});
    q.corners[1] = layout_.ToScreen({b.x, b.y});
    q.corners[2] = layout_.ToScreen({b.x, a.y});
    q.corners[3] = layout_.ToScreen({a.x, a.y});
    // Same order as the corners: top left, top right, bottom right, bottom left in local space.
    q.uvs[0] = uv0;
    q.uvs[1] = {uv1.x, uv0.y};
    q.uvs[2] = uv1;
    q.uvs[3] = {uv0.x, uv1.y};
    q.color = color;
    q.texture = texture;
    batch_.Add(q);
}

void UiPainter::Triangle(const glm::vec2 local[3], const glm::vec2 uv[3], Color color,
                         const TexturePtr& texture) {
    if (color.a <= 0) return;
    UiBatch::Triangle t;
    for (int i = 0; i < 3; ++i) {
        t.corners[i] = layout_.ToScreen(local[i]);
        t.uvs[i] = uv[i];
    }
    t.color = color;
    t.texture = texture;
    batch_.Add(t);
}

} // namespace br

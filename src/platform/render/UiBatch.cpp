/*
 * Expands a rectangle into a quad with matching corner and texture coordinates, then queues it
 * through Add, which records its place in the draw order.
 */
#include "platform/render/UiBatch.h"

namespace br {

void UiBatch::AddRect(glm::vec2 p, glm::vec2 s, Color color, TexturePtr texture, glm::vec2 uv0,
                      glm::vec2 uv1) {
    Quad q;
    q.corners[0] = p;
    q.corners[1] = {p.x + s.x, p.y};
    q.corners[2] = p + s;
    q.corners[3] = {p.x, p.y + s.y};
    q.uvs[0] = uv0;
    q.uvs[1] = {uv1.x, uv0.y};
    q.uvs[2] = uv1;
    q.uvs[3] = {uv0.x, uv1.y};
    q.color = color;
    q.texture = std::move(texture);
    Add(q);
}

} // namespace br

/*
 * Launches, moves and draws flat quads that fly out from the widget's local origin. Play appends
 * pieces to pieces_, Update ages them and removes the expired ones, and Draw turns the rest into
 * two triangles each. The random values come from rng_, which the first Play seeds from
 * randomSeed, so the same seed and settings repeat the same bursts.
 */
#include "rewards/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/SpriteCodec.h"
#include "platform/ui/UiPainter.h"

namespace br {

void ConfettiBurst::Register(TypeBuilder<ConfettiBurst>& t) {
    t.Field("count", &ConfettiBurst::count);
    t.Field("colors", &ConfettiBurst::colors);
    t.Field("sprite", &ConfettiBurst::sprite);
    t.Field("pieceSize", &ConfettiBurst::pieceSize);
    t.Field("speed", &ConfettiBurst::speed);
    t.Field("angle", &ConfettiBurst::angle);
    t.Field("spread", &ConfettiBurst::spread);
    t.Field("gravity", &ConfettiBurst::gravity);
    t.Field("drag", &ConfettiBurst::drag);
    t.Field("lifetime", &ConfettiBurst::lifetime);
    t.Field("spin", &ConfettiBurst::spin);
    t.Field("playOnEnable", &ConfettiBurst::playOnEnable);
    t.Field("randomSeed", &ConfettiBurst::randomSeed);
    t.Method("Play", &ConfettiBurst::Play);
}

ConfettiBurst::ConfettiBurst() {
    raycastTarget = false;
}

void ConfettiBurst::OnEnable() {
    if (playOnEnable) Play();
}

// Its own generator, so a celebration never shifts the game's shared random stream.
float ConfettiBurst::Random01() {
    // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus. The upper 24
    // bits fit a float exactly, so the result is at least 0 and stays below 1.
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ConfettiBurst::Play() {
    // Later bursts carry on the sequence instead of seeding again, so they differ from the first.
    if (plays_++ == 0) rng_ = static_cast<uint32_t>(randomSeed) * 2654435761u + 1u;
    for (int i = 0; i < count; ++i) {
        float a = glm::radians(angle + spread * (Random01() * 2 - 1));
        float s = Between(speed);
        Piece p;
        p.position = {0, 0};
        // Sine for x and cosine for y measure the angle from straight up: 0 degrees gives (0, 1)
        // and 90 gives (1, 0).
        p.velocity = glm::vec2(std::sin(a), std::cos(a)) * s;
        p.size = pieceSize * (0.7f + 0.6f * Random01());
        p.rotation = 360 * Random01();
        p.spin = Between(spin);
        p.age = 0;
        // The floor of 0.05 s keeps Draw's division by lifetime away from zero when the range
        // holds zero or negative values.
        p.lifetime = std::max(0.05f, Between(lifetime));
        p.color = colors.empty() ? Color{1, 1, 1, 1}
                                 : colors[static_cast<size_t>(Random01() * colors.size()) % colors.size()];
        pieces_.push_back(p);
    }
}

void ConfettiBurst::Update() {
    float dt = time().deltaTime;
    if (pieces_.empty() || dt <= 0) return;
    // Clamped at 0 so that a long step cannot reverse the velocity: with drag 1.2 a step of 0.1 s
    // keeps 0.88 of it, and one of 1 s keeps nothing.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (Piece& p : pieces_) {
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        p.age += dt;
    }
    std::erase_if(pieces_, [](const Piece& p) { return p.age >= p.lifetime; });
}

void ConfettiBurst::Draw(UiPainter& painter, Color c) {
    TexturePtr tex = sprite ? sprite->texture : nullptr;
    glm::vec2 uv0 = sprite ? sprite->uvMin : glm::vec2(0), uv1 = sprite ? sprite->uvMax : glm::vec2(1);
    // Same corner order as a and b below; the bottom corners take uv1.y, so uvMin.y belongs to the
    // top edge.
    const glm::vec2 uvA[3] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    const glm::vec2 uvB[3] = {{uv0.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
    for (const Piece& p : pieces_) {
        // Stays at 1 until two thirds of the life, then falls evenly: at five sixths, 3 * (1 -
        // 5/6) gives 0.5.
        float fade = std::clamp(3 * (1 - p.age / p.lifetime), 0.0f, 1.0f);
        Color col{c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a * fade};
        float r = glm::radians(p.rotation);
        glm::vec2 ax = glm::vec2(std::cos(r), std::sin(r)) * (p.size.x * 0.5f);
        glm::vec2 ay = glm::vec2(-std::sin(r), std::cos(r)) * (p.size.y * 0.5f);
        // Corners bottom left, bottom right, top right, top left (local y up).
        glm::vec2 bl = p.position - ax - ay, br = p.position + ax - ay, tr = p.position + ax + ay,
                  tl = p.position - ax + ay;
        const glm::vec2 a[3] = {bl, br, tr};
        const glm::vec2 b[3] = {bl, tr, tl};
        painter.Triangle(a, uvA, col, tex);
        painter.Triangle(b, uvB, col, tex);
    }
}

} // namespace br

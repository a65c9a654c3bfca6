/*
 * Draws a sprite, or a plain coloured rectangle without one, as rectangles and triangles handed to
 * the painter. Draw picks the path by type: one quad, a grid of nine cells, or a part cut by
 * fillAmount, with radial fills passed on to DrawRadial. Positions have y growing upwards while v
 * grows downwards, so each path that cuts the sprite flips the vertical axis.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteCodec.h"
#include "platform/ui/UiPainter.h"

namespace br {

std::span<const char* const> EnumNames(ImageType*) {
    static const char* const names[] = {"Simple", "Sliced", "Filled"};
    return names;
}
std::span<const char* const> EnumNames(FillMethod*) {
    static const char* const names[] = {"Horizontal", "Vertical", "Radial360"};
    return names;
}

// fillAmount is bound through its setter, so values from data get the same clamping as those from
// code.
void Image::Register(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type) // "type" names the component in data
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Property<float>("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because clamp compares false against it and would return it unchanged.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->sizeDelta = sprite->size;
}

UiRect Image::Fitted(const UiRect& r) const {
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return r;
    // The smaller ratio makes both sides fit: a 100 x 50 sprite in a 200 x 200 rectangle gets k =
    // 2 and is drawn 200 x 100, with 50 free above and below.
    float k = std::min(r.size.x / sprite->size.x, r.size.y / sprite->size.y);
    glm::vec2 size = sprite->size * k;
    return {r.center() - size * 0.5f, size};
}

void Image::Draw(UiPainter& painter, Color c) {
    const UiRect& r = painter.layout().rect;
    TexturePtr tex = sprite ? sprite->texture : nullptr;
    glm::vec2 uv0 = sprite ? sprite->uvMin : glm::vec2(0), uv1 = sprite ? sprite->uvMax : glm::vec2(1);
    switch (type) {
    case ImageType::Simple:
        painter.Rect(Fitted(r), uv0, uv1, c, tex);
        break;
    case ImageType::Sliced:
        // Gets the whole rectangle, not the fitted one: slicing exists to fill any proportions.
        DrawSliced(painter, r, c);
        break;
    case ImageType::Filled:
        DrawFilled(painter, Fitted(r), c);
        break;
    }
}

void Image::DrawSliced(UiPainter& painter, const UiRect& r, Color c) const {
    if (!sprite || sprite->size.x <= 0 || sprite->size.y <= 0) {
        painter.Rect(r, {0, 0}, {1, 1}, c, sprite ? sprite->texture : nullptr);
        return;
    }
    // The floor keeps a multiplier of zero from dividing by zero.
    glm::vec4 b = sprite->border / std::max(1e-3f, pixelsPerUnitMultiplier); // l, b, r, t
    // A rectangle smaller than its borders shrinks them in proportion.
    float kx = b.x + b.z > r.size.x ? r.size.x / (b.x + b.z) : 1.0f;
    // With borders of 30 and 30 in a height of 40, ky is 2/3: each is drawn 20 high and the middle
    // row has no height.
    float ky = b.y + b.w > r.size.y ? r.size.y / (b.y + b.w) : 1.0f;
    float xs[4] = {r.min.x, r.min.x + b.x * kx, r.max().x - b.z * kx, r.max().x};
    float ys[4] = {r.min.y, r.min.y + b.y * ky, r.max().y - b.w * ky, r.max().y};
    glm::vec2 u0 = sprite->uvMin, u1 = sprite->uvMax, span = u1 - u0;
    // Border as a fraction of the sprite, taken from the unscaled border: the multiplier and the
    // shrinking change the drawn size, not which texels belong to a corner.
    glm::vec4 f = sprite->border / glm::vec4(sprite->size.x, sprite->size.y, sprite->size.x, sprite->size.y);
    float us[4] = {u0.x, u0.x + f.x * span.x, u1.x - f.z * span.x, u1.x};
    float vs[4] = {u1.y, u1.y - f.y * span.y, u0.y + f.w * span.y, u0.y}; // bottom to top
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            UiRect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // The first corner takes the smaller v, vs[j + 1], since vs falls as j rises.
            painter.Rect(cell, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c, sprite->texture);
        }
}

void Image::DrawFilled(UiPainter& painter, const UiRect& r, Color c) const {
    TexturePtr tex = sprite ? sprite->texture : nullptr;
    glm::vec2 u0 = sprite ? sprite->uvMin : glm::vec2(0), u1 = sprite ? sprite->uvMax : glm::vec2(1);
    float f = fillAmount_;
    if (f <= 0) return;
    // A full image is one quad whatever the method, so DrawRadial only sees amounts strictly
    // between 0 and 1.
    if (f >= 1) {
        painter.Rect(r, u0, u1, c, tex);
        return;
    }
    UiRect part = r;
    glm::vec2 p0 = u0, p1 = u1;
    if (fillMethod == FillMethod::Horizontal) {
        part.size.x *= f;
        // The sprite is cut by the same fraction as the rectangle, so it is cropped and not
        // squeezed. At 0.25 from the right, a 200 wide image shows its last 50 units with the last
        // quarter of u.
        float cut = (u1.x - u0.x) * f;
        if (fillOrigin == 1) {
            part.min.x = r.max().x - part.size.x;
            p0.x = u1.x - cut;
        } else {
            p1.x = u0.x + cut;
        }
    } else if (fillMethod == FillMethod::Vertical) {
        part.size.y *= f;
        float cut = (u1.y - u0.y) * f;
        if (fillOrigin == 1) { // from the top: v grows downwards
            part.min.y = r.max().y - part.size.y;
            p1.y = u0.y + cut;
        } else {
            // Filling from the bottom keeps the bottom of the picture, which is the high end of v.
            p0.y = u1.y - cut;
        }
    } else {
        DrawRadial(painter, r, c);
        return;
    }
    painter.Rect(part, p0, p1, c, tex);
}

// A fan from the centre to the rectangle's edge, through every corner inside the swept angle.
void Image::DrawRadial(UiPainter& painter, const UiRect& r, Color c) const {
    constexpr float kPi = 3.14159265358979f;
    glm::vec2 centre = r.center(), half = r.size * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    static const float kStart[4] = {180, 90, 0, 270}; // clock degrees of bottom, right, top, left
    // An origin outside 0..3 takes the nearest valid one, so the table is never read out of
    // bounds.
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360 * fillAmount_;
    float dir = fillClockwise ? 1.0f : -1.0f;
    auto edge = [&](float clockDeg) {
        float a = clockDeg * kPi / 180;
        glm::vec2 d(std::sin(a), std::cos(a)); // y up: 0 degrees points up, clockwise turns right
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
        return centre + d * t;
    };
    std::vector<float> angles{0};
    // The arguments are x then y, the reverse of the usual order, which gives clock angles from
    // the top: 45, 135, -135 and -45 for a square.
    float cornerClock[4] = {std::atan2(half.x, half.y), std::atan2(half.x, -half.y),
                            std::atan2(-half.x, -half.y), std::atan2(-half.x, half.y)};
    std::vector<float> offsets;
    for (float cc : cornerClock) {
        float deg = cc * 180 / kPi;
        // Turns the corner into degrees travelled from the start, in 0..360. fmod keeps the sign,
        // hence the added turn: corner -135 from start 180 clockwise is -315, which becomes 45.
        float off = std::fmod(std::fmod((deg - start) * dir, 360.0f) + 360.0f, 360.0f);
        // Corners exactly on the start or the end are skipped, as they would only add triangles
        // without area.
        if (off > 0 && off < sweep) offsets.push_back(off);
    }
    // The corners must come in sweep order, or the triangles would overlap.
    std::sort(offsets.begin(), offsets.end());
    angles.insert(angles.end(), offsets.begin(), offsets.end());
    // A square half filled clockwise from the bottom gets 0, 45, 135, 180: three triangles
    // covering the left half. Without the corner angles a triangle's outer edge would cut straight
    // across the corner.
    angles.push_back(sweep);

    TexturePtr tex = sprite ? sprite->texture : nullptr;
    glm::vec2 u0 = sprite ? sprite->uvMin : glm::vec2(0), u1 = sprite ? sprite->uvMax : glm::vec2(1);
    auto uvOf = [&](glm::vec2 p) {
        glm::vec2 t = (p - r.min) / r.size;
        // Maps a point by its place in the rectangle, with v flipped, so the sprite stays still
        // while the sweep uncovers it.
        return glm::vec2(u0.x + (u1.x - u0.x) * t.x, u1.y - (u1.y - u0.y) * t.y);
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        glm::vec2 pts[3] = {centre, edge(start + dir * angles[i]), edge(start + dir * angles[i + 1])};
        glm::vec2 uvs[3] = {uvOf(pts[0]), uvOf(pts[1]), uvOf(pts[2])};
        painter.Triangle(pts, uvs, c, tex);
    }
}

} // namespace br

/*
 * Turns a JSON recipe into sprite pixels on the CPU. ReadLayer reads a layer into a
 * signed-distance function, a bounding box, colours and blend settings; DrawRecipe then blends the
 * layers in order into a float buffer, converts it to bytes and fills the Sprite. Errors travel as
 * text, and DrawSpriteRecipe turns JSON exceptions into text as well. The sprite is written at the
 * very end, so a failed recipe leaves it untouched.
 */
#include "platform/ui/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/TypeRegistry.h"

namespace br {
namespace {

constexpr float kPi = 3.14159265358979f;

// Fills out[i] with the signed distance (pixels, negative inside) at the centre of pixel
// (x0 + i, y), for i below n: one call per row of a layer, not per pixel.
using RowDistance = std::function<void(int x0, int y, int n, float* out)>;

// Wraps a per-point distance in a row loop. The function is held by value because it outlives the
// locals of ReadLayer that it was built from. Samples lie at pixel centres, so pixel 0 is tested
// at 0.5.
template <class F> RowDistance Rows(F distance) {
    return [distance](int x0, int y, int n, float* out) {
        float py = static_cast<float>(y) + 0.5f;
        for (int i = 0; i < n; ++i)
            out[i] = distance(glm::vec2(static_cast<float>(x0 + i) + 0.5f, py));
    };
}

// The box must not be too small, because pixels beyond it and its soft margin are never visited.
// The gradient ends are separate and do not limit what is drawn.
struct Layer {
    RowDistance distance;
    glm::vec2 lo{0, 0}, hi{0, 0};      // a box holding every point inside the shape
    glm::vec2 top{0, 0}, bottom{0, 0}; // vertical extent for gradients
    Color topColor, bottomColor;
    float soft = 1;
    float opacity = 1;
    bool erase = false;
};

// Holds references to the layer's JSON and the caller's error text, so it must not outlive them.
// After a bad vector, reading goes on with zeros, and ReadLayer tests the error text at its end.
struct Reader {
    const nlohmann::json& j;
    std::string& error;
    std::string where;

    bool Has(const char* key) const { return j.contains(key); }
    float Num(const char* key, float def) {
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
        return j.value(key, def);
    }
    glm::vec2 Vec(const nlohmann::json& v, const char* key) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Fail(std::string("\"") + key + "\" must be [x, y]");
            return {0, 0};
        }
        return {v[0].get<float>(), v[1].get<float>()};
    }
    glm::vec2 Vec(const char* key) {
        if (!j.contains(key)) {
            Fail(std::string("needs \"") + key + "\"");
            return {0, 0};
        }
        return Vec(j[key], key);
    }
    Color Col(const nlohmann::json& v) {
        Color c;
        // The colour codec takes a resolver, but a colour here has no objects to refer to, so this
        // one refuses every name.
        struct NoRefs : RefResolver {
            GameObject* ResolveObject(const std::string&, std::string& e) override {
                e = "no references here";
                return nullptr;
            }
        } none;
        std::string err = FieldCodec<Color>::Set(c, v, none);
        if (!err.empty()) Fail(err);
        return c;
    }
    void Fail(const std::string& what) {
        // The first fault wins, since later ones may follow from it; the text reads like "layer 0:
        // needs a "shape"".
        if (error.empty()) error = where + what;
    }
};

// Exact signed distance to a simple polygon (even-odd inside test).
float PolygonDistance(const std::vector<glm::vec2>& v, glm::vec2 p) {
    // Distances stay squared until the return, so one square root serves all edges. The list must
    // not be empty, as v[0] is read at once.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        // b runs from the nearest point of this edge to p; the clamp keeps that point between the
        // two corners.
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // An edge crossed by the horizontal ray from p flips the sign, so an odd number of
        // crossings ends negative, which means inside. Testing >= at one end and < at the other
        // counts a corner shared by two edges once.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    // h is the place of the nearest point, 0 at a and 1 at b. Equal ends would divide by zero, so
    // h stays 0 and the line becomes a dot.
    float h = glm::dot(ba, ba) > 0 ? std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Angles in data: degrees, 0 pointing up, growing clockwise (as on a clock face).
glm::vec2 Polar(glm::vec2 c, float r, float degrees) {
    float a = degrees * kPi / 180;
    // Rows grow downwards, so up is minus y: 0 degrees gives (c.x, c.y - r) and 90 degrees gives
    // (c.x + r, c.y).
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

// Fills one Layer and returns whether the error text is still empty. Missing shape data returns at
// once, while other faults are noted and caught by the last line, so a layer may be used only
// after true.
bool ReadLayer(const nlohmann::json& j, size_t index, Layer& layer, std::string& error) {
    Reader r{j, error, "layer " + std::to_string(index) + ": "};
    if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string()) {
        r.Fail("needs a \"shape\"");
        return false;
    }
    std::string shape = j["shape"];
    if (shape == "rect") {
        if (!j.contains("rect") || !j["rect"].is_array() || j["rect"].size() != 4) {
            r.Fail("\"rect\" must be [x, y, width, height]");
            return false;
        }
        glm::vec2 pos(j["rect"][0].get<float>(), j["rect"][1].get<float>());
        glm::vec2 half(j["rect"][2].get<float>() * 0.5f, j["rect"][3].get<float>() * 0.5f);
        glm::vec2 c = pos + half;
        // A radius above half the shorter side is cut to it: a 40 by 20 rectangle with radius 50
        // gets 10 and has fully round ends.
        float radius = std::min(r.Num("radius", 0), std::min(half.x, half.y));
        float rot = r.Num("rotation", 0) * kPi / 180;
        float cs = std::cos(rot), sn = std::sin(rot);
        layer.distance = Rows([=](glm::vec2 p) {
            glm::vec2 d = p - c;
            // Turns the point back into the rectangle's own axes, so the rest works as if it were
            // upright. With y down, a positive rotation turns the shape clockwise.
            d = {d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
            // q is the offset from a box shrunk by the radius: outside it the positive part's
            // length counts, inside it the larger component. With half size 20 by 10, radius 4 and
            // d (23, 0), q is (7, -6) and the result 7 - 4 = 3 pixels outside.
            glm::vec2 q = glm::abs(d) - half + radius;
            return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        });
        // Half extents of the upright box around the rotated rectangle; at 90 degrees width and
        // height trade places.
        glm::vec2 box(std::abs(cs) * half.x + std::abs(sn) * half.y,
                      std::abs(sn) * half.x + std::abs(cs) * half.y);
        layer.lo = c - box;
        layer.hi = c + box;
        // When rotated, the half diagonal is used, which covers the shape's height at every angle.
        float ext = rot == 0 ? half.y : glm::length(half);
        layer.top = {c.x, c.y - ext};
        layer.bottom = {c.x, c.y + ext};
    } else if (shape == "circle" || shape == "ring" || shape == "arc") {
        glm::vec2 c = r.Vec("center");
        float radius = r.Num("radius", 0);
        float width = r.Num("width", 0);
        if (shape == "circle") {
            layer.distance = Rows([=](glm::vec2 p) { return glm::length(p - c) - radius; });
        } else if (shape == "ring") {
            // Distance from the centre line less half the width: radius 20 and width 6 cover radii
            // 17 to 23.
            layer.distance =
                Rows([=](glm::vec2 p) { return std::abs(glm::length(p - c) - radius) - width * 0.5f; });
        } else {
            float from = r.Num("from", 0), to = r.Num("to", 360);
            // The double fmod handles negative sweeps: from 300 to 60 is -240, which becomes 120.
            // A full turn also comes out as 0, so unequal ends with span 0 are set to 360, while
            // equal ends stay a dot.
            float span = std::fmod(std::fmod(to - from, 360.0f) + 360.0f, 360.0f);
            if (span == 0 && to != from) span = 360;
            glm::vec2 e0 = Polar(c, radius, from), e1 = Polar(c, radius, to);
            layer.distance = Rows([=](glm::vec2 p) {
                glm::vec2 d = p - c;
                // The inverse of Polar: clockwise degrees from straight up. rel then counts from
                // the arc's start, so the arc may pass through 0 degrees.
                float a = std::atan2(d.x, -d.y) * 180 / kPi;
                float rel = std::fmod(std::fmod(a - from, 360.0f) + 360.0f, 360.0f);
                if (rel <= span) return std::abs(glm::length(d) - radius) - width * 0.5f;
                return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f; // round caps
            });
        }
        float ext = radius + width * 0.5f;
        // Absolute values keep lo from passing hi when a number is negative.
        float reach = shape == "circle" ? std::abs(radius) : std::abs(radius) + std::abs(width) * 0.5f;
        layer.lo = c - reach;
        layer.hi = c + reach;
        layer.top = {c.x, c.y - ext};
        layer.bottom = {c.x, c.y + ext};
    } else if (shape == "line") {
        glm::vec2 a = r.Vec("from"), b = r.Vec("to");
        float width = r.Num("width", 1);
        layer.distance = Rows([=](glm::vec2 p) { return SegmentDistance(p, a, b) - width * 0.5f; });
        layer.lo = glm::min(a, b) - std::abs(width) * 0.5f;
        layer.hi = glm::max(a, b) + std::abs(width) * 0.5f;
        // The gradient uses just the y of these points, so x can be 0.
        layer.top = {0, std::min(a.y, b.y) - width * 0.5f};
        layer.bottom = {0, std::max(a.y, b.y) + width * 0.5f};
    } else if (shape == "polygon" || shape == "star") {
        std::vector<glm::vec2> pts;
        if (shape == "polygon") {
            if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3) {
                r.Fail("\"points\" must list at least 3 [x, y]");
                return false;
            }
            for (auto& p : j["points"])
                pts.push_back(r.Vec(p, "points"));
        } else {
            glm::vec2 c = r.Vec("center");
            float outer = r.Num("outer", 10), inner = r.Num("inner", 5), rot = r.Num("rotation", 0);
            int n = static_cast<int>(r.Num("points", 5));
            if (n < 2) r.Fail("\"points\" must be 2 or more");
            // Outer and inner corners alternate, 180 / n degrees apart: 5 points give 10 corners
            // at 0, 36, 72 degrees and on. The count is held at 2 or more because this still runs
            // after the fault noted above.
            for (int i = 0; i < 2 * std::max(n, 2); ++i)
                pts.push_back(
                    Polar(c, i % 2 ? inner : outer, rot + 180.0f * static_cast<float>(i) / std::max(n, 2)));
        }
        // Subtracting the radius from the distance grows the polygon outwards with rounded
        // corners, so the box below must grow as well; a negative radius shrinks the shape and
        // leaves the box alone.
        float round = r.Num("radius", 0);
        layer.distance = Rows([pts, round](glm::vec2 p) { return PolygonDistance(pts, p) - round; });
        float lo = pts[0].y, hi = pts[0].y;
        layer.lo = layer.hi = pts[0];
        for (auto& p : pts) {
            lo = std::min(lo, p.y), hi = std::max(hi, p.y);
            layer.lo = glm::min(layer.lo, p);
            layer.hi = glm::max(layer.hi, p);
        }
        layer.lo -= std::max(round, 0.0f);
        layer.hi += std::max(round, 0.0f);
        // The gradient runs between the highest and lowest corners without the radius; the rounded
        // rim beyond them takes the end colours.
        layer.top = {0, lo};
        layer.bottom = {0, hi};
    } else {
        r.Fail("unknown shape \"" + shape + "\"");
        return false;
    }
    // A gradient wins when both keys are given; with neither, the default colours stay.
    if (j.contains("gradient")) {
        if (!j["gradient"].is_array() || j["gradient"].size() != 2)
            r.Fail("\"gradient\" must be [top, bottom]");
        else
            layer.topColor = r.Col(j["gradient"][0]), layer.bottomColor = r.Col(j["gradient"][1]);
    } else if (j.contains("color")) {
        layer.topColor = layer.bottomColor = r.Col(j["color"]);
    }
    // The softness is a divisor when drawing, and 1 pixel gives the plain anti-aliased edge.
    layer.soft = std::max(1.0f, r.Num("soft", 1));
    layer.opacity = std::clamp(r.Num("opacity", 1), 0.0f, 1.0f);
    std::string mode = j.value("mode", std::string("over"));
    if (mode != "over" && mode != "erase") r.Fail("\"mode\" must be \"over\" or \"erase\"");
    layer.erase = mode == "erase";
    return error.empty();
}

std::string DrawRecipe(const std::string& name, const nlohmann::json& recipe, Sprite& out) {
    std::string error;
    if (!recipe.is_object() || !recipe.contains("size") || !recipe["size"].is_array() ||
        recipe["size"].size() != 2)
        return "needs \"size\": [width, height] in pixels";
    int w = recipe["size"][0].get<int>(), h = recipe["size"][1].get<int>();
    // Checked before the pixel buffer is allocated: 2048 by 2048 already takes 64 MiB as four
    // floats per pixel.
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return "\"size\" must be 1..2048 pixels each way";
    if (!recipe.contains("layers") || !recipe["layers"].is_array()) return "needs \"layers\"";
    std::vector<Layer> layers;
    for (size_t i = 0; i < recipe["layers"].size(); ++i) {
        Layer l;
        if (!ReadLayer(recipe["layers"][i], i, l, error)) return error;
        layers.push_back(std::move(l));
    }
    float ppu = recipe.value("pixelsPerUnit", 1.0f);
    if (ppu <= 0) return "\"pixelsPerUnit\" must be above 0";
    glm::vec4 border(0);
    if (recipe.contains("border")) {
        const auto& b = recipe["border"];
        if (b.is_number())
            border = glm::vec4(b.get<float>());
        else if (b.is_array() && b.size() == 4)
            border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        else
            return "\"border\" must be a number or [left, bottom, right, top]";
    }

    // Straight alpha; fully clear pixels keep the first layer's colour so filtering shows no dark fringe.
    // Layer by layer over the rows of each layer's box only: outside it a layer covers nothing.
    Color base = layers.empty() ? Color{} : layers[0].topColor;
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<float> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        rgba[i * 4] = base.r;
        rgba[i * 4 + 1] = base.g;
        rgba[i * 4 + 2] = base.b;
        rgba[i * 4 + 3] = 0;
    }
    std::vector<float> distance(static_cast<size_t>(w));
    for (const Layer& l : layers) {
        // Cover is above zero only closer than half the softness; a margin for rounding.
        float reach = l.soft * 0.5f + 2;
        // Clamping comes before the cast because a float outside the range of int must not be
        // converted. A box wholly off one side gives an empty range.
        auto clampTo = [](float v, int n) {
            return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(n)));
        };
        int x0 = clampTo(std::floor(l.lo.x - reach), w), x1 = clampTo(std::ceil(l.hi.x + reach), w);
        int y0 = clampTo(std::floor(l.lo.y - reach), h), y1 = clampTo(std::ceil(l.hi.y + reach), h);
        float span = l.bottom.y - l.top.y;
        for (int y = y0; y < y1; ++y) {
            l.distance(x0, y, x1 - x0, distance.data());
            float py = static_cast<float>(y) + 0.5f;
            // The gradient depends on the row alone, so one colour serves the whole row. A shape
            // without height takes the top colour instead of dividing by zero.
            float t = span > 0 ? std::clamp((py - l.top.y) / span, 0.0f, 1.0f) : 0.0f;
            Color c = Color::Lerp(l.topColor, l.bottomColor, t);
            float* px =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4];
            for (int x = x0; x < x1; ++x, px += 4) {
                // The edge itself is half covered and the fade is soft pixels wide: with soft 4,
                // distances -2, 0 and 2 give 1, 0.5 and 0 before opacity.
                float cover =
                    std::clamp(0.5f - distance[static_cast<size_t>(x - x0)] / l.soft, 0.0f, 1.0f) * l.opacity;
                if (cover <= 0) continue;
                float& a = px[3];
                if (l.erase) {
                    // Erasing scales alpha and leaves the colour in place; the erasing layer's own
                    // colour plays no part here.
                    a *= 1 - cover;
                    continue;
                }
                // Source-over with straight alpha: colours are weighted by alpha, then divided by
                // the resulting alpha. Opaque white at half cover over opaque black has sa 0.5 and
                // oa 1, which gives grey 0.5.
                float sa = cover * c.a;
                float oa = sa + a * (1 - sa);
                // Zero when a fully transparent colour lands on a clear pixel; the pixel then
                // keeps its colour.
                if (oa > 0) {
                    px[0] = (c.r * sa + px[0] * a * (1 - sa)) / oa;
                    px[1] = (c.g * sa + px[1] * a * (1 - sa)) / oa;
                    px[2] = (c.b * sa + px[2] * a * (1 - sa)) / oa;
                }
                a = oa;
            }
        }
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->repeat = false;
    tex->rgba.resize(count * 4);
    for (size_t i = 0; i < count * 4; ++i)
        tex->rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255));
    // A white shape (most sprites: the image colour tints them) keeps only its coverage, a quarter
    // of the memory, and samples the same: white with that alpha.
    bool white = true;
    // Clear pixels count too, and they hold the first layer's colour, so a coloured first layer
    // can keep all four channels even if it is later covered.
    for (size_t i = 0; i < count && white; ++i)
        white = tex->rgba[i * 4] == 255 && tex->rgba[i * 4 + 1] == 255 && tex->rgba[i * 4 + 2] == 255;
    if (white) {
        // Packing in place works front to back because the byte read, i * 4 + 3, is ahead of the
        // byte written, i.
        for (size_t i = 0; i < count; ++i)
            tex->rgba[i] = tex->rgba[i * 4 + 3];
        tex->rgba.resize(count);
        tex->rgba.shrink_to_fit();
        tex->alphaOnly = true;
    }
    out.name = name;
    out.texture = tex;
    // Pixels become canvas units: 200 pixels at 2 per unit make 100. The border is divided by the
    // same number to stay in proportion.
    out.size = glm::vec2(w, h) / ppu;
    out.border = border / ppu;
    return {};
}

} // namespace

std::string DrawSpriteRecipe(const std::string& name, const nlohmann::json& recipe, Sprite& out) {
    // Several values, such as the size and the numbers of a rect, are converted without a type
    // check of their own; a wrong type throws and becomes an error text here.
    try {
        return DrawRecipe(name, recipe, out);
    } catch (const nlohmann::json::exception& e) {
        return std::string("a value has the wrong type (") + e.what() + ")";
    }
}

} // namespace br

/*
 * Paints square RGBA textures from a JSON description that names a pattern and its options.
 * PaintPattern finds the name in a table of painters; the chosen painter reads its keys through
 * Params and returns a function giving the colour at a point u, v, which PaintPattern then calls
 * once per texel. Faults in the values gather in the one Params object, so painting starts only
 * when the keys have been read without a fault. Variation comes from a fixed integer hash, so the
 * same description gives the same picture each time.
 */
#include "platform/render/TexturePatterns.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/DataReading.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace br {

namespace {

// Reads the optional keys of a pattern, collecting the first fault.
struct Params {
    // Held by reference, so the description must outlive this object; the texel functions hold
    // copies of what was read and do not need it.
    const nlohmann::json& j;
    std::string error;

    // A wrong type records a fault and still returns the fallback, so a painter can read all its
    // keys without checking after each one.
    float Number(const char* key, float fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number()) Fail(std::string(key) + ": expected a number");
        return it->is_number() ? it->get<float>() : fallback;
    }
    bool Flag(const char* key, bool fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_boolean()) Fail(std::string(key) + ": expected true or false");
        return it->is_boolean() ? it->get<bool>() : fallback;
    }
    // An index past the end of the list is no fault: with one colour given, colour 0 comes from
    // the list and colour 1 keeps the pattern's default.
    Color ColorAt(size_t i, Color fallback) {
        auto it = j.find("colors");
        if (it == j.end()) return fallback;
        if (!it->is_array()) {
            Fail("colors: expected a list of colours");
            return fallback;
        }
        if (i >= it->size()) return fallback;
        Color c = fallback;
        std::string err = ReadValue(c, (*it)[i]);
        if (!err.empty()) Fail("colors/" + std::to_string(i) + ": " + err);
        return c;
    }
    void Fail(std::string e) {
        if (error.empty()) error = std::move(e);
    }
};

// Unsigned arithmetic wraps on overflow, which the multiplications rely on. The shifts fold high
// bits into the low ones, and Hash01 keeps only the low 24.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// A float holds 24 bits exactly, and the divisor is the largest 24-bit value, so the result runs
// from 0 to 1 with both ends possible.
float Hash01(uint32_t x, uint32_t y, uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Smooth value noise that tiles with period `cells`.
float ValueNoise(float x, float y, int cells, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto corner = [&](int cx, int cy) {
        // Adding `cells` brings a negative remainder back into range: with 8 cells, 8 becomes 0
        // and -1 becomes 7, so opposite edges share their corner values.
        auto wrap = [&](int v) { return static_cast<uint32_t>(((v % cells) + cells) % cells); };
        return Hash01(wrap(cx), wrap(cy), seed);
    };
    // These weights have zero slope at both ends, so no crease shows where cells meet; a fraction
    // of 0.25 becomes 0.0625 * 2.5 = 0.156.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * sx;
    float b = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A pattern reads its keys and colours once and gives the colour of each texel centre.
using Texel = std::function<Color(float u, float v)>;
using Painter = std::function<Texel(Params&)>;

// Built on the first call and then kept. The outer function runs once per texture and can record
// faults; the inner one runs for each texel and has no way to report any, so checks belong in the
// outer one.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> painters = {
        {"solid",
         [](Params& p) -> Texel {
             Color c = p.ColorAt(0, {1, 1, 1, 1});
             return [c](float, float) { return c; };
         }},
        {"checker",
         [](Params& p) -> Texel {
             float n = p.Number("cells", 8);
             Color even = p.ColorAt(0, {1, 1, 1, 1}), odd = p.ColorAt(1, {0.8f, 0.8f, 0.8f, 1});
             return [=](float u, float v) {
                 // With 8 cells, u = 0.3 and v = 0.2 give 2 + 1 = 3, an odd sum, so the second
                 // colour.
                 int k = static_cast<int>(std::floor(u * n) + std::floor(v * n));
                 return k & 1 ? odd : even;
             };
         }},
        {"stripes",
         [](Params& p) -> Texel {
             float n = p.Number("count", 8);
             bool vertical = p.Flag("vertical", false);
             Color even = p.ColorAt(0, {1, 1, 1, 1}), odd = p.ColorAt(1, {0.8f, 0.8f, 0.8f, 1});
             return [=](float u, float v) {
                 // The count covers both colours: 8 gives four stripes of each.
                 int k = static_cast<int>(std::floor((vertical ? u : v) * n));
                 return k & 1 ? odd : even;
             };
         }},
        {"bricks",
         [](Params& p) -> Texel {
             float rows = p.Number("rows", 8), cols = p.Number("columns", 4),
                   mortar = p.Number("mortar", 0.08f);
             float variation = p.Number("variation", 0.08f);
             Color brick = p.ColorAt(0, {0.7f, 0.38f, 0.3f, 1}),
                   joint = p.ColorAt(1, {0.9f, 0.88f, 0.84f, 1});
             return [=](float u, float v) {
                 float y = v * rows;
                 int row = static_cast<int>(std::floor(y));
                 float x = u * cols + (row & 1 ? 0.5f : 0.0f);
                 int col = static_cast<int>(std::floor(x));
                 float fx = x - std::floor(x), fy = y - std::floor(y);
                 float mx = mortar * rows / cols;
                 if (fy < mortar || fx < mx) return joint;
                 // The column wraps so that a brick cut by the texture's edge has one shade: with
                 // 4 columns, u = 0.95 in a shifted row gives x = 4.3 and column 4, which becomes
                 // 0, the column at the left edge. A variation of 0.08 keeps k between 0.92 and
                 // 1.08.
                 float k = 1 - variation +
                           2 * variation *
                               Hash01(static_cast<uint32_t>(col % static_cast<int>(cols)),
                                      static_cast<uint32_t>(row), 7);
                 return Shade(brick, k);
             };
         }},
        {"planks",
         [](Params& p) -> Texel {
             float n = p.Number("count", 4), seam = p.Number("seam", 0.06f),
                   variation = p.Number("variation", 0.1f);
             Color wood = p.ColorAt(0, {0.72f, 0.5f, 0.32f, 1}), gap = p.ColorAt(1, {0.35f, 0.22f, 0.14f, 1});
             return [=](float u, float v) {
                 float x = u * n;
                 int plank = static_cast<int>(std::floor(x));
                 float fx = x - std::floor(x);
                 if (fx < seam) return gap;
                 // Nine whole waves fit along v, so the grain meets itself where the texture
                 // repeats. The hash shifts the wave for each plank, and the factor stays between
                 // 0.88 and 1.
                 float grain =
                     0.94f +
                     0.06f * std::sin((v * 9 + Hash01(static_cast<uint32_t>(plank), 0, 3) * 6) * 6.2832f);
                 float k =
                     (1 - variation + 2 * variation * Hash01(static_cast<uint32_t>(plank), 1, 5)) * grain;
                 return Shade(wood, k);
             };
         }},
        {"noise",
         [](Params& p) -> Texel {
             // At least one cell, because ValueNoise takes remainders by this number.
             int cells = std::max(1, static_cast<int>(p.Number("scale", 8)));
             auto seed = static_cast<uint32_t>(p.Number("seed", 1));
             Color from = p.ColorAt(0, {1, 1, 1, 1}), to = p.ColorAt(1, {0.8f, 0.8f, 0.8f, 1});
             return [=](float u, float v) {
                 float n = 0, amp = 0.55f, total = 0;
                 for (int o = 0; o < 3; ++o) {
                     int c = cells << o;
                     // Each octave passes its own cell count as the period (8, 16, 32 for a scale
                     // of 8), so the sum tiles as well.
                     n += amp * ValueNoise(u * static_cast<float>(c), v * static_cast<float>(c), c,
                                           seed + static_cast<uint32_t>(o));
                     total += amp;
                     amp *= 0.5f;
                 }
                 // The weights 0.55, 0.275 and 0.1375 add up to 0.9625; dividing by that total
                 // brings the sum back to 0..1.
                 return Color::Lerp(from, to, n / total);
             };
         }},
        {"grid",
         [](Params& p) -> Texel {
             float n = p.Number("cells", 8), line = p.Number("line", 0.06f);
             Color cell = p.ColorAt(0, {1, 1, 1, 1}), rule = p.ColorAt(1, {0.8f, 0.8f, 0.8f, 1});
             return [=](float u, float v) {
                 // The fractions start at each cell's left and top edge, so the rule is drawn on
                 // those two sides only.
                 float fx = u * n - std::floor(u * n), fy = v * n - std::floor(v * n);
                 return fx < line || fy < line ? rule : cell;
             };
         }},
        {"gradient",
         [](Params& p) -> Texel {
             Color top = p.ColorAt(0, {1, 1, 1, 1}), bottom = p.ColorAt(1, {0, 0, 0, 1});
             return [=](float, float v) { return Color::Lerp(top, bottom, v); };
         }},
        {"circle",
         [](Params& p) -> Texel {
             // The lower limit keeps the division by softness below finite.
             float softness = std::clamp(p.Number("softness", 0.5f), 0.01f, 1.0f);
             Color colour = p.ColorAt(0, {1, 1, 1, 1});
             return [=](float u, float v) {
                 // The distance is 0 at the centre and 1 at the middle of each side. With softness
                 // 0.5 the disc is at full strength up to 0.5 and fades out at 1; the corners, at
                 // about 1.41, are fully transparent.
                 float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
                 float a = std::clamp((1 - d) / softness, 0.0f, 1.0f);
                 Color c = colour;
                 c.a *= a * a * (3 - 2 * a);
                 return c;
             };
         }},
    };
    return painters;
}

} // namespace

TexturePtr PaintPattern(const nlohmann::json& desc, std::string& error) {
    if (!desc.is_object() || !desc.contains("pattern") || !desc["pattern"].is_string()) {
        // This list is written by hand: a pattern added to Painters() needs its name here too.
        error = "a texture pattern needs \"pattern\": one of solid, checker, stripes, bricks, planks, noise, "
                "grid, gradient, circle";
        return nullptr;
    }
    auto it = Painters().find(desc["pattern"].get<std::string>());
    if (it == Painters().end()) {
        error = "unknown texture pattern \"" + desc["pattern"].get<std::string>() + "\"";
        return nullptr;
    }
    Params p{desc, {}};
    int size = static_cast<int>(p.Number("size", it->first == "solid" ? 4 : 128));
    if (size < 1 || size > 2048) p.Fail("size: expected 1 to 2048");
    auto t = std::make_shared<Texture>();
    // Clamped even after a fault, so a bad size cannot ask for a huge or negative allocation
    // before the error is returned.
    t->width = t->height = std::clamp(size, 1, 2048);
    t->rgba.resize(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4);
    t->smooth = p.Flag("smooth", true);
    t->repeat = it->first != "circle";
    // Must come before the error test in the loop, since this call reads the pattern's own keys
    // and may record a fault.
    Texel texel = it->second(p);
    for (int y = 0; y < t->height && p.error.empty(); ++y)
        for (int x = 0; x < t->width; ++x) {
            // The half texel samples centres: at width 4, u takes 0.125, 0.375, 0.625 and 0.875,
            // never 0 or 1.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(t->width);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t->height);
            Color c = texel(u, v);
            uint8_t* px =
                &t->rgba[(static_cast<size_t>(y) * static_cast<size_t>(t->width) + static_cast<size_t>(x)) *
                         4];
            StoreColor(px, c);
        }
    if (!p.error.empty()) {
        error = p.error;
        return nullptr;
    }
    t->source = desc.dump();
    return t;
}

} // namespace br

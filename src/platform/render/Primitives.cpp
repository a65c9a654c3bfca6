/*
 * Builds the triangles of a described shape and appends them to a mesh as unindexed vertices.
 * AppendShape picks a builder by kind; the builders fill a TriList in the shape's own space, where
 * Add settles the winding. AppendShape then rotates, moves and optionally mirrors each triangle,
 * projects its texture coordinates and grows the mesh bounds. Cylinders, cones, spheres and
 * capsules share one lathe and differ in their ring profiles.
 */
#include "platform/render/Primitives.h"
#include "platform/render/ColorSpace.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace br {

namespace {

struct Tri {
    glm::vec3 p[3];
};

// Collects triangles of a shape in its own space, each turned to face away from a point inside
// the solid, so the builders below need not care about winding.
class TriList {
public:
    std::vector<Tri> tris;

    void Add(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-14f) return; // degenerate (a pole or a zero-size shape)
        // A normal pointing towards `inside` means reversed winding, and swapping two corners
        // flips it. The point must therefore lie strictly behind the face's plane.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
        tris.push_back({{a, b, c}});
    }
    // Corners must run around the edge, since the split is along a-c. If two neighbours coincide,
    // one half is dropped and the other remains.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
        Add(a, b, c, inside);
        Add(a, c, d, inside);
    }
};

void BuildBox(TriList& out, glm::vec3 h, glm::vec2 taper) {
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of the index choose the corner: 1 for +X, 2 for the top, 4 for +Z. So c[6] is
        // left, top, front.
        bool top = i & 2;
        float sx = top ? taper.x : 1, sz = top ? taper.y : 1;
        c[i] = {(i & 1 ? h.x : -h.x) * sx, top ? h.y : -h.y, (i & 4 ? h.z : -h.z) * sz};
    }
    glm::vec3 o(0);
    out.AddQuad(c[0], c[1], c[5], c[4], o); // bottom
    out.AddQuad(c[2], c[3], c[7], c[6], o); // top
    out.AddQuad(c[0], c[1], c[3], c[2], o); // back
    out.AddQuad(c[4], c[5], c[7], c[6], o); // front
    out.AddQuad(c[0], c[4], c[6], c[2], o); // left
    out.AddQuad(c[1], c[5], c[7], c[3], o); // right
}

// A ramp: full height at the back (-Z), down to nothing at the front (+Z).
void BuildWedge(TriList& out, glm::vec3 h) {
    // The centroid of the triangular cross-section. The origin would not do, because it lies on
    // the sloping face and gives no side to turn away from.
    glm::vec3 in(0, -h.y / 3, -h.z / 3);
    glm::vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
    glm::vec3 t0(-h.x, h.y, -h.z), t1(h.x, h.y, -h.z);
    out.AddQuad(b0, b1, b2, b3, in);
    out.AddQuad(b0, b1, t1, t0, in);
    out.AddQuad(t0, t1, b2, b3, in);
    out.Add(b0, b3, t0, in);
    out.Add(b1, b2, t1, in);
}

// A solid of revolution about Y from a profile of rings (height, radius scale on X and Z);
// a ring of radius 0 is a pole.
struct Ring {
    float y;
    glm::vec2 scale;
};
void BuildLathe(TriList& out, const std::vector<Ring>& profile, glm::vec2 radius, int segments) {
    float step = glm::two_pi<float>() / static_cast<float>(segments);
    auto at = [&](const Ring& r, int i) {
        // The half step turns flat sides towards the axes: with 4 segments the corners sit at 45,
        // 135, 225 and 315 degrees.
        float a = step * (static_cast<float>(i) + 0.5f);
        return glm::vec3(std::cos(a) * radius.x * r.scale.x, r.y, std::sin(a) * radius.y * r.scale.y);
    };
    glm::vec3 inside(0, (profile.front().y + profile.back().y) * 0.5f, 0);
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int i = 0; i < segments; ++i)
            out.AddQuad(at(profile[k], i), at(profile[k], i + 1), at(profile[k + 1], i + 1),
                        at(profile[k + 1], i), inside);
}

// `rings` bands per hemisphere; capsuleHalf is the distance of each hemisphere's centre from the middle.
std::vector<Ring> SphereProfile(int rings, float capsuleHalf, float radiusY) {
    std::vector<Ring> p;
    for (int k = 0; k <= rings; ++k) {
        float a = -glm::half_pi<float>() +
                  glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
        float s = std::cos(a);
        p.push_back({-capsuleHalf + std::sin(a) * radiusY, {s, s}});
    }
    // A sphere's halves share the equator ring, so the second copy is skipped. A capsule keeps
    // both, and the band between them is its straight side.
    for (int k = capsuleHalf > 0 ? 0 : 1; k <= rings; ++k) {
        float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
        float s = std::cos(a);
        p.push_back({capsuleHalf + std::sin(a) * radiusY, {s, s}});
    }
    return p;
}

void BuildTorus(TriList& out, float major, float minor, int segments) {
    int minorSegments = std::max(3, segments / 2);
    auto at = [&](int i, int k) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float b = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / static_cast<float>(minorSegments);
        float r = major + minor * std::cos(b);
        return glm::vec3(std::cos(a) * r, minor * std::sin(b), std::sin(a) * r);
    };
    for (int i = 0; i < segments; ++i)
        for (int k = 0; k < minorSegments; ++k) {
            glm::vec3 a = at(i, k), b = at(i + 1, k), c = at(i + 1, k + 1), d = at(i, k + 1);
            glm::vec3 mid = (a + b + c + d) * 0.25f;
            glm::vec2 flat(mid.x, mid.z);
            float len = glm::length(flat);
            // The middle of a torus is outside the solid, so each quad uses the nearest point on
            // the tube's centre circle. The fallback avoids dividing by zero on the axis.
            glm::vec2 onRing = len > 0 ? flat / len * major : glm::vec2(major, 0);
            out.AddQuad(a, b, c, d, glm::vec3(onRing.x, 0, onRing.y));
        }
}

// Texture coordinates in metres, projected along the face's main axis.
glm::vec2 FaceUv(const glm::vec3& p, const glm::vec3& n) {
    glm::vec3 a = glm::abs(n);
    // Only the sizes of the components are compared, so the normal need not be unit length. Ties
    // go to Y, then X.
    if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
    if (a.x >= a.z) return {p.z, p.y};
    return {p.x, p.y};
}

} // namespace

void AppendShape(Mesh& mesh, const ShapeDesc& s, Color color, uint8_t bone, bool mirrorX) {
    TriList list;
    glm::vec3 h = s.size * 0.5f;
    int n = s.segments;
    switch (s.kind) {
    case ShapeKind::Box:
        BuildBox(list, h, s.taper);
        break;
    case ShapeKind::Wedge:
        BuildWedge(list, h);
        break;
    case ShapeKind::Plane:
        // The inside point is below, so the single face looks up (+Y).
        list.AddQuad({-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}, {0, -1, 0});
        break;
    case ShapeKind::Cylinder:
    case ShapeKind::Cone: {
        glm::vec2 top = s.kind == ShapeKind::Cone ? glm::vec2(0) : s.taper;
        // Two rings at one height form a flat cap. For a cone the top ring is already a point, so
        // its cap collapses and Add drops it.
        BuildLathe(list, {{-h.y, {0, 0}}, {-h.y, {1, 1}}, {h.y, top}, {h.y, {0, 0}}}, {h.x, h.z}, n);
        break;
    }
    case ShapeKind::Sphere:
        // 16 segments give 8 / 2 + 1 = 5 bands per hemisphere.
        BuildLathe(list, SphereProfile(std::max(2, n / 2) / 2 + 1, 0, h.y), {h.x, h.z}, n);
        break;
    case ShapeKind::Capsule: {
        // Limited by the half height, so the centres' distance h.y - r is never negative. A size
        // of 1 x 2 x 1 gives r 0.5 and centres at +0.5 and -0.5.
        float r = std::min(h.x, h.y);
        BuildLathe(list, SphereProfile(std::max(1, n / 4), h.y - r, r), {h.x, h.z}, n);
        break;
    }
    case ShapeKind::Torus:
        // size.x is the outer width and size.y the tube's thickness: 2 and 0.5 give a centre
        // circle of 0.75 and a tube radius of 0.25, reaching 1.
        BuildTorus(list, std::max(0.0f, h.x - h.y), h.y, n);
        break;
    }

    MeshVertex v;
    StoreColor(v.color, color);
    v.bone = bone;
    for (Tri& t : list.tris) {
        glm::vec3 p[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = s.position + s.rotation * t.p[i];
            // Reflected after placement, so the shape's position changes sides too.
            if (mirrorX) p[i].x = -p[i].x;
        }
        // A reflection reverses the winding; without this swap mirrored faces would point inwards.
        if (mirrorX) std::swap(p[1], p[2]);
        // Computed from the placed corners, so the texture projection follows the shape's final
        // orientation in the bone's space.
        glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
        for (const glm::vec3& q : p) {
            v.position = q;
            v.uv = FaceUv(q, normal);
            mesh.vertices.push_back(v);
            mesh.bounds.Encapsulate(q);
        }
    }
}

} // namespace br

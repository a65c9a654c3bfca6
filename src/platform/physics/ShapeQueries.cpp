/*
 * Answers two questions about a box, sphere or capsule centred on the origin of its own frame:
 * where a ray enters it, and whether a sphere reaches it. Both begin with the squared distance to
 * the shape's core (box, point or segment) and the radius around that core. For a ray this tells
 * whether it starts inside, which counts as no hit; otherwise the entry test for the shape runs
 * and its result is kept if it lies within the caller's distance.
 */
#include "platform/physics/ShapeQueriesInternal.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace br {

namespace {
constexpr double kParallel = 1e-12;

// Entry of a ray into a sphere at `centre`; origin known to be outside.
bool RaySphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& centre, double r, ShapeHit& hit) {
    glm::dvec3 oc = o - centre;
    double along = glm::dot(oc, d);
    glm::dvec3 closest = oc - along * d; // stable even for far spheres
    double miss2 = glm::dot(closest, closest);
    if (miss2 > r * r) return false;
    // The nearer root is the closest approach minus half the chord, which needs a unit `d`. From
    // (0, 0, -5) along +Z with r = 1: along = -5, miss2 = 0, t = 5 - 1 = 4.
    double t = -along - std::sqrt(r * r - miss2);
    if (t < 0) return false;
    hit.distance = t;
    hit.normal = (oc + t * d) / r;
    return true;
}

// Entry through the side of a cylinder of radius r about `axis`, between -h and +h along it.
bool RayCylinderSide(const glm::dvec3& o, const glm::dvec3& d, int axis, double h, double r, ShapeHit& hit) {
    // Without the axis component this is a ray against a circle. `dp` is then no longer unit
    // length, so the quadratic keeps its `a`.
    glm::dvec3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    double a = glm::dot(dp, dp);
    // A ray this close to the axis direction can enter a capsule only through an end sphere, and
    // dividing by such a small `a` would blow up.
    if (a < kParallel) return false;
    double b = glm::dot(op, dp);
    double c = glm::dot(op, op) - r * r;
    double disc = b * b - a * c;
    if (disc < 0) return false;
    double t = (-b - std::sqrt(disc)) / a;
    if (t < 0) return false;
    double along = o[axis] + t * d[axis];
    // Beyond the ends the side does not exist; the end spheres give the entry there.
    if (along < -h || along > h) return false;
    hit.distance = t;
    hit.normal = (op + t * dp) / r;
    return true;
}

bool RayBox(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& h, ShapeHit& hit) {
    double tNear = -std::numeric_limits<double>::infinity();
    double tFar = std::numeric_limits<double>::infinity();
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot be divided by d[i]; it stays between them
        // for its whole length or misses.
        if (std::abs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        double t1 = (-h[i] - o[i]) / d[i];
        double t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The last slab to be entered gives the entry face. On a tie, as at an exact edge, the
        // lower axis keeps the normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // No axis was set when every component of the direction is near zero; a negative entry means
    // the box is behind the origin or around it.
    if (nearAxis < 0 || tNear < 0) return false;
    hit.distance = tNear;
    hit.normal = glm::dvec3(0);
    hit.normal[nearAxis] = d[nearAxis] > 0 ? -1 : 1;
    return true;
}

glm::dvec3 AxisPoint(int axis, double at) {
    glm::dvec3 p(0);
    p[axis] = at;
    return p;
}

// Distance squared from p to the shape's core (segment, point or box) and the core's inflation.
double CoreDistance2(const ColliderGeometry& g, const glm::dvec3& p, double& inflation) {
    switch (g.kind) {
    case ColliderShape::Box: {
        inflation = 0;
        glm::dvec3 h(g.halfExtents);
        glm::dvec3 q = glm::clamp(p, -h, h);
        return glm::dot(p - q, p - q);
    }
    case ColliderShape::Sphere:
        inflation = g.radius;
        return glm::dot(p, p);
    case ColliderShape::Capsule: {
        inflation = g.radius;
        double s = g.halfSegment;
        glm::dvec3 q = AxisPoint(g.axis, std::clamp(p[g.axis], -s, s));
        return glm::dot(p - q, p - q);
    }
    }
    return 0;
}
} // namespace

bool RayEntersShape(const ColliderGeometry& g, const glm::dvec3& origin, const glm::dvec3& direction,
                    double maxDistance, ShapeHit& hit) {
    double inflation = 0;
    double inside2 = CoreDistance2(g, origin, inflation);
    if (g.kind == ColliderShape::Box) {
        glm::dvec3 h(g.halfExtents);
        // A box has no inflation, so its core distance is 0 inside and on the surface alike. The
        // strict test here counts an origin on a face as outside.
        if (glm::all(glm::lessThan(glm::abs(origin), h))) return false;
    } else if (inside2 < inflation * inflation) {
        return false;
    }
    ShapeHit best;
    best.distance = std::numeric_limits<double>::infinity();
    ShapeHit h;
    switch (g.kind) {
    case ColliderShape::Box:
        if (RayBox(origin, direction, glm::dvec3(g.halfExtents), h)) best = h;
        break;
    case ColliderShape::Sphere:
        if (RaySphere(origin, direction, glm::dvec3(0), g.radius, h)) best = h;
        break;
    case ColliderShape::Capsule: {
        // The capsule is the union of its cylinder and two end spheres; from outside, the ray
        // enters it where it first enters one of them.
        double s = g.halfSegment;
        if (RayCylinderSide(origin, direction, g.axis, s, g.radius, h) && h.distance < best.distance)
            best = h;
        for (double end : {-s, s})
            if (RaySphere(origin, direction, AxisPoint(g.axis, end), g.radius, h) &&
                h.distance < best.distance)
                best = h;
        break;
    }
    }
    // Written as a negation so that a NaN distance is refused as well; `hit` stays untouched on
    // every false return.
    if (!(best.distance <= maxDistance)) return false;
    hit = best;
    return true;
}

bool SphereTouchesShape(const ColliderGeometry& g, const glm::dvec3& centre, double radius) {
    double inflation = 0;
    double d2 = CoreDistance2(g, centre, inflation);
    // Radius 0.5 against a collider of radius 1 reaches 1.5, so a centre exactly 1.5 away still
    // touches (2.25 <= 2.25).
    double reach = radius + inflation;
    return d2 <= reach * reach;
}

} // namespace br

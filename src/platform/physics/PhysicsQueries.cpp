// The ray and overlap queries of the physics world: broadphase candidates, then exact tests
// against each collider's shape in its own frame.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BulletMathInternal.h"
#include "platform/physics/BulletSceneInternal.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecordsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeQueriesInternal.h"

namespace br {

namespace {
glm::dvec3 ToD(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// A ray or sphere in a shape's own frame.
struct LocalFrame {
    glm::dvec3 position;
    glm::dquat rotation;
    // The glm constructor used here takes w first, while Bullet keeps its components as x, y, z,
    // w, so each is passed by name.
    explicit LocalFrame(const btTransform& pose)
        : position(ToD(pose.getOrigin())), rotation(pose.getRotation().w(), pose.getRotation().x(),
                                                    pose.getRotation().y(), pose.getRotation().z()) {}
    // Undoes the position first, then the rotation. With the shape at (1, 0, 0) turned 90 degrees
    // about Z, the world point (3, 0, 0) becomes (2, 0, 0) and then (0, -2, 0).
    glm::dvec3 PointIn(const glm::dvec3& world) const {
        return glm::conjugate(rotation) * (world - position);
    }
    // Directions ignore the position. Their length is kept, so a distance along the local ray is
    // also the world distance.
    glm::dvec3 DirectionIn(const glm::dvec3& world) const { return glm::conjugate(rotation) * world; }
    glm::dvec3 DirectionOut(const glm::dvec3& local) const { return rotation * local; }
};

// Collects the Bullet objects whose bounds a ray crosses.
struct RayCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> found;
    RayCandidates(const btVector3& from, const btVector3& to) {
        // Needs two distinct points; RaycastAll ensures this by refusing a zero direction and a
        // non-positive distance.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            // Set when the ray runs towards the negative end of the axis, where it meets a box's
            // upper bound first.
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The full length of the ray, as dir is a unit vector: from the origin to (0, 0, 10) gives
        // 10.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Only collects. Crossing an object's bounds does not mean hitting its shape, so the
        // nearest hit cannot be chosen here.
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct BoxCandidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};
} // namespace

// Calls f for live colliders on the masked layers whose Bullet object has bounds overlapping the
// box. For a body, all its solids are offered, even one that lies outside the box itself, so f
// must do the exact test.
template <class F>
void PhysicsWorld::ForEachCandidate(const glm::vec3& aabbMin, const glm::vec3& aabbMax, uint32_t mask,
                                    F&& f) {
    BoxCandidates box;
    scene_->broadphase().aabbTest(ToBt(aabbMin), ToBt(aabbMax), box);
    for (const btCollisionObject* o : box.found) {
        auto test = [&](ColliderRecord* c) {
            if ((c->layerBit & mask) && c->collider->IsAlive()) f(*c);
        };
        // The user index tells which record type the user pointer holds, so it must be checked
        // before the cast. Objects with another index are skipped.
        if (o->getUserIndex() == kColliderObject)
            test(static_cast<ColliderRecord*>(o->getUserPointer()));
        else if (o->getUserIndex() == kBodyObject)
            for (ColliderRecord* c : static_cast<BodyRecord*>(o->getUserPointer())->solids)
                test(c);
    }
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask) {
    // Pending component changes must reach the broadphase before it is searched.
    FlushInternal();
    std::vector<RaycastHit> hits;
    float dirLength = glm::length(direction);
    if (dirLength < 1e-12f || !(maxDistance > 0)) return hits;
    glm::vec3 dir = direction / dirLength;
    // An unlimited ray ends beyond the farthest corner of everything in the world.
    btVector3 lo, hi;
    scene_->broadphase().getBroadphaseAabb(lo, hi);
    float reach = 0;
    // The bits of i pick the low or high bound per axis: i = 5 gives high x, low y, high z.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, glm::length(corner - origin));
    }
    // The ray needs a finite end, since infinity times a zero component is NaN. With a reach of 12
    // an infinite maxDistance becomes 13, while a maxDistance of 5 stays 5. The extra 1 keeps the
    // length above zero even when reach is 0.
    float length = std::min(maxDistance, reach + 1);
    RayCandidates candidates(ToBt(origin), ToBt(origin + dir * length));
    scene_->broadphase().rayTest(ToBt(origin), ToBt(origin + dir * length), candidates);

    // Normalized again in double, so the float rounding in dir stays out of the exact tests.
    glm::dvec3 o(origin), d(glm::normalize(glm::dvec3(direction)));
    // The serial travels with each hit to settle ties in the sort.
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    auto test = [&](ColliderRecord& c) {
        if (!(c.layerBit & layerMask) || !c.collider->IsAlive()) return;
        LocalFrame frame(ShapePose(c));
        ShapeHit h;
        if (!RayEntersShape(c.geometry, frame.PointIn(o), frame.DirectionIn(d), length, h)) return;
        RaycastHit hit;
        hit.collider = c.collider;
        hit.object = &c.collider->gameObject();
        hit.rigidbody = c.body ? c.body->rigidbody : nullptr;
        hit.distance = static_cast<float>(h.distance);
        hit.point = glm::vec3(o + d * h.distance);
        hit.normal = glm::vec3(frame.DirectionOut(h.normal));
        found.emplace_back(c.serial, hit);
    };
    for (const btCollisionObject* obj : candidates.found) {
        if (obj->getUserIndex() == kColliderObject)
            test(*static_cast<ColliderRecord*>(obj->getUserPointer()));
        else if (obj->getUserIndex() == kBodyObject)
            for (ColliderRecord* c : static_cast<BodyRecord*>(obj->getUserPointer())->solids)
                test(*c);
    }
    // Candidates come in broadphase order, so the sort makes the result repeatable: two hits at
    // distance 2 with serials 7 and 4 come out as 4, then 7.
    std::sort(found.begin(), found.end(), [](auto& x, auto& y) {
        return x.second.distance != y.second.distance ? x.second.distance < y.second.distance
                                                      : x.first < y.first;
    });
    for (auto& [serial, hit] : found)
        hits.push_back(hit);
    return hits;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask) {
    // Gathers and sorts all hits to return the first, so it costs as much as RaycastAll. The
    // caller's hit is assigned only after the empty check.
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                                   uint32_t layerMask) {
    FlushInternal();
    std::vector<std::pair<uint64_t, Collider*>> found;
    // A negative radius counts as zero, which tests the centre point alone.
    float r = std::max(radius, 0.0f);
    ForEachCandidate(centre - glm::vec3(r), centre + glm::vec3(r), layerMask, [&](ColliderRecord& c) {
        LocalFrame frame(ShapePose(c));
        // The search box reaches further than the sphere: for radius 1 its corners are about 1.73
        // from the centre, so candidates there must still be tested.
        if (SphereTouchesShape(c.geometry, frame.PointIn(glm::dvec3(centre)), r))
            found.emplace_back(c.serial, c.collider);
    });
    // Pairs compare by serial first, which puts the colliders in the order they were made.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    for (auto& [serial, c] : found)
        out.push_back(c);
    return out;
}

} // namespace br

#pragma once
// Engine only: conversions between the engine's maths and Bullet's. Included by physics sources.
#include <LinearMath/btTransform.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace br {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const glm::quat& q, const glm::vec3& p) {
    return btTransform(ToBt(q), ToBt(p));
}
// a * b, the same to the bit: each element is made with the operations of btTransform's product
// in the same order (no operation is fused or reordered), four lanes at a time.
inline btTransform Compose(const btTransform& a, const btTransform& b) {
    using F4 = float __attribute__((vector_size(16)));
    auto load = [](const btVector3& v) { return F4{v.x(), v.y(), v.z(), 0}; };
    const btMatrix3x3& ma = a.getBasis();
    const btMatrix3x3& mb = b.getBasis();
    F4 b0 = load(mb[0]), b1 = load(mb[1]), b2 = load(mb[2]);
    // Row i of the basis: b's rows weighted by row i of a's.
    auto row = [&](const btVector3& r) { return b0 * r.x() + b1 * r.y() + b2 * r.z(); };
    F4 r0 = row(ma[0]), r1 = row(ma[1]), r2 = row(ma[2]);
    // The origin: a's basis times b's origin (row by row), plus a's origin.
    const btVector3& o = b.getOrigin();
    F4 c0{ma[0].x(), ma[1].x(), ma[2].x(), 0}, c1{ma[0].y(), ma[1].y(), ma[2].y(), 0},
        c2{ma[0].z(), ma[1].z(), ma[2].z(), 0};
    F4 origin = c0 * o.x() + c1 * o.y() + c2 * o.z() + load(a.getOrigin());
    return btTransform(btMatrix3x3(r0[0], r0[1], r0[2], r1[0], r1[1], r1[2], r2[0], r2[1], r2[2]),
                       btVector3(origin[0], origin[1], origin[2]));
}

inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

} // namespace br

#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace br {

glm::quat EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // Matrix of Ry * Rx * Rz; read the angles back out of it.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0) e[i] += 360.0f;
        if (e[i] >= 359.9995f) e[i] = 0;
    }
    return e;
}

void Transform::ForgetWorldValues() {
    bool below = kept_ & kBelowKept;
    kept_ = 0;
    if (++keptVersion_ == 0) keptVersion_ = 1;
    if (below)
        for (Transform* c : children_)
            c->Changed();
}

void Transform::MarkBelowKept() const {
    for (const Transform* t = this; t && !(t->kept_ & kBelowKept); t = t->parent_)
        t->kept_ |= kBelowKept;
}

// Each world value is made exactly as from the whole chain (the same operations in the same
// order), so keeping it changes no result. A node keeps a value only while its parent keeps
// something, so that a change clears the whole subtree below it; the position is made from the
// whole chain anyway, so the parent is only marked, not asked for its own position (which would
// walk the chain once more for every ancestor that keeps nothing).
glm::vec3 Transform::MakePosition() const {
    if (parent_) {
        parent_->MarkBelowKept();
        worldPosition_ = parent_->TransformPoint(localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    kept_ |= kWorldPosition;
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::MakeRotation() const {
    if (parent_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        parent_->MarkBelowKept();
    } else {
        worldRotation_ = localRotation_;
    }
    kept_ |= kWorldRotation;
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    if (!(kept_ & kWorldScale)) {
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        if (parent_) parent_->MarkBelowKept();
        kept_ |= kWorldScale;
    }
    return worldScale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // glm::quatLookAt looks down -Z; our forward is +Z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (!(kept_ & kWorldMatrix)) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        if (parent_) parent_->MarkBelowKept();
        kept_ |= kWorldMatrix;
    }
    return worldMatrix_;
}

// A point goes up the chain one placement at a time, child first; going down, the chain is taken
// root first. The operations per level are those of a walk that asks each parent in turn.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->Place(p);
    return p;
}

void Transform::KeepPositions(std::span<const Transform* const> nodes) {
    const Transform* waiting = nullptr; // the first of a pair
    for (const Transform* t : nodes) {
        if (t->kept_ & kWorldPosition) continue;
        if (!t->parent_) {
            t->MakePosition();
        } else if (!waiting) {
            waiting = t;
        } else {
            MakePositions(*waiting, *t);
            waiting = nullptr;
        }
    }
    if (waiting) waiting->MakePosition();
}

// Each walk has its own point and chain, with the operations of TransformPoint: the two do not
// wait for each other.
void Transform::MakePositions(const Transform& a, const Transform& b) {
    a.parent_->MarkBelowKept();
    b.parent_->MarkBelowKept();
    glm::vec3 pa = a.localPosition_, pb = b.localPosition_;
    const Transform* ta = a.parent_;
    const Transform* tb = b.parent_;
    for (; ta && tb; ta = ta->parent_, tb = tb->parent_) {
        pa = ta->Place(pa);
        pb = tb->Place(pb);
    }
    for (; ta; ta = ta->parent_)
        pa = ta->Place(pa);
    for (; tb; tb = tb->parent_)
        pb = tb->Place(pb);
    a.worldPosition_ = pa;
    a.kept_ |= kWorldPosition;
    b.worldPosition_ = pb;
    b.kept_ |= kWorldPosition;
}

namespace {
// A division by 1 gives the value itself: it is left out of the chain's wait.
float Unscale(float v, float s) {
    return s == 1 ? v : s != 0 ? v / s : 0;
}
} // namespace

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // The chain root first; deeper chains than the game builds take the rest from a list.
    constexpr int kShortChain = 32;
    const Transform* shortChain[kShortChain];
    std::vector<const Transform*> longChain;
    int depth = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (depth < kShortChain)
            shortChain[depth] = t;
        else
            longChain.push_back(t);
        ++depth;
    }
    glm::vec3 p = world;
    for (int i = depth - 1; i >= 0; --i) {
        const Transform& t =
            i < kShortChain ? *shortChain[i] : *longChain[static_cast<size_t>(i - kShortChain)];
        glm::vec3 s = t.localScale_;
        glm::vec3 unrotated = glm::inverse(t.localRotation_) * (p - t.localPosition_);
        p = {Unscale(unrotated.x, s.x), Unscale(unrotated.y, s.y), Unscale(unrotated.z, s.z)};
    }
    return p;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent && (parent == this || parent->IsChildOf(this))) return false;
    bool wasActive = owner_.activeInHierarchy();
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    DetachInternal();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Changed();
    if (World* w = owner_.world()) w->HierarchyChangedInternal();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        SetLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    owner_.OnParentChangedInternal(wasActive);
    return true;
}

void Transform::DetachInternal() {
    if (!parent_) return;
    if (World* w = owner_.world()) w->HierarchyChangedInternal();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Changed();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_.name() == name && c->owner_.IsAlive()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

} // namespace br

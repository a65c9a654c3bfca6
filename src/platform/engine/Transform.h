#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace br {

class GameObject;

// Euler degrees in the engine's convention: rotate about Z, then X, then Y (yaw outermost).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Inverse of EulerToQuat; angles in 0..360.
glm::vec3 QuatToEuler(const glm::quat& q);

// Placement of an object: local position, rotation and scale relative to its parent, and the
// ordered children. Part of every GameObject; world values are derived on demand and kept until
// the object or one of its ancestors changes (placement or parent).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Changed();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Changed();
    }
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = EulerToQuat(degrees);
        Changed();
    }

    // World placement: made from the parent chain when first asked after a change, then kept.
    glm::vec3 position() const { return (kept_ & kWorldPosition) ? worldPosition_ : MakePosition(); }
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const { return (kept_ & kWorldRotation) ? worldRotation_ : MakeRotation(); }
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    // Product of the scales up the chain (no shear, as the game never needs it).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns so forward points at the target; no change when the target is this position.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    // Makes and keeps the world positions of these nodes (those not kept yet), the same values
    // as position() makes, two chains at a time: for engine systems that read many at once.
    static void KeepPositions(std::span<const Transform* const> nodes);
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Stays the same while neither this node's world placement nor its chain of parents changes
    // (a change of any ancestor counts, re-parenting too), as long as it keeps a world value read
    // since; 0 while it keeps none (a change above then need not reach it). For engine systems
    // that mirror placements: an unchanged non-zero value means nothing to read again.
    uint32_t keptVersion() const { return kept_ ? keptVersion_ : 0; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept. nullptr makes a root.
    // Refuses (returns false) to parent an object under itself or its own descendant.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a path of names ("Arm/Hand"); direct children first match wins.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    // Engine only: unlinks from the parent without any moments.
    void DetachInternal();

private:
    friend class GameObject;

    // The world values kept; a bit is set while that value is up to date. A value is only kept
    // while the parent keeps the same value, so a change clears the bits of a whole subtree and
    // stops at a node that has none.
    // kBelowKept marks a node with a descendant that keeps something, so that its changes reach
    // that descendant; a change of a node without it stops there. A node marked has all its
    // ancestors marked.
    enum : uint8_t {
        kWorldPosition = 1,
        kWorldRotation = 2,
        kWorldScale = 4,
        kWorldMatrix = 8,
        kBelowKept = 16
    };
    void Changed() {
        if (kept_) ForgetWorldValues();
    }
    void ForgetWorldValues();
    glm::vec3 MakePosition() const;
    // MakePosition of two nodes with parents, their walks up the chains side by side.
    static void MakePositions(const Transform& a, const Transform& b);
    // One level of a point's way up: from this node's space into its parent's.
    glm::vec3 Place(const glm::vec3& p) const { return localPosition_ + localRotation_ * (localScale_ * p); }
    glm::quat MakeRotation() const;
    // Marks this node and its ancestors up to the first marked already (which has all of its own
    // ancestors marked): for a child about to keep a value.
    void MarkBelowKept() const;

    // What a walk up the chain reads comes first, together.
    GameObject& owner_;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    mutable uint8_t kept_ = 0;
    uint32_t keptVersion_ = 1; // counts the times kept values were let go, never 0
    mutable glm::vec3 worldPosition_{0, 0, 0};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1, 1, 1};
    mutable glm::mat4 worldMatrix_{1};
    std::vector<Transform*> children_;
};

} // namespace br

#pragma once
#include "platform/physics/Collider.h"

namespace br {

// An oriented box around the collider's centre.
class BoxCollider : public Collider {
public:
    // Data field: size.
    static void Register(TypeBuilder<BoxCollider>& t);

    // Full edge lengths along the object's local axes (not half sizes).
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

    // Engine only.
    ColliderGeometry GeometryInternal() const override;

private:
    glm::vec3 size_{1};
};

} // namespace br

#pragma once
#include "platform/physics/Collider.h"

namespace br {

// A sphere around the collider's centre; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    // Data field: radius.
    static void Register(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    // May change at run time; queries see the new radius at once.
    void SetRadius(float radius);

    // Engine only.
    ColliderGeometry GeometryInternal() const override;

private:
    float radius_ = 0.5f;
};

} // namespace br

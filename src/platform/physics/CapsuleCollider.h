#pragma once
#include "platform/physics/Collider.h"

namespace br {

// A capsule around the collider's centre: a cylinder with half-sphere caps.
class CapsuleCollider : public Collider {
public:
    // Data fields: radius, height, direction.
    static void Register(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Total length including both caps; a height below twice the radius makes a sphere.
    float height() const { return height_; }
    void SetHeight(float height);
    // The local axis the capsule lies along: 0 X, 1 Y, 2 Z.
    int direction() const { return direction_; }
    void SetDirection(int direction);

    // Engine only.
    ColliderGeometry GeometryInternal() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

} // namespace br

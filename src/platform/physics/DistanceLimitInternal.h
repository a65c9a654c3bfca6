#pragma once
// Engine only: the "Limited" linear motion of a ConfigurableJoint, which Bullet's six-axis
// constraint can only express as a box, and the projection that puts a joint's anchors back
// within their limit after a step.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace br {

// The gap between a pivot on body A and the origin of a frame on body B, measured over a chosen
// set of axes of B's frame, and the move that closes it down to `limit`.
class AnchorGap {
public:
    // Frames are in the bodies' centre-of-mass frames; `axes` has a bit per axis (X=1, Y=2, Z=4).
    AnchorGap(const btVector3& pivotInA, const btTransform& frameInB, int axes, btScalar limit)
        : pivotInA_(pivotInA), frameInB_(frameInB), axes_(axes), limit_(limit) {}

    // The separation B - A over the axes, in world space.
    btVector3 Separation(const btRigidBody& a, const btRigidBody& b) const;
    // Moves body B (A when B cannot move) back within the limit.
    void Project(btRigidBody& a, btRigidBody& b) const;

    const btVector3& pivotInA() const { return pivotInA_; }
    const btTransform& frameInB() const { return frameInB_; }
    btScalar limit() const { return limit_; }

private:
    btVector3 pivotInA_;
    btTransform frameInB_;
    int axes_;
    btScalar limit_;
};

// Keeps the distance between a pivot on body A and a pivot on body B, measured over a chosen set
// of axes of B's joint frame, at most `limit`. One row, pulling only; it acts ahead of time so a
// fast separation stops at the limit instead of overshooting it, and Project() removes what is
// left after the step.
class DistanceLimitConstraint : public btTypedConstraint {
public:
    // Frames are in the bodies' centre-of-mass frames; `axes` has a bit per limited axis (X=1, Y=2, Z=4).
    DistanceLimitConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA,
                            const btTransform& frameInB, int axes, btScalar limit);

    // Moves body B (A when B cannot move) back within the limit: a velocity solver lets fast links
    // drift outwards by about (v dt)^2 / (2 limit) each step.
    void Project();

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    AnchorGap gap_;
};

} // namespace br

#include "platform/physics/DistanceLimitInternal.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/BulletMathInternal.h"

namespace br {

namespace {
constexpr btScalar kMinSeparation = 1e-6f;
}

btVector3 AnchorGap::Separation(const btRigidBody& a, const btRigidBody& b) const {
    btVector3 pa = a.getCenterOfMassTransform() * pivotInA_;
    btTransform fb = Compose(b.getCenterOfMassTransform(), frameInB_);
    btVector3 d = fb.getOrigin() - pa;
    btVector3 out(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        if (!(axes_ & (1 << i))) continue;
        btVector3 axis = fb.getBasis().getColumn(i);
        out += axis * axis.dot(d);
    }
    return out;
}

void AnchorGap::Project(btRigidBody& a, btRigidBody& b) const {
    btVector3 sep = Separation(a, b);
    btScalar length = sep.length();
    btScalar excess = length - limit_;
    if (excess <= 0) return;
    // The joint's own body moves onto its partner, as a chain hangs from its anchor.
    btVector3 correction = sep * (excess / length);
    if (b.getInvMass() > 0)
        b.translate(-correction);
    else if (a.getInvMass() > 0)
        a.translate(correction);
}

DistanceLimitConstraint::DistanceLimitConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA,
                                                 const btTransform& frameInB, int axes, btScalar limit)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, a, b), gap_(pivotInA, frameInB, axes, limit) {}

void DistanceLimitConstraint::Project() {
    gap_.Project(m_rbA, m_rbB);
}

void DistanceLimitConstraint::getInfo1(btConstraintInfo1* info) {
    bool active = gap_.Separation(m_rbA, m_rbB).length() > kMinSeparation;
    info->m_numConstraintRows = active ? 1 : 0;
    info->nub = active ? 5 : 6;
}

void DistanceLimitConstraint::getInfo2(btConstraintInfo2* info) {
    btVector3 sep = gap_.Separation(m_rbA, m_rbB);
    btScalar length = sep.length();
    if (length <= kMinSeparation) return;
    btVector3 n = sep / length; // from A's pivot towards B's
    btVector3 ra = m_rbA.getCenterOfMassTransform().getBasis() * gap_.pivotInA();
    btVector3 rb =
        (m_rbB.getCenterOfMassTransform() * gap_.frameInB()).getOrigin() - m_rbB.getCenterOfMassPosition();
    // Row: n . (velocity of A's pivot - velocity of B's pivot), the rate at which the gap closes.
    for (int k = 0; k < 3; ++k) {
        info->m_J1linearAxis[k] = n[k];
        info->m_J2linearAxis[k] = -n[k];
    }
    btVector3 angA = ra.cross(n);
    btVector3 angB = -rb.cross(n);
    for (int k = 0; k < 3; ++k) {
        info->m_J1angularAxis[k] = angA[k];
        info->m_J2angularAxis[k] = angB[k];
    }
    btScalar excess = length - gap_.limit();
    // Beyond the limit: close the excess at the solver's error-reduction rate. Within it: allow the
    // gap to open by no more than the slack this step.
    info->m_constraintError[0] = excess > 0 ? info->fps * info->erp * excess : info->fps * excess;
    info->m_lowerLimit[0] = 0;
    info->m_upperLimit[0] = SIMD_INFINITY;
}

} // namespace br

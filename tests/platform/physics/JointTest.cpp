#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace br::test {
namespace {

using Joints = PhysicsTest;

// A link as the rope builds them: a body joined at its origin to the previous link's origin.
ConfigurableJoint* Link(GameObject* o, Rigidbody* previous, const glm::vec3& connectedAnchor, float limit) {
    auto* j = o->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(previous);
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor(connectedAnchor);
    j->SetXMotion(JointMotion::Limited);
    j->SetYMotion(JointMotion::Limited);
    j->SetZMotion(JointMotion::Limited);
    j->SetLinearLimit(limit);
    return j;
}

TEST_F(Joints, ChainWithALinearLimitKeepsEveryLinkWithinTheLimit) {
    const float limit = 0.1f;
    const glm::vec3 top(0, 5, 0);
    std::vector<GameObject*> links;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 8; ++i) {
        GameObject* o = Sphere("Link", top + glm::vec3(0.09f * static_cast<float>(i + 1), 0, 0), 0.03f);
        // The first link hangs from a point in the world; each other one from the link before.
        Link(o, previous, previous ? glm::vec3(0) : top, limit);
        previous = o->GetComponent<Rigidbody>();
        ASSERT_NE(previous, nullptr) << "the joint brings its own body";
        links.push_back(o);
    }
    float worst = 0;
    for (int step = 0; step < 200; ++step) {
        if (step == 100) previous->AddForce({3, 0, 2}, ForceMode::Impulse); // a kick to the free end
        Steps(1);
        glm::vec3 above = top;
        for (GameObject* o : links) {
            worst = std::max(worst, glm::length(o->transform().position() - above));
            above = o->transform().position();
        }
    }
    EXPECT_LE(worst, limit + 1e-4f);
    EXPECT_LT(links.back()->transform().position().y, top.y - 0.5f) << "the chain hangs";
}

// Rotation about `axis` (world, unit) of q relative to `rest`, in degrees.
float TwistDegrees(const glm::quat& q, const glm::quat& rest, const glm::vec3& axis) {
    glm::quat r = q * glm::inverse(rest);
    return glm::degrees(2 * std::atan2(glm::dot(glm::vec3(r.x, r.y, r.z), axis), r.w));
}

TEST_F(Joints, AngularLimitsHoldTheTwistRangeAndLockedAxesStayPut) {
    w.GetSystem<PhysicsWorld>().SetGravity({0, 0, 0});
    GameObject* base = Box("Base", {0, 0, 0}, glm::vec3(0.2f));
    base->transform().SetEulerAngles({0, 0, 45});
    Rigidbody* baseBody = Body(base, true);
    struct Case {
        float spin;          // radians per second about the joint axis
        glm::vec3 restEuler; // the flap's rotation when the joint is made
        bool toBase;         // joined to the base body, else to the world
        float endsAt;        // degrees
    };
    const Case cases[] = {{5, {0, 0, 0}, false, 30},
                          {-5, {0, 0, 0}, false, -10},
                          {5, {0, 90, 0}, true, 30},
                          {-5, {30, 90, 0}, true, -10}};
    for (const Case& c : cases) {
        GameObject* o = Box("Flap", {0, 1, 0}, {0.2f, 1, 0.2f});
        o->transform().SetEulerAngles(c.restEuler);
        auto* j = o->AddComponent<ConfigurableJoint>(); // at the object's origin, axis along its X
        if (c.toBase) j->SetConnectedBody(baseBody);
        j->SetXMotion(JointMotion::Locked);
        j->SetYMotion(JointMotion::Locked);
        j->SetZMotion(JointMotion::Locked);
        j->SetAngularXMotion(JointMotion::Limited);
        j->SetLowAngularXLimit(-10);
        j->SetHighAngularXLimit(30);
        j->SetAngularYMotion(JointMotion::Locked);
        j->SetAngularZMotion(JointMotion::Locked);
        glm::quat rest = o->transform().rotation();
        glm::vec3 axis = rest * glm::vec3(1, 0, 0);
        Rigidbody* b = o->GetComponent<Rigidbody>();
        b->SetAngularVelocity(axis * c.spin + rest * glm::vec3(0, 0.5f, 0.5f));
        Steps(50);
        glm::quat q = o->transform().rotation();
        EXPECT_NEAR(TwistDegrees(q, rest, axis), c.endsAt, 2) << "spun at " << c.spin;
        EXPECT_NEAR(glm::length(o->transform().position() - glm::vec3(0, 1, 0)), 0, 1e-3f);
        EXPECT_GT(glm::dot(q * glm::vec3(1, 0, 0), axis), 0.999f) << "no swing about the locked axes";
        o->SetActive(false);
    }
}

} // namespace
} // namespace br::test

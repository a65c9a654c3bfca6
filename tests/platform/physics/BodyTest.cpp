#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace br::test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, ExplosionForceFallsOffLinearlyToNothingAtTheRadius) {
    const glm::vec3 centre(0, 1, 0);
    const float radius = 5, force = 10, mass = 2;
    struct Case {
        float distance;
        glm::vec3 direction;
    };
    const Case cases[] = {{0.5f, {1, 0, 0}}, {1.5f, {0, 1, 0}},
                          {3, {0, 0, -1}},   {4.5f, glm::normalize(glm::vec3(1, 1, 1))},
                          {5, {-1, 0, 0}},   {6, {0, -1, 0}}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody* b = Body(Sphere("Ball", centre + c.direction * c.distance, 0.1f), false, mass);
        b->SetUseGravity(false);
        bodies.push_back(b);
    }
    Rigidbody* held = Body(Sphere("Held", centre + glm::vec3(0, 0, 1), 0.1f), true);

    for (Rigidbody* b : bodies)
        b->AddExplosionForce(force, centre, radius, 0, ForceMode::Impulse);
    held->AddExplosionForce(force, centre, radius, 0, ForceMode::Impulse);
    for (size_t i = 0; i < bodies.size(); ++i) {
        float expected = cases[i].distance < radius ? force * (1 - cases[i].distance / radius) / mass : 0;
        glm::vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), expected, 1e-4f) << "at " << cases[i].distance;
        if (expected > 0) {
            EXPECT_GT(glm::dot(glm::normalize(v), cases[i].direction), 0.9999f);
        }
    }
    EXPECT_EQ(held->velocity(), glm::vec3(0));

    // The default mode pushes for one fixed step; lowering the centre tilts the push upwards.
    Rigidbody* side = Body(Sphere("Side", centre + glm::vec3(2, 0, 0), 0.1f), false, mass);
    side->SetUseGravity(false);
    side->AddExplosionForce(force, centre, radius, 2);
    Steps(1);
    glm::vec3 v = side->velocity();
    EXPECT_NEAR(glm::length(v), force * (1 - 2 / radius) * 0.02f / mass, 1e-5f);
    EXPECT_NEAR(v.x, v.y, 1e-6f) << "pushed from 2 m below the centre: 45 degrees up";
}

TEST_F(Bodies, SwitchingKinematicOffLetsABodyFallAndOnHoldsIt) {
    GameObject* crate = Box("Crate", {0, 3, 0}, glm::vec3(0.5f));
    Rigidbody* body = Body(crate, true);
    const float g = 9.81f, dt = 0.02f;
    // Bullet integrates velocity first, then position: after n steps the drop is g dt^2 n(n+1)/2.
    auto dropAfter = [&](int n) { return g * dt * dt * static_cast<float>(n * (n + 1)) / 2; };

    Steps(20);
    EXPECT_EQ(crate->transform().position(), glm::vec3(0, 3, 0));
    body->SetIsKinematic(false);
    Steps(10);
    EXPECT_NEAR(crate->transform().position().y, 3 - dropAfter(10), 1e-4f);
    EXPECT_NEAR(body->velocity().y, -g * dt * 10, 1e-4f);

    body->SetIsKinematic(true);
    float heldAt = crate->transform().position().y;
    Steps(10);
    EXPECT_EQ(crate->transform().position().y, heldAt);
    // Held, it follows its transform; let go, it falls from there, starting at rest.
    crate->transform().SetPosition({4, 6, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, {4, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 6.25f, 1e-5f);
    body->SetIsKinematic(false);
    Steps(5);
    EXPECT_NEAR(crate->transform().position().y, 6 - dropAfter(5), 1e-4f);
}

TEST_F(Bodies, DynamicCompoundDrivesItsTransformAndComesToRestOnTheGround) {
    Ground();
    // A dumbbell: one body, two child spheres, tilted so it lands on one end first.
    GameObject* bell = w.CreateObject("Bell");
    bell->transform().SetPosition({0, 2, 0});
    bell->transform().SetEulerAngles({0, 0, 20});
    Rigidbody* body = Body(bell, false, 4);
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = w.CreateObject(x < 0 ? "Left" : "Right", &bell->transform());
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.25f);
    }
    EXPECT_EQ(bell->transform().Find("Left")->gameObject().GetComponent<Collider>()->attachedRigidbody(),
              body);
    EXPECT_NEAR(body->worldCenterOfMass().y, 2, 1e-5f) << "the middle of two equal spheres";

    Steps(250);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(bell->transform().position().y, 0.25f, 0.01f);
    glm::vec3 right = bell->transform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(right.y, 0.25f, 0.01f) << "both ends rest on the ground";
    // The child colliders went with the body.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, right + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.object->name(), "Right");
    EXPECT_EQ(hit.rigidbody, body);

    // Moving a dynamic body's transform teleports it; it falls again from there.
    bell->transform().SetPosition({10, 3, 0});
    Steps(1);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(bell->transform().position().x, 10, 1e-3f);
    EXPECT_LT(bell->transform().position().y, 3);
}

TEST_F(Bodies, ColliderReparentedUnderABodyJoinsItUntilDetached) {
    Ground();
    GameObject* cart = Box("Cart", {0, 2, 0}, glm::vec3(0.5f));
    Rigidbody* body = Body(cart, true);
    GameObject* lamp = Sphere("Lamp", {0, 3, 0}, 0.2f);
    Collider* shade = lamp->GetComponent<Collider>();
    Steps(1);
    EXPECT_EQ(shade->attachedRigidbody(), nullptr);
    lamp->transform().SetParent(&cart->transform());
    Steps(1);
    EXPECT_EQ(shade->attachedRigidbody(), body);
    body->SetIsKinematic(false);
    Steps(100);
    EXPECT_NEAR(lamp->transform().position().y, 1.25f, 0.01f) << "carried down by the cart";
    lamp->transform().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(shade->attachedRigidbody(), nullptr);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformThroughReparenting) {
    Ground();
    GameObject* bone = Box("Bone", {0, 1, 0}, glm::vec3(0.3f));
    Rigidbody* boneBody = Body(bone, true);
    GameObject* knife = Sphere("Knife", {0, 1.3f, 0}, 0.05f);
    Body(knife, true);
    Steps(1);
    knife->transform().SetParent(&bone->transform()); // stuck in the bone
    bone->transform().SetPosition({2, 1, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, {2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object->name(), "Knife");
    EXPECT_NEAR(hit.point.y, 1.35f, 1e-5f);

    // The bone goes limp and falls; the stuck knife rides along.
    boneBody->SetIsKinematic(false);
    Steps(100);
    glm::vec3 offset = knife->transform().position() - bone->transform().position();
    EXPECT_NEAR(glm::length(offset), 0.3f, 1e-4f);
    glm::vec3 out = glm::normalize(offset);
    ASSERT_TRUE(Physics::Raycast(w, knife->transform().position() + out, -out, hit));
    EXPECT_EQ(hit.object->name(), "Knife");
    EXPECT_NEAR(hit.distance, 0.95f, 1e-4f);
}

// The step reuses what it made for a kinematic body that keeps still (its bounds and its speed of
// zero); moving it again, or moving a collider on a child of it, must be seen in the next step.
TEST_F(Bodies, KinematicBodyKeptStillThenMovedTakesTheSpeedAndPlaceOfTheMove) {
    GameObject* paddle = Box("Paddle", {0, 2, 0});
    GameObject* blade = Box("Blade", {0, 2, 3}, glm::vec3(0.5f));
    blade->transform().SetParent(&paddle->transform());
    Rigidbody* body = Body(paddle, true);
    auto hits = [&](const glm::vec3& at) {
        RaycastHit hit;
        return Physics::Raycast(w, at + glm::vec3(0, 10, 0), {0, -1, 0}, hit) ? hit.object : nullptr;
    };
    Steps(5);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    for (float x : {3.0f, 1.0f}) { // moved after five still steps, then after three
        SCOPED_TRACE(x);
        glm::vec3 from = paddle->transform().position();
        paddle->transform().SetPosition({x, 2, 0});
        Steps(1);
        EXPECT_NEAR(body->velocity().x, (x - from.x) / 0.02f, 1e-2f);
        EXPECT_EQ(hits({x, 0, 0}), paddle);
        EXPECT_EQ(hits(from), nullptr);
        EXPECT_EQ(hits({x, 0, 3}), blade);
        Steps(3);
        EXPECT_EQ(body->velocity(), glm::vec3(0));
    }
    // The child collider moves within the still body.
    blade->transform().SetLocalPosition({0, 0, -3});
    Steps(1);
    EXPECT_EQ(hits({1, 0, -3}), blade);
    EXPECT_EQ(hits({1, 0, 3}), nullptr);
}

// A kinematic body's velocity is that of its last move however late it is read, and a dynamic
// body it pushes is given that velocity by the contact.
TEST_F(Bodies, AKinematicBodyMovesWhatItPushesAtItsSpeedAndReadsItsLastMoveLate) {
    w.GetSystem<PhysicsWorld>().SetGravity(glm::vec3(0));
    GameObject* pusher = Box("Pusher", {0, 1, 0});
    Rigidbody* pushing = Body(pusher, true);
    Rigidbody* crate = Body(Box("Crate", {1.5f, 1, 0}));
    for (int i = 0; i < 12; ++i) { // 5 m/s; touching from the sixth step on
        pusher->transform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(crate->velocity().x, 5, 0.1f);
    pusher->transform().Translate({0.04f, 0, 0});
    Steps(1);
    EXPECT_NEAR(pushing->velocity().x, 2, 1e-2f);
    Steps(2);
    EXPECT_EQ(pushing->velocity(), glm::vec3(0));
}

TEST_F(Bodies, DeactivatingRemovesFromTheWorldAndReactivatingRestores) {
    Ground();
    GameObject* zone = Box("Zone", {0, 1, 0}, glm::vec3(2));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    zone->GetComponent<Collider>()->SetLayer(1);
    zone->AddComponent<TriggerLog>();
    GameObject* ball = Sphere("Ball", {0, 1, 0}, 0.25f);
    Rigidbody* body = Body(ball, true);
    auto below = [&] {
        RaycastHit hit;
        return Physics::Raycast(w, {0, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, ~(1u << 1))
                   ? hit.object->name()
                   : std::string();
    };
    Steps(2);
    EXPECT_EQ(log, std::vector<std::string>{"Zone<-Ball"});
    EXPECT_EQ(below(), "Ball");

    ball->SetActive(false);
    EXPECT_EQ(below(), "Ground");
    EXPECT_EQ(w.GetSystem<PhysicsWorld>().StatsInternal().bodies, 0);
    Steps(2);

    ball->SetActive(true);
    EXPECT_EQ(below(), "Ball");
    Steps(2);
    EXPECT_EQ(log.size(), 2u) << "back in the zone: a new start of overlap";
    body->SetIsKinematic(false);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.01f) << "collides with the ground again";
}

// Poses of everything after a tumble of boxes and a ragdoll, in a world of its own.
std::vector<float> RunTumble() {
    PhysicsScene s;
    s.Ground();
    for (int i = 0; i < 6; ++i) {
        GameObject* b = s.Box("Box", {0.1f * static_cast<float>(i), 0.6f + 0.55f * static_cast<float>(i), 0},
                              glm::vec3(0.5f));
        b->transform().SetEulerAngles({0, 15.0f * static_cast<float>(i), 5});
        s.Body(b);
    }
    GameObject* man = s.Humanoid({2, 0, 0});
    Ragdoll* ragdoll = man->GetComponent<Ragdoll>();
    ragdoll->SetKinematic(false);
    ragdoll->body(10)->AddForce({0, 0, -30}, ForceMode::Impulse);
    s.Steps(150);
    std::vector<float> out;
    s.w.ForEachLiveObject([&](GameObject& o) {
        glm::vec3 p = o.transform().position();
        glm::quat q = o.transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    });
    return out;
}

TEST(BodiesDeterminism, SameInputsGiveTheSameResults) {
    std::vector<float> first = RunTumble();
    std::vector<float> second = RunTumble();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace br::test

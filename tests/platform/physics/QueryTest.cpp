/*
 * Sets up small scenes in the fixture's world and checks what ray casts and sphere overlaps
 * report, against distances worked out by hand from positions and sizes. Each test places its
 * shapes, takes some out by disabling, deactivating or masking, and compares names, distances,
 * normals and bodies with the list it expects. Queries run between steps, so the last test pins
 * down when they see a change: component settings at once, moved transforms after a sync or a
 * step.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace br::test {
namespace {

using Queries = PhysicsTest;

// Keeps the order of the query's result, so a comparison with a list of names also checks the
// order and notices a collider found twice.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders)
        out.push_back(c->gameObject().name());
    return out;
}

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

TEST_F(Queries, RayPicksTheNearestColliderAndReportsTheExactHit) {
    GameObject* near = Sphere("Near", {0, 0, 2}, 0.5f);
    GameObject* mid = Box("Mid", {0, 0, 5}, {2, 1, 1});
    mid->transform().SetEulerAngles({0, 90, 0}); // now 2 m deep along Z
    Capsule("Far", {0, 0, 8}, 0.3f, 2, 0);       // lying across the ray
    Box("Aside", {3, 0, 1});
    // Off centre by 0.1 and 0.2, so the ray meets the round shapes beside their foremost point and
    // their normals come out tilted.
    const glm::vec3 origin(0.1f, 0.2f, -3);
    auto expectHit = [&](const char* name, float distance, const glm::vec3& normal) {
        RaycastHit hit;
        // The direction is 3 long, but distances are expected in metres, not in lengths of the
        // direction. A failing ASSERT leaves only this lambda; the test goes on with the next
        // cast.
        ASSERT_TRUE(Physics::Raycast(w, origin, {0, 0, 3}, hit)) << name;
        EXPECT_EQ(hit.object->name(), name);
        EXPECT_EQ(&hit.collider->gameObject(), hit.object);
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, distance, 1e-5f) << name;
        ExpectVec(hit.point, origin + glm::vec3(0, 0, distance), 1e-5f, name);
        ExpectVec(hit.normal, normal, 1e-5f, name);
    };
    // 0.25 is the radius squared and 0.05 is 0.1 * 0.1 + 0.2 * 0.2, the ray's squared distance
    // from the centre. The surface is met 0.447 before the centre, so at 5 - 0.447 = 4.553.
    const float sphereDepth = std::sqrt(0.25f - 0.05f);
    expectHit("Near", 5 - sphereDepth, glm::vec3(0.1f, 0.2f, -sphereDepth) / 0.5f);
    near->GetComponent<Collider>()->SetEnabled(false);
    // Turned, the box spans z = 4 to 6, which is 7 from the origin; unturned its face would be at
    // 4.5 and the distance 7.5.
    expectHit("Mid", 7, {0, 0, -1});
    mid->SetActive(false);
    // The capsule's axis runs along X, so only the 0.2 in y counts: 0.3 squared less 0.2 squared.
    const float capsuleDepth = std::sqrt(0.09f - 0.04f);
    expectHit("Far", 11 - capsuleDepth, glm::vec3(0, 0.2f, -capsuleDepth) / 0.3f);

    RaycastHit untouched;
    untouched.distance = -1;
    // Far is met at about 10.776, just beyond the limit of 10.5. A miss leaves the caller's hit as
    // it was, which the -1 shows.
    EXPECT_FALSE(Physics::Raycast(w, origin, {0, 0, 1}, untouched, 10.5f));
    EXPECT_EQ(untouched.distance, -1);
    EXPECT_FALSE(Physics::Raycast(w, origin, {0, 0, 0}, untouched));
}

TEST_F(Queries, RayStartingInsideAColliderPassesThroughIt) {
    Box("Room", {0, 0, 0}, {10, 10, 10});
    Sphere("Ball", {0, 0, 3}, 0.5f);
    RaycastHit hit;
    // If a start inside counted as a hit, Room would win at distance 0; Ball's surface is at 3 -
    // 0.5.
    ASSERT_TRUE(Physics::Raycast(w, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name(), "Ball");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-6f);
}

TEST_F(Queries, RaycastAllStraightDownReturnsEveryHitNearestFirst) {
    Ground();
    Rigidbody* crate = Body(Box("Crate", {0, 1, 0}, glm::vec3(0.5f)), true);
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    ball->GetComponent<Collider>()->SetIsTrigger(true);
    Box("Marker", {0, 4, 0}, glm::vec3(0.2f))->GetComponent<Collider>()->SetLayer(3);
    // One body made of two child colliders: each is its own hit, both report the body.
    GameObject* shelf = w.CreateObject("Shelf");
    shelf->transform().SetPosition({0, 5, 0});
    Rigidbody* shelfBody = Body(shelf, true);
    GameObject* plank = w.CreateObject("Plank", &shelf->transform());
    plank->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
    GameObject* post = w.CreateObject("Post", &shelf->transform());
    post->transform().SetLocalPosition({0, 1, 0});
    auto* postShape = post->AddComponent<CapsuleCollider>();
    postShape->SetRadius(0.1f);
    postShape->SetHeight(1);
    // Hidden and Off both lie on the ray, so either would add a hit if inactive objects or
    // disabled colliders were still tested.
    Box("Hidden", {0, 2, 0}, glm::vec3(0.2f))->SetActive(false);
    Box("Off", {0, 2.5f, 0}, glm::vec3(0.2f))->GetComponent<Collider>()->SetEnabled(false);

    std::vector<RaycastHit> hits = Physics::RaycastAll(w, {0, 10, 0}, {0, -1, 0});
    struct Expected {
        const char* name;
        float distance;
        Rigidbody* body;
    };
    // Each distance is 10 less the height of the top: Post 5 + 1 + 0.5 gives 3.5, Plank 5 + 0.05
    // gives 4.95, Crate 1 + 0.25 gives 8.75.
    const Expected expected[] = {{"Post", 3.5f, shelfBody}, {"Plank", 4.95f, shelfBody},
                                 {"Marker", 5.9f, nullptr}, {"Ball", 6.5f, nullptr},
                                 {"Crate", 8.75f, crate},   {"Ground", 10, nullptr}};
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(hits.size(), std::size(expected));
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].object->name(), expected[i].name);
        EXPECT_NEAR(hits[i].distance, expected[i].distance, 1e-5f) << expected[i].name;
        ExpectVec(hits[i].point, {0, 10 - expected[i].distance, 0}, 1e-5f, expected[i].name);
        ExpectVec(hits[i].normal, {0, 1, 0}, 1e-5f, expected[i].name);
        EXPECT_EQ(hits[i].rigidbody, expected[i].body) << expected[i].name;
    }
    // The mask leaves out layer 3 and with it Marker. The limit of 9 below drops Ground at 10 but
    // keeps Crate at 8.75.
    EXPECT_EQ(Physics::RaycastAll(w, {0, 10, 0}, {0, -1, 0}, Physics::kInfinity, ~(1u << 3)).size(), 5u);
    EXPECT_EQ(Physics::RaycastAll(w, {0, 10, 0}, {0, -1, 0}, 9).size(), 5u);
}

TEST_F(Queries, OverlapSphereFindsExactlyTheCollidersWithinReach) {
    // Around a sphere of radius 2 at the origin, each shape a millimetre inside or outside its reach.
    Sphere("SphereIn", {2.499f, 0, 0}, 0.5f);
    Sphere("SphereOut", {0, 2.501f, 0}, 0.5f);
    Box("BoxFaceIn", {0, 0, -2.499f});
    // The two near faces are 1.45 away, the edge where they meet 1.45 * sqrt(2) = 2.05.
    Box("BoxCornerOut", {-1.95f, -1.95f, 0}); // its faces are within reach, its corner is not
    Capsule("CapsuleSideIn", {-2.199f, 0, 0}, 0.2f, 2);
    Capsule("CapsuleEndOut", {0, -3.01f, 0}, 0.2f, 2);
    Sphere("TriggerIn", {0, 0, 0}, 0.1f)->GetComponent<Collider>()->SetIsTrigger(true);
    Box("DisabledIn", {0, 0, 0})->GetComponent<Collider>()->SetEnabled(false);
    Box("InactiveIn", {0, 0, 0})->SetActive(false);
    // The centre is 3.11 away and half the length is 2, so the turned bar's end comes to about
    // 1.11. Unturned, its nearest edge would be 2.11 away and out of reach.
    GameObject* bar = Box("RotatedBarIn", {2.2f, 2.2f, 0}, {4, 0.2f, 0.2f});
    bar->transform().SetEulerAngles({0, 0, 45}); // its end points at the centre
    // A body's colliders count one by one.
    GameObject* cart = w.CreateObject("Cart");
    cart->transform().SetPosition({0, 3, 0});
    Rigidbody* cartBody = Body(cart, true);
    GameObject* wheel = w.CreateObject("WheelIn", &cart->transform());
    // The wheel's centre is at 3 - 1.4 = 1.6 and its lowest point at 1.1, within reach although
    // the cart itself is at 3.
    wheel->transform().SetLocalPosition({0, -1.4f, 0});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* roof = w.CreateObject("RoofOut", &cart->transform());
    roof->transform().SetLocalPosition({0, 1, 0});
    roof->AddComponent<BoxCollider>();

    std::vector<Collider*> found = Physics::OverlapSphere(w, {0, 0, 0}, 2);
    // The names are expected in the order the colliders were created, not by distance; this also
    // makes the wheel the last one for the check below.
    EXPECT_EQ(Names(found), (std::vector<std::string>{"SphereIn", "BoxFaceIn", "CapsuleSideIn", "TriggerIn",
                                                      "RotatedBarIn", "WheelIn"}));
    EXPECT_EQ(found.back()->attachedRigidbody(), cartBody);
    // All these shapes are on layer 0, the one layer this mask leaves out.
    EXPECT_EQ(Names(Physics::OverlapSphere(w, {0, 0, 0}, 2, ~1u)), std::vector<std::string>{});
}

TEST_F(Queries, SeeComponentChangesAtOnceAndMovedTransformsAfterTheStep) {
    GameObject* ball = w.CreateObject("Ball");
    auto* shape = ball->AddComponent<SphereCollider>();
    ball->transform().SetPosition({5, 0, 0}); // placed after the collider was added, before any step
    EXPECT_EQ(Names(Physics::OverlapSphere(w, {5, 0, 0}, 0.1f)), std::vector<std::string>{"Ball"});

    EXPECT_TRUE(Physics::OverlapSphere(w, {7, 0, 0}, 0.1f).empty());
    // With radius 2 the ball reaches from x = 3 to 7, so the probe at 7 now touches it with no
    // step or sync in between.
    shape->SetRadius(2);
    EXPECT_EQ(Physics::OverlapSphere(w, {7, 0, 0}, 0.1f).size(), 1u);

    ball->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere(w, {5, 0, 0}, 0.1f).size(), 1u)
        << "moves reach the physics with the step";
    // Brings moved transforms into the physics without advancing the simulation.
    Physics::SyncTransforms(w);
    EXPECT_TRUE(Physics::OverlapSphere(w, {5, 0, 0}, 0.1f).empty());
    ball->transform().SetPosition({30, 0, 0});
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere(w, {30, 0, 0}, 0.1f).size(), 1u);
}

} // namespace
} // namespace br::test

/*
 * Builds humanoid ragdolls and checks them first as kinematic parts that follow the animated
 * skeleton, then as dynamic bodies that fall and settle while their joints hold. Parts are
 * addressed by their index in the table below, so the impulses and the expected names depend on
 * its order. A joint is judged by turning its two anchors into world space and measuring the
 * distance between them. The last test feeds in faulty parts, once through the component and once
 * through a data document, and checks the reported errors.
 */
#include <algorithm>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "platform/engine/Log.h"

namespace br::test {
namespace {

using Ragdolls = PhysicsTest;

// The part order of docs/conventions.md and the part each one hangs from.
struct ExpectedPart {
    const char* bone;
    // Null for the root part, which must have no joint.
    const char* parent;
    ColliderShape shape;
};
// The index in this table is the index given to body(): 0 is Hips, 9 Head and 10 Chest. Chest
// comes last although the arms and the head hang from it, so joints can't rely on a parent part
// being earlier in the list.
constexpr ExpectedPart kParts[] = {
    {"Hips", nullptr, ColliderShape::Box},
    {"LeftUpperLeg", "Hips", ColliderShape::Capsule},
    {"LeftLowerLeg", "LeftUpperLeg", ColliderShape::Capsule},
    {"RightUpperLeg", "Hips", ColliderShape::Capsule},
    {"RightLowerLeg", "RightUpperLeg", ColliderShape::Capsule},
    {"LeftUpperArm", "Chest", ColliderShape::Capsule},
    {"LeftLowerArm", "LeftUpperArm", ColliderShape::Capsule},
    {"RightUpperArm", "Chest", ColliderShape::Capsule},
    {"RightLowerArm", "RightUpperArm", ColliderShape::Capsule},
    {"Head", "Chest", ColliderShape::Sphere},
    {"Chest", "Hips", ColliderShape::Box},
};

TEST_F(Ragdolls, DataGivesEveryPartABodyAColliderAndAJointToItsParentPart) {
    GameObject* man = Humanoid({0, 0, 0});
    Ragdoll* ragdoll = man->GetComponent<Ragdoll>();
    ASSERT_EQ(ragdoll->bodies().size(), std::size(kParts));
    for (size_t i = 0; i < std::size(kParts); ++i) {
        Rigidbody* b = ragdoll->body(static_cast<int>(i));
        ASSERT_NE(b, nullptr) << kParts[i].bone;
        GameObject& node = b->gameObject();
        EXPECT_EQ(node.name(), kParts[i].bone);
        // A ragdoll starts out kinematic; the tests that let it fall have to switch it over
        // themselves.
        EXPECT_TRUE(b->isKinematic());
        ASSERT_NE(node.GetComponent<Collider>(), nullptr);
        EXPECT_EQ(node.GetComponent<Collider>()->GeometryInternal().kind, kParts[i].shape) << kParts[i].bone;
        auto* joint = node.GetComponent<ConfigurableJoint>();
        if (!kParts[i].parent) {
            EXPECT_EQ(joint, nullptr);
            continue;
        }
        ASSERT_NE(joint, nullptr) << kParts[i].bone;
        ASSERT_NE(joint->connectedBody(), nullptr);
        EXPECT_EQ(joint->connectedBody()->gameObject().name(), kParts[i].parent) << kParts[i].bone;
        // Both copies have nodes of the same names, so a right name alone would not prove that the
        // joint stays within this copy.
        EXPECT_EQ(joint->connectedBody()->transform().root(), &man->transform())
            << "joined within its own copy";
    }
    // A second copy has bodies of its own, and building again adds nothing.
    GameObject* other = Humanoid({3, 0, 0});
    EXPECT_NE(other->GetComponent<Ragdoll>()->body(0), ragdoll->body(0));
    ragdoll->Build();
    // Index 9 is the head; a second collider here would mean that building again had added to the
    // node.
    EXPECT_EQ(ragdoll->body(9)->gameObject().GetComponents<Collider>().size(), 1u);
}

TEST_F(Ragdolls, WhileKinematicThePartsFollowTheAnimatedNodes) {
    Ground();
    GameObject* man = Humanoid({0, 0, 0});
    Steps(25);
    Transform* head = man->transform().Find("Hips/Spine/Chest/Head");
    EXPECT_NEAR(head->position().y, 1.55f, 1e-5f) << "held up against gravity";
    // Moves the head 0.2 to the side, and the ray below comes down at just that x, so it checks
    // where the collider went and not only the node.
    head->SetLocalPosition({0.2f, 0.3f, 0}); // as an animation would
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(w, {0.2f, 3, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object->name(), "Head");
    // The sum is 1.78, the top of the head's sphere, 0.23 above its node.
    EXPECT_NEAR(hit.point.y, 1.55f + 0.12f + 0.11f, 1e-4f);
}

TEST_F(Ragdolls, SwitchedToDynamicCollapsesOntoTheGroundAndComesToRest) {
    Ground();
    GameObject* man = Humanoid({0, 0, 0});
    Ragdoll* ragdoll = man->GetComponent<Ragdoll>();
    // Lets the kinematic parts take up the standing pose before they are set free.
    Steps(5);
    ragdoll->SetKinematic(false);
    ragdoll->body(10)->AddForce({0, 0, -20}, ForceMode::Impulse); // a hit on the chest
    Steps(300);

    Transform* hips = man->transform().Find("Hips");
    EXPECT_LT(hips->position().y, 0.3f) << "collapsed";
    for (const auto& b : ragdoll->bodies()) {
        // Each part is checked by itself, since a limb can still be moving when the hips have come
        // to rest.
        EXPECT_LT(glm::length(b->velocity()), 0.05f) << b->gameObject().name() << " at rest";
        EXPECT_GT(b->transform().position().y, -0.02f) << b->gameObject().name() << " above the ground";
        // Every joint still holds its two parts together.
        if (auto* j = b->gameObject().GetComponent<ConfigurableJoint>()) {
            // Each anchor is given in the space of its own body, so both must go to world space
            // before they can be compared. Hips has no joint and is skipped.
            glm::vec3 own = b->transform().TransformPoint(j->anchor());
            glm::vec3 other = j->connectedBody()->transform().TransformPoint(j->connectedAnchor());
            EXPECT_LT(glm::length(own - other), 0.02f) << b->gameObject().name();
        }
    }
    // Back to kinematic, it holds the pose it came to.
    glm::vec3 lying = hips->position();
    ragdoll->SetKinematic(true);
    Steps(50);
    // Compared exactly, with no tolerance: a kinematic body that nobody moves must not drift at
    // all in 50 steps.
    EXPECT_EQ(hips->position(), lying);
}

// The widest gap between the two anchors of any joint of the ragdoll, in metres.
float WidestJointGap(const Ragdoll& ragdoll) {
    // Stays 0 for a ragdoll without joints.
    float widest = 0;
    for (const auto& b : ragdoll.bodies())
        if (auto* j = b->gameObject().GetComponent<ConfigurableJoint>()) {
            glm::vec3 own = b->transform().TransformPoint(j->anchor());
            glm::vec3 other = j->connectedBody()->transform().TransformPoint(j->connectedAnchor());
            widest = std::max(widest, glm::length(own - other));
        }
    return widest;
}

TEST_F(Ragdolls, HardFallsKeepEveryJointWithinTwoCentimetres) {
    struct Fall {
        const char* name;
        glm::vec3 at;   // feet
        int body;       // pushed part
        glm::vec3 push; // impulse, N s
    };
    const Fall falls[] = {
        {"a shot in the chest onto a crate", {0, 0, 0}, 10, {0, 5, -20}},
        {"the kill throw, hips first up into the air", {0, 0, 0}, 0, {0, 60, 0}},
        {"dropped from a ledge onto a crate", {0.3f, 2.5f, 0.3f}, 10, {12, 0, 4}},
    };
    for (const Fall& fall : falls) {
        SCOPED_TRACE(fall.name);
        // A scene of its own for each fall, so no body or crate of an earlier fall is in the way.
        PhysicsScene scene;
        scene.Ground();
        // The crate's top is at 0.4 + 0.4 = 0.8 and it spans z = -1.3 to -0.5, so a push along -Z
        // throws the ragdoll against it.
        scene.Box("Crate", {0, 0.4f, -0.9f}, glm::vec3(0.8f));
        Ragdoll* ragdoll = scene.Humanoid(fall.at)->GetComponent<Ragdoll>();
        scene.Steps(2);
        ragdoll->SetKinematic(false);
        ragdoll->body(fall.body)->AddForce(fall.push, ForceMode::Impulse);
        float widest = 0;
        for (int i = 0; i < 200; ++i) {
            scene.Steps(1);
            // Measured after every step, because a joint can be torn open at the impact and have
            // closed again by the end.
            widest = std::max(widest, WidestJointGap(*ragdoll));
        }
        EXPECT_LT(widest, 0.02f);
        // Well below the crate's top at 0.8, so the hips must not be left lying on it or still be
        // in the air.
        EXPECT_LT(ragdoll->body(0)->transform().position().y, 0.5f) << "came down";
    }
}

TEST_F(Ragdolls, FaultyPartsAreReported) {
    // Has to exist before Build() so that it records the error logged there.
    LogCapture capture;
    GameObject* o = w.CreateObject("Stick");
    auto* ragdoll = o->AddComponent<Ragdoll>();
    RagdollPart part;
    part.bone = "Missing";
    ragdoll->SetParts({part});
    ragdoll->Build();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no node named \"Missing\""));
    // The faulty part has no body, and asking for its index gives null.
    EXPECT_EQ(ragdoll->body(0), nullptr);

    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    nlohmann::json doc = {
        {"objects",
         {{{"name", "Bad"},
           {"components", {{{"type", "Ragdoll"}, {"parts", {{{"bone", "Hips"}, {"shoe", 1}}}}}}}}}}};
    EXPECT_FALSE(w.data().BuildDocument(doc, "bad.json", roots, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The path leads to the whole parts field, not to the single part in it; the message has to
    // name the unknown key.
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/parts");
    EXPECT_NE(errors[0].message.find("unknown key \"shoe\""), std::string::npos) << errors[0].message;
    w.data().DiscardRoots(roots);
}

} // namespace
} // namespace br::test

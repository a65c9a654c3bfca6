#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "PhysicsFixture.h"
#include "platform/engine/World.h"
#include "platform/physics/Ragdoll.h"

namespace br::test {
namespace {

// The world placement made afresh from the local values up the chain, with nothing kept.
struct Fresh {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    glm::mat4 matrix;
};
Fresh FreshWorld(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1), t.localScale());
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale(), local};
    Fresh p = FreshWorld(*t.parent());
    return {glm::vec3(p.matrix * glm::vec4(t.localPosition(), 1)), p.rotation * t.localRotation(),
            p.scale * t.localScale(), p.matrix * local};
}

void ExpectKeptValuesAreCurrent(const Transform& t, const std::string& when) {
    Fresh f = FreshWorld(t);
    std::string what = when + ": " + t.gameObject().name();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(t.position()[i], f.position[i], 1e-4f) << what;
        EXPECT_NEAR(t.lossyScale()[i], f.scale[i], 1e-5f) << what;
    }
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), f.rotation)), 1.0f, 1e-5f) << what;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(t.localToWorldMatrix()[c][r], f.matrix[c][r], 1e-4f) << what;
    for (Transform* child : t.children())
        ExpectKeptValuesAreCurrent(*child, when);
}

TEST(Transforms, WorldValuesFollowEveryChangeOfANodeOrAnAncestorAtOnce) {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* arm = w.CreateObject("Arm", &root->transform());
    GameObject* hand = w.CreateObject("Hand", &arm->transform());
    GameObject* other = w.CreateObject("Other");
    arm->transform().SetLocalPosition({0, 1, 0});
    hand->transform().SetLocalPosition({0, 0, 2});
    Transform& r = root->transform();
    Transform& a = arm->transform();
    Transform& h = hand->transform();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"parent moved",
         [&] {
             r.SetPosition({3, 0, 0});
         }},
        {"parent turned",
         [&] {
             r.SetLocalEulerAngles({0, 90, 0});
         }},
        {"middle scaled",
         [&] {
             a.SetLocalScale({2, 1, 0.5f});
         }},
        {"middle turned in world terms",
         [&] {
             a.SetRotation(EulerToQuat({30, 0, 10}));
         }},
        {"child placed in world terms",
         [&] {
             h.SetPosition({1, 2, 3});
         }},
        {"child looks at a point",
         [&] {
             h.LookAt({5, 5, 5});
         }},
        {"middle moved to another parent, keeping its place",
         [&] { a.SetParent(&other->transform(), true); }},
        {"new parent moved",
         [&] {
             other->transform().Translate({0, -4, 1});
         }},
        {"middle made a root", [&] { a.SetParent(nullptr, false); }},
        {"child moved under the old parent", [&] { h.SetParent(&r, false); }},
        {"old parent scaled",
         [&] {
             r.SetLocalScale({1, 3, 1});
         }},
    };
    for (const Step& s : steps) {
        // Read every value first, so each is kept when the change comes.
        for (GameObject* o : {root, arm, hand, other})
            ExpectKeptValuesAreCurrent(o->transform(), std::string("before ") + s.name);
        s.change();
        for (GameObject* o : {root, arm, hand, other})
            ExpectKeptValuesAreCurrent(o->transform(), s.name);
    }
    // Freeing a parent leaves its child a root at its own local placement.
    GameObject* child = w.CreateObject("Child", &other->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    EXPECT_NE(child->transform().position(), glm::vec3(0, 0, 1));
    child->transform().SetParent(nullptr, false);
    EXPECT_EQ(child->transform().position(), glm::vec3(0, 0, 1));
}

// A position read on its own keeps it without the ancestors keeping theirs; a change of any of
// them must still reach it.
TEST(Transforms, APositionReadAloneFollowsAChangeOfAnyAncestor) {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* arm = w.CreateObject("Arm", &root->transform());
    GameObject* hand = w.CreateObject("Hand", &arm->transform());
    arm->transform().SetLocalPosition({0, 1, 0});
    hand->transform().SetLocalPosition({0, 0, 2});
    Transform& h = hand->transform();
    const std::function<void()> changes[] = {
        [&] {
            root->transform().SetLocalPosition({3, 0, 0});
        },
        [&] {
            root->transform().SetLocalEulerAngles({0, 90, 0});
        },
        [&] {
            arm->transform().SetLocalScale({2, 1, 0.5f});
        },
        [&] {
            arm->transform().SetLocalEulerAngles({30, 0, 10});
        },
    };
    for (const auto& change : changes) {
        h.position();
        change();
        glm::vec3 fresh = FreshWorld(h).position;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(h.position()[i], fresh[i], 1e-4f);
    }
}

// Points go through every placement of the chain, both ways, also in chains deeper than the game
// usually builds (a point placed in world terms at each depth comes back where it was put).
TEST(Transforms, PointsGoThroughEveryLevelOfDeepChainsBothWays) {
    World w;
    std::vector<GameObject*> chain{w.CreateObject("Node0")};
    for (int i = 1; i < 40; ++i) {
        chain.push_back(w.CreateObject("Node" + std::to_string(i), &chain.back()->transform()));
        Transform& t = chain.back()->transform();
        t.SetLocalPosition({0.1f * static_cast<float>(i % 3), 0.2f, -0.05f * static_cast<float>(i % 5)});
        t.SetLocalEulerAngles({static_cast<float>(7 * i % 40), static_cast<float>(13 * i % 90), 5});
        t.SetLocalScale(glm::vec3(i % 4 == 0 ? 1.1f : 0.95f));
    }
    const glm::vec3 local{0.3f, -0.7f, 1.2f};
    for (int depth : {1, 2, 31, 32, 33, 40}) {
        const Transform& t = chain[static_cast<size_t>(depth - 1)]->transform();
        glm::vec3 world = t.TransformPoint(local);
        glm::vec3 fresh = glm::vec3(FreshWorld(t).matrix * glm::vec4(local, 1));
        glm::vec3 back = t.InverseTransformPoint(world);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(world[i], fresh[i], 1e-4f) << "depth " << depth;
            EXPECT_NEAR(back[i], local[i], 1e-3f) << "depth " << depth;
        }
    }
}

// Positions made together are those position() makes alone, and those of glm's operations level by
// level, to the bit, for chains of any depth
// (roots, a node and its ancestor, a node twice, an odd one left over), and they follow a change
// of an ancestor afterwards. Some scales are 1 on some axes: the way down skips those divisions.
TEST(Transforms, PositionsKeptTogetherAreTheBitsOfPositionsReadOneByOne) {
    struct Tree {
        World w;
        std::vector<Transform*> nodes;
        Tree() {
            // Two trees, 0-7 and 8-15, each a chain with a branch.
            for (int i = 0; i < 16; ++i) {
                Transform* parent =
                    i == 0 || i == 8 ? nullptr : nodes[static_cast<size_t>(i % 4 == 0 ? i - 2 : i - 1)];
                Transform& t = w.CreateObject("Node" + std::to_string(i), parent)->transform();
                float f = static_cast<float>(i);
                t.SetLocalPosition({0.3f * f, 0.7f - 0.1f * f, 0.05f * f * f});
                t.SetLocalEulerAngles({11 * f, 37 * f, 5 - 3 * f});
                t.SetLocalScale({i % 3 == 0 ? 1.0f : 1.1f, 1.0f, i % 4 == 0 ? 0.9f : 1.0f});
                nodes.push_back(&t);
            }
        }
    };
    Tree alone, together;
    const std::vector<size_t> asked{15, 7, 0, 15, 12, 3, 8, 11, 5, 13};
    auto check = [&](const std::string& when) {
        std::vector<const Transform*> list;
        for (size_t i : asked)
            list.push_back(together.nodes[i]);
        Transform::KeepPositions(list);
        for (size_t i : asked) {
            // glm's own operations, level by level up the chain.
            glm::vec3 walked = alone.nodes[i]->localPosition();
            for (const Transform* t = alone.nodes[i]->parent(); t; t = t->parent())
                walked = t->localPosition() + t->localRotation() * (t->localScale() * walked);
            glm::vec3 a = alone.nodes[i]->position(), b = together.nodes[i]->position();
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(std::bit_cast<uint32_t>(a[k]), std::bit_cast<uint32_t>(walked[k]))
                    << when << ", node " << i;
                EXPECT_EQ(std::bit_cast<uint32_t>(a[k]), std::bit_cast<uint32_t>(b[k]))
                    << when << ", node " << i;
            }
            glm::vec3 back =
                together.nodes[i]->InverseTransformPoint(together.nodes[i]->TransformPoint({1, -2, 3}));
            EXPECT_NEAR(glm::distance(back, glm::vec3(1, -2, 3)), 0, 1e-4f) << when << ", node " << i;
        }
    };
    check("first");
    for (Tree* t : {&alone, &together})
        t->nodes[2]->SetLocalPosition({0, 4, 0});
    check("after an ancestor moved");
}

// The kept version of a node stays while nothing of its placement or its chain changes, and moves
// on with a change of the node or of any ancestor, re-parenting included.
TEST(Transforms, TheKeptVersionMovesOnWithEveryChangeOfTheNodeOrItsChain) {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* other = w.CreateObject("Other");
    GameObject* arm = w.CreateObject("Arm", &root->transform());
    GameObject* hand = w.CreateObject("Hand", &arm->transform());
    Transform& h = hand->transform();
    const std::function<void()> changes[] = {
        [&] {
            root->transform().SetLocalPosition({3, 0, 0});
        },
        [&] {
            arm->transform().SetLocalEulerAngles({30, 0, 10});
        },
        [&] { h.SetLocalScale(glm::vec3(2)); },
        [&] { arm->transform().SetParent(&other->transform()); },
        [&] {
            other->transform().SetLocalPosition({0, 1, 0});
        },
        [&] { h.SetParent(nullptr); },
    };
    EXPECT_EQ(h.keptVersion(), 0u); // nothing read yet
    for (const auto& change : changes) {
        h.position();
        h.rotation();
        uint32_t read = h.keptVersion();
        EXPECT_NE(read, 0u);
        root->transform().position(); // reads change nothing
        EXPECT_EQ(h.keptVersion(), read);
        change();
        h.position();
        EXPECT_NE(h.keptVersion(), read);
    }
}

using TransformsUnderPhysics = PhysicsTest;

// Ragdoll parts are written by the physics step every fixed step: the world values read afterwards
// (their own and those of the nodes below them) are the ones the step wrote, not kept ones.
TEST_F(TransformsUnderPhysics, RagdollBonesReadWhereTheStepPutThem) {
    Ground();
    GameObject* man = Humanoid({0, 0, 0});
    Ragdoll* ragdoll = man->GetComponent<Ragdoll>();
    Steps(3);
    ExpectKeptValuesAreCurrent(man->transform(), "kinematic");
    ragdoll->SetKinematic(false);
    ragdoll->body(10)->AddForce({0, 0, -20}, ForceMode::Impulse);
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        ExpectKeptValuesAreCurrent(man->transform(), "falling, step " + std::to_string(i));
    }
    // Moving the whole man moves every bone's world position with it in the same frame.
    ragdoll->SetKinematic(true);
    std::function<Transform*(Transform&)> find = [&](Transform& t) -> Transform* {
        if (t.gameObject().name() == "Head") return &t;
        for (Transform* c : t.children())
            if (Transform* f = find(*c)) return f;
        return nullptr;
    };
    Transform* head = find(man->transform());
    ASSERT_NE(head, nullptr);
    glm::vec3 before = head->position();
    man->transform().Translate({2, 0, 0});
    EXPECT_NEAR(head->position().x, before.x + 2, 1e-4f);
    ExpectKeptValuesAreCurrent(man->transform(), "moved");
}

} // namespace
} // namespace br::test

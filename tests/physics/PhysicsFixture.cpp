/*
 * Builds the objects the physics tests share: primitive colliders at a given place, bodies added
 * to them, a ground and a jointed figure read from a JSON file. The constructor registers the
 * component types first, so that documents can name them.
 */
#include "PhysicsFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/RegisterPhysics.h"

namespace br::test {

PhysicsTest::PhysicsTest() {
    RegisterPhysicsTypes(TypeRegistry::Get());
    TypeRegistry::Get().Add<TriggerLog>("TriggerLog");
    triggerLog = &log;
}

// The log is a member of the fixture, so the pointer is cleared before it would be left pointing
// at a dead object.
PhysicsTest::~PhysicsTest() { triggerLog = nullptr; }

GameObject* PhysicsTest::Box(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

GameObject* PhysicsTest::Sphere(const std::string& name, const glm::vec3& at, float radius) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o;
}

GameObject* PhysicsTest::Capsule(const std::string& name, const glm::vec3& at, float radius, float height,
                                 int direction) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(direction);
    return o;
}

// One unit thick and centred at y = -0.5, so its top is at y = 0.
GameObject* PhysicsTest::Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }

Rigidbody* PhysicsTest::Body(GameObject* o, bool kinematic, float mass) {
    auto* b = o->AddComponent<Rigidbody>();
    b->SetIsKinematic(kinematic);
    b->SetMass(mass);
    return b;
}

GameObject* PhysicsTest::Humanoid(const glm::vec3& at) {
    std::ifstream in(std::string(BLADERAIL_TEST_DIR) + "/physics/fixtures/humanoid.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    w.data().BuildDocument(nlohmann::json{{"objects", {doc}}}, "humanoid.json", roots, errors);
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    if (roots.empty()) return nullptr;
    // The parsed roots serve as a template: the copy must be made before they are discarded, and
    // the caller gets just the copy.
    GameObject* copy = w.Instantiate(roots[0], at, glm::quat(1, 0, 0, 0));
    w.data().DiscardRoots(roots);
    return copy;
}

void PhysicsTest::Steps(int n) {
    // Frames as long as the fixed step give one physics step per frame.
    for (int i = 0; i < n; ++i) w.Frame(w.time().fixedDeltaTime);
}

} // namespace br::test

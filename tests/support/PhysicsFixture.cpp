/*
 * Builds small physics scenes in code and steps them. The shape builders add only a collider, and
 * Body turns such an object into a rigidbody afterwards. While the scene lives, triggerLog points
 * at its own log, so the TriggerLog components it registers have somewhere to report.
 */
#include "PhysicsFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/RegisterPhysics.h"

namespace br::test {

PhysicsScene::PhysicsScene() {
    RegisterPhysicsTypes(TypeRegistry::Get());
    TypeRegistry::Get().Add<TriggerLog>("TriggerLog");
    triggerLog = &log;
}

PhysicsScene::~PhysicsScene() {
    // Runs before the members are destroyed, so nothing torn down with the world finds a pointer
    // to a dead log.
    triggerLog = nullptr;
}

GameObject* PhysicsScene::Box(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

GameObject* PhysicsScene::Sphere(const std::string& name, const glm::vec3& at, float radius) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o;
}

GameObject* PhysicsScene::Capsule(const std::string& name, const glm::vec3& at, float radius, float height,
                                  int direction) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(direction);
    return o;
}

GameObject* PhysicsScene::Ground() {
    // Centred half a metre down and one metre thick, so the top face is at y = 0; it reaches 50 m
    // each way.
    return Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
}

Rigidbody* PhysicsScene::Body(GameObject* o, bool kinematic, float mass) {
    auto* b = o->AddComponent<Rigidbody>();
    b->SetIsKinematic(kinematic);
    b->SetMass(mass);
    return b;
}

GameObject* PhysicsScene::Humanoid(const glm::vec3& at) {
    std::ifstream in(std::string(BLADERAIL_TEST_DIR) + "/platform/physics/fixtures/humanoid.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    w.data().BuildDocument(nlohmann::json{{"objects", {doc}}}, "humanoid.json", roots, errors);
    for (auto& e : errors)
        ADD_FAILURE() << e.ToString();
    if (roots.empty()) return nullptr;
    GameObject* copy = w.Instantiate(roots[0], at, glm::quat(1, 0, 0, 0));
    // The built roots serve only as a template, so they are discarded once the copy exists, not
    // before.
    w.data().DiscardRoots(roots);
    return copy;
}

void PhysicsScene::Steps(int n) {
    // Each frame lasts one fixed step, so with a step of 0.02 s, Steps(50) covers one second.
    for (int i = 0; i < n; ++i)
        w.Frame(w.time().fixedDeltaTime);
}

} // namespace br::test

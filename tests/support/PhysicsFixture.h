#pragma once
// Shared fixtures for the physics tests: a scene builder and a component that logs its
// trigger contacts.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace br::test {

// Every trigger contact a TriggerLog receives, as "receiver<-other" with object names.
inline std::vector<std::string>* triggerLog = nullptr;

class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        if (triggerLog) triggerLog->push_back(gameObject().name() + "<-" + other.gameObject().name());
    }
};

// A world with the physics types registered and builders for small scenes.
struct PhysicsScene {
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Root objects with one collider, placed before their first physics update.
    GameObject* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1));
    GameObject* Sphere(const std::string& name, const glm::vec3& at, float radius = 0.5f);
    GameObject* Capsule(const std::string& name, const glm::vec3& at, float radius, float height,
                        int direction = 1);
    // A static floor whose top face is at y = 0.
    GameObject* Ground();
    // Adds a body to an object and returns it.
    Rigidbody* Body(GameObject* o, bool kinematic = false, float mass = 1);
    // The humanoid of fixtures/humanoid.json, feet at `at`, ragdoll built and kinematic.
    GameObject* Humanoid(const glm::vec3& at);
    // Frames of exactly one fixed step each.
    void Steps(int n);

    World w;
    // What the scene's TriggerLogs received.
    std::vector<std::string> log;
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {};

} // namespace br::test

// Cost of the physics per fixed step against the 60 Hz frame budget: 20 ragdolls of 11 parts
// collapsing onto a ground with 50 static boxes, with the game's query load on top (200 ray casts
// and 20 sphere overlaps per step), then the same scene once everything lies still.
//
// The ragdoll step is also measured against plain Bullet: the same ground, crates and ragdolls
// (shapes, masses, joint frames and limits read from the game's scene) built by hand in a bare
// Bullet world with six-axis joints, stepped the same way. Both report the time per ragdoll per
// step and how far any joint came apart during the collapse.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace br;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRagdolls = 20;
constexpr int kBoxes = 50;
constexpr int kRays = 200;
constexpr int kOverlaps = 20;
// Steps of one collapse, from the push until the bodies have landed (3 s of game time).
constexpr int kCollapseSteps = 150;
// The game's contact and sleep settings (docs/physics.md), given to the plain Bullet scene too.
constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.02f;
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 0.5f;
constexpr float kMaxSwingY = 85.0f;

// The humanoid shared with the physics tests.
nlohmann::json HumanoidData() {
    std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "../tests/platform/physics/fixtures/humanoid.json";
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A deterministic spread of values in [0, 1).
float Spread(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Where ragdoll i stands.
glm::vec3 RagdollSpot(int i) {
    return {(static_cast<float>(i % 5) - 2) * 6 + 1.5f, 0, (static_cast<float>(i / 5) - 1.5f) * 6 + 1.5f};
}

// The crates' places and turns (degrees about Y), none where a ragdoll stands.
struct Crate {
    glm::vec3 position;
    float yaw;
};
std::vector<Crate> Crates() {
    std::vector<Crate> out;
    for (int i = 0; static_cast<int>(out.size()) < kBoxes; ++i) {
        glm::vec3 at(Spread(i, 1) * 40 - 20, 0.4f, Spread(i, 2) * 40 - 20);
        bool clear = true;
        for (int r = 0; r < kRagdolls; ++r) {
            glm::vec3 d = at - RagdollSpot(r);
            clear = clear && d.x * d.x + d.z * d.z > 1.5f * 1.5f;
        }
        if (clear) out.push_back({at, Spread(i, 3) * 90});
    }
    return out;
}

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Ragdoll*> ragdolls;

    Scene() {
        RegisterPhysicsTypes(TypeRegistry::Get());
        World& w = *world;
        GameObject* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        for (const Crate& c : Crates()) {
            GameObject* box = w.CreateObject("Crate");
            box->transform().SetPosition(c.position);
            box->transform().SetEulerAngles({0, c.yaw, 0});
            box->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.8f));
        }
        std::vector<GameObject*> roots;
        std::vector<DataError> errors;
        w.data().BuildDocument(nlohmann::json{{"objects", {HumanoidData()}}}, "humanoid.json", roots, errors);
        if (!errors.empty() || roots.empty()) std::abort();
        for (int i = 0; i < kRagdolls; ++i) {
            GameObject* man =
                w.Instantiate(roots[0], RagdollSpot(i), EulerToQuat({0, Spread(i, 4) * 360, 0}));
            ragdolls.push_back(man->GetComponent<Ragdoll>());
        }
        w.data().DiscardRoots(roots);
        w.Frame(w.time().fixedDeltaTime);
    }

    // Every ragdoll goes limp with a hard push on the chest (about 9 m/s at most).
    void Release() {
        for (int i = 0; i < kRagdolls; ++i) {
            ragdolls[static_cast<size_t>(i)]->SetKinematic(false);
            ragdolls[static_cast<size_t>(i)]->body(10)->AddForce(Push(i), ForceMode::Impulse);
        }
    }

    static glm::vec3 Push(int i) { return {Spread(i, 5) * 40 - 20, 5, Spread(i, 6) * 40 - 20}; }

    // The widest gap between the two anchors of any ragdoll joint, in metres.
    double JointGap() const {
        double widest = 0;
        for (Ragdoll* r : ragdolls)
            for (const auto& b : r->bodies())
                if (auto* j = b->gameObject().GetComponent<ConfigurableJoint>()) {
                    glm::vec3 own = b->transform().TransformPoint(j->anchor());
                    glm::vec3 other = j->connectedBody()->transform().TransformPoint(j->connectedAnchor());
                    widest = std::max(widest, static_cast<double>(glm::length(own - other)));
                }
        return widest;
    }

    // The query load of a busy frame: taps cast from the camera, get-up rays straight down and
    // blast overlaps around the characters.
    void Queries() {
        World& w = *world;
        const glm::vec3 camera(0, 6, -25);
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) {
            if (i % 4 == 0) {
                glm::vec3 from(Spread(i, 7) * 30 - 15, 3, Spread(i, 8) * 30 - 15);
                benchmark::DoNotOptimize(Physics::RaycastAll(w, from, {0, -1, 0}));
            } else {
                glm::vec3 target(Spread(i, 9) * 30 - 15, 0, Spread(i, 10) * 30 - 15);
                benchmark::DoNotOptimize(Physics::Raycast(w, camera, target - camera, hit));
            }
        }
        for (int i = 0; i < kOverlaps; ++i) {
            glm::vec3 centre = ragdolls[static_cast<size_t>(i)]->body(0)->transform().position();
            benchmark::DoNotOptimize(Physics::OverlapSphere(w, centre, i % 2 ? 5.0f : 2.0f));
        }
    }
};

// Times steps and queries apart and reports both per fixed step, and their sum as a share of
// the frame budget in percent.
void Report(benchmark::State& state, double stepSeconds, double querySeconds) {
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    double stepMs = 1000 * stepSeconds / n, queryMs = 1000 * querySeconds / n;
    state.counters["step_ms"] = stepMs;
    state.counters["queries_ms"] = queryMs;
    state.counters["frame%"] = 100 * (stepMs + queryMs) / kFrameMs;
}

template <class Setup> void RunSteps(benchmark::State& state, Setup&& fresh, int restartEvery) {
    std::unique_ptr<Scene> scene = fresh();
    double stepSeconds = 0, querySeconds = 0;
    int steps = 0;
    for (auto _ : state) {
        if (restartEvery && steps == restartEvery) {
            state.PauseTiming();
            scene = fresh();
            steps = 0;
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        scene->world->Frame(scene->world->time().fixedDeltaTime); // exactly one fixed step
        auto t1 = Clock::now();
        scene->Queries();
        auto t2 = Clock::now();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        querySeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
    }
    Report(state, stepSeconds, querySeconds);
    state.counters["awake_bodies"] = scene->world->GetSystem<PhysicsWorld>().StatsInternal().awakeBodies;
}

// The first three seconds after 20 ragdolls go limp: the expensive part.
void BM_RagdollsCollapse(benchmark::State& state) {
    RunSteps(
        state,
        [] {
            auto s = std::make_unique<Scene>();
            s->Release();
            return s;
        },
        kCollapseSteps);
}
BENCHMARK(BM_RagdollsCollapse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene after ten seconds: bodies at rest, most of them asleep.
void BM_RagdollsAtRest(benchmark::State& state) {
    RunSteps(
        state,
        [] {
            auto s = std::make_unique<Scene>();
            s->Release();
            for (int i = 0; i < 500; ++i)
                s->world->Frame(s->world->time().fixedDeltaTime);
            return s;
        },
        0);
}
BENCHMARK(BM_RagdollsAtRest)->Unit(benchmark::kMillisecond)->UseRealTime();

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btTransform Bt(const glm::quat& q, const glm::vec3& p) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p));
}
float Radians(float degrees) {
    return degrees * glm::pi<float>() / 180.0f;
}

// The joint frame of a joint's object: X along `axis`, Y along `secondaryAxis` made perpendicular.
glm::quat JointBasis(const ConfigurableJoint& j) {
    glm::vec3 x = glm::normalize(j.axis());
    glm::vec3 y = glm::normalize(j.secondaryAxis() - x * glm::dot(x, j.secondaryAxis()));
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

// The scene of `Scene`, built by hand in a bare Bullet world: each part one rigid body with its
// primitive shape at the centre of mass, each joint a six-axis joint with locked position and the
// part's angle limits.
struct PlainScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    std::vector<btRigidBody*> chests;

    PlainScene(const Scene& game, int iterations) {
        world.setGravity({0, -9.81f, 0});
        world.getSolverInfo().m_numIterations = iterations;
        Static(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}),
               std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
        for (const Crate& c : Crates()) {
            btQuaternion q;
            q.setEulerZYX(0, Radians(c.yaw), 0);
            Static(btTransform(q, Bt(c.position)), std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
        }
        for (Ragdoll* r : game.ragdolls)
            AddRagdoll(*r);
        for (int i = 0; i < kRagdolls; ++i) {
            chests[static_cast<size_t>(i)]->applyCentralImpulse(Bt(Scene::Push(i)));
            chests[static_cast<size_t>(i)]->activate(true);
        }
    }

    ~PlainScene() {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }

    void Static(const btTransform& pose, std::unique_ptr<btCollisionShape> shape) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform = pose;
        info.m_friction = kFriction;
        info.m_rollingFriction = kRollingFriction;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        shapes.push_back(std::move(shape));
    }

    static std::unique_ptr<btCollisionShape> Shape(const ColliderGeometry& g) {
        switch (g.kind) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(Bt(g.halfExtents));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(g.radius);
        case ColliderShape::Capsule:
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
            return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
        }
        return nullptr;
    }

    void AddRagdoll(const Ragdoll& r) {
        std::vector<btRigidBody*> made;
        for (const auto& part : r.bodies()) {
            const Transform& t = part->transform();
            ColliderGeometry g = part->gameObject().GetComponent<Collider>()->GeometryInternal();
            auto shape = Shape(g);
            btVector3 inertia;
            shape->calculateLocalInertia(part->mass(), inertia);
            btRigidBody::btRigidBodyConstructionInfo info(part->mass(), nullptr, shape.get(), inertia);
            info.m_startWorldTransform =
                Bt(t.rotation(), t.position()) * btTransform(btQuaternion::getIdentity(), Bt(g.offset));
            info.m_friction = kFriction;
            info.m_rollingFriction = kRollingFriction;
            info.m_linearDamping = part->drag();
            info.m_angularDamping = part->angularDrag();
            info.m_linearSleepingThreshold = kSleepLinear;
            info.m_angularSleepingThreshold = kSleepAngular;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            made.push_back(bodies.back().get());
            world.addRigidBody(made.back());
            shapes.push_back(std::move(shape));
        }
        chests.push_back(made[10]);
        for (size_t i = 0; i < made.size(); ++i) {
            const Rigidbody& part = *r.bodies()[i];
            const auto* j = part.gameObject().GetComponent<ConfigurableJoint>();
            if (!j) continue;
            size_t parent = 0;
            while (r.bodies()[parent].Get() != j->connectedBody())
                ++parent;
            // One frame in the world at the part's node, seen from each body's centre of mass.
            btTransform frame = Bt(part.transform().rotation() * JointBasis(*j), part.transform().position());
            btRigidBody& a = *made[parent];
            btRigidBody& b = *made[i];
            auto six = std::make_unique<btGeneric6DofSpring2Constraint>(
                a, b, a.getCenterOfMassTransform().inverse() * frame,
                b.getCenterOfMassTransform().inverse() * frame, RO_XYZ);
            for (int k = 0; k < 3; ++k)
                six->setLimit(k, 0, 0);
            const float limits[3][2] = {
                {j->lowAngularXLimit(), j->highAngularXLimit()},
                {-std::min(j->angularYLimit(), kMaxSwingY), std::min(j->angularYLimit(), kMaxSwingY)},
                {-j->angularZLimit(), j->angularZLimit()}};
            for (int k = 0; k < 3; ++k)
                six->setLimit(3 + k, -Radians(limits[k][1]), -Radians(limits[k][0]));
            world.addConstraint(six.get(), true);
            joints.push_back(std::move(six));
        }
    }

    void Step(float dt) { world.stepSimulation(dt, 0, dt); }

    double JointGap() const {
        double widest = 0;
        for (const auto& j : joints) {
            btVector3 a = j->getRigidBodyA().getCenterOfMassTransform() * j->getFrameOffsetA().getOrigin();
            btVector3 b = j->getRigidBodyB().getCenterOfMassTransform() * j->getFrameOffsetB().getOrigin();
            widest = std::max(widest, static_cast<double>((a - b).length()));
        }
        return widest;
    }
};

// Ragdoll steps alone (no queries), restarting the collapse every kCollapseSteps: microseconds
// per ragdoll per step and the widest joint gap of any step, in centimetres.
template <class Fresh> void RagdollSteps(benchmark::State& state, Fresh&& fresh) {
    auto scene = fresh();
    double seconds = 0, gap = 0;
    int steps = 0;
    for (auto _ : state) {
        if (steps == kCollapseSteps) {
            state.PauseTiming();
            scene = fresh();
            steps = 0;
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        scene->Step();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        gap = std::max(gap, scene->JointGap());
        ++steps;
    }
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["us_per_ragdoll_step"] = 1e6 * seconds / n / kRagdolls;
    state.counters["widest_gap_cm"] = 100 * gap;
}

struct LayerRun {
    Scene scene;
    LayerRun() { scene.Release(); }
    void Step() { scene.world->Frame(scene.world->time().fixedDeltaTime); }
    double JointGap() const { return scene.JointGap(); }
};

struct PlainRun {
    std::unique_ptr<PlainScene> plain;
    explicit PlainRun(int iterations) {
        Scene game; // read for its parts; never stepped
        plain = std::make_unique<PlainScene>(game, iterations);
    }
    void Step() { plain->Step(1.0f / 50); }
    double JointGap() const { return plain->JointGap(); }
};

// The game's physics layer.
void BM_RagdollStep(benchmark::State& state) {
    RagdollSteps(state, [] { return std::make_unique<LayerRun>(); });
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plain Bullet with the given solver iterations (10 is Bullet's default).
void BM_RagdollStepPlainBullet(benchmark::State& state) {
    int iterations = static_cast<int>(state.range(0));
    RagdollSteps(state, [iterations] { return std::make_unique<PlainRun>(iterations); });
}
BENCHMARK(BM_RagdollStepPlainBullet)
    ->ArgName("iterations")
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();

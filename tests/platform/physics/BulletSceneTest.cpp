// The game's step world against a plain Bullet world with the same objects, settings and pair
// filter: every pose, bound, broadphase list and pair must come out the same to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletSceneInternal.h"
#include "platform/physics/PhysicsRecordsInternal.h"

namespace br::test {
namespace {

// One simulation: either the game's BulletScene or plain Bullet parts.
struct Sim {
    // Both kinds end with world and broadphase set, so the rest of the code need not know which it
    // has. The plain parts are built in the order they depend on each other.
    explicit Sim(bool game) {
        if (game) {
            scene = std::make_unique<BulletScene>();
            world = &scene->world();
            broadphase = &scene->broadphase();
            return;
        }
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        ownBroadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        plain = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), ownBroadphase.get(), solver.get(),
                                                          config.get());
        plain->getPairCache()->setOverlapFilterCallback(&filter);
        plain->getSolverInfo().m_numIterations = 10;
        // With this off, a step refreshes the bounds of active objects only, so the sleeping
        // ground is passed over.
        plain->setForceUpdateAllAabbs(false);
        world = plain.get();
        broadphase = ownBroadphase.get();
    }
    // The records own the Bullet objects and, being declared last, are destroyed before the world,
    // so the world must let go of them here. Going backwards keeps the index valid as the array
    // shrinks.
    ~Sim() {
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }
    void Step() {
        if (scene) {
            scene->Step(0.02f);
            scene->UpdateStepBounds();
        } else {
            // Zero substeps makes Bullet take one step of exactly the given 0.02 s, with no
            // leftover time carried to the next call.
            world->stepSimulation(0.02f, 0, 0.02f);
            btCollisionObjectArray& objects = world->getCollisionObjectArray();
            // Bullet refreshes bounds before it moves the bodies, so afterwards they lag behind
            // the new poses. This loop brings the moved ones up to date, as UpdateStepBounds does
            // on the game's side.
            for (int i = 0; i < objects.size(); ++i)
                if (objects[i]->isActive() && !objects[i]->isStaticOrKinematicObject())
                    world->updateSingleAabb(objects[i]);
        }
    }

    // A static collider or a trigger: a box with its own object.
    btCollisionObject& Collider(const btVector3& at, const btVector3& half, bool trigger) {
        // Each record is allocated on its own, so the user pointer to it stays valid when the
        // vector grows.
        auto& r = colliders.emplace_back(std::make_unique<ColliderRecord>());
        r->trigger = trigger;
        r->shape = std::make_unique<btBoxShape>(half);
        r->object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r->object;
        o.setCollisionShape(r->shape.get());
        o.setUserIndex(kColliderObject);
        o.setUserPointer(r.get());
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // A trigger still forms pairs but pushes nothing, and it never falls asleep. A static
        // collider starts asleep.
        if (trigger) {
            o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o.setActivationState(DISABLE_DEACTIVATION);
        } else {
            o.setActivationState(ISLAND_SLEEPING);
        }
        // Adding creates the broadphase proxy, which can already put pairs to the filter, so the
        // record and user pointer have to be complete by now.
        world->addCollisionObject(&o);
        return o;
    }
    // A body on a compound of one box.
    btRigidBody& Body(const btVector3& at, float half, bool kinematic) {
        auto& solid = colliders.emplace_back(std::make_unique<ColliderRecord>());
        auto& r = bodies.emplace_back(std::make_unique<BodyRecord>());
        r->kinematic = kinematic;
        r->solids.push_back(solid.get());
        solid->body = r.get();
        solid->shape = std::make_unique<btBoxShape>(btVector3(half, half, half));
        r->compound = std::make_unique<btCompoundShape>(false, 1);
        r->compound->addChildShape(btTransform::getIdentity(), solid->shape.get());
        btVector3 inertia(0, 0, 0);
        if (!kinematic) r->compound->calculateLocalInertia(1, inertia);
        // Mass 0 goes with the zero inertia of a kinematic body. Without a motion state the pose
        // lives in the world transform alone, which the test sets directly to move a body.
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, r->compound.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        info.m_linearSleepingThreshold = 0.3f;
        info.m_angularSleepingThreshold = 0.5f;
        r->body = std::make_unique<btRigidBody>(info);
        btRigidBody& b = *r->body;
        b.setUserIndex(kBodyObject);
        b.setUserPointer(r.get());
        // Mass 0 made the body static. The flag must change before addRigidBody, which puts static
        // bodies to sleep and leaves them out of its list of non-static ones.
        if (kinematic)
            b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        world->addRigidBody(&b);
        if (kinematic) b.setActivationState(DISABLE_DEACTIVATION);
        return b;
    }

    std::unique_ptr<BulletScene> scene;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> ownBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> plain;
    PairFilter filter;
    btDiscreteDynamicsWorld* world = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
};

// Everything of the simulation the step decides, as bits, objects by their place in the world.
std::vector<uint32_t> StateOf(const Sim& sim) {
    std::vector<uint32_t> out;
    auto add = [&out](const btVector3& v) {
        for (int i = 0; i < 3; ++i)
            out.push_back(std::bit_cast<uint32_t>(v[i]));
    };
    // Addresses differ between the two simulations, but an object's place in the world array can
    // be compared.
    auto indexOf = [](const btBroadphaseProxy* p) {
        return static_cast<uint32_t>(
            static_cast<const btCollisionObject*>(p->m_clientObject)->getWorldArrayIndex());
    };
    // Comparing bits also tells 0 from -0. An object gives 26 words: 12 for its pose, 1 for
    // activation, 12 for bounds and 1 for its stage. A body that is not kinematic adds 6 for its
    // velocities.
    const btCollisionObjectArray& objects = sim.world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        add(o->getWorldTransform().getOrigin());
        for (int r = 0; r < 3; ++r)
            add(o->getWorldTransform().getBasis()[r]);
        out.push_back(static_cast<uint32_t>(o->getActivationState()));
        auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        add(proxy->m_aabbMin);
        add(proxy->m_aabbMax);
        // The leaf's volume can be wider than the proxy's own bounds, so the two are recorded
        // separately.
        add(proxy->leaf->volume.Mins());
        add(proxy->leaf->volume.Maxs());
        out.push_back(static_cast<uint32_t>(proxy->stage));
        if (const btRigidBody* b = btRigidBody::upcast(o); b && !b->isKinematicObject()) {
            add(b->getLinearVelocity());
            add(b->getAngularVelocity());
        }
    }
    for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
        // A marker opens each list, so an object that moves from the end of one list to the head
        // of the next changes the result. The loop includes STAGECOUNT itself, the list of objects
        // that have settled.
        out.push_back(0xffff0000u + static_cast<uint32_t>(s));
        for (const btDbvtProxy* p = sim.broadphase->m_stageRoots[s]; p; p = p->links[1])
            out.push_back(indexOf(p));
    }
    // These counters reveal an extra or a missing bounds update even where the bounds come out
    // equal.
    out.push_back(sim.broadphase->m_updates_call);
    out.push_back(sim.broadphase->m_updates_done);
    // Pairs are taken in array order, so a different order fails as well as a different set.
    const btBroadphasePairArray& pairs = sim.world->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        out.push_back(indexOf(pairs[i].m_pProxy0));
        out.push_back(indexOf(pairs[i].m_pProxy1));
    }
    return out;
}

TEST(StepWorld, StepsAsPlainBulletToTheBitWithObjectsMovingStillComingAndGoing) {
    Sim game(true), plain(false);
    // Filled for the game first, then for plain Bullet: creeping and jumping hold one body for
    // each, falling holds four, so box i of simulation s is falling[s * 4 + i].
    std::vector<btRigidBody*> creeping, jumping, falling;
    for (Sim* sim : {&game, &plain}) {
        sim->Collider({0, -0.5f, 0}, {10, 0.5f, 10}, false); // the ground, asleep
        sim->Collider({2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, true);
        sim->Collider({-3, 0.5f, 1}, {0.5f, 0.5f, 0.5f}, true);
        sim->Body({2, 0.6f, 0.4f}, 0.25f, true); // kept still inside a trigger
        creeping.push_back(&sim->Body({0, 0.3f, 0}, 0.25f, true));
        jumping.push_back(&sim->Body({-3, 0.4f, 0}, 0.25f, true));
        for (int i = 0; i < 4; ++i)
            falling.push_back(
                &sim->Body({0.4f * static_cast<float>(i) - 0.6f, 1.0f + 0.6f * static_cast<float>(i), 0.1f},
                           0.2f, false));
    }
    for (int step = 0; step < 300; ++step) {
        for (size_t s = 0; s < 2; ++s) {
            Sim& sim = s == 0 ? game : plain;
            // A slow move stays inside its broadphase leaf most steps; a jump leaves it now and then.
            btTransform t = creeping[s]->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0.002f, 0, 0.001f));
            creeping[s]->setWorldTransform(t);
            if (step % 25 == 0) {
                btTransform j = jumping[s]->getWorldTransform();
                // The body switches between z = 0 and z = 0.5. At 0 it reaches to 0.25, short of
                // the trigger that begins at 0.5; at 0.5 it reaches to 0.75 and overlaps, so the
                // pair keeps coming and going.
                j.setOrigin(j.getOrigin() + btVector3(0, 0, step % 50 == 0 ? 0.5f : -0.5f));
                jumping[s]->setWorldTransform(j);
            }
            // A body leaves (the world moves its last object into its place), later one comes.
            if (step == 120) sim.world->removeRigidBody(falling[s * 4 + 1]);
            // The new body joins at the end of the world's array, after the removal has already
            // changed the order there.
            if (step == 160) sim.Body({1, 2, -0.5f}, 0.2f, false);
            sim.Step();
        }
        // Comparing after each step and stopping at the first difference names the step where the
        // two part, before the error spreads.
        ASSERT_EQ(StateOf(game), StateOf(plain)) << "after step " << step + 1;
    }
    // The falling boxes came to rest on the ground and fell asleep; the still parts were tested.
    EXPECT_FALSE(falling[0]->isActive());
    // Guards against a comparison that passes only because hardly anything touches.
    EXPECT_GT(game.world->getPairCache()->getNumOverlappingPairs(), 4);
}

} // namespace
} // namespace br::test

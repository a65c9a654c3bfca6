// The shipped levels as a rider meets them: nothing solid stands on the path or where the camera
// passes, and from each stop the camera sees every enemy of that stop (and the lock from the
// cage stop) without scenery in the way.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "core/GameManager.h"
#include "opponents/CageManager.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "platform/motion/SplineComputer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"

namespace br::test {
namespace {

constexpr int kLevels = 20;
// The rider: 0.3 m either side of the path, from the feet to the head.
constexpr float kRiderRadius = 0.3f;
constexpr float kRiderHeights[] = {0.4f, 0.9f, 1.4f};
// The camera's place on the rig (player_rig.json) and how close it may come to a surface.
const glm::vec3 kCameraOffset{0.55f, 2.6f, -3.2f};
constexpr float kCameraClearance = 0.2f;

class LevelPathsTest : public GameTest {
protected:
    // The play scene at a stored level, started and with its physics in place.
    void Load(int level) {
        NewWorld();
        PlayerPrefs::SetInt("level", level);
        ASSERT_TRUE(world->LoadSceneImmediate("GamePlay"));
        for (int i = 0; i < 3; ++i)
            world->Frame(1 / 60.f);
        Physics::SyncTransforms(*world);
    }
    GameObject* Content(int /*level*/) {
        GameManager* gm = GameManager::Instance.Get();
        return gm ? gm->levelPrefebs[static_cast<size_t>(gm->ContentIndex(gm->levelPrefebs.size()))].Get()
                  : nullptr;
    }
    static bool Under(const GameObject& o, const GameObject& root) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == &root) return true;
        return false;
    }
    // What may stand where the rider passes: the ground, trigger volumes, the rider himself, and
    // the enemies, who are down by the time he gets there (their weapons and shields with them).
    static bool MayBeOnThePath(const Collider& c) {
        const GameObject& o = c.gameObject();
        if (c.isTrigger() || o.CompareTag("ground")) return true;
        if (o.GetComponentInParent<PlayerController>()) return true;
        return o.GetComponentInParent<EnemyController>() != nullptr;
    }
    // Where the camera is when the rider stands at `s`: the rig turns with the path (it looks
    // along the way of travel, as the path follower turns it), the camera sits on the rig.
    static glm::vec3 Eye(const SplineComputer& path, float s) {
        glm::vec3 dir = path.DirectionAt(s);
        glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        return path.PositionAt(s) + glm::quatLookAtLH(dir, up) * kCameraOffset;
    }
    static std::string Describe(const GameObject& o) {
        std::string path = o.name();
        for (const Transform* t = o.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }
};

TEST_F(LevelPathsTest, NothingSolidStandsOnTheRidersWayOrWhereTheCameraPasses) {
    for (int level = 0; level < kLevels; ++level) {
        Load(level);
        GameObject* content = Content(level);
        ASSERT_TRUE(content);
        SplineComputer* path = content->GetComponentInChildren<SplineComputer>();
        ASSERT_TRUE(path);
        std::set<std::string> inTheWay, cameraInside;
        for (float s = 0; s <= path->length(); s += 0.25f) {
            glm::vec3 p = path->PositionAt(s);
            for (float h : kRiderHeights)
                for (Collider* c : Physics::OverlapSphere(*world, p + glm::vec3(0, h, 0), kRiderRadius))
                    if (!MayBeOnThePath(*c)) inTheWay.insert(Describe(c->gameObject()));
            for (Collider* c : Physics::OverlapSphere(*world, Eye(*path, s), kCameraClearance))
                if (!c->isTrigger()) cameraInside.insert(Describe(c->gameObject()));
        }
        std::ostringstream a, b;
        for (const std::string& n : inTheWay)
            a << " " << n;
        for (const std::string& n : cameraInside)
            b << " " << n;
        EXPECT_TRUE(inTheWay.empty()) << "level " << level << ": on the rider's way:" << a.str();
        EXPECT_TRUE(cameraInside.empty()) << "level " << level << ": the camera passes through:" << b.str();
    }
}

TEST_F(LevelPathsTest, FromEachStopTheCameraSeesItsEnemiesAndTheLock) {
    for (int level = 0; level < kLevels; ++level) {
        Load(level);
        GameObject* content = Content(level);
        ASSERT_TRUE(content);
        SplineComputer* path = content->GetComponentInChildren<SplineComputer>();
        ASSERT_TRUE(path);
        // Where the player stands for each group: the start, then the stop triggers in order.
        std::vector<float> stops{0};
        float cageStop = 0;
        for (const SplineTrigger& t : path->triggers)
            for (const EventList::Binding& b : t.onCross.bindings()) {
                if (b.method && b.method->name == "PlayerStop") stops.push_back(t.DistanceOn(path->length()));
                if (b.method && b.method->name == "ReachCage") cageStop = t.DistanceOn(path->length());
            }
        std::sort(stops.begin(), stops.end());
        for (EnemyCountChecker* g : content->GetComponentsInChildren<EnemyCountChecker>()) {
            ASSERT_LT(static_cast<size_t>(g->SetNum), stops.size());
            glm::vec3 eye = Eye(*path, stops[static_cast<size_t>(g->SetNum)]);
            for (const Ref<GameObject>& e : g->Enemies) {
                EnemyController* enemy = e->GetComponent<EnemyController>();
                bool seen = false;
                std::string blocker;
                for (size_t part : {size_t(9), size_t(10), size_t(0)}) {
                    GameObject& bone = enemy->ragdolls[part]->gameObject();
                    Collider* c = bone.GetComponent<Collider>();
                    glm::vec3 aim = bone.transform().TransformPoint(c->center());
                    RaycastHit hit;
                    if (!Physics::Raycast(*world, eye, aim - eye, hit, Physics::kInfinity,
                                          RayCaster::kTapLayers))
                        continue;
                    // Its own body, or the cover the level puts before it on purpose.
                    if (Under(*hit.object, *e.Get()) || RayCaster::IsTargetTag(*hit.object))
                        seen = true;
                    else
                        blocker = Describe(*hit.object);
                }
                EXPECT_TRUE(seen) << "level " << level << ": " << Describe(*e.Get()) << " is hidden by "
                                  << blocker;
            }
        }
        CageManager* cage = CageManager::instance.Get();
        ASSERT_TRUE(cage && cage->Lockcol);
        cage->Lockcol->SetEnabled(true);
        GameObject& lock = cage->Lockcol->gameObject();
        glm::vec3 eye = Eye(*path, cageStop);
        glm::vec3 aim = lock.transform().TransformPoint(cage->Lockcol->center());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(*world, eye, aim - eye, hit, Physics::kInfinity, RayCaster::kTapLayers));
        EXPECT_EQ(hit.object, &lock) << "level " << level << ": the lock is hidden by "
                                     << Describe(*hit.object);
    }
}

// A knife kill knocks a body over and back a little, as a player would believe: the start
// walker of level 1, killed by a head hit, ends its fall a few metres from where it stood.
TEST_F(LevelPathsTest, AKilledWalkerFallsWhereAPlayerWouldBelieveIt) {
    Load(0);
    PlayerController* pc = world->FindObjectOfType<PlayerController>();
    GameObject* content = Content(0);
    ASSERT_TRUE(pc && content);
    EnemyController* walker =
        content->transform().Find("Group0/Walker")->gameObject().GetComponent<EnemyController>();
    ASSERT_TRUE(walker);
    pc->TapToPlay();
    for (int i = 0; i < 60; ++i)
        world->Frame(1 / 60.f);
    GameObject& hips = walker->ragdolls[0]->gameObject();
    GameObject& head = walker->ragdolls[9]->gameObject();
    pc->ThrowKnife(&head);
    float maxRise = 0, startY = 0;
    glm::vec3 hitAt{0};
    bool hit = false;
    for (int i = 0; i < 300; ++i) {
        world->Frame(1 / 60.f);
        if (!hit && walker->totalHealth <= 0) {
            hit = true;
            hitAt = hips.transform().position();
            startY = hitAt.y;
        }
        if (hit) maxRise = std::max(maxRise, hips.transform().position().y - startY);
    }
    ASSERT_TRUE(hit) << "the head hit kills";
    glm::vec3 end = hips.transform().position();
    float thrown = glm::length(glm::vec2(end.x - hitAt.x, end.z - hitAt.z));
    std::printf("[ figure ] head kill: hips thrown %.2f m, rising %.2f m\n", thrown, maxRise);
    EXPECT_LT(thrown, 3.0f);
    EXPECT_LT(maxRise, 1.0f);
}

} // namespace
} // namespace br::test

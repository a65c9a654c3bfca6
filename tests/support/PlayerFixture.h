#pragma once
// A small play scene built in code around the real player rig: saved data in a temporary folder,
// service calls recorded as "sink:name", a straight path, the level manager with one content,
// the panels the ride touches, and builders for encounter groups, enemies and props.
#include <glm/vec3.hpp>

#include "GameFixture.h"

namespace br {
class Animator;
class EnemyController;
class EnemyCountChecker;
class GameManager;
class MoveToObject;
class PlayerController;
class RayCaster;
class Rigidbody;
class SplineFollower;
} // namespace br

namespace br::test {

class PlayerTest : public GameTest {
protected:
    void SetUp() override;

    // Builds the scene; call after adding what the level content should hold (or before, for
    // things that need no start). Runs one frame so everything has started.
    void StartLevel();
    // The pointer pressed and, one frame later, released at a world point as the camera sees it.
    void TapAt(const glm::vec3& world);
    // Releases a throw at once: what the throw animation's release does, without its wind-up.
    MoveToObject* Release();

    // An encounter group in the level content.
    EnemyCountChecker* Group(int setNum);
    // An enemy of a group with a body (tag "Enemy", ragdoll body 0) and a head (tag "Head"),
    // standing at `at` and facing the player.
    EnemyController* Enemy(EnemyCountChecker* group, const glm::vec3& at, float health = 100);
    // A static box collider with a tag, at a world point.
    GameObject* Prop(const std::string& name, const std::string& tag, const glm::vec3& at,
                     const glm::vec3& size = glm::vec3(1));
    GameObject* Body(EnemyController* e);
    GameObject* Head(EnemyController* e);
    using GameTest::Count;
    // The recorded service calls whose "sink:name" equals `call`.
    int Count(const std::string& call) const;
    bool AnimBool(const char* name) const;
    bool CameraBool(const char* name) const;
    std::vector<MoveToObject*> Knives() const;

    GameObject* content = nullptr;
    GameObject* tapToPlay = nullptr;
    GameObject* restartBtn = nullptr;
    GameObject* losePanel = nullptr;
    GameObject* winPanel = nullptr;
    GameObject* instrPanel = nullptr;
    GameManager* gm = nullptr;
    PlayerController* pc = nullptr;
    RayCaster* rc = nullptr;
    SplineFollower* follower = nullptr;
};

} // namespace br::test

/*
 * Builds a play scene object by object and then drives it. SetUp leaves the level manager
 * inactive, a test adds groups, enemies and props under the content object, and StartLevel then
 * loads the rig, hands its parts to the manager and activates it. The pointers pc, rc and follower
 * stay null until StartLevel has run, so Release and AnimBool, which go through pc, need it first.
 * TapAt works by changing the pointer state and stepping frames, while the query helpers read the
 * recorded calls, the animators or the world afresh each time.
 */
#include "PlayerFixture.h"

#include <algorithm>

#include "core/GameManager.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/EnemyFillBar.h"
#include "platform/anim/Animator.h"
#include "platform/motion/SplineComputer.h"
#include "platform/motion/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "player/MoveToObject.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "telemetry/Firebasecall.h"
#include "ui/PanelManager.h"
#include "ui/UIManager.h"

namespace br::test {

void PlayerTest::SetUp() {
    Firebasecall::firebaseInitialized = true;
    world->CreateObject("Firebase")->AddComponent<Firebasecall>();
    world->CreateObject("KillBar")->AddComponent<EnemyFillBar>();
    GameObject* ui = world->CreateObject("UI");
    tapToPlay = world->CreateObject("TapToPlay", &ui->transform());
    restartBtn = world->CreateObject("Restart", &ui->transform());
    restartBtn->SetActive(false);
    losePanel = world->CreateObject("LosePanel", &ui->transform());
    winPanel = world->CreateObject("WinPanel", &ui->transform());
    instrPanel = world->CreateObject("InstrPanel", &ui->transform());
    UIManager* uim = ui->AddComponent<UIManager>();
    uim->tapToPlayBtn = tapToPlay;
    uim->RestartBtn = restartBtn;
    uim->winPanel = winPanel;
    uim->losePanel = losePanel;
    // Both managers point at the same win and lose panels, so a test sees the effect of either one
    // through winPanel and losePanel.
    PanelManager* panels = ui->AddComponent<PanelManager>();
    panels->LosePanel = losePanel;
    panels->WinPanel = winPanel;
    panels->InstrPanel = instrPanel;

    GameObject* gmObj = world->CreateObject("GameManager");
    // Inactive while its fields are filled; StartLevel activates it only after the follower and
    // the ray caster have been assigned too.
    gmObj->SetActive(false);
    gm = gmObj->AddComponent<GameManager>();
    content = world->CreateObject("Level0");
    gm->levelPrefebs.emplace_back(content);
    GameObject* path = world->CreateObject("Path", &content->transform());
    SplineComputer* spline = path->AddComponent<SplineComputer>();
    // Four points 20 apart on the z axis give a straight path from z = 0 to z = 60, with x and y
    // at zero throughout.
    spline->SetPoints({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}});
    gm->splineComputer.emplace_back(spline);
}

void PlayerTest::StartLevel() {
    GameObject* rig = world->Instantiate(world->Template("player_rig"));
    // A failed ASSERT returns from this function at once, so the manager stays inactive and pc, rc
    // and follower keep their null values.
    ASSERT_TRUE(rig) << "player_rig did not load";
    pc = rig->GetComponent<PlayerController>();
    rc = rig->GetComponent<RayCaster>();
    follower = rig->GetComponent<SplineFollower>();
    gm->splineFollower = follower;
    gm->rayCaster = rc;
    gm->gameObject().SetActive(true);
    Frames(1);
}

void PlayerTest::TapAt(const glm::vec3& point) {
    Camera* cam = Camera::main(*world);
    ASSERT_TRUE(cam);
    // Projected once, before the press. The release reuses the same screen position, so a camera
    // that moves during the first frame does not turn the tap into a drag.
    glm::vec3 s = cam->WorldToScreenPoint(point);
    world->input().Press({s.x, s.y});
    Frames(1);
    world->input().Release({s.x, s.y});
    Frames(1);
}

// Finds the new knife by comparing the list before and after the throw. With two knives before and
// three after, it returns the third entry, which relies on the world listing the newest last; when
// the count has not grown it returns null.
MoveToObject* PlayerTest::Release() {
    auto before = Knives();
    pc->ResetThrowAnim();
    auto after = Knives();
    return after.size() > before.size() ? after.back() : nullptr;
}

EnemyCountChecker* PlayerTest::Group(int setNum) {
    GameObject* o = world->CreateObject("Group" + std::to_string(setNum), &content->transform());
    EnemyCountChecker* g = o->AddComponent<EnemyCountChecker>();
    g->SetNum = setNum;
    return g;
}

EnemyController* PlayerTest::Enemy(EnemyCountChecker* group, const glm::vec3& at, float health) {
    GameObject* root = world->CreateObject("Enemy", &group->transform());
    root->transform().SetPosition(at);
    // The target takes the enemy's own height, so the enemy turns towards the z axis origin
    // without tilting: one at {0, 3, 20} looks at {0, 3, 0}.
    root->transform().LookAt({0, at.y, 0});
    EnemyController* e = root->AddComponent<EnemyController>();
    e->totalHealth = health;
    GameObject* body = world->CreateObject("Body", &root->transform());
    body->SetTag("Enemy");
    // With colliders centred on their objects and the root at y = 0, the body box spans y 0.5 to
    // 1.5 and the head sphere 1.55 to 1.85. They do not overlap, so a hit can be aimed at one or
    // the other.
    body->transform().SetLocalPosition({0, 1.0f, 0});
    body->AddComponent<BoxCollider>()->SetSize({0.5f, 1.0f, 0.3f});
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetMass(10); // heavy enough that a knife can catch a body it has knocked flying
    GameObject* head = world->CreateObject("Head", &root->transform());
    head->SetTag("Head");
    head->transform().SetLocalPosition({0, 1.7f, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.15f);
    Rigidbody* hb = head->AddComponent<Rigidbody>();
    hb->SetIsKinematic(true);
    hb->SetMass(5);
    // Order matters: index 0 is the body and index 1 the head.
    e->ragdolls = {rb, hb};
    return e;
}

GameObject* PlayerTest::Prop(const std::string& name, const std::string& tag, const glm::vec3& at,
                             const glm::vec3& size) {
    GameObject* o = world->CreateObject(name, &content->transform());
    o->SetTag(tag);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// Expects an enemy made by Enemy, since the child is looked up by the name given there and the
// result is used directly. Head has the same precondition.
GameObject* PlayerTest::Body(EnemyController* e) {
    return &e->gameObject().transform().Find("Body")->gameObject();
}
GameObject* PlayerTest::Head(EnemyController* e) {
    return &e->gameObject().transform().Find("Head")->gameObject();
}

// Compares whole strings, so a call whose name merely begins with the given text is not counted.
int PlayerTest::Count(const std::string& call) const {
    auto names = Names();
    return static_cast<int>(std::count(names.begin(), names.end(), call));
}

bool PlayerTest::AnimBool(const char* name) const {
    return pc->gameObject().GetComponent<Animator>()->GetBool(name);
}

bool PlayerTest::CameraBool(const char* name) const {
    return Camera::main(*world)->gameObject().GetComponent<Animator>()->GetBool(name);
}

std::vector<MoveToObject*> PlayerTest::Knives() const {
    return world->FindObjectsOfType<MoveToObject>();
}

} // namespace br::test

// The thrown knife: flight, damage by body part, kills and their group bookkeeping, bombs,
// barrels, shields, crates, bullets, civilians, the lock, markers and vanished targets.
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "PlayerFixture.h"
#include "core/GameManager.h"
#include "opponents/BreakEffect.h"
#include "opponents/CageManager.h"
#include "opponents/CivilianType.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/EnemyFillBar.h"
#include "opponents/MoveBullet.h"
#include "opponents/RefugeeController.h"
#include "platform/engine/Log.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/TweenAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "player/MoveToObject.h"
#include "player/PlayerController.h"

namespace br::test {
namespace {

// Tests share one pattern. Targets are placed straight ahead along z, StartLevel runs, PlayerStop
// holds the ride where the stop matters, and a knife is thrown and flown frame by frame until it
// lands. Health, group, parent and physics state are read right after the landing, and Run then
// steps on for effects that come later.
class KnifeTest : public PlayerTest {
protected:
    // A throw has two stages: ThrowKnife takes the target, and Release hands back the knife that
    // flies. Tests that need something to happen between the two, or that aim at a point, call the
    // stages themselves.
    MoveToObject* ThrowAt(GameObject* target) {
        pc->ThrowKnife(target);
        return Release();
    }
    // Runs frames until the knife has arrived (or is gone); false if it is still flying after 3 s.
    bool Land(MoveToObject* knife) {
        // The knife can be destroyed during a frame, so it is watched through a Ref, which turns
        // false then; the raw pointer would dangle. A true result therefore does not prove that
        // the knife still exists.
        Ref<MoveToObject> k(knife);
        // The check comes before each frame, so a knife that arrives during the 180th frame still
        // counts as flying.
        for (int i = 0; i < 180; ++i) {
            if (!k || !k->Throw) return true;
            Frames(1);
        }
        return false;
    }
    // Without a fill bar this gives -1, so a missing bar cannot pass for a count of zero kills.
    int KillCount() const { return EnemyFillBar::instance ? EnemyFillBar::instance->count : -1; }
    // Dropping y keeps the upward push of a hit and the pull of gravity out of the measured
    // knock-back.
    static float Horizontal(const glm::vec3& v) { return glm::length(glm::vec2(v.x, v.z)); }
    static Rigidbody* Rb(GameObject* o) { return o->GetComponent<Rigidbody>(); }
    // A breakable piece: a tagged box on a kinematic body below `parent`.
    GameObject* Piece(GameObject* parent, const std::string& tag, const glm::vec3& local, bool trigger) {
        // The body starts kinematic, so the piece stays where it is put until a hit releases it.
        // Tests read isKinematic afterwards to tell released pieces from those left alone.
        GameObject* p = world->CreateObject("Piece", &parent->transform());
        p->SetTag(tag);
        p->transform().SetLocalPosition(local);
        BoxCollider* c = p->AddComponent<BoxCollider>();
        c->SetSize({0.4f, 0.4f, 0.1f});
        c->SetIsTrigger(trigger);
        p->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return p;
    }
    // The level number is stored before StartLevel so that the level starts with it. The bomb flag
    // is set afterwards, so nothing done during the start can overwrite it before the throw.
    void MakeBombLevel() {
        PlayerPrefs::SetInt("level", 2);
        StartLevel();
        gm->isbomnlevel = true;
    }
};

TEST_F(KnifeTest, AHeadHitKillsClearsTheStopAndMovesOn) {
    EnemyCountChecker* g = Group(1);
    EnemyController* e = Enemy(g, {0, 0, 10});
    StartLevel();
    // The stop number matches the group's number. Killing that group's last enemy is what lets the
    // ride go on.
    pc->PlayerStop(1);
    MoveToObject* knife = ThrowAt(Head(e));
    ASSERT_TRUE(Land(knife));
    EXPECT_LE(e->totalHealth, 0);
    EXPECT_TRUE(g->Enemies.empty());
    EXPECT_EQ(KillCount(), 1);
    EXPECT_EQ(knife->transform().parent(), &Head(e)->transform()) << "the knife sticks in the head";
    EXPECT_FALSE(knife->gameObject().GetComponent<SphereCollider>()->enabled());
    // Velocity times mass gives back the impulse, so the expected 150 holds whatever the head
    // weighs. It is read in the frame of the landing, before drag or contacts can change it much.
    EXPECT_NEAR(Horizontal(Rb(Head(e))->velocity()) * Rb(Head(e))->mass(), 150, 1) << "a killing hit";
    // The two runs bracket the delay: the ride still stands 0.65 s after the landing and moves by
    // 0.75 s.
    Run(0.65f);
    EXPECT_FALSE(follower->follow);
    Run(0.1f);
    EXPECT_TRUE(follower->follow);
}

// A knife shows in what it hit: its guard sits surfaceOffset out of the surface along its line,
// the blade in, and it moves with that part from then on.
TEST_F(KnifeTest, AKnifeIsSetIntoTheSurfaceItHitAndMovesWithIt) {
    EnemyController* e = Enemy(Group(1), {0.4f, 0, 11}, 1000);
    GameObject* box = Prop("Box", "Box", {-1.5f, 1, 12}, {0.8f, 0.8f, 0.8f});
    box->AddComponent<Rigidbody>()->SetIsKinematic(true);
    StartLevel();
    for (GameObject* part : {Head(e), Body(e), box}) {
        MoveToObject* knife = ThrowAt(part);
        ASSERT_TRUE(Land(knife)) << part->name();
        glm::vec3 guard = knife->transform().position(), along = knife->transform().forward();
        RaycastHit hit;
        // The ray starts at the guard and runs along the blade, so its length to the collider is
        // how far the guard stands out of the surface. A knife turned away from the part would
        // miss and fail here.
        ASSERT_TRUE(part->GetComponent<Collider>()->Raycast(guard, along, hit))
            << part->name() << ": the blade points into it";
        std::printf("[ figure ] %s: guard %.3f m from the surface along the blade\n", part->name().c_str(),
                    hit.distance);
        EXPECT_NEAR(hit.distance, knife->surfaceOffset, 0.01f) << part->name();
        EXPECT_EQ(knife->transform().parent(), &part->transform()) << part->name();
        // The guard's place is kept in the part's own space, then the part is shifted and turned
        // by 1.2 rad. No frame runs before the comparison, so only real parenting keeps the local
        // point the same; code that copied the position each frame would fail.
        glm::vec3 local = part->transform().InverseTransformPoint(guard);
        part->transform().SetPosition(part->transform().position() + glm::vec3(0.3f, -0.5f, 0.2f));
        part->transform().SetRotation(glm::angleAxis(1.2f, glm::vec3(1, 0, 0)));
        EXPECT_LT(
            glm::distance(part->transform().InverseTransformPoint(knife->transform().position()), local),
            1e-4f)
            << part->name() << ": the knife moves with it";
    }
}

TEST_F(KnifeTest, BodyHitsTakeTheirShareEachAndKnockDown) {
    EnemyCountChecker* g = Group(1);
    EnemyController* e = Enemy(g, {0, 0, 10});
    StartLevel();
    pc->PlayerStop(1);
    ASSERT_TRUE(Land(ThrowAt(Body(e))));
    // An enemy starts with 100 health unless told otherwise and a body hit takes 25, so two hits
    // leave 75 and then 50.
    EXPECT_FLOAT_EQ(e->totalHealth, 75);
    Rigidbody* hips = Rb(Body(e));
    EXPECT_NEAR(Horizontal(hips->velocity()) * hips->mass(), 50, 1) << "a hit that leaves health";
    EXPECT_NEAR(hips->velocity().y * hips->mass(), 60, 2) << "the upward push on ragdoll body 0";
    ASSERT_TRUE(Land(ThrowAt(Body(e))));
    EXPECT_FLOAT_EQ(e->totalHealth, 50);
    EXPECT_EQ(g->Enemies.size(), 1u);
    EXPECT_EQ(KillCount(), 0);
    // A kill frees the ride within 0.75 s, so a full second without movement shows that a wounded
    // enemy keeps the stop.
    Run(1.0f);
    EXPECT_FALSE(follower->follow);
}

TEST_F(KnifeTest, AKnifeOnADeadEnemyTakesNothingButStillKnocksItAbout) {
    EnemyCountChecker* g = Group(1);
    // With 20 health one body hit kills: 20 - 25 = -5. Health is not clamped at zero, which lets
    // the later check see whether a second hit took more.
    EnemyController* e = Enemy(g, {0, 0, 10}, 20);
    StartLevel();
    pc->PlayerStop(1);
    ASSERT_TRUE(Land(ThrowAt(Body(e))));
    ASSERT_FLOAT_EQ(e->totalHealth, -5);
    Run(0.5f);
    Rigidbody* hips = Rb(Body(e));
    // Clearing the velocity removes what is left of the first knock, so the next reading holds the
    // second knife's push alone.
    hips->SetVelocity({0, 0, 0});
    MoveToObject* second = ThrowAt(Body(e));
    ASSERT_TRUE(Land(second));
    EXPECT_FLOAT_EQ(e->totalHealth, -5) << "no second damage";
    EXPECT_EQ(KillCount(), 1) << "removed from its group once";
    EXPECT_GT(Horizontal(hips->velocity()) * hips->mass(), 100) << "impact 150, not 50";
}

TEST_F(KnifeTest, ABombAtTheGroundKillsEverythingWithinFiveAndGoesASecondLater) {
    EnemyCountChecker* g = Group(1);
    // Distances from the blast point (0, 0, 12) decide who dies: nearA is 1 m away, nearB about
    // 2.2 m, and far 9 m, well outside the radius of 5.
    EnemyController* nearA = Enemy(g, {1, 0, 12});
    EnemyController* nearB = Enemy(g, {-2, 0, 13});
    EnemyController* far = Enemy(g, {0, 0, 21});
    MakeBombLevel();
    pc->PlayerStop(1);
    pc->ThrowKnife(glm::vec3(0, 0, 12));
    MoveToObject* bomb = Release();
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->isbomb);
    EXPECT_TRUE(bomb->knifes[9]->activeSelf()) << "stored level 2 throws bomb model 9";
    Ref<MoveToObject> ref(bomb);
    // A negative time means no blast yet and also ends the loop once it is set. The loop gives up
    // after 120 frames, 2 s, and the assertion below then fails.
    double blastAt = -1;
    for (int i = 0; i < 120 && blastAt < 0; ++i) {
        Frames(1);
        if (nearA->totalHealth <= 0) blastAt = world->time().time;
    }
    ASSERT_GE(blastAt, 0) << "the bomb never went off";
    EXPECT_LE(nearB->totalHealth, 0);
    EXPECT_FLOAT_EQ(far->totalHealth, 100);
    EXPECT_EQ(KillCount(), 2)
        << "each enemy is counted once, whatever number of its colliders the blast touches";
    EXPECT_EQ(g->Enemies.size(), 1u);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->BombEffect->activeSelf());
    Run(0.9f);
    EXPECT_TRUE(ref);
    Run(0.15f);
    EXPECT_FALSE(ref) << "removed 1 s after the blast";
}

TEST_F(KnifeTest, ABombOnAnEnemyTakesAHundredAndBlastsNothingElse) {
    EnemyCountChecker* g = Group(1);
    EnemyController* hit = Enemy(g, {0, 0, 10}, 150);
    // This enemy stands 1 m from the one hit, close enough to die if the bomb had gone off at the
    // ground. Its full health shows that a direct hit does no area damage; the target alone goes
    // from 150 to 50.
    EnemyController* beside = Enemy(g, {1, 0, 10});
    MakeBombLevel();
    pc->PlayerStop(1);
    MoveToObject* bomb = ThrowAt(Body(hit));
    ASSERT_TRUE(Land(bomb));
    EXPECT_FLOAT_EQ(hit->totalHealth, 50);
    EXPECT_FLOAT_EQ(beside->totalHealth, 100);
    EXPECT_TRUE(bomb->BombEffect->activeSelf());
}

TEST_F(KnifeTest, ABarrelKillsEveryEnemyWithinSevenOfTheKnife) {
    EnemyCountChecker* g = Group(1);
    // Measured from the barrel at z 12, a is 3 m away and b about 3.6 m, while behind is 10 m
    // away, so small differences in where the knife stops do not change who is within 7 m.
    EnemyController* a = Enemy(g, {3, 0, 12});
    EnemyController* b = Enemy(g, {-2, 0, 15});
    EnemyController* behind = Enemy(g, {0, 0, 22});
    GameObject* barrel = Prop("Barrel", "Explosive", {0, 0.6f, 12}, {0.6f, 1.2f, 0.6f});
    MeshRenderer* mesh = barrel->AddComponent<MeshRenderer>();
    mesh->SetModel("barrel");
    ParticleSystem* burst =
        world->CreateObject("Burst", &barrel->transform())->AddComponent<ParticleSystem>();
    // With playOnAwake off, a playing burst can only have been started by the break.
    burst->playOnAwake = false;
    barrel->AddComponent<BreakEffect>()->breakEffect = burst;
    StartLevel();
    pc->PlayerStop(1);
    ASSERT_TRUE(Land(ThrowAt(barrel)));
    EXPECT_LE(a->totalHealth, 0);
    EXPECT_LE(b->totalHealth, 0);
    EXPECT_FLOAT_EQ(behind->totalHealth, 100);
    EXPECT_EQ(KillCount(), 2);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(barrel->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(mesh->material()->color, (Color{0, 0, 0, 1}));
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(Knives().empty());
}

TEST_F(KnifeTest, AShieldHitBurstsTheNearPiecesOfItsOwnAssemblyOnly) {
    EnemyController* carrier = Enemy(Group(1), {0, 0, 12});
    GameObject* shield = world->CreateObject("Shield", &carrier->transform());
    shield->transform().SetLocalPosition({0, 1, 0.5f});
    GameObject* hitPiece = Piece(shield, "Shield", {0, 0, 0}, false);
    // The near piece sits 0.5 m from the plate that is hit and the far one 3 m, so distance alone
    // separates them within one assembly.
    GameObject* nearPiece = Piece(shield, "Shield", {0.5f, 0, 0}, false);
    GameObject* farPiece = Piece(shield, "Shield", {0, 3, 0}, false);
    GameObject* other = Prop("OtherShield", "Untagged", {0, 0, 0});
    other->transform().SetPosition({-0.6f, 1, 11.5f});
    // This piece has the same tag and stands close by, but under another root. It must stay
    // kinematic, which shows that the burst is limited by assembly as well as by distance.
    GameObject* otherPiece = Piece(other, "Shield", {0, 0, 0}, false);
    StartLevel();
    MoveToObject* knife = ThrowAt(hitPiece);
    ASSERT_TRUE(Land(knife));
    EXPECT_EQ(knife->transform().parent(), &hitPiece->transform()) << "the knife stays in the plate it hit";
    EXPECT_EQ(shield->transform().parent(), nullptr) << "the assembly comes off its carrier";
    EXPECT_FALSE(Rb(hitPiece)->isKinematic());
    EXPECT_FALSE(Rb(nearPiece)->isKinematic());
    EXPECT_TRUE(Rb(farPiece)->isKinematic());
    EXPECT_TRUE(Rb(otherPiece)->isKinematic());
}

TEST_F(KnifeTest, ACrateBreaksOnceAndItsPiecesFall) {
    GameObject* crate = Prop("Crate", "Untagged", {0, 0.5f, 10});
    ParticleSystem* burst = world->CreateObject("Burst", &crate->transform())->AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    BreakEffect* fx = crate->AddComponent<BreakEffect>();
    fx->breakEffect = burst;
    // The tag is on the panels while BreakEffect is on their parent, so a hit on a panel has to
    // find the crate above it. The panels start as triggers and turn solid when it breaks.
    GameObject* front = Piece(crate, "Box", {0, 0, -0.5f}, true);
    GameObject* top = Piece(crate, "Box", {0, 0.5f, 0}, true);
    StartLevel();
    MoveToObject* knife = ThrowAt(front);
    ASSERT_TRUE(Land(knife));
    EXPECT_EQ(knife->transform().parent(), &front->transform()) << "the knife flies off in the panel it hit";
    EXPECT_TRUE(fx->broken);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(crate->GetComponent<BoxCollider>()->enabled());
    for (GameObject* p : {front, top}) {
        EXPECT_FALSE(p->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_FALSE(Rb(p)->isKinematic());
    }
    // The first burst is stopped and emptied, so if it plays after the second knife, that knife
    // must have started it again.
    burst->Stop();
    burst->Clear();
    ASSERT_TRUE(Land(ThrowAt(top)));
    EXPECT_FALSE(burst->isPlaying()) << "a broken crate bursts only once";
}

TEST_F(KnifeTest, AKnockedBackBulletKillsItsShooterAndClearsTheStop) {
    EnemyCountChecker* g = Group(1);
    EnemyController* shooter = Enemy(g, {0, 0, 24});
    StartLevel();
    pc->PlayerStop(1);
    GameObject* bullet = world->CreateObject("Bullet");
    bullet->SetTag("Bullet");
    bullet->transform().SetPosition({0, 1.8f, 20});
    bullet->AddComponent<SphereCollider>()->SetRadius(0.15f);
    MoveBullet* mb = bullet->AddComponent<MoveBullet>();
    // The shot is set up by hand, as if already on its way to the player, with revTarget naming
    // where it goes once knocked back.
    mb->move = true;
    mb->bulletSpeed = 5;
    mb->targetPos = {0, 2.52f, -3};
    mb->revTarget = Body(shooter);
    g->bullets.emplace_back(bullet);
    Frames(1);
    ASSERT_TRUE(Land(ThrowAt(bullet)));
    EXPECT_TRUE(Knives().empty()) << "the knife is spent on the bullet";
    ASSERT_TRUE(mb->BulletReversed);
    EXPECT_FLOAT_EQ(mb->bulletSpeed, 50);
    double reversedAt = world->time().time;
    // targetPos is read again after the reversal, so d is the length of the way back, not of the
    // first shot.
    float d = glm::distance(bullet->transform().position(), mb->targetPos);
    // The time limit ends the loop if the bullet never reaches the shooter; the checks below then
    // fail instead of hanging.
    while (shooter->totalHealth > 0 && world->time().time < reversedAt + 2)
        Frames(1);
    // The hit is counted 1 m short of the target point. With d at 4 m that gives 3 / 50 = 0.06 s,
    // and the tolerance of 2.5 frames, about 0.04 s, absorbs stepping in whole frames.
    EXPECT_NEAR(world->time().time - reversedAt, (d - 1) / 50, 2.5 / 60) << "back at 50 m/s";
    EXPECT_TRUE(g->Enemies.empty());
    Run(0.75f);
    EXPECT_TRUE(follower->follow);
}

TEST_F(KnifeTest, AHitCivilianFailsTheLevelTwoSecondsLater) {
    EnemyCountChecker* g = Group(1);
    Enemy(g, {2, 0, 12});
    GameObject* civ = world->CreateObject("Civilian", &g->transform());
    civ->transform().SetPosition({0, 0, 10});
    RefugeeController* rf = civ->AddComponent<RefugeeController>();
    rf->rufugeeType = RufuggeeType::Female1;
    GameObject* body = Prop("Body", "Refugee", {0, 1, 10}, {0.5f, 1, 0.3f});
    // Passing true keeps the world position, so the body stays at height 1 instead of being offset
    // by the civilian's own place.
    body->transform().SetParent(&civ->transform(), true);
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    rf->ragdolls = {Rb(body)};
    StartLevel();
    MoveToObject* knife = ThrowAt(body);
    ASSERT_TRUE(Land(knife));
    EXPECT_EQ(gm->civiliannum, 2);
    EXPECT_EQ(knife->transform().parent(), &body->transform());
    EXPECT_FALSE(knife->gameObject().GetComponent<SphereCollider>()->enabled());
    // The runs bracket the delay: no lose panel at 1.95 s after the hit, and the panel is up by
    // 2.05 s.
    Run(1.95f);
    EXPECT_FALSE(losePanel->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_EQ(Count("design:LevelFailed_By_CivilianKilled_1"), 1);
    EXPECT_EQ(Count("cloud:LevelFailed_CivilianKilled_1"), 1);
}

TEST_F(KnifeTest, BrushingPastACivilianNamesItsKind) {
    GameObject* target = Prop("Target", "Enemy", {0, 1.5f, 14});
    // The box is 1.5 m wide and lies halfway along the line to the target, so the knife must cross
    // it. It is untagged, so its CivilianType alone tells the knife what it met.
    GameObject* passer = Prop("Passer", "Untagged", {0.1f, 1.5f, 7}, {1.5f, 2, 0.5f});
    passer->AddComponent<CivilianType>()->civilianType = Civilian::Female2;
    StartLevel();
    LogCapture log;
    ASSERT_TRUE(Land(ThrowAt(target)));
    EXPECT_EQ(gm->civiliannum, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Knife Hit By Female2"));
}

TEST_F(KnifeTest, TheLockPlaysTheHandleAndTheKnifeStaysInIt) {
    GameObject* lock = Prop("Lock", "lock", {0, 1.5f, 10}, {0.3f, 0.3f, 0.1f});
    GameObject* handle = world->CreateObject("Handle", &lock->transform());
    TweenAnimation* tween = handle->AddComponent<TweenAnimation>();
    tween->toVector = {0, 0, 90};
    tween->duration = 0.5f;
    world->CreateObject("Cage", &content->transform())->AddComponent<CageManager>()->lockhandle = tween;
    StartLevel();
    MoveToObject* knife = ThrowAt(lock);
    ASSERT_TRUE(Land(knife));
    EXPECT_TRUE(tween->isPlaying());
    // This is twice the tween's length, so the knife is checked well after the handle has finished
    // turning.
    Run(1.0f);
    EXPECT_TRUE(knife->gameObject().activeSelf());
    EXPECT_EQ(knife->transform().parent(), &lock->transform());
}

TEST_F(KnifeTest, MarkersAreFlownAtFasterAndGoWithTheKnife) {
    GameObject* marker = Prop("Marker", "DummyPoint", {0, 1.5f, 30}, {0.1f, 0.1f, 0.1f});
    StartLevel();
    MoveToObject* knife = ThrowAt(marker);
    Ref<GameObject> m(marker);
    // Two frames go by first, so the step measured next is one whole frame of steady flight. One
    // frame lasts 1/60 s, so the distance is the speed divided by 60.
    Frames(2);
    glm::vec3 a = knife->transform().position();
    Frames(1);
    glm::vec3 b = knife->transform().position();
    EXPECT_NEAR(glm::distance(a, b), (knife->KnifeSpeed + 5) / 60, 1e-3);
    Run(1.0f);
    EXPECT_TRUE(Knives().empty());
    EXPECT_FALSE(m);
}

TEST_F(KnifeTest, AKnifeAtAnUntaggedPointSticksThenFallsAndGoes) {
    StartLevel();
    pc->ThrowKnife(glm::vec3(0, 0, 8));
    MoveToObject* knife = Release();
    ASSERT_TRUE(Land(knife));
    Rigidbody* body = Rb(&knife->gameObject());
    EXPECT_TRUE(body->isKinematic());
    // Times here count from the landing, while the fall is timed from the start of the flight. For
    // a flight of 0.3 s the checks come at 1.3, 3.3 and 4.8 s; the knife falls at 1 s and goes at
    // about 4 s.
    Run(1.0f);
    EXPECT_FALSE(body->isKinematic()) << "1 s after its flight began it falls";
    Run(2.0f);
    EXPECT_TRUE(knife->gameObject().activeSelf());
    Run(1.5f);
    EXPECT_FALSE(knife->gameObject().activeSelf()) << "and goes 3 s after that";
}

// A target that is destroyed or switched off in flight (a bullet that reached the player, an
// enemy switched off after its death) must neither crash nor keep the knife flying.
TEST_F(KnifeTest, AKnifeWhoseTargetVanishesFinishesItsFlightAndGoes) {
    for (bool destroy : {true, false}) {
        GameObject* target = Prop("Target", "Enemy", {0, 1.5f, 20});
        // The level is started in the first round only; the second target is added to the level
        // already running.
        if (!pc) StartLevel();
        MoveToObject* knife = ThrowAt(target);
        Ref<MoveToObject> ref(knife);
        Frames(5);
        // The point is copied while the target still exists, since the pointer must not be read
        // after Destroy.
        glm::vec3 last = target->transform().position();
        if (destroy)
            world->Destroy(target);
        else
            target->SetActive(false);
        Frames(1);
        // If the knife is already gone this is 0 and the comparison below is skipped, because a
        // Ref that has turned false stays so.
        float before = ref ? glm::distance(ref->transform().position(), last) : 0;
        Frames(3);
        if (ref) {
            EXPECT_LT(glm::distance(ref->transform().position(), last), before)
                << "still heading for the last point";
        }
        Run(1.0f);
        EXPECT_FALSE(ref) << (destroy ? "destroyed target" : "inactive target");
    }
    GameObject* target = Prop("Gone", "Enemy", {0, 1.5f, 20});
    pc->ThrowKnife(target);
    // Here the target goes between the two stages of the throw, so the knife never has a live
    // target in flight and gets just two frames to be gone.
    world->Destroy(target);
    Ref<MoveToObject> early(Release());
    Frames(2);
    EXPECT_FALSE(early) << "a target gone before the release";
}

} // namespace
} // namespace br::test

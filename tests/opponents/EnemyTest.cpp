#include <glm/geometric.hpp>

#include "OpponentsFixture.h"
#include "opponents/EnemyDeathEffect.h"
#include "opponents/MoveBullet.h"
#include "opponents/RagdollHelper.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/MoveToObject.h"
#include "player/RayCaster.h"

namespace br::test {
namespace {

class EnemyTest : public OpponentsTest {
protected:
    // An enemy template in a group at stop 1, the player at the origin and the tap targeting.
    EnemyController* Place(const std::string& name, const glm::vec3& at) {
        if (!pc) {
            pc = Player();
            rc = world->CreateObject("Touch")->AddComponent<RayCaster>();
            group = Group(1);
            GameObject* ground = world->CreateObject("Ground");
            ground->SetTag("ground");
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        }
        GameObject* o = Spawn(name, at, &group->transform());
        return o ? o->GetComponent<EnemyController>() : nullptr;
    }
    bool AllKinematic(EnemyController* e) {
        for (auto& b : e->ragdolls)
            if (!b->isKinematic()) return false;
        return true;
    }
    bool NoneKinematic(EnemyController* e) {
        for (auto& b : e->ragdolls)
            if (b->isKinematic()) return false;
        return true;
    }
    PlayerController* pc = nullptr;
    RayCaster* rc = nullptr;
    EnemyCountChecker* group = nullptr;
};

TEST_F(EnemyTest, TemplatesCarryElevenTaggedBodiesHipsFirstChestLast) {
    for (const char* name : {"enemy_walker", "enemy_shooter", "enemy_shield"}) {
        SCOPED_TRACE(name);
        EnemyController* e = Place(name, {0, 0, 10});
        ASSERT_TRUE(e);
        ASSERT_EQ(e->ragdolls.size(), 11u);
        EXPECT_EQ(e->ragdolls[0]->gameObject().name(), "Hips");
        EXPECT_EQ(e->ragdolls[10]->gameObject().name(), "Chest");
        EXPECT_TRUE(e->ragdolls[9]->gameObject().CompareTag("Head"));
        for (auto& b : e->ragdolls)
            EXPECT_TRUE(b->gameObject().GetComponent<Collider>()) << b->gameObject().name();
        EXPECT_TRUE(e->bodyMesh && e->hitTexture && e->defaultTexture && e->helper && e->crossHair);
        EXPECT_TRUE(e->DeathParticleSystem && e->HitParticleSystem);
        EXPECT_FALSE(e->weapons.empty());
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

// A walker heads for where the player stood at activation and attacks once within 0.3 of it.
TEST_F(EnemyTest, AnActivatedWalkerWalksUpAndAttacks) {
    EnemyController* e = Place("enemy_walker", {0, 0, 3});
    Frames(2);
    EXPECT_FALSE(e->Walking);
    e->InitEnemyPos();
    EXPECT_EQ(Played("StartMovement"), 1);
    EXPECT_EQ(e->pos, glm::vec3(0, 0, 0));
    Run(1.0f);
    EXPECT_NEAR(e->transform().position().z, 3 - 1.4f, 0.05f);
    EXPECT_LT(e->transform().forward().z, -0.99f); // faces the player
    EXPECT_FALSE(rc->StopThrow);
    EXPECT_TRUE(e->AC->GetBool("IsWalk"));
    Run(1.2f);
    EXPECT_TRUE(rc->StopThrow);
    EXPECT_TRUE(e->AC->GetBool("IsAttack"));
    Run(1.0f);
    EXPECT_GE(Played("TakeDamage3"), 1); // the swing reached the player
}

TEST_F(EnemyTest, AnIdleEnemyNeverWalks) {
    EnemyController* e = Place("enemy_shooter", {0, 0, 6});
    Frames(2);
    EXPECT_TRUE(e->IdleEnemy);
    e->InitEnemyPos();
    e->ResetToWalking();
    e->helper->DoWalking();
    Run(1.0f);
    EXPECT_EQ(e->transform().position(), glm::vec3(0, 0, 6));
    EXPECT_FALSE(e->AC->GetBool("IsWalk"));
}

TEST_F(EnemyTest, WeaponsShowExactlyOneDrawnAtRandom) {
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        EnemyController* e = Place("enemy_walker", {static_cast<float>(seed) * 2, 0, 10});
        Frames(1);
        int shown = 0;
        for (auto& w : e->weapons)
            if (w->activeSelf()) {
                ++shown;
                seen.insert(w->name());
            }
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(seen.size(), 2u);
    EnemyController* shooter = Place("enemy_shooter", {0, 0, 20});
    Frames(1);
    EXPECT_TRUE(shooter->weapons[0]->activeSelf());
}

// A hit that leaves health: a ragdoll for 2 s, then the get-up is blended from the lying pose
// (0.05 s realignment, 0.5 s blend) and the enemy walks on 2 s after that. This one was hit
// before its stop woke it, so nothing else turns it meanwhile.
TEST_F(EnemyTest, AKnockDownGetsUpAndWalksOn) {
    EnemyController* e = Place("enemy_walker", {0, 0, 8});
    Frames(2);
    e->totalHealth = 75;
    GameObject* chest = &e->ragdolls[10]->gameObject();
    double hit = world->time().time;
    e->ActiveRagdoll(chest, 50);
    e->bodyMesh->material()->mainTexture = e->hitTexture;
    RagdollHelper* h = e->helper.Get();
    EXPECT_FALSE(e->Walking);
    EXPECT_FALSE(e->useAnim);
    EXPECT_FALSE(e->AC->enabled());
    EXPECT_TRUE(NoneKinematic(e));
    EXPECT_EQ(h->state, RagdollState::ragdolled);
    EXPECT_TRUE(e->HitParticleSystem->isPlaying());
    EXPECT_EQ(e->HitParticleSystem->transform().position(), chest->transform().position());
    Run(1.0f);
    // A second hit while down schedules its own get-up, which finds nothing to do.
    e->ActiveRagdoll(chest, 50);
    Run(0.95f);
    EXPECT_EQ(h->state, RagdollState::ragdolled);
    EXPECT_LT(e->ragdolls[0]->transform().position().y, 0.5f); // lying on the ground
    while (h->state == RagdollState::ragdolled && world->time().time < 3)
        Frames(1);
    ASSERT_EQ(h->state, RagdollState::blendToAnim);
    EXPECT_NEAR(world->time().time - hit, 2.0, 0.02);
    EXPECT_TRUE(AllKinematic(e));
    EXPECT_TRUE(e->AC->enabled());
    EXPECT_EQ(e->bodyMesh->material()->mainTexture, e->defaultTexture);
    const std::string& getUp = e->AC->CurrentState();
    EXPECT_TRUE(getUp == "GetUpFromBack" || getUp == "GetUpFromBelly") << getUp;
    EXPECT_FALSE(e->AC->GetBool("GetUpFromBack") || e->AC->GetBool("GetUpFromBelly"));
    // The root is moved under the lying body, stays on the ground and turns about the vertical only.
    for (int i = 0; i < 36; ++i) {
        EXPECT_GT(e->transform().up().y, 0.999f) << i;
        EXPECT_NEAR(e->transform().position().y, 0, 0.01f) << i;
        Frames(1);
    }
    EXPECT_EQ(h->state, RagdollState::animated);
    EXPECT_FALSE(e->Walking);
    Run(2.0f);
    EXPECT_TRUE(e->Walking);
}

// Thrown knives on the real templates: a body part takes 25 and knocks the enemy down, every hit
// schedules its own get-up; the head takes 100, a kill.
TEST_F(EnemyTest, KnivesTakeBodyAndHeadDamage) {
    EnemyController* e = Place("enemy_walker", {0, 0, 6});
    EnemyController* other = Place("enemy_walker", {3, 0, 6});
    Frames(2);
    auto throwAt = [&](GameObject* target) {
        GameObject* k = Spawn("knife_thrown", {target->transform().position().x, 1.5f, 0});
        auto* knife = k->GetComponent<MoveToObject>();
        knife->target = target;
        knife->Throw = true;
    };
    throwAt(&e->ragdolls[10]->gameObject());
    while (e->totalHealth == 100 && world->time().time < 1)
        Frames(1);
    double firstHit = world->time().time;
    EXPECT_FLOAT_EQ(e->totalHealth, 75);
    EXPECT_TRUE(e->helper->ragdolled());
    throwAt(&e->ragdolls[0]->gameObject());
    Run(0.4f);
    EXPECT_FLOAT_EQ(e->totalHealth, 50);
    EXPECT_EQ(group->Enemies.size(), 2u);
    Run(static_cast<float>(firstHit + 1.95 - world->time().time));
    EXPECT_EQ(e->helper->state, RagdollState::ragdolled);
    Run(0.1f);
    EXPECT_EQ(e->helper->state, RagdollState::blendToAnim); // the first hit's get-up, 2 s after it

    throwAt(&other->ragdolls[9]->gameObject());
    Run(0.4f);
    EXPECT_FLOAT_EQ(other->totalHealth, 0);
    EXPECT_EQ(group->Enemies.size(), 1u);
}

TEST_F(EnemyTest, DeathRunsOnceThenSwitchesTheEnemyOff) {
    EnemyController* e = Place("enemy_shield", {0, 0, 8});
    EnemyController* detached = Place("enemy_shield", {3, 0, 8});
    Frames(2);
    GameObject* shield = e->Shield.Get();
    GameObject* knockedOff = detached->Shield.Get();
    knockedOff->transform().SetParent(nullptr);
    for (EnemyController* x : {e, detached}) {
        x->totalHealth = 0;
        x->ActiveRagdoll(&x->ragdolls[9]->gameObject(), 150);
    }
    EXPECT_FALSE(shield->IsAlive());
    EXPECT_TRUE(knockedOff->IsAlive());
    EXPECT_TRUE(e->DeathParticleSystem->isPlaying());
    Frames(1);
    EXPECT_EQ(Count("haptic:HeavyImpact"), 2);
    std::set<std::vector<float>> colours;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const Color& c = e->bodyMesh->material()->color;
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(colours.size(), 2u); // blinking between the two colours
    EXPECT_EQ(Count("haptic:HeavyImpact"), 2);
    EXPECT_TRUE(NoneKinematic(e));
    Run(1.9f);
    EXPECT_TRUE(e->gameObject().activeSelf());
    Run(0.1f);
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_FALSE(detached->gameObject().activeSelf());
}

TEST_F(EnemyTest, NoHapticPulseWithVibrationOff) {
    PlayerPrefs::SetInt("is_Vibration", 0);
    EnemyController* e = Place("enemy_walker", {0, 0, 8});
    Frames(2);
    e->totalHealth = 0;
    Run(3.1f);
    EXPECT_EQ(Count("haptic:HeavyImpact"), 0);
    EXPECT_FALSE(e->gameObject().activeSelf());
}

TEST_F(EnemyTest, HitClipsNeverRepeatWhileThereAreTwo) {
    EnemyController* e = Place("enemy_walker", {0, 0, 8});
    Frames(1);
    AudioManager* audio = AudioManager::instance.Get();
    auto clip = [](const char* name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        return ClipPtr(c);
    };
    audio->hitsounds = {clip("a")};
    for (int i = 0; i < 3; ++i) {
        e->PlayRandomClip();
        EXPECT_EQ(e->lastRandomIndex, 0);
    }
    audio->hitsounds.push_back(clip("b"));
    int last = e->lastRandomIndex;
    for (int i = 0; i < 6; ++i) {
        e->PlayRandomClip();
        EXPECT_NE(e->lastRandomIndex, last);
        last = e->lastRandomIndex;
    }
}

// A shooter whose blender starts as "ragdolled" (without lying down) fires its first shot when its
// stop wakes it, and keeps aiming at each check until a knock-down gets it up for real.
TEST_F(EnemyTest, APrimedShooterFiresWhenWoken) {
    MainCamera({0, 3, 0});
    EnemyController* s = Place("enemy_shooter", {0, 0, 12});
    s->gameObject().GetComponent<RagdollHelper>()->state = RagdollState::ragdolled;
    Run(2.0f);
    EXPECT_TRUE(group->bullets.empty()); // dormant: no shot before its stop
    EXPECT_TRUE(AllKinematic(s));
    s->InitEnemyPos();
    Run(1.0f);
    ASSERT_EQ(group->bullets.size(), 1u);
    EXPECT_LT(glm::distance(group->bullets[0]->transform().position(), glm::vec3(0, 2.52f, 0)), 10.5f);
    Run(10.2f);
    EXPECT_EQ(group->bullets.size(), 2u);
}

// A standing shooter is not told to shoot by its shot checks; one that lies down or is getting
// up when a check comes is.
TEST_F(EnemyTest, AShooterFiresAtTheCameraAndAimsAgainOnlyWhenDown) {
    MainCamera({1, 5, -2});
    EnemyController* s = Place("enemy_shooter", {0, 0, 12});
    EnemyController* downed = Place("enemy_shooter", {4, 0, 12});
    Frames(2);
    s->InitEnemyPos();
    downed->InitEnemyPos();
    downed->totalHealth = 75;
    downed->ActiveRagdoll(nullptr, 0);
    Run(0.15f);
    EXPECT_FALSE(s->AC->GetBool("IsShoot"));
    EXPECT_TRUE(downed->AC->GetBool("IsShoot"));

    s->ShootBullet();
    ASSERT_EQ(group->bullets.size(), 1u);
    GameObject* bullet = group->bullets[0].Get();
    auto* b = bullet->GetComponent<MoveBullet>();
    EXPECT_TRUE(b->move);
    EXPECT_EQ(b->targetPos, glm::vec3(1, 2.52f, -2));
    EXPECT_EQ(b->revTarget.Get(), &s->ragdolls[10]->gameObject());
    EXPECT_LT(glm::distance(bullet->transform().position(), s->BulletSpawnPoint->transform().position()),
              0.3f);
    EXPECT_FALSE(s->AC->GetBool("IsShoot"));
    EXPECT_EQ(Played("GunShot"), 1);

    Run(9.0f);
    s->totalHealth = 75;
    s->ActiveRagdoll(nullptr, 0);
    Run(0.9f);
    EXPECT_FALSE(s->AC->GetBool("IsShoot"));
    Run(0.2f);
    EXPECT_TRUE(s->AC->GetBool("IsShoot"));
    Run(3.0f); // up again: the shot animation fires
    EXPECT_EQ(group->bullets.size(), 2u);
}

TEST_F(EnemyTest, TheDeathBlinkEndsOnItsOwnColourAfterFiveSeconds) {
    GameObject* body = world->CreateObject("Body");
    auto* r = body->AddComponent<MeshRenderer>();
    r->material()->color = {0.2f, 0.4f, 0.6f, 1};
    auto* fx = body->AddComponent<EnemyDeathEffect>();
    fx->enemyRenderer = r;
    const Color own{0.2f, 0.4f, 0.6f, 1}, grey{135 / 255.0f, 130 / 255.0f, 130 / 255.0f, 1};
    Frames(1);
    struct Sample {
        float at;
        Color colour;
    };
    for (Sample s :
         {Sample{0.25f, own}, {0.75f, grey}, {1.25f, own}, {4.75f, grey}, {5.05f, own}, {5.3f, own}}) {
        Run(s.at - static_cast<float>(world->time().time) + kDt);
        EXPECT_EQ(r->material()->color, s.colour) << s.at;
    }
    EXPECT_EQ(world->scheduler().runningSequences(), 0);
}

} // namespace
} // namespace br::test

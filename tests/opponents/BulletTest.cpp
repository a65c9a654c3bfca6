#include <glm/geometric.hpp>

#include "OpponentsFixture.h"
#include "opponents/MoveBullet.h"

namespace br::test {
namespace {

class BulletTest : public OpponentsTest {
protected:
    // A bare bullet flying from `from` to `to` at `speed`.
    MoveBullet* Bullet(const glm::vec3& from, const glm::vec3& to, float speed) {
        GameObject* o = world->CreateObject("Bullet");
        o->SetTag("Bullet");
        o->transform().SetPosition(from);
        auto* b = o->AddComponent<MoveBullet>();
        b->bulletSpeed = speed;
        b->targetPos = to;
        b->move = true;
        return b;
    }
};

// Arrival counts within 1 of the aim point: from distance d at speed v, (d - 1) / v seconds.
TEST_F(BulletTest, AnUnreversedBulletHitsThePlayerOnArrival) {
    PlayerController* pc = Player();
    Ref<MoveBullet> b = Bullet({0, 2.52f, 20}, {0, 2.52f, 0}, 5);
    MoveBullet* idle = Bullet({3, 2.52f, 20}, {3, 2.52f, 0}, 5);
    idle->move = false;
    Frames(1);
    Run(3.7f);
    EXPECT_TRUE(b);
    EXPECT_EQ(pc->damageCount, 0);
    Run(0.2f);
    EXPECT_FALSE(b);
    EXPECT_EQ(pc->damageCount, 2);
    EXPECT_EQ(Played("TakeDamage3"), 1);
    EXPECT_EQ(idle->transform().position(), glm::vec3(3, 2.52f, 20)); // never fired, never moves
}

class KnockBackTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        bar = Bar();
        pc = Player();
        MainCamera({0, 3, 0});
        group = Group(1);
        GameObject* o = Spawn("enemy_shooter", {0, 0, 40}, &group->transform());
        shooter = o->GetComponent<EnemyController>();
        civilian = Civilian(group);
        Frames(2);
        pc->PlayerStop(1);
        shooter->ShootBullet();
        shooter->ShootBullet();
        first = group->bullets[0]->GetComponent<MoveBullet>();
        second = group->bullets[1]->GetComponent<MoveBullet>();
        second->bulletSpeed = 1; // still on its way when the first one comes back
        // The first bullet is knocked back 30 from the shooter's chest.
        glm::vec3 chest = shooter->ragdolls[10]->transform().position();
        first->transform().SetPosition(chest + glm::vec3(0, 0, -30));
        first->ReverseTarget();
    }
    EnemyFillBar* bar = nullptr;
    PlayerController* pc = nullptr;
    EnemyCountChecker* group = nullptr;
    EnemyController* shooter = nullptr;
    RefugeeController* civilian = nullptr;
    MoveBullet* first = nullptr;
    MoveBullet* second = nullptr;
};

TEST_F(KnockBackTest, AKnockedBackBulletKillsItsShooterAndClearsTheStop) {
    EXPECT_TRUE(first->BulletReversed);
    EXPECT_EQ(first->bulletSpeed, 50);
    Run(0.55f);
    EXPECT_GT(shooter->totalHealth, 0);
    Run(0.07f); // (30 - 1) / 50 = 0.58 s
    EXPECT_EQ(shooter->totalHealth, 0);
    EXPECT_EQ(Played("HeadHit"), 1);
    EXPECT_TRUE(group->Enemies.empty());
    EXPECT_EQ(bar->count, 1);
    EXPECT_FALSE(Bubble(civilian));
    EXPECT_TRUE(group->bullets[1]); // the other bullet keeps flying at the player
    EXPECT_FALSE(shooter->ragdolls[10]->isKinematic());
    Run(0.75f);
    EXPECT_TRUE(Riding(pc));
    EXPECT_EQ(pc->damageCount, 0);
}

TEST_F(KnockBackTest, ABulletBackAtADeadShooterCountsNothing) {
    shooter->totalHealth = 0; // a knife got there first
    group->RemoveEnemy(shooter->gameObject(), KillPath::Knife, pc);
    Run(0.7f);
    EXPECT_EQ(Played("HeadHit"), 0);
    EXPECT_EQ(bar->count, 1);

    // Once the dead shooter is switched off (3 s), a bullet coming back finds no one.
    Run(3.0f);
    ASSERT_FALSE(shooter->gameObject().activeSelf());
    glm::vec3 chest = shooter->ragdolls[10]->transform().position();
    Ref<MoveBullet> late = Bullet(chest + glm::vec3(0, 0, -5), {0, 2.52f, 0}, 5);
    late->revTarget = &shooter->ragdolls[10]->gameObject();
    late->ReverseTarget();
    Run(0.5f);
    EXPECT_FALSE(late);
    EXPECT_EQ(Played("HeadHit"), 0);
    EXPECT_EQ(bar->count, 1);
    EXPECT_EQ(pc->damageCount, 0);
}

} // namespace
} // namespace br::test

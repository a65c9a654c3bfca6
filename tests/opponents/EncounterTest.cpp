/*
 * Enemies are removed from numbered groups, directly or by falling into a trigger, and the effects
 * are read back: the kill bar's count, the civilians' bubbles, the group's bullets and whether the
 * player rides. The outcome depends on whether the emptied group's number matches the stop where
 * the player stands. A ride starts some time after a clear, so the tests advance the clock in
 * steps just short of and just past that moment.
 */
#include "OpponentsFixture.h"
#include "platform/ui/Image.h"

namespace br::test {
namespace {

class EncounterTest : public OpponentsTest {};

// The group-clear procedure: only the removal that empties the group of the player's current
// stop clears it, and each kill path clears with its own actions.
TEST_F(EncounterTest, EachKillPathClearsTheCurrentStopWithItsOwnActions) {
    // `cheer` stands for the civilians losing their bubbles and "letsgo" being played,
    // `bulletsGone` for the group's bullets being destroyed. A fall does neither, yet the ride
    // must still start.
    struct Case {
        KillPath path;
        bool cheer, bulletsGone;
    };
    const Case cases[] = {{KillPath::Knife, true, true},
                          {KillPath::Blast, true, true},
                          {KillPath::Bullet, true, false},
                          {KillPath::Fall, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.path));
        // The bar's count and the number of sounds are checked as absolute values, so both must
        // start from zero for each path.
        NewWorld();
        EnemyFillBar* bar = Bar();
        PlayerController* pc = Player();
        EnemyCountChecker* group = Group(1);
        EnemyController* a = Enemy(group);
        EnemyController* b = Enemy(group);
        RefugeeController* civilians[] = {Civilian(group), Civilian(group)};
        Frames(1);
        GameObject* bullet = world->CreateObject("Bullet");
        group->bullets.emplace_back(bullet);
        // Matches the number given to Group(1), which makes this the group of the player's current
        // stop.
        pc->StoppedTrigger = 1;

        // One enemy is left after this call, so the bar moves but the civilians must keep their
        // bubbles.
        EXPECT_TRUE(group->RemoveEnemy(a->gameObject(), c.path, pc));
        EXPECT_EQ(bar->count, 1);
        EXPECT_TRUE(Bubble(civilians[0]));
        EXPECT_TRUE(group->RemoveEnemy(b->gameObject(), c.path, pc));
        EXPECT_EQ(bar->count, 2);
        EXPECT_TRUE(group->Enemies.empty());
        for (RefugeeController* r : civilians)
            EXPECT_EQ(Bubble(r), !c.cheer);
        // The list keeps its entry when the bullet is destroyed; the entry then reads as null.
        EXPECT_EQ(!group->bullets[0], c.bulletsGone);

        Run(0.65f);
        EXPECT_FALSE(Riding(pc));
        Run(0.1f);
        EXPECT_TRUE(Riding(pc));

        // An enemy already taken out changes nothing, and the emptied group is not cleared again.
        EXPECT_FALSE(group->RemoveEnemy(b->gameObject(), c.path, pc));
        EXPECT_EQ(bar->count, 2);
        // Long enough for a wrongly repeated clear to play its sounds too, which would lift the
        // count above two, one for each civilian.
        Run(2.0f);
        EXPECT_EQ(Played("letsgo"), c.cheer ? 2 : 0);
    }
}

TEST_F(EncounterTest, AGroupFurtherOnMovesThePlayerOnlyWhenHeStopsThere) {
    Bar();
    PlayerController* pc = Player();
    EnemyCountChecker* ahead = Group(2);
    EnemyController* e = Enemy(ahead);
    RefugeeController* civilian = Civilian(ahead);
    EnemyCountChecker* empty = Group(3);
    Frames(1);
    pc->PlayerStop(1);

    // The kill counts on the bar, but the player stands at stop 1, so emptying group 2 neither
    // cheers nor moves him.
    EXPECT_TRUE(ahead->RemoveEnemy(e->gameObject(), KillPath::Knife, pc));
    EXPECT_EQ(EnemyFillBar::instance->count, 1);
    EXPECT_TRUE(Bubble(civilian));
    Run(1.0f);
    EXPECT_FALSE(Riding(pc));

    // Arriving at a stop whose group is already empty: on again 0.7 s later.
    for (int stop : {2, 3}) {
        SCOPED_TRACE(stop);
        // On the second pass the player is already riding from stop 2, so this call must halt him
        // first.
        pc->PlayerStop(stop);
        EXPECT_FALSE(Riding(pc));
        Run(0.65f);
        EXPECT_FALSE(Riding(pc));
        Run(0.1f);
        EXPECT_TRUE(Riding(pc));
    }
    EXPECT_TRUE(empty->Enemies.empty());
    // Arriving at an emptied group sends the player on without the cheering that a kill at the
    // stop would bring.
    EXPECT_TRUE(Bubble(civilian));
}

TEST_F(EncounterTest, ClearingTheStartGroupStartsTheRide) {
    Bar();
    PlayerController* pc = Player();
    // Nothing sets a stop in this test: a new player must already count as standing at group 0.
    EnemyCountChecker* start = Group(0);
    EnemyController* e = Enemy(start);
    Frames(1);
    start->RemoveEnemy(e->gameObject(), KillPath::Knife, pc);
    Run(0.75f);
    EXPECT_TRUE(Riding(pc));
}

TEST_F(EncounterTest, TheKillBarCountsEveryGroupsEnemies) {
    EnemyFillBar* bar = Bar();
    GameObject* canvas = world->CreateObject("Bar");
    Image* fill = canvas->AddComponent<Image>();
    bar->FillBar = fill;
    Bar(7); // a second bar does not take the slot
    std::vector<EnemyController*> enemies;
    int sizes[] = {2, 3, 0};
    for (int g = 0; g < 3; ++g) {
        EnemyCountChecker* group = Group(g + 1);
        for (int i = 0; i < sizes[g]; ++i)
            enemies.push_back(Enemy(group));
    }
    Frames(2);
    EXPECT_EQ(EnemyFillBar::instance.Get(), bar);
    EXPECT_EQ(bar->totalCount, 5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    for (EnemyController* e : enemies)
        EnemyCountChecker::GroupOf(e->gameObject())->RemoveEnemy(e->gameObject(), KillPath::Knife, nullptr);
    Frames(1);
    EXPECT_EQ(bar->count, 5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);

    // A level without enemies shows an empty bar, not a division by zero.
    NewWorld();
    EnemyFillBar* none = Bar();
    none->FillBar = world->CreateObject("Bar")->AddComponent<Image>();
    Frames(2);
    EXPECT_FLOAT_EQ(none->FillBar->fillAmount(), 0);
}

// Enemies knocked off a ledge fall as ragdolls into the trigger below.
TEST_F(EncounterTest, TheFallTriggerKillsOnlyLivingEnemies) {
    EnemyFillBar* bar = Bar();
    PlayerController* pc = Player();
    EnemyCountChecker* ledge = Group(1);
    GameObject* living = Spawn("enemy_walker", {0, 0, 10}, &ledge->transform());
    RefugeeController* civilian = Civilian(ledge);
    EnemyCountChecker* other = Group(3);
    GameObject* dead = Spawn("enemy_walker", {20, 0, 10}, &other->transform());
    Spawn("fall_trigger", {0, -3, 10});
    Spawn("fall_trigger", {20, -3, 10});
    Frames(2);
    GameObject* bullet = world->CreateObject("Bullet");
    ledge->bullets.emplace_back(bullet);
    // Stops the player at the ledge's group, so that the fall below empties the group of his
    // current stop.
    pc->PlayerStop(1);

    auto* e = living->GetComponent<EnemyController>();
    // Still alive but hurt, and dropped without a hit part. Nothing but a trigger lies below, and
    // 3 m of free fall takes about 0.8 s at 9.81 m/s², within the 1.2 s run.
    e->totalHealth = 75;
    e->ActiveRagdoll(nullptr, 0);
    dead->GetComponent<EnemyController>()->totalHealth = 0;
    Run(1.2f);

    EXPECT_EQ(e->totalHealth, 0);
    EXPECT_TRUE(ledge->Enemies.empty());
    // The dead enemy was never taken out of its group, so its own trigger must leave it listed and
    // uncounted.
    EXPECT_EQ(other->Enemies.size(), 1u);
    EXPECT_EQ(bar->count, 1);
    EXPECT_TRUE(Bubble(civilian));
    EXPECT_TRUE(ledge->bullets[0]);
    Run(0.75f);
    EXPECT_TRUE(Riding(pc));
}

} // namespace
} // namespace br::test

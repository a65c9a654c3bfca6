#include "OpponentsFixture.h"
#include "core/GameManager.h"
#include "core/PrefManager.h"
#include "opponents/CivilianType.h"
#include "platform/motion/SplineComputer.h"
#include "ui/PanelManager.h"

namespace br::test {
namespace {

// A level content holding one group at stop 1, with the level manager and the lose panel.
class CivilianTest : public OpponentsTest {
protected:
    void Build(int storedLevel) {
        PrefManager::SetLevel(storedLevel);
        pc = Player();
        Bar();
        GameObject* panels = world->CreateObject("Panels");
        lose = world->CreateObject("LosePanel", &panels->transform());
        panels->AddComponent<PanelManager>()->LosePanel = lose;
        GameObject* gmObj = world->CreateObject("GameManager");
        gmObj->SetActive(false);
        gm = gmObj->AddComponent<GameManager>();
        for (int i = 0; i <= storedLevel; ++i) {
            GameObject* c = world->CreateObject("Level" + std::to_string(i));
            c->SetActive(false);
            gm->levelPrefebs.emplace_back(c);
        }
        content = gm->levelPrefebs.back().Get();
        group = world->CreateObject("Group", &content->transform())->AddComponent<EnemyCountChecker>();
        group->SetNum = 1;
        gmObj->SetActive(true);
    }
    // The first frames of the level, then the player halts at the group's stop.
    void Begin() {
        Frames(2);
        pc->PlayerStop(1);
    }
    RefugeeController* Place(const std::string& kind, float x) {
        return Spawn(kind, {x, 0, 10}, &group->transform())->GetComponent<RefugeeController>();
    }
    // The knife on a civilian: the struck body and 50.
    void Hit(RefugeeController* r) { r->ActiveRagdoll(&r->ragdolls[10]->gameObject(), 50); }

    PlayerController* pc = nullptr;
    GameManager* gm = nullptr;
    GameObject* lose = nullptr;
    GameObject* content = nullptr;
    EnemyCountChecker* group = nullptr;
};

TEST_F(CivilianTest, AStruckCivilianFailsTheLevelTwoSecondsLaterOnce) {
    struct Case {
        int stored;
        const char* design;
        const char* cloud;
    };
    for (Case c : {Case{0, "design:LevelFailed_By_CivilianKilled_1", "cloud:LevelFailed_CivilianKilled_1"},
                   Case{3, "design:LevelFailed_By_CivilianKilled_4", "cloud:LevelFailed_CivilianKilled_4"}}) {
        SCOPED_TRACE(c.stored);
        NewWorld();
        Build(c.stored);
        RefugeeController* r = Place("civilian_male2", 0);
        Begin();
        EXPECT_TRUE(Bubble(r));
        EXPECT_LT(r->transform().forward().z, -0.99f); // facing the camera side
        Hit(r);
        EXPECT_FALSE(Bubble(r));
        EXPECT_TRUE(r->DeathParticleSystem->isPlaying());
        EXPECT_FALSE(r->AC->enabled());
        for (auto& b : r->ragdolls)
            EXPECT_FALSE(b->isKinematic());
        Run(1.0f);
        Hit(r); // a second knife only pushes the body again
        Run(0.55f);
        const Color& grey = r->bodyMesh->material()->color;
        EXPECT_FLOAT_EQ(grey.r, 0.5f);
        EXPECT_FLOAT_EQ(grey.b, 0.5f);
        Run(0.4f);
        EXPECT_FALSE(lose->activeSelf());
        EXPECT_TRUE(content->activeSelf());
        Run(0.1f);
        EXPECT_TRUE(lose->activeSelf());
        EXPECT_FALSE(content->activeSelf());
        EXPECT_EQ(Played("GameOver"), 1);
        Run(3.0f);
        EXPECT_EQ(Count(c.design), 1);
        EXPECT_EQ(Count(c.cloud), 1);
        EXPECT_EQ(Played("GameOver"), 1);
    }
}

// Clearing the stop: every civilian of the group cheers at once, "letsgo" three times 2 s later;
// cheering does not make them safe.
TEST_F(CivilianTest, AClearedGroupsCiviliansCheerAndCallOut) {
    Build(0);
    EnemyController* e = world->CreateObject("Enemy", &group->transform())->AddComponent<EnemyController>();
    RefugeeController* r[] = {Place("civilian_male1", -2), Place("civilian_female1", 0),
                              Place("civilian_female2", 2)};
    Begin();
    ASSERT_EQ(group->Refugees.size(), 3u);
    group->RemoveEnemy(e->gameObject(), KillPath::Knife, pc);
    for (RefugeeController* c : r) {
        EXPECT_FALSE(Bubble(c));
        EXPECT_TRUE(c->HappyParticleSystem->isPlaying());
        EXPECT_TRUE(c->anim->enabled());
        EXPECT_NE(c->anim.Get(), c->AC.Get());
    }
    Run(1.9f);
    EXPECT_EQ(Played("letsgo"), 0);
    Run(0.2f);
    EXPECT_EQ(Played("letsgo"), 3);
    Hit(r[1]);
    EXPECT_FALSE(r[1]->anim->enabled()); // the cheer lets go of the body
    Run(2.1f);
    EXPECT_TRUE(lose->activeSelf());
}

// A civilian running its round behind the group (a looping follower on a closed path): it keeps
// running, halts where a knife strikes it (and the level is lost as for any civilian), and halts
// facing the player to cheer when its group is cleared.
TEST_F(CivilianTest, ARunningCivilianHaltsWhenStruckOrClearedAndAKnifeInItLoses) {
    for (bool struck : {true, false}) {
        SCOPED_TRACE(struck ? "struck" : "cleared");
        NewWorld();
        Build(0);
        MainCamera({0, 2, -3});
        EnemyController* e = Enemy(group);
        auto* round = world->CreateObject("Round", &content->transform())->AddComponent<SplineComputer>();
        round->SetPoints({{-4, 0, 14}, {4, 0, 14}, {4, 0, 17}, {-4, 0, 17}, {-4, 0, 14}});
        RefugeeController* r = Place("civilian_female1", -4);
        auto* run = r->gameObject().AddComponent<SplineFollower>();
        run->spline = round;
        run->followSpeed = 3;
        run->loop = true;
        Begin();
        Run(round->length() / 3 + 1.0f); // a round and a metre
        EXPECT_TRUE(run->follow);
        EXPECT_NEAR(run->distance, 3, 0.1f);
        glm::vec3 at = r->transform().position();
        EXPECT_LT(glm::length(at - round->PositionAt(run->distance)), 1e-4f);
        if (struck) {
            Hit(r);
        } else {
            group->RemoveEnemy(e->gameObject(), KillPath::Knife, pc);
            EXPECT_TRUE(r->anim->enabled());
            EXPECT_FALSE(r->AC->enabled());               // the run lets the cheer have the body
            EXPECT_LT(r->transform().forward().z, -0.9f); // turned to the player
        }
        EXPECT_FALSE(run->follow);
        Run(1.0f);
        EXPECT_EQ(r->transform().position(), at);
        Run(1.1f);
        EXPECT_EQ(lose->activeSelf(), struck);
    }
}

TEST_F(CivilianTest, EachKindCarriesItsNumberOnBothMarkers) {
    Build(0);
    const char* kinds[] = {"civilian_male1", "civilian_male2", "civilian_female1", "civilian_female2"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i]);
        RefugeeController* r = Place(kinds[i], static_cast<float>(i));
        EXPECT_EQ(static_cast<int>(r->rufugeeType), i);
        auto* marker = r->gameObject().GetComponentInChildren<CivilianType>(true);
        ASSERT_TRUE(marker);
        EXPECT_EQ(static_cast<int>(marker->civilianType), i);
        EXPECT_TRUE(marker->gameObject().CompareTag("Refugee"));
        for (auto& b : r->ragdolls)
            EXPECT_TRUE(b->gameObject().CompareTag("Refugee"));
    }
    Begin();
    EXPECT_EQ(static_cast<int>(CivilianType::Instance->civilianType), 3); // the last one that started
}

} // namespace
} // namespace br::test

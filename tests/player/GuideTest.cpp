// The first level's guide: the tapping hand over the first enemy, the hints for the first bullet
// and the first civilian (once per install), and the loss hint naming what lost the level.
#include <glm/geometric.hpp>

#include "PlayerFixture.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/MoveBullet.h"
#include "opponents/RefugeeController.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "ui/FirstLevelGuide.h"

namespace br::test {
namespace {

class GuideTest : public PlayerTest {
protected:
    // The guide on a canvas of its own, with its hand, its two hints and a lose-panel label.
    FirstLevelGuide* AddGuide() {
        GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* o = world->CreateObject("Guide", &canvas->transform());
        o->AddComponent<RectTransform>()->Stretch();
        FirstLevelGuide* g = o->AddComponent<FirstLevelGuide>();
        hand = world->CreateObject("Hand", &o->transform());
        hand->AddComponent<RectTransform>();
        bulletHint = world->CreateObject("BulletHint", &o->transform());
        civilianHint = world->CreateObject("CivilianHint", &o->transform());
        if (!label) label = world->CreateObject("Hint", &losePanel->transform())->AddComponent<Text>();
        g->hand = hand;
        g->bulletHint = bulletHint;
        g->civilianHint = civilianHint;
        g->lossHint = label;
        return g;
    }
    void BeginPlay() {
        tapToPlay->SetActive(false);
        rc->startRayCaster = true;
    }
    // A bullet flying from far ahead towards the player.
    MoveBullet* Bullet() {
        GameObject* b = world->CreateObject("Bullet");
        b->transform().SetPosition({0, 1.5f, 30});
        MoveBullet* m = b->AddComponent<MoveBullet>();
        m->targetPos = {0, 1.5f, 0};
        m->bulletSpeed = 0.01f;
        m->move = true;
        return m;
    }
    RefugeeController* CivilianAt(EnemyCountChecker* g, const glm::vec3& at) {
        GameObject* c = world->CreateObject("Civilian", &g->transform());
        c->transform().SetPosition(at);
        return c->AddComponent<RefugeeController>();
    }
    GameObject *hand = nullptr, *bulletHint = nullptr, *civilianHint = nullptr;
    Text* label = nullptr;
};

TEST_F(GuideTest, TheHandTapsOverTheFirstEnemyOfTheFirstLevelUntilItIsHit) {
    EnemyCountChecker* g = Group(0);
    EnemyController* e = Enemy(g, {0, 0, 10});
    e->islevelFirstEnemy = true;
    StartLevel();
    AddGuide();
    Frames(2);
    EXPECT_FALSE(hand->activeSelf()) << "not before play begins";
    BeginPlay();
    Frames(2);
    ASSERT_TRUE(hand->activeSelf());
    // Its fingertip (the pivot) sits at the enemy's chest, give or take the tap's motion.
    glm::vec3 chest =
        Camera::main(*world)->WorldToScreenPoint(e->transform().position() + glm::vec3(0, 1.3f, 0));
    glm::vec2 pivot = hand->GetComponent<RectTransform>()->ScreenRect().center();
    EXPECT_LT(glm::distance(pivot, glm::vec2(chest.x, chest.y)), 40.0f);
    glm::vec3 scaleA = hand->transform().localScale();
    Frames(7);
    EXPECT_NE(hand->transform().localScale().x, scaleA.x) << "it taps";
    e->ActiveRagdoll(nullptr, 0);
    Frames(1);
    EXPECT_FALSE(hand->activeSelf()) << "gone once the enemy is hit";
}

TEST_F(GuideTest, NoHandAfterTheFirstLevel) {
    PlayerPrefs::SetInt("level", 1);
    EnemyController* e = Enemy(Group(0), {0, 0, 10});
    e->islevelFirstEnemy = true;
    StartLevel();
    AddGuide();
    BeginPlay();
    Frames(5);
    EXPECT_FALSE(hand->activeSelf());
}

// Each hint shows the first time its thing appears, is stored at once, goes after its time, and
// never shows again on this install: not later in the level, not in the next level's guide.
TEST_F(GuideTest, EachHintShowsOncePerInstall) {
    struct Case {
        const char* what;
        const char* key;
        bool bullet;
    };
    for (Case c : {Case{"bullet", FirstLevelGuide::kBulletKey, true},
                   Case{"civilian", FirstLevelGuide::kCivilianKey, false}}) {
        SCOPED_TRACE(c.what);
        StartOver();
        SetUp();
        label = nullptr;
        EnemyCountChecker* g = Group(1);
        Enemy(g, {3, 0, 40});
        // Far down the street at first: out of reach of the hint.
        RefugeeController* civilian = c.bullet ? nullptr : CivilianAt(g, {0, 0, 60});
        StartLevel();
        FirstLevelGuide* guide = AddGuide();
        GameObject* hint = c.bullet ? bulletHint : civilianHint;
        GameObject* other = c.bullet ? civilianHint : bulletHint;
        BeginPlay();
        Frames(30);
        EXPECT_FALSE(hint->activeSelf()) << "nothing has appeared yet";
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 0);
        if (c.bullet)
            Bullet();
        else
            civilian->transform().SetPosition({0, 0, 12});
        Frames(15);
        EXPECT_TRUE(hint->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 1) << "stored when shown";
        Frames(static_cast<int>(guide->hintTime * 60) + 2);
        EXPECT_FALSE(hint->activeSelf()) << "gone after its time";
        if (c.bullet) Bullet();
        Frames(30);
        EXPECT_FALSE(hint->activeSelf()) << "once per install";
        // The next level's guide, on the same saved data.
        world->Destroy(&guide->gameObject());
        Frames(1);
        AddGuide();
        if (c.bullet) Bullet();
        Frames(30);
        EXPECT_FALSE((c.bullet ? bulletHint : civilianHint)->activeSelf()) << "not in the next level either";
    }
}

TEST_F(GuideTest, TheLossHintSaysWhatLostTheLevel) {
    struct Case {
        const char* what;
        int cause; // 0 civilian, 1 bullet, 2 attack
    };
    for (Case c : {Case{"civilian", 0}, Case{"bullet", 1}, Case{"attack", 2}}) {
        SCOPED_TRACE(c.what);
        StartOver();
        SetUp();
        label = nullptr;
        EnemyCountChecker* g = Group(1);
        Enemy(g, {3, 0, 40});
        RefugeeController* civilian = CivilianAt(g, {0, 0, 60});
        StartLevel();
        FirstLevelGuide* guide = AddGuide();
        BeginPlay();
        Frames(2);
        if (c.cause == 0)
            civilian->ActiveRagdoll(nullptr, 0);
        else if (c.cause == 1) {
            MoveBullet* b = Bullet();
            b->bulletSpeed = 200;
            b->targetPos = pc->transform().position();
        } else
            pc->TakeDamage();
        Frames(200);
        ASSERT_TRUE(losePanel->activeInHierarchy());
        const std::string expected[] = {guide->civilianLossText, guide->bulletLossText,
                                        guide->attackLossText};
        EXPECT_EQ(label->text, expected[c.cause]);
    }
}

} // namespace
} // namespace br::test

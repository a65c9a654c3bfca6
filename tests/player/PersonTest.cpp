// The autoplayer's person style: its rhythm, its tuning file, and what it sees and chooses on a
// small scene (civilians under the finger, cover, barrels, bullets).
#include <filesystem>
#include <fstream>

#include "PlayerFixture.h"
#include "opponents/EnemyController.h"
#include "platform/physics/SphereCollider.h"
#include "player/PersonChoice.h"
#include "player/PersonRhythm.h"
#include "player/PersonSight.h"
#include "player/PersonTuning.h"

namespace br::test {
namespace {

TEST(PersonRhythm, SpacingsStayInTheirBoundsWithShortBurstsAndFollowTheSeed) {
    PersonTuning t;
    PersonRhythm a(t, 11), b(t, 11), c(t, 12);
    int quick = 0, run = 0, longestRun = 0;
    bool sameAsB = true, sameAsC = true;
    for (int i = 0; i < 3000; ++i) {
        double s = a.NextSpacing();
        sameAsB = sameAsB && s == b.NextSpacing();
        sameAsC = sameAsC && s == c.NextSpacing();
        bool isQuick = s >= t.burstSpacingMin && s <= t.burstSpacingMax;
        ASSERT_TRUE(isQuick || (s >= t.spacingMin && s <= t.spacingMax)) << s;
        quick += isQuick ? 1 : 0;
        run = isQuick ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_TRUE(sameAsB);
    EXPECT_FALSE(sameAsC);
    // Bursts happen, but most taps come at the calm spacing; a burst of n taps has n - 1 quick gaps.
    EXPECT_GT(quick, 300);
    EXPECT_LT(quick, 1500);
    EXPECT_LE(longestRun, t.burstTapsMax - 1); // a calm spacing after every burst
}

TEST(PersonTuning, TheShippedFileLoadsAndABadValueIsReportedAndKeepsItsDefault) {
    std::string error;
    PersonTuning shipped = PersonTuning::Load(BLADERAIL_ASSETS_DIR, error);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(shipped.spacingMin, 0.35);
    EXPECT_DOUBLE_EQ(shipped.spacingMax, 1.2);

    auto dir = std::filesystem::temp_directory_path() / ("person_tuning_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "autoplayer");
    std::ofstream(dir / "autoplayer" / "person.json")
        << R"({"spacing": [1.0, 0.5], "aimError": "wide", "headShare": 0.8})";
    PersonTuning bad = PersonTuning::Load(dir.string(), error);
    std::filesystem::remove_all(dir);
    EXPECT_NE(error.find("\"spacing\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"aimError\""), std::string::npos) << error;
    EXPECT_DOUBLE_EQ(bad.spacingMin, PersonTuning{}.spacingMin);
    EXPECT_DOUBLE_EQ(bad.aimError, PersonTuning{}.aimError);
    EXPECT_DOUBLE_EQ(bad.headShare, 0.8);
}

class PersonTest : public PlayerTest {
protected:
    PersonTuning tuning;
    std::unique_ptr<PersonRhythm> rhythm;
    std::unique_ptr<PersonSight> sight;
    std::unique_ptr<PersonChoice> choice;
    double now = 100;

    void Ready() {
        StartLevel();
        rhythm = std::make_unique<PersonRhythm>(tuning, 5);
        sight = std::make_unique<PersonSight>(*world);
        choice = std::make_unique<PersonChoice>(tuning, *rhythm, [](glm::vec2) { return false; });
    }
    // A new scene for the next case of a table (the first case uses the test's own).
    void Fresh(bool first) {
        if (first) return;
        StartOver();
        SetUp();
    }
    // One look and one choice, a second after the last (so nothing counts as just tapped).
    std::optional<PersonAim> Next() {
        now += 1;
        sight->Look();
        return choice->Choose(*sight, now, 1.0f);
    }
};

TEST_F(PersonTest, NeverTapsWhereACivilianIsFirstUnderTheFinger) {
    EnemyController* e = Enemy(Group(0), {0, 0, 12});
    // A civilian just beside and in front of the enemy: a loose aim at the enemy often lands on it.
    Prop("Civilian", "Refugee", {0.45f, 1.2f, 11}, {0.5f, 1.8f, 0.3f});
    tuning.aimError = 30;
    Ready();
    int taps = 0, onEnemy = 0;
    for (int i = 0; i < 200; ++i) {
        std::optional<PersonAim> aim = Next();
        if (!aim) continue;
        ++taps;
        GameObject* first = sight->UnderFinger(aim->screen);
        ASSERT_FALSE(first && PersonSight::IsCivilian(*first)) << "tap " << i;
        onEnemy += first && first->GetComponentInParent<EnemyController>() == e ? 1 : 0;
    }
    EXPECT_GT(taps, 150); // a civilian nearby makes it careful, not idle
    EXPECT_GT(onEnemy, 20);
}

TEST_F(PersonTest, SeesOnlyWhatShowsAndAimsAtHeadAndBodyAlike) {
    struct Case {
        const char* name;
        float wallTop; // a wall between the camera and the enemy up to this height; 0: none
        int bodies;
        bool headOnly;
    };
    const Case cases[] = {{"in the open", 0, 1, false},
                          {"behind a wall", 4, 0, false},
                          {"head above a low wall", 1.55f, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(&c == &cases[0]);
        Enemy(Group(0), {0, 0, 12});
        if (c.wallTop > 0) Prop("Wall", "Untagged", {0, c.wallTop / 2, 8}, {4, c.wallTop, 0.3f});
        Ready();
        sight->Look();
        ASSERT_EQ(static_cast<int>(sight->bodies.size()), c.bodies);
        int head = 0, body = 0;
        for (int i = 0; i < 200 && c.bodies; ++i)
            if (std::optional<PersonAim> aim = Next()) (aim->kind == PersonAim::Kind::Head ? head : body)++;
        if (c.headOnly) {
            EXPECT_EQ(body, 0);
            EXPECT_GT(head, 150);
        } else if (c.bodies) {
            EXPECT_NEAR(head, body, 40); // as often the head as the body
        }
    }
}

TEST_F(PersonTest, TakesABarrelOnlyWhenItSeesAGroupBesideIt) {
    for (int enemies : {1, 2}) {
        SCOPED_TRACE(enemies);
        Fresh(enemies == 1);
        Prop("Barrel", "Explosive", {0, 0.6f, 14}, {0.7f, 1.2f, 0.7f});
        Enemy(Group(0), {-2, 0, 15});
        if (enemies == 2) Enemy(Group(0), {2, 0, 15});
        Ready();
        std::optional<PersonAim> aim = Next();
        ASSERT_TRUE(aim);
        EXPECT_EQ(aim->kind == PersonAim::Kind::Barrel, enemies == 2);
    }
}

TEST_F(PersonTest, KnocksBackABulletComingAtItOnceItHasReacted) {
    for (bool coming : {true, false}) {
        SCOPED_TRACE(coming ? "coming" : "going away");
        Fresh(coming);
        GameObject* bullet = Prop("Bullet", "Bullet", {0, 1.5f, 10}, glm::vec3(0.01f));
        bullet->AddComponent<SphereCollider>()->SetRadius(0.3f);
        Ready();
        bool tapped = false;
        double firstTap = -1, start = now;
        for (int i = 0; i < 10 && !tapped; ++i) {
            glm::vec3 p = bullet->transform().position();
            bullet->transform().SetPosition(p + glm::vec3(0, 0, coming ? -0.5f : 0.5f));
            Frames(1);
            now += 0.1;
            sight->Look();
            std::optional<PersonAim> aim = choice->Choose(*sight, now, 1.0f);
            if (aim && aim->kind == PersonAim::Kind::Bullet) {
                tapped = true;
                firstTap = now;
            }
        }
        EXPECT_EQ(tapped, coming);
        // A person needs a moment: the tap comes no sooner than the quickest reaction.
        if (coming) {
            EXPECT_GE(firstTap - start, tuning.reactionMin);
        }
    }
}

} // namespace
} // namespace br::test

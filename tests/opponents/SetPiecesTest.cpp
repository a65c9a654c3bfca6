/*
 * Set pieces are spawned from their templates, wired to hand-made scene objects where they need
 * them, and stepped frame by frame. The finale test follows one chain from the lock's animation to
 * the win panel, timing everything from the moment the cage opens. The rope test compares the
 * drawn line with the segment objects behind it, both at rest and after an end has moved. The
 * rotor test measures the turn between two frames of different lengths.
 */
#include "OpponentsFixture.h"
#include "core/PrefManager.h"
#include "opponents/CageManager.h"
#include "opponents/FinishAnimations.h"
#include "opponents/Rope.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "player/RayCaster.h"
#include "ui/UIManager.h"

namespace br::test {
namespace {

class SetPiecesTest : public OpponentsTest {};

TEST_F(SetPiecesTest, EveryTemplateLoadsAndStartsCleanly) {
    const char* names[] = {"enemy_walker",
                           "enemy_shooter",
                           "enemy_shield",
                           "bullet",
                           "civilian_male1",
                           "civilian_male2",
                           "civilian_female1",
                           "civilian_female2",
                           "shield_wall",
                           "crate",
                           "barrel",
                           "rope",
                           "fall_trigger",
                           "cage",
                           "finish"};
    // Raised by 4 before each spawn, so the fifteen templates stand in a row from x = 4 to x = 60.
    float x = 0;
    for (const char* name : names)
        EXPECT_TRUE(Spawn(name, {x += 4, 0, 10})) << name;
    // Runs a few frames before the log is read, so that messages from starting up and updating are
    // caught as well as those from loading.
    Frames(3);
    // `rfind` with position 0 tests for a prefix. Sound lines are expected; whatever else was
    // logged fails the test with its own text.
    for (auto& l : log.Lines())
        if (l.text.rfind("Sound: ", 0) != 0) ADD_FAILURE() << l.text;
}

// The finale: t = 0 the lock's turn ends and the cage opens; t = 1 s applause; t = 4 s the
// level-complete panel and events.
TEST_F(SetPiecesTest, TheCageOpensAndWinsOnItsSchedule) {
    // `stored` counts levels from 0 while the events count from 1, so 0 gives "LevelComplete_1".
    // `group` is the index of the captives shown, and `vibration` doubles as the expected number
    // of haptic pulses.
    struct Case {
        int stored, vibration, group;
        const char* event;
    };
    for (Case c : {Case{0, 1, 0, "LevelComplete_1"}, Case{2, 0, 2, "LevelComplete_3"},
                   Case{7, 1, 3, "LevelComplete_8"}}) {
        SCOPED_TRACE(c.stored);
        NewWorld();
        // Both settings must be in place before the cage is spawned, since the captives it shows
        // depend on the stored level.
        PrefManager::SetLevel(c.stored);
        PlayerPrefs::SetInt("is_Vibration", c.vibration);
        PlayerController* pc = Player();
        // Starts out true so that the later check proves the finale stopped the follower.
        pc->gameObject().GetComponent<SplineFollower>()->follow = true;
        auto* playerAnim = pc->gameObject().AddComponent<Animator>();
        playerAnim->controller = "player";
        RayCaster* rc = world->CreateObject("Touch")->AddComponent<RayCaster>();
        GameObject* ui = world->CreateObject("UI");
        GameObject* win = world->CreateObject("WinPanel", &ui->transform());
        // Hidden at first, so that finding it active later can only be the finale's doing.
        win->SetActive(false);
        ui->AddComponent<UIManager>()->winPanel = win;
        GameObject* cageObj = Spawn("cage", {0, 0, 30});
        auto* cage = cageObj->GetComponent<CageManager>();
        // The player belongs to this scene and not to the cage's template, so these two links are
        // made by hand before the first frame.
        cage->sf = pc->gameObject().GetComponent<SplineFollower>();
        cage->Player_AC = playerAnim;
        Frames(2);
        EXPECT_EQ(CageManager::instance.Get(), cage);
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(cage->animalRescue[static_cast<size_t>(g)]->activeSelf(), g == c.group) << g;
        EXPECT_EQ(cage->animalAnimator.Get(),
                  cage->animalRescue[static_cast<size_t>(c.group)]->GetComponent<Animator>());
        EXPECT_FALSE(cage->Lockcol->enabled()); // not a target until the player gets there
        // Set first so that RunFalse has something to clear.
        playerAnim->SetBool("Run", true);
        cage->RunFalse();
        EXPECT_TRUE(cage->Lockcol->enabled());
        EXPECT_FALSE(playerAnim->GetBool("Run"));
        EXPECT_TRUE(cage->Lockcol->gameObject().CompareTag("lock"));

        cage->lockhandle->Play(); // what a knife on the lock does
        // The bound of 60 frames turns a cage that never opens into a failed assertion instead of
        // an endless loop. The frame in which the cage animator comes on is t = 0 for the times
        // below.
        int frames = 0;
        while (!cage->cageAnimator->enabled() && frames++ < 60)
            Frames(1);
        ASSERT_TRUE(cage->cageAnimator->enabled());
        EXPECT_TRUE(cage->animalAnimator->GetBool("saveme"));
        EXPECT_FALSE(cage->Lockrb->isKinematic());
        EXPECT_FALSE(cage->Lockcol->enabled());
        // The whole lock is swapped for Cont0 at the moment its body is released to physics.
        EXPECT_TRUE(cage->Cont0->activeSelf());
        EXPECT_FALSE(cage->ActualLock->activeSelf());
        EXPECT_TRUE(rc->StopThrow);
        EXPECT_FALSE(cage->sf->follow);
        EXPECT_TRUE(playerAnim->GetBool("Win"));
        EXPECT_EQ(Played("ReachLine"), 1);
        EXPECT_EQ(Count("haptic:HeavyImpact"), c.vibration);

        // The runs add up to 0.95, 1.05, 3.95 and 4.05 s, which brackets the applause at 1 s and
        // the panel at 4 s.
        Run(0.95f);
        EXPECT_EQ(Played("Clap"), 0);
        Run(0.1f);
        EXPECT_EQ(Played("Clap"), 1);
        Run(2.9f);
        EXPECT_FALSE(win->activeSelf());
        Run(0.1f);
        EXPECT_TRUE(win->activeSelf());
        EXPECT_EQ(Count(std::string("progression:") + c.event), 1);
        EXPECT_EQ(Count(std::string("cloud:") + c.event), 1);
        // Winning reports the level but leaves the stored number alone, so advancing it is not
        // part of this sequence.
        EXPECT_EQ(PrefManager::GetLevel(), c.stored);
        // Every captive of the group jumps for joy.
        for (Animator* a :
             cage->animalRescue[static_cast<size_t>(c.group)]->GetComponentsInChildren<Animator>())
            EXPECT_EQ(a->CurrentState(), "SaveMe") << a->gameObject().name();
    }
}

TEST_F(SetPiecesTest, ARopeDrawsAStraightLineAndChainsItsSegments) {
    GameObject* o = Spawn("rope", {0, 0, 0});
    auto* rope = o->GetComponent<Rope>();
    GameObject* a = rope->startPoint.Get();
    GameObject* b = rope->endPoint.Get();
    // The ends are placed before the first frame, so the rope is built between these points and
    // not between the template's.
    a->transform().SetPosition({0, 3, 0});
    b->transform().SetPosition({5, 1, 0});
    Frames(1);
    LineRenderer* line = rope->line();
    ASSERT_TRUE(line);
    // Ten segments need eleven points, one at each end and nine between.
    ASSERT_EQ(line->positionCount(), 11);
    EXPECT_EQ(line->startWidth, 0.1f);
    // Point k lies k tenths of the way along; k = 5, for example, gives (2.5, 2, 0).
    for (int k = 0; k <= 10; ++k) {
        glm::vec3 expected =
            glm::vec3(0, 3, 0) + (glm::vec3(5, 1, 0) - glm::vec3(0, 3, 0)) * (static_cast<float>(k) / 10);
        EXPECT_LT(glm::distance(line->GetPosition(k), expected), 1e-5f) << k;
    }
    // The segments are roots of the scene and not children of the rope, so they are collected by
    // name. A slot left null means that segment was not created.
    std::vector<GameObject*> segments(11, nullptr);
    for (GameObject* r : world->sceneRoots())
        for (int i = 0; i <= 10; ++i)
            if (r->name() == "Segment_" + std::to_string(i)) segments[static_cast<size_t>(i)] = r;
    for (GameObject* s : segments)
        ASSERT_TRUE(s);
    EXPECT_FALSE(segments[0]->GetComponent<ConfigurableJoint>());
    EXPECT_FALSE(segments[0]->GetComponent<Rigidbody>());
    // Segment 0 has neither joint nor body, so the chain starts at 1. Its `connectedBody` is
    // compared with the missing body of segment 0, which is null on both sides.
    for (size_t i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        auto* j = segments[i]->GetComponent<ConfigurableJoint>();
        ASSERT_TRUE(j);
        EXPECT_EQ(j->connectedBody(), segments[i - 1]->GetComponent<Rigidbody>());
        EXPECT_FALSE(j->autoConfigureConnectedAnchor());
        // With both anchors at zero the joint ties the segments' own origins together, at most 0.1
        // apart on each axis.
        EXPECT_EQ(j->anchor(), glm::vec3(0));
        EXPECT_EQ(j->connectedAnchor(), glm::vec3(0));
        EXPECT_FLOAT_EQ(j->linearLimit(), 0.1f);
        EXPECT_EQ(j->xMotion(), JointMotion::Limited);
        EXPECT_EQ(j->yMotion(), JointMotion::Limited);
        EXPECT_EQ(j->zMotion(), JointMotion::Limited);
    }
    EXPECT_EQ(segments[1]->GetComponent<ConfigurableJoint>()->connectedBody(), nullptr);

    // The drawn line follows its ends in the frame they move, whatever the segments do.
    b->transform().SetPosition({5, 4, 2});
    Frames(1);
    EXPECT_LT(glm::distance(line->GetPosition(10), glm::vec3(5, 4, 2)), 1e-5f);
    // Half way between (0, 3, 0) and (5, 4, 2).
    EXPECT_LT(glm::distance(line->GetPosition(5), glm::vec3(2.5f, 3.5f, 1)), 1e-5f);

    // Nothing of the chain hangs away from the rope: after half a second of physics every segment
    // still lies on the drawn line, where its piece begins (segment 1's joint alone would pull it
    // to the world's origin and let the rest dangle below).
    Frames(30);
    for (size_t i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_TRUE(segments[i]->GetComponent<Rigidbody>()->isKinematic());
        }
        EXPECT_LT(glm::distance(segments[i]->transform().position(), line->GetPosition(static_cast<int>(i))),
                  1e-4f);
    }

    // A rope of no segments is a single point at its start, never a division by zero.
    GameObject* dot = Spawn("rope", {0, 0, 0});
    auto* none = dot->GetComponent<Rope>();
    // Changed before the first frame, so the rope is set up with zero segments from the start; the
    // rule of one point more than segments then leaves one.
    none->segmentCount = 0;
    Frames(1);
    ASSERT_EQ(none->line()->positionCount(), 1);
    EXPECT_EQ(none->line()->GetPosition(0), none->startPoint->transform().position());
}

// 90 degrees every frame, whatever the frame's length.
TEST_F(SetPiecesTest, TheRotorTurnsAQuarterEachFrame) {
    auto* finish = Spawn("finish", {0, 0, 20})->GetComponent<FinishAnimations>();
    ASSERT_EQ(finish->PS.size(), 2u);
    Transform& rotor = finish->rotor->transform();
    // Lets the object start up, so the two measured frames are ordinary updates.
    Frames(1);
    // The second frame is three times as long as the first; a speed in degrees per second would
    // give two different angles.
    for (float dt : {1 / 60.f, 1 / 20.f}) {
        glm::quat before = rotor.localRotation();
        world->Frame(dt);
        // The turn made in this frame alone, expressed in the rotor's own axes.
        glm::quat step = glm::inverse(before) * rotor.localRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(step)), 90, 0.01f);
        // The absolute value accepts a turn in either direction about the y axis.
        EXPECT_NEAR(std::abs(glm::axis(step).y), 1, 1e-4f);
    }
}

} // namespace
} // namespace br::test

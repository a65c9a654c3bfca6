// What makes a kill land: the effects on the struck surface, the call-out, the camera punch that
// never moves the next tap, and the finisher's slow motion, under which every delay of the game
// stays exact in game seconds.
#include <functional>
#include <glm/geometric.hpp>

#include "PlayerFixture.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/RefugeeController.h"
#include "platform/motion/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "player/CameraPunch.h"
#include "player/KillFeedback.h"
#include "player/MoveToObject.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "player/SlowMotion.h"

namespace br::test {
namespace {

class FeedbackTest : public PlayerTest {
protected:
    // The feedback manager with its three effects, its call-out and the slow motion; the camera
    // punch is the player rig's own, so StartLevel first.
    void AddFeedback() {
        GameObject* o = world->CreateObject("KillFeedback");
        slow = o->AddComponent<SlowMotion>();
        auto effect = [&](const char* name) {
            ParticleSystem* p = world->CreateObject(name, &o->transform())->AddComponent<ParticleSystem>();
            p->playOnAwake = false;
            p->rateOverTime = 0;
            p->startSpeed = {0, 0};
            return p;
        };
        callout = world->CreateObject("Headshot", &o->transform());
        callout->SetActive(false);
        fb = o->AddComponent<KillFeedback>();
        fb->flash = flash = effect("Flash");
        fb->sparks = sparks = effect("Sparks");
        fb->splat = splat = effect("Splat");
        fb->headshotCallout = callout;
        fb->slowMotion = slow;
        camera = Camera::main(*world);
        fb->punch = camera->gameObject().GetComponent<CameraPunch>();
        Frames(1);
        restFov = camera->fieldOfView;
    }
    MoveToObject* ThrowAt(GameObject* target) {
        pc->ThrowKnife(target);
        return Release();
    }
    void Land(MoveToObject* knife) {
        Ref<MoveToObject> k(knife);
        for (int i = 0; i < 180 && k && k->Throw; ++i)
            Frames(1);
        ASSERT_TRUE(!k || !k->Throw) << "the knife never arrived";
    }

    KillFeedback* fb = nullptr;
    SlowMotion* slow = nullptr;
    ParticleSystem *flash = nullptr, *sparks = nullptr, *splat = nullptr;
    GameObject* callout = nullptr;
    Camera* camera = nullptr;
    float restFov = 0;
};

TEST_F(FeedbackTest, AKillingHeadHitFlashesOnTheSurfaceSplatsCallsOutAndPunches) {
    EnemyCountChecker* g = Group(1);
    EnemyController* e = Enemy(g, {0, 0, 10});
    Enemy(g, {3, 0, 12}); // a second enemy: this kill is not the finisher
    StartLevel();
    AddFeedback();
    pc->PlayerStop(1);
    EXPECT_FALSE(callout->activeSelf());
    glm::vec3 headCentre = Head(e)->transform().position();
    Land(ThrowAt(Head(e)));
    EXPECT_GT(flash->particleCount(), 0);
    EXPECT_GT(sparks->particleCount(), 0);
    EXPECT_GT(splat->particleCount(), 0) << "a kill splats";
    // On the head's face towards the knife: nearer the player than the head's centre, and on it.
    glm::vec3 at = sparks->transform().position();
    EXPECT_LT(at.z, headCentre.z - 0.05f);
    EXPECT_LT(glm::distance(at, headCentre), 0.5f);
    EXPECT_TRUE(callout->activeSelf()) << "HEADSHOT";
    EXPECT_EQ(fb->headHits(), 1) << "the stars weigh it";
    EXPECT_LT(camera->fieldOfView, restFov - 1) << "the kill kicks the camera";
    EXPECT_FALSE(slow->playing()) << "an enemy is still standing";
    EXPECT_FLOAT_EQ(world->time().timeScale, 1);
    Frames(60);
    EXPECT_FLOAT_EQ(camera->fieldOfView, restFov) << "back at rest";
    EXPECT_FALSE(callout->activeSelf());
}

TEST_F(FeedbackTest, ABodyHitThatLeavesHealthOnlyFlashesAndSparks) {
    EnemyCountChecker* g = Group(1);
    EnemyController* e = Enemy(g, {0, 0, 10});
    StartLevel();
    AddFeedback();
    pc->PlayerStop(1);
    Land(ThrowAt(Body(e)));
    EXPECT_GT(flash->particleCount(), 0);
    EXPECT_GT(sparks->particleCount(), 0);
    EXPECT_EQ(splat->particleCount(), 0);
    EXPECT_FALSE(callout->activeSelf());
    EXPECT_EQ(fb->headHits(), 0);
    EXPECT_FLOAT_EQ(camera->fieldOfView, restFov) << "no kill, no punch";
    EXPECT_FALSE(slow->playing());
}

TEST_F(FeedbackTest, ATapDuringThePunchHitsWhatThePlayerSaw) {
    // A small target near the edge of the view, where a field-of-view change moves things most.
    GameObject* target = Prop("Target", "Enemy", {0, 0, 0}, glm::vec3(0.25f));
    StartLevel();
    AddFeedback();
    CameraPunch* punch = fb->punch.Get();
    punch->kickDegrees = 15;
    punch->kickTime = 1;
    Camera* cam = camera;
    // Placed where the resting camera sees the lower right corner region.
    Ray r = cam->ScreenPointToRay({world->screenWidth() * 0.9f, world->screenHeight() * 0.85f});
    target->transform().SetPosition(r.origin + r.direction * 8.0f);
    rc->startRayCaster = true;
    fb->Kill();
    for (int step = 0; step < 3; ++step) {
        world->input().Press({1, 1});
        Frames(1);
        // Where the target was drawn in the frame just shown, which the field of view kept changing.
        glm::vec3 s = cam->WorldToScreenPoint(target->transform().position());
        world->input().Release({s.x, s.y});
        Frames(1);
        MoveToObject* knife = Release();
        ASSERT_TRUE(knife) << "step " << step;
        EXPECT_EQ(knife->target.Get(), target) << "step " << step;
        world->Destroy(&knife->gameObject());
    }
    EXPECT_LT(cam->fieldOfView, restFov - 1) << "the punch was still running";
}

// The finisher's slow motion changes only the time scale: each delay of the game, started while
// it runs, ends exactly when its game seconds have passed, and takes longer on the wall clock.
TEST_F(FeedbackTest, InSlowMotionEveryDelayStaysExactInGameSeconds) {
    struct Case {
        const char* what;
        float seconds;
    };
    for (Case c :
         {Case{"move-on", 0.7f}, Case{"loss after a hit", 1.5f}, Case{"loss after a civilian", 2.0f}}) {
        SCOPED_TRACE(c.what);
        StartOver();
        SetUp();
        EnemyCountChecker* g = Group(1);
        EnemyController* e = Enemy(g, {0, 0, 10});
        RefugeeController* civilian = nullptr;
        if (c.seconds == 2.0f)
            civilian = world->CreateObject("Civilian", &g->transform())->AddComponent<RefugeeController>();
        StartLevel();
        AddFeedback();
        slow->holdTime = 10; // slow for the whole wait
        pc->PlayerStop(1);
        Frames(1);
        double startGame = 0, startReal = 0;
        std::function<bool()> done;
        if (c.seconds == 0.7f) {
            // The finisher itself starts both the slow motion and the move-on.
            Land(ThrowAt(Head(e)));
            ASSERT_TRUE(g->Enemies.empty());
            ASSERT_TRUE(slow->playing()) << "the last enemy of the level fell";
            done = [&] { return follower->follow; };
        } else {
            slow->Play();
            Frames(30);
            ASSERT_NEAR(world->time().timeScale, 0.25f, 1e-4);
            if (civilian)
                civilian->ActiveRagdoll(nullptr, 0);
            else
                pc->TakeDamage();
            done = [&] { return losePanel->activeSelf(); };
        }
        startGame = world->time().time;
        startReal = world->time().realtimeSinceStartup;
        losePanel->SetActive(false);
        while (!done() && world->time().time < startGame + 5)
            Frames(1);
        ASSERT_TRUE(done());
        double game = world->time().time - startGame;
        EXPECT_GE(game, c.seconds - 1e-4);
        EXPECT_LE(game, c.seconds + world->time().deltaTime + 1e-4)
            << "at the first frame its game time came";
        EXPECT_GT(world->time().realtimeSinceStartup - startReal, c.seconds * 3)
            << "a quarter speed on the wall clock";
    }
}

TEST_F(FeedbackTest, SlowMotionRampsDownHoldsAndGivesNormalSpeedBack) {
    StartLevel();
    AddFeedback();
    slow->Play();
    float lowest = 1;
    int frames = 0;
    while (slow->playing() && frames < 600) {
        Frames(1);
        ++frames;
        lowest = std::min(lowest, world->time().timeScale);
    }
    EXPECT_NEAR(lowest, 0.25f, 1e-4);
    EXPECT_NEAR(frames / 60.0, slow->rampInTime + slow->holdTime + slow->rampOutTime, 2.0 / 60)
        << "wall seconds";
    EXPECT_FLOAT_EQ(world->time().timeScale, 1);
    // Cut short by the object going away: normal speed at once.
    slow->Play();
    Frames(10);
    ASSERT_LT(world->time().timeScale, 1);
    slow->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1);
}

} // namespace
} // namespace br::test

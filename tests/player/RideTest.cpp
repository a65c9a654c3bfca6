// The ride: first tap, stops, moving on, the throw cycle, jump, finish line and the loss.
#include "PlayerFixture.h"
#include "core/GameManager.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/FinishAnimations.h"
#include "platform/motion/SplineFollower.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "player/MoveToObject.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "rewards/PlayerCurrentWeapon.h"

namespace br::test {
namespace {

using RideTest = PlayerTest;

// The enemy in Group(1) is the control: TapToPlay must wake both enemies of group 0 and leave that
// one asleep. The ride stays halted because group 0 still has living enemies.
TEST_F(RideTest, FirstTapWakesOnlyTheStartGroup) {
    EnemyCountChecker* start = Group(0);
    EnemyController* a = Enemy(start, {0, 0, 8});
    EnemyController* b = Enemy(start, {2, 0, 9});
    EnemyController* later = Enemy(Group(1), {0, 0, 25});
    // The hint is a real child object assigned to `crossHair`, so the check below sees TapToPlay
    // itself hide it.
    GameObject* hint = world->CreateObject("CrossHair", &a->gameObject().transform());
    a->crossHair = hint;
    StartLevel();
    pc->TapToPlay();
    EXPECT_FALSE(tapToPlay->activeSelf());
    EXPECT_TRUE(restartBtn->activeSelf());
    EXPECT_TRUE(a->Walking && a->startLooking && b->Walking && b->startLooking);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(later->Walking);
    EXPECT_FALSE(follower->follow) << "the ride starts only once the start group is cleared";
}

TEST_F(RideTest, StopWithAnEmptyGroupMovesOnAfterSevenTenths) {
    // The group gets no enemies, so PlayerStop(3) has nobody to wait for and moves on by its timer
    // alone.
    Group(3);
    StartLevel();
    follower->follow = true;
    pc->PlayerStop(3);
    EXPECT_EQ(pc->StoppedTrigger, 3);
    EXPECT_FALSE(follower->follow);
    EXPECT_FALSE(AnimBool("Run"));
    // The two runs bracket the delay: at 0.68 s the ride must still be halted, at 0.68 + 0.03 =
    // 0.71 s it must be moving again.
    Run(0.68f);
    EXPECT_FALSE(follower->follow);
    Run(0.03f);
    EXPECT_TRUE(follower->follow);
    EXPECT_TRUE(AnimBool("Run"));
}

TEST_F(RideTest, StopWithEnemiesWakesThemAndReportsTheCentreOnce) {
    EnemyCountChecker* g = Group(2);
    EnemyController* a = Enemy(g, {0, 0, 30});
    EnemyController* b = Enemy(g, {3, 0, 32});
    // The stored level counts from zero and the event name is one higher, so a stored 3 is
    // reported as Reached_Level_Center_4.
    PlayerPrefs::SetInt("level", 3);
    StartLevel();
    // Jump is switched on first so that finding it off afterwards shows PlayerStop cleared it.
    // StopZeroOnlyHalts does the same and expects it to stay on.
    pc->PlayJumAnim();
    pc->PlayerStop(2);
    EXPECT_TRUE(a->Walking && b->Walking);
    EXPECT_FALSE(AnimBool("Jump"));
    // One second is longer than the 0.7 s after which an empty stop moves on, so a ride that is
    // still halted shows that living enemies hold it.
    Run(1.0f);
    EXPECT_FALSE(follower->follow);
    EXPECT_EQ(Count("design:Reached_Level_Center_4"), 1);
}

// Stop 0 has its own path: it clears `follow` but leaves the jump, the sleeping enemies and the
// reports alone. Group 0 is woken by TapToPlay, not by arriving at a stop.
TEST_F(RideTest, StopZeroOnlyHalts) {
    EnemyController* e = Enemy(Group(0), {0, 0, 8});
    StartLevel();
    follower->follow = true;
    pc->PlayJumAnim();
    pc->PlayerStop(0);
    // Long enough for the 0.7 s timer of an ordinary empty stop to have restarted the ride, had
    // stop 0 set one.
    Run(1.0f);
    EXPECT_FALSE(follower->follow);
    EXPECT_TRUE(AnimBool("Jump"));
    EXPECT_FALSE(e->Walking);
    for (const std::string& c : Names())
        EXPECT_EQ(c.find("design:"), std::string::npos) << c;
}

// The kills come in the wrong order on purpose. Clearing group 2 while the player stands at stop 1
// must not start the ride, the kill in group 1 must, and stop 2 then behaves like a stop whose
// group is empty.
TEST_F(RideTest, OnlyTheLastKillAtTheCurrentStopMovesThePlayerOn) {
    EnemyController* here = Enemy(Group(1), {0, 0, 10});
    EnemyController* ahead = Enemy(Group(2), {1, 0, 14});
    StartLevel();
    pc->PlayerStop(1);
    pc->ThrowKnife(Head(ahead));
    Release();
    Run(1.5f);
    ASSERT_LE(ahead->totalHealth, 0);
    EXPECT_FALSE(follower->follow) << "a cleared group further on waits for its own stop";
    pc->ThrowKnife(Head(here));
    Release();
    // The knife has to land within this 0.35 s, yet the ride must still be halted, so the move
    // does not follow the kill at once. The next 0.75 s must be enough for it.
    Run(0.35f);
    ASSERT_LE(here->totalHealth, 0);
    EXPECT_FALSE(follower->follow);
    Run(0.75f);
    EXPECT_TRUE(follower->follow);
    pc->PlayerStop(2);
    // PlayerStop(2) halts the ride again, and 0.75 s just covers the 0.7 s timer of a stop with
    // nobody left.
    Run(0.75f);
    EXPECT_TRUE(follower->follow) << "reaching the stop of the cleared group moves on by itself";
}

TEST_F(RideTest, TheThrowReleasesOneKnifeAtTheLastTargetFromTheHand) {
    GameObject* first = Prop("First", "Enemy", {0, 1, 10});
    GameObject* second = Prop("Second", "DummyPoint", {2, 1, 10});
    StartLevel();
    pc->ThrowKnife(first);
    EXPECT_TRUE(AnimBool("Throw"));
    // A second ThrowKnife before the release replaces the target instead of queuing another knife:
    // one knife comes out, and it flies at `second`. The DummyPoint tag of `second` is also what
    // makes DummyTarget true.
    pc->ThrowKnife(second);
    GameObject* point = pc->DummyKnife.Get();
    ASSERT_TRUE(point);
    glm::vec3 hand = point->transform().position();
    MoveToObject* knife = Release();
    ASSERT_TRUE(knife);
    EXPECT_EQ(Knives().size(), 1u);
    EXPECT_EQ(knife->target.Get(), second);
    EXPECT_TRUE(knife->DummyTarget && knife->Throw);
    EXPECT_LT(glm::distance(knife->transform().position(), hand), 1e-4f);
    // A quaternion and its negative are the same rotation, so only the size of w counts; 1 means
    // the knife starts unrotated.
    EXPECT_NEAR(std::abs(knife->transform().rotation().w), 1.0f, 1e-5f);
    EXPECT_FALSE(AnimBool("Throw"));
    GameObject* held = pc->curren_weapon->knifes[0].Get();
    EXPECT_FALSE(held->activeSelf()) << "the held knife leaves the hand";
    // 0.18 s and then 0.18 + 0.04 = 0.22 s bracket the 0.2 s for which the hand stays empty.
    Run(0.18f);
    EXPECT_FALSE(held->activeSelf());
    Run(0.04f);
    EXPECT_TRUE(held->activeSelf()) << "and is back 0.2 s later";
}

TEST_F(RideTest, TheThrowAnimationReleasesTheKnife) {
    GameObject* target = Prop("Target", "Enemy", {0, 1, 10});
    StartLevel();
    pc->ThrowKnife(target);
    // Release() is left out here, unlike in the other throw tests, so the knife can only come from
    // the animation clip.
    Run(0.5f);
    ASSERT_EQ(Knives().size(), 1u) << "the throw clip's release calls ResetThrowAnim";
    EXPECT_EQ(Knives()[0]->target.Get(), target);
    EXPECT_FALSE(AnimBool("Throw"));
}

TEST_F(RideTest, JumpPulsesOnlyWithVibrationOn) {
    StartLevel();
    for (int vibration : {1, 0}) {
        // Each pass starts with an empty call list, so the expected number of pulses equals the
        // setting itself, 1 or 0.
        calls.clear();
        PlayerPrefs::SetInt("is_Vibration", vibration);
        pc->PlayJumAnim();
        EXPECT_TRUE(AnimBool("Jump"));
        EXPECT_EQ(Count("haptic:HeavyImpact"), vibration) << "vibration " << vibration;
        pc->StopJumAnim();
        EXPECT_FALSE(AnimBool("Jump"));
    }
}

TEST_F(RideTest, FinishLineEndsThrowingAndPlaysTheFinish) {
    GameObject* finish = world->CreateObject("Finish", &content->transform());
    FinishAnimations* fa = finish->AddComponent<FinishAnimations>();
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* ps =
            world->CreateObject("Confetti", &finish->transform())->AddComponent<ParticleSystem>();
        // Without this the confetti could already be playing before FinishLine, and the check on
        // isPlaying would prove nothing.
        ps->playOnAwake = false;
        fa->PS.emplace_back(ps);
    }
    StartLevel();
    follower->follow = true;
    pc->FinishLine();
    EXPECT_TRUE(rc->StopThrow);
    EXPECT_FALSE(follower->follow);
    EXPECT_TRUE(fa->PS[0]->isPlaying() && fa->PS[1]->isPlaying());
    EXPECT_TRUE(AnimBool("Win"));
}

// Each hit runs its own 1.5 s timer. With hits at 0 and 0.5 s the panel is due at 1.5 and 2.0 s;
// the checks fall at 1.48, 1.52 and 2.02 s.
TEST_F(RideTest, EveryHitOpensTheLosePanelButTheFailureIsReportedOnce) {
    StartLevel();
    pc->TakeDamage();
    EXPECT_TRUE(CameraBool("Fall"));
    Run(0.5f);
    pc->TakeDamage();
    Run(0.98f);
    EXPECT_FALSE(losePanel->activeSelf());
    EXPECT_TRUE(content->activeSelf());
    Run(0.04f);
    EXPECT_TRUE(losePanel->activeSelf()) << "1.5 s after the first hit";
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(Count("progression:LevelFailed_1"), 1);
    EXPECT_EQ(Count("cloud:LevelFailed_1"), 1);
    // Closed by hand, so that finding it open again can only be the work of the second hit's
    // timer.
    losePanel->SetActive(false);
    Run(0.5f);
    EXPECT_TRUE(losePanel->activeSelf()) << "again 1.5 s after the second hit";
    EXPECT_EQ(Count("progression:LevelFailed_1"), 1);
    EXPECT_EQ(Count("cloud:LevelFailed_1"), 1);
}

} // namespace
} // namespace br::test

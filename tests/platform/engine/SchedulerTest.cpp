/*
 * Steps a World frame by frame and checks on which frame its coroutines, delayed calls, posted
 * callbacks and fixed steps run. The coroutines of Sequencer append their step name and the
 * current frame number to a list, so an expected list reads as a timetable. The fixture registers
 * that type before a test makes the component, and work started before the first Frame call is
 * stamped with frame 0.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Recorder.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

// At this step 0.05 s is 3 frames and 0.1 s is 6, which gives the frame numbers expected below.
constexpr float kDt = 1 / 60.f;

// Records the frame on which each step of its sequences runs.
class Sequencer : public Component {
public:
    std::vector<std::string> steps;
    // Invoke looks a method up by its registered name, so Mark has to be registered; Log is only
    // called directly.
    static void Register(TypeBuilder<Sequencer>& t) { t.Method("Mark", &Sequencer::Mark); }
    void Mark() { steps.push_back("Mark@" + std::to_string(world().time().frameCount)); }
    void Log(const std::string& s) { steps.push_back(s + "@" + std::to_string(world().time().frameCount)); }

    Co GameWait(float s) {
        // Logged before the first wait, so it shows that StartCoroutine runs the body at once up
        // to its first suspension.
        Log("begin");
        co_await Wait(s);
        Log("after");
    }
    Co RealWait(float s) {
        co_await WaitRealtime(s);
        Log("real");
    }
    Co Frames() {
        co_await NextFrame();
        Log("next");
        co_await EndOfFrame();
        Log("end");
    }
    Co Inner() {
        co_await Wait(0.1f);
        Log("inner");
    }
    Co Outer() {
        Log("outer");
        // Outer stays suspended until Inner has finished, then goes on within the same frame.
        co_await Inner();
        Log("back");
    }
    // Has no end of its own, so it stops only when the scheduler drops it.
    Co Forever() {
        for (;;) {
            co_await NextFrame();
            Log("tick");
        }
    }
};

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override { TypeRegistry::Get().Add<Sequencer>("Sequencer"); }
    Sequencer* Make() { return w.CreateObject("s")->AddComponent<Sequencer>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            w.Frame(kDt);
    }
    World w{FixtureAssets()};
};

using Steps = std::vector<std::string>;

TEST_F(Scheduling, GameTimeWaitResumesOnTheFirstFrameWhoseTimeHasCome) {
    Sequencer* s = Make();
    s->StartCoroutine(s->GameWait(0.1f)); // starts at once, at time 0
    // Five frames make about 0.083 s, still short of 0.1 s.
    Frames(5);
    EXPECT_EQ(s->steps, Steps{"begin@0"});
    Frames(1); // frame 6: time 0.1 has come
    EXPECT_EQ(s->steps, (Steps{"begin@0", "after@6"}));
}

TEST_F(Scheduling, DelayedCallsByNameRunOnceWhenTheirTimeHasCome) {
    Sequencer* s = Make();
    s->Invoke("Mark", 0.05f);
    Frames(2);
    EXPECT_TRUE(s->steps.empty());
    Frames(1);
    EXPECT_EQ(s->steps, Steps{"Mark@3"});
    // Further frames would show a second Mark if the call repeated.
    Frames(10);
    EXPECT_EQ(s->steps.size(), 1u);
}

TEST_F(Scheduling, UnknownDelayedCallLogsAnError) {
    Sequencer* s = Make();
    // Capturing starts before Invoke because the error is expected from the call itself, with no
    // frame run.
    LogCapture log;
    s->Invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchMethod"));
}

TEST_F(Scheduling, TimeScaleSlowsGameWaitsButNotRealTimeWaits) {
    Sequencer* s = Make();
    // Each frame now adds 1/120 s of game time: after 6 frames 0.1 s of real time has passed but
    // only 0.05 s of game time, so the game wait needs 12.
    w.time().timeScale = 0.5f;
    s->StartCoroutine(s->GameWait(0.1f));
    s->StartCoroutine(s->RealWait(0.1f));
    Frames(6);
    EXPECT_EQ(s->steps, (Steps{"begin@0", "real@6"}));
    Frames(6);
    EXPECT_EQ(s->steps.back(), "after@12");
    // Game time now stands still while frames and real time go on: 3 frames from frame 12 give 15.
    w.time().timeScale = 0;
    s->StartCoroutine(s->RealWait(0.05f));
    Frames(3);
    EXPECT_EQ(s->steps.back(), "real@15");
}

TEST_F(Scheduling, NextFrameAndEndOfFrame) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Frames());
    Frames(1);
    // Both waits are met in one frame, since the end of frame 1 comes after its NextFrame
    // resumption.
    EXPECT_EQ(s->steps, (Steps{"next@1", "end@1"}));
}

TEST_F(Scheduling, NestedSequencesRunToTheirEndInsideTheCaller) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Outer());
    Frames(6);
    EXPECT_EQ(s->steps, (Steps{"outer@0", "inner@6", "back@6"}));
}

TEST_F(Scheduling, HandleStopsASequence) {
    Sequencer* s = Make();
    CoroutineHandle h = s->StartCoroutine(s->Forever());
    Frames(2);
    s->StopCoroutine(h);
    Frames(2);
    EXPECT_EQ(s->steps, (Steps{"tick@1", "tick@2"}));
    EXPECT_EQ(w.scheduler().runningSequences(), 0);
}

TEST_F(Scheduling, DeactivationEndsSequencesAndDropsDelayedCalls) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Forever());
    s->Invoke("Mark", 0.05f);
    Frames(1);
    // This comes after frame 1, before Mark falls due on frame 3. Activating the object again
    // brings back neither the sequence nor the call.
    s->gameObject().SetActive(false);
    Frames(10);
    s->gameObject().SetActive(true);
    Frames(10);
    EXPECT_EQ(s->steps, Steps{"tick@1"});
    EXPECT_EQ(w.scheduler().runningSequences(), 0);
    EXPECT_EQ(w.scheduler().pendingInvokes(), 0);
}

TEST_F(Scheduling, DisablingOnlyTheComponentKeepsItsSequencesGoing) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Forever());
    s->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(Scheduling, DestroyEndsSequencesAtOnce) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Forever());
    w.Destroy(&s->gameObject());
    Frames(3);
    EXPECT_EQ(w.scheduler().runningSequences(), 0);
}

TEST_F(Scheduling, CallbacksFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    std::vector<int> seen;
    std::thread t([&] { w.mainThread().Post([&] { seen.push_back(1); }); });
    // Joining first makes sure the callback is queued before the check, so an empty list means it
    // waits for a frame.
    t.join();
    EXPECT_TRUE(seen.empty());
    Frames(1);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(Scheduling, FixedStepsRunAtFiftyHertzAndAtMostFivePerFrame) {
    struct Counter : EngineSystem {
        using EngineSystem::EngineSystem;
        int steps = 0;
        void FixedStep(float dt) override {
            EXPECT_FLOAT_EQ(dt, 0.02f);
            ++steps;
        }
    };
    // Counter is local to this test, so this request is what brings it into the world's stepping.
    Counter& c = w.GetSystem<Counter>();
    for (int i = 0; i < 60; ++i)
        w.Frame(kDt); // one second
    // 1 s / 0.02 s = 50. A frame is shorter than a fixed step, so some frames run none and the
    // remainder has to carry over.
    EXPECT_EQ(c.steps, 50);
    c.steps = 0;
    // Even the clamped time would hold 16 steps of 0.02 s, so it is the limit of 5 that decides
    // the count.
    w.Frame(1.0f); // clamped to 1/3 s, and at most 5 steps
    EXPECT_EQ(c.steps, 5);
}

} // namespace
} // namespace br::test

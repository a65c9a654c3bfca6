// The game's frames stop behind a full-screen advert and in the background, as on a phone, while the
// services' overlays go on; real time is the wall clock, through stalled frames and the background.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace br::test {
namespace {

constexpr float kDt = 1 / 60.f;

// Counts every kind of game work it gets.
class Ticker : public Component {
public:
    int updates = 0, lates = 0, calls = 0, waits = 0, nextFrames = 0, endOfFrames = 0;
    std::vector<bool> pauses;
    int realWaitFrame = 0;
    bool coverOnResume = false;

    static void Register(TypeBuilder<Ticker>& t) { t.Method("Call", &Ticker::Call); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void OnApplicationPause(bool paused) override {
        pauses.push_back(paused);
        if (!paused && coverOnResume) {
            coverOnResume = false;
            world().SetCoveredByFullScreen(true); // an advert shown on return
        }
    }
    void Call() { ++calls; }
    Co Waiting() {
        co_await Wait(0.5f);
        ++waits;
    }
    Co Frames() {
        for (;;) {
            co_await NextFrame();
            ++nextFrames;
            co_await EndOfFrame();
            ++endOfFrames;
        }
    }
    Co RealWait(float s) {
        co_await WaitRealtime(s);
        realWaitFrame = world().time().frameCount;
    }
};

class Pausing : public ::testing::Test {
protected:
    void SetUp() override { TypeRegistry::Get().Add<Ticker>("PauseTicker"); }
    Ticker* Make(const std::string& name, Transform* parent = nullptr) {
        return w.CreateObject(name, parent)->AddComponent<Ticker>();
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i)
            w.Frame(dt);
    }
    World w{FixtureAssets()};
};

TEST_F(Pausing, BehindAFullScreenAdvertTheGameStandsStillWhileTheOverlayGoesOn) {
    Ticker* game = Make("game");
    game->StartCoroutine(game->Waiting());
    game->StartCoroutine(game->Frames());
    game->Invoke("Call", 0.4f);
    GameObject* ball = w.CreateObject("ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    GameObject* slider = w.CreateObject("slider");
    TweenPosition(slider->transform(), {10, 0, 0}, 2);
    GameObject* overlay = w.CreateObject("overlay");
    w.KeepRunningWhilePaused(overlay);
    Ticker* shown = Make("shown", &overlay->transform());
    Frames(6);

    w.SetCoveredByFullScreen(true);
    EXPECT_TRUE(w.applicationPaused());
    struct {
        int updates, lates, nextFrames, endOfFrames;
    } before{game->updates, game->lates, game->nextFrames, game->endOfFrames};
    double gameTime = w.time().time, wall = w.time().realtimeSinceStartup;
    glm::vec3 ballAt = ball->transform().position(), sliderAt = slider->transform().position();
    int overlayUpdates = shown->updates;
    Ticker* late = Make("made behind the advert"); // starts only once the game goes on
    Frames(120);

    EXPECT_EQ(game->updates, before.updates);
    EXPECT_EQ(game->lates, before.lates);
    EXPECT_EQ(game->nextFrames, before.nextFrames);
    EXPECT_EQ(game->endOfFrames, before.endOfFrames);
    EXPECT_EQ(game->calls, 0) << "delayed calls wait";
    EXPECT_EQ(game->waits, 0) << "game-time sequences wait";
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(w.time().time, gameTime);
    EXPECT_EQ(w.time().deltaTime, 0);
    EXPECT_EQ(ball->transform().position(), ballAt) << "no physics steps";
    EXPECT_EQ(slider->transform().position(), sliderAt) << "tweens hold";
    EXPECT_EQ(shown->updates, overlayUpdates + 120) << "the advert's overlay goes on";
    EXPECT_NEAR(w.time().realtimeSinceStartup - wall, 2.0, 1e-6) << "the wall clock goes on";

    w.SetCoveredByFullScreen(false);
    Frames(1);
    EXPECT_FLOAT_EQ(w.time().deltaTime, kDt);
    EXPECT_EQ(game->updates, before.updates + 1);
    EXPECT_EQ(late->updates, 1);
    EXPECT_GT(slider->transform().position().x, sliderAt.x);
    Frames(30);
    EXPECT_LT(ball->transform().position().y, ballAt.y);
    EXPECT_EQ(game->calls, 1);
    EXPECT_EQ(game->waits, 1);
}

TEST_F(Pausing, PauseMomentsComeOnceForTheBackgroundAndAnAdvertTogether) {
    Ticker* t = Make("t");
    std::vector<bool> signal;
    w.applicationPause.Add([&](bool p) { signal.push_back(p); });
    Frames(1);
    w.SetCoveredByFullScreen(true);
    w.SetApplicationPaused(true); // sent away while the advert shows
    w.SetApplicationPaused(false);
    EXPECT_TRUE(w.applicationPaused()) << "back under the advert";
    w.SetCoveredByFullScreen(false);
    EXPECT_EQ(t->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(signal, t->pauses);

    // A resume that shows an advert: everyone hears of the return, then of the new pause.
    Ticker* other = Make("other");
    Frames(1);
    t->coverOnResume = true;
    w.SetApplicationPaused(true);
    w.SetApplicationPaused(false);
    EXPECT_EQ(t->pauses, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(other->pauses, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(w.applicationPaused());
}

TEST_F(Pausing, RealTimeWaitsFollowTheWallClockWhenFramesStall) {
    Ticker* t = Make("t");
    Frames(1);
    int start = w.time().frameCount;
    t->StartCoroutine(t->RealWait(5));
    Frames(4, 1.0); // frames of a whole second each: the frame time is clamped, the wall clock not
    EXPECT_EQ(t->realWaitFrame, 0);
    EXPECT_NEAR(w.time().time, 1 / 60.0 + 4 / 3.0, 1e-5);
    Frames(1, 1.0);
    EXPECT_EQ(t->realWaitFrame, start + 5) << "5 s of wall time later";
}

TEST_F(Pausing, AWaitThatFellDueInTheBackgroundEndsOnTheFirstFrameBackWithANormalStep) {
    Ticker* t = Make("t");
    Frames(2);
    t->StartCoroutine(t->RealWait(5));
    double game = w.time().time;
    w.SetApplicationPaused(true);
    Frames(3); // a backend may still run frames in the background: nothing of the game runs
    w.AdvanceWallClock(30);
    EXPECT_EQ(t->realWaitFrame, 0);
    w.SetApplicationPaused(false);
    Frames(1, 30.0); // the window's first frame back measures the whole time away
    EXPECT_EQ(t->realWaitFrame, w.time().frameCount);
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, kDt) << "no catch-up burst";
    EXPECT_NEAR(w.time().time, game + kDt, 1e-6);
    Frames(1, 0.05);
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, 0.05f);
}

} // namespace
} // namespace br::test

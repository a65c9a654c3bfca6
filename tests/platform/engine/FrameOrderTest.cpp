#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

using Steps = std::vector<std::string>;

// Writes every moment of one frame into a shared list: the component's moments, a delayed call
// and its timed sequences (a game-time wait and an end-of-frame wait).
class FrameLog : public Component {
public:
    Steps* log = nullptr;
    static void Register(TypeBuilder<FrameLog>& t) { t.Method("Delayed", &FrameLog::Delayed); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late update"); }
    void Delayed() { log->push_back("delayed call"); }
    Co AfterWait() {
        co_await Wait(0.01f);
        log->push_back("sequence");
    }
    Co AtEndOfFrame() {
        co_await EndOfFrame();
        log->push_back("end of frame");
    }
};

// An object destroyed during the frame: its destroy comes last.
class Doomed : public Component {
public:
    Steps* log = nullptr;
    void OnDestroy() override { log->push_back("destroyed"); }
};

// The engine-system phases of the frame, in the same list.
class PhaseLog : public EngineSystem {
public:
    using EngineSystem::EngineSystem;
    Steps* log = nullptr;
    void FixedStep(float) override { log->push_back("physics"); }
    void Tweens(float) override { log->push_back("tweens"); }
    void Animate(float) override { log->push_back("animation"); }
    void Render() override { log->push_back("render"); }
    void RenderOverlay() override { log->push_back("interface"); }
};

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { TypeRegistry::Get().Add<FrameLog>("FrameLog"); }
    World w{FixtureAssets()};
    Steps log;
};

TEST_F(FrameOrder, OneFrameRunsEveryStepInItsPlace) {
    w.GetSystem<PhaseLog>().log = &log;
    FrameLog* c = w.CreateObject("logger")->AddComponent<FrameLog>();
    c->log = &log;
    Doomed* doomed = w.CreateObject("doomed")->AddComponent<Doomed>();
    doomed->log = &log;
    w.Frame(1 / 60.f); // the component starts; its per-frame moments begin
    log.clear();

    c->Invoke("Delayed", 0.01f);
    c->StartCoroutine(c->AfterWait());
    c->StartCoroutine(c->AtEndOfFrame());
    w.Destroy(&doomed->gameObject());
    w.Frame(0.02f);
    EXPECT_EQ(log, (Steps{"physics", "update", "delayed call", "sequence", "tweens", "animation",
                          "late update", "render", "interface", "end of frame", "destroyed"}));
}

TEST_F(FrameOrder, ALongFrameCountsAsAThirdOfASecond) {
    w.Frame(5.0f);
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(w.time().deltaTime, 1.0f / 3.0f);
    EXPECT_NEAR(w.time().time, 1.0 / 3.0, 1e-6);
    w.Frame(0.1f);
    EXPECT_FLOAT_EQ(w.time().deltaTime, 0.1f) << "a normal frame after it keeps its own step";
}

} // namespace
} // namespace br::test

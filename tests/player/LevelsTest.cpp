// The twenty shipped levels in the real play scene: each loads at its stored level, shows only its
// own content on its own path, is laid out the way the ride expects (stops in order, one group per
// stop, the cage stop last, shooters shot by their stop, snow where the level is a snow level, crowds worth a
// bomb on the bonus levels), starts when the player takes the prompt, and its running civilians run
// clear of the ride.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/LevelTables.h"
#include "core/RegisterGame.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/RefugeeController.h"
#include "platform/anim/Animator.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/SplineComputer.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/SplineTriggerCodec.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/StandIns.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"

namespace br::test {
namespace {

constexpr int kLevels = 20;

// The game as a scenario runs it, at one stored level: real assets, stand-ins on the game clock.
struct Game {
    explicit Game(int level) {
        AppHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        hooks.worldCreated = [](World& w) { ConnectStandIns(w, StandInMode::Scenario); };
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("bladerail-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        RuntimeOptions options;
        options.dataDir = dir.string();
        std::string error;
        runtime = Runtime::Create(options, hooks, error);
        EXPECT_TRUE(runtime) << error;
        PlayerPrefs::SetInt("level", level);
        runtime->world().LoadSceneImmediate("GamePlay");
        for (int i = 0; i < 3; ++i)
            runtime->world().Frame(1 / 60.f);
    }
    ~Game() {
        runtime.reset();
        std::filesystem::remove_all(dir);
    }
    World& world() { return runtime->world(); }
    std::filesystem::path dir;
    std::unique_ptr<Runtime> runtime;
};

struct Trigger {
    std::string method;
    int arg = -1;
    float distance = 0;
};

std::vector<Trigger> Triggers(const SplineComputer& path) {
    std::vector<Trigger> out;
    for (const SplineTrigger& t : path.triggers) {
        nlohmann::json j = FieldCodec<SplineTrigger>::Get(t);
        for (const nlohmann::json& b : j["bindings"])
            out.push_back({b.value("method", ""),
                           b.contains("arg") && b["arg"].is_number_integer() ? b["arg"].get<int>() : -1,
                           t.distance});
    }
    return out;
}

class Levels : public ::testing::TestWithParam<int> {};

TEST_P(Levels, LoadsItsOwnContentLaidOutForTheRideAndStarts) {
    const int level = GetParam();
    Game game(level);
    ASSERT_TRUE(game.runtime);
    World& w = game.world();
    GameManager* gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->levelPrefebs.size(), static_cast<size_t>(kLevels));
    for (int i = 0; i < kLevels; ++i)
        EXPECT_EQ(gm->levelPrefebs[static_cast<size_t>(i)]->activeSelf(), i == level) << "content " << i;
    // Only the content played is built (contents 5 on are templates of their own).
    for (int i = 5; i < kLevels; ++i)
        EXPECT_EQ(w.HasTemplate("level_" + std::to_string(i)), i == level) << "content " << i;
    GameObject* content = gm->levelPrefebs[static_cast<size_t>(level)].Get();
    auto* follower = w.FindObjectOfType<PlayerController>()->gameObject().GetComponent<SplineFollower>();
    ASSERT_TRUE(follower && follower->spline);
    EXPECT_EQ(&follower->spline->gameObject(), &content->transform().Find("Path")->gameObject());

    // Stops 1..k in order along the path, the cage stop k + 1 after them, then the finish.
    std::vector<Trigger> triggers = Triggers(*follower->spline);
    std::vector<int> stops;
    float last = -1;
    for (const Trigger& t : triggers) {
        EXPECT_GE(t.distance, last);
        last = t.distance;
        if (t.method == "PlayerStop") stops.push_back(t.arg);
    }
    ASSERT_GE(stops.size(), 3u);
    for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(stops[i], static_cast<int>(i) + 1);
    EXPECT_EQ(triggers.back().method, "FinishLine");
    EXPECT_EQ(triggers[triggers.size() - 2].method, "ReachCage");

    // One group per stop before the cage, each with enemies as direct children; every shooter of
    // a stop is made to shoot by that stop's trigger.
    std::map<int, EnemyCountChecker*> groups;
    for (EnemyCountChecker* g : w.FindObjectsOfType<EnemyCountChecker>())
        groups[g->SetNum] = g;
    ASSERT_EQ(groups.size(), stops.size()) << "groups 0 to " << stops.size() - 1;
    for (auto& [num, g] : groups) {
        EXPECT_FALSE(g->Enemies.empty()) << "group " << num;
        for (const Ref<GameObject>& e : g->Enemies) {
            if (num == 0 || !e->GetComponent<EnemyController>()->BulletSpawnPoint) continue;
            bool played = false;
            for (const SplineTrigger& t : follower->spline->triggers) {
                bool here = false;
                for (const EventList::Binding& b : t.onCross.bindings()) {
                    if (b.method && b.method->name == "PlayerStop")
                        here = FieldCodec<SplineTrigger>::Get(t)["bindings"][0].value("arg", -1) == num;
                    if (here && b.method && b.method->name == "Play" && b.target.Get() == e.Get())
                        played = true;
                }
            }
            EXPECT_TRUE(played) << e->name() << " never shoots";
        }
    }

    // Its own sky unless it snows; snow levels lie under snow.
    RenderSettings* rs = RenderSettings::Active(w);
    ASSERT_NE(rs, nullptr);
    bool snow = LevelTables::IsSnowLevel(level);
    if (snow) {
        EXPECT_EQ(rs->skyboxName(), "SkySnow");
    }
    auto* ground = content->transform().Find("Ground")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(ground->materialName() == "Snow", snow);

    // Bonus levels: some stop holds three enemies that one bomb at the feet of one of them takes
    // (its blast reaches 5 m).
    if (LevelTables::BonusSlot(level) >= 0) {
        bool crowd = false;
        for (auto& [num, g] : groups)
            for (const Ref<GameObject>& a : g->Enemies) {
                int near = 0;
                for (const Ref<GameObject>& b : g->Enemies)
                    near +=
                        glm::distance(a->transform().position(), b->transform().position()) < 4.0f ? 1 : 0;
                crowd = crowd || near >= 3;
            }
        EXPECT_TRUE(crowd) << "no group worth a bomb";
    }

    // The prompt's tap wakes the start group.
    PlayerController* pc = w.FindObjectOfType<PlayerController>();
    pc->TapToPlay();
    gm->DoRaycasterEneble();
    w.Frame(1 / 60.f);
    for (const Ref<GameObject>& e : groups[0]->Enemies) {
        auto* ec = e->GetComponent<EnemyController>();
        EXPECT_TRUE(ec->startLooking) << e->name();
    }

    // A running civilian runs its round with the run clip, and the round keeps off the rider's
    // way, so wherever it halts to cheer the player rides past it.
    for (RefugeeController* r : w.FindObjectsOfType<RefugeeController>()) {
        auto* run = r->gameObject().GetComponent<SplineFollower>();
        if (!run) continue;
        SCOPED_TRACE(r->gameObject().name());
        ASSERT_TRUE(run->spline);
        EXPECT_TRUE(run->loop && run->follow);
        EXPECT_EQ(r->AC->controller, "civilian_run");
        glm::vec3 before = r->transform().position();
        for (int i = 0; i < 30; ++i)
            w.Frame(1 / 60.f);
        EXPECT_GT(glm::distance(r->transform().position(), before), 0.5f);
        float nearest = 1e9f;
        for (float a = 0; a < run->spline->length(); a += 0.5f)
            for (float b = 0; b < follower->spline->length(); b += 0.5f) {
                glm::vec3 d = run->spline->PositionAt(a) - follower->spline->PositionAt(b);
                nearest = std::min(nearest, glm::length(glm::vec2(d.x, d.z)));
            }
        EXPECT_GT(nearest, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Levels, ::testing::Range(0, kLevels));

} // namespace
} // namespace br::test

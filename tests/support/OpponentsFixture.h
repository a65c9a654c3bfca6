#pragma once
// A play-scene fixture for the opponents: saved data in a temporary folder, every outside service
// call and every requested sound recorded, and builders for players, groups, enemies and civilians.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "core/RegisterGame.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/EnemyFillBar.h"
#include "opponents/RefugeeController.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/World.h"
#include "platform/motion/SplineFollower.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "telemetry/Firebasecall.h"

namespace br::test {

constexpr float kDt = 1 / 60.f;

class OpponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        AppHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        RegisterAllTypes(hooks);
        dir = std::filesystem::temp_directory_path() /
              ("bladerail-opponents-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::string error;
        store = KeyValueStore::Open(dir, &error);
        ASSERT_TRUE(store) << error;
        previous = PlayerPrefs::Use(store.get());
        Firebasecall::ResetSwitches();
        Firebasecall::firebaseInitialized = true;
        Services::InstallStandIns();
        sub = ServiceEventLog::Recorded().Add(
            [this](const ServiceEvent& e) { events.push_back(e.sink + ":" + e.name); });
        NewWorld();
    }
    // A fresh play scene with the analytics manager and a sound catalogue (for cases in a table).
    void NewWorld() {
        world.reset();
        world = std::make_unique<World>();
        world->CreateObject("Firebase")->AddComponent<Firebasecall>();
        // An empty sound catalogue names every sound asked of it in a warning: a record of the
        // sounds played, in order.
        world->CreateObject("Sounds")->AddComponent<AudioManager>();
        log.Clear();
        events.clear();
    }
    void TearDown() override {
        ServiceEventLog::Recorded().Remove(sub);
        world.reset();
        Firebasecall::ResetSwitches();
        PlayerPrefs::Use(previous);
        store.reset();
        std::filesystem::remove_all(dir);
        Log::SetEchoToStderr(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Frame(kDt);
    }
    // Runs frames until `seconds` of game time have passed since the call.
    void Run(float seconds) {
        double end = world->time().time + seconds - 1e-6;
        while (world->time().time < end)
            world->Frame(kDt);
    }

    // The player: a path follower standing still and the controller, at `at`.
    PlayerController* Player(const glm::vec3& at = {0, 0, 0}) {
        GameObject* o = world->CreateObject("Player");
        o->transform().SetPosition(at);
        o->AddComponent<SplineFollower>()->follow = false;
        return o->AddComponent<PlayerController>();
    }
    bool Riding(PlayerController* pc) { return pc->gameObject().GetComponent<SplineFollower>()->follow; }

    // The main camera at `at`.
    Camera* MainCamera(const glm::vec3& at) {
        GameObject* o = world->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition(at);
        return o->AddComponent<Camera>();
    }
    EnemyFillBar* Bar(int sceneTotal = 0) {
        auto* bar = world->CreateObject("KillBar")->AddComponent<EnemyFillBar>();
        bar->totalCount = sceneTotal;
        return bar;
    }
    EnemyCountChecker* Group(int setNum) {
        auto* g = world->CreateObject("Group" + std::to_string(setNum))->AddComponent<EnemyCountChecker>();
        g->SetNum = setNum;
        return g;
    }
    // A bare enemy (no body, no animator) as a direct child of the group.
    EnemyController* Enemy(EnemyCountChecker* group, const glm::vec3& at = {0, 0, 10}) {
        GameObject* o = world->CreateObject("Enemy", &group->transform());
        o->transform().SetPosition(at);
        return o->AddComponent<EnemyController>();
    }
    // A copy of a template placed at `at` under `parent` (a root when null), turned to face -Z.
    GameObject* Spawn(const std::string& name, const glm::vec3& at, Transform* parent = nullptr) {
        GameObject* t = world->Template(name);
        EXPECT_TRUE(t) << name;
        if (!t) return nullptr;
        return world->Instantiate(t, at, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), parent);
    }
    // A bare civilian with a speech bubble, as a direct child of the group.
    RefugeeController* Civilian(EnemyCountChecker* group) {
        GameObject* o = world->CreateObject("Civilian", &group->transform());
        GameObject* bubble = world->CreateObject("DialoguePanel", &o->transform());
        auto* r = o->AddComponent<RefugeeController>();
        r->DialoguePanel = bubble;
        return r;
    }
    bool Bubble(RefugeeController* r) { return r->DialoguePanel->activeSelf(); }

    // How often the game asked for a named sound since the fixture began.
    int Played(const std::string& sound) const {
        int n = 0;
        for (auto& l : log.Lines())
            if (l.text == "Sound: " + sound + " not found!") ++n;
        return n;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    static inline int counter = 0;
    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    KeyValueStore* previous = nullptr;
    LogCapture log;
    std::vector<std::string> events;
    int sub = 0;
    std::unique_ptr<World> world;
};

} // namespace br::test

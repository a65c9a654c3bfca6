#pragma once
// A play-scene fixture for the opponents: saved data in a temporary folder, every outside service
// call and every requested sound recorded, and builders for players, groups, enemies and civilians.
#include <algorithm>

#include "GameFixture.h"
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

class OpponentsTest : public GameTest {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Firebasecall::firebaseInitialized = true;
        NewWorld();
    }
    void TearDown() override { Log::SetEchoToStderr(true); }
    // A fresh play scene with the analytics manager and a sound catalogue (for cases in a table).
    void NewWorld() {
        GameTest::NewWorld();
        world->CreateObject("Firebase")->AddComponent<Firebasecall>();
        // An empty sound catalogue names every sound asked of it in a warning: a record of the
        // sounds played, in order.
        world->CreateObject("Sounds")->AddComponent<AudioManager>();
        log.Clear();
        calls.clear();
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
    using GameTest::Count;
    // The recorded service calls whose "sink:name" equals `event`.
    int Count(const std::string& event) const {
        auto names = Names();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }
};

} // namespace br::test

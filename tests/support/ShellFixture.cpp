#include "ShellFixture.h"

#include <unistd.h>

#include "audio/AudioController.h"
#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/WidgetQueries.h"
#include "ui/RegisterShell.h"
#include "ui/ToastManager.h"

namespace br::test {

void ShellTest::SetUp() {
    AppHooks hooks;
    hooks.registerTypes = [] {
        RegisterGameTypes();
        RegisterShellTypes();
    };
    RegisterAllTypes(hooks);
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("bladerail-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::string error;
    store = KeyValueStore::Open(dir, &error);
    ASSERT_TRUE(store) << error;
    previous = PlayerPrefs::Use(store.get());
    Services::InstallStandIns();
    Services::Install(std::unique_ptr<Browser>());
    Services::Install(std::unique_ptr<DailyRewardCalendar>());
    sub = ServiceEventLog::Recorded().Add(
        [this](const ServiceEvent& e) { calls.push_back(e.sink + ":" + e.name); });
    world = std::make_unique<World>();
}

void ShellTest::TearDown() {
    ServiceEventLog::Recorded().Remove(sub);
    world.reset();
    PlayerPrefs::Use(previous);
    store.reset();
    std::filesystem::remove_all(dir);
}

void ShellTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        world->Frame(dt);
}

void ShellTest::Wait(float seconds) {
    double until = world->time().time + seconds - 1e-4;
    while (world->time().time < until)
        world->Frame(1 / 60.f);
}

void ShellTest::Tap(GameObject& widget) {
    WidgetProbe probe = ProbeWidget(*world, widget);
    ASSERT_TRUE(probe.visible) << widget.name() << " is not on screen";
    world->input().Press(probe.centre);
    world->Frame(1 / 60.f);
    world->input().Release(probe.centre);
    world->Frame(1 / 60.f);
}

GameObject* ShellTest::Place(const std::string& templateName) {
    GameObject* t = world->Template(templateName);
    EXPECT_TRUE(t) << "template " << templateName << " did not load";
    return t ? world->Instantiate(t) : nullptr;
}

ClipPtr ShellTest::Clip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = seconds;
    clip->frequency = 44100;
    clip->channels = 1;
    return clip;
}

GameObject* ShellTest::Find(GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (Transform* c : root.transform().children())
        if (GameObject* found = Find(c->gameObject(), name)) return found;
    return nullptr;
}

} // namespace br::test

/*
 * Gives tests of the surrounding screens a world without two of its services, plus helpers to
 * place templates, tap widgets and find objects. Tap goes through the world's input and steps two
 * frames, so handlers have run by the time it returns.
 */
#include "ShellFixture.h"

#include "platform/services/Services.h"
#include "platform/ui/WidgetQueries.h"

namespace br::test {

void ShellTest::SetUp() {
    // The typed null pointers tell Install which service to replace; a bare nullptr would carry no
    // service type.
    Services::Install(std::unique_ptr<Browser>());
    Services::Install(std::unique_ptr<DailyRewardCalendar>());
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

// Searches depth first and tests an object before its children. A match deep inside the first
// child therefore wins over a direct child that comes later.
GameObject* ShellTest::Find(GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (Transform* c : root.transform().children())
        if (GameObject* found = Find(c->gameObject(), name)) return found;
    return nullptr;
}

} // namespace br::test

/*
 * Builds interface scenes from JSON documents and finds objects in them by path. SetUp registers
 * the types before it creates the world, and Load then replaces the scene with the document's
 * roots, which Find searches.
 */
#include "UiFixture.h"

#include "platform/audio/RegisterAudio.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RegisterUi.h"

namespace br::test {

void CallLog::Register(TypeBuilder<CallLog>& t) {
    t.Method("Note", &CallLog::Note).Method("Flag", &CallLog::Flag);
}

void UiTest::SetUp() {
    RegisterUiTypes(TypeRegistry::Get());
    RegisterAudioTypes(TypeRegistry::Get());
    TypeRegistry::Get().Add<CallLog>("CallLog");
    world = std::make_unique<World>();
    world->SetScreenSize(540, 960);
}

void UiTest::Load(const nlohmann::json& doc) {
    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    bool ok = world->data().BuildDocument(doc, "test", roots, errors);
    // Reported before the assertion below, which would otherwise return and leave the individual
    // errors unseen.
    for (auto& e : errors)
        ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(ok);
    world->ReplaceSceneInternal("test", -1, roots);
}

// Splits at the first slash: "Canvas/Panel/Button" looks for a root "Canvas" and then
// "Panel/Button" below it. When several roots share the name, the search moves on to the next if
// the rest of the path is missing. After a failure it returns the first root, so the scene needs
// at least one.
GameObject& UiTest::Find(const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (GameObject* r : world->sceneRoots())
        if (r->name() == root) {
            if (slash == std::string::npos) return *r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
        }
    ADD_FAILURE() << "no object " << path;
    return *world->sceneRoots().front();
}

nlohmann::json CanvasWith(nlohmann::json children) {
    return {
        {"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
}

} // namespace br::test

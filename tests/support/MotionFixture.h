#pragma once
// Shared fixtures for the motion tests: a component that records the bindings it receives and
// can halt the follower on its object, and a world stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/RegisterMotion.h"
#include "platform/motion/SplineFollower.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUi.h"

namespace br::test {

class MotionProbe : public Component {
public:
    struct Call {
        std::string method;
        int arg;
        int frame;
    };
    std::vector<Call> calls;

    static void Register(TypeBuilder<MotionProbe>& t) {
        t.Method("Record", &MotionProbe::Record);
        t.Method("Halt", &MotionProbe::Halt);
        t.Method("Done", &MotionProbe::Done);
    }
    void Note(const char* m, int arg) { calls.push_back({m, arg, world().time().frameCount}); }
    void Record(int arg) { Note("Record", arg); }
    // A stop: the follower on this object halts, as the player's stop triggers do.
    void Halt(int arg) {
        Note("Halt", arg);
        if (auto* f = gameObject().GetComponent<SplineFollower>()) f->follow = false;
    }
    void Done() { Note("Done", 0); }
};

class MotionTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1 / 60.f;

    void SetUp() override {
        TypeRegistry& r = TypeRegistry::Get();
        RegisterRenderTypes(r);
        RegisterUiTypes(r);
        RegisterMotionTypes(r);
        r.Add<MotionProbe>("MotionProbe");
    }
    // Builds a scene from JSON objects and puts it in place.
    void Load(const char* objects) {
        std::vector<GameObject*> roots;
        std::vector<DataError> errors;
        nlohmann::json doc = {{"objects", nlohmann::json::parse(objects)}};
        ASSERT_TRUE(w.data().BuildDocument(doc, "test", roots, errors)) << errors.front().ToString();
        w.ReplaceSceneInternal("test", -1, roots);
    }
    template <class T> T* Find(const char* path) {
        for (GameObject* r : w.sceneRoots()) {
            Transform* t = r->name() == path ? &r->transform() : r->transform().Find(path);
            if (t) return detail::ComponentOn<T>(t->gameObject());
        }
        return nullptr;
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i)
            w.Frame(kDt);
    }

    World w{BLADERAIL_TEST_DIR "/fixtures/assets"};
};

} // namespace br::test

#pragma once
// Shared fixture for the interface tests: a world with a scene built from inline JSON, a pointer
// to tap with, and a component that notes the calls bindings make.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiSystem.h"

namespace br::test {

// Notes every call that reaches it, and every pointer event its object gets.
class CallLog : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Register(TypeBuilder<CallLog>& t);
    void Note(int n) { calls.push_back("note " + std::to_string(n)); }
    void Flag(bool on) { calls.push_back(on ? "flag on" : "flag off"); }
    void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
    std::vector<std::string> calls;
};

class UiTest : public ::testing::Test {
public:
    void SetUp() override;
    // Puts the objects of a scene document ({"objects": [...]}) in place; fails the test on a fault.
    void Load(const nlohmann::json& doc);
    GameObject& Find(const std::string& path);
    template <class T> T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    void Resize(int w, int h) { world->SetScreenSize(w, h); }
    void Frame() { world->Frame(1.0f / 60); }
    void Press(glm::vec2 p) {
        world->input().Press(p);
        Frame();
    }
    void Release(glm::vec2 p) {
        world->input().Release(p);
        Frame();
    }
    void Tap(glm::vec2 p) { Press(p), Release(p); }
    UiSystem& ui() { return world->GetSystem<UiSystem>(); }

    std::unique_ptr<World> world;
};

// A full-screen canvas holding the given widgets.
nlohmann::json CanvasWith(nlohmann::json children);

} // namespace br::test

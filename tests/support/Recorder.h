/*
 * Turns lifecycle moments into text lines so that a test can compare their order. Each Recorder
 * writes "name:moment" through Note into whichever Journal the global pointer names, and nothing
 * is written while that pointer is null. The pointer does not own its Journal, so a test must keep
 * the Journal alive for as long as it is set. RegisterTestTypes adds both component types to the
 * registry.
 */
#pragma once
// Shared fixtures for the engine tests: a component that records every moment it gets.
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Lines that contain `moment`, in order.
    std::vector<std::string> Only(const std::string& moment) const {
        // The colon must stand right before the moment, so "Update" finds "a:Update" but not
        // "a:LateUpdate". The end is left open, so "Tag" finds "a:Tag x" as well.
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.find(":" + moment) != std::string::npos) out.push_back(l);
        return out;
    }
};

inline Journal* journal = nullptr;

class Recorder : public Component {
public:
    std::string label;
    int ticks = 0;
    Ref<GameObject> buddy;
    std::vector<Ref<GameObject>> friends;

    static void Register(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Field("ticks", &Recorder::ticks);
        t.Field("buddy", &Recorder::buddy);
        t.Field("friends", &Recorder::friends);
        t.Method("Ping", &Recorder::Ping);
        // The registered names differ from the C++ ones here: "Add" reaches AddTicks and "Tag"
        // reaches TagWith.
        t.Method("Add", &Recorder::AddTicks);
        t.Method("Tag", &Recorder::TagWith);
    }
    void Note(const std::string& m) {
        if (journal) journal->Add(Name() + ":" + m);
    }
    // A label takes precedence over the object's name, which lets several recorders on one object
    // be told apart.
    std::string Name() const { return label.empty() ? gameObject().name() : label; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted even when no journal is set, so ticks works without one.
        ++ticks;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void Ping() { Note("Ping"); }
    void AddTicks(int n) { ticks += n; }
    void TagWith(std::string s) { Note("Tag " + s); }
};

// A component that overrides no per-frame moment.
class Quiet : public Component {
public:
    int value = 0;
    static void Register(TypeBuilder<Quiet>& t) { t.Field("value", &Quiet::value); }
};

inline void RegisterTestTypes() {
    TypeRegistry::Get().Add<Recorder>("Recorder");
    TypeRegistry::Get().Add<Quiet>("Quiet");
}

inline std::string FixtureAssets() {
    return std::string(BLADERAIL_TEST_DIR) + "/fixtures/assets";
}

} // namespace br::test

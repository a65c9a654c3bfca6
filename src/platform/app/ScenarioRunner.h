#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/AppHooks.h"
#include "platform/app/ObjectPath.h"
#include "platform/engine/Log.h"

namespace br {

class Runtime;
class World;

// One scenario being run: the world, the frames run so far and the report being gathered.
// Game-provided steps get this to drive frames and resolve paths.
class ScenarioRun {
public:
    ScenarioRun(Runtime& runtime, const AppHooks& hooks, float dt);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    World& world();
    Runtime& runtime() { return runtime_; }
    ObjectPath& paths() { return paths_; }
    float dt() const { return dt_; }
    int frames() const { return frames_; }
    // Runs exactly n frames of the fixed frame time.
    void RunFrames(int n);
    // Runs frames until that much game time has passed; false when time does not advance.
    bool RunFor(double seconds, std::string& error);
    // A tap at a screen point (0..1 from the top left): press, one frame, release, one frame.
    void TapScreen(float x, float y);

    // Runs one step; returns its result (null when the step yields none) or sets `error`.
    nlohmann::json RunStep(const nlohmann::json& step, std::string& error);
    // The report object of scenario.md, with ok and error filled in by the caller.
    nlohmann::json Report() const;
    // Puts log lines written before the run began (while the game started up) at the head of its log.
    void AddStartupLog(const std::vector<std::pair<LogLevel, std::string>>& lines);

private:
    // A built-in step: reads the step's value, runs it, returns its result or sets `error`.
    using Step = nlohmann::json (*)(ScenarioRun&, const nlohmann::json& value, std::string& error);
    static const std::map<std::string, Step, std::less<>>& BuiltinSteps();
    nlohmann::json Get(const nlohmann::json& v, std::string& error);
    nlohmann::json Set(const nlohmann::json& v, std::string& error);
    nlohmann::json Call(const nlohmann::json& v, std::string& error);
    nlohmann::json Services(const nlohmann::json& v, std::string& error);
    Component* FindComponent(const nlohmann::json& v, GameObject*& object, std::string& error);

    Runtime& runtime_;
    const AppHooks& hooks_;
    float dt_;
    int frames_ = 0;
    ObjectPath paths_;
    nlohmann::json events_ = nlohmann::json::array();
    nlohmann::json log_ = nlohmann::json::array();
    int eventSub_ = 0;
    int logSink_ = 0;
};

struct ScenarioOptions {
    std::string dataDir;          // empty: a fresh temporary folder, removed afterwards
    std::optional<uint32_t> seed; // overrides the file's seed
    std::string configPath;
    std::string assetsDir = BLADERAIL_ASSETS_DIR;
    std::vector<std::string> sceneFolders; // looked in for scenes after assets/scenes
};

// Runs a scenario document and returns its report; `ok` is false when a step could not run.
nlohmann::json RunScenario(const nlohmann::json& doc, const ScenarioOptions& options, const AppHooks& hooks);
// Reads a scenario file, runs it and prints the report on standard output; returns the exit code.
int RunScenarioFile(const std::string& path, const ScenarioOptions& options, const AppHooks& hooks);

} // namespace br

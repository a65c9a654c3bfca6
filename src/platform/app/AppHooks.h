#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace br {

class World;
class ScenarioRun;

// What the game itself plugs into the application layer (the platform never includes game code;
// the binary's main wires the two together).
// What a run asks of the autoplayer.
struct BotRequest {
    double seconds = 1e9; // game time it may play
    int levels = 0;       // levels to play; 0: every level of the game once won
    std::string style;    // "expert", "person"; empty: the autoplayer's default
    bool consents = true; // its answer to the consent form
    uint32_t seed = 1;    // the run's seed (the person's rhythm and aim draw from it)
};

struct AppHooks {
    // Registers the game's component types (after the platform's).
    std::function<void()> registerTypes;
    // Called once per world after it is made: the game connects its outside services here.
    std::function<void(World&)> worldCreated;
    // Scenario steps that the game provides (e.g. "bot", "services"), by step key. The handler gets
    // the step's value; it returns a result (or null for none) and sets `error` when it cannot run.
    using StepHandler =
        std::function<nlohmann::json(ScenarioRun&, const nlohmann::json& value, std::string& error)>;
    std::map<std::string, StepHandler> scenarioSteps;
    // Applies a scenario's "services" block to the stand-ins; sets `error` when it cannot.
    std::function<void(World&, const nlohmann::json& services, std::string& error)> applyServices;
    // The autoplayer: called before every frame of a --bot run; returns false when it is done.
    std::function<std::function<bool()>(World&, const BotRequest&)> makeBot;
};

} // namespace br

#include "core/RegisterGame.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Runtime.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/services/StandIns.h"
#include "player/Autoplayer.h"

int main(int argc, char** argv) {
    br::AppHooks hooks;
    hooks.registerTypes = br::RegisterGameTypes;
    // Scenario runs start the service stand-ins from the scenario defaults, play from the settings;
    // runs whose frames keep a simulated clock (headless, screenshots) put them on that clock.
    std::string ignored;
    auto options = br::CommandLine::Parse({argv + 1, argv + argc}, ignored);
    auto mode = br::StandInMode::Play;
    if (options && !options->scenario.empty())
        mode = br::StandInMode::Scenario;
    else if (options && (options->headless || !options->screenshot.empty()))
        mode = br::StandInMode::PlaySimulated;
    hooks.worldCreated = [mode](br::World& world) { br::ConnectStandIns(world, mode); };
    hooks.applyServices = br::ApplyStandInSettings;
    hooks.makeBot = br::Autoplayer::MakeBot;
    hooks.scenarioSteps["bot"] = [](br::ScenarioRun& run, const nlohmann::json& value, std::string& error) {
        return br::Autoplayer::RunStep(
            run.world(), [&run] { run.RunFrames(1); }, value, run.runtime().seed(), error);
    };
    return br::RunApplication(argc, argv, hooks);
}

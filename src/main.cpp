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
    // Scenario runs start the service stand-ins from the scenario defaults, play from the settings.
    std::string ignored;
    auto options = br::CommandLine::Parse({argv + 1, argv + argc}, ignored);
    auto mode = options && !options->scenario.empty() ? br::StandInMode::Scenario : br::StandInMode::Play;
    hooks.worldCreated = [mode](br::World& world) { br::ConnectStandIns(world, mode); };
    hooks.applyServices = br::ApplyStandInSettings;
    hooks.makeBot = br::Autoplayer::MakeBot;
    hooks.scenarioSteps["bot"] = [](br::ScenarioRun& run, const nlohmann::json& value, std::string& error) {
        return br::Autoplayer::RunStep(
            run.world(), [&run] { run.RunFrames(1); }, value, run.runtime().seed(), error);
    };
    return br::RunApplication(argc, argv, hooks);
}

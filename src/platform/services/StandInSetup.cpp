#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"

namespace br {

void ConnectStandIns(World& world, StandInMode mode) {
    Deployment::Learn(world.settings());
    StandInBehaviour& b = StandInBehaviour::Current();
    b = StandInBehaviour();
    if (mode != StandInMode::Scenario && world.settings().contains("standIns")) {
        std::string error;
        StandInBehaviour::Merge(b, world.settings()["standIns"], error);
        if (!error.empty()) Log::Error("settings: standIns." + error);
    }
    // Comes after the merge so that it overrides the block: with "real" in the settings,
    // PlaySimulated still attaches on the game clock.
    if (mode != StandInMode::Play) b.clock = "game";
    StandInContext::Get().Attach(world, b.clock == "real" ? StandInClock::Real : StandInClock::Game);
}

void ApplyStandInSettings(World&, const nlohmann::json& services, std::string& error) {
    // Merged into a copy, so that a faulty block changes nothing.
    StandInBehaviour b = StandInBehaviour::Current();
    StandInBehaviour::Merge(b, services, error);
    if (!error.empty()) return;
    // The context was given its clock at Attach, so another name accepted here would no longer
    // match the clock in use.
    if (b.clock != StandInBehaviour::Current().clock) {
        error = "clock: the stand-ins' clock is chosen when they connect";
        return;
    }
    StandInBehaviour::Current() = std::move(b);
}

} // namespace br

// Scenario files: any bytes must end in a report that says what is wrong, never in an abort.
// Steps that only take time (long waits, the autoplayer, scene loads) are left out so that each
// input runs in milliseconds; the scene data target covers what loads do.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "platform/app/ScenarioRunner.h"

namespace {

bool Quick(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) return true;
    for (const auto& step : doc["steps"]) {
        if (!step.is_object()) continue;
        for (const char* slow : {"boot", "load", "bot", "tap", "click", "tapScreen"})
            if (step.contains(slow)) return false;
        if (step.contains("wait") && (!step["wait"].is_number() || step["wait"].get<double>() > 1))
            return false;
        if (step.contains("frames") && (!step["frames"].is_number() || step["frames"].get<double>() > 60))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    br::fuzz::Prepare();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(data, data + size, nullptr, true, true);
    } catch (const nlohmann::json::exception&) {
        return 0; // reported by the file runner (tested through the binary)
    }
    if (!Quick(doc)) return 0;
    br::ScenarioOptions options;
    nlohmann::json report;
    try {
        report = br::RunScenario(doc, options, br::fuzz::GameHooks());
    } catch (const std::exception&) {
        return 0; // the file runner turns these into a failed report
    }
    (void)report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}

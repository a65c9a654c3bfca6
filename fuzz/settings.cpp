// The settings file: any bytes must be refused with a reason or taken, never crash the reader of
// the deployment values or of the stand-ins' behaviour.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandIns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    br::fuzz::Prepare();
    static br::World world(BLADERAIL_ASSETS_DIR);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(data, data + size, nullptr, true, true);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    if (!doc.is_object()) return 0; // refused at start with a message
    br::Deployment::Learn(doc);
    (void)br::Deployment::Redact(doc);
    br::StandInBehaviour b;
    std::string error;
    if (doc.contains("standIns")) br::StandInBehaviour::Merge(b, doc["standIns"], error);
    br::ApplyStandInSettings(world, doc, error);
    return 0;
}

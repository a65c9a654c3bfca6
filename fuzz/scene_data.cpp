// Scene and template data: any bytes, read as a scene file (or as a template file, which is one
// object), must end in objects or in data errors, never in a crash.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "platform/engine/SceneData.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    br::fuzz::Prepare();
    static br::World world(BLADERAIL_ASSETS_DIR);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(data, data + size, nullptr, true, true);
    } catch (const nlohmann::json::exception&) {
        return 0; // the reader reports these as data errors (tested elsewhere)
    }
    if (doc.is_object() && !doc.contains("objects"))
        doc = nlohmann::json{{"objects", nlohmann::json::array({doc})}};
    std::vector<br::GameObject*> roots;
    std::vector<br::DataError> errors;
    if (world.data().BuildDocument(doc, "scenes/Fuzz.json", roots, errors)) world.data().DiscardRoots(roots);
    return 0;
}

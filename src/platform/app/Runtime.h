#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/ServiceLogFile.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"

namespace br {

struct AppHooks;

struct RuntimeOptions {
    std::string dataDir;    // empty: the default data folder
    std::string configPath; // empty: assets/settings.json
    uint32_t seed = 1;
    std::string assetsDir = BLADERAIL_ASSETS_DIR;
    std::vector<std::string> sceneFolders; // looked in for scenes after assets/scenes
};

// One run of the game: the saved data opened and installed, the settings read, the world made and
// the store committed whenever the application pauses or quits.
class Runtime {
public:
    // Null with a message for the user when the data folder is in use or cannot be opened.
    static std::unique_ptr<Runtime> Create(const RuntimeOptions& options, const AppHooks& hooks,
                                           std::string& error);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& world() { return *world_; }
    KeyValueStore& store() { return *store_; }
    const std::string& dataDir() const { return dataDir_; }
    // The seed the run started with.
    uint32_t seed() const { return seed_; }

private:
    Runtime() = default;
    std::string dataDir_;
    uint32_t seed_ = 1;
    std::unique_ptr<KeyValueStore> store_;
    KeyValueStore* previousStore_ = nullptr;
    std::unique_ptr<World> world_;
    int serviceLogSub_ = 0;
    std::unique_ptr<ServiceLogFile> serviceLog_;
};

// Registers every component type of the platform layers, then the game's; runs once per process.
void RegisterAllTypes(const AppHooks& hooks);

} // namespace br

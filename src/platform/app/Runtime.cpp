/*
 * Builds one run in Runtime::Create and takes it down again in the destructor. Create goes in a
 * fixed order: component types, the store, the world and its settings, the random seed, the
 * service log, then the game's own hook. The lambdas it registers hold raw pointers to the store
 * and the log file, so both must outlive their subscriptions, and the destructor's order keeps to
 * that. A failed step returns null with the reason in `error`, and the half-built Runtime cleans
 * up after itself.
 */
#include "platform/app/Runtime.h"

#include <fstream>

#include "platform/anim/RegisterAnim.h"
#include "platform/app/AppHooks.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rotator.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/RegisterMotion.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/services/RegisterServices.h"
#include "platform/services/Services.h"
#include "platform/store/DataDir.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/RegisterUi.h"

namespace br {

void RegisterAllTypes(const AppHooks& hooks) {
    // The flag is set on the first call, so the hooks of that call are the ones that count; a
    // later call with other hooks registers nothing.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Get();
    RegisterEngineTypes(r);
    RegisterPhysicsTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterAudioTypes(r);
    RegisterAnimTypes(r);
    RegisterMotionTypes(r);
    RegisterServicesTypes(r);
    if (hooks.registerTypes) hooks.registerTypes();
}

std::unique_ptr<Runtime> Runtime::Create(const RuntimeOptions& options, const AppHooks& hooks,
                                         std::string& error) {
    RegisterAllTypes(hooks);
    std::unique_ptr<Runtime> rt(new Runtime());
    rt->dataDir_ = options.dataDir.empty() ? DefaultDataDir().string() : options.dataDir;
    rt->store_ = KeyValueStore::Open(rt->dataDir_, &error);
    if (!rt->store_) return nullptr;
    // The store in use before is kept so that the destructor can put it back.
    rt->previousStore_ = PlayerPrefs::Use(rt->store_.get());

    rt->world_ = std::make_unique<World>(options.assetsDir);
    for (const std::string& folder : options.sceneFolders)
        rt->world_->AddSceneFolder(folder);
    std::string config =
        options.configPath.empty() ? options.assetsDir + "/settings.json" : options.configPath;
    std::ifstream in(config);
    if (in) {
        try {
            // The last two arguments make the parser throw on bad input and accept comments in the
            // settings file.
            rt->world_->settings() = nlohmann::json::parse(in, nullptr, true, true);
        } catch (const std::exception& e) {
            error = config + ": not valid JSON: " + e.what();
            return nullptr;
        }
        if (!rt->world_->settings().is_object()) {
            error = config + ": the settings must be a JSON object ({ ... }), not " +
                    rt->world_->settings().type_name();
            return nullptr;
        }
    } else if (!options.configPath.empty()) {
        // Only a settings file named in the options must exist. When the default one is missing,
        // the run goes on with the settings the world already has.
        error = "cannot open the settings file " + config;
        return nullptr;
    }
    Random::InitState(options.seed);
    rt->seed_ = options.seed;
    // Fresh service stand-ins for the run; every call they receive also goes to a JSON-lines log.
    Services::InstallStandIns();
    rt->serviceLog_ =
        std::make_unique<ServiceLogFile>(std::filesystem::path(rt->dataDir_) / "services.jsonl");
    ServiceLogFile* log = rt->serviceLog_.get();
    rt->serviceLogSub_ = ServiceEventLog::Recorded().Add([log](const ServiceEvent& e) {
        // An indent of -1 keeps the event on one line, and bytes that are not valid UTF-8 are
        // replaced where dump would otherwise throw.
        log->WriteLine(nlohmann::json{{"sink", e.sink}, {"name", e.name}, {"params", e.params}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
    // Unflushed writes reach the disk whenever the application pauses or quits.
    KeyValueStore* store = rt->store_.get();
    rt->world_->applicationPause.Add([store](bool paused) {
        if (paused) store->CommitPending();
    });
    rt->world_->quitting.Add([store] { store->CommitPending(); });
    if (hooks.worldCreated) hooks.worldCreated(*rt->world_);
    return rt;
}

Runtime::~Runtime() {
    // Quit comes first, while the store and the log subscription still work, so the quitting
    // handler can commit and late events are still written. The world is null when Create gave up
    // before making it.
    if (world_) world_->Quit();
    ServiceEventLog::Recorded().Remove(serviceLogSub_);
    world_.reset();
    PlayerPrefs::Use(previousStore_);
    store_.reset();
}

} // namespace br

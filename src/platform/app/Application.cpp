/*
 * Turns the command line into one run and its exit code. Help, validation and scenario runs return
 * early; the others create a Runtime, make the autoplayer if asked, load a first scene and then
 * step the world in a headless loop or through RunWindowed. The autoplayer and the scripted taps
 * share one shape, a function called before a frame that returns false when it is done. From the
 * scene load on, every way out passes through world.Quit().
 */
#include "platform/app/Application.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/app/CommandLine.h"
#include "platform/app/ObjectPath.h"
#include "platform/app/Runtime.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Haptics.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/WindowBackend.h"
#include "platform/services/Browser.h"
#include "platform/services/Services.h"
#include "platform/ui/WidgetQueries.h"

namespace br {
namespace {

// Written by the signal handlers and polled by the headless loop; this type is one a handler may
// write.
volatile std::sig_atomic_t interrupted = 0;
// Game time per headless frame, whatever the real time taken: --frames 600 plays 10 seconds.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// Works on a bare World without a Runtime, so types must be registered first for component data to
// be understood. Returns 1 when there is any fault, else 0.
int Validate(const CommandLine& cl, const AppHooks& hooks) {
    RegisterAllTypes(hooks);
    World world;
    for (const std::string& folder : cl.sceneFolders)
        world.AddSceneFolder(folder);
    // Echo is off while validating, so the faults reach standard error once, from the list printed
    // below.
    Log::SetEchoToStderr(false);
    std::vector<DataError> errors = world.data().ValidateAll();
    Log::SetEchoToStderr(true);
    for (const DataError& e : errors)
        std::cerr << e.ToString() << "\n";
    if (!errors.empty()) {
        std::cerr << "validate: " << errors.size() << " fault(s)\n";
        return 1;
    }
    // Build scenes plus the files in the extra folders: 3 in the build and a folder of 2 report 5.
    size_t scenes = world.buildScenes().size();
    for (const std::string& folder : cl.sceneFolders)
        scenes += SceneData::SceneFilesIn(folder).size();
    std::cout << "validate: every data file loads (" << scenes << " scenes)\n";
    return 0;
}

// Loads the first scene; false (with the reason on standard error) when there is none to play.
bool Boot(World& world, const std::string& scene) {
    if (!scene.empty()) {
        if (world.LoadSceneImmediate(scene)) return true;
        std::cerr << "bladerail: scene '" << scene << "' could not be loaded\n";
        return false;
    }
    // Checked before front(), which must not be called on an empty list.
    if (world.buildScenes().empty()) {
        std::cerr << "bladerail: the build's scene list (assets/scenes.json) is empty\n";
        return false;
    }
    if (world.LoadSceneImmediate(world.buildScenes().front())) return true;
    std::cerr << "bladerail: the first scene '" << world.buildScenes().front() << "' could not be loaded\n";
    return false;
}

// The screen point a tap on that object lands on: a widget's centre, else the object's projection.
std::optional<glm::vec2> TapPoint(World& world, const std::string& path) {
    ObjectPath paths(world);
    std::string error;
    GameObject* o = paths.ResolveObject(path, error);
    if (!o) {
        Log::Error("--click " + path + ": " + error);
        return std::nullopt;
    }
    WidgetProbe probe = ProbeWidget(world, *o);
    if (probe.onCanvas) return probe.centre;
    Camera* cam = Camera::main(world);
    // Without a camera there is no point to tap; the script skips this click and later ones keep
    // their frames.
    if (!cam) return std::nullopt;
    glm::vec3 point = o->transform().position();
    // The collider's centre is in the object's local space; it is aimed at because the object's
    // origin may lie off its body.
    if (Collider* c = o->GetComponent<Collider>()) point = o->transform().TransformPoint(c->center());
    glm::vec3 s = cam->WorldToScreenPoint(point);
    return glm::vec2(s.x, s.y);
}

// Taps the listed paths one after another, every 30 frames from frame `from`; `next` runs every frame.
std::function<bool()> ClickScript(World& world, std::vector<std::string> clicks, int from,
                                  std::function<bool()> next) {
    // Held by shared pointers because std::function copies its callable: all copies then advance
    // one frame count and release the same press.
    auto frame = std::make_shared<int>(0);
    auto held = std::make_shared<std::optional<glm::vec2>>();
    return [&world, clicks = std::move(clicks), from, next = std::move(next), frame, held]() {
        int f = ++*frame;
        // A press is released on the following frame, before any new press, so each tap spans a
        // frame.
        if (*held) {
            world.input().Release(**held);
            held->reset();
        }
        // Shifted so that frame `from` gives 30 and so index 1. With from = 100, frame 100 taps
        // clicks[0] and frame 130 taps clicks[1]; earlier frames give g below 30 and tap nothing.
        int g = f - from + 30;
        size_t index = g > 0 ? static_cast<size_t>(g / 30) : 0;
        if (g > 0 && g % 30 == 0 && index >= 1 && index <= clicks.size())
            if (auto p = TapPoint(world, clicks[index - 1])) {
                world.input().Press(*p);
                *held = p;
            }
        return next ? next() : true;
    };
}

} // namespace

int RunApplication(int argc, char** argv, const AppHooks& hooks) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = CommandLine::Parse(args, error);
    if (!parsed) {
        std::cerr << "bladerail: " << error << "\n\n" << CommandLine::Usage();
        return 2;
    }
    const CommandLine& cl = *parsed;
    // The order of these checks settles mixed options: --help wins over --validate, which wins
    // over --scenario.
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (cl.validate) return Validate(cl, hooks);
    if (!cl.scenario.empty()) {
        ScenarioOptions so;
        so.dataDir = cl.dataDir;
        so.seed = cl.seed;
        so.configPath = cl.config;
        so.sceneFolders = cl.sceneFolders;
        return RunScenarioFile(cl.scenario, so, hooks);
    }

    RuntimeOptions ro;
    ro.dataDir = cl.dataDir;
    ro.configPath = cl.config;
    // No --seed means 1 here, and the autoplayer gets the same value; a scenario receives the
    // optional unchanged.
    ro.seed = cl.seed.value_or(1);
    ro.sceneFolders = cl.sceneFolders;
    auto runtime = Runtime::Create(ro, hooks, error);
    if (!runtime) {
        std::cerr << "bladerail: " << error << "\n";
        return 1;
    }
    World& world = runtime->world();
    std::function<bool()> bot;
    if (cl.bot) {
        if (!hooks.makeBot) {
            std::cerr << "bladerail: this build has no autoplayer\n";
            return 1;
        }
        BotRequest request;
        request.style = cl.botStyle;
        request.consents = cl.botConsents;
        request.seed = ro.seed;
        // Made before Boot loads the first scene, so makeBot must not expect that scene's objects.
        bot = hooks.makeBot(world, request);
    }
    if (!Boot(world, cl.scene)) {
        world.Quit();
        return 1;
    }

    if (cl.headless) {
        // The handler only sets a flag: the current frame finishes, the loop ends, and Quit still
        // runs.
        std::signal(SIGINT, [](int) { interrupted = 1; });
        std::signal(SIGTERM, [](int) { interrupted = 1; });
        world.SetScreenSize(cl.width, cl.height);
        // A negative count, the default, means no frame limit. The autoplayer is asked first, so
        // its false ends the run without another frame.
        for (int i = 0; (cl.frames < 0 || i < cl.frames) && !interrupted; ++i) {
            if (bot && !bot()) break;
            world.Frame(kHeadlessFrameTime);
        }
        world.Quit();
        return 0;
    }

    WindowOptions wo;
    wo.width = cl.width;
    wo.height = cl.height;
    // With clicks, the autoplayer runs inside the click script, which passes on its result; with
    // neither, the hook stays empty.
    wo.beforeFrame = cl.clicks.empty() ? bot : ClickScript(world, cl.clicks, cl.clickFrom, bot);
    wo.releaseTexturePixels = true; // the game's one window; nothing reads textures back
    if (!cl.screenshot.empty()) {
        wo.screenshotPath = cl.screenshot;
        wo.frames = cl.frames > 0 ? cl.frames : 1;
        // A fixed step ties the picture to the frame count, not to the machine's speed: --frames
        // 90 is 1.5 seconds in.
        wo.fixedFrameTime = kHeadlessFrameTime;
    } else if (cl.frames > 0) {
        wo.frames = cl.frames;
    } else {
        wo.frames = -1;
    }
    // Real sound, haptics and a browser only with a window; other runs keep the null devices.
    // Opening the sound device takes a good tenth of a second, so the first frame goes on screen
    // before it.
    if (cl.screenshot.empty()) {
        Services::Install(std::make_unique<BrowserStandIn>(true));
        wo.afterFirstFrame = [&world] {
            world.GetSystem<AudioSystem>().OpenDevice();
            Haptics::OpenDevice();
        };
    }
    int code = RunWindowed(world, wo);
    world.Quit();
    return code;
}

} // namespace br

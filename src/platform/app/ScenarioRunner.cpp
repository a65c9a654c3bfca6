/*
 * Runs a scenario, a JSON list of steps, against a fresh Runtime and turns what happened into a
 * JSON report. RunScenarioFile parses the file and prints the report; RunScenario checks the
 * document, creates the Runtime and passes the steps one by one to ScenarioRun::RunStep, which
 * looks among the game's steps and then the built-in ones. A step hands back a value or fills in
 * an error, and the first error ends the run. Meanwhile ScenarioRun listens to the service events
 * and the log, so a failed run still reports what led up to it.
 */
#include "platform/app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "platform/app/Runtime.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/store/AppPreferences.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/WidgetQueries.h"

namespace br {

using nlohmann::json;

namespace {
// The most frames one RunFor call may run. At 1/60 s a frame that is about 33,333 seconds' worth
// of frames.
constexpr int kMaxWaitFrames = 2'000'000;

// nlohmann's messages start with "[json.exception.type_error.302] "; the rest says what is wrong.
std::string PlainMessage(const std::exception& e) {
    std::string text = e.what();
    if (text.starts_with("[json.exception.")) {
        // Turns "[json.exception.type_error.302] type must be string" into "type must be string";
        // the 2 skips the bracket and the space. A message without that ending is kept whole.
        auto end = text.find("] ");
        if (end != std::string::npos) text = text.substr(end + 2);
    }
    return text;
}

// A fresh data folder for one run, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bladerail-scenario-XXXXXX").string();
        // mkdtemp writes the real name over the X's in the buffer it is given, so the template has
        // to be a modifiable string. It returns null on failure, and path_ then stays empty.
        if (char* p = mkdtemp(tmpl.data())) path_ = p;
    }
    ~TempDir() {
        // With an error code, a file that cannot be removed is passed over instead of throwing out
        // of a destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
} // namespace

// Both callbacks capture `this`, so the object has to stay at one address until the destructor has
// removed them. Entries are stamped with the world's frame at the moment they arrive, which places
// them between the steps.
ScenarioRun::ScenarioRun(Runtime& runtime, const AppHooks& hooks, float dt)
    : runtime_(runtime), hooks_(hooks), dt_(dt), paths_(runtime.world()) {
    eventSub_ = ServiceEventLog::Recorded().Add([this](const ServiceEvent& e) {
        events_.push_back({{"sink", e.sink},
                           {"name", e.name},
                           {"params", e.params},
                           {"frame", world().time().frameCount},
                           {"time", world().time().time}});
    });
    logSink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        log_.push_back(
            {{"level", LogLevelName(level)}, {"text", text}, {"frame", world().time().frameCount}});
    });
}

ScenarioRun::~ScenarioRun() {
    ServiceEventLog::Recorded().Remove(eventSub_);
    Log::RemoveSink(logSink_);
}

World& ScenarioRun::world() {
    return runtime_.world();
}

// Puts lines written before this object existed ahead of those its own sink has gathered. They get
// frame 0, as no frame had been run for them.
void ScenarioRun::AddStartupLog(const std::vector<std::pair<LogLevel, std::string>>& lines) {
    nlohmann::json early = nlohmann::json::array();
    for (auto& [level, text] : lines)
        early.push_back({{"level", LogLevelName(level)}, {"text", text}, {"frame", 0}});
    early.insert(early.end(), log_.begin(), log_.end());
    log_ = std::move(early);
}

// All frames of a scenario that waits, counts frames or taps pass through here, which keeps
// frames_ equal to the number in the report. An n of zero or less runs none.
void ScenarioRun::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        world().Frame(dt_);
        ++frames_;
    }
}

// Waits in game time, not in frames, so the number of frames depends on the time scale. It stops
// at the first frame on or past the target: with game time growing by 0.25 a frame, 0.6 seconds
// from 0 takes three frames and ends at 0.75. False comes with a message in `error`.
bool ScenarioRun::RunFor(double seconds, std::string& error) {
    double target = world().time().time + seconds;
    int guard = 0;
    // The small margin absorbs rounding. Sixty steps of 1/60 may add up to a hair under 1, and
    // without it that would cost an extra frame.
    while (world().time().time + 1e-6 < target) {
        // Checked before each frame, because the game may leave the foreground in the middle of a
        // wait.
        if (world().inBackground()) {
            error = "game time stands still while the application is in the background";
            return false;
        }
        // Without this limit a time scale of zero would keep the loop going forever.
        if (++guard > kMaxWaitFrames) {
            error =
                "game time does not advance (time scale " + std::to_string(world().time().timeScale) + ")";
            return false;
        }
        RunFrames(1);
    }
    return true;
}

// Takes fractions of the screen and turns them into pixels: (0.5, 0.25) on a 1000 by 800 screen
// presses at (500, 200). The frame between press and release lets the world run once with the
// pointer down, so a tap costs two frames.
void ScenarioRun::TapScreen(float x, float y) {
    glm::vec2 p(x * static_cast<float>(world().screenWidth()),
                y * static_cast<float>(world().screenHeight()));
    world().input().Press(p);
    RunFrames(1);
    world().input().Release(p);
    RunFrames(1);
}

// Describes a run that went well, with no results. RunScenario fills in the results and, after a
// failure, overwrites "ok" and "error".
json ScenarioRun::Report() const {
    return {{"ok", true},
            {"error", nullptr},
            {"frames", frames_},
            {"time", runtime_.world().time().time},
            {"results", json::array()},
            {"events", events_},
            {"log", log_}};
}

// Shared first half of Get, Set and Call: resolves "object" to a game object, then picks the
// component on it. A null return comes with a message; `object` may be set even so, when the
// object was found but the component was not.
Component* ScenarioRun::FindComponent(const json& v, GameObject*& object, std::string& error) {
    if (!v.is_object() || !v.contains("object") || !v["object"].is_string()) {
        error = "needs \"object\": a path";
        return nullptr;
    }
    std::string path = v["object"].get<std::string>();
    object = paths_.ResolveObject(path, error);
    if (!object) return nullptr;
    std::string typeName;
    if (v.contains("component")) {
        if (!v["component"].is_string()) {
            error = "\"component\" must be a type name";
            return nullptr;
        }
        typeName = v["component"].get<std::string>();
    } else if (path.size() > 1 && path[0] == '@' && path.find_first_of("./") == std::string::npos &&
               (path.find('[') == std::string::npos || path.back() == ']')) {
        // For "@Door[2]" the bracket is at 5, so four characters from 1 give "Door". Without a
        // bracket, npos - 1 is still far beyond the end and substr takes the rest. Paths with "."
        // or "/" are kept out of this branch because they may lead to another object, which need
        // not have that component.
        typeName = path.substr(1, path.find('[') - 1); // "@Type" or "@Type[n]"
    } else {
        error = "needs \"component\" (it may be left out only for an \"@Type\" or \"@Type[n]\" path)";
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
        error = "unknown component type \"" + typeName + "\"";
        return nullptr;
    }
    Component* c = object->GetComponentByType(*type);
    if (!c) error = "\"" + object->name() + "\" has no " + typeName;
    return c;
}

// Reads a saved preference when "pref" is present, and a component's field otherwise; with "pref"
// given, "object" is not looked at.
json ScenarioRun::Get(const json& v, std::string& error) {
    if (v.is_object() && v.contains("pref")) {
        if (!v["pref"].is_string()) {
            error = "\"pref\" must be a key";
            return nullptr;
        }
        std::string key = v["pref"].get<std::string>();
        // A "type" that is not a string makes value() throw, which RunScenario turns into the
        // step's error.
        std::string type = v.value("type", "int");
        // A missing key reads as 0 here and in the float case; "has" tells it apart from a stored
        // 0.
        if (type == "int") return PlayerPrefs::GetInt(key, 0);
        if (type == "float") return PlayerPrefs::GetFloat(key, 0);
        if (type == "has") return PlayerPrefs::HasKey(key);
        error = "\"type\" must be int, float or has";
        return nullptr;
    }
    GameObject* o = nullptr;
    Component* c = FindComponent(v, o, error);
    if (!c) return nullptr;
    if (!v.contains("field") || !v["field"].is_string()) {
        error = "needs \"field\"";
        return nullptr;
    }
    const FieldInfo* f = c->type().FindField(v["field"].get<std::string>());
    if (!f) {
        error = "unknown field \"" + v["field"].get<std::string>() + "\" on " + c->type().name;
        return nullptr;
    }
    return f->get(c);
}

json ScenarioRun::Set(const json& v, std::string& error) {
    GameObject* o = nullptr;
    Component* c = FindComponent(v, o, error);
    if (!c) return nullptr;
    if (!v.contains("field") || !v["field"].is_string() || !v.contains("value")) {
        error = "needs \"field\" and \"value\"";
        return nullptr;
    }
    const FieldInfo* f = c->type().FindField(v["field"].get<std::string>());
    if (!f) {
        error = "unknown field \"" + v["field"].get<std::string>() + "\" on " + c->type().name;
        return nullptr;
    }
    // The setter's message becomes the step's error, and an empty one means success. It is given
    // paths_ so that a reference field can be set by an object path.
    error = f->set(c, v["value"], paths_);
    return nullptr;
}

// Runs a method for its effects; whatever it returns is not reported. To see the outcome, a
// scenario follows it with a step such as "get".
json ScenarioRun::Call(const json& v, std::string& error) {
    GameObject* o = nullptr;
    Component* c = FindComponent(v, o, error);
    if (!c) return nullptr;
    if (!v.contains("method") || !v["method"].is_string()) {
        error = "needs \"method\"";
        return nullptr;
    }
    MethodArgs args;
    // ResolveCall finds the method and converts the JSON arguments into `args` in one go, so a
    // null result covers an unknown name as well as arguments that do not fit. Leaving out "args"
    // means an empty list.
    const MethodInfo* m = c->type().ResolveCall(v["method"].get<std::string>(),
                                                v.value("args", json::array()), paths_, args, error);
    if (!m) return nullptr;
    m->invoke(*c, args);
    return nullptr;
}

namespace {
// The built-in steps, each reading its value and running against the scenario's world. A step
// returns its result (null for none) or sets `error`.

json PrefsStep(const json& v, std::string& error, bool app) {
    // `app` chooses the target: AppPreferences, which takes int or text, or PlayerPrefs, which
    // takes int or float. Entries are written as they are read, so those before a bad one stay
    // written.
    if (!v.is_object()) {
        error = "expected {\"KEY\": {\"int\": 3}, ...}";
        return nullptr;
    }
    for (auto& [key, val] : v.items()) {
        // The value needs exactly one key, its type. {"int": 3.0} is refused because it was not
        // written as a whole number, while {"float": 3} is accepted.
        if (val.is_object() && val.size() == 1 && val.contains("int") && val["int"].is_number_integer()) {
            app ? AppPreferences::SetInt(key, val["int"].get<int>())
                : PlayerPrefs::SetInt(key, val["int"].get<int>());
        } else if (!app && val.is_object() && val.size() == 1 && val.contains("float") &&
                   val["float"].is_number()) {
            PlayerPrefs::SetFloat(key, val["float"].get<float>());
        } else if (app && val.is_object() && val.size() == 1 && val.contains("text") &&
                   val["text"].is_string()) {
            AppPreferences::SetString(key, val["text"].get<std::string>());
        } else {
            error = "key \"" + key + "\": expected " +
                    (app ? "{\"text\": ...} or {\"int\": n}" : "{\"int\": n} or {\"float\": x}");
            return nullptr;
        }
    }
    return nullptr;
}

// Starts as the built game would, from the first scene in the build's list. The step's value is
// ignored, so anything may stand there.
json BootStep(ScenarioRun& run, const json&, std::string& error) {
    World& world = run.world();
    if (world.buildScenes().empty()) {
        error = "the build's scene list is empty";
        return nullptr;
    }
    if (!world.LoadSceneImmediate(world.buildScenes().front())) error = "the first scene could not be loaded";
    return nullptr;
}

json LoadStep(ScenarioRun& run, const json& v, std::string& error) {
    if (!v.is_string()) {
        error = "expected a scene name";
        return nullptr;
    }
    if (!run.world().LoadSceneImmediate(v.get<std::string>()))
        error = "scene \"" + v.get<std::string>() + "\" could not be loaded";
    return nullptr;
}

json WaitStep(ScenarioRun& run, const json& v, std::string& error) {
    if (!v.is_number() || v.get<double>() < 0) {
        error = "expected seconds";
        return nullptr;
    }
    // The returned bool can be dropped, since RunFor sets `error` whenever it gives up.
    run.RunFor(v.get<double>(), error);
    return nullptr;
}

// Unlike "wait", this looks at no clock, so it can also step through a stretch where the time
// scale is zero.
json FramesStep(ScenarioRun& run, const json& v, std::string& error) {
    if (!v.is_number_integer() || v.get<int>() < 0) {
        error = "expected a number of frames";
        return nullptr;
    }
    run.RunFrames(v.get<int>());
    return nullptr;
}

json TapScreenStep(ScenarioRun& run, const json& v, std::string& error) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = "expected [x, y] from 0 to 1";
        return nullptr;
    }
    run.TapScreen(v[0].get<float>(), v[1].get<float>());
    return nullptr;
}

// The object a step's value names; sets `error` (with `expected` when the value is no path).
GameObject* StepObject(ScenarioRun& run, const json& v, const char* expected, std::string& error) {
    if (!v.is_string()) {
        error = expected;
        return nullptr;
    }
    return run.paths().ResolveObject(v.get<std::string>(), error);
}

// Goes from object to world point to screen pixel, then to the fractions TapScreen expects, so the
// tap arrives as ordinary input at that spot. Whatever lies in front of the object there may
// receive it instead.
json TapStep(ScenarioRun& run, const json& v, std::string& error) {
    GameObject* o = StepObject(run, v, "expected an object path", error);
    if (!o) return nullptr;
    World& world = run.world();
    Camera* cam = Camera::main(world);
    if (!cam) {
        error = "the scene has no camera to tap through";
        return nullptr;
    }
    // The collider's centre, else the object's position.
    glm::vec3 point = o->transform().position();
    // The collider's centre is in the object's own space and has to be transformed before it can
    // be projected.
    if (Collider* c = o->GetComponent<Collider>()) point = o->transform().TransformPoint(c->center());
    glm::vec3 screen = cam->WorldToScreenPoint(point);
    // z is the distance in front of the camera. A point behind it can still give x and y that look
    // like a place on the screen, so it is refused before the tap.
    if (screen.z <= 0) {
        error = "\"" + o->name() + "\" is behind the camera";
        return nullptr;
    }
    run.TapScreen(screen.x / static_cast<float>(world.screenWidth()),
                  screen.y / static_cast<float>(world.screenHeight()));
    return nullptr;
}

// Gives true when the widget was visible and interactable before the tap. The probe has to come
// first, as the tap runs two frames in which the widget may hide or be disabled. False is a
// result, not an error, so the scenario goes on.
json ClickStep(ScenarioRun& run, const json& v, std::string& error) {
    GameObject* o = StepObject(run, v, "expected a widget path", error);
    if (!o) return nullptr;
    World& world = run.world();
    WidgetProbe probe = ProbeWidget(world, *o);
    if (!probe.onCanvas) {
        error = "\"" + o->name() + "\" is not an interface widget";
        return nullptr;
    }
    // The tap goes through the real input path whether or not the widget can take it.
    run.TapScreen(probe.centre.x / static_cast<float>(world.screenWidth()),
                  probe.centre.y / static_cast<float>(world.screenHeight()));
    return probe.visible && probe.interactable;
}

json TextStep(ScenarioRun& run, const json& v, std::string& error) {
    GameObject* o = StepObject(run, v, "expected an object path", error);
    if (!o) return nullptr;
    // An object without a label is an error, while a label with no characters gives an empty
    // string, which is not null and so appears in the results.
    auto t = LabelText(*o);
    if (!t) error = "\"" + o->name() + "\" has no text label";
    return t ? json(*t) : json(nullptr);
}

json FillStep(ScenarioRun& run, const json& v, std::string& error) {
    GameObject* o = StepObject(run, v, "expected an object path", error);
    if (!o) return nullptr;
    auto f = FillAmount(*o);
    if (!f) error = "\"" + o->name() + "\" has no image";
    return f ? json(*f) : json(nullptr);
}

// "active" and "exists" never fail on a path that does not resolve: they answer false.
GameObject* FindQuietly(ScenarioRun& run, const json& v, std::string& error) {
    if (!v.is_string()) {
        error = "expected an object path";
        return nullptr;
    }
    // The resolver's message goes into a throwaway string, so `error` is set only when the value
    // is not a string at all. The callers tell the two null returns apart by that.
    std::string ignored;
    return run.paths().ResolveObject(v.get<std::string>(), ignored);
}

json ActiveStep(ScenarioRun& run, const json& v, std::string& error) {
    GameObject* o = FindQuietly(run, v, error);
    // A missing object and one that is inactive in the hierarchy both answer false; "exists" tells
    // them apart.
    return error.empty() ? json(o && o->activeInHierarchy()) : json(nullptr);
}

json ExistsStep(ScenarioRun& run, const json& v, std::string& error) {
    GameObject* o = FindQuietly(run, v, error);
    return error.empty() ? json(o != nullptr) : json(nullptr);
}

json SceneStep(ScenarioRun& run, const json&, std::string&) {
    return run.world().activeSceneName();
}

// A boolean pauses or resumes and leaves the application that way for the following steps.
// {"seconds": s} makes the whole trip in one step.
json PauseStep(ScenarioRun& run, const json& v, std::string& error) {
    World& world = run.world();
    if (v.is_boolean()) {
        world.SetApplicationPaused(v.get<bool>());
        return nullptr;
    }
    if (!v.is_object() || v.size() != 1 || !v.contains("seconds") || !v["seconds"].is_number() ||
        v["seconds"].get<double>() < 0) {
        error = "expected true, false or {\"seconds\": s}";
        return nullptr;
    }
    // A trip to the background: no frames run there, the wall clock goes on.
    world.SetApplicationPaused(true);
    // The clock moves between pause and resume, so code that compares the wall time at the two
    // sees s seconds gone by. Game time gets no frame in which to advance.
    world.AdvanceWallClock(v["seconds"].get<double>());
    world.SetApplicationPaused(false);
    return nullptr;
}
} // namespace

// Maps a step's key to its code. The table is built on the first call and shared by later runs, so
// entries must not hold anything of one run; they get it as an argument. The lambdas fit member
// functions and the two kinds of PrefsStep to the common signature.
const std::map<std::string, ScenarioRun::Step, std::less<>>& ScenarioRun::BuiltinSteps() {
    static const std::map<std::string, Step, std::less<>> steps = {
        {"prefs", [](ScenarioRun&, const json& v, std::string& e) { return PrefsStep(v, e, false); }},
        {"appPrefs", [](ScenarioRun&, const json& v, std::string& e) { return PrefsStep(v, e, true); }},
        {"boot", BootStep},
        {"load", LoadStep},
        {"wait", WaitStep},
        {"frames", FramesStep},
        {"tapScreen", TapScreenStep},
        {"tap", TapStep},
        {"click", ClickStep},
        {"text", TextStep},
        {"fill", FillStep},
        {"get", [](ScenarioRun& r, const json& v, std::string& e) { return r.Get(v, e); }},
        {"set", [](ScenarioRun& r, const json& v, std::string& e) { return r.Set(v, e); }},
        {"call", [](ScenarioRun& r, const json& v, std::string& e) { return r.Call(v, e); }},
        {"active", ActiveStep},
        {"exists", ExistsStep},
        {"scene", SceneStep},
        {"pause", PauseStep},
        {"services", [](ScenarioRun& r, const json& v, std::string& e) { return r.Services(v, e); }},
    };
    return steps;
}

json ScenarioRun::Services(const json& v, std::string& error) {
    if (!hooks_.applyServices) {
        error = "this build has no service stand-ins to configure";
        return nullptr;
    }
    hooks_.applyServices(world(), v, error);
    return nullptr;
}

// Takes a step such as {"wait": 2}, where the key "wait" picks the code and 2 is its value.
// Exceptions from the step pass through to RunScenario, which catches them.
json ScenarioRun::RunStep(const json& step, std::string& error) {
    if (!step.is_object() || step.size() != 1) {
        error = "a step is an object with exactly one key";
        return nullptr;
    }
    const std::string& kind = step.begin().key();
    const json& v = step.begin().value();
    // The game's steps come first: a game may give a built-in step its own meaning.
    if (auto it = hooks_.scenarioSteps.find(kind); it != hooks_.scenarioSteps.end())
        return it->second(*this, v, error);
    const auto& builtin = BuiltinSteps();
    if (auto it = builtin.find(kind); it != builtin.end()) return it->second(*this, v, error);
    error = "unknown step \"" + kind + "\"";
    return nullptr;
}

// Checks the whole document outside the steps before anything is created, so a malformed one
// touches no data folder. The steps themselves are checked as they are reached.
json RunScenario(const json& doc, const ScenarioOptions& options, const AppHooks& hooks) {
    // Has the same keys as ScenarioRun::Report, so a reader of the report finds one shape whether
    // or not the run ever started.
    auto fail = [](const std::string& message) {
        return json{{"ok", false},         {"error", message},         {"frames", 0},
                    {"time", 0},           {"results", json::array()}, {"events", json::array()},
                    {"log", json::array()}};
    };
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array())
        return fail("a scenario needs a \"steps\" list");
    // Unknown keys are refused so that a misspelt "seed" or "dt" does not quietly run with the
    // default. Keys that begin with an underscore pass and can hold notes.
    for (auto& [k, v] : doc.items())
        if (k != "dt" && k != "seed" && k != "services" && k != "steps" && k[0] != '_')
            return fail("unknown key \"" + k + "\"");
    float dt = 1.0f / 60.0f;
    if (doc.contains("dt")) {
        if (!doc["dt"].is_number() || doc["dt"].get<double>() <= 0 || doc["dt"].get<double>() > 1.0 / 3.0)
            return fail("\"dt\" must be a frame time in seconds, above 0 and at most 1/3");
        dt = doc["dt"].get<float>();
    }
    uint32_t seed = 1;
    if (doc.contains("seed")) {
        // Negative numbers and fractions fail this test: 7 passes, -1 and 1.5 do not.
        if (!doc["seed"].is_number_unsigned()) return fail("\"seed\" must be a whole number from 0");
        seed = doc["seed"].get<uint32_t>();
    }
    // The caller's seed wins over the document's, which wins over 1. The test is for presence, not
    // value, so a given seed of 0 counts.
    if (options.seed) seed = *options.seed;

    // Declared before the runtime so that it is destroyed after it: the store and the service log
    // are closed by the time the folder is removed. A folder given in the options is used instead
    // and left in place.
    TempDir temp;
    RuntimeOptions ro;
    ro.dataDir = options.dataDir.empty() ? temp.path() : options.dataDir;
    ro.configPath = options.configPath;
    ro.seed = seed;
    ro.assetsDir = options.assetsDir;
    ro.sceneFolders = options.sceneFolders;
    std::string error;
    // What the start-up itself logs (the saved data's state, say) belongs in the report too.
    std::vector<std::pair<LogLevel, std::string>> startupLog;
    int startupSink =
        Log::AddSink([&](LogLevel level, const std::string& text) { startupLog.emplace_back(level, text); });
    auto runtime = Runtime::Create(ro, hooks, error);
    // The sink refers to a local list and has to go as soon as start-up is over. From here on
    // ScenarioRun's own sink gathers the log.
    Log::RemoveSink(startupSink);
    if (!runtime) return fail(error);

    json report;
    {
        // The inner block ends this object, and with it its subscriptions, while the runtime it
        // refers to is still alive. What the world logs on quitting therefore comes too late for
        // the report.
        ScenarioRun run(*runtime, hooks, dt);
        run.AddStartupLog(startupLog);
        json results = json::array();
        std::string stepError;
        // The services are set up before the first step so that even "boot" meets them as
        // configured. An error here keeps the loop below from starting.
        if (doc.contains("services") && !doc["services"].empty()) {
            if (!hooks.applyServices)
                stepError = "services: this build has no service stand-ins to configure";
            else {
                hooks.applyServices(runtime->world(), doc["services"], stepError);
                if (!stepError.empty()) stepError = "services: " + stepError;
            }
        }
        const json& steps = doc["steps"];
        for (size_t i = 0; i < steps.size() && stepError.empty(); ++i) {
            std::string err;
            json value;
            try {
                value = run.RunStep(steps[i], err);
            } catch (const std::exception& e) {
                // A value of the wrong type deep in a step ("type": 5, null for a path ...).
                err = "bad value: " + PlainMessage(e);
            }
            if (!err.empty()) {
                // Gives messages like "step 2 (wait): expected seconds", counting from 0. The
                // question mark stands for a step that has no key to name.
                std::string kind = steps[i].is_object() && !steps[i].empty() ? steps[i].begin().key() : "?";
                stepError = "step " + std::to_string(i) + " (" + kind + "): " + err;
                break;
            }
            // Null results are left out, so most steps add nothing; "get" and "click" are listed
            // regardless, since a field's null is an answer too. Entries carry the step's index
            // because of the gaps: for boot, get, wait the one result has "step" 1.
            if (!value.is_null() || (steps[i].is_object() && !steps[i].empty() &&
                                     (steps[i].begin().key() == "get" || steps[i].begin().key() == "click")))
                results.push_back({{"step", i}, {"value", value}});
        }
        // Taken after a failure as well, so the report keeps the results, events and log from
        // before the failing step.
        report = run.Report();
        report["results"] = results;
        if (!stepError.empty()) {
            report["ok"] = false;
            report["error"] = stepError;
        }
    }
    return report;
}

int RunScenarioFile(const std::string& path, const ScenarioOptions& options, const AppHooks& hooks) {
    json report;
    auto failWith = [&](const std::string& message) {
        // A null document fails RunScenario's first check, which yields an empty failed report
        // without starting a run. Its message is then replaced.
        report = RunScenario(json(), options, hooks);
        report["error"] = message;
    };
    std::error_code ec;
    std::ifstream in;
    // Tested before opening, because on some systems a folder opens like a file and fails only on
    // reading. A path that does not exist is no folder either and gets its message from the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        failWith("the scenario " + path + " is a folder, not a file");
    } else if (in.open(path, std::ios::binary); !in) {
        failWith("cannot open the scenario file " + path);
    } else {
        json doc;
        bool parsed = false;
        try {
            doc = json::parse(in, nullptr, true, true);
            parsed = true;
        } catch (const json::exception& e) {
            // Syntax errors and numbers beyond a double alike.
            failWith(path + ": not valid JSON: " + PlainMessage(e));
        }
        if (parsed) {
            // Log lines are kept off stderr while the scenario runs, as they are in the report
            // anyway. The catch below lets control reach the line that turns the echo on again.
            Log::SetEchoToStderr(false);
            try {
                report = RunScenario(doc, options, hooks);
            } catch (const std::exception& e) {
                failWith(path + ": " + PlainMessage(e));
            }
            Log::SetEchoToStderr(true);
        }
    }
    // Texts that are not valid UTF-8 (a path, a key, a log line) are replaced, never dropped.
    std::cout << report.dump(2, ' ', false, json::error_handler_t::replace) << std::endl;
    // The exit code follows the report: 0 when all steps went through, 1 for a failed step, a bad
    // document or an unreadable file.
    return report["ok"].get<bool>() ? 0 : 1;
}

} // namespace br

/*
 * Turns a controller document into parameters, layers, states and transitions, with names resolved
 * to indices so that stepping needs no name lookups. Parse checks the outline, then lets a
 * ControllerReader fill the controller: parameters first, as transitions look them up, then each
 * layer, its states before its default and transitions. Faults are gathered with their path in the
 * document and reading goes on where it can, so one load can report several. A single fault makes
 * Parse return null, so an Animator does not get a half-read controller.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace br {
namespace {

using nlohmann::json;

// Only a leading underscore counts: "_note" is a comment, "my_key" is not.
bool IsComment(const std::string& key) {
    return key.rfind('_', 0) == 0;
}

// Holds references to Parse's arguments, so it must not outlive that call. Its methods add faults
// to the list and carry on, and failed tells at the end whether there were some.
class ControllerReader {
public:
    ControllerReader(const std::string& file, const AnimatorController::ClipSource& clips,
                     std::vector<DataError>& errors)
        : file_(file), clips_(clips), errors_(errors), before_(errors.size()) {}

    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back({file_, path, message});
    }
    // The list may hold faults from earlier loads, so only growth counts: 2 before and 3 now means
    // failed. AnimationSystem puts the faults of clips loaded on the way into the same list, so
    // they count too.
    bool failed() const { return errors_.size() != before_; }

    void ReadParameters(const json& j, std::vector<AnimatorController::Parameter>& out) {
        if (!j.is_object()) {
            Fail("/parameters", "expected { \"name\": default, ... }");
            return;
        }
        // nlohmann::json keeps object keys sorted, so a parameter's index follows its name, not
        // its place in the file.
        for (auto& [name, value] : j.items()) {
            if (!value.is_boolean())
                Fail("/parameters/" + name, "a parameter is a bool with its default");
            else
                out.push_back({name, value.get<bool>()});
        }
    }

    void ReadLayer(const json& j, const std::string& path, const AnimatorController& ctrl,
                   AnimatorController::Layer& layer) {
        if (!j.is_object()) {
            Fail(path, "a layer is an object with \"states\" and \"transitions\"");
            return;
        }
        for (auto& [key, value] : j.items())
            if (!IsComment(key) && key != "name" && key != "weight" && key != "default" && key != "states" &&
                key != "transitions")
                Fail(path + "/" + key, "unknown key \"" + key + "\"");
        if (j.contains("name")) {
            if (j["name"].is_string())
                layer.name = j["name"].get<std::string>();
            else
                Fail(path + "/name", "expected a string");
        }
        if (j.contains("weight")) {
            // A number out of range is no fault: 1.5 becomes 1 and -1 becomes 0.
            if (j["weight"].is_number())
                layer.weight = std::clamp(j["weight"].get<float>(), 0.0f, 1.0f);
            else
                Fail(path + "/weight", "expected a number from 0 to 1");
        }
        // Stops here, as the default and every transition below would fail for want of a state.
        if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
            Fail(path + "/states", "a layer needs at least one state");
            return;
        }
        for (auto& [name, desc] : j["states"].items())
            ReadState(name, desc, path + "/states/" + name, layer);
        if (!j.contains("default") || !j["default"].is_string()) {
            Fail(path + "/default", "name the state the layer starts in");
        } else {
            layer.defaultState = layer.FindState(j["default"].get<std::string>());
            if (layer.defaultState < 0) {
                Fail(path + "/default", "no state \"" + j["default"].get<std::string>() + "\"");
                // Keeps the index in range; the fault above has the whole controller refused
                // anyway.
                layer.defaultState = 0;
            }
        }
        if (j.contains("transitions")) {
            const json& list = j["transitions"];
            if (!list.is_array())
                Fail(path + "/transitions", "expected a list of transitions");
            else
                for (size_t i = 0; i < list.size(); ++i)
                    ReadTransition(list[i], path + "/transitions/" + std::to_string(i), ctrl, layer);
        }
        // Any transitions go first, so TryTransitions, which takes the first match, prefers them.
        // Idle to Walk, Any to Die, Walk to Idle becomes Any to Die, Idle to Walk, Walk to Idle:
        // the rest keep their order.
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const auto& t) { return t.from == AnimatorController::kAnyState; });
    }

private:
    void ReadState(const std::string& name, const json& desc, const std::string& path,
                   AnimatorController::Layer& layer) {
        AnimatorController::State s;
        s.name = name;
        if (!desc.is_object()) {
            Fail(path, "a state is an object: { \"clip\": name }");
            return;
        }
        for (auto& [key, value] : desc.items()) {
            std::string at = path + "/" + key;
            if (IsComment(key)) continue;
            if (key == "clip") {
                std::string err;
                if (!value.is_string())
                    Fail(at, "expected a clip name");
                else if (!(s.clip = clips_(value.get<std::string>(), err)))
                    Fail(at, err);
            } else if (key == "loop") {
                // Only checked here; the value is taken after the loop, once the clip is known.
                if (!value.is_boolean()) Fail(at, "expected true or false");
            } else if (key == "speed") {
                if (!value.is_number() || value.get<float>() <= 0)
                    Fail(at, "expected a speed above 0");
                else
                    s.speed = value.get<float>();
            } else {
                Fail(at, "unknown key \"" + key + "\"");
            }
        }
        // The clip's own setting is the default, and false without a clip; a proper "loop" key
        // overrides it.
        s.loop = s.clip && s.clip->loop();
        if (desc.contains("loop") && desc["loop"].is_boolean()) s.loop = desc["loop"].get<bool>();
        layer.states.push_back(std::move(s));
    }

    // Gives a state's index, kAnyState, or -2 after reporting a fault. The -1 of FindState is
    // turned into -2, so callers have one fault value to test.
    int StateIndex(const json& j, const std::string& path, const AnimatorController::Layer& layer,
                   bool allowAny) {
        if (!j.is_string()) {
            Fail(path, "expected a state name");
            return -2;
        }
        std::string n = j.get<std::string>();
        // Taken before the lookup, so in "from" the word means every state, even if a state has
        // that name. As a target it is looked up like other names.
        if (allowAny && n == "Any") return AnimatorController::kAnyState;
        int i = layer.FindState(n);
        if (i < 0) Fail(path, "no state \"" + n + "\" in this layer");
        return i < 0 ? -2 : i;
    }

    void ReadTransition(const json& j, const std::string& path, const AnimatorController& ctrl,
                        AnimatorController::Layer& layer) {
        if (!j.is_object() || !j.contains("from") || !j.contains("to")) {
            Fail(path, "a transition needs \"from\" and \"to\"");
            return;
        }
        AnimatorController::Transition t;
        for (auto& [key, value] : j.items())
            if (!IsComment(key) && key != "from" && key != "to" && key != "when" && key != "exitTime" &&
                key != "duration")
                Fail(path + "/" + key, "unknown key \"" + key + "\"");
        t.to = StateIndex(j["to"], path + "/to", layer, false);
        if (j.contains("when")) {
            const json& when = j["when"];
            if (!when.is_object())
                Fail(path + "/when", "expected { \"parameter\": value, ... }");
            else
                for (auto& [param, value] : when.items()) {
                    int p = ctrl.FindParameter(param);
                    if (p < 0)
                        Fail(path + "/when/" + param, "no parameter \"" + param + "\"");
                    else if (!value.is_boolean())
                        Fail(path + "/when/" + param, "expected true or false");
                    else
                        t.when.push_back({p, value.get<bool>()});
                }
        }
        if (j.contains("exitTime")) {
            // Counted in passes of the clip, not seconds: 0.5 is halfway through the first, 2 is
            // after two loops.
            if (!j["exitTime"].is_number() || j["exitTime"].get<float>() < 0)
                Fail(path + "/exitTime", "expected a number of passes");
            else
                t.exitTime = j["exitTime"].get<float>();
        }
        if (j.contains("duration")) {
            if (!j["duration"].is_number() || j["duration"].get<float>() < 0)
                Fail(path + "/duration", "expected seconds");
            else
                t.duration = j["duration"].get<float>();
        }
        // An empty "when" is allowed and sets no condition, so without an exit time such a
        // transition is taken at the first try. A faulty one was reported above.
        if (t.when.empty() && !t.exitTime && !j.contains("when"))
            Fail(path, "a transition needs \"when\" or \"exitTime\"");
        // "from" may list several states: one transition each.
        std::vector<json> froms =
            j["from"].is_array() ? j["from"].get<std::vector<json>>() : std::vector<json>{j["from"]};
        // From ["Idle", "Walk"] to "Hit" gives two entries that differ only in their source; a bad
        // source name drops only its own entry.
        for (size_t i = 0; i < froms.size(); ++i) {
            t.from =
                StateIndex(froms[i], path + "/from" + (j["from"].is_array() ? "/" + std::to_string(i) : ""),
                           layer, true);
            if (t.from != -2 && t.to >= 0) layer.transitions.push_back(t);
        }
    }

    const std::string& file_;
    const AnimatorController::ClipSource& clips_;
    std::vector<DataError>& errors_;
    size_t before_;
};

} // namespace

// Transitions and Animator keep the index returned, so the states must not be reordered after
// reading.
int AnimatorController::Layer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& name, const json& doc,
                                                              const std::string& file,
                                                              const ClipSource& clips,
                                                              std::vector<DataError>& errors) {
    ControllerReader r(file, clips, errors);
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty()) {
        r.Fail("", "a controller needs \"layers\"");
        return nullptr;
    }
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name_ = name;
    for (auto& [key, value] : doc.items())
        if (!IsComment(key) && key != "parameters" && key != "layers")
            r.Fail("/" + key, "unknown key \"" + key + "\"");
    // Must come before the layers: ReadTransition looks conditions up in ctrl and would find no
    // parameters yet.
    if (doc.contains("parameters")) r.ReadParameters(doc["parameters"], ctrl->parameters_);
    const json& layers = doc["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        Layer layer;
        r.ReadLayer(layers[i], "/layers/" + std::to_string(i), *ctrl, layer);
        ctrl->layers_.push_back(std::move(layer));
    }
    // Clip faults count as well, so a controller is not handed out with a state whose clip failed.
    if (r.failed()) return nullptr;
    return ctrl;
}

} // namespace br

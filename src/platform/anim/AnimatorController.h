#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/SceneData.h"

namespace br {

// A state machine asset: named bool parameters and layers of states with transitions. Shared by
// every animator that uses it; the running state lives in the Animator.
// In data (assets/anim/controllers/NAME.json):
//   { "parameters": { "Run": false, "Throw": false },
//     "layers": [ { "name": "Base", "weight": 1, "default": "Idle",
//       "states": { "Idle": { "clip": "player_idle" }, "Run": { "clip": "player_run", "speed": 1 } },
//       "transitions": [ { "from": "Idle", "to": "Run", "when": { "Run": true }, "duration": 0.15 },
//                        { "from": ["Idle", "Run"], "to": "Jump", "when": { "Jump": true } },
//                        { "from": "Any", "to": "Win", "when": { "Win": true } },
//                        { "from": "Throw", "to": "Empty", "exitTime": 1 } ] } ] }
// A state's "loop" defaults to its clip's; a state without a clip writes nothing. "from": "Any"
// transitions are tried first and never re-enter the current state. "exitTime" is in passes of
// the clip (0.5 = half way through the first pass); "duration" is the cross-fade in seconds
// (default 0.1). Layers after the first override only the nodes their current clips animate.
class AnimatorController {
public:
    // `from` of a transition that may leave any state.
    static constexpr int kAnyState = -1;

    // A parameter (by index) that must have `value`.
    struct Condition {
        int parameter = 0;
        bool value = true;
    };
    // States and parameters by index; every condition must hold, and the exit time be reached.
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> when;
        std::optional<float> exitTime; // passes of the source state's clip
        float duration = 0.1f;         // cross-fade, seconds
    };
    // A clip (or none: writes nothing) with how it plays.
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        bool loop = false;
        float speed = 1;
    };
    // One state machine; later layers override the nodes their clips key, by `weight`.
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions; // "Any" first, then in file order
        // Index of a state of this layer, or -1.
        int FindState(const std::string& name) const;
    };
    // A bool parameter and the value an animator starts with.
    struct Parameter {
        std::string name;
        bool defaultValue = false;
    };

    // Finds a clip by name for Parse; sets `error` and returns null when it cannot.
    using ClipSource =
        std::function<std::shared_ptr<const AnimationClip>(const std::string& name, std::string& error)>;
    // Reads a controller; null with every fault added to `errors` (JSON paths inside `file`).
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, const nlohmann::json& doc,
                                                     const std::string& file, const ClipSource& clips,
                                                     std::vector<DataError>& errors);

    // The asset name (file stem).
    const std::string& name() const { return name_; }
    // In file order (sorted by name, as JSON objects read).
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // In file order; at least one, each with at least one state.
    const std::vector<Layer>& layers() const { return layers_; }
    // Index of a parameter, or -1.
    int FindParameter(const std::string& name) const;

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

} // namespace br

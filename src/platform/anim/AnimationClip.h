#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/SceneData.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

// Equal to the last bit (so -0 differs from 0): poses are made again only when what they are made
// from changes, and must come out as they would have.
template <class V> bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Which part of a node's local placement a channel drives.
enum class ClipProperty { Position, Rotation, Scale };
// How values between two keys are found: straight line, hold the earlier key, or a smooth curve
// through the keys (flat at the ends of a one-shot clip, wrapping round on a looping one).
enum class Interpolation { Linear, Step, Smooth };

// The keys of one property of one node. Values are offsets from the node's rest pose: added to the
// rest position, applied after the rest rotation (Euler degrees, interpolated per angle as
// written, so a key of 360 spins a full turn), multiplied into the rest scale.
struct ClipChannel {
    std::string node; // "" for the animated object itself, a name below it, or a path "A/B"
    ClipProperty property = ClipProperty::Rotation;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<float> times;
    std::vector<glm::vec3> values;
    std::vector<glm::vec3> slopes; // per key, for smooth curves

    // The value at clip time `t`; held before the first key and after the last.
    glm::vec3 Sample(float t) const {
        uint32_t key = 0;
        return Sample(t, key);
    }
    // The same, with `key` the index of the key the last sample fell after (kept by the caller
    // between samples): a clip played forward finds its keys without a search.
    glm::vec3 Sample(float t, uint32_t& key) const;
    // The rotation of Euler angles (degrees), as EulerToQuat makes it.
    glm::quat Turn(const glm::vec3& degrees) const;

private:
    glm::vec3 Between(float t, uint32_t& key) const;
    // The last sample between two keys and the last rotation made, whoever asked: animators that
    // play a clip in step (a wave of enemies waiting) ask for the same ones again.
    struct Memo {
        float time = 0;
        uint32_t key = 0;
        bool valid = false, turnValid = false;
        glm::vec3 value{0}, degrees{0};
        glm::quat turn{1, 0, 0, 0};
    };
    mutable Memo memo_;
};

// A call made by name on the components of the animated object when the clip passes `time`.
struct ClipEvent {
    float time = 0;
    std::string method;
    MethodArgs args; // converted to the receiver's parameters when called
};

// Keyframes on named nodes and timed method calls; shared by every animator that plays it.
// In data (assets/anim/clips/NAME.json):
//   { "length": 1.2, "loop": true, "humanoid": true, "interpolation": "smooth",
//     "channels": [ { "node": "LeftUpperLeg", "interpolation": "linear",
//                     "rotation": [[0, [30, 0, 0]], [0.6, [-30, 0, 0]], [1.2, [30, 0, 0]]],
//                     "position": [[time, [x, y, z]], ...], "scale": [...] } ],
//     "events": [ { "time": 0.3, "method": "ResetThrowAnim" }, { "time": 1, "method": "M", "arg": 2 },
//                 { "time": 1.1, "method": "N", "args": ["hit", 0.5] } ] }
// "length" defaults to the last key; "loop" is the default of the states that play the clip;
// "humanoid" asks --validate to check that every node is a humanoid body part.
class AnimationClip {
public:
    // Reads a clip; null with every fault added to `errors` (JSON paths inside `file`).
    static std::shared_ptr<AnimationClip> Parse(const std::string& name, const nlohmann::json& doc,
                                                const std::string& file, std::vector<DataError>& errors);

    // The asset name (file stem).
    const std::string& name() const { return name_; }
    // Seconds of one pass; a one-shot state holds the pose at this time.
    float length() const { return length_; }
    // The default of the states that play it.
    bool loop() const { return loop_; }
    // Asks --validate to check the node names against the humanoid's body parts.
    bool humanoid() const { return humanoid_; }
    // One per node and property, in file order.
    const std::vector<ClipChannel>& channels() const { return channels_; }
    // Sorted by time.
    const std::vector<ClipEvent>& events() const { return events_; }

    // Clip time for a running time: wrapped for a loop, held at the end otherwise.
    float ClipTime(double runningTime, bool loop) const;
    // Calls f(event, runningTimeOfThePass) for every event passed in (from, to] of running time,
    // once per pass of a loop, in the order they happen.
    template <class F> void ForEachEventBetween(double from, double to, bool loop, F&& f) const;

private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    bool humanoid_ = false;
    std::vector<ClipChannel> channels_;
    std::vector<ClipEvent> events_;
};

template <class F> void AnimationClip::ForEachEventBetween(double from, double to, bool loop, F&& f) const {
    if (events_.empty() || to <= from) return;
    if (!loop || length_ <= 0) {
        for (const ClipEvent& e : events_)
            if (e.time > from && e.time <= to) f(e, static_cast<double>(e.time));
        return;
    }
    // Pass by pass, so that the events of a long frame still come in order.
    double len = length_;
    double pass = std::max(0.0, std::floor(from / len));
    for (; pass * len <= to; pass += 1)
        for (const ClipEvent& e : events_) {
            double at = pass * len + e.time;
            if (at > from && at <= to) f(e, at);
        }
}

} // namespace br

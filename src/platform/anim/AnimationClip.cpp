/*
 * Turns a clip's JSON into an AnimationClip and computes channel values at play time. Parse reads
 * the settings first, then channels, then events, because slopes depend on the final loop flag and
 * length, and event times are checked against that length. Sample handles the ends of a channel
 * and its memo, and leaves times between two keys to Between. The memo is written from const
 * methods without a lock, so one clip must not be sampled from two threads at once.
 */
#include "platform/anim/AnimationClip.h"
#include "platform/engine/TypeRegistry.h"

#include "platform/engine/Transform.h"
#include <algorithm>

namespace br {
namespace {

using nlohmann::json;

// The position of a name is its enum value: the readers cast the index straight to Interpolation
// or ClipProperty. Both lists must keep the enums' order, and the loops over them count to 3.
const char* const kInterpolationNames[] = {"linear", "step", "smooth"};
const char* const kPropertyNames[] = {"position", "rotation", "scale"};

// Collects faults of one file with their JSON paths.
struct Faults {
    const std::string& file;
    std::vector<DataError>& errors;
    // Size of the list when this file's reading began. The list may already hold faults of other
    // files, and any() must not count those.
    size_t before;
    void Add(const std::string& path, const std::string& message) { errors.push_back({file, path, message}); }
    bool any() const { return errors.size() != before; }
};

// On failure `out` keeps what it had, so the caller's default stays in force. Parse can ignore the
// result because the fault is already recorded.
bool ReadInterpolation(const json& j, const std::string& path, Faults& faults, Interpolation& out) {
    if (j.is_string())
        for (int i = 0; i < 3; ++i)
            if (j.get<std::string>() == kInterpolationNames[i]) {
                out = static_cast<Interpolation>(i);
                return true;
            }
    faults.Add(path, "expected \"linear\", \"step\" or \"smooth\", got " + detail::DescribeJson(j));
    return false;
}

// A bad key is reported and skipped, so one pass finds the faults of the whole list. Times and
// values are appended together and stay the same length.
void ReadKeys(const json& keys, const std::string& path, Faults& faults, ClipChannel& ch) {
    if (!keys.is_array() || keys.empty()) {
        faults.Add(path, "expected a list of keys [[time, [x, y, z]], ...]");
        return;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = path + "/" + std::to_string(i);
        const json& k = keys[i];
        glm::vec3 v;
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
            faults.Add(at, "a key is [time, [x, y, z]], got " + detail::DescribeJson(k));
            continue;
        }
        std::string err = detail::ReadFloats(k[1], &v.x, 3, "[x, y, z]");
        if (!err.empty()) {
            faults.Add(at + "/1", err);
            continue;
        }
        float t = k[0].get<float>();
        // Strictly rising times keep the interval in Between above zero and let it use a binary
        // search. The comparison is with the last accepted key: of 0, 0.5, 0.4, 0.6 only 0.4 is
        // refused.
        if (t < 0 || (!ch.times.empty() && t <= ch.times.back())) {
            faults.Add(at + "/0", "key times must start at 0 or later and rise");
            continue;
        }
        ch.times.push_back(t);
        ch.values.push_back(v);
    }
}

// Slopes for the smooth curve: Catmull-Rom style (the line through both neighbours), flat at the
// ends of a one-shot clip; on a loop that ends where it starts, the ends see each other.
void ComputeSlopes(ClipChannel& ch, bool loop, float length) {
    size_t n = ch.times.size();
    ch.slopes.assign(n, glm::vec3(0));
    if (n < 2) return;
    // Slopes are in value units per second. Keys at 0, 1 and 3 s with values 0, 2 and 6 give the
    // middle one (6 - 0) / 3 = 2.
    for (size_t i = 1; i + 1 < n; ++i)
        ch.slopes[i] = (ch.values[i + 1] - ch.values[i - 1]) / (ch.times[i + 1] - ch.times[i - 1]);
    // The last key must repeat the first and lie exactly at the clip's end. Values are compared as
    // written, so a spin from 0 to 360 degrees does not count as closed and keeps flat ends.
    bool wraps = loop && n >= 3 && ch.times.front() == 0 && ch.times.back() == length &&
                 glm::all(glm::lessThan(glm::abs(ch.values.front() - ch.values.back()), glm::vec3(1e-4f)));
    if (wraps) {
        // As the last key repeats the first, the neighbour before the seam is key n - 2. Times 0,
        // 0.25, 0.75, 1 with values 0, 10, -10, 0 give a span of 0.5 and a slope of 20 / 0.5 = 40
        // at both ends.
        float span = (ch.times[1] - ch.times[0]) + (ch.times[n - 1] - ch.times[n - 2]);
        glm::vec3 s = (ch.values[1] - ch.values[n - 2]) / span;
        ch.slopes.front() = s;
        ch.slopes.back() = s;
    }
}

// Integers are tested before numbers in general, since is_number also accepts them: 2 becomes an
// int, 2.0 a float. Null, lists and objects are refused and leave `out` alone.
bool ReadEventArg(const json& j, MethodArg& out) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

} // namespace

glm::vec3 ClipChannel::Sample(float t, uint32_t& key) const {
    if (times.empty()) return glm::vec3(0);
    // These two tests also settle a channel with a single key. What passes them lies strictly
    // between the first and last key, which Between relies on. `key` stays unchanged here.
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // A hit must also hand back the key, because the caller asking now may hold an older one than
    // the caller that filled the memo.
    if (memo_.valid && SameBits(t, memo_.time)) {
        key = memo_.key;
        return memo_.value;
    }
    glm::vec3 v = Between(t, key);
    memo_.time = t;
    memo_.key = key;
    memo_.value = v;
    memo_.valid = true;
    return v;
}

// Has its own valid flag because the angles come from the caller and need not be the value Sample
// last returned.
glm::quat ClipChannel::Turn(const glm::vec3& degrees) const {
    if (!memo_.turnValid || !SameBits(degrees, memo_.degrees)) {
        memo_.degrees = degrees;
        memo_.turn = EulerToQuat(degrees);
        memo_.turnValid = true;
    }
    return memo_.turn;
}

// `key` is only a hint and is checked before use, so a stale one costs a search but cannot give a
// wrong value.
glm::vec3 ClipChannel::Between(float t, uint32_t& key) const {
    // The key i with times[i] <= t < times[i + 1]: the last one, the next one, or a search.
    size_t i = key;
    if (!(i + 1 < times.size() && times[i] <= t && t < times[i + 1])) {
        // With times 0, 0.5, 1, 1.5 and key 0, t = 0.7 takes the next interval. t = 1.2 needs the
        // search: the first later time is at index 3, so the key is 2. A loop jumping back to its
        // start searches too.
        if (i + 2 < times.size() && times[i + 1] <= t && t < times[i + 2])
            ++i;
        else
            i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
        key = static_cast<uint32_t>(i);
    }
    float t0 = times[i], t1 = times[i + 1], h = t1 - t0;
    float u = (t - t0) / h;
    switch (interpolation) {
    case Interpolation::Step:
        return values[i];
    case Interpolation::Linear:
        return values[i] + (values[i + 1] - values[i]) * u;
    case Interpolation::Smooth: {
        // Cubic Hermite between the two keys with their slopes.
        float u2 = u * u, u3 = u2 * u;
        // Slopes are per second while u runs from 0 to 1, hence the factor h on them. Between
        // values 0 and 10 with flat slopes, u = 0.25 gives h01 = 0.15625 and so 1.5625, where a
        // straight line would give 2.5.
        float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        return h00 * values[i] + h10 * h * slopes[i] + h01 * values[i + 1] + h11 * h * slopes[i + 1];
    }
    }
    return values[i];
}

float AnimationClip::ClipTime(double runningTime, bool loop) const {
    // Without this a loop of no length would take fmod by zero and return NaN.
    if (length_ <= 0) return 0;
    // With a length of 1.2, a running time of 3.0 gives 0.6. Exactly 1.2 gives 0 here, but 1.2 for
    // a one-shot clip.
    if (loop) return static_cast<float>(std::fmod(std::max(0.0, runningTime), static_cast<double>(length_)));
    return static_cast<float>(std::clamp(runningTime, 0.0, static_cast<double>(length_)));
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& name, const json& doc,
                                                    const std::string& file, std::vector<DataError>& errors) {
    Faults faults{file, errors, errors.size()};
    if (!doc.is_object()) {
        faults.Add("", "a clip is an object with \"channels\" and \"events\"");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = name;
    Interpolation defaultInterp = Interpolation::Smooth;
    bool hasLength = false;
    // This pass finishes before any channel is read, so the clip's interpolation applies to all
    // channels wherever it stands in the file.
    for (auto& [key, value] : doc.items()) {
        std::string path = "/" + key;
        // Keys starting with an underscore are ignored, here and in channel entries.
        if (key.rfind('_', 0) == 0 || key == "channels" || key == "events") continue;
        if (key == "length") {
            if (!value.is_number() || value.get<float>() < 0)
                faults.Add(path, "expected a length in seconds");
            else {
                clip->length_ = value.get<float>();
                hasLength = true;
            }
        } else if (key == "loop" || key == "humanoid") {
            if (!value.is_boolean())
                faults.Add(path, "expected true or false");
            else
                (key == "loop" ? clip->loop_ : clip->humanoid_) = value.get<bool>();
        } else if (key == "interpolation") {
            ReadInterpolation(value, path, faults, defaultInterp);
        } else {
            faults.Add(path, "unknown key \"" + key + "\"");
        }
    }

    // A missing list counts as empty, so an empty object parses to a clip of length 0.
    const json& channels = doc.contains("channels") ? doc["channels"] : json::array();
    if (!channels.is_array()) faults.Add("/channels", "expected a list of node channels");
    float lastKey = 0;
    for (size_t i = 0; channels.is_array() && i < channels.size(); ++i) {
        std::string path = "/channels/" + std::to_string(i);
        const json& entry = channels[i];
        if (!entry.is_object() || !entry.contains("node") || !entry["node"].is_string()) {
            faults.Add(path, "a channel needs a \"node\" name");
            continue;
        }
        // Remembered so that the complaint about missing keys below is not added on top of a more
        // exact fault from the same entry.
        size_t entryStart = errors.size();
        Interpolation interp = defaultInterp;
        if (entry.contains("interpolation"))
            ReadInterpolation(entry["interpolation"], path + "/interpolation", faults, interp);
        bool any = false;
        for (auto& [key, value] : entry.items()) {
            if (key == "node" || key == "interpolation" || key.rfind('_', 0) == 0) continue;
            int prop = -1;
            for (int p = 0; p < 3; ++p)
                if (key == kPropertyNames[p]) prop = p;
            if (prop < 0) {
                faults.Add(path + "/" + key, "unknown key \"" + key + "\" (position, rotation or scale)");
                continue;
            }
            // Each property becomes a channel of its own: an entry with position and rotation
            // yields two with the same node name.
            ClipChannel ch;
            ch.node = entry["node"].get<std::string>();
            ch.property = static_cast<ClipProperty>(prop);
            ch.interpolation = interp;
            ReadKeys(value, path + "/" + key, faults, ch);
            // No key was accepted and the reason is already recorded; back() below needs at least
            // one.
            if (ch.times.empty()) continue;
            lastKey = std::max(lastKey, ch.times.back());
            clip->channels_.push_back(std::move(ch));
            any = true;
        }
        if (!any && errors.size() == entryStart)
            faults.Add(path, "a channel needs \"position\", \"rotation\" or \"scale\" keys");
    }
    // The flag tells a written length of 0 from none at all. A written 0 with a key at 0.5 is a
    // fault, while no length takes the last key of all channels.
    if (!hasLength)
        clip->length_ = lastKey;
    else if (clip->length_ < lastKey)
        faults.Add("/length", "shorter than the last key");
    // Waits until here because the test for a closed loop compares each channel's last key with
    // the final length.
    for (ClipChannel& ch : clip->channels_)
        ComputeSlopes(ch, clip->loop_, clip->length_);

    const json& events = doc.contains("events") ? doc["events"] : json::array();
    if (!events.is_array()) faults.Add("/events", "expected a list of events");
    for (size_t i = 0; events.is_array() && i < events.size(); ++i) {
        std::string path = "/events/" + std::to_string(i);
        const json& e = events[i];
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("method") ||
            !e["method"].is_string()) {
            faults.Add(path, "an event needs a \"time\" and a \"method\" name");
            continue;
        }
        ClipEvent ev;
        ev.time = e["time"].get<float>();
        ev.method = e["method"].get<std::string>();
        // Both ends are allowed, so an event may sit exactly on the clip's length.
        if (ev.time < 0 || ev.time > clip->length_) faults.Add(path + "/time", "outside the clip");
        if (e.contains("arg") && e.contains("args")) faults.Add(path, "give \"arg\" or \"args\", not both");
        // The slot is added before it is read. A refused argument leaves it at its default, but
        // the fault then discards the whole clip.
        if (e.contains("arg") && !ReadEventArg(e["arg"], ev.args.emplace_back()))
            faults.Add(path + "/arg", "expected a number, bool or string argument");
        if (e.contains("args")) {
            if (!e["args"].is_array()) faults.Add(path + "/args", "expected a list of arguments");
            for (size_t a = 0; e["args"].is_array() && a < e["args"].size(); ++a)
                if (!ReadEventArg(e["args"][a], ev.args.emplace_back()))
                    faults.Add(path + "/args/" + std::to_string(a),
                               "expected a number, bool or string argument");
        }
        // Events make no exception for a leading underscore: such a key is a fault here.
        for (auto& [key, value] : e.items())
            if (key != "time" && key != "method" && key != "arg" && key != "args")
                faults.Add(path + "/" + key, "unknown key \"" + key + "\"");
        clip->events_.push_back(std::move(ev));
    }
    // ForEachEventBetween walks the list in order and relies on this sort. Being stable, it keeps
    // events of equal time in file order.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // One fault anywhere refuses the whole clip, so a clip with skipped keys or channels does not
    // get out.
    if (faults.any()) return nullptr;
    return clip;
}

} // namespace br

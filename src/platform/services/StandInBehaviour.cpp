/*
 * Turns a JSON block into changes to a StandInBehaviour, checking each key as it goes. Merge walks
 * the sections, and each nested object gets its own Reader that shares one error text with the
 * others. The first fault fills that text, and later reads then do nothing, so values read before
 * the fault stay changed. Keys that are absent keep their current value, which lets blocks be laid
 * over one another.
 */
#include "platform/services/StandInBehaviour.h"

#include <algorithm>
#include <functional>
#include <set>

namespace br {

using nlohmann::json;

namespace {

// Reads one JSON object into fields, naming the first faulty key by its path.
class Reader {
public:
    // The block and the error text are held by reference, so both must outlive the Reader, whose
    // destructor still uses them.
    Reader(const json& block, std::string path, std::string& error)
        : block_(block), path_(std::move(path)), error_(error) {
        if (!block.is_object()) Fail("", "expected an object");
    }
    // The unknown-key check runs when the reader goes, once every known key has been named.
    ~Reader() {
        if (!error_.empty() || !block_.is_object()) return;
        // Keys that start with an underscore are let through, so a block can carry notes such as
        // "_note".
        for (auto& [k, v] : block_.items())
            if (!known_.count(k) && k[0] != '_') {
                Fail(k, "unknown key");
                return;
            }
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void Bool(const char* key, bool& out) {
        Read(
            key, [&](const json& v) { return v.is_boolean() ? (out = v, true) : false; }, "true or false");
    }
    // Whole numbers pass as well as fractions. With the default minimum, 0 is accepted and -0.5 is
    // refused.
    void Number(const char* key, double& out, double min = 0) {
        Read(
            key,
            [&](const json& v) { return v.is_number() && v.get<double>() >= min ? (out = v, true) : false; },
            "a number from 0");
    }
    // The JSON type decides, not the value: 2 is accepted, 2.0 is refused.
    void Integer(const char* key, long long& out) {
        Read(
            key, [&](const json& v) { return v.is_number_integer() ? (out = v, true) : false; },
            "a whole number");
    }
    void Integer(const char* key, int& out) {
        // Starting from the current value means an absent or wrong key writes back what was there.
        long long v = out;
        Integer(key, v);
        out = static_cast<int>(v);
    }
    // With no `allowed` list any text passes, even an empty one; otherwise it must match a name
    // exactly, case included.
    void Text(const char* key, std::string& out, std::initializer_list<const char*> allowed = {}) {
        Read(
            key,
            [&](const json& v) {
                if (!v.is_string()) return false;
                std::string s = v;
                if (allowed.size() && std::find_if(allowed.begin(), allowed.end(),
                                                   [&](const char* a) { return s == a; }) == allowed.end())
                    return false;
                out = s;
                return true;
            },
            allowed.size() ? "one of its names" : "a text");
    }
    // A nested object, read by `f` with its own Reader.
    void Object(const char* key, const std::function<void(Reader&)>& f) {
        known_.insert(key);
        if (!error_.empty() || !block_.contains(key)) return;
        // The inner Reader goes at the end of this call, so unknown keys of the nested object are
        // reported before the outer block reads its next key. If the value is not an object, its
        // constructor sets the error and `f` is skipped.
        Reader inner(block_[key], Path(key), error_);
        if (error_.empty()) f(inner);
    }
    // A value read by `f`, which returns false for a wrong value.
    void Read(const char* key, const std::function<bool(const json&)>& f, const char* expected) {
        // The key is noted even when it is absent or an error is already set. The presence check
        // must come before the lookup, because indexing a const JSON object with a missing key is
        // undefined.
        known_.insert(key);
        if (!error_.empty() || !block_.contains(key)) return;
        if (!f(block_[key])) Fail(key, std::string("expected ") + expected);
    }
    void Fail(const std::string& key, const std::string& what) {
        // Only the first fault is kept. An unknown "fil" under "banner" in "direct" gives
        // "direct.banner.fil: unknown key".
        if (error_.empty()) error_ = (key.empty() ? path_ : Path(key)) + ": " + what;
    }

private:
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const json& block_;
    std::string path_;
    std::string& error_;
    std::set<std::string> known_;
};

// "complete" is named only for rewarded kinds, so giving it for a banner ends as an unknown key.
void ReadKind(Reader& r, const char* key, StandInBehaviour::Kind& k, bool rewarded) {
    r.Object(key, [&](Reader& kr) {
        kr.Bool("fill", k.fill);
        if (rewarded) kr.Bool("complete", k.complete);
    });
}

// Takes the shared base of Mediation and Direct. It uses the section's own Reader, so these keys
// sit beside the section's other keys, not in a nested object.
void ReadNetwork(Reader& r, StandInBehaviour::Network& n) {
    r.Number("latency", n.latency);
    r.Number("watchSeconds", n.watchSeconds);
}

} // namespace

// Built with the defaults on first use. Callers get the object itself, so a change shows in the
// next read.
StandInBehaviour& StandInBehaviour::Current() {
    static StandInBehaviour behaviour;
    return behaviour;
}

void StandInBehaviour::Merge(StandInBehaviour& b, const json& block, std::string& error) {
    // The empty path makes top-level keys appear by their bare name, as in "clock: expected one of
    // its names". A non-empty `error` passed in stops all reading.
    Reader r(block, "", error);
    r.Text("clock", b.clock, {"game", "real"});
    r.Bool("autoClose", b.autoClose);
    r.Object("remote", [&](Reader& s) {
        s.Bool("available", b.remote.available);
        s.Text("fetch", b.remote.fetch, {"success", "failure", "throttled", "pending", "cancelled"});
        s.Read(
            "values",
            [&](const json& v) {
                if (!v.is_object()) return false;
                // The map is built aside and swapped in only when every value is a text. It
                // replaces the old one whole: {"b": "2"} over {"a": "1"} leaves just "b".
                std::map<std::string, std::string> values;
                for (auto& [k, text] : v.items()) {
                    if (!text.is_string()) return false;
                    values[k] = text.get<std::string>();
                }
                b.remote.values = std::move(values);
                return true;
            },
            "an object of texts");
        s.Text("source", b.remote.source, {"memory", "http"});
        s.Number("latency", b.remote.latency);
        s.Number("timeoutSeconds", b.remote.timeoutSeconds);
    });
    r.Object("mediation", [&](Reader& s) {
        ReadKind(s, "interstitial", b.mediation.interstitial, false);
        ReadKind(s, "rewarded", b.mediation.rewarded, true);
        ReadKind(s, "appOpen", b.mediation.appOpen, false);
        ReadKind(s, "banner", b.mediation.banner, false);
        ReadNetwork(s, b.mediation);
        s.Number("revenue", b.mediation.revenue);
        s.Text("network", b.mediation.network);
    });
    r.Object("direct", [&](Reader& s) {
        ReadKind(s, "interstitial", b.direct.interstitial, false);
        ReadKind(s, "rewarded", b.direct.rewarded, true);
        ReadKind(s, "rewardedInterstitial", b.direct.rewardedInterstitial, true);
        ReadKind(s, "banner", b.direct.banner, false);
        ReadKind(s, "mrec", b.direct.mrec, false);
        ReadNetwork(s, b.direct);
        s.Integer("valueMicros", b.direct.valueMicros);
        s.Text("currency", b.direct.currency);
    });
    r.Object("consent", [&](Reader& s) {
        s.Text("status", b.consent.status, {"unknown", "notRequired", "required", "obtained"});
        s.Bool("updateError", b.consent.updateError);
        s.Bool("formError", b.consent.formError);
        s.Read(
            "purposes",
            [&](const json& v) {
                // Any length passes, the empty text included; "0102" is refused for its 2.
                if (!v.is_string() || v.get<std::string>().find_first_not_of("01") != std::string::npos)
                    return false;
                b.consent.purposes = v;
                return true;
            },
            "a text of 0s and 1s");
        s.Integer("gdprApplies", b.consent.gdprApplies);
        s.Bool("canRequestAds", b.consent.canRequestAds);
        s.Number("latency", b.consent.latency);
        s.Bool("rememberAnswer", b.consent.rememberAnswer);
    });
    r.Object("network", [&](Reader& s) {
        s.Read(
            "online",
            [&](const json& v) {
                // A boolean fixes the state, while "device" empties the optional, which stands for
                // the real connection.
                if (v.is_boolean())
                    b.network.online = v.get<bool>();
                else if (v == "device")
                    b.network.online.reset();
                else
                    return false;
                return true;
            },
            "true, false or \"device\"");
    });
    r.Object("review", [&](Reader& s) {
        s.Bool("requestError", b.review.requestError);
        s.Number("latency", b.review.latency);
    });
    r.Object("intent", [&](Reader& s) {
        s.Bool("launch", b.intent.launch);
        s.Read(
            "programs",
            [&](const json& v) {
                if (!v.is_object()) return false;
                // Collected aside like the remote values, so one bad command leaves the earlier
                // programs in place.
                decltype(b.intent.programs) programs;
                for (auto& [action, list] : v.items()) {
                    if (!list.is_array()) return false;
                    for (auto& command : list) {
                        // A command needs at least its program name, so an empty one is refused.
                        if (!command.is_array() || command.empty()) return false;
                        std::vector<std::string> argv;
                        for (auto& a : command) {
                            if (!a.is_string()) return false;
                            argv.push_back(a);
                        }
                        // Commands keep their order in the list, which is the order of trying. An
                        // action with an empty list gets no entry, since only this line creates
                        // one.
                        programs[action].push_back(std::move(argv));
                    }
                }
                b.intent.programs = std::move(programs);
                return true;
            },
            "an object of command lists");
    });
}

} // namespace br

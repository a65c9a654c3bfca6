/*
 * Builds the tuning from its built-in defaults and overlays what the JSON file supplies. Load
 * hands one Reader the parsed document and then the result's own fields, so a key that is absent
 * or malformed leaves its field as it was. Faults gather in one string and come out as a single
 * message, so one bad key does not hide the next.
 */
#include "player/PersonTuning.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace br {

namespace {
class Reader {
public:
    Reader(const nlohmann::json& doc, std::string& error) : doc_(doc), error_(error) {}
    template <class T> void Number(const char* key, T& out) {
        if (!doc_.contains(key)) return;
        if (!doc_[key].is_number()) return Fault(key, "a number");
        out = doc_[key].get<T>();
    }
    template <class T> void Range(const char* key, T& lo, T& hi) {
        if (!doc_.contains(key)) return;
        const nlohmann::json& v = doc_[key];
        // Both ends are checked before either is written, so a bad pair cannot leave half a range.
        // Equal ends pass; [1.2, 0.35] is refused.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            v[0].get<T>() > v[1].get<T>())
            return Fault(key, "[low, high]");
        lo = v[0].get<T>();
        hi = v[1].get<T>();
    }

private:
    void Fault(const char* key, const char* want) {
        if (!error_.empty()) error_ += "; ";
        error_ += std::string("\"") + key + "\" must be " + want;
    }
    const nlohmann::json& doc_;
    std::string& error_;
};
} // namespace

PersonTuning PersonTuning::Load(const std::string& assetsDir, std::string& error) {
    PersonTuning t;
    const std::string path = assetsDir + "/autoplayer/person.json";
    std::ifstream in(path);
    if (!in) return t;
    // With exceptions off, broken JSON comes back as a discarded value, which fails the is_object
    // test below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        error = path + ": not a JSON object";
        return t;
    }
    std::string faults;
    Reader r(doc, faults);
    r.Range("spacing", t.spacingMin, t.spacingMax);
    r.Number("burstChance", t.burstChance);
    r.Range("burstTaps", t.burstTapsMin, t.burstTapsMax);
    r.Range("burstSpacing", t.burstSpacingMin, t.burstSpacingMax);
    r.Range("reaction", t.reactionMin, t.reactionMax);
    r.Number("glance", t.glance);
    r.Number("headShare", t.headShare);
    r.Number("aimError", t.aimError);
    r.Number("bulletAimError", t.bulletAimError);
    r.Number("reach", t.reach);
    r.Number("barrelGroup", t.barrelGroup);
    r.Number("barrelBeside", t.barrelBeside);
    r.Number("lockReach", t.lockReach);
    if (!faults.empty()) error = path + ": " + faults;
    return t;
}

} // namespace br

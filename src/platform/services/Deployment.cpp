#include "platform/services/Deployment.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/World.h"

namespace br {
namespace {

using nlohmann::json;

struct Secret {
    std::string value, label;
};

std::vector<Secret>& Secrets() {
    static std::vector<Secret> secrets;
    return secrets;
}

// Values shorter than this are replaced only where they stand as a word of their own: inside
// longer words they would mangle ordinary text ("ab" in "about").
constexpr size_t kShortest = 6;

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether the match at [at, at + n) may be replaced.
bool Replaceable(const std::string& text, size_t at, size_t n) {
    if (n >= kShortest) return true;
    bool before = at == 0 || !IsWordChar(text[at - 1]);
    bool after = at + n >= text.size() || !IsWordChar(text[at + n]);
    return before && after;
}

void Collect(const json& j, const std::string& path) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items())
            if (k[0] != '_') Collect(v, path.empty() ? k : path + "." + k);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            Collect(j[i], path + "." + std::to_string(i));
    } else if (j.is_string() && !j.get_ref<const std::string&>().empty()) {
        const std::string& v = j.get_ref<const std::string&>();
        // A value two settings share keeps the first name (the medium rectangle is the banner's unit).
        if (std::none_of(Secrets().begin(), Secrets().end(), [&](const Secret& s) { return s.value == v; }))
            Secrets().push_back({v, "<" + path + ">"});
    }
}

} // namespace

std::string Deployment::Value(World& world, std::string_view path) {
    const json* at = &world.settings();
    std::string p = "deployment." + std::string(path);
    size_t start = 0;
    while (start <= p.size()) {
        size_t dot = p.find('.', start);
        std::string key = p.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at->is_object() || !at->contains(key)) return {};
        at = &(*at)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at->is_string() ? at->get<std::string>() : std::string();
}

void Deployment::Learn(const json& settings) {
    Secrets().clear();
    if (settings.is_object() && settings.contains("deployment")) Collect(settings["deployment"], "");
    // Longer values first, so a value that contains another is replaced whole.
    std::stable_sort(Secrets().begin(), Secrets().end(),
                     [](const Secret& a, const Secret& b) { return a.value.size() > b.value.size(); });
}

std::string Deployment::Redact(std::string text) {
    for (const Secret& s : Secrets())
        for (size_t at = text.find(s.value); at != std::string::npos;) {
            if (!Replaceable(text, at, s.value.size())) {
                at = text.find(s.value, at + 1);
                continue;
            }
            text.replace(at, s.value.size(), s.label);
            at = text.find(s.value, at + s.label.size());
        }
    return text;
}

json Deployment::Redact(json value) {
    if (value.is_string()) return Redact(value.get<std::string>());
    if (value.is_object() || value.is_array())
        for (auto& v : value)
            v = Redact(std::move(v));
    return value;
}

void Deployment::Record(const std::string& sink, const std::string& name, json params) {
    ServiceEventLog::Record(sink, Redact(name), Redact(std::move(params)));
}

} // namespace br

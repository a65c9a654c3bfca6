#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace br {

class World;

// The deployment settings (advert unit identifiers, the mediation key, the consent test device,
// the privacy-policy and remote-configuration addresses): the "deployment" block of the settings.
// None of them may reach a log: every record the stand-ins write passes through Redact, which
// puts the setting's name in place of its value.
class Deployment {
public:
    Deployment() = delete;

    // The text at a dotted path of the world's "deployment" block ("mediation.interstitial");
    // empty when absent.
    static std::string Value(World& world, std::string_view path);
    // Remembers every text of the settings' "deployment" block for Redact (main thread).
    static void Learn(const nlohmann::json& settings);
    // The text with every deployment value in it replaced by its name in angle brackets
    // ("INTER_<mediation.interstitial>").
    static std::string Redact(std::string text);
    // The same for every text inside a JSON value.
    static nlohmann::json Redact(nlohmann::json value);
    // Records a call into an outside service (ServiceEventLog), redacted. Main thread.
    static void Record(const std::string& sink, const std::string& name,
                       nlohmann::json params = nlohmann::json::object());
};

} // namespace br

#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Signal.h"

namespace br {

// Everything the game hands to an outside service (analytics, adverts, consent, browser,
// haptics, ...), as one stream of records. Stand-ins append them to their JSON-lines log; the
// scenario runner reports them as `events`. Main thread only.
struct ServiceEvent {
    std::string sink; // "cloud", "design", "mediation", "haptic", ...
    std::string name;
    nlohmann::json params = nlohmann::json::object();
};

class ServiceEventLog {
public:
    static void Record(const std::string& sink, const std::string& name,
                       nlohmann::json params = nlohmann::json::object());
    // Listeners see every record in order; process-wide like the services themselves.
    static Signal<const ServiceEvent&>& Recorded();
};

} // namespace br

/*
 * Wraps each record into an event and passes it straight to one shared signal, keeping no copy
 * itself.
 */
#include "platform/engine/ServiceEventLog.h"

namespace br {

Signal<const ServiceEvent&>& ServiceEventLog::Recorded() {
    static Signal<const ServiceEvent&> signal;
    return signal;
}

void ServiceEventLog::Record(const std::string& sink, const std::string& name, nlohmann::json params) {
    ServiceEvent e{sink, name, std::move(params)};
    Recorded().Invoke(e);
}

} // namespace br

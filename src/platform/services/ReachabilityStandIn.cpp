// The desktop stand-in of network reachability: the behaviour's answer when it gives one, else
// the machine's own state (an interface up, other than loopback, with an address).
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandIns.h"

namespace br {
namespace {

bool DeviceOnline() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool online = false;
    for (ifaddrs* i = list; i && !online; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING))
            continue;
        online = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return online;
}

class ReachabilityStandIn : public Reachability {
public:
    NetworkReachability internetReachability() override {
        const auto& online = StandInBehaviour::Current().network.online;
        bool up = online ? *online : DeviceOnline();
        return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
};

} // namespace

std::unique_ptr<Reachability> MakeReachabilityStandIn() {
    return std::make_unique<ReachabilityStandIn>();
}

} // namespace br

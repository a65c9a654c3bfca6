#pragma once

namespace br {

// How the device reaches the internet, if at all.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device's internet reachability, asked synchronously on the main thread.
class Reachability {
public:
    virtual ~Reachability() = default;
    // Cheap enough to ask every few seconds.
    virtual NetworkReachability internetReachability() = 0;
};

} // namespace br

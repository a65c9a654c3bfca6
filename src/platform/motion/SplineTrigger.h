#pragma once
#include <string>

#include "platform/engine/EventList.h"

namespace br {

// A point along a path with bindings that a follower calls when it passes the point going
// forwards (the stops, jumps and finish line of a level's ride).
struct SplineTrigger {
    std::string name;
    float distance = 0; // metres from the start of the path, unless `percent` is set
    float percent = -1; // fraction of the path's length when 0 or more
    EventList onCross;

    // Where the trigger lies on a path of that length.
    float DistanceOn(float length) const { return percent >= 0 ? percent * length : distance; }
};

} // namespace br

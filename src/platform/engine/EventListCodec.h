#pragma once
#include <string>

#include "platform/engine/EventList.h"
#include "platform/engine/FieldCodec.h"

namespace br {

// In data: [{"target": "#id", "component": "Type", "method": "Name", "arg": 1}, ...]; a method of
// any other number of parameters takes them as a list: "args": ["Shot", true].
// Listeners added in code are not copied with a template.
// Included by the files that register event fields.
template <> struct FieldCodec<EventList> {
    static constexpr bool kReference = true;
    static const char* Name() { return "event"; }
    static nlohmann::json Get(const EventList& e);
    static std::string Set(EventList& e, const nlohmann::json& j, RefResolver& r);
    static void Copy(EventList& d, const EventList& s, const RefRemap& remap);
};

} // namespace br

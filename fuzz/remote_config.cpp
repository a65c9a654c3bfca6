// The remote-configuration document and its values: any answer body must become values or a
// failed fetch, and any value text must convert or be refused.
#include <cstdint>
#include <string>

#include "platform/services/RemoteConfig.h"
#include "platform/services/StandIns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto values = br::ParseRemoteDocument(body, why);
    // The values as the game reads its switches and numbers; the body itself as one value too.
    br::ConfigValue whole(body);
    (void)whole.BooleanValue();
    (void)whole.DoubleValue();
    if (values)
        for (auto& [key, text] : *values) {
            br::ConfigValue v(text);
            (void)v.BooleanValue();
            (void)v.DoubleValue();
        }
    return 0;
}

/*
 * Formats a double as its shortest exact text with std::to_chars, independent of the locale.
 */
#include "telemetry/DecimalText.h"

#include <charconv>

namespace br {

std::string DecimalText(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

} // namespace br

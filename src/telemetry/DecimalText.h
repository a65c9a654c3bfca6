#pragma once
#include <string>

namespace br {

// A number as event names and debug lines write it: the shortest decimal text that reads back as
// the same double, without a decimal part when it is whole (5 -> "5", 0.0025 -> "0.0025").
std::string DecimalText(double value);

} // namespace br

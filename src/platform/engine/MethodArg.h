#pragma once
#include <string>
#include <variant>
#include <vector>

namespace br {

class GameObject;

// An argument for a method called by name (delayed calls, bindings, clip events, scenarios).
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;
using MethodArgs = std::vector<MethodArg>;

} // namespace br

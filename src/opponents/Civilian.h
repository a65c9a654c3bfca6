#pragma once
#include <span>

namespace br {

// A civilian's kind as its CivilianType marker knows it; the value is GameManager::civiliannum.
enum class Civilian { Male1, Male2, Female1, Female2 };

// Names of the kinds in data, in value order.
std::span<const char* const> EnumNames(Civilian*);

} // namespace br

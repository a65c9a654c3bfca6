#pragma once
#include <span>

namespace br {

// A civilian's kind as its RefugeeController knows it; the value is GameManager::civiliannum.
enum class RufuggeeType { Male1, Male2, Female1, Female2 };

// Names of the kinds in data, in value order.
std::span<const char* const> EnumNames(RufuggeeType*);

} // namespace br

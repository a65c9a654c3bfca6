#pragma once
#include <string>

namespace br {

// Fixed tables by stored level index (not by displayed number), and the level-content cycle.
namespace LevelTables {

// Indices 1, 4, 7, 10, 13, 15 and 18; nothing above 18.
bool IsSnowLevel(int levelIndex);
// The roulette slot preset 2 s after a bonus level starts (2, 5, 8, 11, 14, 17), else -1.
int BonusSlot(int levelIndex);
// Which entry of a per-level list of `count` entries a stored level plays. Below the count it is
// the index itself; beyond the last content the levels cycle through every content but the
// first (the teaching level): 1 + (index - 1) mod (count - 1), or 0 when there is only one.
int ContentIndex(int levelIndex, int count);
// The level number shown to the player (and in event names) for a stored index: index + `ahead`
// + 1, in decimal, computed wide so that the largest stored index does not wrap round.
std::string DisplayedNumber(int levelIndex, int ahead = 0);

} // namespace LevelTables
} // namespace br

/*
 * Pure functions of the level index, with no stored state, so the same index gives the same answer
 * on every load.
 */
#include "core/LevelTables.h"

namespace br::LevelTables {

bool IsSnowLevel(int levelIndex) {
    // A negative index turns into a huge unsigned value and fails the range test, which also keeps
    // the shift within the mask's width.
    auto i = static_cast<unsigned>(levelIndex);
    return i <= 18 && ((0x4a492u >> i) & 1u) != 0;
}

int BonusSlot(int levelIndex) {
    switch (levelIndex) {
    case 2:
        return 2;
    case 5:
        return 1;
    case 8:
        return 0;
    case 11:
        return 2;
    case 14:
        return 1;
    case 17:
        return 0;
    default:
        return -1;
    }
}

int ContentIndex(int levelIndex, int count) {
    if (count <= 0) return -1;
    if (levelIndex >= 0 && levelIndex < count) return levelIndex;
    if (count == 1 || levelIndex < 0) return 0;
    // With 10 entries, index 10 gives 1 + 9 % 9 = 1 and index 12 gives 3.
    return 1 + (levelIndex - 1) % (count - 1);
}

std::string DisplayedNumber(int levelIndex, int ahead) {
    return std::to_string(static_cast<long long>(levelIndex) + ahead + 1);
}

} // namespace br::LevelTables

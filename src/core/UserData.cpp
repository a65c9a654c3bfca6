#include "core/UserData.h"

namespace br {
namespace {

// Read when no variant has been chosen for a part.
constexpr int kNoVariant = -1;

} // namespace

void UserData::SaveIndex(const std::string& key, int index) {
    PlayerPrefs::SetInt(key, index);
    PlayerPrefs::Save();
}

int UserData::GetIndex(const std::string& key) {
    return PlayerPrefs::GetInt(key, kNoVariant);
}

} // namespace br

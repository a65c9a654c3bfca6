#include "core/PrefManager.h"

#include "core/GameManager.h"
#include "platform/store/PlayerPrefs.h"

namespace br {
namespace {

constexpr const char* kLevelKey = "level";
constexpr int kDefaultLevel = 0;
constexpr const char* kCashKey = "cash";
constexpr int kDefaultCash = 50;

// Sums wrap around in 32-bit two's complement, as the stored counters always have, instead of
// being undefined on overflow.
int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

} // namespace

int PrefManager::GetLevel() {
    return PlayerPrefs::GetInt(kLevelKey, kDefaultLevel);
}

void PrefManager::SetLevel(int level) {
    PlayerPrefs::SetInt(kLevelKey, level);
    PlayerPrefs::Save();
}

void PrefManager::IncreaseLevel() {
    SetLevel(WrappingAdd(GetLevel(), 1));
}

int PrefManager::GetCash() {
    return PlayerPrefs::GetInt(kCashKey, kDefaultCash);
}

void PrefManager::SetCash(int amount) {
    PlayerPrefs::SetInt(kCashKey, amount);
    PlayerPrefs::Save();
}

void PrefManager::AddCash(int value) {
    SetCash(WrappingAdd(GetCash(), value));
    GameManager::Instance.Call(&GameManager::UpdateCashBarText);
}

} // namespace br

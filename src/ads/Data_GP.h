#pragma once
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace br {

template <class T> class TypeBuilder;

// Kinds of pending advert reward; only `cash` is ever used.
enum class AdsType {
    cash,
    add10mints,
    switchvehicle,
    store,
    doubleReward,
    unlockLevel,
    completeMode,
    _modeLevel,
    _resetCar,
    skipLevel,
    claimReward,
    revive
};
// The kinds' names, for data and scenarios.
std::span<const char* const> EnumNames(AdsType*);

// The secondary cash counter both advert managers bump after every granted reward (stored "Cash",
// not the wallet "cash"), with a cash-changed notification. Class-level values only; the object
// persists across scene loads.
class Data_GP : public Component {
public:
    // Raised after AddCash; nothing subscribes in the game.
    static inline Signal<> _updateCashText;
    // What RewardedAdWatched pays: 0, and nothing changes it.
    static inline int newCash = 0;
    // The kind of the pending reward: `cash`, and nothing changes it.
    static inline AdsType _adstype = AdsType::cash;

    static void Register(TypeBuilder<Data_GP>& t);
    void Awake() override;

    // After every granted reward: AddCash(newCash) for a `cash` reward.
    static void RewardedAdWatched();
    // Stored "Cash" (0 when absent) + amount, then the notification.
    static void AddCash(int amount);
};

} // namespace br

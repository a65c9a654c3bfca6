#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// The main menu's free-cash offer: a rewarded advert that pays 100 cash.
class AdsCalling : public Component {
public:
    // Shown while the reward is paid.
    Ref<GameObject> addCashPrefeb;
    // Not used: the placement is always "AddFreeCashMainMenu".
    std::string placement;

    static void Register(TypeBuilder<AdsCalling>& t);

    // The free-cash button: a toast when no rewarded advert is loaded, else the advert.
    void CallRewardedAd();
    // 1.5 s after the reward: +100 cash and the effect away.
    void FreeCash();
};

} // namespace br

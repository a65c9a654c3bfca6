#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Answers whether a rewarded advert has loaded in this process. The first instance keeps the
// slot; it persists across scene loads.
class RewardedAdsController : public Component {
public:
    // The first controller created.
    static inline Ref<RewardedAdsController> Instance;

    static void Register(TypeBuilder<RewardedAdsController>& t);
    void Awake() override;

    // True once any rewarded advert has loaded (not cleared when it is shown).
    bool isRewardedAvailable();
};

} // namespace br

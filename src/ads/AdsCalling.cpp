/*
 * Runs the free-cash offer in two steps. CallRewardedAd shows the advert, and its callback
 * schedules FreeCash by name for 1.5 seconds later. FreeCash then adds 100 cash and hides the
 * effect object.
 */
#include "ads/AdsCalling.h"

#include "ads/MaxAdsManager.h"
#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/ToastManager.h"

namespace br {

void AdsCalling::Register(TypeBuilder<AdsCalling>& t) {
    t.Field("addCashPrefeb", &AdsCalling::addCashPrefeb);
    t.Field("placement", &AdsCalling::placement);
    t.Method("CallRewardedAd", &AdsCalling::CallRewardedAd);
    t.Method("FreeCash", &AdsCalling::FreeCash);
}

void AdsCalling::CallRewardedAd() {
    MaxAdsManager* ads = MaxAdsManager::Insatance.Get();
    if (!ads || !ads->IsRewardedlReady()) {
        ToastManager::instance.Call(&ToastManager::ShowToast, std::string("Ad not Available"));
        return;
    }
    // The callback may run after this component is gone, so it captures a Ref and works through
    // With, not a raw this pointer.
    Ref<AdsCalling> self(this);
    ads->ShowRewardedAd(
        [self](bool status) {
            self.With([status](AdsCalling& a) {
                if (status) a.addCashPrefeb.With([](GameObject& o) { o.SetActive(true); });
                a.Invoke("FreeCash", 1.5f);
            });
        },
        "AddFreeCashMainMenu");
}

void AdsCalling::FreeCash() {
    PrefManager::AddCash(100);
    addCashPrefeb.With([](GameObject& o) { o.SetActive(false); });
}

} // namespace br

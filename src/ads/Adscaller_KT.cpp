/*
 * Makes one interstitial request per enabling, passing on the placement text. A std::exception
 * from the request is caught and logged, so the hit effect step after it still runs.
 */
#include "ads/Adscaller_KT.h"

#include <exception>

#include "ads/MaxAdsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void Adscaller_KT::Register(TypeBuilder<Adscaller_KT>& t) {
    t.Field("hitEffect", &Adscaller_KT::hitEffect);
    t.Field("isFailedPanel", &Adscaller_KT::isFailedPanel);
    t.Field("placement", &Adscaller_KT::placement);
}

void Adscaller_KT::OnEnable() {
    Log::Info("Ads_Caller_" + gameObject().name() + "_placment_" + placement);
    // Whatever goes wrong with the request, the panel still sets itself up.
    try {
        // A null manager is only logged here; nothing is thrown, and the Call below is still made.
        if (!MaxAdsManager::Insatance) Log::Error("Exception: no MaxAdsManager to ask for an interstitial");
        MaxAdsManager::Insatance.Call(&MaxAdsManager::ShowInterstitial, placement);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception: ") + e.what());
    }
    if (isFailedPanel) hitEffect.With([](GameObject& o) { o.SetActive(false); });
}

} // namespace br

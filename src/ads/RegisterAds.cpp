/*
 * Adds the advert and consent components to the one shared type registry. Each of the eight is
 * entered under a text equal to its class name, so the registry knows these types once this single
 * call has run.
 */
#include "ads/RegisterAds.h"

#include "ads/AdsCalling.h"
#include "ads/AdsIds_KT.h"
#include "ads/Adscaller_KT.h"
#include "ads/Data_GP.h"
#include "ads/GoogleAdMobController.h"
#include "ads/MaxAdsManager.h"
#include "ads/RewardedAdsController.h"
#include "ads/UmpManager.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterAdsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<MaxAdsManager>("MaxAdsManager");
    r.Add<GoogleAdMobController>("GoogleAdMobController");
    r.Add<Adscaller_KT>("Adscaller_KT");
    r.Add<AdsCalling>("AdsCalling");
    r.Add<RewardedAdsController>("RewardedAdsController");
    r.Add<AdsIds_KT>("AdsIds_KT");
    r.Add<Data_GP>("Data_GP");
    r.Add<UmpManager>("UmpManager");
}

} // namespace br

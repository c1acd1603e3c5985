/*
 * Empties the shared event slots, so that later adapter events reach nobody until the slots are
 * assigned again.
 */
#include "sdk/ads/AdsServices.h"

namespace TSDK {

void AdsServices::Clear() {
    OnInterstitialAdOpenEvent = nullptr;
    OnInterstitialAdCloseEvent = nullptr;
    OnInterstitialAdReadyEvent = nullptr;
    OnRewardedAdOpenEvent = nullptr;
    OnRewardedAdCloseEvent = nullptr;
    OnRewardedAdReadyEvent = nullptr;
    OnRewardedAdLoadFailedEvent = nullptr;
    OnRewardedAdRewardedEvent = nullptr;
}

}  // namespace TSDK

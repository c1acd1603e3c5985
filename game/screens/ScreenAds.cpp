/*
 * Forwards ad requests to the calls held by the current ScreenAds, and falls back to the failure
 * callback when a call is unset.
 */
#include "game/screens/ScreenAds.h"

namespace {
// Serves until SetCurrent is called and again after SetCurrent(nullptr), so Current() has an
// object to return.
ScreenAds none;
ScreenAds* current = &none;
}  // namespace

void ScreenAds::Interstitial(Callback onReward, Callback onFail, int level, const std::string& where) const {
    if (ShowInterstitialAd)
        ShowInterstitialAd(std::move(onReward), std::move(onFail), level, where);
    else if (onFail)
        onFail();
}

void ScreenAds::Rewarded(Callback onReward, Callback onFail, int level, const std::string& where) const {
    if (ShowRewardedAd)
        ShowRewardedAd(std::move(onReward), std::move(onFail), level, where);
    else if (onFail)
        onFail();
}

ScreenAds& ScreenAds::Current() { return *current; }
// Keeps the bare pointer, so the caller's object must live until another is set.
void ScreenAds::SetCurrent(ScreenAds* ads) { current = ads ? ads : &none; }

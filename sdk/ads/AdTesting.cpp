/*
 * Passes button presses on to the shared ads manager and shows the progress of each request as a
 * label text. Every press writes its first text before calling the manager, because a request that
 * cannot be shown fails inside the call and its text must come last. Later results arrive through
 * callbacks that hold a handle to this component.
 */
#include "sdk/ads/AdTesting.h"

#include "platform/Handle.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/AdsServices.h"

namespace TSDK {

void AdTesting::SetLabel(const std::string& text) {
    _label = text;
    if (OnLabelChanged) OnLabelChanged(_label);
}

void AdTesting::ShowBanner() {
    SetLabel("Show Banner");
    Ads::AdsManager::Instance(GetScene()).ShowBanner();
}

void AdTesting::HideBanner() {
    SetLabel("Hide Banner");
    Ads::AdsManager::Instance(GetScene()).HideBanner();
}

void AdTesting::ShowInter() {
    SetLabel("Begin Inter");
    // The manager keeps these callbacks after the call returns, so they may run when this screen
    // is already gone.
    engine::Handle<AdTesting> self(this);
    Ads::AdsManager::Instance(GetScene())
        .ShowInterstitialAd(
            [self] {
                if (self) self->SetLabel("Success Inter");
            },
            [self] {
                if (self) self->SetLabel("Failed Inter");
            },
            1, LevelDifficulty::Normal, AdsServices::AdWhereHome);
}

void AdTesting::ShowReward() {
    SetLabel("Begin Reward");
    engine::Handle<AdTesting> self(this);
    // With no rewarded ad ready the manager tries an interstitial with the same callbacks, so
    // "Success Reward" can also follow a watched interstitial.
    Ads::AdsManager::Instance(GetScene())
        .ShowRewardedAd(
            [self] {
                if (self) self->SetLabel("Success Reward");
            },
            [self] {
                if (self) self->SetLabel("Failed Reward");
            },
            10, LevelDifficulty::Hard, AdsServices::AdWhereHome);
}

}  // namespace TSDK

#pragma once
// The stand-by adapter for builds without an ad network: every operation
// writes one log line ("[Dummy] ...") and does nothing else. Ads always read
// as ready, and no event is ever raised, so a request shown through it never
// reaches a callback.
#include "sdk/ads/IAdvertisement.h"

namespace TSDK {

class DummyAds final : public IAdvertisement {
public:
    IConfigureData* ConfigureData() override { return nullptr; }
    bool UseBanner() const override { return true; }
    void Init() override;
    void InitBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void InitInterstitial() override;
    bool IsInterstitialReady() override { return true; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void InitRewardedVideo() override;
    bool IsRewardedVideoReady() override { return true; }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void OnPause(bool pause) override;
    void OnDestroy() override;
};

}  // namespace TSDK

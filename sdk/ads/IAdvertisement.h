#pragma once
// An ad network adapter, as the ads manager drives it.
namespace TSDK {

class IConfigureData;

class IAdvertisement {
public:
    virtual ~IAdvertisement() = default;
    // The adapter's settings record (may be null).
    virtual IConfigureData* ConfigureData() = 0;
    // Whether this adapter shows a banner at all.
    virtual bool UseBanner() const = 0;
    // Reads the settings and starts the network.
    virtual void Init() = 0;
    virtual void InitBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Subscribes to the interstitial events and asks for the first one.
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    // Subscribes to the rewarded events and asks for the first one.
    virtual void InitRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnPause(bool pause) = 0;
    // Tear-down: lets go of the network's events.
    virtual void OnDestroy() = 0;
};

}  // namespace TSDK

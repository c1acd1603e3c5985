#pragma once
// The adapter over the ad-mediation service (engine::AdNetwork): banner,
// interstitial and rewarded ads for the ad units of the "max_conf" settings.
// It logs each network event ("[MAX] ..."), retries failed interstitial
// loads and displays and failed rewarded displays at once, re-creates a
// banner that failed to load, and passes the rest on to the ads manager
// through AdsServices. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdNetwork.h"
#include "sdk/ads/ConfigureData.h"
#include "sdk/ads/IAdvertisement.h"

namespace TSDK {

class ApplovinMaxAds final : public IAdvertisement {
public:
    explicit ApplovinMaxAds(engine::AdNetwork& network = engine::AdNetwork::Current());
    // With settings of its own in place of "max_conf" (tools, tests).
    ApplovinMaxAds(engine::AdNetwork& network, std::unique_ptr<MaxConfigureData> settings);
    // Lets go of the network's events if OnDestroy has not.
    ~ApplovinMaxAds() override;

    // Made (and loaded from "max_conf") on first use, then kept.
    IConfigureData* ConfigureData() override;
    bool UseBanner() const override { return _useBanner; }
    void Init() override;
    void InitBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void InitInterstitial() override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void InitRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void OnPause(bool) override {}
    void OnDestroy() override;

    // The network's events.
    void OnBannerAdLoadFailed(const engine::AdEventInfo& info);
    void OnInterstitialAdOpenEvent(const engine::AdEventInfo& info);
    void OnInterstitialAdReadyEvent(const engine::AdEventInfo& info);
    void OnInterstitialFailedEvent(const engine::AdEventInfo& info);
    void OnInterstitialFailedToDisplayEvent(const engine::AdEventInfo& info);
    void OnInterstitialAdCloseEvent(const engine::AdEventInfo& info);
    void OnRewardedAdOpenEvent(const engine::AdEventInfo& info);
    void OnRewardedAdCloseEvent(const engine::AdEventInfo& info);
    void OnRewardedAdLoadFailedEvent(const engine::AdEventInfo& info);
    void OnRewardedAdLoadedEvent(const engine::AdEventInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const engine::AdEventInfo& info);
    void OnRewardedAdRewardedEvent(const engine::AdEventInfo& info);

    BannerPosition Position() const { return _position; }
    const std::string& BannerAdId() const { return _bannerAdId; }
    const std::string& InterstitialAdId() const { return _interstitialAdId; }
    const std::string& RewardedAdId() const { return _rewardedAdId; }

private:
    using Token = engine::AdNetwork::AdEvent::Token;
    void CreateBanner();
    Token Subscribe(engine::AdNetwork::AdEvent& event, void (ApplovinMaxAds::*handler)(const engine::AdEventInfo&));

    engine::AdNetwork& _network;
    std::unique_ptr<MaxConfigureData> _configureData;
    bool _useBanner = false;
    BannerPosition _position = BannerPosition::Top;
    std::string _bannerAdId;
    std::string _interstitialAdId;
    std::string _rewardedAdId;
    // The subscriptions, as (event, token), so that OnDestroy can end them.
    std::vector<std::pair<engine::AdNetwork::AdEvent*, Token>> _subscriptions;
};

}  // namespace TSDK

#pragma once
// The one object through which the game shows ads. It owns the ad network
// adapter (an ApplovinMaxAds), starts it when it first becomes active,
// shows banner, interstitial and rewarded ads on request, turns the
// network's events into one callback per request, and reports every step to
// analytics.
//
// The callback contract:
// - interstitial ready: shown; onReward one main-loop pass after the player
//   closes it (never onFail);
// - interstitial not ready: onFail at once, inside the call;
// - rewarded ready: shown; one pass after it closes, onReward if the reward
//   was granted for it (also when the grant arrives just after the close),
//   else onFail;
// - rewarded not ready: the same request as an interstitial, with the same
//   callbacks (so a watched interstitial ends in onReward); neither ready:
//   onFail at once.
// A request that reaches the screen replaces the stored pair of callbacks;
// one that does not leaves them. An ad that the network fails to display
// after it was asked to show calls neither.
#include <functional>
#include <memory>
#include <string>

#include "platform/Routine.h"
#include "sdk/ads/IAdvertisement.h"
#include "sdk/ads/PersistentSingleton.h"
#include "sdk/analytics/LevelDifficulty.h"

namespace TSDK::Ads {

class AdsManager : public PersistentSingleton<AdsManager> {
public:
    static constexpr const char* TypeName = "AdsManager";
    static constexpr const char* BannerAdType = "banner";
    static constexpr const char* RewardedAdType = "rewarded_video";
    static constexpr const char* InterstitialAdType = "interstitial";

    // The callbacks of the last request that reached the screen.
    std::function<void()> OnReward;
    std::function<void()> OnFail;

    void ShowBanner();
    void HideBanner();
    bool IsInterstitialAdReady();
    bool IsRewardedAdReady();
    void ShowInterstitialAd(std::function<void()> onReward, std::function<void()> onFail, int level,
                            LevelDifficulty difficulty, const std::string& where);
    void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail, int level,
                        LevelDifficulty difficulty, const std::string& where);
    void ShowBannerCustom() { ShowBanner(); }
    void ShowInterstitialAdCustom(std::function<void()> onReward, std::function<void()> onFail, int level,
                                  LevelDifficulty difficulty, const std::string& where) {
        ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
    }

    // The network's events, reached through AdsServices.
    void OnInterstitialAdOpen();
    void OnInterstitialAdClosed();
    void OnInterstitialAdReady();
    void OnRewardedAdOpen();
    void OnRewardedAdClosed();
    void OnRewardedAdReady();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdRewarded();

    // The adapter (null once the manager is destroyed).
    IAdvertisement* Adapter() const { return _ads.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Setup();
    void InitEvents();
    engine::Routine CheckReward();

    std::unique_ptr<IAdvertisement> _ads;
    bool _isFinishWatchAds = false;
};

}  // namespace TSDK::Ads

#pragma once
// The ad-mediation service (banner, interstitial and rewarded ads), as the
// game sees it. Every ad is named by its ad unit. Loads and shows are
// requests; their outcome arrives later as events, always on the main
// thread. An event carries the ad unit and details the game may ignore.
//
// The running game installs its network with SetCurrent; until then nothing
// ever loads. The desktop build uses the stand-in of platform/sim.
#include <string>

#include "platform/Event.h"
#include "platform/Math.h"

namespace engine {

enum class BannerAnchor { TopCenter, BottomCenter };

struct AdEventInfo {
    std::string adUnit;
    std::string message;      // a failure's reason
    std::string rewardLabel;  // reward received
    int rewardAmount = 0;
};

class AdNetwork {
public:
    using AdEvent = Event<const AdEventInfo&>;
    virtual ~AdNetwork() = default;

    // Start-up: the key first, then Initialize.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;

    // Banner: created once per ad unit (creating it again replaces it, kept
    // hidden or shown as it was), width in points.
    virtual void CreateBanner(const std::string& adUnit, BannerAnchor anchor) = 0;
    virtual void SetBannerWidth(const std::string& adUnit, float points) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnit, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;

    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit) = 0;

    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnit) = 0;

    AdEvent BannerLoadFailed;
    AdEvent InterstitialDisplayed, InterstitialLoaded, InterstitialLoadFailed, InterstitialDisplayFailed,
        InterstitialHidden;
    AdEvent RewardedDisplayed, RewardedLoadFailed, RewardedLoaded, RewardedDisplayFailed, RewardedHidden,
        RewardedReceivedReward;

    static AdNetwork& Current();
    // nullptr goes back to the absent network. The network must outlive its use.
    static void SetCurrent(AdNetwork* network);
};

}  // namespace engine

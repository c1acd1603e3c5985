#pragma once
// How the screens ask for ads: an interstitial or a rewarded ad, with a
// success and a failure callback (either may be empty), the level and the
// placement for the ad's analytics. The screens always ask with the "Hard"
// difficulty. The owner of the screens sets the two calls (the game wires
// them to the ads manager; the script driver and tests to their own stand-in);
// an unset call answers as "no ad ready": the failure callback runs at once.
#include <functional>
#include <string>

struct ScreenAds {
    using Callback = std::function<void()>;
    using Request = std::function<void(Callback onReward, Callback onFail, int level, const std::string& where)>;

    Request ShowInterstitialAd;
    Request ShowRewardedAd;

    void Interstitial(Callback onReward, Callback onFail, int level, const std::string& where) const;
    void Rewarded(Callback onReward, Callback onFail, int level, const std::string& where) const;

    // The calls the screens use; set by whoever runs the game, for its length.
    static ScreenAds& Current();
    static void SetCurrent(ScreenAds* ads);
};

/*
 * Turns each command an adapter gives into one line of text in `calls`: the method's name, then
 * the unit id and a shortened argument where there is one, so a test can compare a whole sequence
 * in order. Nothing is loaded or shown, and no event is raised from here. The test plays the
 * network's part by raising the inherited events itself, and sets the two ready flags, which both
 * start false. Readiness questions leave no line in `calls`.
 */
#pragma once
// An ad network that writes down every call the adapter makes, and answers
// readiness as the test sets it.
#include <string>
#include <vector>

#include "platform/AdNetwork.h"

class RecordingAdNetwork final : public engine::AdNetwork {
public:
    std::vector<std::string> calls;
    bool interstitialReady = false;
    bool rewardedReady = false;

    // Records that a key was set but not the key, so call lists can be compared without it.
    void SetSdkKey(const std::string&) override { calls.push_back("SetSdkKey"); }
    void Initialize() override { calls.push_back("Initialize"); }
    void CreateBanner(const std::string& unit, engine::BannerAnchor anchor) override {
        // Any anchor other than TopCenter is written as " bottom".
        calls.push_back("CreateBanner " + unit + (anchor == engine::BannerAnchor::TopCenter ? " top" : " bottom"));
    }
    void SetBannerWidth(const std::string& unit, float points) override {
        // The cast drops the fraction, so 320.0f is written as "320" and the text stays easy to
        // compare.
        calls.push_back("SetBannerWidth " + unit + " " + std::to_string(int(points)));
    }
    void SetBannerBackgroundColor(const std::string& unit, engine::Color c) override {
        // Only a colour with all four channels at zero reads as " clear"; any other becomes " ?".
        calls.push_back("SetBannerBackgroundColor " + unit + (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0 ? " clear" : " ?"));
    }
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }
    void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& unit) override { calls.push_back("ShowInterstitial " + unit); }
    void LoadRewardedAd(const std::string& unit) override { calls.push_back("LoadRewardedAd " + unit); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& unit) override { calls.push_back("ShowRewardedAd " + unit); }

    // Adds the handlers of twelve events, BannerLoadFailed and the eleven in the list. One handler
    // on each gives 12, and 0 means that an adapter has let go of them all. An event left out of
    // the list would not be counted.
    std::size_t Subscribers() const {
        std::size_t n = BannerLoadFailed.Count();
        for (const AdEvent* e : {&InterstitialDisplayed, &InterstitialLoaded, &InterstitialLoadFailed,
                                 &InterstitialDisplayFailed, &InterstitialHidden, &RewardedDisplayed,
                                 &RewardedLoadFailed, &RewardedLoaded, &RewardedDisplayFailed, &RewardedHidden,
                                 &RewardedReceivedReward})
            n += e->Count();
        return n;
    }
};

/*
 * Takes ad requests from the game, shows them through the adapter and turns the adapter's events
 * back into the caller's callbacks. A request that can be shown stores its pair of callbacks and
 * clears _isFinishWatchAds; events then set that flag, and a close event starts CheckReward, which
 * picks one callback of the pair by it. Start must run before any ad can be shown, since it
 * initializes the adapter and fills the event slots.
 */
#include "sdk/ads/AdsManager.h"

#include "platform/Log.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/ApplovinMaxAds.h"
#include "sdk/analytics/LogAnalytic.h"

namespace TSDK::Ads {

// The adapter is made before registration, so a manager that turns out to be a second one also
// owns an adapter until OnDestroy.
void AdsManager::Awake() {
    Setup();
    Register();
}

void AdsManager::Setup() { _ads = std::make_unique<ApplovinMaxAds>(); }

void AdsManager::Start() {
    if (!IsRegistered() || !_ads) return;  // a second manager: it is going, unstarted
    // Init comes first: it reads the settings that UseBanner answers from and the ad unit ids that
    // the other calls load.
    _ads->Init();
    if (_ads->UseBanner()) _ads->InitBanner();
    _ads->InitInterstitial();
    _ads->InitRewardedVideo();
    InitEvents();
}

void AdsManager::InitEvents() {
    // The slots outlive the manager; a handle makes them do nothing once it is gone.
    engine::Handle<AdsManager> self(this);
    // Wraps a member function as a slot callback that looks the manager up through the handle at
    // each call.
    auto to = [self](void (AdsManager::*handler)()) {
        return [self, handler] {
            if (AdsManager* manager = self.Get()) (manager->*handler)();
        };
    };
    AdsServices::OnInterstitialAdOpenEvent = to(&AdsManager::OnInterstitialAdOpen);
    AdsServices::OnInterstitialAdCloseEvent = to(&AdsManager::OnInterstitialAdClosed);
    AdsServices::OnInterstitialAdReadyEvent = to(&AdsManager::OnInterstitialAdReady);
    AdsServices::OnRewardedAdOpenEvent = to(&AdsManager::OnRewardedAdOpen);
    AdsServices::OnRewardedAdCloseEvent = to(&AdsManager::OnRewardedAdClosed);
    AdsServices::OnRewardedAdReadyEvent = to(&AdsManager::OnRewardedAdReady);
    AdsServices::OnRewardedAdLoadFailedEvent = to(&AdsManager::OnRewardedAdLoadFailed);
    AdsServices::OnRewardedAdRewardedEvent = to(&AdsManager::OnRewardedAdRewarded);
}

void AdsManager::OnApplicationPause(bool paused) {
    if (_ads) _ads->OnPause(paused);
}

void AdsManager::OnDestroy() {
    if (!_ads) return;
    // The adapter drops its network subscriptions before it is freed. From here on _ads is null,
    // which the other methods test for.
    _ads->OnDestroy();
    _ads.reset();
}

void AdsManager::ShowBanner() {
    if (_ads && _ads->UseBanner()) _ads->ShowBanner();
}

void AdsManager::HideBanner() {
    if (_ads && _ads->UseBanner()) _ads->HideBanner();
}

bool AdsManager::IsInterstitialAdReady() { return _ads && _ads->IsInterstitialReady(); }
bool AdsManager::IsRewardedAdReady() { return _ads && _ads->IsRewardedVideoReady(); }

void AdsManager::ShowInterstitialAd(std::function<void()> onReward, std::function<void()> onFail, int level,
                                    LevelDifficulty difficulty, const std::string& where) {
    LogAnalytic::LogInterstitialAdCallEvent();
    // Cleared for each request, so that an ad watched earlier cannot count for this one.
    _isFinishWatchAds = false;
    if (IsInterstitialAdReady()) {
        // The callbacks are moved only in this branch, so the other branch still has its own
        // onFail to call. They are stored before the show because the close event reads them from
        // the members.
        OnReward = std::move(onReward);
        OnFail = std::move(onFail);
        engine::Log::Warning("ShowInterstitialAd");
        _ads->ShowInterstitial();
        LogAnalytic::LogAdShowMinorCustomEvent(InterstitialAdType, where);
        LogAnalytic::LogAdShowCustomEvent(InterstitialAdType, level, difficulty, where);
    } else if (onFail) {
        onFail();
    }
    // Asked for whether or not an ad was shown, so that a later request has a chance of finding
    // one ready.
    if (_ads) _ads->LoadInterstitial();
}

void AdsManager::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail, int level,
                                LevelDifficulty difficulty, const std::string& where) {
    LogAnalytic::LogRewardedAdCallEvent();
    if (IsRewardedAdReady()) {
        // Only the grant event sets this again for a rewarded ad; closing the ad does not.
        _isFinishWatchAds = false;
        OnReward = std::move(onReward);
        OnFail = std::move(onFail);
        engine::Log::Warning("ShowRewardedAd");
        _ads->ShowRewardedVideo();
        LogAnalytic::LogAdShowMinorCustomEvent(RewardedAdType, where);
        LogAnalytic::LogAdShowCustomEvent(RewardedAdType, level, difficulty, where);
        return;
    }
    engine::Log::Warning("RewardedAd is not ready, show InterstitialAd instead");
    // Starts a load for a later request; the present one goes on as an interstitial and does not
    // wait for it.
    if (_ads) _ads->LoadRewardedVideo();
    ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
}

// Ends a shown request with one callback, chosen by _isFinishWatchAds. The wait gives a grant that
// follows the close time to arrive: with close, grant, next pass, the flag is true when it is read
// and OnReward runs; with no grant by then, OnFail runs.
engine::Routine AdsManager::CheckReward() {
    co_await engine::NextFrame{};
    // Copies: a callback may make a new request, which replaces the pair.
    if (_isFinishWatchAds) {
        if (auto reward = OnReward) reward();
    } else if (auto fail = OnFail) {
        fail();
    }
}

void AdsManager::OnInterstitialAdOpen() {
    LogAnalytic::LogInterstitialAdDisplayedEvent();
    LogAnalytic::LogAdOpenCustomEvent(InterstitialAdType);
}

void AdsManager::OnInterstitialAdClosed() {
    // Closing an interstitial counts as having watched it, so CheckReward ends in OnReward.
    _isFinishWatchAds = true;
    LogAnalytic::LogAdCompleteCustomEvent(InterstitialAdType);
    StartRoutine(CheckReward());
    if (_ads) _ads->LoadInterstitial();
    engine::Log::Warning("Watched Interstitial Ad and Load Interstitial Ad");
}

void AdsManager::OnInterstitialAdReady() { LogAnalytic::LogInterstitialAdApiCalledEvent(); }

void AdsManager::OnRewardedAdOpen() {
    LogAnalytic::LogRewardedAdDisplayedEvent();
    LogAnalytic::LogAdOpenCustomEvent(RewardedAdType);
}

void AdsManager::OnRewardedAdClosed() { StartRoutine(CheckReward()); }

void AdsManager::OnRewardedAdReady() { LogAnalytic::LogRewardedAdApiCalledEvent(); }

void AdsManager::OnRewardedAdLoadFailed() {
    if (_ads) _ads->LoadRewardedVideo();
}

// Runs no callback itself: it sets the flag that CheckReward reads after the close, and asks for
// the next rewarded ad.
void AdsManager::OnRewardedAdRewarded() {
    _isFinishWatchAds = true;
    LogAnalytic::LogRewardedAdCompleteEvent();
    LogAnalytic::LogAdCompleteCustomEvent(RewardedAdType);
    if (_ads) _ads->LoadRewardedVideo();
    engine::Log::Warning("Watched Rewarded Ad and reload it");
}

}  // namespace TSDK::Ads

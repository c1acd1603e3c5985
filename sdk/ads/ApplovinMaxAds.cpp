/*
 * Translates between the game's ad interface and the mediation network. Init must come first, as
 * it copies the settings into the members that the later calls use; each Init method for an ad
 * format then subscribes to network events and starts the format. Events come back through
 * handlers that log them and either ask the network again or raise the matching AdsServices slot.
 * The subscriptions capture this object, so they are recorded and ended in OnDestroy.
 */
#include "sdk/ads/ApplovinMaxAds.h"

#include "platform/Log.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/analytics/TSDKServices.h"

namespace TSDK {
namespace {
void Line(const char* text) { engine::Log::Info(std::string("[MAX] ") + text); }

// Gives an empty string in three cases: the property does not exist, it is not a text, or it is a
// text that is unset. Callers therefore cannot tell these apart.
std::string TextOf(const std::optional<SettingValue>& value) {
    if (!value) return {};
    const SettingText* text = std::get_if<SettingText>(&*value);
    return text && *text ? **text : std::string();
}
}  // namespace

ApplovinMaxAds::ApplovinMaxAds(engine::AdNetwork& network) : _network(network) {}

// Settings passed in here are kept, so ConfigureData does not load the default ones.
ApplovinMaxAds::ApplovinMaxAds(engine::AdNetwork& network, std::unique_ptr<MaxConfigureData> settings)
    : _network(network), _configureData(std::move(settings)) {}

// Repeating OnDestroy is harmless, because the first call empties the subscription list.
ApplovinMaxAds::~ApplovinMaxAds() { OnDestroy(); }

IConfigureData* ApplovinMaxAds::ConfigureData() {
    if (!_configureData) _configureData = std::make_unique<MaxConfigureData>();
    return _configureData.get();
}

// Copies the settings once; a later change to them has no effect until Init runs again.
void ApplovinMaxAds::Init() {
    IConfigureData& settings = *ConfigureData();
    const auto useBanner = settings.GetPropertyValue("UseBanner");
    const bool* flag = useBanner ? std::get_if<bool>(&*useBanner) : nullptr;
    // A missing or non-boolean value turns the banner off.
    _useBanner = flag && *flag;
    const auto position = settings.GetPropertyValue("BannerPosition");
    const BannerPosition* at = position ? std::get_if<BannerPosition>(&*position) : nullptr;
    // A missing position falls back to the top.
    _position = at ? *at : BannerPosition::Top;
    _bannerAdId = TextOf(settings.GetPropertyValue("BannerAdUnitId"));
    _interstitialAdId = TextOf(settings.GetPropertyValue("InterstitialAdUnitId"));
    _rewardedAdId = TextOf(settings.GetPropertyValue("RewardedAdUnitId"));
    // The key is handed over before Initialize, which starts the network with it.
    _network.SetSdkKey(TextOf(settings.GetPropertyValue("SDKKey")));
    _network.Initialize();
}

// Used for the first banner and again after a failed load, so width and background are set each
// time along with the position.
void ApplovinMaxAds::CreateBanner() {
    if (_position == BannerPosition::Bottom)
        _network.CreateBanner(_bannerAdId, engine::BannerAnchor::BottomCenter);
    else if (_position == BannerPosition::Top)
        _network.CreateBanner(_bannerAdId, engine::BannerAnchor::TopCenter);
    _network.SetBannerWidth(_bannerAdId, TSDKServices::IsTablet() ? 728.0f : 320.0f);
    // The last component is alpha: 0 makes the background fully transparent.
    _network.SetBannerBackgroundColor(_bannerAdId, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

// Connects a network event to a member function and records the pair of event and token, which is
// what Unsubscribe needs. Subscribing directly on the event instead would leave a callback with a
// dangling `this` after destruction.
ApplovinMaxAds::Token ApplovinMaxAds::Subscribe(engine::AdNetwork::AdEvent& event,
                                                void (ApplovinMaxAds::*handler)(const engine::AdEventInfo&)) {
    const Token token = event.Subscribe([this, handler](const engine::AdEventInfo& info) { (this->*handler)(info); });
    // Stores the event's address, so the network must outlive this adapter.
    _subscriptions.emplace_back(&event, token);
    return token;
}

void ApplovinMaxAds::InitBanner() {
    CreateBanner();
    Subscribe(_network.BannerLoadFailed, &ApplovinMaxAds::OnBannerAdLoadFailed);
    // The banner is shown at once, without waiting for a request from the game.
    ShowBanner();
}

void ApplovinMaxAds::ShowBanner() { _network.ShowBanner(_bannerAdId); }
void ApplovinMaxAds::HideBanner() { _network.HideBanner(_bannerAdId); }

// Call once per adapter: a second call would subscribe the handlers again, and each event would
// then be handled twice.
void ApplovinMaxAds::InitInterstitial() {
    Subscribe(_network.InterstitialDisplayed, &ApplovinMaxAds::OnInterstitialAdOpenEvent);
    Subscribe(_network.InterstitialLoaded, &ApplovinMaxAds::OnInterstitialAdReadyEvent);
    Subscribe(_network.InterstitialLoadFailed, &ApplovinMaxAds::OnInterstitialFailedEvent);
    Subscribe(_network.InterstitialDisplayFailed, &ApplovinMaxAds::OnInterstitialFailedToDisplayEvent);
    Subscribe(_network.InterstitialHidden, &ApplovinMaxAds::OnInterstitialAdCloseEvent);
    // The first load comes after the subscriptions, so that its result finds the handlers in
    // place.
    _network.LoadInterstitial(_interstitialAdId);
}

bool ApplovinMaxAds::IsInterstitialReady() { return _network.IsInterstitialReady(_interstitialAdId); }
void ApplovinMaxAds::LoadInterstitial() { _network.LoadInterstitial(_interstitialAdId); }
void ApplovinMaxAds::ShowInterstitial() { _network.ShowInterstitial(_interstitialAdId); }

// As with interstitials, the handlers are subscribed before the first load and must be subscribed
// only once.
void ApplovinMaxAds::InitRewardedVideo() {
    Subscribe(_network.RewardedDisplayed, &ApplovinMaxAds::OnRewardedAdOpenEvent);
    Subscribe(_network.RewardedLoadFailed, &ApplovinMaxAds::OnRewardedAdLoadFailedEvent);
    Subscribe(_network.RewardedLoaded, &ApplovinMaxAds::OnRewardedAdLoadedEvent);
    Subscribe(_network.RewardedDisplayFailed, &ApplovinMaxAds::OnRewardedAdFailedToDisplayEvent);
    Subscribe(_network.RewardedHidden, &ApplovinMaxAds::OnRewardedAdCloseEvent);
    Subscribe(_network.RewardedReceivedReward, &ApplovinMaxAds::OnRewardedAdRewardedEvent);
    _network.LoadRewardedAd(_rewardedAdId);
}

bool ApplovinMaxAds::IsRewardedVideoReady() { return _network.IsRewardedAdReady(_rewardedAdId); }

void ApplovinMaxAds::LoadRewardedVideo() {
    Line("RewardedAd load");
    _network.LoadRewardedAd(_rewardedAdId);
}

void ApplovinMaxAds::ShowRewardedVideo() { _network.ShowRewardedAd(_rewardedAdId); }

void ApplovinMaxAds::OnDestroy() {
    for (auto& [event, token] : _subscriptions) event->Unsubscribe(token);
    _subscriptions.clear();
}

// Only creates the banner again; it does not call ShowBanner.
void ApplovinMaxAds::OnBannerAdLoadFailed(const engine::AdEventInfo&) { CreateBanner(); }

void ApplovinMaxAds::OnInterstitialAdOpenEvent(const engine::AdEventInfo&) {
    Line("OnInterstitialAdOpenEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdOpenEvent);
}

void ApplovinMaxAds::OnInterstitialAdReadyEvent(const engine::AdEventInfo&) {
    Line("OnInterstitialAdReadyEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdReadyEvent);
}

// The retry stays inside the adapter: the manager has no slot for this event.
void ApplovinMaxAds::OnInterstitialFailedEvent(const engine::AdEventInfo&) {
    Line("OnInterstitialFailedEvent");
    LoadInterstitial();
}

// The failed ad is replaced by a new load, and no slot is raised, so the manager does not learn of
// the failure.
void ApplovinMaxAds::OnInterstitialFailedToDisplayEvent(const engine::AdEventInfo&) {
    Line("OnInterstitialFailedToDisplayEvent");
    LoadInterstitial();
}

void ApplovinMaxAds::OnInterstitialAdCloseEvent(const engine::AdEventInfo&) {
    Line("OnInterstitialAdCloseEvent");
    // The next ad is requested before the manager hears of the close, so loading is already under
    // way when the game's callback runs.
    LoadInterstitial();
    AdsServices::Raise(AdsServices::OnInterstitialAdCloseEvent);
}

void ApplovinMaxAds::OnRewardedAdOpenEvent(const engine::AdEventInfo&) {
    Line("OnRewardedAdOpenEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
}

// Unlike the interstitial close this starts no load; the manager asks for the next rewarded ad
// when the grant arrives.
void ApplovinMaxAds::OnRewardedAdCloseEvent(const engine::AdEventInfo&) {
    Line("OnRewardedAdCloseEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
}

// The retry is left to the manager, whose handler calls LoadRewardedVideo back on this adapter.
// With the slot empty nothing reloads.
void ApplovinMaxAds::OnRewardedAdLoadFailedEvent(const engine::AdEventInfo&) {
    Line("OnRewardedAdLoadFailedEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdLoadFailedEvent);
}

void ApplovinMaxAds::OnRewardedAdLoadedEvent(const engine::AdEventInfo&) {
    Line("OnRewardedAdReadyEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdReadyEvent);
}

// Reloads here and raises no slot, so neither callback of the request runs.
void ApplovinMaxAds::OnRewardedAdFailedToDisplayEvent(const engine::AdEventInfo&) {
    Line("OnRewardedAdFailedToDisplayEvent");
    LoadRewardedVideo();
}

// Tells the manager that the reward was earned; the callback to the game waits for the close
// event.
void ApplovinMaxAds::OnRewardedAdRewardedEvent(const engine::AdEventInfo&) {
    Line("OnRewardedAdRewardedEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdRewardedEvent);
}

}  // namespace TSDK

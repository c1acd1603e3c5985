// The game controller's part in the ads: the ad services start when it first
// becomes active, and the app-open ad follows the application's state.
#include "game/core/TUVGameController.h"
#include "platform/Log.h"
#include "platform/MobileAds.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/AppOpenAdManager.h"

void TUVGameController::Start() {
    TSDK::Ads::AdsManager::Instance(GetScene()).ShowBanner();
    engine::MobileAds& mobileAds = engine::MobileAds::Current();
    engine::RequestConfiguration configuration;
    // The configuration is handed over before Initialize is called.
    configuration.sameAppKeyEnabled = true;
    mobileAds.SetRequestConfiguration(configuration);
    // The completion callback is empty: nothing here waits for it, and the first ad is requested
    // straight away.
    mobileAds.Initialize([] {});
    TSDK::AppOpenAdManager::Instance().LoadAd();
    engine::Handle<TUVGameController> self(this);
    // The id is kept for OnDestroy. The handle makes a notification that finds no controller do
    // nothing.
    _appStateSubscription = mobileAds.AppStateChanged.Subscribe([self](engine::AppState state) {
        if (TUVGameController* controller = self.Get()) controller->OnAppStateChanged(state);
    });
}

void TUVGameController::OnDestroy() {
    // Zero means no subscription, as when Start never ran; resetting it keeps a repeated call from
    // unsubscribing twice.
    if (_appStateSubscription) engine::MobileAds::Current().AppStateChanged.Unsubscribe(_appStateSubscription);
    _appStateSubscription = 0;
}

void TUVGameController::OnAppStateChanged(engine::AppState state) {
    engine::Log::Info(std::string("App State is ") + engine::AppStateName(state));
    // Every state is logged, but only Foreground leads to an ad.
    if (state == engine::AppState::Foreground) TSDK::AppOpenAdManager::Instance().ShowAdIfAvailable();
}

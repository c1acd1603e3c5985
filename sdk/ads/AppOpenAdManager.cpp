/*
 * Loads an app-open ad, shows it while it is fresh and asks for the next one when it closes or
 * fails to show. The state is the ad, its load time and isShowingAd: the load callback sets the
 * first two, and the ad's own events change the rest. LoadAd does nothing while a fresh ad is
 * held, so the handlers drop the used ad before they call it.
 */
#include "sdk/ads/AppOpenAdManager.h"

#include "platform/Log.h"

namespace TSDK {

AppOpenAdManager& AppOpenAdManager::Instance() {
    static AppOpenAdManager instance;
    return instance;
}

// The limit itself is excluded: an ad loaded at 10:00 is available at 13:59 and no longer at
// 14:00.
bool AppOpenAdManager::IsAdAvailable() const { return ad != nullptr && Now() - loadTime < ExpiryTime; }

void AppOpenAdManager::LoadAd() {
    if (IsAdAvailable()) return;
    const engine::AdRequest request;
    Service().LoadAppOpenAd(AD_UNIT_ID, engine::ScreenOrientation::Portrait, request,
                            [this](std::shared_ptr<engine::AppOpenAd> loaded, const engine::AdError* error) {
                                // A failed load leaves `ad` and loadTime as they were, and is not
                                // retried here.
                                if (error || !loaded) {
                                    engine::Log::Info("Failed to load the ad. (reason: " +
                                                      (error ? error->message : std::string("no ad")) + ")");
                                    return;
                                }
                                ad = std::move(loaded);
                                loadTime = Now();
                            });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    // The handlers are subscribed before Show so that an event raised during it is not missed.
    ad->OnAdFullScreenContentClosed.Subscribe([this] { HandleAdDidDismissFullScreenContent(); });
    ad->OnAdFullScreenContentFailed.Subscribe(
        [this](const engine::AdError& error) { HandleAdFailedToPresentFullScreenContent(error); });
    ad->OnAdFullScreenContentOpened.Subscribe([this] { HandleAdDidPresentFullScreenContent(); });
    ad->OnAdImpressionRecorded.Subscribe([this] { HandleAdDidRecordImpression(); });
    ad->OnAdPaid.Subscribe([this](const engine::AdValue& value) { HandlePaidEvent(value); });
    ad->Show();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    engine::Log::Info("Closed app open ad");
    // Without this an ad closed an hour after loading would still count as available, and LoadAd
    // would return at once.
    ad.reset();
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const engine::AdError& error) {
    engine::Log::Info("Failed to present the ad (reason: " + error.message + ")");
    ad.reset();
    LoadAd();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    engine::Log::Info("Displayed app open ad");
    // Set when the ad is really on screen, not when Show is called, so a failed presentation has
    // no flag to clear.
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidRecordImpression() { engine::Log::Info("Recorded ad impression"); }

void AppOpenAdManager::HandlePaidEvent(const engine::AdValue& value) {
    engine::Log::Info("Received paid event. (currency: " + value.currencyCode + ", value: " +
                      std::to_string(value.value));
}

}  // namespace TSDK

#pragma once
// The app-open ad: loaded through the mobile ads service and shown when the
// application comes back to the foreground. A loaded ad is good for less
// than 4 hours; an older one is neither shown nor replaced until the next
// LoadAd. Not a scene component; one instance for the process.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/MobileAds.h"

namespace TSDK {

class AppOpenAdManager {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // The app-open ad unit.
    static constexpr const char* AD_UNIT_ID = "ca-app-pub-1000000000000001/1000000002";
    static constexpr std::chrono::hours ExpiryTime{4};

    static AppOpenAdManager& Instance();

    // The loaded ad, if any; dropped when it closes or fails to show.
    std::shared_ptr<engine::AppOpenAd> ad;
    bool isShowingAd = false;
    // When `ad` finished loading (UTC).
    std::chrono::system_clock::time_point loadTime{};
    // The time source (tests set it). The system clock by default.
    Clock Now = [] { return std::chrono::system_clock::now(); };
    // The service it loads from (tests set it). The installed one by default.
    std::function<engine::MobileAds&()> Service = []() -> engine::MobileAds& { return engine::MobileAds::Current(); };

    // An ad is there and less than 4 hours have passed since it loaded.
    bool IsAdAvailable() const;
    // Asks for an app-open ad unless one is available.
    void LoadAd();
    // Shows the ad when one is available and none is on screen.
    void ShowAdIfAvailable();

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const engine::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const engine::AdValue& value);
};

}  // namespace TSDK

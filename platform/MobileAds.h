#pragma once
// The mobile ads service that serves app-open ads, and its notifications of
// the application going to the background or coming back to the foreground.
//
// The running game installs it with SetCurrent; until then it loads nothing
// and never notifies. The desktop build uses the stand-in of platform/sim.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"

namespace engine {

struct RequestConfiguration {
    bool sameAppKeyEnabled = false;
};

struct AdRequest {};

enum class ScreenOrientation { Portrait, Landscape };

enum class AppState { Background = 0, Foreground = 1 };
// "Background", "Foreground".
const char* AppStateName(AppState state);

struct AdError {
    std::string message;
};

struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;  // in millionths of the currency
};

// A loaded app-open ad. Show puts it on screen; what follows arrives as events.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void Show() = 0;

    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdImpressionRecorded;
    Event<const AdValue&> OnAdPaid;
};

class MobileAds {
public:
    // The load's outcome: an ad, or else an error.
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    virtual ~MobileAds() = default;

    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnit, ScreenOrientation orientation, const AdRequest& request,
                               LoadDone done) = 0;

    Event<AppState> AppStateChanged;

    static MobileAds& Current();
    // nullptr goes back to the absent service. The service must outlive its use.
    static void SetCurrent(MobileAds* service);
};

}  // namespace engine

// The installed outside services, and what answers while none is installed.
#include "platform/AdNetwork.h"
#include "platform/AnalyticsService.h"
#include "platform/MobileAds.h"

namespace engine {
namespace {

class NoAnalytics final : public AnalyticsService {
public:
    void SendEvent(const std::string&, const AnalyticsParameters&) override {}
};

// No network: nothing ever loads, so no event is ever raised.
class NoAdNetwork final : public AdNetwork {
public:
    void SetSdkKey(const std::string&) override {}
    void Initialize() override {}
    void CreateBanner(const std::string&, BannerAnchor) override {}
    void SetBannerWidth(const std::string&, float) override {}
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}
};

class NoMobileAds final : public MobileAds {
public:
    void SetRequestConfiguration(const RequestConfiguration&) override {}
    void Initialize(std::function<void()>) override {}
    void LoadAppOpenAd(const std::string&, ScreenOrientation, const AdRequest&, LoadDone) override {}
};

template <class Service, class Absent>
struct Installed {
    Service* current = nullptr;
    // The stand-in is never destroyed: whatever lives until exit (a scene
    // torn down by a static owner, say) may still unsubscribe from it then.
    Service& Get() {
        static Absent* const absent = new Absent;
        return current ? *current : *absent;
    }
};

Installed<AnalyticsService, NoAnalytics> g_analytics;
Installed<AdNetwork, NoAdNetwork> g_adNetwork;
Installed<MobileAds, NoMobileAds> g_mobileAds;

}  // namespace

AnalyticsService& AnalyticsService::Current() { return g_analytics.Get(); }
void AnalyticsService::SetCurrent(AnalyticsService* service) { g_analytics.current = service; }
AdNetwork& AdNetwork::Current() { return g_adNetwork.Get(); }
void AdNetwork::SetCurrent(AdNetwork* network) { g_adNetwork.current = network; }
MobileAds& MobileAds::Current() { return g_mobileAds.Get(); }
void MobileAds::SetCurrent(MobileAds* service) { g_mobileAds.current = service; }

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

}  // namespace engine

#pragma once
// The desktop stand-in for the mobile ads service: app-open ads and the
// application-state notifications. Its time moves only with Advance (the
// SimServices component calls it once a frame with the real frame time):
//
// - Initialize calls its handler at the next Advance;
// - an app-open load completes after the load delay with an ad, or with an
//   error when appOpenFails is set or the load does not fill;
// - Show puts a test ad on screen at the next Advance: "presented", then
//   "impression" and "paid" (a test value) — or "failed to present" when
//   displays fail, the ad was shown before, or another one is on screen;
//   Close (the player's close button) raises "dismissed";
// - the application's focus and pause notifications become Background and
//   Foreground notifications, one per change.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/MobileAds.h"
#include "platform/sim/SimAdSettings.h"

namespace engine {

class SimMobileAds final : public MobileAds {
public:
    explicit SimMobileAds(SimAdSettings settings = {});
    ~SimMobileAds() override;

    void SetSettings(const SimAdSettings& settings) { _settings = settings; }

    void SetRequestConfiguration(const RequestConfiguration& configuration) override { _configuration = configuration; }
    void Initialize(std::function<void()> done) override;
    void LoadAppOpenAd(const std::string& adUnit, ScreenOrientation orientation, const AdRequest& request,
                       LoadDone done) override;

    void Advance(double seconds);
    // The close button of the app-open ad on screen; false when there is none.
    bool Close();
    bool ShowingAppOpenAd() const { return _showing != nullptr; }

    // The engine's notifications, fed by SimServices.
    void ApplicationFocus(bool hasFocus) { SetState(hasFocus ? AppState::Foreground : AppState::Background); }
    void ApplicationPause(bool paused) { SetState(paused ? AppState::Background : AppState::Foreground); }
    AppState State() const { return _state; }

    const RequestConfiguration& Configuration() const { return _configuration; }
    bool Initialized() const { return _initialized; }
    int LoadsStarted() const { return _loads; }

private:
    class Ad;
    friend class Ad;
    void ShowAd(Ad& ad);
    void SetState(AppState state);
    void At(double delay, std::function<void()> fire);

    struct Due {
        double at;
        std::uint64_t order;
        std::function<void()> fire;
    };
    SimAdSettings _settings;
    RequestConfiguration _configuration;
    std::vector<Due> _due;
    std::vector<std::weak_ptr<Ad>> _ads;
    std::shared_ptr<Ad> _showing;
    double _now = 0.0;
    std::uint64_t _order = 0;
    int _loads = 0;
    AppState _state = AppState::Foreground;
    bool _initialized = false;
    std::mt19937 _random{1224u};
};

}  // namespace engine

#pragma once
// The desktop stand-in for the ad-mediation service. It behaves as the real
// service does on a phone, in time that only moves when Advance is called
// (the SimServices component calls it once a frame with the frame's real,
// unscaled duration; tests call it themselves):
//
// - a load takes the load delay and then fills (the ad is ready, "loaded"
//   is raised) or fails ("load failed"), by the fill rate; a load asked for
//   while one is under way or an ad is ready is ignored;
// - a shown ad is raised "displayed" at the next Advance (or "display
//   failed" when displays fail or nothing was ready), and stays on screen
//   as a test ad with a countdown of adSeconds. A rewarded ad grants its
//   reward ("reward received") when the countdown ends; it can be closed at
//   any time, and closing it early grants nothing. An interstitial can be
//   closed once its countdown has ended. Close raises "hidden";
// - the banner loads like an ad (or fails when bannerFails); creating it
//   again restarts its load and keeps it shown or hidden as it was;
// - while "no fill" is set (SetNoFill, the scripted driver's "ad
//   unavailable"), every load fails as it completes and the ads ready when it
//   was set are withdrawn, each raising "load failed" at the next Advance, so
//   the adapter asks again as it does after any failed load.
//
// Events are raised only from Advance and Close, so on the thread that calls
// those: the main thread. The SDK key is kept but never written anywhere.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/sim/SimAdSettings.h"

namespace engine {

enum class SimAdKind { Interstitial, Rewarded };

// The test ad on screen.
struct SimShownAd {
    SimAdKind kind = SimAdKind::Interstitial;
    std::string adUnit;
    double length = 0.0;   // seconds
    double elapsed = 0.0;  // seconds on screen so far
    bool rewardGranted = false;

    double Remaining() const { return length > elapsed ? length - elapsed : 0.0; }
    // The close button works: always for a rewarded ad, after the countdown for an interstitial.
    bool Closable() const { return kind == SimAdKind::Rewarded || Remaining() <= 0.0; }
};

struct SimBanner {
    std::string adUnit;
    BannerAnchor anchor = BannerAnchor::BottomCenter;
    float widthPoints = 320.0f;
    Color background{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = false;
    bool loaded = false;
};

// Where a banner of that width sits on the 1080 x 1920 canvas: a 320-point
// banner is 50 points high on a screen 360 points wide, a 728-point one 90
// points high on a screen 768 points wide.
struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;
};
CanvasRect BannerCanvasRect(BannerAnchor anchor, float widthPoints, float canvasWidth = 1080.0f,
                            float canvasHeight = 1920.0f);

class SimAdNetwork final : public AdNetwork {
public:
    explicit SimAdNetwork(SimAdSettings settings = {});

    const SimAdSettings& Settings() const { return _settings; }
    // Applies to loads and shows asked for from now on.
    void SetSettings(const SimAdSettings& settings) { _settings = settings; }
    // No load fills while set (loads under way included); setting it
    // withdraws the interstitial and rewarded ads that are ready.
    void SetNoFill(bool noFill);
    bool NoFill() const { return _noFill; }

    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void Initialize() override { _initialized = true; }
    void CreateBanner(const std::string& adUnit, BannerAnchor anchor) override;
    void SetBannerWidth(const std::string& adUnit, float points) override;
    void SetBannerBackgroundColor(const std::string& adUnit, Color color) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void LoadInterstitial(const std::string& adUnit) override { Load(SimAdKind::Interstitial, adUnit); }
    bool IsInterstitialReady(const std::string& adUnit) const override {
        return IsReady(SimAdKind::Interstitial, adUnit);
    }
    void ShowInterstitial(const std::string& adUnit) override { Show(SimAdKind::Interstitial, adUnit); }
    void LoadRewardedAd(const std::string& adUnit) override { Load(SimAdKind::Rewarded, adUnit); }
    bool IsRewardedAdReady(const std::string& adUnit) const override { return IsReady(SimAdKind::Rewarded, adUnit); }
    void ShowRewardedAd(const std::string& adUnit) override { Show(SimAdKind::Rewarded, adUnit); }

    // Moves the service's time on by `seconds` of real time and raises what
    // became due (events that those raise wait for the next Advance).
    void Advance(double seconds);
    // The player's close button on the test ad. False (and nothing raised)
    // when no ad is on screen or it cannot be closed yet.
    bool Close();

    const std::optional<SimShownAd>& Showing() const { return _showing; }
    const std::optional<SimBanner>& Banner() const { return _banner; }
    bool Initialized() const { return _initialized; }
    bool HasSdkKey() const { return !_sdkKey.empty(); }
    // Loads started so far, by kind (banner loads not included).
    int LoadsStarted(SimAdKind kind) const { return _loadsStarted[int(kind)]; }

private:
    enum class SlotState { Empty, Loading, Ready };
    struct Slot {
        SlotState state = SlotState::Empty;
        std::uint64_t load = 0;  // the load under way
    };
    struct Due {
        double at;
        std::uint64_t order;
        std::function<void()> fire;
    };

    void Load(SimAdKind kind, const std::string& adUnit);
    bool IsReady(SimAdKind kind, const std::string& adUnit) const;
    void Show(SimAdKind kind, const std::string& adUnit);
    void StartBannerLoad();
    bool Fills(bool forcedFailure);
    void At(double delay, std::function<void()> fire);
    Slot& SlotOf(SimAdKind kind, const std::string& adUnit) { return _slots[int(kind)][adUnit]; }

    SimAdSettings _settings;
    std::map<std::string, Slot> _slots[2];
    std::optional<SimShownAd> _showing;
    std::optional<SimBanner> _banner;
    std::uint64_t _bannerLoad = 0;
    std::vector<Due> _due;
    double _now = 0.0;
    std::uint64_t _order = 0;
    std::uint64_t _lastLoad = 0;
    int _loadsStarted[2] = {0, 0};
    std::string _sdkKey;
    bool _initialized = false;
    bool _noFill = false;
    std::mt19937 _random{20261224u};
};

}  // namespace engine

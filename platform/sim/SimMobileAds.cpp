/*
 * Simulates app-open ads on a clock of its own: requests put closures into _due through At, and
 * Advance fires the ones whose time has come. Handlers for loading and showing therefore run
 * inside Advance, not inside the call that asked; Close and the state changes raise their events
 * at once. The service holds only weak references to loaded ads, except the one on screen, so the
 * caller must keep its ad alive until it is shown.
 */
#include "platform/sim/SimMobileAds.h"

#include <algorithm>

namespace engine {

class SimMobileAds::Ad final : public AppOpenAd, public std::enable_shared_from_this<Ad> {
public:
    explicit Ad(SimMobileAds* owner) : owner(owner) {}
    void Show() override {
        if (owner) owner->ShowAd(*this);
    }
    SimMobileAds* owner;  // cleared when the service goes
    bool shown = false;
};

SimMobileAds::SimMobileAds(SimAdSettings settings) : _settings(settings) {}

// Ads held by the game can outlive the service; with the owner cleared, their Show does nothing.
SimMobileAds::~SimMobileAds() {
    for (auto& weak : _ads)
        if (auto ad = weak.lock()) ad->owner = nullptr;
}

void SimMobileAds::At(double delay, std::function<void()> fire) {
    _due.push_back({_now + delay, ++_order, std::move(fire)});
}

void SimMobileAds::Advance(double seconds) {
    if (seconds > 0.0) _now += seconds;
    std::vector<Due> due;
    // Due entries are moved out before any fires, because a handler may call At and grow _due.
    // What it adds waits for the next Advance, even with delay 0. The small tolerance keeps
    // rounding in summed frame times from costing an extra frame.
    auto keep = std::stable_partition(_due.begin(), _due.end(), [&](const Due& d) { return d.at > _now + 1e-9; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(_due.end()));
    _due.erase(keep, _due.end());
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (Due& d : due) d.fire();
}

void SimMobileAds::Initialize(std::function<void()> done) {
    _initialized = true;
    if (done) At(0.0, std::move(done));
}

void SimMobileAds::LoadAppOpenAd(const std::string&, ScreenOrientation, const AdRequest&, LoadDone done) {
    ++_loads;
    // The draw is below 1, so a fillRate of 1 fills every load and 0 none. The outcome is settled
    // here, and later settings do not change a load under way.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
    const bool fills = !_settings.appOpenFails && draw < _settings.fillRate;
    At(_settings.loadDelaySeconds, [this, fills, done = std::move(done)] {
        if (!done) return;
        if (fills) {
            auto ad = std::make_shared<Ad>(this);
            _ads.push_back(ad);
            std::erase_if(_ads, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
            done(ad, nullptr);
        } else {
            const AdError error{"No fill."};
            done(nullptr, &error);
        }
    });
}

void SimMobileAds::ShowAd(Ad& ad) {
    std::shared_ptr<Ad> keep = ad.shared_from_this();
    const bool fails = ad.shown || _showing || _settings.displayFails;
    const std::string reason = ad.shown ? "The ad has already been shown."
                               : _showing ? "Another app-open ad is on screen."
                                          : "The test ad could not be presented.";
    // Set after the reason is chosen, and on failure too: an ad whose display failed cannot be
    // tried again.
    ad.shown = true;
    At(0.0, [this, keep, fails, reason] {
        if (fails) {
            keep->OnAdFullScreenContentFailed.Raise(AdError{reason});
            return;
        }
        _showing = keep;
        keep->OnAdFullScreenContentOpened.Raise();
        keep->OnAdImpressionRecorded.Raise();
        keep->OnAdPaid.Raise(AdValue{"USD", 1000});
    });
}

bool SimMobileAds::Close() {
    if (!_showing) return false;
    // The screen is free before the event is raised, so a handler can show the next ad; the local
    // pointer keeps the closed one alive meanwhile.
    std::shared_ptr<Ad> closed = std::move(_showing);
    _showing.reset();
    closed->OnAdFullScreenContentClosed.Raise();
    return true;
}

void SimMobileAds::SetState(AppState state) {
    if (state == _state) return;
    _state = state;
    AppStateChanged.Raise(state);
}

}  // namespace engine

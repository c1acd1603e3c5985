/*
 * Imitates an ad service on a clock of its own. Requests change a per-unit slot or the banner and
 * queue a callback through At; Advance moves the clock and fires the callbacks that are due. A
 * slot goes from Empty to Loading to Ready, and back to Empty when its load fails or its ad is
 * shown or withdrawn. A displayed ad lives in _showing, where Advance runs its countdown until
 * Close removes it.
 */
#include "platform/sim/SimAdNetwork.h"

#include <algorithm>

namespace engine {

// Scales points to canvas units by the assumed screen width. On the default canvas, 320 points
// gives scale 3: 960 x 150 at x 60, with y 1770 when anchored at the bottom.
CanvasRect BannerCanvasRect(BannerAnchor anchor, float widthPoints, float canvasWidth, float canvasHeight) {
    const bool wide = widthPoints > 320.0f;
    const float screenPoints = wide ? 768.0f : 360.0f;
    const float heightPoints = wide ? 90.0f : 50.0f;
    const float scale = canvasWidth / screenPoints;
    CanvasRect r;
    r.width = std::min(widthPoints * scale, canvasWidth);
    r.height = heightPoints * scale;
    r.x = (canvasWidth - r.width) / 2.0f;
    r.y = anchor == BannerAnchor::TopCenter ? 0.0f : canvasHeight - r.height;
    return r;
}

SimAdNetwork::SimAdNetwork(SimAdSettings settings) : _settings(settings) {}

void SimAdNetwork::At(double delay, std::function<void()> fire) {
    _due.push_back({_now + delay, ++_order, std::move(fire)});
}

bool SimAdNetwork::Fills(bool forcedFailure) {
    // Drawn even when failure is forced, so the random sequence advances equally either way. The
    // draw is below 1, so a rate of 1 fills every time and a rate of 0 never does.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
    return !forcedFailure && draw < _settings.fillRate;
}

void SimAdNetwork::Advance(double seconds) {
    if (seconds > 0.0) _now += seconds;
    if (_showing && seconds > 0.0) {
        _showing->elapsed += seconds;
        if (_showing->kind == SimAdKind::Rewarded && !_showing->rewardGranted && _showing->Remaining() <= 0.0) {
            _showing->rewardGranted = true;
            const std::string unit = _showing->adUnit;
            // Queued before the due callbacks are collected below, so the reward is raised in this
            // same call.
            At(0.0, [this, unit] { RewardedReceivedReward.Raise({unit, {}, "Reward", 1}); });
        }
    }
    // What is due now, in time order (ties in the order it was scheduled);
    // what these raise waits for the next call.
    std::vector<Due> due;
    // Due entries are moved out of _due before any of them fires, because a handler may call Load
    // or Show, which append to _due. The small tolerance absorbs rounding in the summed clock.
    auto keep = std::stable_partition(_due.begin(), _due.end(), [&](const Due& d) { return d.at > _now + 1e-9; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(_due.end()));
    _due.erase(keep, _due.end());
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (Due& d : due) d.fire();
}

void SimAdNetwork::Load(SimAdKind kind, const std::string& adUnit) {
    Slot& slot = SlotOf(kind, adUnit);
    if (slot.state != SlotState::Empty) return;
    slot.state = SlotState::Loading;
    slot.load = ++_lastLoad;
    ++_loadsStarted[int(kind)];
    // The draw happens at the request, but _noFill is read on completion, so switching it on also
    // fails loads already under way.
    const bool fills = Fills(false);
    const std::uint64_t load = slot.load;
    At(_settings.loadDelaySeconds, [this, kind, adUnit, load, fills] {
        Slot& s = SlotOf(kind, adUnit);
        if (s.state != SlotState::Loading || s.load != load) return;
        const bool filled = fills && !_noFill;
        AdEventInfo info{adUnit, filled ? "" : "no fill", {}, 0};
        if (filled) {
            s.state = SlotState::Ready;
            (kind == SimAdKind::Interstitial ? InterstitialLoaded : RewardedLoaded).Raise(info);
        } else {
            // The state changes before the event is raised, so a handler that calls Load again
            // finds the slot Empty and its request is accepted.
            s.state = SlotState::Empty;
            (kind == SimAdKind::Interstitial ? InterstitialLoadFailed : RewardedLoadFailed).Raise(info);
        }
    });
}

void SimAdNetwork::SetNoFill(bool noFill) {
    // Acts only on the change from off to on; setting it again raises nothing more. Slots still
    // Loading are left to their own callbacks.
    const bool withdraw = noFill && !_noFill;
    _noFill = noFill;
    if (!withdraw) return;
    for (SimAdKind kind : {SimAdKind::Interstitial, SimAdKind::Rewarded})
        for (auto& [adUnit, slot] : _slots[int(kind)]) {
            if (slot.state != SlotState::Ready) continue;
            slot.state = SlotState::Empty;
            At(0.0, [this, kind, unit = adUnit] {
                const AdEventInfo info{unit, "withdrawn", {}, 0};
                (kind == SimAdKind::Interstitial ? InterstitialLoadFailed : RewardedLoadFailed).Raise(info);
            });
        }
}

bool SimAdNetwork::IsReady(SimAdKind kind, const std::string& adUnit) const {
    // Uses find rather than SlotOf, which would insert a slot for a unit never asked for.
    auto it = _slots[int(kind)].find(adUnit);
    return it != _slots[int(kind)].end() && it->second.state == SlotState::Ready;
}

void SimAdNetwork::Show(SimAdKind kind, const std::string& adUnit) {
    Slot& slot = SlotOf(kind, adUnit);
    const bool ready = slot.state == SlotState::Ready;
    if (ready) slot.state = SlotState::Empty;  // a shown ad is used up
    // The outcome is settled now and reported at the next Advance. A ready ad is spent even if its
    // display fails.
    const bool fails = !ready || _showing.has_value() || _settings.displayFails;
    const std::string reason = !ready ? "no ad is ready" : _showing ? "another ad is on screen" : "display failed";
    At(0.0, [this, kind, adUnit, fails, reason] {
        AdEventInfo info{adUnit, fails ? reason : "", {}, 0};
        if (fails) {
            (kind == SimAdKind::Interstitial ? InterstitialDisplayFailed : RewardedDisplayFailed).Raise(info);
            return;
        }
        _showing = SimShownAd{kind, adUnit, _settings.adSeconds, 0.0, false};
        (kind == SimAdKind::Interstitial ? InterstitialDisplayed : RewardedDisplayed).Raise(info);
    });
}

bool SimAdNetwork::Close() {
    if (!_showing || !_showing->Closable()) return false;
    // Copied and cleared before raising, so a handler that shows the next ad finds the screen
    // free.
    const SimShownAd closed = *_showing;
    _showing.reset();
    const AdEventInfo info{closed.adUnit, {}, {}, 0};
    (closed.kind == SimAdKind::Interstitial ? InterstitialHidden : RewardedHidden).Raise(info);
    return true;
}

void SimAdNetwork::CreateBanner(const std::string& adUnit, BannerAnchor anchor) {
    const bool visible = _banner && _banner->visible;
    _banner = SimBanner{adUnit, anchor, 320.0f, {1.0f, 1.0f, 1.0f, 1.0f}, visible, false};
    StartBannerLoad();
}

void SimAdNetwork::StartBannerLoad() {
    // A newer load supersedes an older one: after two quick CreateBanner calls, the callback
    // holding 1 sees _bannerLoad at 2 and returns silently.
    const std::uint64_t load = ++_bannerLoad;
    const bool fills = Fills(_settings.bannerFails);
    At(_settings.loadDelaySeconds, [this, load, fills] {
        if (!_banner || load != _bannerLoad) return;
        if (fills) {
            _banner->loaded = true;
        } else {
            BannerLoadFailed.Raise({_banner->adUnit, "no fill", {}, 0});
        }
    });
}

void SimAdNetwork::SetBannerWidth(const std::string& adUnit, float points) {
    if (_banner && _banner->adUnit == adUnit) _banner->widthPoints = points;
}

void SimAdNetwork::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
    if (_banner && _banner->adUnit == adUnit) _banner->background = color;
}

void SimAdNetwork::ShowBanner(const std::string& adUnit) {
    if (_banner && _banner->adUnit == adUnit) _banner->visible = true;
}

void SimAdNetwork::HideBanner(const std::string& adUnit) {
    if (_banner && _banner->adUnit == adUnit) _banner->visible = false;
}

}  // namespace engine

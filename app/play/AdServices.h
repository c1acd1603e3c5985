#pragma once
// The outside ad and analytics services of the desktop game: the stand-ins
// of platform/sim, installed for the run. Their behaviour comes from
// "ads_sim.json" in the data folder, or from a preset given with --ads;
// analytics events go to "analytics.jsonl" there.
//
// A script's run (wriggle --script) gets the same ad network, which its "ad"
// lines drive, but no app-open ad (nothing in a script comes back to the
// foreground; a window watching it may, and must not change its course) and
// no analytics file (a script leaves the player's data folder as it was).
#include <optional>
#include <string>

#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimAnalyticsService.h"
#include "platform/sim/SimMobileAds.h"

namespace engine {
class Scene;
class SimServices;
}

namespace wriggle_app {

class DesktopAdServices {
public:
    enum class For { Game, Script };
    // `preset`: "fill", "fail" or "slow" (already checked), or none for the file's settings.
    explicit DesktopAdServices(const std::optional<std::string>& preset, For use = For::Game);
    // Uninstalls the services; the scene that used them must be gone.
    ~DesktopAdServices();
    DesktopAdServices(const DesktopAdServices&) = delete;
    DesktopAdServices& operator=(const DesktopAdServices&) = delete;

    // Before the game scene is made: the component that runs the stand-ins
    // each frame (it holds the test ad's close button), and the test ads'
    // views on the canvas. The ads manager comes after (TSDK::Runner::Run).
    engine::SimServices& Attach(engine::Scene& scene);

    engine::SimAdNetwork network;
    engine::SimMobileAds mobileAds;
    std::optional<engine::SimAnalyticsService> analytics;  // none in a script

private:
    For _use;
};

}  // namespace wriggle_app

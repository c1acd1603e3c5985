#pragma once
// The outside ad and analytics services of the desktop game: the stand-ins
// of platform/sim, installed for the run. Their behaviour comes from
// "ads_sim.json" in the data folder, or from a preset given with --ads;
// analytics events go to "analytics.jsonl" there.
#include <optional>
#include <string>

#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimAnalyticsService.h"
#include "platform/sim/SimMobileAds.h"

namespace engine {
class Scene;
}

namespace wriggle_app {

class DesktopAdServices {
public:
    // `preset`: "fill", "fail" or "slow" (already checked), or none for the file's settings.
    explicit DesktopAdServices(const std::optional<std::string>& preset);
    // Uninstalls the services; the scene that used them must be gone.
    ~DesktopAdServices();
    DesktopAdServices(const DesktopAdServices&) = delete;
    DesktopAdServices& operator=(const DesktopAdServices&) = delete;

    // Before the game scene is made: the ads manager (the application's
    // start-up hook), the component that runs the stand-ins each frame, and
    // the test ads' views on the canvas.
    void Attach(engine::Scene& scene);

    engine::SimAdNetwork network;
    engine::SimMobileAds mobileAds;
    engine::SimAnalyticsService analytics;
};

}  // namespace wriggle_app

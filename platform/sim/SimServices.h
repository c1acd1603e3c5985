#pragma once
// Runs the desktop stand-ins inside the frame loop: once a frame it moves the
// ad network's and the mobile ads service's time on by the frame's real
// (unscaled) duration, so a test ad counts down while the game's time is
// stopped, and it passes the application's focus and pause notifications to
// the mobile ads service. Either service may be left unset.
#include "platform/Component.h"

namespace engine {

class SimAdNetwork;
class SimMobileAds;

class SimServices : public Component {
public:
    SimAdNetwork* network = nullptr;
    SimMobileAds* mobileAds = nullptr;

    // A full-screen test ad (or app-open ad) is on screen.
    bool AdOnScreen() const;

protected:
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace engine

#pragma once
// Runs the desktop stand-ins inside the frame loop: once a frame it moves the
// ad network's and the mobile ads service's time on by the frame's real
// (unscaled) duration, so a test ad counts down while the game's time is
// stopped, and it passes the application's focus and pause notifications to
// the mobile ads service. While a full-screen test ad is on screen it takes
// the keyboard (Input::SetKeysCaptured), so nothing reaches the game under
// it, and Escape, Enter or Space press the ad's close button. Either service
// may be left unset.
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
    // The close button of the test ad on screen: false when it cannot close (yet).
    bool CloseAd();

protected:
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace engine
